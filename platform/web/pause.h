// pause.h -- a hidden page stands still: its clock, its sound and, in a game, until a tap or key
#pragma once

namespace platform::web::pause {

// The page is hidden: the device's clock stops and the sound is held. A game stays held
// when the page is shown again, with the pause sign, until the player taps or presses a key.
void PageHidden();
void PageShown();
// The clock stands still.
bool Paused();
// A tap, click or key while paused: it ends a pause the page shows, and is the device's own.
// False when nothing is paused (the press is the game's).
bool TakePress();
// Milliseconds of the page's clock the device's clock stood still, the pause under way included.
double StoppedMs();

}  // namespace platform::web::pause
