// temporaries.cpp -- a replaced file's temporaries, and the clean-up of those left behind
#include "platform/core/temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace platform::core {
namespace {

// A created file's temporary is its name hidden, with six letters or digits from mkstemp.
constexpr std::string_view kTemporaryLetters = "XXXXXX";

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kTemporaryLetters.size() || !name.starts_with(prefix)) {
    return false;
  }
  return std::all_of(
      name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
}

// A temporary is locked while its save runs; one that can be locked was left by a save
// that was killed, and is removed if it is still the regular file that was locked.
void RemoveIfLeftOver(const std::string& path) {
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat opened {};
  if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    ::unlink(path.c_str());
  }
  ::close(fd);
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string TemporaryPrefix(const std::string& target) {
  const std::string folder = FolderOf(target);
  return "." + target.substr(folder.size()) + ".";
}

std::string TemporaryPattern(const std::string& target) {
  return FolderOf(target) + TemporaryPrefix(target) + std::string(kTemporaryLetters);
}

void RemoveLeftOverTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  DIR* directory = ::opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return;
  const std::string prefix = TemporaryPrefix(target);
  while (const dirent* entry = ::readdir(directory)) {
    if (IsTemporaryName(entry->d_name, prefix)) RemoveIfLeftOver(folder + entry->d_name);
  }
  ::closedir(directory);
}

}  // namespace platform::core
