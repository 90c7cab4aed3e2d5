/*
 * Records from the default input device by letting SDL queue samples, which the caller collects by
 * polling read. open settles the format from what the device really delivers and starts the
 * recording; read then hands out whole frames in that format. The object holds SDL's audio
 * subsystem from construction to destruction, so it can be opened and closed repeatedly.
 */
#include "shells/platform/devices/capture_sdl.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace klshell {

WaveFormat waveFormatOfSdl(uint16_t sdlFormat, unsigned channels, unsigned rate) {
  WaveFormat w;
  w.channels = uint16_t(channels);
  w.sampleRate = rate;
  w.bitsPerSample = uint16_t(SDL_AUDIO_BITSIZE(sdlFormat));
  // Bytes per frame: stereo 32-bit floats give 2 * (32 / 8) = 8.
  w.blockAlign = uint16_t(channels * (w.bitsPerSample / 8));
  const bool little = !SDL_AUDIO_ISBIGENDIAN(sdlFormat);
  if (little && SDL_AUDIO_ISFLOAT(sdlFormat)) w.tag = kWaveFloat;
  else if (little && SDL_AUDIO_ISSIGNED(sdlFormat) && w.bitsPerSample > 8) w.tag = kWavePcm;
  // Unsigned and 8-bit samples keep tag 0 and so are refused.
  return w;
}

SdlCaptureSource::SdlCaptureSource() : audioHeld_(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {}

SdlCaptureSource::~SdlCaptureSource() {
  // The device must be closed before the subsystem it belongs to is released.
  close();
  if (audioHeld_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlCaptureSource::open(CaptureFormat& format, int& error) {
  close();
  error = 0;
  if (!audioHeld_) {
    error = 2;
    return false;
  }
  // With no callback set, SDL queues the recorded samples for SDL_DequeueAudio, which read depends
  // on.
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // The device's own rate, layout and channels: the recording converts.
  device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
  // If opening failed, `have` may say nothing useful, but the device check below refuses it before
  // the format is looked at.
  const WaveFormat wave = waveFormatOfSdl(have.format, have.channels, unsigned(have.freq));
  if (device_ == 0 || !captureFormatOf(&wave, format_)) {
    // SDL cannot tell a refused permission from a missing device.
    error = 2;
    close();
    return false;
  }
  // SDL opens devices paused, so nothing is recorded until this call.
  SDL_PauseAudioDevice(device_, 0);
  format = format_;
  return true;
}

bool SdlCaptureSource::read(std::vector<uint8_t>& bytes, unsigned& frames) {
  frames = 0;
  if (device_ == 0) return false;
  // A stopped device gives false, while a working one with nothing queued gives true and 0 frames.
  if (SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) return false;
  const uint32_t block = format_.blockAlign;
  uint8_t chunk[4096];
  for (;;) {
    const uint32_t queued = SDL_GetQueuedAudioSize(device_);
    // Only whole frames are taken, so channels stay aligned between calls. With 12-byte frames,
    // 1000 queued bytes give 996, and the 4096-byte chunk is used up to 4092; the rest stays
    // queued.
    const uint32_t want = std::min<uint32_t>(queued - queued % block, sizeof chunk - sizeof chunk % block);
    if (want == 0) break;
    const uint32_t got = SDL_DequeueAudio(device_, chunk, want);
    const uint32_t whole = got - got % block;
    // Samples are appended to what `bytes` already holds, whereas `frames` counts this call alone.
    bytes.insert(bytes.end(), chunk, chunk + whole);
    frames += whole / block;
    if (got < want) break;
  }
  return true;
}

void SdlCaptureSource::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

bool microphonePresent() {
  // SDL counts subsystem starts, so this start and quit pair leaves a recording in progress
  // undisturbed.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  const bool present = SDL_GetNumAudioDevices(1) > 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return present;
}

std::unique_ptr<CaptureSource> makeSdlCaptureSource(void*, klu::sound::Recorder*) {
  return std::make_unique<SdlCaptureSource>();
}

}  // namespace klshell
