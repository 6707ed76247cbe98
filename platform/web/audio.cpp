// audio.cpp -- the speaker on Web Audio
//
// The desktop's speaker stream, driven at the waits instead of by an audio callback: each
// block holds the samples of the time since the block before, and the page plays the blocks
// one right after the other on the audio clock.
#include "platform/web/audio.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/speaker.h"
#include "platform/web/browser.h"

namespace platform::web::audio {
namespace {

// A tone sounds this long after its time: room for the longest stretch between two waits.
constexpr double kLatencyUs = 30'000.0;
// A shorter stretch waits for the next block.
constexpr double kShortestBlockUs = 5'000.0;
// Blocks go out at least this often while the speaker sounds, well within the latency.
constexpr std::uint64_t kFeedIntervalUs = 8'000;
// After the last tone the speaker's filters ring this long.
constexpr std::uint64_t kTailUs = 50'000;
// After this long in silence the page's audio rests: a running audio context costs a
// little of a core even when it plays nothing.
constexpr std::uint64_t kRestAfterUs = 1'000'000;

struct Output {
  std::optional<platform::core::speaker::SpeakerStream> stream;
  int sample_rate = 0;
  bool sounding = false;
  double fed_until_us = 0;  // the clock time the last block was made at
  std::uint64_t silent_from_us = 0;
  bool resting = false;
  std::vector<float> block;
};

Output output;

bool Ready() {
  if (output.stream) return true;
  output.sample_rate = browser::AudioSampleRate();
  if (output.sample_rate == 0) return false;
  output.stream.emplace(output.sample_rate, kLatencyUs);
  return true;
}

}  // namespace

void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  if (!Ready()) return;
  output.stream->Add({frequency, start, end});
  browser::ReportTone(frequency, start, end);
  if (frequency < platform::core::speaker::kLowestAudibleFrequency || end <= start) return;
  if (!output.sounding) output.fed_until_us = static_cast<double>(start);
  output.sounding = true;
  if (output.resting) browser::RestSound(false);
  output.resting = false;
  const auto heard_until = end + static_cast<std::uint64_t>(kLatencyUs) + kTailUs;
  output.silent_from_us = std::max(output.silent_from_us, heard_until);
}

void Feed(std::uint64_t now) {
  if (!output.sounding && !output.resting && now >= output.silent_from_us + kRestAfterUs) {
    browser::RestSound(true);
    output.resting = true;
  }
  const auto at = static_cast<double>(now);
  if (!output.sounding || at < output.fed_until_us + kShortestBlockUs) return;
  const auto samples =
      static_cast<std::size_t>(std::floor((at - output.fed_until_us) * output.sample_rate / 1e6));
  output.block.resize(samples);
  output.stream->Render(at, output.block);
  browser::PlaySamples(output.block.data(), static_cast<int>(samples));
  output.fed_until_us += static_cast<double>(samples) * 1e6 / output.sample_rate;
  if (now >= output.silent_from_us) output.sounding = false;
}

std::uint64_t NextFeed(std::uint64_t now) {
  if (output.sounding) return now + kFeedIntervalUs;
  return output.resting ? std::numeric_limits<std::uint64_t>::max()
                        : output.silent_from_us + kRestAfterUs;
}

}  // namespace platform::web::audio
