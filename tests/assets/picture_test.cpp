// picture_test.cpp -- the converter between PNG and the game's .rle and .raw files
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/picture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tempdir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes an RGB PNG of one colour, as another drawing program would.
void WriteRgbPng(const std::string& path, int width, int height, picture::Rgb colour) {
  // Zeroing the struct and setting its version are preconditions of libpng's simplified API.
  // PNG_FORMAT_RGB has no colour map, so the reader gets no palette index and has to find one from
  // the three channels.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb;
  // Three bytes per pixel in row order: a 24 x 24 image takes 1728 bytes. The row stride of 0
  // below tells libpng that the rows follow each other without padding.
  for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {colour.r, colour.g, colour.b});
  ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr));
}

// Every colour in stripes of varying width, so runs of 1..16 and longer all occur.
picture::Image Stripes(int width, int height) {
  picture::Image image{width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    // The operators group as (i / (1 + (i % 37) / 2)) % 16, so the divisor runs from 1 to 19 and
    // the result stays in 0..15. For i = 101 the divisor is 1 + 27 / 2 = 14 and the colour 7; for
    // i = 102 it is 15 and the colour 6.
    image.pixels.push_back(static_cast<std::uint8_t>(i / (1 + i % 37 / 2) % 16));
  }
  return image;
}

// A byte holds the run's length less one in its high half and the colour in its low half: 0x3E is
// 4 pixels of colour 14. Seventeen pixels need a full run, 0xF1, and one more pixel, 0x01. Each
// pair is checked both ways, and no pixels give no bytes.
TEST(Rle, RunsAreAsLongAsPossibleUpToSixteen) {
  const struct {
    Bytes pixels;
    Bytes bytes;
  } cases[] = {
      {{14, 14, 14, 14}, {0x3E}},         {Bytes(16, 0), {0xF0}},
      {Bytes(17, 1), {0xF1, 0x01}},       {Bytes(33, 9), {0xF9, 0xF9, 0x09}},
      {{1, 2, 2, 1}, {0x01, 0x12, 0x01}}, {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture::EncodeRle(c.pixels), c.bytes);
    EXPECT_EQ(picture::DecodeRle(c.bytes), c.pixels);
  }
}

TEST(Rle, RunsGoOnFromOneRowIntoTheNext) {
  // Row 0 ends with 4 pixels of colour 3 and row 1 starts with 4 more: one run of 8.
  Bytes pixels(640 * 2, 0);
  // x counts through both rows: 636..639 end row 0 and 640..643 begin row 1.
  for (int x = 636; x < 644; ++x) pixels[x] = 3;
  const Bytes bytes = picture::EncodeRle(pixels);
  // 0x73 is 7 + 1 pixels of colour 3. An encoder that stopped at the row's end would write 0x33
  // twice instead. All other pixels are colour 0, so no other run can give this byte.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x73), 1);
  // 640 x 480 is 307200 pixels, which is 19200 full runs of 16 with nothing left over.
  EXPECT_EQ(picture::EncodeRle(Bytes(640 * 480, 0)), Bytes(19200, 0xF0));
}

TEST(Png, RoundTripsOfTheGameFormatsAreExact) {
  testing_support::TempDir dir;
  std::string error;
  const picture::Image screen = Stripes(640, 480), digit = Stripes(24, 24);
  // Each step reads what the step before it wrote, through this one image, so a pixel changed by
  // any conversion still shows in the last comparison.
  picture::Image back;
  ASSERT_TRUE(picture::WriteRle("a.rle", screen, error)) << error;
  ASSERT_TRUE(picture::ReadRle("a.rle", back, error)) << error;
  ASSERT_TRUE(picture::WritePng("a.png", back, error)) << error;
  ASSERT_TRUE(picture::ReadPng("a.png", 640, 480, back, error)) << error;
  EXPECT_EQ(back.pixels, screen.pixels);

  ASSERT_TRUE(picture::WriteRaw("a.raw", digit, error)) << error;
  // A .raw file spends a whole byte on each pixel, 24 x 24 = 576, with no header and no packing.
  EXPECT_EQ(testing_support::ReadFile("a.raw").size(), 576u);
  ASSERT_TRUE(picture::ReadRaw("a.raw", back, error)) << error;
  ASSERT_TRUE(picture::WritePng("b.png", back, error)) << error;
  ASSERT_TRUE(picture::ReadPng("b.png", 24, 24, back, error)) << error;
  EXPECT_EQ(back.pixels, digit.pixels);
}

