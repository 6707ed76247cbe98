// device_test.cpp -- the SDL window on the dummy display: modes, frames, mouse and quitting
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <initializer_list>
#include <thread>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/font.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/window.h"
#include "platform/system.h"
#include "tests/sdl/dummy_display.h"

namespace {

using sdl_testing::Button;
using sdl_testing::KeyDown;
using sdl_testing::Motion;
using sdl_testing::Push;
using sdl_testing::WindowEvent;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint32_t kGrey = 0xFFAAAAAA;

class SdlDevice : public sdl_testing::DummyDisplay {
 protected:
  // What the window shows, as 0xAARRGGBB, once the device has presented the current screen
  // (waits of a few milliseconds, as many as a loaded machine needs).
  std::vector<std::uint32_t> Shown() {
    platform::device::PollInput();  // the events pushed so far
    for (int wait = 0; wait < 1000 && !platform::sdl::window::UpToDate(platform::device::Now());
         ++wait) {
      platform::Delay(5);
    }
    EXPECT_TRUE(platform::sdl::window::UpToDate(platform::device::Now()));
    SDL_Renderer* renderer = SDL_GetRenderer(platform::sdl::window::Handle());
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    EXPECT_EQ(width, kWidth);  // the dummy desktop has room for scale 1 only
    EXPECT_EQ(height, kHeight);
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
    return pixels;
  }
  // A motion to (x, y) of the window reads as (read_x, read_y) of the picture.
  struct MotionRead {
    int x, y;
    std::uint16_t read_x, read_y;
  };
  static void ExpectMotionsRead(std::initializer_list<MotionRead> motions) {
    for (const MotionRead& m : motions) {
      SCOPED_TRACE(testing::Message() << m.x << ", " << m.y);
      Push(Motion(m.x, m.y));
      platform::MouseState state;
      platform::ReadMouse(state);
      EXPECT_EQ(state.x, m.read_x);
      EXPECT_EQ(state.y, m.read_y);
    }
  }
  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[static_cast<std::size_t>(y * kWidth + x)];
  }
};

TEST_F(SdlDevice, WindowIsUpWithAMouse) {
  ASSERT_NE(platform::sdl::window::Handle(), nullptr);
  EXPECT_STREQ(SDL_GetWindowTitle(platform::sdl::window::Handle()), "Zurpiloneros");
  EXPECT_TRUE(platform::MouseReset());
}

TEST_F(SdlDevice, GraphicsScreenIsPresentedInTheVgaColours) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  EXPECT_TRUE(platform::core::GraphicsMode());
  platform::PlotPixel(5, 5, 4);
  platform::PlotPixel(639, 479, 9);
  platform::PlotPixel(320, 240, 14);
  const auto pixels = Shown();
  EXPECT_EQ(At(pixels, 5, 5), 0xFFAA0000u);
  EXPECT_EQ(At(pixels, 639, 479), 0xFF5555FFu);
  EXPECT_EQ(At(pixels, 320, 240), 0xFFFFFF55u);
  EXPECT_EQ(At(pixels, 6, 5), 0xFF000000u);

  ASSERT_TRUE(platform::SetVideoMode(platform::kStartupMode));
  EXPECT_FALSE(platform::core::GraphicsMode());
}

TEST_F(SdlDevice, PointerIsDrawnOverThePictureNotIntoIt) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  platform::MouseReset();
  platform::ShowMouse(true);
  Push(Motion(100, 200));
  auto pixels = Shown();
  EXPECT_EQ(At(pixels, 100, 200), 0xFF000000u);  // the outline at the tip
  EXPECT_EQ(At(pixels, 101, 205), 0xFFFFFFFFu);  // the white body
  EXPECT_EQ(platform::core::Framebuffer()[205 * kWidth + 101], 0);

  platform::ShowMouse(false);
  pixels = Shown();
  EXPECT_EQ(At(pixels, 101, 205), 0xFF000000u);
}

// A frame draws again only where the picture or the arrow changed: what it leaves on the window
// is what a whole frame would show, with no trace of the arrow where it was.
TEST_F(SdlDevice, AFrameOfAMovedArrowOrAChangedPixelLeavesWhatAWholeFrameShows) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  platform::MouseReset();
  platform::ShowMouse(true);
  for (int x = 0; x < kWidth; x += 3) platform::PlotPixel(x, 200, 14);
  struct Step {
    int pointer_x, pointer_y;
    int pixel_x = -1;  // a pixel plotted too; -1 for none
    int pixel_y = -1;
  };
  const Step steps[] = {{100, 190}, {103, 192},       {140, 150, 300, 300}, {141, 150},
                        {600, 460}, {0, 0, 639, 479}, {5, 195, 6, 196}};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "arrow at " << step.pointer_x << ", " << step.pointer_y);
    Push(Motion(step.pointer_x, step.pointer_y));
    if (step.pixel_x >= 0) platform::PlotPixel(step.pixel_x, step.pixel_y, 12);
    const auto shown = Shown();
    platform::sdl::window::Invalidate();
    ASSERT_EQ(shown, Shown());
  }
}

