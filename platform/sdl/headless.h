// headless.h -- the SDL device without a display or a sound card, for tests and benchmarks
#pragma once

#include <cstdlib>

namespace platform::sdl {

// SDL's dummy video and audio drivers. Call before the device's first call, which starts
// SDL; with overwrite false, drivers the environment already names are kept.
inline bool UseDummyDrivers(bool overwrite) {
  setenv("SDL_VIDEODRIVER", "dummy", overwrite);
  setenv("SDL_AUDIODRIVER", "dummy", overwrite);
  return true;
}

}  // namespace platform::sdl