TEST(Png, OtherColoursBecomeTheNearestOfTheSixteen) {
  testing_support::TempDir dir;
  const struct {
    picture::Rgb colour;
    std::uint8_t index;
  } cases[] = {
      {{0, 0, 0}, 0},       {{255, 255, 255}, 15}, {{250, 80, 80}, 12},  {{20, 10, 150}, 1},
      {{160, 90, 10}, 6},   {{90, 90, 90}, 8},     {{180, 170, 175}, 7}, {{240, 250, 100}, 14},
      {{60, 255, 255}, 11}, {{128, 0, 128}, 5},
  };
  for (const auto& c : cases) {
    WriteRgbPng("c.png", 24, 24, c.colour);
    picture::Image image;
    std::string error;
    ASSERT_TRUE(picture::ReadPng("c.png", 24, 24, image, error)) << error;
    // The whole image is compared, so one pixel mapped differently, or a wrong number of pixels,
    // fails the case.
    EXPECT_EQ(image.pixels, Bytes(576, c.index))
        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b);
  }
}

TEST(Png, WrongSizesAndBrokenFilesAreClearErrors) {
  testing_support::TempDir dir;
  WriteRgbPng("small.png", 320, 200, {0, 0, 0});
  // One byte less than a digit image needs, the nearest size that must be refused.
  testing_support::WriteFile("short.raw", Bytes(575, 0));
  // 16 is the first value past the last colour. Every byte is wrong here, and the message must
  // name the first, byte 0.
  testing_support::WriteFile("bright.raw", Bytes(576, 16));
  // 19199 runs of 16 make 307184 pixels, one run short of a picture. The file's length alone
  // doesn't tell: the error counts decoded pixels.
  testing_support::WriteFile("short.rle", Bytes(19199, 0xF0));
  testing_support::WriteFile("text.png", "not a picture");
  using Step = std::function<bool(picture::Image&, std::string&)>;
  const struct {
    Step step;
    std::string error;  // how the message starts
  } cases[] = {
      {[](auto& image, auto& error) {
         return picture::ReadPng("small.png", 640, 480, image, error);
       },
       "small.png: 320 x 200 pixels, but it must be 640 x 480"},
      {[](auto& image, auto& error) { return picture::ReadRaw("short.raw", image, error); },
       "short.raw: 575 bytes, but a digit image has 576"},
      {[](auto& image, auto& error) { return picture::ReadRaw("bright.raw", image, error); },
       "bright.raw: byte 0 is 16, not a colour 0..15"},
      {[](auto& image, auto& error) { return picture::ReadRle("short.rle", image, error); },
       "short.rle: 307184 pixels, but a picture has 307200"},
      {[](auto& image, auto& error) { return picture::ReadPng("text.png", 24, 24, image, error); },
       "text.png: "},
      {[](auto& image, auto& error) { return picture::ReadPng("none.png", 24, 24, image, error); },
       "none.png: "},
      {[](auto&, auto& error) {
         // The image agrees with itself, 576 pixels for 24 x 24, so only its size is wrong for an
         // .rle picture.
         return picture::WriteRle("wrong.rle", {24, 24, Bytes(576, 0)}, error);
       },
       "wrong.rle: 24 x 24 pixels, but it must be 640 x 480"},
  };
  for (const auto& c : cases) {
    // A fresh image and message for each case, so that no text from the case before can satisfy
    // the check.
    picture::Image image;
    std::string error;
    EXPECT_FALSE(c.step(image, error));
    // Only the start is compared. For text.png and none.png that is just the file's name, which
    // leaves the wording of the reason open.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  }
  // The size must be refused before the file is created, not after.
  EXPECT_FALSE(testing_support::Exists("wrong.rle"));
}

// The names in the current folder, hidden ones too.
std::vector<std::string> FolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator gives the entries in no set order; sorted, they can be compared with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, AFailedWriteLeavesNoTemporaryBehind) {
  testing_support::TempDir dir;
  // A folder in the target's place makes the write fail, since a regular file can't be renamed
  // over a folder.
  std::filesystem::create_directory("menu.rle");
  std::string error;
  EXPECT_FALSE(picture::WriteBytes("menu.rle", Bytes(10, 1), error));
  // rfind from position 0 can only match at the start, so this is a prefix test that leaves the
  // system's reason open.
  EXPECT_EQ(error.rfind("menu.rle: cannot be written (", 0), 0u) << error;
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"menu.rle"});
  EXPECT_FALSE(picture::WriteBytes("no-such-folder/menu.rle", Bytes(10, 1), error));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"menu.rle"});
}

