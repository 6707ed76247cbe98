// game_process.cpp -- the real game binary run as a player would start it, in the current folder
#include "tests/binary/game_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace binary_test {
namespace {

using Clock = std::chrono::steady_clock;

// Generous for a loaded machine: the game ends in well under a second when all is well.
constexpr auto kTimeLimit = std::chrono::seconds(60);

std::string ReadAll(int fd) {
  std::string text;
  std::array<char, 4096> chunk{};
  // The child writes through a copy of this descriptor and shares its offset, which therefore
  // stands at the end of the output. Without the rewind nothing would be read.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t count; (count = read(fd, chunk.data(), chunk.size())) > 0;) {
    text.append(chunk.data(), static_cast<std::size_t>(count));
  }
  return text;
}

void IgnoreLeaks() {
  const char* options = std::getenv("ASAN_OPTIONS");
  // Options already set are kept and the new one goes last, where it wins over an earlier
  // detect_leaks: "a=1" becomes "a=1:detect_leaks=0".
  const std::string more = options != nullptr ? std::string(options) + ":" : std::string();
  setenv("ASAN_OPTIONS", (more + "detect_leaks=0").c_str(), 1);
}

// The variable as the launch gives it; nullptr leaves it out of the environment.
void SetVariable(const char* name, const char* value) {
  // An empty value is still set, which is not the same as leaving the variable out.
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// In the child: the streams, the environment and the limits of the launch, then the game.
[[noreturn]] void StartGame(const Launch& launch, int input, int out, int err) {
  if (launch.input == Input::kClosed) {
    close(STDIN_FILENO);
  } else {
    // The copy that dup2 makes doesn't carry close-on-exec, so the game keeps its three streams
    // while the originals vanish at execv.
    dup2(input, STDIN_FILENO);
  }
  if (launch.stdout_closed) {
    close(STDOUT_FILENO);
  } else {
    dup2(out, STDOUT_FILENO);
  }
  dup2(err, STDERR_FILENO);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SetVariable("SDL_VIDEODRIVER", launch.video_driver);
  // The offscreen driver loads EGL, which leaks at exit: a sanitizer build would end with the
  // leak checker's status instead of the game's.
  if (launch.video_driver != nullptr && std::string_view(launch.video_driver) == "offscreen") {
    IgnoreLeaks();
  }
  SetVariable("ZURPILONEROS_RECORD", launch.journal);
  SetVariable("ZURPILONEROS_PROGRAM_NAME", launch.program_name);
  if (launch.file_size_limit) {
    rlimit limit{};
    // Only the soft limit changes; the hard one is read first and passed back as it was.
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = *launch.file_size_limit;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The test runner's own dispositions must not hide the game's.
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGHUP, SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
  // The game looks for its settings below the test's folder, so those of the person running the
  // tests play no part. The path is absolute because the XDG rules ignore a relative one.
  const std::string config = (std::filesystem::current_path() / "config").string();
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const std::string game = std::string(JUEGO_GAME_DIR) + "/juego";
  std::vector<char*> argv{const_cast<char*>("juego")};
  for (const std::string& argument : launch.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(game.c_str(), argv.data());
  // Reached only if execv fails. _exit skips the exit handlers and the buffered output that the
  // child copied from the test runner; 127 is the shell's status for a command not found.
  _exit(127);
}

// A pipe whose ends close on exec; a test that can't make one stops here.
void MakePipe(int (&ends)[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
}

}  // namespace

GameProcess::GameProcess(const Launch& launch) {
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // The watch is set before the fork, so an open early in the game's start is queued until
  // WaitForOpen reads it.
  inotify_add_watch(watch_, ".", IN_OPEN);
  // Files in memory rather than pipes: the game can't block on a full one, and Wait can read the
  // output after the end.
  out_ = memfd_create("stdout", MFD_CLOEXEC);
  err_ = memfd_create("stderr", MFD_CLOEXEC);
  int input = -1;
  int broken_reader = -1;
  if (launch.input == Input::kOpen) {
    int ends[2];
    MakePipe(ends);
    input = ends[0];
    // Holding the write end without using it keeps the game's stdin open but silent. Closing it
    // would turn that into an end of file.
    input_ = ends[1];
  } else if (launch.input == Input::kEnded) {
    input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  }
  int out = out_;
  if (launch.stdout_broken) {
    int ends[2];
    MakePipe(ends);
    broken_reader = ends[0];
    out = ends[1];
  }
  pid_ = fork();
  if (pid_ == 0) StartGame(launch, input, out, err_);
  if (input >= 0) close(input);
  // With the parent's reader closed here and the child's closed by execv, nobody can read the
  // pipe, and the game's writes to stdout fail.
  if (launch.stdout_broken) {
    close(broken_reader);
    close(out);
  }
}

GameProcess::~GameProcess() {
  // Wait sets pid_ to -1, and kill would take -1 for every process it may signal, so the check
  // must stay.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (const int fd : {watch_, input_, out_, err_}) {
    if (fd >= 0) close(fd);
  }
}

bool GameProcess::WaitForOpen(std::string_view name) {
  const auto deadline = Clock::now() + kTimeLimit;
  alignas(inotify_event) std::array<char, 4096> events{};
  while (Clock::now() < deadline && Running()) {
    pollfd ready{watch_, POLLIN, 0};
    // Waking every 100 ms without an event lets the loop notice that the game has ended, instead
    // of sitting out the time limit.
    if (poll(&ready, 1, 100) <= 0) continue;
    const ssize_t count = read(watch_, events.data(), events.size());
    for (ssize_t at = 0; at < count;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
      if (event->len > 0 && name == event->name) return true;
      // Events vary in length, and len includes the zeros that pad the name. For "portada.rle" the
      // 16-byte header is followed by 16 bytes of name, so the next event starts 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return false;
}

bool GameProcess::Running() const {
  siginfo_t info{};
  // WNOWAIT leaves an ended child to be collected, so Wait still gets its status. While the game
  // runs, waitid succeeds too, but si_pid stays 0.
  return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// Belongs before Wait, which gives up the pid.
void GameProcess::Signal(int signal) {
  kill(pid_, signal);
}

std::vector<std::string> GameProcess::Threads() const {
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    // A thread may end between the listing and the read; it is then left out. Linux cuts these
    // names to 15 characters, so callers do well to compare a prefix.
    if (std::getline(comm, name)) names.push_back(name);
  }
  return names;
}

Ending GameProcess::Wait() {
  Ending ending;
  const auto deadline = Clock::now() + kTimeLimit;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= deadline) {
      ending.timed_out = true;
      // A game past its limit is killed and then waited for without WNOHANG, so status is filled
      // in on this path too.
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  ending.exited = WIFEXITED(status);
  // One field serves both endings: the exit status if the game exited, otherwise the number of the
  // signal that killed it. Read it together with exited.
  ending.status = ending.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  ending.out = ReadAll(out_);
  ending.err = ReadAll(err_);
  return ending;
}

std::string Describe(const Ending& ending) {
  std::string text = ending.timed_out ? "still running after the time limit, then " : std::string();
  text += ending.exited ? "exited with " : "killed by signal ";
  text += std::to_string(ending.status);
  return text + "; stderr:\n" + ending.err;
}

}  // namespace binary_test
