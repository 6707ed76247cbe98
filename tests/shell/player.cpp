// player.cpp -- the simulated player: fixture files, reading the screen, reacting to it
#include "tests/shell/player.h"

#include <algorithm>
#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "board/sprites.h"
#include "common/ctes.h"
#include "enemies/sprites.h"
#include "platform/core/core.h"
#include "platform/cp437.h"
#include "platform/sim/sim.h"
#include "tests/support/tempdir.h"

namespace shell_test {
namespace {

// Turns what the simulated machine shows and sounds into keys and clicks for a scripted run. The
// simulator calls Player::React, which classifies the screen, lets the next matching step type its
// keys and, during a game, asks the play function set with OnGame for the mouse. The play
// functions built by HitThen and Climb read enemies, numbers and hit tones back through the
// Player. The data files must be in place before a Player is constructed, because it loads the
// pictures and digits only there. Screen and board readings are kept until the screen generation
// changes.
constexpr int kWidth = platform::kScreenWidth;
constexpr int kScreenPixels = kWidth * platform::kScreenHeight;
constexpr int kNumbersY = 454;
constexpr int kDigitSize = 24;

struct PictureFile {
  Screen screen;
  std::string_view name;
  std::uint8_t fixture_colour;
  // Must be a multiple of 16, because SolidRle writes whole runs of 16 pixels and drops a
  // remainder.
  int fixture_pixels;
};
// The game screen first: it is the background picture with the board drawn over it.
constexpr std::array<PictureFile, 6> kPictureFiles = {{
    {Screen::Game, "fondo.rle", 13, kScreenPixels},
    {Screen::Title, "portada.rle", 2, kScreenPixels},
    {Screen::Story, "historia.rle", 3, kScreenPixels},
    {Screen::Menu, "menu.rle", 11, kWidth * 32},
    {Screen::GameOver, "fin.rle", 4, kScreenPixels},
    {Screen::Finale, "menupas.rle", 5, kScreenPixels},
}};
// The position is the digit's value; NumberAt relies on this order.
constexpr std::array<std::string_view, 10> kDigitFiles = {
    "cero.raw",  "uno.raw",  "dos.raw",   "tres.raw", "cuatro.raw",
    "cinco.raw", "seis.raw", "siete.raw", "ocho.raw", "nueve.raw"};

bool Skipped(const std::vector<std::string_view>& missing, std::string_view name) {
  for (const std::string_view m : missing) {
    if (m == name) return true;
  }
  return false;
}

// A high nibble of 15 means a run of 16 pixels and the low nibble is the colour, so colour 11
// becomes the byte 0xFB. The colour has to stay below 16 or it would spill into the run length.
std::string SolidRle(std::uint8_t colour, int pixels) {
  return std::string(static_cast<std::size_t>(pixels / 16), static_cast<char>(0xF0 | colour));
}

// Each byte is a run of high nibble + 1 pixels in the colour of the low nibble: 0x2B gives three
// pixels of colour 11.
std::vector<std::uint8_t> DecodeRle(const std::string& bytes) {
  std::vector<std::uint8_t> pixels;
  for (const char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    pixels.insert(pixels.end(), byte / 16 + 1, static_cast<std::uint8_t>(byte % 16));
  }
  // Cut to one screen so that Shows never samples below the last row. A shorter file stays short,
  // and only the part it covers is compared.
  if (pixels.size() > kScreenPixels) pixels.resize(kScreenPixels);
  return pixels;
}

// The areas of the game screen drawn over the background picture, which Shows must therefore skip.
// The number strip is excluded over the full width.
bool InsideBoardOrNumbers(int x, int y) {
  const bool board = x >= 161 && x <= 479 && y >= 81 && y <= 399;
  return board || (y >= kNumbersY && y < kNumbersY + kDigitSize);
}

// Compares row by row and stops at the first difference; k = 50 is column 2, row 2 of the block.
// `pixels` must hold 24 * 24 values.
bool BlockShows(int x0, int y0, const std::uint16_t* pixels) {
  for (int k = 0; k < kDigitSize * kDigitSize; ++k) {
    if (sim::Pixel(x0 + k % kDigitSize, y0 + k / kDigitSize) != pixels[k]) return false;
  }
  return true;
}

}  // namespace

void FreshMachine(sim::Options options) {
  // A caller can ask for a shorter limit, but a longer one is lowered to this.
  options.time_limit_ms = std::min<std::uint64_t>(options.time_limit_ms, 20 * 60 * 1000);
  sim::Reset(options);
}

void WriteFixtureFiles(const std::vector<std::string_view>& missing) {
  using testing_support::WriteFile;
  for (const PictureFile& p : kPictureFiles) {
    if (!Skipped(missing, p.name)) WriteFile(p.name, SolidRle(p.fixture_colour, p.fixture_pixels));
  }
  for (std::size_t d = 0; d < kDigitFiles.size(); ++d) {
    if (!Skipped(missing, kDigitFiles[d])) {
      // Starting at colour 1 keeps an area still in colour 0 from reading as the digit zero, and
      // the ten colours 1 to 10 stay clear of the game background's 13.
      WriteFile(kDigitFiles[d], std::string(kDigitSize * kDigitSize, static_cast<char>(d + 1)));
    }
  }
  const std::pair<std::string_view, std::string_view> melodies[] = {
      {"barbq.mus", "0\r\n04_C1\r\n"},
      {"starwars.mus", "0\r\n04_D1\r\n"},
      {"muerto.mus", "0\r\n04_E1 04_F1\r\n"}};
  for (const auto& [name, text] : melodies) {
    if (!Skipped(missing, name)) WriteFile(name, text);
  }
}

std::string_view Name(Screen screen) {
  // Indexed by the enum value, so the order must follow Screen.
  static constexpr std::array<std::string_view, 12> kNames = {
      "console", "title",   "story",      "menu",  "game",     "game over",
      "finale",  "records", "name entry", "delay", "question", "blank"};
  return kNames[static_cast<std::size_t>(screen)];
}

// Rows and columns count from 1. A sprite must match in every pixel, so a square that differs in
// even one is Other; the three spoiled sprites all give the same look.
Look CellLook(std::uint16_t row, std::uint16_t column) {
  static const std::pair<const pantalla::Sprite*, Look> sprites[] = {
      {&pantalla::EmptyCellSprite, Look::Empty},
      {&pantalla::ComputerSprite, Look::Computer},
      {&pantalla::SpoiledComputerSprite2, Look::Spoiled},
      {&pantalla::SpoiledComputerSprite3, Look::Spoiled},
      {&pantalla::SpoiledComputerSprite4, Look::Spoiled},
      {&pantalla::GirlsSprite, Look::Girls},
      {&pantalla::BoysSprite, Look::Boys},
      {&enemigo::EnemySprite, Look::Enemy},
      {&enemigo::BusyEnemySprite, Look::BusyEnemy},
      {&enemigo::SmashedEnemySprite, Look::Smashed}};
  const int x0 = ctes::BoardX + (column - 1) * ctes::CellSize;
  const int y0 = ctes::BoardY + (row - 1) * ctes::CellSize;
  for (const auto& [sprite, look] : sprites) {
    if (BlockShows(x0, y0, sprite->data())) return look;
  }
  return Look::Other;
}

platform::MouseState PointAt(std::uint16_t row, std::uint16_t column, bool left, bool middle,
                             bool right) {
  return {left, middle, right, static_cast<std::uint16_t>(ctes::BoardX + (column - 1) * 24 + 12),
          static_cast<std::uint16_t>(ctes::BoardY + (row - 1) * 24 + 12)};
}

void Type(std::string_view keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The increment in the next line consumes the scan code as well. A '\0' at the very end has no
    // scan code after it and is queued as an ordinary key.
    if (keys[i] == '\0' && i + 1 < keys.size()) {
      sim::QueueExtendedKey(static_cast<std::uint8_t>(keys[++i]));
    } else {
      sim::QueueKey(keys[i]);
    }
  }
}

