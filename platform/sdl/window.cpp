// window.cpp -- the game's window: the screen or the text console, and the pointer
#include "platform/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/display.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/layout.h"
#include "platform/sdl/options.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sharp.h"
#include "platform/sdl/x11.h"

namespace platform::sdl::window {
namespace {

namespace display = core::display;
using display::Frame;
using display::kHeight;
using display::kWidth;

// Room for the title bar when choosing the first window size.
constexpr int kDecorationAllowance = 48;

constexpr display::Palette kPalette = display::PackedPalette(display::PixelOrder::kArgb);
constexpr std::uint32_t kBlack = kPalette[0];
constexpr std::uint32_t kWhite = kPalette[15];
constexpr std::uint32_t kClear = 0x00000000;

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // SDL's software renderer draws into the window's own pixels, which keep what a frame left:
  // a frame draws again only what changed, and sends only that to the window system.
  bool software = false;
  // The picture as last drawn and the one being drawn, 0xAARRGGBB; made when the window opens,
  // where running out of memory is the program's to report, not before main.
  std::vector<std::uint32_t> picture;
  std::vector<std::uint32_t> next;
  SDL_Texture* scaled = nullptr;  // the picture at the size it is shown
  layout::Layout scaled_for;
  sharp::Scaler scaler;
  SDL_Texture* pointer = nullptr;  // the arrow at a whole multiple of its size
  int pointer_multiple = 0;
  SDL_Rect pointer_shown{};       // where the last frame drew the arrow; empty for nowhere
  SDL_Cursor* cursor = nullptr;   // the arrow as the system's cursor
  int cursor_multiple = 0;        // the size it was made for (0: not tried yet)
  bool cursor_on = false;         // it shows the pointer
  SDL_Texture* pause = nullptr;   // "PAUSA", drawn over the picture while paused
  std::uint64_t title_until = 0;  // Elapsed() when the title's message goes
  bool title_message = false;
  bool covering = false;  // full screen without a window manager: the window covers the screen
  SDL_Rect windowed{};    // where it goes back to then
  Frame shown;
  bool paused_shown = false;
  bool stale = true;  // the window must be drawn whatever it showed
  bool presented = false;
  std::uint64_t last_present = 0;
  bool held = false;  // the system's pointer is held on held_points
  core::PointerArea held_points;
  std::optional<core::icon::Sprite> icon;
};

Window state;

// The largest multiple of 640 x 480 whose window fits the desktop, title bar and all; 0
// when the desktop's size is unknown.
int FittingScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 0;
  return std::max(1, std::min(usable.w / kWidth, (usable.h - kDecorationAllowance) / kHeight));
}

// The scale asked for, or the largest that fits: a window larger than the screen shows only
// part of the picture, and a window manager may not even let it be moved.
int WindowScale() {
  const options::Settings& settings = options::Current();
  const int fits = FittingScale();
  if (settings.scale == 0) return std::max(1, fits);
  if (fits == 0 || settings.scale <= fits) return settings.scale;
  options::Warn(settings.scale_given + " does not fit this screen; using " + std::to_string(fits));
  return fits;
}

std::uint32_t PointerColour(int x, int y) {
  switch (display::PointerPixel(x, y)) {
    case display::PointerInk::kOutline:
      return kBlack;
    case display::PointerInk::kBody:
      return kWhite;
    case display::PointerInk::kClear:
      break;
  }
  return kClear;
}

// The arrow's pixels, each a multiple x multiple square, rows width * multiple apart.
std::vector<std::uint32_t> PointerPixels(int multiple) {
  const int width = display::kPointerWidth * multiple;
  std::vector<std::uint32_t> pixels(
      static_cast<std::size_t>(width * display::kPointerHeight * multiple));
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i) % width;
    const int y = static_cast<int>(i) / width;
    pixels[i] = PointerColour(x / multiple, y / multiple);
  }
  return pixels;
}

