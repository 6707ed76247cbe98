// journal.cpp -- the SDL device's journal: every value the game gets from outside, for a replay
#include "platform/sdl/journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/screenshot.h"

namespace platform::sdl::journal {
namespace {

namespace format = core::journal;
using format::Kind;

struct Journal {
  std::FILE* file = nullptr;
  std::string path;
  std::uint64_t last_seed = 0;
};

Journal journal;

// A journal that can't be written (a full disk, a file-size limit) says so once and ends;
// the game plays on without it.
void Report(int error) {
  std::fprintf(stderr, "No se puede seguir grabando la partida en %s: %s\n", journal.path.c_str(),
               std::strerror(error));
}

void WriteLine(const std::string& line) {
  if (journal.file == nullptr) return;  // stopped by an earlier failure
  if (std::fwrite(line.data(), 1, line.size(), journal.file) == line.size()) return;
  Report(errno);
  std::fclose(journal.file);
  journal.file = nullptr;
}

void Write(const format::Entry& entry) {
  WriteLine(format::Format(entry) + '\n');
}

void Write(Kind kind, std::uint64_t first = 0, std::uint64_t second = 0, std::uint64_t third = 0) {
  Write(format::Entry{kind, {first, second, third}, {}});
}

// records.txt is the only state a run starts from besides the data files, which a replay
// must have too. What is no regular file the game takes for no file.
format::Entry RecordsAtStart() {
  format::Entry entry{Kind::kRecords, {1, 0, 0}, {}};
  std::string unread;
  if (!format::ReadRegularFile(std::string(format::kRecordsFile), entry.bytes, unread)) {
    entry = {Kind::kRecords, {0, 0, 0}, {}};
  }
  return entry;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file is one of the game's own in the current folder, whatever the name or
// the link it was reached by.
bool IsGameFile(const struct stat& file) {
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = found ? nullptr : ::readdir(folder)) {
    struct stat status {};
    found = format::IsGameFile(entry->d_name) && ::stat(entry->d_name, &status) == 0 &&
            SameFile(status, file);
  }
  ::closedir(folder);
  return found;
}

constexpr const char* kGameFile = "es un fichero del juego";

// Why a journal may not be that file, or nullptr when it may.
const char* Refusal(const struct stat& file) {
  if (!S_ISREG(file.st_mode)) return "no es un fichero normal";
  return IsGameFile(file) ? kGameFile : nullptr;
}

// Why a journal may not be written at a path that names no file yet: records.txt or a
// data file of the current folder, however spelled, would be the game's.
const char* RefusalOfNew(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct stat named {
  }, current{};
  const bool here =
      ::stat(folder.c_str(), &named) == 0 && ::stat(".", &current) == 0 && SameFile(named, current);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return here && format::IsGameFile(name) ? kGameFile : nullptr;
}

// The journal's file, emptied; nullptr with the reason in why. A link is not followed, a
// FIFO is not waited on.
std::FILE* OpenJournal(const std::string& path, const char*& why) {
  struct stat status {};
  why = ::lstat(path.c_str(), &status) == 0 ? Refusal(status) : RefusalOfNew(path);
  if (why != nullptr) return nullptr;
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd >= 0 && ::fstat(fd, &status) == 0) why = Refusal(status);
  std::FILE* file = nullptr;
  if (fd >= 0 && why == nullptr && ::ftruncate(fd, 0) == 0) file = ::fdopen(fd, "w");
  if (file == nullptr && why == nullptr) why = std::strerror(errno);
  if (file == nullptr && fd >= 0) ::close(fd);
  return file;
}

}  // namespace

void Open(std::uint64_t time_of_day_at_zero) {
  const char* path = std::getenv("ZURPILONEROS_RECORD");
  if (path == nullptr || *path == '\0') return;
  const char* why = nullptr;
  journal.file = OpenJournal(path, why);
  if (journal.file == nullptr) {
    std::fprintf(stderr, "No se puede grabar la partida en %s: %s\n", path, why);
    return;
  }
  journal.path = path;
  journal.last_seed = core::LastSeed();
  WriteLine(std::string(format::kVersionLine) + '\n');
  Write(Kind::kTimeOfDay, time_of_day_at_zero);
  Write(RecordsAtStart());
}

void Close() {
  if (journal.file == nullptr) return;
  Write(Kind::kEnd, core::ScreenHash());
  if (journal.file != nullptr && std::fclose(std::exchange(journal.file, nullptr)) != 0)
    Report(errno);
}

void Call(Kind kind, std::uint64_t first, std::uint64_t second) {
  if (journal.file == nullptr) return;
  if (core::LastSeed() != journal.last_seed) {
    journal.last_seed = core::LastSeed();
    Write(Kind::kSeed, journal.last_seed);
  }
  Write(kind, first, second);
}

void PushKey(std::uint8_t ascii, std::uint8_t scan) {
  if (journal.file != nullptr) Write(Kind::kKey, ascii, scan);
  core::PushKey(ascii, scan);
}

void SetMousePosition(int x, int y) {
  if (journal.file != nullptr) {
    Write(Kind::kMove, static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y));
  }
  core::SetMousePosition(x, y);
}

void SetMouseButtons(bool left, bool middle, bool right) {
  if (journal.file != nullptr) Write(Kind::kButtons, left, middle, right);
  core::SetMouseButtons(left, middle, right);
}

void RequestQuit() {
  if (journal.file != nullptr) Write(Kind::kQuit);
  core::RequestQuit();
}

void NoteScreenshot() {
  if (journal.file != nullptr) Write(Kind::kShot);
}

}  // namespace platform::sdl::journal