Player::Player(std::vector<Step> steps) : steps_(std::move(steps)) {
  for (const PictureFile& p : kPictureFiles) {
    if (testing_support::Exists(p.name)) {
      pictures_.push_back({p.screen, DecodeRle(testing_support::ReadFile(p.name))});
    }
  }
  for (const std::string_view name : kDigitFiles) {
    const std::string bytes = testing_support::ReadFile(name);
    // The empty entry keeps the index equal to the digit when a file is missing.
    digits_.emplace_back(bytes.begin(), bytes.end());  // empty for a missing file
  }
  // The bot holds `this`, so the Player must stay alive and in place for as long as the simulator
  // runs.
  sim::SetMouseBot([this](std::uint64_t now_ms) { return React(now_ms); });
}

Player::~Player() {
  EXPECT_EQ(sim::OpenFiles(), 0u) << "files left open when the run ended";
}

bool Player::Shows(const Picture& picture, bool game) const {
  // Two opposite corners of the board must be yellow. The board area is skipped below, so without
  // this check the bare background would pass as a game.
  if (game && (sim::Pixel(161, 81) != ctes::Yellow || sim::Pixel(479, 399) != ctes::Yellow)) {
    return false;
  }
  // With no pixels the loop would find no difference and the picture would match any screen.
  if (picture.pixels.empty()) return false;
  // One pixel in 101 is compared rather than the whole picture.
  for (std::size_t i = 0; i < picture.pixels.size(); i += 101) {
    const int x = static_cast<int>(i % kWidth);
    const int y = static_cast<int>(i / kWidth);
    if (game && InsideBoardOrNumbers(x, y)) continue;
    if (sim::Pixel(x, y) != picture.pixels[i]) return false;
  }
  return true;
}

