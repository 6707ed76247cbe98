// game_process.h -- the real game binary run as a player would start it, in the current folder
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace binary_test {

// Where the game's stdin comes from.
enum class Input {
  kClosed,  // no stdin at all
  kEnded,   // at its end (/dev/null)
  kOpen,    // a pipe nobody writes to, open until the game ends
};

// How the game is started. Its settings file is config/zurpiloneros/zurpiloneros.conf of
// the current folder (XDG_CONFIG_HOME), never the tester's own. The display is always gone (DISPLAY
// and WAYLAND_DISPLAY unset) and the sound goes to SDL's dummy driver.
struct Launch {
  const char* video_driver = nullptr;  // SDL_VIDEODRIVER; nullptr leaves the choice to SDL
  Input input = Input::kEnded;
  bool stdout_closed = false;
  bool stdout_broken = false;  // a pipe whose reader has gone
  std::optional<rlim_t> file_size_limit = std::nullopt;
  const char* journal = nullptr;       // ZURPILONEROS_RECORD
  const char* program_name = nullptr;  // ZURPILONEROS_PROGRAM_NAME, as the launcher sets it
  std::vector<std::string> arguments = {};
};

struct Ending {
  bool timed_out = false;  // it still ran after the time limit and was killed
  bool exited = false;
  int status = 0;  // the exit status, or the signal that ended it
  std::string out;
  std::string err;
};

class GameProcess {
 public:
  explicit GameProcess(const Launch& launch);
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Waits until the game opens that file of the current folder; false when it ends first or
  // after the time limit.
  bool WaitForOpen(std::string_view name);
  void Signal(int signal);
  // The names of the threads it runs now.
  std::vector<std::string> Threads() const;
  // Waits for the game to end, and kills it after the time limit.
  Ending Wait();

 private:
  bool Running() const;

  pid_t pid_ = -1;
  int watch_ = -1;  // inotify on the current folder
  int input_ = -1;  // the writing end of an open stdin
  int out_ = -1;    // the captured stdout and stderr
  int err_ = -1;
};

// "exited with 1", "killed by signal 13", "still running after 60 s", for messages.
std::string Describe(const Ending& ending);

}  // namespace binary_test