// A picture drawn over the screen, with clear and see-through pixels (0xAARRGGBB).
SDL_Texture* OverlayTexture(const std::uint32_t* pixels, int width, int height) {
  SDL_Texture* texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// The arrow at the picture's whole multiple, smoothed as the picture is when sharp scaling
// takes it further.
SDL_Texture* PointerTexture(const layout::Layout& fit) {
  if (state.pointer != nullptr && state.pointer_multiple == fit.multiple) return state.pointer;
  if (state.pointer != nullptr) SDL_DestroyTexture(state.pointer);
  state.pointer =
      OverlayTexture(PointerPixels(fit.multiple).data(), display::kPointerWidth * fit.multiple,
                     display::kPointerHeight * fit.multiple);
  state.pointer_multiple = fit.multiple;
  const bool smoothed = fit.picture.w != kWidth * fit.multiple;
  if (state.pointer != nullptr) {
    SDL_SetTextureScaleMode(state.pointer, smoothed ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  return state.pointer;
}

constexpr char kTitle[] = "Zurpiloneros";
constexpr std::uint64_t kTitleMessageUs = 2'000'000;

// What the title says after the game's name.
std::string Title(const std::string& note) {
  // An ASCII dash: SDL's X11 title in a C locale takes no other character.
  return note.empty() ? kTitle : std::string(kTitle) + " - " + note;
}

// The note the title keeps between messages: the sound being off is easily forgotten.
std::string OwnTitleNote() {
  return audio::Muted() ? "sin sonido" : "";
}

// The pause sign: white letters on a see-through dark box.
SDL_Texture* PauseTexture() {
  std::array<std::uint32_t, display::kPauseSignWidth * display::kPauseSignHeight> pixels;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const int x = static_cast<int>(i) % display::kPauseSignWidth;
    const int y = static_cast<int>(i) / display::kPauseSignWidth;
    pixels[i] = display::PauseSignLetter(x, y) ? kWhite : 0xC0000000u;
  }
  return OverlayTexture(pixels.data(), display::kPauseSignWidth, display::kPauseSignHeight);
}

// Drivers whose cursor the window system draws: moving it shows no frame of ours.
bool HasSystemCursor() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return name == "x11" || name == "wayland" || name == "windows" || name == "cocoa";
}

// The arrow as the system's cursor at that multiple of its size; null where there is none.
SDL_Cursor* SystemCursor(int multiple) {
  if (state.cursor_multiple == multiple) return state.cursor;
  if (state.cursor != nullptr) SDL_FreeCursor(state.cursor);
  state.cursor = nullptr;
  state.cursor_multiple = multiple;
  if (!HasSystemCursor()) return nullptr;
  std::vector<std::uint32_t> pixels = PointerPixels(multiple);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), display::kPointerWidth * multiple, display::kPointerHeight * multiple, 32,
      display::kPointerWidth * multiple * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  state.cursor = SDL_CreateColorCursor(surface, 0, 0);  // the hot spot at the tip
  SDL_FreeSurface(surface);
  if (state.cursor != nullptr) SDL_SetCursor(state.cursor);
  return state.cursor;
}

// The window's icon is drawn as the desktop's files are.
void ShowIcon() {
  constexpr int kIconSize = 48;
  if (!state.icon) return;
  std::vector<std::uint8_t> rgba = core::icon::Icon(*state.icon, kIconSize);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kIconSize, kIconSize, 32,
                                                            kIconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(state.window, surface);
  SDL_FreeSurface(surface);
}

bool CreateRenderer() {
  state.renderer = renderer::Create(state.window, options::Current().renderer);
  if (state.renderer == nullptr) return false;
  SDL_RendererInfo info{};
  state.software =
      SDL_GetRendererInfo(state.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  state.pause = PauseTexture();
  return state.pause != nullptr;
}

// The picture drawn afresh; the rectangle of its pixels that differ from the last one, or all
// of them when whole.
layout::Rect NewPicture(const Frame& frame, bool whole) {
  display::DrawPicture(frame, kPalette, state.next.data(), kWidth);
  std::swap(state.picture, state.next);
  if (whole) return {0, 0, kWidth, kHeight};
  return sharp::Changed(state.next.data(), state.picture.data(), kWidth, kHeight);
}

// What a frame shows: the pointer only when the system's cursor doesn't show it.
Frame Wanted(std::uint64_t now) {
  Frame frame = display::Wanted(now);
  if (state.cursor_on) {
    frame.pointer = false;
    frame.pointer_x = 0;
    frame.pointer_y = 0;
  }
  return frame;
}

bool FullScreen() {
  return state.covering || (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Without a window manager nothing gives a full-screen window the screen: SDL would draw for
// the screen's size into a window that kept its own, showing the picture's top left only.
// The window covers the screen itself then, and goes back to where it was.
void Cover(bool cover) {
  SDL_Rect where = state.windowed;
  if (cover) SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(state.window)), &where);
  SDL_SetWindowSize(state.window, where.w, where.h);
  SDL_SetWindowPosition(state.window, where.x, where.y);  // after the size: it may be centred
  state.covering = cover;
}

layout::Layout CurrentLayout() {
  int width = kWidth;
  int height = kHeight;
  SDL_GetRendererOutputSize(state.renderer, &width, &height);
  return layout::Fit(width, height, options::Current().ScalingFor(FullScreen()));
}

// The texture of the picture at its size in the layout; true when it was made anew, and must
// be drawn whole.
bool MakeScaled(const layout::Layout& fit) {
  if (state.scaled != nullptr && state.scaled_for == fit) return false;
  if (state.scaled != nullptr) SDL_DestroyTexture(state.scaled);
  // Opaque, so a software renderer copies it instead of blending it.
  state.scaled =
      SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                        std::max(1, fit.picture.w), std::max(1, fit.picture.h));
  if (state.scaled != nullptr) SDL_SetTextureBlendMode(state.scaled, SDL_BLENDMODE_NONE);
  state.scaled_for = fit;
  state.scaler = sharp::For(fit);
  return true;
}

