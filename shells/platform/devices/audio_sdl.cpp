#include "shells/platform/devices/audio_sdl.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "ui/c_interface/game/klu_game_run.h"

namespace klshell {

void AudioDevice::pullBlock(KLUGame* source, uint8_t* stream, int bytes) {
  if (bytes <= 0) return;
  const unsigned frames = unsigned(bytes) / 8;
  if (frames > 0) klu_game_audio(source, reinterpret_cast<float*>(stream), frames);
  const size_t written = size_t(frames) * 8;
  if (written < size_t(bytes)) std::memset(stream + written, 0, size_t(bytes) - written);
}

void AudioDevice::fill(void* device, uint8_t* stream, int bytes) {
  auto* self = static_cast<AudioDevice*>(device);
  // Once stopping, the device only hears silence; it never reads old samples.
  if (!self->running_.load(std::memory_order_acquire)) {
    if (bytes > 0) std::memset(stream, 0, size_t(bytes));
    return;
  }
  pullBlock(self->source_, stream, bytes);
  if (bytes > 0) self->framesPulled_.fetch_add(unsigned(bytes) / 8, std::memory_order_relaxed);
}

bool AudioDevice::start(KLUGame* source) {
  stop();
  if (!source) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audioHeld_ = true;
  source_ = source;
  SDL_AudioSpec want{};
  want.freq = klu_game_sample_rate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the device takes, as the system's mixer would.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    stop();
    return false;
  }
  running_.store(true, std::memory_order_release);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool AudioDevice::stop() {
  const bool was = running_.exchange(false, std::memory_order_acq_rel);
  // Closing waits for the audio thread's current block only: the block
  // never blocks, so the wait is one buffer long at most.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (audioHeld_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioHeld_ = false;
  source_ = nullptr;
  return was;
}

}  // namespace klshell
