// speaker_stream.cpp -- the speaker's stream on a real SDL audio driver (SDL_AUDIODRIVER): its
// callbacks logged, hits played at the game's pace, and what came out of the callbacks
// Usage: speaker_stream [hits [after-silence]]. Prints "name value" lines. After-silence plays
// each hit through the game's own audio module once a silence has closed its device.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/speaker.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/clock.h"
#include "tools/measure/hit_scan.h"

namespace {

namespace audio = platform::sdl::audio;
namespace clock = platform::sdl::clock;

struct Callback {
  double now_us;
  std::size_t first_sample;
};

// The stream as the game's audio device drives it, with a log of every callback and of its
// samples.
struct Logged {
  std::mutex mutex;
  std::optional<platform::core::speaker::SpeakerStream> stream;
  std::vector<Callback> callbacks;
  std::vector<float> capture;
  int sample_rate = 0;
};

Logged logged;

void Render(void*, Uint8* bytes, int length) {
  const std::span<float> out(reinterpret_cast<float*>(bytes),
                             static_cast<std::size_t>(length) / sizeof(float));
  const std::lock_guard lock(logged.mutex);
  const auto now = static_cast<double>(clock::Now());
  logged.callbacks.push_back({now, logged.capture.size()});
  logged.stream->Render(now, out);
  logged.capture.insert(logged.capture.end(), out.begin(), out.end());
}

// What the game's audio module played, logged as Render logs its own stream.
void Listened(std::span<const float> block, int sample_rate) {
  const std::lock_guard lock(logged.mutex);
  logged.callbacks.push_back({static_cast<double>(clock::Now()), logged.capture.size()});
  logged.capture.insert(logged.capture.end(), block.begin(), block.end());
  logged.sample_rate = sample_rate;
}

void AddToLogged(const platform::core::speaker::Tone& tone) {
  const std::lock_guard lock(logged.mutex);
  logged.stream->Add(tone);
}

void AddToAudio(const platform::core::speaker::Tone& tone) {
  audio::AddTone(tone.frequency, tone.start, tone.end);
}

// Five chained 1 ms tones, as the game's Beep sends them; returns the time of the first.
std::uint64_t Hit(void (*add)(const platform::core::speaker::Tone&)) {
  std::uint64_t start = clock::Now();
  const std::uint64_t first = start;
  for (const std::uint16_t frequency : {440, 540, 640, 540, 440}) {
    add({frequency, start, start + 1000});
    start += 1000;
    clock::SleepUntil(start);
  }
  return first;
}

double At(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

void Print(const char* name, double value) {
  std::printf("%s %.3f\n", name, value);
}

// The time a sample was handed to the device: its callback's, plus its place in the block at
// the pace the callbacks kept.
double HandedOverUs(std::size_t sample, double sample_us) {
  const auto after = std::upper_bound(
      logged.callbacks.begin(), logged.callbacks.end(), sample,
      [](std::size_t s, const Callback& callback) { return s < callback.first_sample; });
  const Callback& callback = *(after - 1);
  return callback.now_us + static_cast<double>(sample - callback.first_sample) * sample_us;
}

// The pace the callbacks kept, and the clock time one sample stood for.
double ReportCallbacks(int sample_rate) {
  std::vector<double> periods;
  for (std::size_t i = 1; i < logged.callbacks.size(); ++i) {
    periods.push_back(logged.callbacks[i].now_us - logged.callbacks[i - 1].now_us);
  }
  const Callback& first = logged.callbacks.front();
  const Callback& last = logged.callbacks.back();
  const double sample_us =
      (last.now_us - first.now_us) / static_cast<double>(last.first_sample - first.first_sample);
  Print("sample_rate", sample_rate);
  Print("block_us", 1e6 * static_cast<double>(logged.callbacks[1].first_sample) / sample_rate);
  Print("callback_min_us", At(periods, 0.0));
  Print("callback_median_us", At(periods, 0.5));
  Print("callback_max_us", At(periods, 1.0));
  Print("consumed_fast_percent", 100.0 * (1e6 / sample_rate / sample_us - 1.0));
  return sample_us;
}

void ReportHits(const std::vector<std::uint64_t>& beeps, int sample_rate, double sample_us) {
  const hit_scan::Scan scan = hit_scan::Find(logged.capture, sample_rate);
  std::vector<double> latency_ms;
  for (const std::size_t sample : scan.hits) {
    const double sounded = HandedOverUs(sample, sample_us);
    const auto beep = std::upper_bound(beeps.begin(), beeps.end(), sounded);
    if (beep != beeps.begin()) latency_ms.push_back((sounded - *(beep - 1)) / 1000.0);
  }
  Print("hits", static_cast<double>(beeps.size()));
  Print("hits_whole", static_cast<double>(scan.hits.size()));
  Print("hits_apart", static_cast<double>(scan.hits_apart));
  Print("other_sounds", static_cast<double>(scan.other_sounds));
  Print("latency_min_ms", At(latency_ms, 0.0));
  Print("latency_median_ms", At(latency_ms, 0.5));
  Print("latency_max_ms", At(latency_ms, 1.0));
}

// Only a driver that opened a device is named: without one there are no figures.
void PrintDriver() {
  std::printf("driver %s\n", SDL_GetCurrentAudioDriver());
}

// Each hit after a silence that has closed the game's audio device: the first sound of it
// waits for the device to open again. The device's pace is not followed across its closes,
// so a sample stands for its nominal time.
int HitsAfterSilence(int hits) {
  audio::Listen(Listened);
  audio::Open();
  // A device that will not open is not asked again.
  for (int look = 0; look < 500 && !audio::DeviceOpen(); ++look) {
    clock::SleepUntil(clock::Now() + 10'000);
  }
  if (!audio::DeviceOpen()) {
    std::fprintf(stderr, "speaker_stream: the audio device did not open\n");
    audio::Close();
    return 1;
  }
  PrintDriver();
  std::vector<std::uint64_t> beeps;
  for (int hit = 0; hit < hits; ++hit) {
    while (audio::DeviceOpen()) clock::SleepUntil(clock::Now() + 10'000);
    beeps.push_back(Hit(AddToAudio));
  }
  clock::SleepUntil(clock::Now() + 200'000);
  audio::Close();
  SDL_Quit();
  ReportHits(beeps, logged.sample_rate, 1e6 / logged.sample_rate);
  return 0;
}

// Hits at the game's pace on a device opened as the game opens it, its stream logged.
int HitsAtTheGamesPace(int hits) {
  SDL_AudioSpec wanted{};
  wanted.freq = audio::kSampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = audio::kBlockSamples;
  wanted.callback = Render;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    std::fprintf(stderr, "speaker_stream: %s\n", SDL_GetError());
    return 1;
  }
  PrintDriver();
  logged.stream.emplace(got.freq, audio::kLatencyUs);
  logged.capture.reserve(static_cast<std::size_t>(got.freq) * (hits / 5 + 10));
  SDL_PauseAudioDevice(device, 0);

  // A second for the stream to settle, then hits 60 to 140 ms apart, at every phase of the
  // callbacks.
  clock::SleepUntil(clock::Now() + 1'000'000);
  std::vector<std::uint64_t> beeps;
  for (int hit = 0; hit < hits; ++hit) {
    beeps.push_back(Hit(AddToLogged));
    clock::SleepUntil(clock::Now() + 60'000 + (hit * 37'013) % 80'000);
  }
  clock::SleepUntil(clock::Now() + 200'000);
  SDL_CloseAudioDevice(device);
  SDL_Quit();
  ReportHits(beeps, got.freq, ReportCallbacks(got.freq));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int hits = argc > 1 ? std::atoi(argv[1]) : 100;
  const bool after_silence = argc > 2 && std::string_view(argv[2]) == "after-silence";
  clock::Start();
  if (SDL_Init(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "speaker_stream: %s\n", SDL_GetError());
    return 1;
  }
  return after_silence ? HitsAfterSilence(hits) : HitsAtTheGamesPace(hits);
}