// The scaled picture's pixels in region drawn again from the picture.
void Rescale(const layout::Rect& region) {
  if (state.scaled == nullptr || region.w <= 0 || region.h <= 0) return;
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(state.scaled, &rect, &pixels, &pitch) != 0) return;
  sharp::Draw(state.scaler, state.picture.data(), kWidth, region,
              static_cast<std::uint32_t*>(pixels), pitch / 4);
  SDL_UnlockTexture(state.scaled);
}

// A picture point's place in the rectangle the picture fills.
int Scaled(int value, int size, int picture_size) {
  return value * size / picture_size;
}

SDL_Rect PointerRect(const Frame& frame, const SDL_Rect& where) {
  if (!frame.pointer) return {};
  return {where.x + Scaled(frame.pointer_x, where.w, kWidth),
          where.y + Scaled(frame.pointer_y, where.h, kHeight),
          Scaled(display::kPointerWidth, where.w, kWidth),
          Scaled(display::kPointerHeight, where.h, kHeight)};
}

// The pointer is drawn over the picture, never into the framebuffer.
void DrawPicture(const Frame& frame, const layout::Layout& fit, const SDL_Rect& where) {
  SDL_RenderCopy(state.renderer, state.scaled, nullptr, &where);
  if (frame.pointer) {
    const SDL_Rect pointer = PointerRect(frame, where);
    SDL_RenderCopy(state.renderer, PointerTexture(fit), nullptr, &pointer);
  }
  if (clock::Paused()) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(state.pause, nullptr, nullptr, &width, &height);
    // Four times the font's size on the 640 x 480 picture.
    width = Scaled(width * 4, where.w, kWidth);
    height = Scaled(height * 4, where.h, kHeight);
    const SDL_Rect sign{where.x + (where.w - width) / 2, where.y + (where.h - height) / 2, width,
                        height};
    SDL_RenderCopy(state.renderer, state.pause, nullptr, &sign);
  }
}

void Clear() {
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.renderer);
}

// Shows the frame. Only the picture's changed pixels are scaled again, and where the window
// keeps its pixels (dirty is not null) only the rectangle dirty is drawn and sent.
void Compose(const Frame& frame, const layout::Layout& fit, const SDL_Rect* dirty) {
  const SDL_Rect picture{fit.picture.x, fit.picture.y, fit.picture.w, fit.picture.h};
  if (dirty != nullptr) {
    SDL_RenderSetClipRect(state.renderer, dirty);
  } else {
    Clear();
  }
  DrawPicture(frame, fit, picture);
  state.pointer_shown = PointerRect(frame, picture);
  if (dirty == nullptr) {
    SDL_RenderPresent(state.renderer);
    return;
  }
  SDL_RenderSetClipRect(state.renderer, nullptr);
  SDL_RenderFlush(state.renderer);
  SDL_UpdateWindowSurfaceRects(state.window, dirty, 1);
}

// Draws the frame: the picture scaled again where it changed, and shown whole or where it and
// the arrow changed.
void Draw(const Frame& frame, bool picture_changed) {
  const layout::Layout fit = CurrentLayout();
  const bool remade = MakeScaled(fit);
  const bool whole = remade || state.stale || !state.presented || !state.software;
  layout::Rect changed;
  if (picture_changed || remade) changed = NewPicture(frame, remade || !state.presented);
  const layout::Rect reach = sharp::Reach(state.scaler, changed);
  Rescale(reach);
  if (whole) {
    Compose(frame, fit, nullptr);
    return;
  }
  SDL_Rect dirty{reach.x + fit.picture.x, reach.y + fit.picture.y, reach.w, reach.h};
  const SDL_Rect picture{fit.picture.x, fit.picture.y, fit.picture.w, fit.picture.h};
  const SDL_Rect pointer = PointerRect(frame, picture);
  SDL_UnionRect(&dirty, &state.pointer_shown, &dirty);
  SDL_UnionRect(&dirty, &pointer, &dirty);
  // An arrow at the picture's edge reaches past the window.
  SDL_Rect output{};
  SDL_GetRendererOutputSize(state.renderer, &output.w, &output.h);
  if (!SDL_IntersectRect(&dirty, &output, &dirty)) return;
  Compose(frame, fit, &dirty);
}

}  // namespace

