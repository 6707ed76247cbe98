// files.cpp -- whole files for the tools; a written file replaces its name, never a link's target
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/core/picture.h"
#include "platform/core/temporaries.h"

namespace picture {
namespace {

std::string Failed(const std::string& path) {
  return path + ": cannot be written (" + std::strerror(errno) + ")";
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Up to limit bytes into bytes; false with errno set, EFBIG when the file holds more (it may
// have grown since it was looked at).
bool ReadAtMost(int fd, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, 64 * 1024> chunk;
  ssize_t got = 0;
  while ((got = ::read(fd, chunk.data(), chunk.size())) != 0) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      errno = EFBIG;
      return false;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  return true;
}

// Writes the bytes; a file's are synced to disk too.
bool WriteOut(int fd, const std::vector<std::uint8_t>& bytes, bool file) {
  // A write past the file-size limit fails (EFBIG) and takes the failure path, which removes
  // what it began, instead of ending the program (a game with its scores) by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  return WriteAll(fd, bytes) && (!file || ::fsync(fd) == 0);
}

bool WriteAndClose(int fd, const std::vector<std::uint8_t>& bytes, bool file) {
  const bool good = WriteOut(fd, bytes, file);
  return ::close(fd) == 0 && good;
}

// A pipe, a terminal or a device (or a link to one) is a stream to write into, not a
// file to replace: "picture raw2png cinco.raw /dev/null" must leave /dev/null alone.
bool IsStream(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

// The permissions of the file a link or a name leads to, or the usual ones for a new file.
mode_t CreatedMode(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReadBytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes,
               std::string& error) {
  // Non-blocking, so that a FIFO given as the input can't hold the tool.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    error = path + ": cannot be opened (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(status.st_mode)) {
    error = path + ": not a regular file";
  } else if (!ReadAtMost(fd, limit, bytes)) {
    error =
        path + (errno == EFBIG ? ": larger than " + std::to_string(limit) + " bytes"
                               : ": cannot be read (" + std::string(std::strerror(errno)) + ")");
  }
  if (fd >= 0) ::close(fd);
  return error.empty();
}

// The bytes go to a new file beside the target, renamed over its name once they are all on
// disk: a failure leaves the old file whole, and a link there (such as the launcher's, into
// the installed data) is replaced by the new file instead of having its target overwritten.
bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
  if (IsStream(path)) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0 && WriteAndClose(fd, bytes, false)) return true;
    error = Failed(path);
    return false;
  }
  // The game's own temporaries: a tool killed in its fsync leaves one that the next write of
  // the name, by the tool or the game, removes.
  platform::core::RemoveLeftOverTemporaries(path);
  std::string temporary = platform::core::TemporaryPattern(path);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = Failed(path);
    return false;
  }
  ::flock(fd, LOCK_EX | LOCK_NB);  // the mark of a write under way, dropped if it is killed
  ::fchmod(fd, CreatedMode(path));
  // Renamed while still open, so its lock keeps another write's clean-up off it until then.
  const bool replaced = WriteOut(fd, bytes, true) && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!replaced) error = Failed(path);
  ::close(fd);
  if (!replaced) ::unlink(temporary.c_str());
  return replaced;
}

NewFile WriteNewFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
  // O_EXCL: a name that is there, even as a link to nowhere, fails instead of being followed.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return NewFile::kTaken;
  if (fd >= 0 && WriteAndClose(fd, bytes, true)) return NewFile::kWritten;
  error = Failed(path);
  if (fd >= 0) ::unlink(path.c_str());
  return NewFile::kFailed;
}

}  // namespace picture
