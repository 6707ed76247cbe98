// screenshot_test.cpp -- F12 in the SDL window (dummy drivers): numbered PNG files of the screen
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/font.h"
#include "platform/core/picture.h"
#include "platform/screen.h"
#include "platform/system.h"
#include "tests/sdl/dummy_display.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tempdir.h"

namespace {

using sdl_testing::KeyDown;
using sdl_testing::Push;
using testing_support::Exists;
using testing_support::WriteFile;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The tests drive a shot from the key event to the file: a press is queued and polled, the device
// writes a numbered PNG, and the file is read back or only looked for.
class Screenshots : public sdl_testing::DummyDisplay {
 protected:
  // PushEvent only queues the key; the poll handles it. The tests look for the file as soon as
  // this returns. repeat marks the press as the keyboard's own repeat of a held key.
  static void PressF12(bool repeat = false) {
    SDL_Event event = KeyDown(SDLK_F12);
    event.key.repeat = repeat ? 1 : 0;
    Push(event);
    platform::device::PollInput();
  }
  // Uses EXPECT because gtest's ASSERT cannot leave a function that returns a value, so after a
  // failed read the test goes on.
  static picture::Image Shot(const std::string& name) {
    picture::Image image;
    std::string error;
    EXPECT_TRUE(picture::ReadPng(name, kWidth, kHeight, image, error)) << error;
    return image;
  }

  // The tests use relative names and expect numbering to start at 001, so no earlier test's shots
  // may be in the way.
  testing_support::TempDir dir_;
};

TEST_F(Screenshots, F12WritesTheGraphicsScreenWithoutThePointerAndTheGameSeesNoKey) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  // The line runs under the pointer's body. Pixel (101, 205) holds colour 101 % 16 = 5, so a
  // pointer drawn into the shot would differ from the framebuffer there.
  for (int x = 90; x < 130; ++x) platform::PlotPixel(x, 205, static_cast<std::uint16_t>(x % 16));
  platform::MouseReset();
  platform::ShowMouse(true);
  Push(sdl_testing::Motion(100, 200));
  platform::Delay(40);  // the window shows the pointer over the line
  ASSERT_TRUE(platform::core::PointerVisible());

  PressF12();
  PressF12(true);  // a held key takes no more shots
  EXPECT_FALSE(platform::KeyPressed());
  ASSERT_TRUE(Exists("zurpiloneros-001.png"));
  EXPECT_FALSE(Exists("zurpiloneros-002.png"));
  const auto framebuffer = platform::core::Framebuffer();
  EXPECT_TRUE(std::equal(framebuffer.begin(), framebuffer.end(),
                         Shot("zurpiloneros-001.png").pixels.begin()));
}

// The search fills gaps instead of going on from the highest number: with 001 and 003 taken, the
// first press gives 002 and the second gives 004.
TEST_F(Screenshots, EachShotTakesTheFirstFreeNumber) {
  WriteFile("zurpiloneros-001.png", "mine");
  WriteFile("zurpiloneros-003.png", "mine too");
  PressF12();
  PressF12();
  EXPECT_TRUE(Exists("zurpiloneros-002.png"));
  EXPECT_TRUE(Exists("zurpiloneros-004.png"));
  EXPECT_EQ(testing_support::ReadFile("zurpiloneros-001.png"), "mine");
}

TEST_F(Screenshots, ANameThatIsThereInAnyFormIsSkippedAndNothingIsWrittenThroughALink) {
  namespace fs = std::filesystem;
  fs::create_directory("elsewhere");
  WriteFile("elsewhere/mine.png", "mine");
  // A plain exists() follows the link and reports nothing there, so a shot relying on it would
  // take 001 and create elsewhere/gone.png.
  fs::create_symlink("elsewhere/gone.png", "zurpiloneros-001.png");  // dangling
  fs::create_symlink("elsewhere/mine.png", "zurpiloneros-002.png");
  fs::create_directory("zurpiloneros-003.png");
  PressF12();
  EXPECT_FALSE(fs::exists(fs::symlink_status("elsewhere/gone.png")));
  EXPECT_EQ(testing_support::ReadFile("elsewhere/mine.png"), "mine");
  const auto link_target = [](const char* name) {
    // Gives an empty string when the name is no longer a link, so a replaced link fails the
    // comparison below instead of making read_symlink throw.
    return fs::is_symlink(fs::symlink_status(name)) ? fs::read_symlink(name).string() : "";
  };
  EXPECT_EQ(link_target("zurpiloneros-001.png"), "elsewhere/gone.png");
  EXPECT_EQ(link_target("zurpiloneros-002.png"), "elsewhere/mine.png");
  ASSERT_TRUE(fs::is_regular_file(fs::symlink_status("zurpiloneros-004.png")));
  EXPECT_EQ(Shot("zurpiloneros-004.png").pixels.size(), std::size_t{kWidth} * kHeight);
}

TEST_F(Screenshots, AShotThatCannotBeWrittenWholeLeavesNoFile) {
  {
    // The inner block ends the limit's lifetime before the file is looked for.
    const testing_support::FileSizeLimit limit(100);  // a game must outlive the failed shot
    PressF12();
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("zurpiloneros-001.png")));
}

TEST_F(Screenshots, InTextModeTheShotIsTheConsoleAsTheWindowShowsIt) {
  // No video mode is set here: the test relies on the text console being up after the fixture's
  // Reset.
  platform::ConsoleWrite("Hola");
  PressF12();
  const picture::Image shot = Shot("zurpiloneros-001.png");
  // The 80 x 25 console is centred: 40 black lines above, grey on black glyphs below.
  constexpr int kTop = 40;
  // Every set bit of the four glyphs is one grey pixel. Matching this total, with all other pixels
  // 0, rules out anything else in the picture.
  int ink = 0;
  for (const char c : std::string("Hola")) {
    for (const std::uint8_t bits : platform::kFont[static_cast<std::uint8_t>(c)]) {
      ink += __builtin_popcount(bits);
    }
  }
  EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), 7), ink);
  EXPECT_EQ(std::count(shot.pixels.begin(), shot.pixels.end(), 0), kWidth * kHeight - ink);
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 8; ++x) {
      // The top bit is the leftmost pixel: x = 0 tests 0x80 and x = 7 tests 0x01.
      const bool glyph = (platform::kFont['H'][line] & (0x80 >> x)) != 0;
      EXPECT_EQ(shot.pixels[static_cast<std::size_t>((kTop + line) * kWidth + x)], glyph ? 7 : 0);
    }
  }
}

}  // namespace
