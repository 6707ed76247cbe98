// cp437.cpp -- UTF-8 <-> code page 437 conversions at run time
#include "platform/cp437.h"

namespace cp437 {

std::string FromUtf8(std::string_view utf8) {
  std::string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const int byte = FromUnicode(DecodeUtf8(utf8, i));
    if (byte >= 0) text.push_back(static_cast<char>(byte));
  }
  return text;
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string utf8;
  for (const char byte : text) {
    const auto code = static_cast<unsigned char>(byte);
    // Control codes stay themselves, so CR and LF keep their meaning on a terminal.
    AppendUtf8(utf8, code < 32 ? char32_t{code} : kUnicode[code]);
  }
  return utf8;
}

}  // namespace cp437
