// window.h -- the game's window: the screen or the text console, and the pointer
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/core/icon.h"

namespace platform::sdl::window {

// The sprite the window shows as its icon, drawn as the desktop's icon files are; before Open.
// Without one the window has the system's icon.
void SetIcon(core::icon::Sprite sprite);

// Opens the window showing the console; false (SDL_GetError says why) without a display.
bool Open();
void Close();
// Null while the window is not open.
SDL_Window* Handle();
// Switches between a window and the desktop's full screen.
void ToggleFullScreen();
// The picture's pixel under a point of the window; points on the bars around the picture
// go to its nearest edge.
void PicturePoint(int window_x, int window_y, int& x, int& y);
// Holds the system's pointer on the window's points over the pointer's limits, the mouse
// grabbed so that no click lands in another program; or lets it go. Follows the layout:
// call it whenever events were taken.
void HoldPointer(bool hold);
// While the pointer is held, a point of the window off the held points (or on their edge, where
// SDL puts a pointer that is off them) goes to the nearest held point, and the system's
// pointer with it.
void KeepHeld(int& x, int& y);
// Says something in the title ("Zurpiloneros - captura guardada: ...") for two seconds;
// then, or at once for an empty message, the title is the window's own again:
// "Zurpiloneros", or "Zurpiloneros - sin sonido" while the sound is off.
void ShowInTitle(const std::string& message);
// The window must be drawn again (exposed, resized) even if the screen did not change.
void Invalidate();
// The system's cursor shows the pointer where the driver has one and the pointer is where
// the mouse is; elsewhere frames draw it. Cheap: call it whenever input was taken.
void ShowPointer();
// Shows the current screen when it or the pointer changed, at most about 60 times a second.
void PresentIfDue(std::uint64_t now);
// The window shows the current screen and pointer: nothing waits to be shown.
bool UpToDate(std::uint64_t now);
// The clock time at which PresentIfDue next has something to show: a frame, or the title
// without its message.
std::uint64_t NextFrameDue(std::uint64_t now);

}  // namespace platform::sdl::window
