// input.cpp -- keys, mouse and touch from the page into the platform core
#include "platform/web/input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/core.h"
#include "platform/core/display.h"
#include "platform/web/browser.h"
#include "platform/web/canvas.h"
#include "platform/web/keymap.h"
#include "platform/web/pause.h"
#include "platform/web/taps.h"

namespace platform::web::input {
namespace {

constexpr const char* kCanvas = "#pantalla";
using core::display::kHeight;
using core::display::kWidth;
// The buttons of a mouse event, as the DOM counts them.
constexpr unsigned short kLeftButton = 1;
constexpr unsigned short kRightButton = 2;
constexpr unsigned short kMiddleButton = 4;

bool arrived = false;
int handling = 0;

// Marks an event of the page while it is handled.
struct Handling {
  Handling() { ++handling; }
  ~Handling() { --handling; }
  Handling(const Handling&) = delete;
  Handling& operator=(const Handling&) = delete;
};

void Arrived() {
  arrived = true;
  browser::WakeForInput();
}

struct Pixel {
  int x = 0;
  int y = 0;
};

// A point of the canvas in CSS pixels, at whatever scale the page shows it, in screen pixels;
// the mouse goes there.
Pixel MoveTo(long target_x, long target_y) {
  double width = kWidth;
  double height = kHeight;
  browser::CanvasSize(width, height);
  if (width <= 0 || height <= 0) return {};
  const auto x = static_cast<int>(std::floor(static_cast<double>(target_x) * kWidth / width));
  const auto y = static_cast<int>(std::floor(static_cast<double>(target_y) * kHeight / height));
  const Pixel pixel{std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1)};
  core::SetMousePosition(pixel.x, pixel.y);
  return pixel;
}

void Push(const DosKey& key) {
  core::PushKey(key.ascii, key.scan);
  Arrived();
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  const Handling handling_event;
  // A key that ends a pause is the page's, not the game's.
  if (pause::TakePress()) return EM_TRUE;
  const auto key = KeyFromKeydown(
      {event->key, event->code, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
  if (!key) return EM_FALSE;
  Push(*key);
  return EM_TRUE;
}

void SetButtons(unsigned short buttons) {
  core::SetMouseButtons((buttons & kLeftButton) != 0, (buttons & kMiddleButton) != 0,
                        (buttons & kRightButton) != 0);
}

EM_BOOL OnMouseOverCanvas(int type, const EmscriptenMouseEvent* event, void*) {
  const Handling handling_event;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && pause::TakePress()) return EM_TRUE;
  canvas::DrawPointer(true);
  MoveTo(event->targetX, event->targetY);
  // A mouse keeps the desktop's rule, unless the page's settings say otherwise.
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) core::SetCatchClicks(browser::MouseCatchesClicks());
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) SetButtons(event->buttons);
  Arrived();
  return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

// A button let go outside the canvas is let go too.
EM_BOOL OnMouseUpAnywhere(int, const EmscriptenMouseEvent* event, void*) {
  const Handling handling_event;
  SetButtons(event->buttons);
  Arrived();
  return EM_FALSE;
}

// Off the board a tap is a key where the game waits for one.
void Tapped(Pixel pixel) {
  if (const auto key = KeyOfTap(pixel.x, pixel.y)) Push(*key);
}

// A finger on the canvas is the left button held down where it is; a tap on the board is held
// for the game's next reading, however short it was.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  const Handling handling_event;
  const bool starting = type == EMSCRIPTEN_EVENT_TOUCHSTART;
  if (starting && pause::TakePress()) return EM_TRUE;
  const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  const EmscriptenTouchPoint* finger = nullptr;
  for (int i = 0; i < event->numTouches && finger == nullptr; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!(ending && touch.isChanged)) finger = &touch;
  }
  Pixel pixel;
  if (finger != nullptr) pixel = MoveTo(finger->targetX, finger->targetY);
  if (starting) core::SetCatchClicks(true);
  canvas::DrawPointer(false);
  core::SetMouseButtons(finger != nullptr, false, false);
  if (starting && finger != nullptr) Tapped(pixel);
  Arrived();
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling
}

void PageClosed() {
  const Handling handling_event;
  core::RequestQuit();
}

void VisibilityChanged(bool hidden) {
  const Handling handling_event;
  if (hidden) {
    pause::PageHidden();
  } else {
    pause::PageShown();
  }
  browser::WakeForInput();
}

}  // namespace

void Listen() {
  const auto window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKeyDown);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouseOverCanvas);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouseOverCanvas);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouseOverCanvas);
  emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouseUpAnywhere);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  browser::OnPageHide(PageClosed);
  browser::OnVisibilityChange(VisibilityChanged);
}

bool TakeArrived() {
  return std::exchange(arrived, false);
}

bool HandlingEvent() {
  return handling > 0;
}

}  // namespace platform::web::input
