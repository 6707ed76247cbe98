// files.cpp -- buffered files of the current directory; a created file replaces its name atomically
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/core/temporaries.h"
#include "platform/system.h"

namespace platform {

struct File {
  int fd = -1;
  std::string name;  // as the game gave it, for messages
  bool writing = false;
  std::string target;     // the path a created file replaces when it is closed
  std::string temporary;  // where a created file is written until then
  bool at_end = false;
  bool text_ended = false;  // a text read met a byte 26: the text ends there
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kBufferSize);
  std::size_t read_position = 0;  // unread bytes are buffer[read_position, filled)
  std::size_t filled = 0;

  static constexpr std::size_t kBufferSize = 64 * 1024;
};

namespace {

using core::FolderOf;
using core::RemoveLeftOverTemporaries;
using core::TemporaryPattern;
using core::TemporaryPrefix;

std::vector<File*> open_files;

// A name this program holds, and its lock file's descriptor.
struct HeldLock {
  std::string name;
  std::string target;  // the file it guards
  std::string path;    // the lock file
  int fd = -1;
};

std::vector<HeldLock> held_locks;

std::vector<HeldLock>::iterator HeldLockOf(std::string_view name) {
  return std::find_if(held_locks.begin(), held_locks.end(),
                      [&](const HeldLock& lock) { return lock.name == name; });
}

// Closes the descriptor and drops a created file's temporary: the old file stays whole.
void Abandon(File& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (file.writing && !file.temporary.empty()) ::unlink(file.temporary.c_str());
  file.temporary.clear();
}

[[noreturn]] void Fail(const char* operation, std::string_view name) {
  const int error = errno;
  std::string message = "Error de fichero: no se pudo ";
  message += operation;
  message += " \"" + std::string(name) + "\" (errno " + std::to_string(error) + ": ";
  message += std::strerror(error);
  message += ").";
  core::FatalError(message);
}

[[noreturn]] void FailWith(File& file, const char* operation) {
  const int error = errno;
  Abandon(file);
  errno = error;
  Fail(operation, file.name);
}

File* Register(File* file) {
  open_files.push_back(file);
  return file;
}

void Unregister(File* file) {
  std::erase(open_files, file);
}

// Reads into the buffer; false at the end of the file.
bool Refill(File& file) {
  ssize_t count;
  do {
    count = ::read(file.fd, file.buffer.data(), file.buffer.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) FailWith(file, "leer");
  file.read_position = 0;
  file.filled = static_cast<std::size_t>(count);
  if (count == 0) file.at_end = true;
  return count > 0;
}

// The next byte of the text without taking it, or -1 at its end (the end flag is then
// set). A byte 26 ends a text as the end of the file does: nothing behind it is read.
int PeekByte(File& file) {
  if (file.text_ended || (file.read_position == file.filled && !Refill(file))) return -1;
  if (file.buffer[file.read_position] == kEndOfText) {
    file.text_ended = file.at_end = true;
    return -1;
  }
  return file.buffer[file.read_position];
}

// The next byte of the text, or -1 at its end.
int NextByte(File& file) {
  const int byte = PeekByte(file);
  if (byte >= 0) ++file.read_position;
  return byte;
}

bool IsSeparator(int byte) {
  return byte >= 0 && core::IsWordSeparator(static_cast<char>(byte));
}

void WriteAll(File& file, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t count = ::write(file.fd, bytes, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) FailWith(file, "escribir");
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
}

void Flush(File& file) {
  WriteAll(file, file.buffer.data(), file.filled);
  file.filled = 0;
}

void Put(File& file, std::string_view bytes) {
  if (!file.writing) {
    errno = EBADF;  // the file was opened for reading only
    FailWith(file, "escribir");
  }
  for (const char c : bytes) {
    if (file.filled == file.buffer.size()) Flush(file);
    file.buffer[file.filled++] = static_cast<std::uint8_t>(c);
  }
}

// A name whose saves go to a file of the game's own, for the rest of the run.
struct Redirect {
  std::string name;
  std::string instead;
};

std::vector<Redirect> redirects;

// The file that stands for the name: its redirect's, or its own.
std::string PathOf(std::string_view name) {
  const auto redirect = std::find_if(redirects.begin(), redirects.end(),
                                     [&](const Redirect& r) { return r.name == name; });
  return redirect != redirects.end() ? redirect->instead : std::string(name);
}

// A link is followed only when the player or root made it: another user's link could have
// the game replace any file the player may write. (In /tmp, which keeps each entry to its
// owner, nobody else can put a link in place of the player's.)
bool MayFollow(const struct stat& link) {
  return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// A new file beside the link it replaces, its name the link's with six letters or digits
// before the extension; the player is told where the saves go.
std::string RedirectFrom(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const bool extension = dot != std::string::npos && dot > FolderOf(name).size();
  const std::string suffix = extension ? name.substr(dot) : "";
  std::string instead = name.substr(0, name.size() - suffix.size()) + "-XXXXXX" + suffix;
  const int fd = ::mkstemps(instead.data(), static_cast<int>(suffix.size()));
  if (fd < 0) Fail("crear", name);
  ::close(fd);
  std::fprintf(stderr,
               "Aviso: \"%s\" es un enlace simbólico de otro usuario y no se sigue: se guarda "
               "en \"%s\".\n",
               name.c_str(), instead.c_str());
  redirects.push_back({name, instead});
  return instead;
}

// The file a save of the name replaces. A symbolic link is followed, so the file it names is
// replaced and the link kept; a link that may not be followed is left alone, and its name's
// saves go to a file of the game's own instead.
std::string ReplacedPath(const std::string& name) {
  const std::string path = PathOf(name);
  struct stat status {};
  if (path != name || ::lstat(name.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
    return path;
  }
  if (!MayFollow(status)) return RedirectFrom(name);
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

// Only a regular file is replaced, and only one the player may write: the save of a
// read-only file fails as creating it did on DOS. Root may write any file, so a file with
// no write bit at all counts as read-only for root too.
void CheckReplaceable(const std::string& target, std::string_view name) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) return;  // a new file, or a dangling link
  if (!S_ISREG(status.st_mode)) {
    errno = S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP;
    Fail("crear", name);
  }
  if ((status.st_mode & 0222) == 0) {
    errno = EACCES;
    Fail("crear", name);
  }
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail("crear", name);
}

// The replaced file's permissions, or the usual ones for a new file.
mode_t CreatedMode(const std::string& target) {
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Makes the rename itself durable; a folder that can't be synced is no failure.
void SyncFolderOf(const std::string& target) {
  const std::string folder = FolderOf(target).empty() ? "." : FolderOf(target);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void FinishCreated(File& file) {
  Flush(file);
  if (::fsync(file.fd) != 0) FailWith(file, "escribir");
  // Renamed while still open, so its lock keeps another save's clean-up off it until then.
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) FailWith(file, "reemplazar");
  file.temporary.clear();
  const int fd = std::exchange(file.fd, -1);
  if (::close(fd) != 0) FailWith(file, "cerrar");
  SyncFolderOf(file.target);
  device::FileStored(file.target);
}

// The lock file, locked, and still the one of that name (its holder removes it when done);
// -1 when it can't be made or locked.
int OpenLocked(const std::string& lock) {
  for (;;) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    struct stat held {};
    struct stat named {};
    if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(lock.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return fd;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    if (locked != 0) return -1;
  }
}

// Removed while still locked: a program that was waiting for it sees it gone, and locks anew.
void DropLock(const HeldLock& lock) {
  ::unlink(lock.path.c_str());
  ::close(lock.fd);
  device::FileUnlocked(lock.target);
}

}  // namespace

bool FileExists(std::string_view name) {
  struct stat status {};
  return ::stat(PathOf(name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Mended: the file is opened for reading only, since the game only reads through
// it; a read-only records.txt no longer stops the game.
File* OpenFile(std::string_view name) {
  const int fd = ::open(PathOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("abrir", name);
  auto* file = new File;
  file->fd = fd;
  file->name = name;
  return Register(file);
}

// Mended: the new content goes to a temporary file that replaces the name only
// when it is closed, so a failure never leaves a half-written file behind.
File* CreateFile(std::string_view name) {
  // A write past the file-size limit fails (EFBIG) and takes the failure path, which drops
  // the temporary, instead of ending the program by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::string path(name);
  const std::string target = ReplacedPath(path);
  CheckReplaceable(target, name);
  RemoveLeftOverTemporaries(target);
  std::string temporary = TemporaryPattern(target);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) Fail("crear", name);
  ::flock(fd, LOCK_EX | LOCK_NB);  // the mark of a save under way, dropped if it is killed
  ::fchmod(fd, CreatedMode(target));
  auto* file = new File;
  file->fd = fd;
  file->name = path;
  file->writing = true;
  file->target = target;
  file->temporary = temporary;
  return Register(file);
}

// The lock is on a hidden file beside the one it guards, so a created file's rename never
// replaces it; a symbolic link's target is guarded where it lives.
void LockFile(std::string_view name) {
  // Again within a save, as a fatal error's save does: waiting for itself would never end.
  if (HeldLockOf(name) != held_locks.end()) return;
  const std::string path(name);
  const std::string target = ReplacedPath(path);
  const std::string lock = FolderOf(target) + TemporaryPrefix(target) + "lock";
  const int fd = OpenLocked(lock);
  if (fd < 0) Fail("bloquear", name);
  held_locks.push_back({path, target, lock, fd});
  device::FileLocked(target);
}

void UnlockFile(std::string_view name) {
  const auto held = HeldLockOf(name);
  if (held == held_locks.end()) return;
  DropLock(*held);
  held_locks.erase(held);
}

void CloseFile(File*& file) {
  if (file == nullptr) return;
  if (file->writing) {
    FinishCreated(*file);
  } else {
    ::close(file->fd);
  }
  Unregister(file);
  delete file;
  file = nullptr;
}

std::size_t FileReadBytes(File& file, std::span<std::uint8_t> buffer) {
  std::size_t delivered = 0;
  while (delivered < buffer.size()) {
    if (file.read_position == file.filled && !Refill(file)) break;
    const std::size_t count = std::min(buffer.size() - delivered, file.filled - file.read_position);
    std::memcpy(buffer.data() + delivered, file.buffer.data() + file.read_position, count);
    file.read_position += count;
    delivered += count;
  }
  return delivered;
}

char FileReadChar(File& file) {
  const int byte = NextByte(file);
  return byte < 0 ? kEndOfText : static_cast<char>(byte);
}

bool FileAtEnd(const File& file) {
  return file.at_end;
}

std::uint16_t FileReadNumber(File& file) {
  while (IsSeparator(PeekByte(file))) NextByte(file);
  std::string word;
  while (word.size() < core::kMaxWord && PeekByte(file) >= 0 && !IsSeparator(PeekByte(file))) {
    word.push_back(static_cast<char>(NextByte(file)));
  }
  // The separator that ended the word is taken, also after a word of the longest length
  // (a longer word leaves its rest); after a CR also the byte behind it.
  if (IsSeparator(PeekByte(file)) && NextByte(file) == '\r') NextByte(file);
  return core::WordToNumber(word);
}

void FileReadLine(File& file, std::span<char> buffer) {
  std::size_t stored = 0;
  while (stored < buffer.size()) {
    const int byte = NextByte(file);
    if (byte < 0 || byte == '\n') break;
    if (byte != '\r') buffer[stored++] = static_cast<char>(byte);
  }
  if (stored < buffer.size()) buffer[stored] = '\0';
}

void FileWriteNumber(File& file, std::uint16_t value) {
  Put(file, std::to_string(value));
}
void FileWriteChar(File& file, char c) {
  Put(file, std::string_view(&c, 1));
}
void FileWriteText(File& file, std::string_view text) {
  Put(file, text.substr(0, text.find('\0')));
}
void FileWriteLineEnd(File& file) {
  Put(file, "\r\n");
}

namespace core {

std::size_t OpenFileCount() {
  return open_files.size();
}

// Files a finished program left open are closed, created ones never replacing their name,
// and the names it held are free again.
void ResetFiles() {
  for (File* file : open_files) {
    Abandon(*file);
    delete file;
  }
  open_files.clear();
  for (const HeldLock& lock : held_locks) DropLock(lock);
  held_locks.clear();
  redirects.clear();
}

}  // namespace core
}  // namespace platform
