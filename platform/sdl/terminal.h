// terminal.h -- the console on the terminal: stdout for output, stdin for keys
#pragma once

#include <string_view>

namespace platform::sdl::terminal {

// CP437 console text on stdout, in UTF-8; after a failed write, nothing more for the run.
void Write(std::string_view text);
// Takes the text waiting on stdin (UTF-8) as CP437 keys, LF as Enter, waiting for it
// up to timeout_ms. At the end of input a read waiting for a key gets Enter.
// True when keys came.
bool ReadKeys(int timeout_ms, bool waiting_for_key);

}  // namespace platform::sdl::terminal
