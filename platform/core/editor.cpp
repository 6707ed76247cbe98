// editor.cpp -- the console's line editor and its reading of decimal numbers
#include <algorithm>
#include <string>
#include <utility>

#include "platform/core/internal.h"
#include "platform/screen.h"
#include "platform/system.h"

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
// The line being edited, as typed so far: empty between reads.
std::string typed;

bool IsPrintable(char c) {
  return static_cast<unsigned char>(c) >= 32 && c != kDelete;
}

// Reads keys until Enter, echoing what it keeps; at most limit characters.
std::string EditLine(std::size_t limit) {
  typed.clear();
  core::ReadingLine(true);
  for (;;) {
    const char c = ReadKey();
    if (c == '\r') break;
    if (c == kBackspace || c == kDelete) {
      if (typed.empty()) continue;
      typed.pop_back();
      core::ConsoleEraseLast();
    } else if (IsPrintable(c) && typed.size() < limit) {
      typed.push_back(c);
      ConsoleWrite(std::string_view(&typed.back(), 1));
    }
  }
  core::ReadingLine(false);
  ConsoleNewLine();
  return std::exchange(typed, {});
}

// The line into the buffer, with a NUL behind it when there is room.
void CopyLine(std::string_view line, std::span<char> buffer) {
  line = line.substr(0, buffer.size());
  std::copy(line.begin(), line.end(), buffer.begin());
  if (line.size() < buffer.size()) buffer[line.size()] = '\0';
}

// The next word of the kept line, or an empty view when it holds none.
std::string_view NextWord() {
  const std::string_view rest = std::string_view(input.text).substr(input.position);
  const auto is_separator = [](char c) { return core::IsWordSeparator(c); };
  const auto start = std::find_if_not(rest.begin(), rest.end(), is_separator);
  const auto end = std::find_if(start, rest.end(), is_separator);
  input.position += static_cast<std::size_t>(end - rest.begin());
  return rest.substr(static_cast<std::size_t>(start - rest.begin()),
                     static_cast<std::size_t>(end - start));
}

}  // namespace

void ReadLine(std::span<char> buffer) {
  CopyLine(EditLine(std::min(buffer.size(), kMaxLine)), buffer);
}

void TypedSoFar(std::span<char> buffer) {
  CopyLine(typed, buffer);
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
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kEndOfText;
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
  typed.clear();
}

}  // namespace core
}  // namespace platform
