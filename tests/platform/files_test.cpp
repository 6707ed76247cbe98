// files_test.cpp -- reading and writing files, atomic replacement and fatal failures
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sim/sim.h"
#include "platform/system.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderListing;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Drives the platform's file calls against real files, then compares the bytes, names and
// permissions left on disk. SetUp resets the simulator before every test, and plain relative names
// tie each test to the current folder. Reading tests go from OpenFile through the reads to
// CloseFile; writing tests check that a new text takes its name only at CloseFile. Failures that
// end the program run inside sim::Run, which hands back how the run ended, so the test lives on to
// inspect messages and files. A second such run in one test needs a sim::Reset first, because
// ExpectFatal demands exactly one recorded message.
class Files : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }

  // The names in the folder, hidden temporaries included.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order, so they are sorted before being
    // compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Writes the file through the platform: a line "score name".
  static void Save(std::string_view name, std::uint16_t score, std::string_view text) {
    // With score 5 and text "x" the finished file holds "5 x\r\n". Until CloseFile runs, the old
    // content stays under the name.
    platform::File* file = platform::CreateFile(name);
    platform::FileWriteNumber(*file, score);
    platform::FileWriteChar(*file, ' ');
    platform::FileWriteText(*file, text);
    platform::FileWriteLineEnd(*file);
    platform::CloseFile(file);
  }

  testing_support::TempDir folder_;
};

TEST_F(Files, ExistsOnlyForRegularFiles) {
  WriteFile("records.txt", "");
  // The folder has a name like a file's, so only its type can tell the two apart.
  fs::create_directory("folder.txt");
  EXPECT_TRUE(platform::FileExists("records.txt"));
  EXPECT_FALSE(platform::FileExists("folder.txt"));
  EXPECT_FALSE(platform::FileExists("missing.txt"));
}

TEST_F(Files, ReadCharGives26AtTheEndAndSetsTheFlag) {
  WriteFile("a.txt", "xy");
  platform::File* file = platform::OpenFile("a.txt");
  EXPECT_EQ(platform::FileReadChar(*file), 'x');
  EXPECT_EQ(platform::FileReadChar(*file), 'y');
  // Taking the last byte does not set the flag; the read that finds nothing left does.
  EXPECT_FALSE(platform::FileAtEnd(*file));
  EXPECT_EQ(platform::FileReadChar(*file), 26);
  EXPECT_TRUE(platform::FileAtEnd(*file));
  EXPECT_EQ(platform::FileReadChar(*file), 26);
  platform::CloseFile(file);
  // CloseFile also clears the caller's pointer.
  EXPECT_EQ(file, nullptr);
}

TEST_F(Files, AReadOnlyFileCanBeOpened) {
  WriteFile("records.txt", "7 x\r\n");
  // Only reading is allowed here, so an open that also asked for write access would fail for an
  // ordinary user.
  fs::permissions("records.txt", fs::perms::owner_read);
  platform::File* file = platform::OpenFile("records.txt");
  EXPECT_EQ(platform::FileReadNumber(*file), 7);
  platform::CloseFile(file);
}

TEST_F(Files, ReadBytesGivesFewerOnlyAtTheEnd) {
  // Larger than the buffer: the first read fills all 70000 bytes and the second gets the remaining
  // 30000. The 'z' at the very end must then land at index 29999, which shows that the second read
  // went on where the first stopped.
  std::string content(100000, 'a');
  content.back() = 'z';
  WriteFile("big.raw", content);
  platform::File* file = platform::OpenFile("big.raw");
  std::vector<std::uint8_t> buffer(70000);
  EXPECT_EQ(platform::FileReadBytes(*file, buffer), 70000u);
  EXPECT_FALSE(platform::FileAtEnd(*file));
  EXPECT_EQ(platform::FileReadBytes(*file, buffer), 30000u);
  EXPECT_EQ(buffer[29999], 'z');
  EXPECT_TRUE(platform::FileAtEnd(*file));
  platform::CloseFile(file);
}

