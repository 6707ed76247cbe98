// editor.cpp -- the console's line editor and its reading of decimal numbers
#include <algorithm>
#include <string>

#include "platform/core/internal.h"
#include "platform/screen.h"

namespace platform {
namespace {

constexpr std::size_t kMaxLine = 80;
constexpr char kBackspace = 8;
constexpr char kDelete = 127;

// The line ReadNumber reads its words from, kept between calls.
struct InputLine {
  std::string text;
  std::size_t position = 0;
};

InputLine input;

bool IsPrintable(char c) {
  return static_cast<unsigned char>(c) >= 32 && c != kDelete;
}

// Reads keys until Enter, echoing what it keeps; at most limit characters.
std::string EditLine(std::size_t limit) {
  std::string line;
  for (;;) {
    const char c = ReadKey();
    if (c == '\r') break;
    if (c == kBackspace || c == kDelete) {
      if (line.empty()) continue;
      line.pop_back();
      core::ConsoleEraseLast();
    } else if (IsPrintable(c) && line.size() < limit) {
      line.push_back(c);
      ConsoleWrite(std::string_view(&line.back(), 1));
    }
  }
  ConsoleNewLine();
  return line;
}

// The next word of the kept line, or an empty view when it holds none.
std::string_view NextWord() {
  const std::string_view rest = std::string_view(input.text).substr(input.position);
  const auto is_separator = [](char c) { return core::IsWordSeparator(c); };
  const auto start = std::find_if_not(rest.begin(), rest.end(), is_separator);
  const auto end = std::find_if(start, rest.end(), is_separator);
  input.position += static_cast<std::size_t>(end - rest.begin());
  return {start, end};
}

}  // namespace

void ReadLine(std::span<char> buffer) {
  const std::string line = EditLine(std::min(buffer.size(), kMaxLine));
  std::copy(line.begin(), line.end(), buffer.begin());
  if (line.size() < buffer.size()) buffer[line.size()] = '\0';
}

std::uint16_t ReadNumber() {
  for (;;) {
    const std::string_view word = NextWord();
    if (!word.empty()) return core::WordToNumber(word.substr(0, core::kMaxWord));
    input.text = EditLine(kMaxLine);
    input.position = 0;
  }
}

void DiscardInputLine() {
  input.text.clear();
  input.position = 0;
}

namespace core {

bool IsWordSeparator(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 26;
}

std::uint16_t WordToNumber(std::string_view word) {
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  std::uint16_t value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') break;
    value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
  }
  return value;
}

void ResetEditor() {
  DiscardInputLine();
}

}  // namespace core
}  // namespace platform