bool Open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const options::Settings& settings = options::Current();
  const int scale = WindowScale();
  state.windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth * scale,
                    kHeight * scale};
  // Hidden until it has its place: a window manager maps it full screen at once, and without
  // one it covers the screen before it shows.
  const Uint32 full = settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  state.window = SDL_CreateWindow(
      Title(OwnTitleNote()).c_str(), state.windowed.x, state.windowed.y, state.windowed.w,
      state.windowed.h,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | full | renderer::WindowFlags(settings.renderer));
  state.picture.assign(kWidth * kHeight, 0);
  state.next.assign(kWidth * kHeight, 0);
  if (state.window == nullptr || !CreateRenderer()) {
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(state.window, kWidth, kHeight);
  ShowIcon();
  if (settings.fullscreen && !x11::WindowManagerRuns(state.window)) {
    SDL_SetWindowFullscreen(state.window, 0);
    Cover(true);
  }
  SDL_ShowWindow(state.window);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  state.stale = true;
  return true;
}

void Close() {
  if (state.cursor) SDL_FreeCursor(state.cursor);
  if (state.pause) SDL_DestroyTexture(state.pause);
  if (state.pointer) SDL_DestroyTexture(state.pointer);
  if (state.scaled) SDL_DestroyTexture(state.scaled);
  if (state.renderer) SDL_DestroyRenderer(state.renderer);
  if (state.window) SDL_DestroyWindow(state.window);
  state = Window{};
}

void SetIcon(core::icon::Sprite sprite) {
  state.icon = sprite;
}

SDL_Window* Handle() {
  return state.window;
}

