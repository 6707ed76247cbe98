// level_tick.cpp -- whole level-1 games ended by Escape at a chosen tick, timed
#include "tools/measure/level_tick.h"

#include "common/ctes.h"
#include "enemies/enemigo.h"
#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/screen.h"

namespace level_tick {
namespace {

// A game is lost about once in 700 at eleven ticks: ten pairs in a row mean a broken game.
constexpr int kTries = 10;

}  // namespace

Games::Games() {
  pantalla::Init();
  enemigo::Init();
  platform::SetVideoMode(platform::kGraphicsMode);
  bool status = false;
  pantalla::CreateBoard(board_, status);
  for (enemigo::Enemy& enemy : enemies_) enemigo::CreateEnemy(enemy, status);
  records::CreateRecordTable(table_, status);
}

Games::~Games() {
  bool status = false;
  pantalla::FreeBoard(board_, status);
  for (enemigo::Enemy& enemy : enemies_) enemigo::DestroyEnemy(enemy, status);
  records::DestroyRecordTable(table_, status);
  platform::SetVideoMode(platform::kStartupMode);
}

// The game reads one key a tick and drops every key but Escape, so ticks - 1 other keys and
// then Escape end it at that tick.
std::optional<double> Games::GameMs(int ticks) {
  // A player's game starts after the menu's key, outside any run of waits: counted from the
  // previous game's last deadline, a late end of that game would make this one short.
  platform::device::WaitUntil(platform::device::Now() + platform::core::kWaitChainUs);
  for (int tick = 1; tick < ticks; ++tick) platform::core::PushKey('x');
  platform::core::PushKey(ctes::Escape);
  const std::uint64_t start = platform::device::Now();
  juego::PlayGame(board_, enemies_, table_, kGameDelay);
  const std::uint64_t end = platform::device::Now();
  bool lost = false;
  pantalla::AllComputersSpoiled(board_, lost);
  if (!lost) return static_cast<double>(end - start) / 1000.0;
  ++lost_games_;
  // The keys of the ticks it didn't play would end the next games early.
  while (platform::KeyPressed()) platform::ReadKey();
  return std::nullopt;
}

std::optional<double> Games::TickMs(int ticks) {
  for (int tries = 0; tries < kTries; ++tries) {
    const std::optional<double> one = GameMs(1);
    const std::optional<double> longer = GameMs(ticks + 1);
    if (one && longer) return (*longer - *one) / ticks;
  }
  return std::nullopt;
}

}  // namespace level_tick