// One text, the number expected from it, and the character that shows how much the number read
// consumed; 26 there means the end was reached.
struct NumberCase {
  const char* name;
  std::string content;
  std::uint16_t value;
  char next;  // the character read after the number
};

// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadNumberFrom : public Files, public testing::WithParamInterface<NumberCase> {};

TEST_P(ReadNumberFrom, ConvertsAndConsumesItsEnd) {
  WriteFile("n.txt", GetParam().content);
  platform::File* file = platform::OpenFile("n.txt");
  EXPECT_EQ(platform::FileReadNumber(*file), GetParam().value);
  EXPECT_EQ(platform::FileReadChar(*file), GetParam().next);
  platform::CloseFile(file);
}

// The result wraps at 16 bits: 65537 gives 1, and eighty ones give 29127, since 9 * 29127 = 4 *
// 65536 - 1. A carriage return takes one more byte with it, so "12\rAB" leaves 'B'. A word stops
// at 80 characters: an 81st that is a '5' stays unread, while a blank or line end there is still
// consumed. The names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Words, ReadNumberFrom,
    testing::Values(
        NumberCase{"SpaceEnds", "12 AB", 12, 'A'},
        NumberCase{"CrLfBothConsumed", "12\r\nAB", 12, 'A'},
        NumberCase{"CrTakesTheNextByteWhateverItIs", "12\rAB", 12, 'B'},
        NumberCase{"LfAlone", "12\nAB", 12, 'A'},
        NumberCase{"SeparatorsSkipped", " \t\r\n 7\tQ", 7, 'Q'},
        NumberCase{"ByteTwentySixEndsTheText", "8\x1AZ 9", 8, 26},
        NumberCase{"ByteTwentySixBeforeTheWord", "\r\n\x1A 7 Q", 0, 26},
        NumberCase{"EndOfFileEnds", "345", 345, 26}, NumberCase{"Modulo65536", "+65537 ", 1, 26},
        NumberCase{"SignSkipped", "-12 ", 12, 26}, NumberCase{"NoDigits", "abc d", 0, 'd'},
        NumberCase{"DigitsThenLetters", "12ab. Q", 12, 'Q'},
        NumberCase{"OnlySeparators", " \r\n", 0, 26},
        NumberCase{"EightyCharactersAtMost", std::string(80, '1') + "5 ", 29127, '5'},
        NumberCase{"EightyCharactersTakeTheirLineEnd", std::string(78, '0') + "12\r\nQ", 12, 'Q'},
        NumberCase{"EightyCharactersTakeTheirBlank", std::string(78, '0') + "12 Q", 12, 'Q'}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Files, ReadNumberOfEmptyFileSetsTheEndFlag) {
  WriteFile("n.txt", "");
  platform::File* file = platform::OpenFile("n.txt");
  EXPECT_EQ(platform::FileReadNumber(*file), 0);
  // A word without digits also gives 0, so the flag is what tells an empty file from such a word.
  EXPECT_TRUE(platform::FileAtEnd(*file));
  platform::CloseFile(file);
}

TEST_F(Files, ReadLineDropsCarriageReturnsAndStopsWhenTheBufferIsFull) {
  WriteFile("l.txt", "abc\r\nd\re\rf\nlong line\n\nlast");
  platform::File* file = platform::OpenFile("l.txt");
  std::array<char, 6> buffer;
  const auto read = [&] {
    // The filler shows which bytes ReadLine wrote: whatever is still '#' was not touched.
    buffer.fill('#');
    platform::FileReadLine(*file, buffer);
    // Built with an explicit size, so that the NUL and the filler behind it are compared too.
    return std::string(buffer.data(), buffer.size());
  };
  EXPECT_EQ(read(), std::string("abc\0##", 6));
  EXPECT_EQ(read(), std::string("def\0##", 6));
  EXPECT_EQ(read(), "long l") << "full: no NUL, the rest stays";
  // The full buffer took "long l", and this read carries on in the same line.
  EXPECT_EQ(read(), std::string("ine\0##", 6));
  EXPECT_EQ(read(), std::string("\0#####", 6));
  EXPECT_FALSE(platform::FileAtEnd(*file));
  // The last line has no line feed; the end of the file closes it and sets the flag.
  EXPECT_EQ(read(), std::string("last\0#", 6));
  EXPECT_TRUE(platform::FileAtEnd(*file));
  platform::CloseFile(file);
}

