// main.cpp -- the game binary: the game on the SDL window
#include <csignal>
#include <cstdio>
#include <new>
#include <system_error>

#include "platform/program.h"
#include "platform/sdl/options.h"
#include "platform/sdl/window.h"

namespace {

// A machine without memory for the program itself (not for the game's records, which
// the game reports on its own): one line, and no file is touched.
int NoMemory() {
  std::fputs("No hay memoria suficiente para empezar.\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit must fail (EFBIG) and take its error path, on stdout
  // too, instead of ending the program by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    // The options shape the window around the game; the game itself never sees them.
    platform::sdl::options::Take(argc, argv);
    platform::sdl::window::SetIcon(platform::GameIcon());
    return platform::Game();
  } catch (const std::bad_alloc&) {
    return NoMemory();
  } catch (const std::system_error& error) {
    // A thread that can't start for want of memory.
    if (error.code() != std::errc::resource_unavailable_try_again) throw;
    return NoMemory();
  }
}
