// x11.cpp -- what only the X server can tell or do for the window: a window manager, the pointer,
// a connection that is gone
#include "platform/sdl/x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform::sdl::x11 {
namespace {

void (*connection_lost)() = nullptr;
XErrorHandler xlib_error_handler = nullptr;  // Xlib's own: it reports the error and exits
Window watched = None;

int OnConnectionLost(Display*) {
  connection_lost();
  return 0;
}

// A window that another client destroyed fails every request on it, and Xlib's handler would
// end the program unsaved: it is a lost display to the game.
int OnError(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && watched != None && error->resourceid == watched) {
    connection_lost();
  }
  return xlib_error_handler != nullptr ? xlib_error_handler(display, error) : 0;
}

// Asking a window that is gone is an X error, which would end the program.
int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

// The window that a window's _NET_SUPPORTING_WM_CHECK names; None when it names none or the
// window is gone.
Window NamedWindow(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && format == 32 && count == 1) named = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return named;
}

// The window's X display and window; false on other drivers.
bool XWindowOf(SDL_Window* window, Display*& display, Window& x_window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  x_window = info.info.x11.window;
  return true;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = None;
  if (!XWindowOf(window, display, x_window)) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // The root names the manager's window, which names itself: a manager that has gone leaves
  // the root naming a window that is gone too, or another one.
  XSync(display, False);
  XErrorHandler previous = XSetErrorHandler(IgnoreError);
  const Window manager = NamedWindow(display, DefaultRootWindow(display), check);
  const bool runs = manager != None && NamedWindow(display, manager, check) == manager;
  XSync(display, False);
  XSetErrorHandler(previous);
  return runs;
}

bool PointerIn(SDL_Window* window, int& x, int& y) {
  Display* display = nullptr;
  Window x_window = None;
  if (!XWindowOf(window, display, x_window)) return false;
  Window root = None;
  Window child = None;
  int root_x = 0;
  int root_y = 0;
  unsigned int buttons = 0;
  return XQueryPointer(display, x_window, &root, &child, &root_x, &root_y, &x, &y, &buttons) ==
         True;
}

void WarpPointer(SDL_Window* window, int x, int y) {
  Display* display = nullptr;
  Window x_window = None;
  if (!XWindowOf(window, display, x_window)) return;
  XWarpPointer(display, None, x_window, 0, 0, 0, 0, x, y);
  XFlush(display);
}

void WhenConnectionLost(void (*lost)()) {
  connection_lost = lost;
  // Xlib's handlers are the process's, for SDL's connections too. SDL's own, set when its
  // video starts, hands every error on to this one.
  XSetIOErrorHandler(OnConnectionLost);
  xlib_error_handler = XSetErrorHandler(OnError);
}

void WatchWindow(SDL_Window* window) {
  Display* display = nullptr;
  Window x_window = None;
  if (XWindowOf(window, display, x_window)) watched = x_window;
}

}  // namespace platform::sdl::x11
