// journal.cpp -- the lines of a replay journal, written by the SDL device and read by the simulator
#include "platform/core/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

namespace platform::core::journal {
namespace {

// One row of the entry table. values counts the decimal fields after the name and must not exceed
// 3, the room in Entry::values. For records it covers the flag alone, not the hex bytes after it.
struct Form {
  Kind kind;
  std::string_view name;
  std::size_t values;
};

// Format and Parse both work from this table, so a line is read back under the same name and field
// count it was written with. Changing a name or a count changes the journal's text format.
constexpr std::array<Form, 16> kForms = {{
    {Kind::kTimeOfDay, "time-of-day", 1},
    {Kind::kRecords, "records", 1},
    {Kind::kNow, "now", 1},
    {Kind::kWait, "wait", 1},
    {Kind::kInput, "input", 1},
    {Kind::kPoll, "poll", 0},
    {Kind::kGraphics, "graphics", 2},
    {Kind::kMouse, "mouse", 1},
    {Kind::kExit, "exit", 1},
    {Kind::kKey, "key", 2},
    {Kind::kMove, "move", 2},
    {Kind::kButtons, "buttons", 3},
    {Kind::kQuit, "quit", 0},
    {Kind::kShot, "shot", 0},
    {Kind::kSeed, "seed", 1},
    {Kind::kEnd, "end", 1},
}};

// The result is dereferenced without a test for the end, so each Kind needs its row in kForms.
const Form& FormOf(Kind kind) {
  return *std::find_if(kForms.begin(), kForms.end(),
                       [kind](const Form& form) { return form.kind == kind; });
}

// Splits at each single blank and keeps empty fields: "wait  5" with two blanks gives "wait", ""
// and "5", which Parse refuses for its count. An empty line gives one empty field, so fields[0]
// exists. The views point into line and live no longer than its text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0; start <= line.size();) {
    // Without a further blank, find gives npos and min turns that into the line's end; start then
    // passes size() and the loop stops. A trailing blank leaves start at size(), which adds a last
    // empty field.
    const std::size_t blank = std::min(line.find(' ', start), line.size());
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return fields;
}

bool ParseNumber(std::string_view field, std::uint64_t& value) {
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the field: "12x" ends early, "-1" and an empty field hold no unsigned
  // number, and a value over 64 bits is out of range.
  return error == std::errc{} && end == field.data() + field.size() && !field.empty();
}

constexpr std::array<std::string_view, 3> kDataExtensions = {".rle", ".raw", ".mus"};

constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const char c : bytes) {
    // Through an unsigned byte, since a negative char would give a negative table index: 0xE9
    // becomes 14 and 9, so "e9".
    const auto byte = static_cast<std::uint8_t>(c);
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 15];
  }
  return hex;
}

// Takes what Hex writes, lower-case digits in pairs: "4a" gives 4 << 4 | 10, which is 74. On a bad
// digit, bytes keeps the part decoded so far.
bool Unhex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const std::size_t high = kHexDigits.find(hex[i]);
    const std::size_t low = kHexDigits.find(hex[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return false;
    bytes += static_cast<char>(high << 4 | low);
  }
  return true;
}

// records.txt's bytes follow the flag saying that there was one.
bool ParseRecords(const std::vector<std::string_view>& fields, Entry& entry) {
  if (fields.size() > 3 || entry.values[0] > 1) return false;
  if (entry.values[0] == 0) return fields.size() == 2;
  // Format leaves the third field out when there are no bytes, so "records 1" is an empty file
  // while "records 0" is no file.
  return Unhex(fields.size() == 3 ? fields[2] : "", entry.bytes);
}

}  // namespace

bool IsDataFile(std::string_view name) {
  return std::any_of(kDataExtensions.begin(), kDataExtensions.end(), [name](auto extension) {
    // The name must be longer than its extension, so a bare ".rle" doesn't count. Case matters.
    return name.size() > extension.size() && name.ends_with(extension);
  });
}

bool IsGameFile(std::string_view name) {
  return name == kRecordsFile || IsDataFile(name);
}

bool ReadRegularFile(const std::string& path, std::string& bytes, std::string& error) {
  struct stat status {};
  // Looked at before opening, because opening a device can already have an effect. A failed stat
  // falls through to open, which supplies the reason.
  if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  std::array<char, 64 * 1024> chunk{};
  ssize_t count = 0;
  while ((count = ::read(fd, chunk.data(), chunk.size())) != 0) {
    if (count > 0) bytes.append(chunk.data(), static_cast<std::size_t>(count));
    // An interrupted read is tried again; another error leaves the loop with count negative, which
    // the code below tells from the 0 at the file's end.
    if (count < 0 && errno != EINTR) break;
  }
  // Taken before close, which may change errno.
  if (count < 0) error = std::strerror(errno);
  ::close(fd);
  return count == 0;
}

bool IsInput(Kind kind) {
  return kind == Kind::kKey || kind == Kind::kMove || kind == Kind::kButtons ||
         kind == Kind::kQuit || kind == Kind::kShot;
}

std::string_view Name(Kind kind) {
  return FormOf(kind).name;
}

std::string Format(const Entry& entry) {
  const Form& form = FormOf(entry.kind);
  std::string line(form.name);
  for (std::size_t i = 0; i < form.values; ++i) line += ' ' + std::to_string(entry.values[i]);
  if (entry.kind == Kind::kRecords && entry.values[0] != 0 && !entry.bytes.empty()) {
    line += ' ' + Hex(entry.bytes);
  }
  return line;
}

bool Parse(std::string_view line, Entry& entry, std::string& error) {
  const std::vector<std::string_view> fields = Fields(line);
  const auto form = std::find_if(kForms.begin(), kForms.end(),
                                 [&](const Form& f) { return f.name == fields[0]; });
  if (form == kForms.end()) {
    error = "unknown entry \"" + std::string(fields[0]) + "\"";
    return false;
  }
  // Starts from an empty entry, so values the kind doesn't use are 0. A line that fails later may
  // leave entry partly filled.
  entry = Entry{form->kind, {}, {}};
  const bool records = form->kind == Kind::kRecords;
  // The records line varies in length, so only its minimum is checked here, enough to read the
  // flag; ParseRecords checks the rest.
  bool good = records ? fields.size() >= 2 : fields.size() == form->values + 1;
  for (std::size_t i = 0; good && i < form->values; ++i) {
    good = ParseNumber(fields[i + 1], entry.values[i]);
  }
  if (good && records) good = ParseRecords(fields, entry);
  if (!good) error = "malformed \"" + std::string(form->name) + "\" entry";
  return good;
}

}  // namespace platform::core::journal
