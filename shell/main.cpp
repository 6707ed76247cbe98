// main.cpp -- the game binary: the whole program, on the SDL window
#include "platform/sdl/options.h"
#include "shell/juego.h"

int main(int argc, char** argv) {
  // The options shape the window around the game; the game itself never sees them.
  platform::sdl::options::Take(argc, argv);
  return juego::Program();
}
