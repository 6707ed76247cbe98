// keyboard_test.cpp -- key codes, and how waiting for keys moves the clock
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/core.h"
#include "platform/screen.h"
#include "platform/sim/sim.h"
#include "platform/system.h"

namespace {

// Feeds keys to the platform and reads them back through KeyPressed and ReadKey, comparing the
// codes, the virtual time and the kind of wait that was recorded. Keys arrive in two ways:
// core::PushKey puts one straight into the waiting keys, while sim::QueueText and its relatives
// write a script whose keys arrive as the virtual clock moves. Waiting itself moves that clock, so
// the expected times are exact. Clock, script and waiting keys are shared by the whole program,
// which is why the fixtures call sim::Reset before each test.
class Keyboard : public testing::Test {
 protected:
  void SetUp() override { sim::Reset(); }
};

struct KeyCase {
  std::uint8_t ascii;
  std::uint8_t scan;
  std::vector<char> codes;  // what ReadKey gives, in order
};

// The casts to int make the codes print as numbers; a uint8_t would go out as a raw character.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << "key " << int{c.ascii} << " scan " << int{c.scan};
}

class KeyCodes : public testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { sim::Reset(); }
};

// The ASSERT before each read ends the test when a code is missing, instead of letting ReadKey
// wait for a key that isn't coming.
TEST_P(KeyCodes, ReadKeyGivesTheDosCodes) {
  platform::core::PushKey(GetParam().ascii, GetParam().scan);
  for (const char code : GetParam().codes) {
    ASSERT_TRUE(platform::KeyPressed()) << "a code is still waiting";
    EXPECT_EQ(platform::ReadKey(), code);
  }
  EXPECT_FALSE(platform::KeyPressed());
}

// An ascii of 0 or 224 means a key without a character: the reader gets 0 first and the scan code
// at the next read. The other keys give their one character and the scan code is dropped.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodes,
                         testing::Values(KeyCase{'a', 30, {'a'}}, KeyCase{27, 1, {27}},
                                         KeyCase{13, 28, {13}},
                                         KeyCase{0, 75, {'\0', 75}},    // left arrow
                                         KeyCase{224, 72, {'\0', 72}},  // separate up arrow
                                         KeyCase{0xA4, 0, {'\xA4'}}));  // ñ

// What ReadKey gives until nothing is waiting.
std::string ReadAllWaiting() {
  std::string codes;
  while (platform::KeyPressed()) codes += platform::ReadKey();
  return codes;
}

TEST_F(Keyboard, HoldsFifteenKeysAndLosesTheOnesThatFindItFull) {
  // All 26 letters are pushed with no read in between, so a to o stay and p to z are lost.
  for (char c = 'a'; c <= 'z'; ++c) platform::core::PushKey(static_cast<std::uint8_t>(c));
  EXPECT_EQ(platform::core::KeysWaiting(), 15u);
  EXPECT_EQ(ReadAllWaiting(), "abcdefghijklmno");

  // An extended key takes one place for its two codes, and frees it when its 0 is read.
  platform::core::PushKey(0, 75);
  // The arrow holds one of the 15 places, so 14 letters fit, a to n. Reading the 0 frees that
  // place while 75 is still to come, which makes room for the '!'.
  for (char c = 'a'; c <= 'z'; ++c) platform::core::PushKey(static_cast<std::uint8_t>(c));
  EXPECT_EQ(platform::ReadKey(), '\0');
  platform::core::PushKey('!');
  // 75 is 0x4b. The literal stands apart because the letters a to f after it would be read as more
  // hex digits.
  EXPECT_EQ(ReadAllWaiting(), std::string("\x4b") + "abcdefghijklmn!");
}

TEST_F(Keyboard, AScriptWithoutTimesIsReadWholeTimedKeysFindingItFullAreLost) {
  const std::string long_script(100, 'u');
  sim::QueueText(long_script);
  EXPECT_EQ(ReadAllWaiting(), long_script) << "keys without a time wait for room";

  sim::QueueText("abcdefghijklmnopqrst", 10);  // typed at once: 15 go in
  sim::QueueKey('x');                          // goes in when there is room again
  sim::QueueKey('y', 20);
  platform::Delay(10);
  EXPECT_EQ(platform::core::KeysWaiting(), 15u);
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadKey(), 'b');
  // Two places are free after reading a and b. The x takes one and the y, due at 20 ms, the other:
  // 13 old letters and these two make 15.
  platform::Delay(10);
  EXPECT_EQ(ReadAllWaiting(), "cdefghijklmnoxy");
}

