// input.cpp -- keys, mouse and touch from the page into the platform core
#include "platform/web/input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/core.h"
#include "platform/web/browser.h"
#include "platform/web/keymap.h"

namespace platform::web::input {
namespace {

constexpr const char* kCanvas = "#pantalla";
constexpr int kWidth = 640;
constexpr int kHeight = 480;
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

// A point of the canvas in CSS pixels, at whatever scale the page shows it, in screen pixels.
void MoveTo(long target_x, long target_y) {
  double width = kWidth;
  double height = kHeight;
  browser::CanvasSize(width, height);
  if (width <= 0 || height <= 0) return;
  const auto x = static_cast<int>(std::floor(static_cast<double>(target_x) * kWidth / width));
  const auto y = static_cast<int>(std::floor(static_cast<double>(target_y) * kHeight / height));
  core::SetMousePosition(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void*) {
  const Handling handling_event;
  const auto key = KeyFromKeydown(
      {event->key, event->code, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0});
  if (!key) return EM_FALSE;
  core::PushKey(key->ascii, key->scan);
  Arrived();
  return EM_TRUE;
}

void SetButtons(unsigned short buttons) {
  core::SetMouseButtons((buttons & kLeftButton) != 0, (buttons & kMiddleButton) != 0,
                        (buttons & kRightButton) != 0);
}

EM_BOOL OnMouseOverCanvas(int type, const EmscriptenMouseEvent* event, void*) {
  const Handling handling_event;
  MoveTo(event->targetX, event->targetY);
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

// A finger on the canvas is the left button held down where it is.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  const Handling handling_event;
  const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  const EmscriptenTouchPoint* finger = nullptr;
  for (int i = 0; i < event->numTouches && finger == nullptr; ++i) {
    const EmscriptenTouchPoint& touch = event->touches[i];
    if (!(ending && touch.isChanged)) finger = &touch;
  }
  if (finger != nullptr) MoveTo(finger->targetX, finger->targetY);
  core::SetMouseButtons(finger != nullptr, false, false);
  Arrived();
  return EM_TRUE;  // no mouse events made up from the touch, no scrolling
}

void PageHidden() {
  const Handling handling_event;
  core::RequestQuit();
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
  browser::OnPageHide(PageHidden);
}

bool TakeArrived() {
  return std::exchange(arrived, false);
}

bool HandlingEvent() {
  return handling > 0;
}

}  // namespace platform::web::input
