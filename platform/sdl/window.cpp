// window.cpp -- the game's window: the screen or the text console, and the pointer
#include "platform/sdl/window.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "platform/core/core.h"
#include "platform/core/screenshot.h"
#include "tools/picture/picture.h"

namespace platform::sdl::window {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The 80 x 25 console is 640 x 400: centred, with black bars above and below.
constexpr int kConsoleTop = (kHeight - core::kConsoleRows * kCellHeight) / 2;
constexpr int kCursorFirstLine = 13;  // the VGA's underline cursor
constexpr int kCursorLastLine = 14;
constexpr std::uint64_t kFrameUs = 16'667;
constexpr std::uint64_t kBlinkUs = 133'000;  // half a period of the cursor's blink
// Room for the title bar when choosing the first window size.
constexpr int kDecorationAllowance = 48;

// The standard VGA palette, as 0xAARRGGBB.
constexpr std::array<std::uint32_t, 16> kPalette = [] {
  std::array<std::uint32_t, 16> argb{};
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const picture::Rgb c = picture::kPalette[i];
    argb[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  return argb;
}();
constexpr std::uint32_t kConsoleInk = kPalette[7];
constexpr std::uint32_t kBlack = kPalette[0];
constexpr std::uint32_t kWhite = kPalette[15];
constexpr std::uint32_t kClear = 0x00000000;

// The classic arrow, its hot spot at the tip: 'X' outline, 'o' body.
constexpr int kPointerWidth = 11;
constexpr std::array<std::string_view, 19> kPointer = {
    "X          ", "XX         ", "XoX        ", "XooX       ", "XoooX      ",
    "XooooX     ", "XoooooX    ", "XooooooX   ", "XoooooooX  ", "XooooooooX ",
    "XoooooXXXXX", "XooXooX    ", "XoX XooX   ", "XX  XooX   ", "X    XooX  ",
    "     XooX  ", "      XooX ", "      XooX ", "       XX  ",
};
constexpr int kPointerHeight = static_cast<int>(kPointer.size());

// What a frame shows; a new one is drawn when this changes.
struct Frame {
  std::uint64_t generation = 0;
  bool graphics = false;
  bool cursor_on = false;
  bool pointer = false;
  int pointer_x = 0;
  int pointer_y = 0;
  bool operator==(const Frame&) const = default;
  bool SamePicture(const Frame& other) const {
    return generation == other.generation && graphics == other.graphics &&
           cursor_on == other.cursor_on;
  }
};

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* screen = nullptr;
  SDL_Texture* pointer = nullptr;
  Frame shown;
  bool stale = true;  // the window must be drawn whatever it showed
  bool presented = false;
  std::uint64_t last_present = 0;
};

Window state;

Frame Wanted(std::uint64_t now) {
  Frame frame;
  frame.generation = core::ScreenGeneration();
  frame.graphics = core::GraphicsMode();
  frame.cursor_on = !frame.graphics && (now / kBlinkUs) % 2 == 0;
  frame.pointer = core::PointerVisible();
  if (frame.pointer) {
    frame.pointer_x = core::PointerX();
    frame.pointer_y = core::PointerY();
  }
  return frame;
}

int InitialScale() {
  SDL_Rect usable{0, 0, kWidth, kHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  return std::max(1, std::min(usable.w / kWidth, (usable.h - kDecorationAllowance) / kHeight));
}

SDL_Texture* PointerTexture() {
  std::array<std::uint32_t, kPointerWidth * kPointerHeight> pixels{};
  for (int y = 0; y < kPointerHeight; ++y) {
    for (int x = 0; x < kPointerWidth; ++x) {
      const char c = kPointer[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      pixels[static_cast<std::size_t>(y * kPointerWidth + x)] = c == 'X'   ? kBlack
                                                                : c == 'o' ? kWhite
                                                                           : kClear;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, kPointerWidth, kPointerHeight);
  if (texture == nullptr) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.data(), kPointerWidth * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

bool CreateRenderer() {
  state.renderer = SDL_CreateRenderer(state.window, -1, 0);
  if (state.renderer == nullptr) return false;
  SDL_RenderSetLogicalSize(state.renderer, kWidth, kHeight);
  SDL_RenderSetIntegerScale(state.renderer, SDL_TRUE);
  // Opaque, so a software renderer copies it instead of blending it.
  state.screen = SDL_CreateTexture(state.renderer, SDL_PIXELFORMAT_RGB888,
                                   SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  state.pointer = PointerTexture();
  return state.screen != nullptr && state.pointer != nullptr;
}

// The screen texture while it is locked for drawing.
struct Canvas {
  std::uint32_t* pixels;
  int stride;  // pixels from one row to the next
  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

// A picture of colour indices, the whole screen, through the palette.
void DrawIndexed(const Canvas& canvas, std::span<const std::uint8_t> picture) {
  for (int y = 0; y < kHeight; ++y) {
    const auto row = picture.subspan(static_cast<std::size_t>(y * kWidth), kWidth);
    std::transform(row.begin(), row.end(), canvas.Row(y),
                   [](std::uint8_t colour) { return kPalette[colour & 15]; });
  }
}

void DrawCursor(const Canvas& canvas) {
  const int row = core::ConsoleCursorRow();
  const int column = core::ConsoleCursorColumn();
  if (row < 0 || row >= core::kConsoleRows || column < 0 || column >= core::kConsoleColumns) {
    return;
  }
  for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line) {
    std::fill_n(canvas.Row(kConsoleTop + row * kCellHeight + line) + column * kCellWidth,
                kCellWidth, kConsoleInk);
  }
}

// The console as a screenshot shows it, and the blinking cursor on it.
void DrawConsole(const Canvas& canvas, bool cursor_on) {
  DrawIndexed(canvas, core::ScreenPicture());
  if (cursor_on) DrawCursor(canvas);
}

// Draws straight into the texture: no copy of the picture on the way.
void Upload(const Frame& frame) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(state.screen, nullptr, &pixels, &pitch) != 0) return;
  const Canvas canvas{static_cast<std::uint32_t*>(pixels), pitch / 4};
  if (frame.graphics) {
    DrawIndexed(canvas, core::Framebuffer());
  } else {
    DrawConsole(canvas, frame.cursor_on);
  }
  SDL_UnlockTexture(state.screen);
}

// The pointer is drawn over the picture, never into the framebuffer.
void Draw(const Frame& frame) {
  SDL_SetRenderDrawColor(state.renderer, 0, 0, 0, 255);
  SDL_RenderClear(state.renderer);
  SDL_RenderCopy(state.renderer, state.screen, nullptr, nullptr);
  if (frame.pointer) {
    const SDL_Rect where{frame.pointer_x, frame.pointer_y, kPointerWidth, kPointerHeight};
    SDL_RenderCopy(state.renderer, state.pointer, nullptr, &where);
  }
  SDL_RenderPresent(state.renderer);
}

}  // namespace

bool Open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const int scale = InitialScale();
  state.window = SDL_CreateWindow("Zurpiloneros", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  kWidth * scale, kHeight * scale, SDL_WINDOW_RESIZABLE);
  if (state.window == nullptr || !CreateRenderer()) {
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(state.window, kWidth, kHeight);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  state.stale = true;
  return true;
}

void Close() {
  if (state.pointer) SDL_DestroyTexture(state.pointer);
  if (state.screen) SDL_DestroyTexture(state.screen);
  if (state.renderer) SDL_DestroyRenderer(state.renderer);
  if (state.window) SDL_DestroyWindow(state.window);
  state = Window{};
}

SDL_Window* Handle() {
  return state.window;
}

void ToggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(state.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  state.stale = true;
}

void Invalidate() {
  state.stale = true;
}

void PresentIfDue(std::uint64_t now) {
  if (state.window == nullptr) return;
  const Frame frame = Wanted(now);
  if (!state.stale && frame == state.shown) return;
  if (state.presented && now < state.last_present + kFrameUs) return;
  if (state.stale || !state.presented || !frame.SamePicture(state.shown)) Upload(frame);
  Draw(frame);
  state.shown = frame;
  state.stale = false;
  state.presented = true;
  state.last_present = now;
}

std::uint64_t NextFrameDue(std::uint64_t now) {
  if (state.window == nullptr) return std::numeric_limits<std::uint64_t>::max();
  const Frame frame = Wanted(now);
  if (state.stale || frame != state.shown) {
    return state.presented ? std::max(now, state.last_present + kFrameUs) : now;
  }
  if (!frame.graphics) return (now / kBlinkUs + 1) * kBlinkUs;
  return std::numeric_limits<std::uint64_t>::max();
}

}  // namespace platform::sdl::window
