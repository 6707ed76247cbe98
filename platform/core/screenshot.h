// screenshot.h -- the screen as the player sees it: a picture, its hash, numbered PNG files
//
// Shared by the devices: the SDL window takes a screenshot on F12, a replay takes the same
// ones again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::core {

// The screen without the pointer, as 640 x 480 colour indices row by row: the graphics
// screen, or the 80 x 25 console in grey on black centred on it as the window shows it
// (without the blinking cursor, which would make two shots of one screen differ).
std::vector<std::uint8_t> ScreenPicture();
// Equal screens, equal hashes.
std::uint64_t ScreenHash();
// Writes ScreenPicture() as zurpiloneros-NNN.png in the current directory, NNN the first
// number from 001 not taken yet. The file's name, or "" with the reason in error.
std::string SaveScreenshot(std::string& error);

}  // namespace platform::core
