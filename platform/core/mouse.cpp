// mouse.cpp -- the mouse state: raw position from the device, limits, pointer visibility
#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/screen.h"

namespace platform {
namespace {

using Rectangle = core::PointerArea;
// The edges are inclusive, hence the - 1.
constexpr Rectangle kWholeScreen{0, 0, kScreenWidth - 1, kScreenHeight - 1};

// The raw position is stored unclamped and limited only when asked for, so widening the limits
// again brings the pointer back to where the device last put it.
struct MouseData {
  int raw_x = kScreenWidth / 2;
  int raw_y = kScreenHeight / 2;
  MouseState buttons;  // only the buttons are used
  MouseState pressed;  // buttons pressed since the last reading, only the buttons used
  bool catch_clicks = false;
  std::uint64_t readings = 0;
  std::uint64_t readings_seen = 0;  // by MouseReadWithin, at seen_at
  std::uint64_t seen_at = 0;
  Rectangle limits = kWholeScreen;
  bool shown = false;
  bool hide_area_active = false;
  Rectangle hide_area;
};

MouseData mouse;

// std::clamp needs left <= right, which SetMouseLimits ensures through Ordered.
int ClampedX() {
  return std::clamp(mouse.raw_x, mouse.limits.left, mouse.limits.right);
}
int ClampedY() {
  return std::clamp(mouse.raw_y, mouse.limits.top, mouse.limits.bottom);
}

// Ranges given the wrong way round are taken as meant, as the mouse driver does.
std::pair<int, int> Ordered(int a, int b) {
  // Ordered(300, 100) gives {100, 300}.
  return {std::min(a, b), std::max(a, b)};
}

}  // namespace

// Position, buttons, caught clicks and the count of readings stay as they are; only ResetMouse
// puts those back.
bool MouseReset() {
  mouse.limits = kWholeScreen;
  mouse.shown = false;
  mouse.hide_area_active = false;
  return device::MousePresent();
}

void ShowMouse(bool show) {
  mouse.shown = show;
  // Both showing and hiding end an area set by HideMouseIn.
  mouse.hide_area_active = false;
}

void ReadMouse(MouseState& state) {
  // Polled first, so that input the device delivers now is part of this reading.
  device::PollInput();
  ++mouse.readings;
  state = mouse.buttons;
  // A button pressed and released between two readings is up again in buttons; pressed still
  // reports it, once.
  if (mouse.catch_clicks) {
    state.left = state.left || mouse.pressed.left;
    state.middle = state.middle || mouse.pressed.middle;
    state.right = state.right || mouse.pressed.right;
  }
  // Cleared even when clicks aren't being caught, so turning that on later can't bring up presses
  // from before this reading.
  mouse.pressed = MouseState{};
  state.x = static_cast<std::uint16_t>(ClampedX());
  state.y = static_cast<std::uint16_t>(ClampedY());
}

void SetMouseLimits(std::uint16_t xmin, std::uint16_t xmax, std::uint16_t ymin,
                    std::uint16_t ymax) {
  std::tie(mouse.limits.left, mouse.limits.right) = Ordered(xmin, xmax);
  std::tie(mouse.limits.top, mouse.limits.bottom) = Ordered(ymin, ymax);
}

void HideMouseIn(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t bottom) {
  std::tie(mouse.hide_area.left, mouse.hide_area.right) = Ordered(left, right);
  std::tie(mouse.hide_area.top, mouse.hide_area.bottom) = Ordered(top, bottom);
  mouse.hide_area_active = true;
}

namespace core {

void SetMousePosition(int x, int y) {
  mouse.raw_x = x;
  mouse.raw_y = y;
}

void SetMouseButtons(bool left, bool middle, bool right) {
  // Only a change from up to down counts as a press, so this must compare with the old buttons
  // before they are overwritten below. A held button isn't caught again.
  mouse.pressed.left = mouse.pressed.left || (left && !mouse.buttons.left);
  mouse.pressed.middle = mouse.pressed.middle || (middle && !mouse.buttons.middle);
  mouse.pressed.right = mouse.pressed.right || (right && !mouse.buttons.right);
  mouse.buttons.left = left;
  mouse.buttons.middle = middle;
  mouse.buttons.right = right;
}

void SetCatchClicks(bool catch_clicks) {
  mouse.catch_clicks = catch_clicks;
}

void ForgetCaughtClicks() {
  mouse.pressed = MouseState{};
}

// ReadMouse notes no time, so a reading is dated by the first call here that sees the count
// changed. Seen at 1000 with within 500, it holds up to 1499 and no longer at 1500. Before the
// first reading the answer is false.
bool MouseReadWithin(std::uint64_t now, std::uint64_t within) {
  if (mouse.readings != mouse.readings_seen) {
    mouse.readings_seen = mouse.readings;
    mouse.seen_at = now;
  }
  return mouse.readings != 0 && now - mouse.seen_at < within;
}

// A shown pointer with no hide area counts only once the limits differ from the whole screen.
bool PointerInPlay() {
  if (!mouse.shown || mouse.hide_area_active) return false;
  return mouse.limits != kWholeScreen;
}

bool PointerVisible() {
  // The hide area is tested against the clamped position, the one ReadMouse reports, not the raw
  // one.
  return mouse.shown &&
         !(mouse.hide_area_active && mouse.hide_area.Contains(PointerX(), PointerY()));
}

int PointerX() {
  return ClampedX();
}
int PointerY() {
  return ClampedY();
}
bool PointerAtMouse() {
  // False while the device's position lies outside the limits and the pointer is held at their
  // edge.
  return ClampedX() == mouse.raw_x && ClampedY() == mouse.raw_y;
}

PointerArea PointerLimits() {
  return mouse.limits;
}

void ResetMouse() {
  mouse = MouseData{};
}

}  // namespace core
}  // namespace platform
