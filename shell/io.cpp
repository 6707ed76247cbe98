// io.cpp -- keys, text at a cell and the pointer over the board, for every screen of the shell
#include <array>
#include <charconv>

#include "platform/cp437.h"
#include "platform/screen.h"
#include "shell/shell.h"

namespace juego {

void HideMouseOverBoard() {
  platform::HideMouseIn(ctes::BoardX, ctes::BoardY, BoardRight, BoardBottom);
}

char PollKey() {
  if (!platform::KeyPressed()) return '\0';
  char c = platform::ReadKey();
  if (c == '\0') c = platform::ReadKey();  // an extended key counts as its second code
  platform::DiscardInputLine();
  return cp437::UpperCase(c);
}

void WaitKey() {
  platform::DiscardInputLine();
  platform::ReadKey();
  platform::DiscardInputLine();
}

void TextAt(std::string_view text, std::uint16_t row, std::uint16_t column, std::uint16_t colour) {
  platform::SetTextCursor(row, column);
  platform::SetTextColour(colour);
  platform::WriteText(text);
}

void NumberAt(std::uint16_t value, std::uint16_t row, std::uint16_t column, std::uint16_t colour) {
  std::array<char, 5> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  TextAt({digits.data(), static_cast<std::size_t>(end - digits.data())}, row, column, colour);
}

}  // namespace juego
