// events.h -- window events and signals taken into the platform core
#pragma once

#include <SDL.h>

namespace platform::sdl::events {

// Ctrl+C, SIGTERM and SIGHUP ask the game to quit, as closing the window does; SIGPIPE
// is ignored.
void InstallSignalHandlers();
// From now on a quit signal ends the run at once, status 1: the table is saved already, and
// nothing would take the request (a fatal error's message is up).
void EndOnSignals();
// Takes one event into the core; true when it was input (a key, the mouse).
bool Handle(const SDL_Event& event);
// Takes every waiting event into the core; true when input came.
bool Pump();
// Sleeps until an event comes or the milliseconds pass, then takes every waiting event
// into the core; true when input came.
bool WaitAndPump(int milliseconds);
// Runs the game's quit handler once a quit was asked for.
void DeliverQuit();

}  // namespace platform::sdl::events
