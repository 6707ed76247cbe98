// hit_scan.cpp -- finds the hit chirps in a capture of the speaker's sound
#include "tools/measure/hit_scan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/core/speaker.h"

namespace hit_scan {
namespace {

using platform::core::speaker::Speaker;

constexpr std::uint16_t kChirp[] = {440, 540, 640, 540, 440};
// Quieter than this is silence; closer than this to the rendering is the same sound.
constexpr float kQuiet = 1e-4f;
constexpr float kSame = 2e-3f;
// After this much silence (in ms) the speaker's filters are at rest again.
constexpr int kRestMs = 10;
// The tones of one hit stand apart when the game's thread is held up between its beeps (a
// loaded machine, a frame presented in a wait): by half a second at the most.
constexpr int kApartMs = 500;
// The sample after a chirp tells how it ended: in silence or in the next chirp.
constexpr std::size_t kFollowUp = 1;

struct Cursor {
  std::span<const float> capture;
  std::size_t at;
};

// In samples: the first tone's shortest and longest, and the longest silence between tones;
// and whether the next chirp follows on at once, rather than silence.
struct Lengths {
  std::size_t shortest;
  std::size_t longest;
  std::size_t apart_limit;
  bool next_chained;
};

// The largest difference from the capture of `count` samples of the frequency, from `at` on;
// advances the speaker.
float Render(Speaker& speaker, std::uint16_t frequency, Cursor& cursor, std::size_t count) {
  float worst = 0.0f;
  for (std::size_t i = 0; i < count; ++i, ++cursor.at) {
    const float expected = speaker.Next(frequency);
    if (cursor.at >= cursor.capture.size()) return std::numeric_limits<float>::infinity();
    worst = std::max(worst, std::abs(cursor.capture[cursor.at] - expected));
  }
  return worst;
}

// Follows the speaker through silence while the capture stays silent, for `limit` samples at
// most; returns how many it followed.
std::size_t FollowSilence(Speaker& speaker, Cursor& cursor, std::size_t limit) {
  std::size_t quiet = 0;
  for (; quiet < limit && cursor.at < cursor.capture.size(); ++quiet) {
    Cursor probe = cursor;
    Speaker after = speaker;
    if (Render(after, 0, probe, 1) > kSame) break;
    speaker = after;
    cursor = probe;
  }
  return quiet;
}

struct Match {
  Speaker speaker;
  Cursor cursor;
  bool apart = false;
};

// Tries the chirp's tones from `tone` on, from where the match stands. The first tone may last
// 0.9 to 1.15 ms; each later one a sample more or less than the first (the device's learnt rate
// may move on between two callbacks). They may stand apart by `apart_limit` samples at most.
std::optional<Match> MatchTones(Match match, std::size_t tone, std::size_t first_length,
                                const Lengths& lengths) {
  if (tone == std::size(kChirp)) {
    // What comes next tells a whole last tone from a longer one: silence, or the next chirp.
    Speaker after = match.speaker;
    Cursor next = match.cursor;
    const std::uint16_t follow_up = lengths.next_chained ? kChirp[0] : 0;
    if (Render(after, follow_up, next, kFollowUp) > kSame) return std::nullopt;
    return match;
  }
  if (tone > 0) {
    const std::size_t gap = FollowSilence(match.speaker, match.cursor, lengths.apart_limit);
    if (gap == lengths.apart_limit) return std::nullopt;
    match.apart = match.apart || gap > 0;
  }
  const std::size_t shortest = tone == 0 ? lengths.shortest : first_length - 1;
  const std::size_t longest = tone == 0 ? lengths.longest : first_length + 1;
  for (std::size_t length = shortest; length <= longest; ++length) {
    Match next = match;
    if (Render(next.speaker, kChirp[tone], next.cursor, length) > kSame) continue;
    if (auto whole = MatchTones(next, tone + 1, tone == 0 ? length : first_length, lengths)) {
      return whole;
    }
  }
  return std::nullopt;
}

// Tries a whole chirp at the cursor; on a match the speaker and the cursor stand after it.
bool MatchChirp(Speaker& speaker, Cursor& cursor, int sample_rate, Scan& scan) {
  Lengths lengths{static_cast<std::size_t>(std::lround(0.9e-3 * sample_rate)),
                  static_cast<std::size_t>(std::lround(1.15e-3 * sample_rate)),
                  static_cast<std::size_t>(kApartMs * sample_rate / 1000), false};
  // Silence after the last tone first: a chained next chirp could also take a last tone cut
  // a sample short.
  auto whole = MatchTones({speaker, cursor}, 0, 0, lengths);
  if (!whole) {
    lengths.next_chained = true;
    whole = MatchTones({speaker, cursor}, 0, 0, lengths);
  }
  if (!whole) return false;
  scan.hits.push_back(cursor.at);
  if (whole->apart) ++scan.hits_apart;
  speaker = whole->speaker;
  cursor = whole->cursor;
  return true;
}

}  // namespace

Scan Find(std::span<const float> capture, int sample_rate) {
  Scan scan;
  const auto rest = static_cast<std::size_t>(kRestMs * sample_rate / 1000);
  std::size_t quiet = rest;
  for (std::size_t i = 0; i < capture.size();) {
    if (std::abs(capture[i]) <= kQuiet) {
      ++quiet;
      ++i;
      continue;
    }
    if (quiet < rest) {  // the rest of a sound that was not a chirp
      quiet = 0;
      ++i;
      continue;
    }
    // A sound from rest: chirps, each followed by silence or by the next chirp.
    Speaker speaker(sample_rate);
    Cursor cursor{capture, i};
    bool whole = true;
    while (whole) {
      whole = MatchChirp(speaker, cursor, sample_rate, scan);
      if (!whole || FollowSilence(speaker, cursor, rest) == rest) break;
    }
    if (!whole) ++scan.other_sounds;
    quiet = whole ? rest : 0;
    i = std::max(cursor.at, i + 1);
  }
  return scan;
}

}  // namespace hit_scan
