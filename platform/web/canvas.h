// canvas.h -- the game's screen on the page's canvas: the picture or the console, and the pointer
#pragma once

#include <cstdint>

namespace platform::web::canvas {

// The canvas must be drawn again even if the screen did not change.
void Invalidate();
// A finger points with no arrow: the pointer is drawn only while a mouse is used.
void DrawPointer(bool draw);
// Shows the current screen when it or the pointer changed, at most once an animation frame.
void PresentIfDue(std::uint64_t now);
// The clock time at which PresentIfDue next has something to show.
std::uint64_t NextFrameDue(std::uint64_t now);

}  // namespace platform::web::canvas