// Between two readings of the mouse no frame is shown, or the tick's next wait would start
// late; the short Delays between the readings show it instead.
TEST_F(SdlDevice, FramesAreShownInTheDelaysBetweenMouseReadingsNotInThem) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  platform::MouseReset();
  platform::ShowMouse(true);
  Shown();
  platform::Delay(20);  // longer than a frame: the next one may be shown at once
  Push(Motion(300, 300));
  platform::MouseState mouse;
  platform::ReadMouse(mouse);
  EXPECT_FALSE(platform::sdl::window::UpToDate(platform::device::Now()));
  int delays = 0;
  while (delays < 10'000 && !platform::sdl::window::UpToDate(platform::device::Now())) {
    platform::ReadMouse(mouse);
    platform::Delay(1);
    ++delays;
  }
  EXPECT_LT(delays, 10'000) << "no Delay(1) showed the moved pointer";

  // A short Delay on its own has no room for a frame: it would end late.
  SDL_Delay(2 * platform::core::kWaitChainUs / 1000);
  Push(Motion(310, 310));
  platform::ReadMouse(mouse);
  platform::Delay(1);
  EXPECT_FALSE(platform::sdl::window::UpToDate(platform::device::Now()));
}

TEST_F(SdlDevice, TextModeShowsTheConsoleInTheVgaFont) {
  platform::ConsoleWrite(CP437("Año"));
  const auto pixels = Shown();
  // The 80 x 25 console is 640 x 400, centred: its first row starts at y = 40.
  constexpr int kTop = 40;
  for (int i = 0; i < 3; ++i) {
    const auto glyph = static_cast<unsigned char>(CP437("Año").view()[static_cast<std::size_t>(i)]);
    for (int line = 0; line < 16; ++line) {
      for (int x = 0; x < 8; ++x) {
        const bool ink = platform::kFont[glyph][line] & (0x80 >> x);
        ASSERT_EQ(At(pixels, i * 8 + x, kTop + line), ink ? kGrey : 0xFF000000u)
            << "character " << i << ", line " << line << ", column " << x;
      }
    }
  }
  for (int x = 0; x < kWidth; ++x) ASSERT_EQ(At(pixels, x, kTop - 1), 0xFF000000u);
}

TEST_F(SdlDevice, MouseMotionAndButtonsReachTheGame) {
  // Outside the picture (the letter-box bars) SDL's coordinates run past its edges.
  ExpectMotionsRead({{-20, 900, 0, 479}, {700, -5, 639, 0}, {320, 100, 320, 100}});
  platform::MouseState state;
  Push(Button(SDL_BUTTON_LEFT, true));
  Push(Button(SDL_BUTTON_RIGHT, true));
  platform::ReadMouse(state);
  EXPECT_TRUE(state.left && state.right && !state.middle);
  Push(Button(SDL_BUTTON_LEFT, false));
  platform::ReadMouse(state);
  EXPECT_TRUE(!state.left && state.right);
}

// A window larger than the picture: the pointer follows the picture, not the window.
TEST_F(SdlDevice, MotionIsMeasuredOnThePictureWhereverItIsShown) {
  SDL_Window* window = platform::sdl::window::Handle();
  SDL_SetWindowSize(window, 1366, 768);
  SDL_PumpEvents();
  // Integer scaling in a window: 640 x 480 at 363, 144.
  ExpectMotionsRead({{363, 144, 0, 0},
                     {10, 10, 0, 0},
                     {683, 384, 320, 240},
                     {1002, 623, 639, 479},
                     {1365, 767, 639, 479}});
  SDL_SetWindowSize(window, kWidth, kHeight);
  SDL_PumpEvents();
}

namespace clock = platform::sdl::clock;

// The player's hand, some real time later, from another thread (SDL_PushEvent is safe there).
std::thread Later(int milliseconds, std::vector<SDL_Event> events) {
  return std::thread([=] {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    for (SDL_Event event : events) SDL_PushEvent(&event);
  });
}

// A game as the device sees one: the pointer shown within the board's limits, read often.
void StartAGame() {
  platform::SetVideoMode(platform::kGraphicsMode);
  platform::MouseReset();
  platform::ShowMouse(true);
  platform::SetMouseLimits(164, 476, 84, 396);
}

