// main.cpp -- the game binary: the whole program, on the SDL window
#include <csignal>

#include "platform/sdl/options.h"
#include "shell/juego.h"

int main(int argc, char** argv) {
  // A write past the file-size limit must fail (EFBIG) and take its error path, on stdout
  // too, instead of ending the program by the signal.
  std::signal(SIGXFSZ, SIG_IGN);
  // The options shape the window around the game; the game itself never sees them.
  platform::sdl::options::Take(argc, argv);
  return juego::Program();
}