// A write killed before its rename leaves its temporary; the next write of the name removes it,
// but not the temporary of a write under way, which holds its lock.
TEST(Files, AWriteRemovesTheTemporariesOfKilledWritesOfItsName) {
  testing_support::TempDir dir;
  testing_support::WriteFile(".menu.rle.aB3xY9", "left by a killed write");
  testing_support::WriteFile(".menu.rle.Saving", "being written");
  testing_support::WriteFile(".other.rle.aB3xY9", "another file's");
  // A flock lock belongs to this opening of the file, not to the process, so WriteBytes meets it
  // as a stranger's although it runs in the same process. The descriptor has to stay open until
  // WriteBytes returns, because closing it drops the lock.
  const int saving = ::open(".menu.rle.Saving", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(saving, LOCK_EX), 0);
  std::string error;
  EXPECT_TRUE(picture::WriteBytes("menu.rle", Bytes(3, 1), error)) << error;
  ::close(saving);
  EXPECT_EQ(FolderNames(),
            (std::vector<std::string>{".menu.rle.Saving", ".other.rle.aB3xY9", "menu.rle"}));
}

TEST(Files, NewFilesGetTheUsualPermissionsAndReplacedOnesKeepTheirs) {
  testing_support::TempDir dir;
  // A fixed mask makes the expected mode independent of the runner's own: 0666 without 022 is
  // 0644.
  const mode_t mask = ::umask(022);
  testing_support::WriteFile("own.raw", "mine");
  // 0600 differs from what a new file gets, so a replaced file that lost its mode would show as
  // 0644.
  std::filesystem::permissions(
      "own.raw", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::string error;
  ASSERT_TRUE(picture::WriteBytes("new.raw", Bytes(3, 1), error)) << error;
  ASSERT_TRUE(picture::WriteBytes("own.raw", Bytes(3, 1), error)) << error;
  ::umask(mask);
  struct stat status {};
  ASSERT_EQ(::stat("new.raw", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);
  ASSERT_EQ(::stat("own.raw", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(testing_support::ReadFile("own.raw"), std::string(3, '\1'));
}

// A full disk or a quota: the write fails with its reason, and the tool (or the game, for its
// F12 shot) lives on with the old file whole and no temporary left.
TEST(Files, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
  testing_support::TempDir dir;
  testing_support::WriteFile("menu.rle", "old");
  std::string error;
  {
    // The limit holds for this block only; the old file is written before it, and the checks come
    // after it. Both writes are 1000 bytes against a limit of 100.
    const testing_support::FileSizeLimit limit(100);
    EXPECT_FALSE(picture::WriteBytes("menu.rle", Bytes(1000, 1), error));
    EXPECT_EQ(picture::WriteNewFile("shot.png", Bytes(1000, 1), error), picture::NewFile::kFailed);
  }
  EXPECT_NE(error.find("File too large"), std::string::npos) << error;
  EXPECT_EQ(testing_support::ReadFile("menu.rle"), "old");
  // Neither a temporary nor a partial shot.png may remain.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"menu.rle"});
}

// A FIFO, as /dev/stdout or a shell's process substitution would be, is written into.
TEST(Files, APipeIsWrittenIntoNotReplaced) {
  testing_support::TempDir dir;
  ASSERT_EQ(::mkfifo("out.png", 0600), 0);
  // The reader comes first: without one, opening a FIFO for writing would block. O_NONBLOCK keeps
  // this open from waiting for a writer in turn.
  const int reader = ::open("out.png", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  EXPECT_TRUE(picture::WriteBytes("out.png", Bytes(5, 7), error)) << error;
  char read[8] = {};
  // The five bytes wait in the pipe's buffer after the writer has closed it. The array is zeroed
  // and longer than the data, so it also ends as a C string for the comparison below.
  EXPECT_EQ(::read(reader, read, sizeof read), 5);
  ::close(reader);
  EXPECT_EQ(std::string(read), std::string(5, '\7'));
  // Renaming a temporary over the name would have left a regular file here.
  EXPECT_TRUE(std::filesystem::is_fifo("out.png"));
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"out.png"});
}

}  // namespace
