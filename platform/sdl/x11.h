// x11.h -- what only the X server can tell or do for the window: a window manager, the pointer
#pragma once

#include <SDL.h>

namespace platform::sdl::x11 {

// Something gives the window the screen when SDL makes it full screen: an EWMH window
// manager on X11, the compositor on the other drivers.
bool WindowManagerRuns(SDL_Window* window);
// Where the system's pointer is now, in the window's points; false on other drivers.
bool PointerIn(SDL_Window* window, int& x, int& y);
// The system's pointer to that point of the window, through any confinement of SDL's.
void WarpPointer(SDL_Window* window, int x, int y);

}  // namespace platform::sdl::x11
