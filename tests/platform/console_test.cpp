// console_test.cpp -- the text console, the line editor and ReadNumber
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

// Feeds typed keys to the console through the simulator and checks what ReadLine, ReadNumber and
// TypedSoFar make of them, along with the text left on the console and the mirrored output. Keys
// are queued before the call that reads them, and what a call leaves in the queue is part of what
// is checked. The editor and number cases run from tables; the other tests handle behaviour that
// spans rows, calls or a quit.
class Console : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

struct EditCase {
  const char* name;
  std::string keys;
  // Must stay below the 128 bytes of the test's array, because the byte just past it is checked
  // too.
  std::size_t buffer_size;
  std::string stored;  // what the buffer holds, up to the NUL or its end
  std::string echo;    // the console line afterwards
};

void PrintTo(const EditCase& c, std::ostream* out) {
  *out << c.name;
}

class LineEditor : public testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_P(LineEditor, StoresAndEchoesWhatWasTyped) {
  const EditCase& c = GetParam();
  sim::QueueText(c.keys);
  std::array<char, 128> buffer;
  // The filler makes bytes that ReadLine didn't write stand out, both a missing NUL and a write
  // past the end.
  buffer.fill('#');
  platform::ReadLine(std::span(buffer.data(), c.buffer_size));

  const std::string_view stored(buffer.data(), c.buffer_size);
  // Without a NUL, find gives npos and the whole buffer is compared.
  EXPECT_EQ(stored.substr(0, stored.find('\0')), c.stored);
  // A line that fills the buffer exactly has no room for a NUL.
  if (c.stored.size() < c.buffer_size) {
    EXPECT_EQ(buffer[c.stored.size()], '\0');
  }
  EXPECT_EQ(buffer[c.buffer_size], '#') << "written past the buffer";
  EXPECT_EQ(sim::ConsoleText(), c.echo);
}

// Characters beyond the buffer are neither stored nor echoed, so a backspace removes the last one
// kept: with room for 3, abcd loses its d on entry, the backspace takes c, and X makes abX. A
// larger buffer still stops at 80 characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEditor,
    testing::Values(EditCase{"Plain", "Hola t\xA3\r", 20, "Hola t\xA3", "Hola t\xA3"},
                    EditCase{"Empty", "\r", 20, "", ""},
                    EditCase{"BackspaceAndDelete",
                             "abc\b\x7F"
                             "d\r",
                             20, "ad", "ad"},
                    EditCase{"BackspaceOnEmptyLine", "\b\bx\r", 20, "x", "x"},
                    EditCase{"OtherControlCodesIgnored", "a\tb\x1B\x1A\n\r", 20, "ab", "ab"},
                    EditCase{"BufferFullLeavesNoNul", "abcdefg\r", 5, "abcde", "abcde"},
                    EditCase{"BackspaceAfterFullBuffer", "abcd\bX\r", 3, "abX", "abX"},
                    EditCase{"EightyCharacterLimit", std::string(85, 'a') + "\r", 100,
                             std::string(80, 'a'), std::string(80, 'a')}),
    [](const auto& test) { return std::string(test.param.name); });

// Code 75 is the letter K in ASCII, and only that second code reaches the buffer.
TEST_F(Console, ReadLineStoresTheSecondCodeOfAnExtendedKey) {
  sim::QueueExtendedKey(75);  // left arrow
  sim::QueueText("\r");
  std::array<char, 10> buffer{};
  platform::ReadLine(buffer);
  EXPECT_STREQ(buffer.data(), "K");
}

// From column 75 of 80, a to e fill the row and f lands on the next, so the three backspaces must
// cross back over the row's end.
TEST_F(Console, BackspaceErasesAnEchoThatWrappedOntoTheNextRow) {
  platform::ConsoleWrite(std::string(75, '-'));
  sim::QueueText("abcdef\b\b\b\r");
  std::array<char, 10> buffer{};
  platform::ReadLine(buffer);
  EXPECT_STREQ(buffer.data(), "abc");
  EXPECT_EQ(sim::ConsoleText(), std::string(75, '-') + "abc");
}

// What a quit in the middle of a line sees of it.
std::array<char, 3> typed_short;
// Both buffers are at namespace scope because the quit handler captures nothing.
std::array<char, 10> typed_long;

TEST_F(Console, TypedSoFarIsTheLineBeingReadAsReadLineWouldStoreIt) {
  platform::SetQuitHandler([] {
    platform::TypedSoFar(typed_short);
    platform::TypedSoFar(typed_long);
  });
  sim::QueueText("abc\bde");
  // The quit falls between the typed letters and the Enter queued for 20, so the handler sees an
  // unfinished line. ReadLine then goes on and returns it whole.
  sim::QuitAt(10);
  sim::QueueText("\r", 20);
  std::array<char, 10> line{};
  platform::ReadLine(line);
  EXPECT_STREQ(line.data(), "abde");
  EXPECT_EQ(std::string_view(typed_short.data(), typed_short.size()), "abd") << "no room for a NUL";
  EXPECT_STREQ(typed_long.data(), "abde");

  std::array<char, 4> after;
  after.fill('#');
  platform::TypedSoFar(after);
  EXPECT_EQ(after[0], '\0') << "no line is being read";
}