namespace {

// One axis of the window: its points (as events give them), the renderer's pixels (more of
// them on a high-density screen) and where the picture lies in those pixels.
struct Axis {
  int points = kWidth;
  int pixels = kWidth;
  int picture_at = 0;
  int picture_size = kWidth;
  int picture_pixels = kWidth;  // the 640 or 480 pixels of the game's screen
};

std::pair<Axis, Axis> Axes() {
  Axis across;
  Axis down{kHeight, kHeight, 0, kHeight, kHeight};
  SDL_GetWindowSize(state.window, &across.points, &down.points);
  SDL_GetRendererOutputSize(state.renderer, &across.pixels, &down.pixels);
  const layout::Rect picture = CurrentLayout().picture;
  across.picture_at = picture.x;
  across.picture_size = picture.w;
  down.picture_at = picture.y;
  down.picture_size = picture.h;
  return {across, down};
}

// The picture's pixel under a point; points on the bars go to the nearest edge.
int PicturePixel(int point, const Axis& axis) {
  const int pixel = Scaled(point, axis.pixels, std::max(1, axis.points));
  return std::clamp(
      Scaled(pixel - axis.picture_at, axis.picture_pixels, std::max(1, axis.picture_size)), 0,
      axis.picture_pixels - 1);
}

// The first point whose picture pixel is at least that one (the points past the window's
// edge when none is).
int FirstPointReaching(int picture_pixel, const Axis& axis) {
  int low = 0;
  int high = axis.points;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (PicturePixel(middle, axis) >= picture_pixel) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The window's points whose picture pixels lie within the pointer's limits, edges included.
core::PointerArea HeldPoints() {
  const auto [across, down] = Axes();
  const core::PointerArea limits = core::PointerLimits();
  return {FirstPointReaching(limits.left, across), FirstPointReaching(limits.top, down),
          FirstPointReaching(limits.right + 1, across) - 1,
          FirstPointReaching(limits.bottom + 1, down) - 1};
}

}  // namespace

void ToggleFullScreen() {
  if (state.covering) {
    Cover(false);
  } else if (!FullScreen() && !x11::WindowManagerRuns(state.window)) {
    SDL_GetWindowPosition(state.window, &state.windowed.x, &state.windowed.y);
    SDL_GetWindowSize(state.window, &state.windowed.w, &state.windowed.h);
    Cover(true);
  } else {
    SDL_SetWindowFullscreen(state.window, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  state.stale = true;
}

void PicturePoint(int window_x, int window_y, int& x, int& y) {
  const auto [across, down] = Axes();
  x = PicturePixel(window_x, across);
  y = PicturePixel(window_y, down);
}

void HoldPointer(bool hold) {
  if (state.window == nullptr) return;
  const core::PointerArea wanted = hold ? HeldPoints() : core::PointerArea{};
  if (hold == state.held && wanted == state.held_points) return;
  const bool starts = hold && !state.held;
  const SDL_Rect rect{wanted.left, wanted.top, wanted.right - wanted.left + 1,
                      wanted.bottom - wanted.top + 1};
  SDL_SetWindowMouseRect(state.window, hold ? &rect : nullptr);
  if (hold != state.held) SDL_SetWindowMouseGrab(state.window, hold ? SDL_TRUE : SDL_FALSE);
  state.held = hold;
  state.held_points = wanted;
  // A pointer at rest outside the board is brought onto it: no motion may ever come.
  if (starts) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    KeepHeld(x, y);
  }
}

void KeepHeld(int& x, int& y) {
  if (!state.held) return;
  const core::PointerArea& held = state.held_points;
  const bool inside = x > held.left && x < held.right && y > held.top && y < held.bottom;
  if (inside || held.right < held.left || held.bottom < held.top) return;
  x = std::clamp(x, held.left, held.right);
  y = std::clamp(y, held.top, held.bottom);
  // The confinement stops a mouse's motion at the edge, but an absolute pointer (a tablet, a
  // touch screen, a virtual machine's or a remote desktop's) jumps past it, and SDL reports it
  // on the edge: where the pointer is now tells which, and a jump is put back on the edge. A
  // pointer that has moved on since is left where it is.
  int pointer_x = 0;
  int pointer_y = 0;
  if (!x11::PointerIn(state.window, pointer_x, pointer_y)) return;
  if (held.Contains(pointer_x, pointer_y)) return;
  x11::WarpPointer(state.window, std::clamp(pointer_x, held.left, held.right),
                   std::clamp(pointer_y, held.top, held.bottom));
}

void ShowInTitle(const std::string& message) {
  if (state.window == nullptr) return;
  state.title_message = !message.empty();
  state.title_until = clock::Elapsed() + kTitleMessageUs;
  SDL_SetWindowTitle(state.window, Title(message.empty() ? OwnTitleNote() : message).c_str());
}

void Invalidate() {
  state.stale = true;
}

void ShowPointer() {
  if (state.window == nullptr) return;
  // Where a limit holds the pointer back, the mouse is elsewhere: our drawn arrow shows it then.
  bool system = core::PointerVisible() && core::PointerAtMouse();
  if (system) {
    const layout::Layout fit = CurrentLayout();
    system = SystemCursor(std::max(1, (fit.picture.w + kWidth / 2) / kWidth)) != nullptr;
  }
  if (system == state.cursor_on) return;
  state.cursor_on = system;
  SDL_ShowCursor(system ? SDL_ENABLE : SDL_DISABLE);
}

void PresentIfDue(std::uint64_t now) {
  if (state.window == nullptr) return;
  if (state.title_message && clock::Elapsed() >= state.title_until) ShowInTitle("");
  const Frame frame = Wanted(now);
  if (clock::Paused() != state.paused_shown) state.stale = true;
  if (!state.stale && frame == state.shown) return;
  if (state.presented && now < state.last_present + display::kFrameUs) return;
  Draw(frame, state.stale || !state.presented || !frame.SamePicture(state.shown));
  state.shown = frame;
  state.paused_shown = clock::Paused();
  state.stale = false;
  state.presented = true;
  state.last_present = now;
}

bool UpToDate(std::uint64_t now) {
  return state.window != nullptr && state.presented && !state.stale && Wanted(now) == state.shown;
}

std::uint64_t NextFrameDue(std::uint64_t now) {
  if (state.window == nullptr) return std::numeric_limits<std::uint64_t>::max();
  const Frame frame = Wanted(now);
  std::uint64_t due = display::NextChange(frame, now);
  if (state.stale || frame != state.shown) {
    due = state.presented ? std::max(now, state.last_present + display::kFrameUs) : now;
  }
  // A message in the title goes at its time, though nothing else changes.
  return state.title_message ? std::min(due, state.title_until) : due;
}

}  // namespace platform::sdl::window