// Pictures are tried before texts because the fixture menu covers only the top rows: the delay
// screen's text can remain below it and would otherwise be taken for the delay screen itself. A
// graphics screen that matches nothing is Blank.
Screen Player::Classify() const {
  if (!sim::GraphicsMode()) return Screen::Console;
  for (const Picture& picture : pictures_) {
    if (Shows(picture, picture.screen == Screen::Game)) return picture.screen;
  }
  if (sim::TextAt(2, 8, CP437("│        TOP 10 ZURPILONEROS            │"), 12)) {
    return Screen::Records;
  }
  if (sim::TextAt(15, 10, CP437(" Introduce tu nombre jefe : "), 15)) return Screen::NameEntry;
  if (sim::TextAt(10, 15, CP437(" El retardo actual es de "), 7)) return Screen::Delay;
  if (sim::TextAt(10, 10, CP437(" ¿A tí que te gustan los Chicos (Y) o las Chicas (X) ? "), 14)) {
    return Screen::Question;
  }
  return Screen::Blank;
}

// Reads five digits from left to right, 24 pixels apart: 0, 0, 1, 9, 0 builds up 0, 0, 1, 19, 190.
// One unreadable digit makes the whole number none, never a partial value.
std::optional<int> Player::NumberAt(int x) const {
  int value = 0;
  for (int k = 0; k < 5; ++k) {
    std::optional<int> digit;
    for (std::size_t d = 0; d < digits_.size() && !digit; ++d) {
      // Skips digits whose file was missing or has another size, since BlockShows would read past
      // their end.
      if (digits_[d].size() != kDigitSize * kDigitSize) continue;
      if (BlockShows(x + kDigitSize * k, kNumbersY, digits_[d].data())) digit = static_cast<int>(d);
    }
    if (!digit) return std::nullopt;
    value = value * 10 + *digit;
  }
  return value;
}

std::optional<int> Player::LeftNumber() const {
  return NumberAt(185);
}
std::optional<int> Player::TotalNumber() const {
  return NumberAt(490);
}

// Continues from the last tone examined, so each tone is counted once. The total runs over the
// Player's whole life, which is why the play functions subtract the count at their first look.
int Player::Hits() const {
  const std::vector<sim::Tone>& tones = sim::Tones();
  for (; tones_heard_ < tones.size(); ++tones_heard_) {
    const sim::Tone& tone = tones[tones_heard_];
    // Both the frequency and the exact length of 1000 microseconds must fit.
    if (tone.frequency == kChirpHz && tone.end_us - tone.start_us == 1000) ++hits_;
  }
  return hits_;
}

// The reference is to the cached vector, which is refilled by the first call after the screen
// changes.
const std::vector<Look>& Player::Board() const {
  const std::uint64_t generation = platform::core::ScreenGeneration();
  if (generation == board_generation_) return board_;
  board_generation_ = generation;
  board_.clear();
  for (std::uint16_t row = 1; row <= ctes::BoardSize; ++row) {
    for (std::uint16_t column = 1; column <= ctes::BoardSize; ++column) {
      board_.push_back(CellLook(row, column));
    }
  }
  return board_;
}

int Player::Count(Look look) const {
  return static_cast<int>(std::count(Board().begin(), Board().end(), look));
}

std::optional<std::pair<std::uint16_t, std::uint16_t>> Player::VisibleEnemy() const {
  const std::vector<Look>& board = Board();
  for (std::size_t i = 0; i < board.size(); ++i) {
    if (board[i] == Look::Enemy || board[i] == Look::BusyEnemy) {
      // Index 0 is square (1, 1), and index BoardSize is (2, 1).
      return std::pair{static_cast<std::uint16_t>(i / ctes::BoardSize + 1),
                       static_cast<std::uint16_t>(i % ctes::BoardSize + 1)};
    }
  }
  return std::nullopt;
}

std::string Player::SeenText() const {
  std::string text;
  for (const Screen screen : seen_) {
    if (!text.empty()) text += ", ";
    text += Name(screen);
  }
  return text;
}