struct NumberCase {
  const char* keys;
  std::uint16_t value;
};

void PrintTo(const NumberCase& c, std::ostream* out) {
  *out << testing::PrintToString(std::string(c.keys)) << " gives " << c.value;
}

class ReadNumberOf : public testing::TestWithParam<NumberCase> {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_P(ReadNumberOf, ConvertsTheWord) {
  sim::QueueText(GetParam().keys);
  EXPECT_EQ(platform::ReadNumber(), GetParam().value);
  // Blank lines and the closing Enter are consumed as well.
  EXPECT_EQ(sim::KeysLeft(), 0u);
}

// A sign is skipped without negating, and digits after it count up to the first other character.
// Larger values keep their low 16 bits: 70000 - 65536 = 4464, and 65536 gives 0. Lines with no
// word are passed over until one has something.
INSTANTIATE_TEST_SUITE_P(Words, ReadNumberOf,
                         testing::Values(NumberCase{"275\r", 275}, NumberCase{"  42  \r", 42},
                                         NumberCase{"+45\r", 45}, NumberCase{"-7\r", 7},
                                         NumberCase{"65535\r", 65535}, NumberCase{"65536\r", 0},
                                         NumberCase{"70000\r", 4464}, NumberCase{"12ab\r", 12},
                                         NumberCase{"abc\r", 0}, NumberCase{"+\r", 0},
                                         NumberCase{"\r   \r9\r", 9}));

TEST_F(Console, ReadNumberKeepsTheRestOfTheLineForTheNextCall) {
  sim::QueueText("1 22  333\r4\r");
  EXPECT_EQ(platform::ReadNumber(), 1);
  EXPECT_EQ(sim::KeysLeft(), 2u) << "the whole first line is read at once";
  // Served from the line already read, so the two keys of the next line stay queued.
  EXPECT_EQ(platform::ReadNumber(), 22);
  EXPECT_EQ(platform::ReadNumber(), 333);
  EXPECT_EQ(sim::KeysLeft(), 2u);
  EXPECT_EQ(platform::ReadNumber(), 4);
  EXPECT_EQ(sim::ConsoleText(), "1 22  333\n4");
}

// The 2 left over from the first line is lost, while the 3 still in the key queue is read as
// usual.
TEST_F(Console, DiscardInputLineDropsTheKeptWordsButNotTheKeys) {
  sim::QueueText("1 2\r3\r");
  EXPECT_EQ(platform::ReadNumber(), 1);
  platform::DiscardInputLine();
  EXPECT_EQ(platform::ReadNumber(), 3);
}

TEST_F(Console, WriteWrapsAtTheLastColumnAndScrollsAtTheBottom) {
  for (int line = 1; line <= 25; ++line) {
    platform::ConsoleWrite("line " + std::to_string(line));
    platform::ConsoleNewLine();
  }
  platform::ConsoleWrite(std::string(80, 'x') + "y");
  const std::string text = sim::ConsoleText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "line 3");
  EXPECT_EQ(text.substr(text.rfind("line 25")), "line 25\n" + std::string(80, 'x') + "\ny");
  EXPECT_EQ(platform::core::ConsoleCursorRow(), 24);
  EXPECT_EQ(platform::core::ConsoleCursorColumn(), 1);
}

TEST_F(Console, CarriageReturnGoesBackToTheFirstColumn) {
  platform::ConsoleWrite("abcd\rXY");
  EXPECT_EQ(sim::ConsoleText(), "XYcd");
}

TEST_F(Console, EveryOutputIsMirroredAsWritten) {
  // The length is given because a plain literal would be cut at its NUL before reaching
  // ConsoleWrite. The output ends there too, so cd never appears.
  platform::ConsoleWrite(std::string("ab\0cd", 5));
  platform::ConsoleNewLine();
  sim::QueueText("xy\b\r");
  std::array<char, 4> buffer{};
  platform::ReadLine(buffer);
  // A backspace is mirrored as back, blank, back, which wipes the character on a real terminal.
  EXPECT_EQ(sim::ConsoleOutput(), "ab\r\nxy\b \b\r\n");
  EXPECT_EQ(platform::core::ConsoleCursorRow(), 2);
  EXPECT_EQ(platform::core::ConsoleCursorColumn(), 0);
}

TEST_F(Console, ConsoleOutputDoesNotTouchTheGraphicsScreen) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  platform::ConsoleWrite("hidden");
  EXPECT_EQ(sim::ConsoleText(), "hidden");
  // Six blanks, as many as the letters written, still stand on the graphics screen.
  EXPECT_TRUE(sim::TextAt(1, 1, "      ", 7));
}

}  // namespace
