// x11.h -- what only the X server can tell the window: whether a window manager runs
#pragma once

#include <SDL.h>

namespace platform::sdl::x11 {

// Something gives the window the screen when SDL makes it full screen: an EWMH window
// manager on X11, the compositor on the other drivers.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace platform::sdl::x11