// The menu hides the pointer over the board, and reads the mouse no more.
void BackToTheMenu() {
  platform::HideMouseIn(164, 84, 476, 396);
  platform::device::PollInput();
}

bool Same(const SDL_Rect* a, const SDL_Rect& b) {
  return a != nullptr && a->x == b.x && a->y == b.y && a->w == b.w && a->h == b.h;
}

// The system's pointer is held on the board's points, at every size of the window, and
// a pointer that jumps off them (a tablet, a touch screen) reads on the board's edge.
TEST_F(SdlDevice, DuringAGameThePointerIsHeldOnTheBoard) {
  struct Case {
    int width, height;
    SDL_Rect board;
  };
  SDL_Window* window = platform::sdl::window::Handle();
  for (const Case& c :
       {Case{kWidth, kHeight, {164, 84, 313, 313}},
        Case{1366, 768, {363 + 164, 144 + 84, 313, 313}}, Case{1280, 960, {328, 168, 626, 626}}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    SDL_SetWindowSize(window, c.width, c.height);
    SDL_PumpEvents();
    StartAGame();
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    platform::MouseState state;
    platform::ReadMouse(state);
    platform::device::PollInput();
    EXPECT_TRUE(Same(SDL_GetWindowMouseRect(window), c.board));
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED, 0u);
    ExpectMotionsRead({{c.board.x - 30, c.board.y + c.board.h + 9, 164, 396},
                       {c.board.x + c.board.w / 2, c.board.y, 320, 84}});
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(KeyDown(SDLK_PAUSE));  // ends the pause the focus loss began
    platform::device::PollInput();
    EXPECT_EQ(SDL_GetWindowMouseRect(window), nullptr) << "held without the focus";
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    platform::ReadMouse(state);
    EXPECT_TRUE(Same(SDL_GetWindowMouseRect(window), c.board));
    BackToTheMenu();
    EXPECT_EQ(SDL_GetWindowMouseRect(window), nullptr) << "held in the menu";
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_GRABBED, 0u);
  }
  SDL_SetWindowSize(window, kWidth, kHeight);
  SDL_PumpEvents();
}

// A game pauses when the window loses the focus, and the pointer is let go; in the menu
// nothing pauses.
TEST_F(SdlDevice, LosingTheFocusPausesAGameNotTheMenu) {
  StartAGame();
  BackToTheMenu();
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  platform::device::PollInput();
  EXPECT_FALSE(clock::Paused()) << "the menu paused";

  StartAGame();
  platform::MouseState state;
  platform::ReadMouse(state);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  // What the player does back in the window.
  std::thread hand = Later(50, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), KeyDown(SDLK_PAUSE)});
  const std::uint64_t elapsed = clock::Elapsed();
  const std::uint64_t now = clock::Now();
  platform::device::PollInput();
  hand.join();
  EXPECT_FALSE(clock::Paused());
  // The poll stood still in the pause the focus loss began, until Pause ended it.
  EXPECT_GE((clock::Elapsed() - elapsed) - (clock::Now() - now), 40'000u);
}