TEST_F(Keyboard, KeyPressedConsumesNothing) {
  sim::QueueText("xy");
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_TRUE(platform::KeyPressed());
  EXPECT_EQ(platform::ReadKey(), 'x');
  EXPECT_EQ(platform::ReadKey(), 'y');
}

TEST_F(Keyboard, ATightPollingLoopWaitsAMillisecondPerPoll) {
  sim::QueueKey('k', 50);
  // Polls at 0, 1, ... 49 ms find nothing, which makes 50; the one at 50 ms finds the key and
  // isn't counted.
  int polls = 0;
  while (!platform::KeyPressed()) ++polls;
  EXPECT_EQ(sim::NowMs(), 50u);
  EXPECT_EQ(polls, 50) << "the first poll doesn't wait, each later one waits 1 ms";
}

TEST_F(Keyboard, APollAfterAnotherWaitDoesNotWait) {
  for (int tick = 0; tick < 10; ++tick) {
    // The Delay counts as the wait, so the poll after it adds nothing: ten rounds end at 100 ms,
    // not 110.
    platform::Delay(10);
    EXPECT_FALSE(platform::KeyPressed());
  }
  EXPECT_EQ(sim::NowMs(), 100u);
}

TEST_F(Keyboard, ReadKeyWaitsUntilTheKeyIsTyped) {
  sim::QueueKey('a', 500);
  sim::QueueExtendedKey(79, 800);  // End
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(sim::NowMs(), 500u);
  EXPECT_EQ(platform::ReadKey(), '\0');
  EXPECT_EQ(platform::ReadKey(), 79);
  EXPECT_EQ(sim::NowMs(), 800u);
}

// The device learns what the game waits for: a tap is a key only where any key will do.
struct AwaitedCase {
  const char* what;
  std::function<void()> read;
  platform::core::AwaitedKey awaited;
};

void PrintTo(const AwaitedCase& c, std::ostream* out) {
  *out << c.what;
}

class AwaitedKeys : public testing::TestWithParam<AwaitedCase> {
 protected:
  void SetUp() override { sim::Reset(); }
};

TEST_P(AwaitedKeys, TheDeviceIsToldWhatTheWaitIsFor) {
  // The keys come at 20 ms, so each kind of read has to wait first. The carriage return is there
  // for the case that reads a line.
  sim::QueueText("7\r", 20);
  GetParam().read();
  // Without a recorded wait the loop below would check nothing and pass.
  ASSERT_FALSE(sim::KeyWaits().empty());
  for (const auto awaited : sim::KeyWaits()) EXPECT_EQ(awaited, GetParam().awaited);
  EXPECT_EQ(platform::core::Awaited(), platform::core::AwaitedKey::kNone) << "after the wait";
}

INSTANTIATE_TEST_SUITE_P(Reads, AwaitedKeys,
                         testing::Values(AwaitedCase{"a key read", [] { platform::ReadKey(); },
                                                     platform::core::AwaitedKey::kAny},
                                         AwaitedCase{"a polling loop",
                                                     [] {
                                                       while (!platform::KeyPressed()) {
                                                       }
                                                     },
                                                     platform::core::AwaitedKey::kPolled},
                                         AwaitedCase{"a line", [] { platform::ReadNumber(); },
                                                     platform::core::AwaitedKey::kLine}));

TEST_F(Keyboard, AKeyReadAfterALineIsAnyKeyAgain) {
  sim::QueueText("1\rx", 10);
  platform::ReadNumber();
  platform::DiscardInputLine();
  // The y comes later than the line, so reading it needs a wait of its own, and back() is that
  // wait and not the line's.
  sim::QueueKey('y', 50);
  platform::ReadKey();
  platform::ReadKey();
  EXPECT_EQ(sim::KeyWaits().back(), platform::core::AwaitedKey::kAny);
}

}  // namespace
