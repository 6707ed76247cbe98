// chance.cpp -- Random and Randomize over a PCG32 generator, with scripted draws for tests
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>

#include "platform/core/core.h"
#include "platform/core/device.h"
#include "platform/core/internal.h"
#include "platform/system.h"

namespace platform {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;
// Seeds the generator at program start, so draws made before any Randomize are the same in every
// run.
constexpr std::uint64_t kStartSeed = 0x5A75'7270'696C'6F6Eull;

// PCG32 (XSH RR): small, fast and statistically sound.
struct Pcg32 {
  std::uint64_t state = 0;

  explicit Pcg32(std::uint64_t seed) { Seed(seed); }

  // The first step's output is thrown away; the second carries the added seed through the
  // multiplication before any draw uses it.
  void Seed(std::uint64_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    // The mask turns a shift by 32, undefined for this type, into 0 when rotation is 0.
    return (xorshifted >> rotation) | (xorshifted << ((32 - rotation) & 31));
  }
};

struct Chance {
  Pcg32 generator{kStartSeed};
  std::deque<std::uint16_t> script;
  std::optional<std::uint64_t> fixed_seed;
  std::uint64_t last_seed = kStartSeed;
};

Chance chance;

// Lemire's multiply-and-reject: unbiased in 0 .. n - 1.
std::uint16_t Draw(std::uint16_t n) {
  // The high 32 bits are the result, the low 32 decide rejection. For n = 13 the threshold is 2^32
  // mod 13 = 9, so a low half of 0 to 8 is drawn again.
  std::uint64_t product = std::uint64_t{chance.generator.Next()} * n;
  // The threshold is below n, so a low half of n or more needs no division.
  if (static_cast<std::uint32_t>(product) < n) {
    const std::uint32_t threshold = (0u - n) % n;
    while (static_cast<std::uint32_t>(product) < threshold) {
      product = std::uint64_t{chance.generator.Next()} * n;
    }
  }
  return static_cast<std::uint16_t>(product >> 32);
}

// The script must not be empty. A value out of range ends the program rather than being reduced to
// fit.
std::uint16_t ScriptedDraw(std::uint16_t n) {
  const std::uint16_t value = chance.script.front();
  chance.script.pop_front();
  if (value >= n) {
    std::fprintf(stderr, "scripted random draw %u is not below Random(%u)\n", value, n);
    std::abort();
  }
  return value;
}

std::uint64_t TimeOfDaySeed() {
  return device::TimeOfDayAtZero() + device::Now();
}

}  // namespace

std::uint16_t Random(std::uint16_t n) {
  // Uses up neither a scripted value nor a generator step.
  if (n == 0) return 0;
  return chance.script.empty() ? Draw(n) : ScriptedDraw(n);
}

void Randomize() {
  // A fixed seed of 0 counts too, as the optional tells it from none. Any script left stays in
  // force.
  chance.last_seed = chance.fixed_seed ? *chance.fixed_seed : TimeOfDaySeed();
  chance.generator.Seed(chance.last_seed);
}

namespace core {

void ScriptRandom(std::vector<std::uint16_t> draws) {
  chance.script.assign(draws.begin(), draws.end());
}

std::size_t ScriptedDrawsLeft() {
  return chance.script.size();
}
void FixSeed(std::uint64_t seed) {
  // Takes effect at the next Randomize; the running generator is not reseeded here.
  chance.fixed_seed = seed;
}
std::uint64_t LastSeed() {
  return chance.last_seed;
}

void ResetChance() {
  chance = Chance{};
}

}  // namespace core
}  // namespace platform