// With clicks caught between readings, a click made in the menu is not the next game's.
TEST_F(SdlDevice, ACaughtClickBelongsToTheGameItWasMadeIn) {
  platform::core::SetCatchClicks(true);
  StartAGame();
  BackToTheMenu();
  Push(Button(SDL_BUTTON_LEFT, true));
  Push(Button(SDL_BUTTON_LEFT, false));
  platform::device::PollInput();
  StartAGame();
  platform::MouseState state;
  platform::ReadMouse(state);
  EXPECT_FALSE(state.left) << "the menu's click hit in the game";
  Push(Button(SDL_BUTTON_LEFT, true));
  Push(Button(SDL_BUTTON_LEFT, false));
  platform::ReadMouse(state);
  EXPECT_TRUE(state.left) << "a click between two readings of the game was lost";
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// A finger is the left button where it touches; a second finger is not another pointer.
TEST_F(SdlDevice, AFingerIsTheLeftButtonWhereItTouches) {
  const auto expect_read = [](bool left, int x, int y) {
    platform::MouseState state;
    platform::ReadMouse(state);
    EXPECT_EQ(state.left, left);
    EXPECT_EQ(state.x, x);
    EXPECT_EQ(state.y, y);
  };
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  expect_read(true, 320, 120);
  Push(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  Push(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  Push(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  Push(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
  expect_read(true, 480, 240);
  Push(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
  expect_read(false, 480, 240);
}

// A tick paused in the middle lasts its length plus the pause; the device's clock stood
// still, the time of day ran on, and the click that ended the pause never reached the game.
// The tick is long, so the pause falls in it however slowly a loaded machine runs the hand.
TEST_F(SdlDevice, APauseStopsTheClockInTheMiddleOfAWait) {
  const std::uint64_t now = clock::Now();
  const std::uint64_t elapsed = clock::Elapsed();
  const std::uint64_t time_of_day = clock::TimeOfDayAtZero();
  std::thread hand = Later(30, {KeyDown(SDLK_PAUSE)});
  std::thread click = Later(330, {Button(SDL_BUTTON_LEFT, true)});
  platform::Delay(2000);
  hand.join();
  click.join();
  const std::uint64_t waited = clock::Now() - now;
  const std::uint64_t paused = clock::Elapsed() - elapsed - waited;
  EXPECT_GE(waited, 2'000'000u);
  EXPECT_GE(paused, 250'000u);
  EXPECT_GE(clock::TimeOfDayAtZero() - time_of_day, 250'000u);
  // The two clocks are read a few microseconds apart, at the start and at the end.
  EXPECT_LE(clock::TimeOfDayAtZero() - time_of_day, paused + 100);
  EXPECT_FALSE(clock::Paused());
  platform::MouseState state;
  platform::ReadMouse(state);
  EXPECT_FALSE(state.left) << "the click that ended the pause reached the game";
}

// Keys typed while paused wait for nobody: the game stands still and gets none of them.
TEST_F(SdlDevice, PauseAgainResumesAndTheKeysInBetweenAreDropped) {
  Push(KeyDown(SDLK_PAUSE));
  Push(KeyDown(SDLK_a));
  Push(sdl_testing::Text("a"));
  Push(KeyDown(SDLK_RETURN));
  Push(KeyDown(SDLK_PAUSE));
  platform::device::PollInput();
  EXPECT_FALSE(clock::Paused());
  EXPECT_EQ(platform::core::KeysWaiting(), 0u);
  Push(sdl_testing::Text("b"));
  platform::device::PollInput();
  EXPECT_EQ(platform::core::KeysWaiting(), 1u);
}

// The waits wake for a message in the title to go, though the screen does not change.
TEST_F(SdlDevice, ATitleMessageIsDueAfterItsTwoSeconds) {
  ASSERT_TRUE(platform::SetVideoMode(platform::kGraphicsMode));
  Shown();
  const std::uint64_t before = clock::Elapsed();
  platform::sdl::window::ShowInTitle("captura guardada: zurpiloneros-001.png");
  const std::uint64_t after = clock::Elapsed();
  const std::uint64_t due = platform::sdl::window::NextFrameDue(after);
  EXPECT_GE(due, before + 2'000'000);
  EXPECT_LE(due, after + 2'000'000);
  platform::sdl::window::ShowInTitle("");
}

// While the sound is off the title says so: a message shows over it for its two seconds, and
// F9 again gives the plain title at once.
TEST_F(SdlDevice, F9MutesAndTheTitleSaysSoUntilF9Again) {
  SDL_Window* window = platform::sdl::window::Handle();
  Push(KeyDown(SDLK_F9));
  platform::device::PollInput();
  EXPECT_TRUE(platform::sdl::audio::Muted());
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Zurpiloneros - sin sonido");
  platform::sdl::window::ShowInTitle("captura guardada: zurpiloneros-001.png");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Zurpiloneros - captura guardada: zurpiloneros-001.png");
  platform::Delay(2100);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Zurpiloneros - sin sonido");
  Push(KeyDown(SDLK_F9));
  platform::device::PollInput();
  EXPECT_FALSE(platform::sdl::audio::Muted());
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Zurpiloneros");
  EXPECT_EQ(platform::core::KeysWaiting(), 0u) << "F9 is the window's, not the game's";
}

int quit_requests = 0;
void CountQuit() {
  ++quit_requests;
}

TEST_F(SdlDevice, ClosingTheWindowAndSignalsRunTheQuitHandler) {
  quit_requests = 0;
  platform::SetQuitHandler(CountQuit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  platform::device::PollInput();
  EXPECT_EQ(quit_requests, 1);
  for (int signal : {SIGINT, SIGTERM}) {
    std::raise(signal);
    platform::Delay(1);
  }
  EXPECT_EQ(quit_requests, 3);
}

TEST_F(SdlDevice, BeepAndDelayKeepTheirLength) {
  // With the dummy audio device the tone goes into the speaker's timeline.
  const auto start = platform::device::Now();
  platform::Beep(440, 30);
  platform::Delay(20);
  EXPECT_GE(platform::device::Now() - start, 50'000u);
}

}  // namespace
