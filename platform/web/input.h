// input.h -- keys, mouse and touch from the page into the platform core
#pragma once

namespace platform::web::input {

// Listens to the page's keyboard, to the mouse and touches on the canvas, and to the page
// being closed.
void Listen();
// True once, after input has come into the core.
bool TakeArrived();
// True while an event of the page is being handled: the game must not nap then.
bool HandlingEvent();

}  // namespace platform::web::input
