// audio.cpp -- the speaker on the SDL audio device
//
// Beeps are queued with their times on the device clock; the callback places them on its
// stream a latency behind the clock, so what sounds is decided by the time stamps, never by
// when a callback happens to run.
//
// Through a long silence the device is closed (see audio_idle.h). Opening and closing are
// done by a worker thread of ours, as either can take tens of milliseconds (a sound server,
// SDL's thread joined) and the game must not wait for them; tones asked for meanwhile wait in
// the stream.
#include "platform/sdl/audio.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>

#include "platform/core/speaker.h"
#include "platform/sdl/audio_idle.h"
#include "platform/sdl/clock.h"

namespace platform::sdl::audio {
namespace {

struct Stream {
  std::mutex mutex;
  std::optional<core::speaker::SpeakerStream> speaker;  // none: no sound for the run
};

// kNone: not started, or no device. The others as the worker makes them; only the worker
// stores kOpening, kOpen and kClosing.
enum class State { kNone, kClosed, kOpening, kOpen, kClosing };

struct Worker {
  std::mutex mutex;  // taken before the stream's, never after
  std::condition_variable wake;
  std::optional<AudioIdle> idle;
  bool stop = false;
  std::thread thread;
};

Stream stream;
Worker worker;
std::atomic<State> state = State::kNone;
// Elapsed() when a tone last sounded or waited, or the player last gave input.
std::atomic<std::uint64_t> wanted = 0;
std::atomic<bool> muted = false;
std::atomic<Listener> listener = nullptr;
std::atomic<int> sample_rate = 0;  // of the device open
SDL_AudioDeviceID device = 0;      // the worker's

void Render(std::span<float> out) {
  const std::lock_guard lock(stream.mutex);
  stream.speaker->Render(static_cast<double>(clock::Now()), out);
  if (!stream.speaker->Silent()) wanted = clock::Elapsed();
  if (muted) std::fill(out.begin(), out.end(), 0.0f);
}

// Paused, the stream stands still with the clock: the tone it was sounding goes on after.
void Callback(void*, Uint8* bytes, int length) {
  const std::span<float> out(reinterpret_cast<float*>(bytes),
                             static_cast<std::size_t>(length) / sizeof(float));
  if (clock::Paused()) {
    std::fill(out.begin(), out.end(), 0.0f);
  } else {
    Render(out);
  }
  if (const Listener listen = listener) listen(out, sample_rate);
}

// A tone held by a pause sounds no more than silence does.
bool Sounding() {
  const std::lock_guard lock(stream.mutex);
  return stream.speaker && !stream.speaker->Silent() && !clock::Paused();
}

void OpenDevice(std::unique_lock<std::mutex>& lock) {
  state = State::kOpening;
  lock.unlock();
  SDL_AudioSpec wanted_spec{};
  wanted_spec.freq = kSampleRate;
  wanted_spec.format = AUDIO_F32SYS;
  wanted_spec.channels = 1;
  wanted_spec.samples = kBlockSamples;
  wanted_spec.callback = Callback;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID opened =
      SDL_OpenAudioDevice(nullptr, 0, &wanted_spec, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  {
    const std::lock_guard stream_lock(stream.mutex);
    if (opened == 0) {
      stream.speaker.reset();
    } else {
      stream.speaker->Restart(got.freq);
      sample_rate = got.freq;
    }
  }
  if (opened != 0) SDL_PauseAudioDevice(opened, 0);
  lock.lock();
  device = opened;
  worker.idle->Opened(opened != 0);
  state = opened == 0 ? State::kNone : State::kOpen;
}

// A tone or input that comes once kClosing is stored asks for the device again; one that came
// before it is seen here, and the device stays open.
void CloseDevice(std::unique_lock<std::mutex>& lock) {
  state = State::kClosing;
  if (worker.idle->Next(clock::Elapsed(), wanted, Sounding()) != AudioIdle::Step::kClose) {
    state = State::kOpen;
    return;
  }
  lock.unlock();
  SDL_CloseAudioDevice(device);
  lock.lock();
  device = 0;
  worker.idle->Closed();
  state = State::kClosed;
}

void Sleep(std::unique_lock<std::mutex>& lock) {
  const std::optional<std::uint64_t> look_at = worker.idle->LookAt();
  if (!look_at) {
    worker.wake.wait(lock);
    return;
  }
  const std::uint64_t now = clock::Elapsed();
  if (*look_at > now) worker.wake.wait_for(lock, std::chrono::microseconds(*look_at - now));
}

void Work() {
  std::unique_lock lock(worker.mutex);
  while (!worker.stop) {
    switch (worker.idle->Next(clock::Elapsed(), wanted, Sounding())) {
      case AudioIdle::Step::kOpen:
        OpenDevice(lock);
        break;
      case AudioIdle::Step::kClose:
        CloseDevice(lock);
        break;
      case AudioIdle::Step::kWait:
        Sleep(lock);
        break;
    }
  }
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
  state = State::kNone;
}

// The worker takes no signal: they go to the game's thread, whose waits they cut short. Its
// name tells it apart in a list of threads.
void StartWorker() {
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  worker.thread = std::thread(Work);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_setname_np(worker.thread.native_handle(), "speaker-worker");
}

}  // namespace

void Open() {
  if (worker.thread.joinable()) return;
  {
    const std::lock_guard lock(stream.mutex);
    stream.speaker.emplace(kSampleRate, kLatencyUs);
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  worker.idle.emplace(driver != nullptr && std::string_view(driver) == "disk");
  worker.stop = false;
  state = State::kClosed;
  Wake();  // the device is opened at the start, ready for the first sound
  StartWorker();
}

void Close() {
  if (!worker.thread.joinable()) return;
  {
    const std::lock_guard lock(worker.mutex);
    worker.stop = true;
  }
  worker.wake.notify_one();
  worker.thread.join();
  const std::lock_guard lock(stream.mutex);
  stream.speaker.reset();
}

void Wake() {
  wanted = clock::Elapsed();
  const State now = state;
  if (now != State::kClosed && now != State::kClosing) return;
  {
    const std::lock_guard lock(worker.mutex);
    if (worker.idle) worker.idle->Ask();
  }
  worker.wake.notify_one();
}

bool DeviceOpen() {
  return state == State::kOpen;
}

void Listen(Listener listen) {
  listener = listen;
}

void SetMuted(bool mute) {
  muted = mute;
}

bool Muted() {
  return muted;
}

void AddTone(std::uint16_t frequency, std::uint64_t start, std::uint64_t end) {
  {
    const std::lock_guard lock(stream.mutex);
    if (!stream.speaker) return;
    stream.speaker->Add({frequency, start, end});
  }
  Wake();
}

}  // namespace platform::sdl::audio
