// x11.h -- what only the X server can tell or do for the window: a window manager, the pointer,
// a connection that is gone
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
// When the connection to any X server breaks, or the watched window is destroyed by another
// client, lost runs in its place; it must not return, nor call X again: Xlib would end the
// process, and the dead connection hangs SDL's teardown.
void WhenConnectionLost(void (*lost)());
// The window whose destruction counts as the connection lost.
void WatchWindow(SDL_Window* window);

}  // namespace platform::sdl::x11
