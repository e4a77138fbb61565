// The SDL audio output of the mixer. Without a usable device the mixer runs silently on its
// own timer thread at the same rate, so that sounds end and music buffers come back.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "mixer_internal.h"
#include "platform/sound.h"

namespace plat::detail {
namespace {

void SDLCALL FillAudio(void*, Uint8* stream, int len) {
  MixerRender(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(len) / 4u);
}

class SdlAudioDriver : public AudioDriver {
 public:
  bool Start() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      subsystem_ = true;
      SDL_AudioSpec want{};
      want.freq = static_cast<int>(kMixerRate);
      want.format = AUDIO_S16SYS;
      want.channels = 2;
      want.samples = 512;  // about 11 ms
      want.callback = FillAudio;
      SDL_AudioSpec have{};
      device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
      if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        return true;
      }
    }
    std::fprintf(stderr, "zavo: no audio device (%s); sound is silent\n", SDL_GetError());
    if (subsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    running_ = true;
    try {
      timer_ = std::thread([this] { RunSilent(); });
    } catch (...) {
      return false;
    }
    return true;
  }

  void Stop() override {
    if (device_ != 0) {
      SDL_CloseAudioDevice(device_);
      device_ = 0;
    }
    if (subsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      subsystem_ = false;
    }
    running_ = false;
    if (timer_.joinable()) timer_.join();
  }

  // The device (or the silent timer) plays in real time.
  void AwaitPlayedOut(SoundBuffer* voice, uint32_t maxMs) override {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (MixerIsLive(voice) && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  // Renders one period every 10 ms on a monotonic clock, discarding the output.
  void RunSilent() {
    std::vector<int16_t> scratch(static_cast<size_t>(kMixerPeriodFrames) * 2);
    const auto period = std::chrono::microseconds(1000000ull * kMixerPeriodFrames / kMixerRate);
    auto next = std::chrono::steady_clock::now();
    while (running_) {
      MixerRender(scratch.data(), kMixerPeriodFrames);
      next += period;
      const auto now = std::chrono::steady_clock::now();
      if (next < now - period * 10) next = now;  // a long stall is not caught up
      std::this_thread::sleep_until(next);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::atomic<bool> running_{false};
  std::thread timer_;
};

}  // namespace

AudioDriver* MakeSdlAudioDriver() { return new SdlAudioDriver; }

}  // namespace plat::detail