platform::MouseState Player::React(std::uint64_t now_ms) {
  now_ms_ = now_ms;
  const std::uint64_t generation = platform::core::ScreenGeneration();
  if (generation != screen_generation_) {
    screen_ = Classify();
    screen_generation_ = generation;
  }
  const Screen screen = screen_;
  // Repeated looks at the same screen leave one entry, so seen_ lists changes of screen.
  if (seen_.empty() || seen_.back() != screen) seen_.push_back(screen);
  // One drawing can trigger only one step, so two steps in a row for the same screen need a redraw
  // between them. A step whose `when` fails stays next and is tried again at the following look.
  if (next_ < steps_.size() && steps_[next_].screen == screen && generation != last_generation_ &&
      (!steps_[next_].when || steps_[next_].when())) {
    last_generation_ = generation;
    const Step& step = steps_[next_++];
    // Runs before the keys are queued, so it sees the screen they answer.
    if (step.look) step.look();
    Type(step.keys);
  }
  if (screen == Screen::Game && play_) return play_(*this);
  return PointAt(7, 7);
}

namespace {

// The baseline and the escaped flag live in the returned function and are not reset, so each game
// needs a function of its own.
std::function<platform::MouseState(Player&)> HitThen(int hits, bool escape) {
  return [hits, escape, first = -1, escaped = false](Player& player) mutable {
    if (first < 0) first = player.Hits();
    if (player.Hits() - first >= hits) {
      // The bot keeps being asked after the last hit; the flag lets Escape be typed only once.
      if (escape && !escaped) Type("\x1b");
      escaped = true;
      return PointAt(7, 7);
    }
    const auto enemy = player.VisibleEnemy();
    return enemy ? PointAt(enemy->first, enemy->second, true) : PointAt(7, 7);
  };
}

}  // namespace

std::function<platform::MouseState(Player&)> HitThenEscape(int hits) {
  return HitThen(hits, true);
}

std::function<platform::MouseState(Player&)> HitThenWatch(int hits) {
  return HitThen(hits, false);
}

namespace {

// Running sums of 10, 20, 30, 50 and 80 for levels 1 to 5. There is no entry for level 6, so Climb
// can go no further than that.
constexpr std::array<int, 5> kHitsToLeave = {10, 30, 60, 110, 190};  // summed over the levels

bool IntactLook(Look look) {
  return look == Look::Computer || look == Look::Girls || look == Look::Boys;
}

LevelLog StartLevel(int level, const Player& player, int hits) {
  LevelLog log{.level = level,
               .left = player.LeftNumber(),
               .total = player.TotalNumber(),
               .hits = hits,
               .clean = true};
  for (std::uint16_t row = 1; row <= ctes::BoardSize; ++row) {
    for (std::uint16_t column = 1; column <= ctes::BoardSize; ++column) {
      const Look look = CellLook(row, column);
      const bool inBlock = row >= 3 && row <= 8 && column >= 3 && column <= 8;
      if (IntactLook(look)) ++log.computers;
      // An intact computer outside the block spoils the result just as a spoiled one or an enemy
      // does.
      if (look != Look::Empty && !(IntactLook(look) && inBlock)) log.clean = false;
    }
  }
  return log;
}

}  // namespace

// The state sits in the shared log, so the test can read it while the run goes on and after it
// ends.
std::function<platform::MouseState(Player&)> Climb(int last_level, std::shared_ptr<ClimbLog> log) {
  return [last_level, log](Player& player) {
    if (log->levels.empty()) {
      log->first_hits = player.Hits();
      log->levels.push_back(StartLevel(1, player, 0));
    }
    const int hits = player.Hits() - log->first_hits;
    LevelLog& level = log->levels.back();
    // Zero means there was no earlier look. The gap counts for the level that was last in the log
    // when this look began.
    if (log->last_ms != 0) {
      level.longest_pause_ms = std::max(level.longest_pause_ms, player.now_ms() - log->last_ms);
    }
    log->last_ms = player.now_ms();
    // Has to come before the threshold lookup, which has no entry for level 6.
    if (level.level >= last_level) {
      if (!log->escaped) Type("\x1b");
      log->escaped = true;
      return PointAt(7, 7);
    }
    if (hits >= kHitsToLeave[static_cast<std::size_t>(level.level - 1)]) {
      // An unreadable number is not equal to 0, so the climb waits, without clicking, until a zero
      // is drawn. The push may move the entries and leave `level` dangling, so it must not be used
      // afterwards.
      if (player.LeftNumber() == 0)
        log->levels.push_back(StartLevel(level.level + 1, player, hits));
      return PointAt(7, 7);
    }
    const auto enemy = player.VisibleEnemy();
    return enemy ? PointAt(enemy->first, enemy->second, true) : PointAt(7, 7);
  };
}

}  // namespace shell_test