TEST_F(Files, ReadLineStopsAtByteTwentySixForGood) {
  // The literal is split because a hex escape takes every hex digit that follows: in "\x1Acd" the
  // 'c' and 'd' would belong to the escape.
  WriteFile("l.txt",
            "ab\x1A"
            "cd\r\nef\r\n");
  platform::File* file = platform::OpenFile("l.txt");
  std::array<char, 6> buffer;
  platform::FileReadLine(*file, buffer);
  EXPECT_STREQ(buffer.data(), "ab");
  EXPECT_TRUE(platform::FileAtEnd(*file));
  // Byte 26 is never passed, so "cd" and "ef" stay out of reach of line, number and character
  // reads alike.
  platform::FileReadLine(*file, buffer);
  EXPECT_STREQ(buffer.data(), "");
  EXPECT_EQ(platform::FileReadNumber(*file), 0);
  EXPECT_EQ(platform::FileReadChar(*file), 26);
  platform::CloseFile(file);
}

TEST_F(Files, AHundredThousandLinesReadByteByByte) {
  std::string content;
  for (int i = 0; i < 100000; ++i) content += std::to_string(i % 65536) + " name\r\n";
  WriteFile("records.txt", content);
  platform::File* file = platform::OpenFile("records.txt");
  std::uint32_t sum = 0;
  std::array<char, 50> name;
  for (int i = 0; i < 100000; ++i) {
    sum += platform::FileReadNumber(*file);
    // The number read has already consumed the blank, so the line starts at "name".
    platform::FileReadLine(*file, name);
  }
  EXPECT_STREQ(name.data(), "name");
  EXPECT_EQ(platform::FileReadChar(*file), 26);
  platform::CloseFile(file);
  // 2147450880 for the full round plus 593866416 for 0 to 34463, which still fits in 32 bits.
  EXPECT_EQ(sum, 2'741'317'296u);
}

TEST_F(Files, WritesAppearOnlyWhenClosedAndReplaceTheOldFile) {
  WriteFile("records.txt", "old\r\n");
  platform::File* file = platform::CreateFile("records.txt");
  platform::FileWriteNumber(*file, 0);
  platform::FileWriteChar(*file, ' ');
  platform::FileWriteNumber(*file, 65535);
  // The view is ten bytes long and includes a NUL. Writing stops there, so "junk" must not appear
  // below, while byte A1 goes out unchanged.
  platform::FileWriteText(*file, std::string_view(" Aqu\xA1\0junk", 10));
  platform::FileWriteLineEnd(*file);
  EXPECT_EQ(ReadFile("records.txt"), "old\r\n");
  EXPECT_EQ(Names().size(), 2u) << "a temporary next to it";
  platform::CloseFile(file);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(ReadFile("records.txt"), "0 65535 Aqu\xA1\r\n");
  EXPECT_EQ(Names(), std::vector<std::string>{"records.txt"});
}

TEST_F(Files, AReplacedFileKeepsItsPermissionsAndItsLink) {
  WriteFile("real.txt", "old");
  fs::permissions("real.txt",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Renaming a new file onto the link's own name would replace the link, so the save has to
  // resolve it and replace real.txt. A new file also starts with permissions of its own, so mode
  // 0640 has to be carried over.
  fs::create_symlink("real.txt", "records.txt");
  Save("records.txt", 5, "x");
  EXPECT_TRUE(fs::is_symlink("records.txt"));
  EXPECT_EQ(ReadFile("real.txt"), "5 x\r\n");
  EXPECT_EQ(fs::status("real.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(Files, AProgramEndedBeforeCloseLeavesTheOldFileWhole) {
  WriteFile("records.txt", "old\r\n");
  const sim::RunResult result = sim::Run([]() -> int {
    platform::File* file = platform::CreateFile("records.txt");
    platform::FileWriteText(*file, "new");
    // The program ends with the file still open, so the step that puts the new text under the name
    // never happens.
    platform::ExitProgram(0);
  });
  EXPECT_EQ(result.end, sim::End::kExited);
  EXPECT_EQ(ReadFile("records.txt"), "old\r\n");
  // The names are checked only after the reset, so the test does not demand that the temporary
  // vanish at the exit itself.
  sim::Reset();
  EXPECT_EQ(Names(), std::vector<std::string>{"records.txt"}) << "the temporary is gone";
}

// Runs the program, expecting the platform to end it over a file failure.
void ExpectFatal(const std::function<int()>& program, const std::string& message) {
  const sim::RunResult result = sim::Run(program);
  // A program that gets past its failure would end by returning, so kExited shows that the
  // platform stopped it.
  EXPECT_EQ(result.end, sim::End::kExited) << result.message;
  EXPECT_EQ(result.status, 1);
  // An assertion, because the next line indexes the first message.
  ASSERT_EQ(sim::FatalMessages().size(), 1u);
  EXPECT_EQ(sim::FatalMessages()[0], message);
  EXPECT_EQ(sim::ConsoleOutput(), message + "\r\n");
  EXPECT_FALSE(sim::GraphicsMode()) << "the display is restored";
}

TEST_F(Files, OpenFailureIsFatalAndNamesTheError) {
  // Graphics mode is switched on first, so that the check for a restored display has something to
  // prove.
  platform::SetVideoMode(platform::kGraphicsMode);
  ExpectFatal(
      [] {
        platform::OpenFile("missing.txt");
        return 0;
      },
      "Error de fichero: no se pudo abrir \"missing.txt\" (errno 2: No such file or directory).");
}

using testing_support::FileSizeLimit;

TEST_F(Files, AFailingWriteIsFatalAndKeepsTheOldFile) {
  WriteFile("records.txt", "old\r\n");
  {
    // The limit has a block of its own, so it covers only the failing program and not the checks
    // after it.
    const FileSizeLimit limit(1000);
    ExpectFatal(
        [] {
          platform::File* file = platform::CreateFile("records.txt");
          // A million bytes against a limit of 1000. The message is the same whether the failure
          // shows up in one of these writes or at the close.
          for (int i = 0; i < 100000; ++i) platform::FileWriteText(*file, "0123456789");
          platform::CloseFile(file);
          return 0;
        },
        "Error de fichero: no se pudo escribir \"records.txt\" (errno 27: File too large).");
  }
  EXPECT_EQ(ReadFile("records.txt"), "old\r\n");
  // No reset comes before this check, so the failure must already have removed the temporary.
  EXPECT_EQ(Names(), std::vector<std::string>{"records.txt"});
}

TEST_F(Files, CreateFailureIsFatal) {
  ExpectFatal(
      [] {
        platform::CreateFile("no-folder/records.txt");
        return 0;
      },
      "Error de fichero: no se pudo crear \"no-folder/records.txt\" (errno 2: No such file or "
      "directory).");
}

TEST_F(Files, CreateInAFolderThatCannotBeWrittenIsFatal) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  WriteFile("records.txt", "old\r\n");
  // The folder can be listed and entered, but no name can be added, so not even a temporary can be
  // made.
  fs::permissions(".", fs::perms::owner_read | fs::perms::owner_exec);
  ExpectFatal(
      [] {
        platform::CreateFile("records.txt");
        return 0;
      },
      "Error de fichero: no se pudo crear \"records.txt\" (errno 13: Permission denied).");
  // Without write permission nothing in the folder could be removed later. A failed assertion
  // inside ExpectFatal leaves only that function, so this line still runs.
  fs::permissions(".", fs::perms::owner_all);
  EXPECT_EQ(ReadFile("records.txt"), "old\r\n");
}

// The names of the folder and of the folders in it, links not followed.
std::vector<std::string> AllNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    // Drops the leading "./", giving "synced/real.txt" in the form the expected lists use.
    names.push_back(entry.path().lexically_relative(".").string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Where a save must be refused, the expected message speaks of creating, so the run has to end at
// CreateFile, before any text is written.
void SaveRecordsTxt() {
  platform::File* file = platform::CreateFile("records.txt");
  platform::FileWriteText(*file, "new");
  platform::CloseFile(file);
}

// The error field holds the number and text that follow "errno " in the expected message.
struct Unreplaceable {
  const char* what;
  std::function<bool()> make;  // false: this system can't make it
  std::string error;
};

TEST_F(Files, ASaveOverWhatIsNoWritableRegularFileIsFatalAndChangesNothing) {
  const auto read_only = [](const char* name) {
    WriteFile(name, "old\r\n");
    // Mode 0444. The test also runs as root, whom the kernel lets open such a file for writing, so
    // a plain attempt to open it would not bring about the refusal there.
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    return true;
  };
  // An ordinary open of a FIFO for writing waits for a reader, so a save that tried it would hang
  // instead of failing.
  const auto fifo = [](const char* name) { return mkfifo(name, 0644) == 0; };
  const auto device = [](const char* name) {  // a null device of its own
    return mknod(name, S_IFCHR | 0666, makedev(1, 3)) == 0;
  };
  const auto linked = [](const std::function<bool(const char*)>& make) {
    // The maker is captured by value because the returned function outlives the parameter. The
    // comma turns the void result of create_symlink into true, and no link is made when the target
    // could not be.
    return [make] { return make("target") && (fs::create_symlink("target", "records.txt"), true); };
  };
  const std::string denied = "13: Permission denied";
  const std::string directory = "21: Is a directory";
  const std::string other = "95: Operation not supported";  // a FIFO, a device
  // Each kind appears directly and behind a link, and both forms must give the same error.
  const std::vector<Unreplaceable> cases = {
      {"a read-only file", [&] { return read_only("records.txt"); }, denied},
      {"a link to a read-only file", linked(read_only), denied},
      {"a folder", [] { return fs::create_directory("records.txt"); }, directory},
      {"a link to a folder", linked([](const char* name) { return fs::create_directory(name); }),
       directory},
      {"a FIFO", [&] { return fifo("records.txt"); }, other},
      {"a link to a FIFO", linked(fifo), other},
      {"a device", [&] { return device("records.txt"); }, other},
      {"a link to a device", linked(device), other},
  };
  for (const Unreplaceable& unreplaceable : cases) {
    SCOPED_TRACE(unreplaceable.what);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    if (!unreplaceable.make()) continue;  // no device nodes here
    const std::vector<std::string> before = FolderListing();
    ExpectFatal(
        [] {
          SaveRecordsTxt();
          return 0;
        },
        "Error de fichero: no se pudo crear \"records.txt\" (errno " + unreplaceable.error + ").");
    EXPECT_EQ(FolderListing(), before);
    // Clears the recorded message, since ExpectFatal accepts exactly one.
    sim::Reset();
  }
}

// A file the player may not write, in a folder the player may write: as root, the player is
// nobody in a child.
TEST_F(Files, ASaveOverAnotherUsersFileIsFatalAndChangesNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a player's folder a file of another";
  WriteFile("records.txt", "old\r\n");  // root's, 0644
  constexpr uid_t kNobody = 65534;
  // The folder now belongs to nobody, who can add and rename files in it; only the ownership of
  // records.txt stands in the way.
  ASSERT_EQ(chown(".", kNobody, kNobody), 0);
  const std::vector<std::string> before = FolderListing();
  // Giving up root cannot be undone, so a child does it and the parent keeps its rights.
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, because after setuid the process may no longer change it.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    sim::Run([] {
      SaveRecordsTxt();
      return 0;
    });
    const std::string expected =
        "Error de fichero: no se pudo crear \"records.txt\" (errno 13: Permission denied).";
    // Failed expectations in a child would not reach the parent's results, so the outcome travels
    // as the exit status: 0 for the right message, 1 for another, 2 when root could not be
    // dropped. _exit skips the exit handlers and destructors that belong to the parent.
    _exit(sim::FatalMessages() == std::vector<std::string>{expected} ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_EQ(FolderListing(), before);
}

// records.txt in folder "shared" as a link to ../victim.txt that its owner made; as root, the
// player, only root can make another user's link.
TEST_F(Files, ALinkIsFollowedOnlyWhenThePlayerOrRootMadeIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  constexpr uid_t kNobody = 65534;
  struct Case {
    const char* what;
    fs::perms folder;
    uid_t link_owner;
    bool followed;
  };
  const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
  const fs::perms own = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec;
  // The outcome follows the owner of the link alone; the kind of folder must make no difference.
  const Case cases[] = {
      {"another user's link, in a folder anyone may write (/tmp)", shared, kNobody, false},
      {"another user's link, in the player's own folder", own, kNobody, false},
      {"the player's link, in a folder anyone may write", shared, 0, true},
      {"the player's link, in the player's own folder", own, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sim::Reset();
    fs::remove_all("shared");
    WriteFile("victim.txt", "precious");
    fs::create_directory("shared");
    fs::permissions("shared", c.folder);
    fs::create_symlink("../victim.txt", "shared/records.txt");
    // lchown changes the link itself, whereas chown would follow it and change victim.txt.
    ASSERT_EQ(lchown("shared/records.txt", c.link_owner, c.link_owner), 0);
    fs::current_path("shared");
    testing::internal::CaptureStderr();
    const sim::RunResult result = sim::Run([] {
      SaveRecordsTxt();
      SaveRecordsTxt();  // the run's second save goes where its first went
      // And the name reads what its saves wrote, as a merge before the next save must.
      EXPECT_TRUE(platform::FileExists("records.txt"));
      platform::File* file = platform::OpenFile("records.txt");
      EXPECT_EQ(platform::FileReadChar(*file), 'n');
      platform::CloseFile(file);
      return 0;
    });
    const std::string said = testing::internal::GetCapturedStderr();
    const std::vector<std::string> listing = FolderListing();
    // Goes back before any assertion can leave the loop body, and the paths below are relative to
    // the outer folder.
    fs::current_path("..");
    EXPECT_EQ(result.end, sim::End::kReturned) << result.message;
    EXPECT_EQ(ReadFile("victim.txt"), c.followed ? "new" : "precious");
    ASSERT_EQ(listing.size(), c.followed ? 1u : 2u) << testing::PrintToString(listing);
    // Relies on a sorted listing: '-' comes before '.', so a "records-" file stands in front of
    // "records.txt".
    EXPECT_EQ(listing.back(), "records.txt: link to ../victim.txt");
    if (c.followed) {
      EXPECT_EQ(said, "");
      continue;
    }
    // Beside it, a file of the player's own that the saves replace, named where it is said.
    const std::string instead = listing.front().substr(0, listing.front().find(":"));
    EXPECT_TRUE(instead.starts_with("records-") && instead.ends_with(".txt")) << instead;
    EXPECT_EQ(ReadFile("shared/" + instead), "new");
    // An exact match, so the two saves of one run give a single warning.
    EXPECT_EQ(said,
              "Aviso: \"records.txt\" es un enlace simb\xC3\xB3lico de otro usuario y no se "
              "sigue: se guarda en \"" +
                  instead + "\".\n");
  }
}

TEST_F(Files, ASaveRemovesOnlyTheTemporariesThatKilledSavesOfItsFileLeft) {
  fs::create_directory("synced");
  fs::create_symlink("synced/real.txt", "records.txt");
  WriteFile("synced/real.txt", "old");
  WriteFile("mine.txt", "mine");
  // Leftovers carry a dot, the name of the real file, another dot and six letters or digits, and
  // lie beside the file that the link leads to.
  for (const char* name : {"synced/.real.txt.aB3xY9", "synced/.real.txt.ZZZZZZ"}) {
    WriteFile(name, "left by a killed save");
  }
  const std::vector<std::string> kept = {
      ".records.txt.aB3xY9",       // beside the link, not the file the save replaces
      "synced/.real.txt.aB3xY",    // not six letters
      "synced/.real.txt.aB3xY9z",  //
      "synced/.real.txt.aB-xY9",   // not a letter or digit
      "synced/real.txt.aB3xY9",    // not hidden
      "synced/.other.txt.aB3xY9",  // another file's
      "synced/.real.txt.Saving",   // a save under way holds its lock
  };
  for (const std::string& name : kept) WriteFile(name, "kept");
  // The descriptor stays open during the save because closing it would release the lock.
  const int saving = open("synced/.real.txt.Saving", O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(saving, LOCK_EX), 0);
  // This name and the next two also end in six letters or digits, so only their being a link, a
  // folder and a FIFO keeps them from removal.
  fs::create_symlink("../mine.txt", "synced/.real.txt.Linked");
  fs::create_directory("synced/.real.txt.Folder");
  ASSERT_EQ(mkfifo("synced/.real.txt.Fifo00", 0644), 0);

  Save("records.txt", 5, "x");
  close(saving);
  EXPECT_EQ(ReadFile("synced/real.txt"), "5 x\r\n");
  std::vector<std::string> expected = kept;
  // The two leftovers of killed saves are missing from this list, so they must be gone.
  expected.insert(expected.end(), {"mine.txt", "records.txt", "synced", "synced/real.txt",
                                   "synced/.real.txt.Linked", "synced/.real.txt.Folder",
                                   "synced/.real.txt.Fifo00"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(AllNames(), expected);
  EXPECT_EQ(ReadFile("mine.txt"), "mine");
}

TEST_F(Files, TwoSavesOfOneFileAtOnceBothGetToTheirEnd) {
  const sim::RunResult result = sim::Run([] {
    platform::File* first = platform::CreateFile("records.txt");
    platform::FileWriteText(*first, "first");
    // Creating the second file must spare the temporary that the first is still writing. Each
    // close then replaces the whole file, so the one closed last, "first", remains.
    platform::File* second = platform::CreateFile("records.txt");
    platform::FileWriteText(*second, "second");
    platform::CloseFile(second);
    platform::CloseFile(first);
    return 0;
  });
  EXPECT_EQ(result.end, sim::End::kReturned) << result.message;
  EXPECT_EQ(ReadFile("records.txt"), "first");
  EXPECT_EQ(Names(), std::vector<std::string>{"records.txt"});
}

TEST_F(Files, WritingToAnOpenedFileIsFatal) {
  WriteFile("a.txt", "x");
  ExpectFatal(
      [] {
        platform::File* file = platform::OpenFile("a.txt");
        // The program returns without closing the file, so the error has to come from this write
        // itself.
        platform::FileWriteChar(*file, 'y');
        return 0;
      },
      "Error de fichero: no se pudo escribir \"a.txt\" (errno 9: Bad file descriptor).");
  EXPECT_EQ(ReadFile("a.txt"), "x");
}

}  // namespace
