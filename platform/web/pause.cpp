// pause.cpp -- a hidden page stands still: its clock, its sound and, in a game, until a tap or key
#include "platform/web/pause.h"

#include <optional>

#include "platform/web/browser.h"
#include "platform/web/canvas.h"
#include "platform/web/taps.h"

namespace platform::web::pause {
namespace {

struct Stops {
  double stopped_ms = 0;           // of the pauses that have ended
  std::optional<double> since_ms;  // the page's clock when the pause under way began
  bool held = false;               // a game: shown again, it waits for the player
  bool hidden = false;
};

Stops stops;

void Resume() {
  if (!stops.since_ms) return;
  stops.stopped_ms += browser::NowMs() - *stops.since_ms;
  stops.since_ms.reset();
  stops.held = false;
  browser::HoldSound(false);
  canvas::Invalidate();
}

}  // namespace

// As the desktop's lost focus: a game waits for its player; any other screen goes on by
// itself when the page is back.
void PageHidden() {
  stops.hidden = true;
  if (stops.since_ms) return;
  stops.since_ms = browser::NowMs();
  stops.held = GameOn();
  browser::HoldSound(true);
  canvas::Invalidate();
}

void PageShown() {
  stops.hidden = false;
  if (!stops.held) Resume();
}

bool Paused() {
  return stops.since_ms.has_value();
}

bool TakePress() {
  if (!Paused()) return false;
  if (!stops.hidden) Resume();
  return true;
}

double StoppedMs() {
  return stops.stopped_ms + (stops.since_ms ? browser::NowMs() - *stops.since_ms : 0);
}

}  // namespace platform::web::pause
