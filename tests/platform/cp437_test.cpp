// cp437_test.cpp -- the code page 437 conversions
#include <gtest/gtest.h>

#include "platform/cp437.h"

namespace {

// Checks that text converted to code page 437 takes one byte per character, 22 here although the
// accented letters need two each in UTF-8, and that it converts back.
TEST(Cp437, TheGameTextIsItsCodePageBytes) {
  constexpr auto kText = CP437("Aquí podrías estar tú.");
  const std::string_view bytes = kText;
  EXPECT_EQ(bytes.size(), 22u);
  EXPECT_EQ(bytes[3], '\xA1');
  EXPECT_EQ(bytes[9], '\xA1');
  EXPECT_EQ(bytes[20], '\xA3');
  EXPECT_EQ(cp437::FromUtf8("Aquí podrías estar tú."), bytes);
}

TEST(Cp437, RoundTripAndWhatIsDropped) {
  const std::string utf8 = "¿Sexo? ñÑ ╔═╗ ░▒▓ █▄▌▐▀ ⌂";
  EXPECT_EQ(cp437::ToUtf8(cp437::FromUtf8(utf8)), utf8);
  // The euro sign is missing from the code page, and 0xFF is never valid UTF-8.
  EXPECT_EQ(cp437::FromUtf8("€a\xFF"), "a") << "what the code page lacks is dropped";
  EXPECT_EQ(cp437::ToUtf8("a\r\n\x1B"), "a\r\n\x1B") << "control codes stay themselves";
}

}  // namespace
