// The open project's sound through the default output device: SDL's audio
// thread pulls interleaved stereo floats at the core's rate straight from
// klu_game_audio, so the shell converts nothing and never waits on the
// window thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "ui/c_interface/klu_handles.h"

namespace klshell {

class AudioDevice {
 public:
  // The device's buffer in frames: about 23 ms, well under the two game
  // frames of sound the core keeps queued ahead.
  static constexpr unsigned kBufferFrames = 1024;

  AudioDevice() = default;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice() { stop(); }

  // Stops whatever played, then opens the default device on `source`; false
  // (and nothing left open) for a null source or a device that won't open.
  bool start(KLUGame* source);
  // Closes the device; whether it had been running. Harmless when stopped.
  bool stop();
  bool running() const { return running_.load(); }
  // Frames handed to the device since this was made; never reset.
  uint64_t framesPulled() const { return framesPulled_.load(); }

  // SDL's callback: one block of `bytes` bytes for the device.
  static void fill(void* device, uint8_t* stream, int bytes);
  // The block's work while playing: the core's frames, any odd tail zeroed.
  static void pullBlock(KLUGame* source, uint8_t* stream, int bytes);

 private:
  KLUGame* source_ = nullptr;
  uint32_t device_ = 0;  // SDL's device id, 0 when none is open
  bool audioHeld_ = false;
  std::atomic<bool> running_{false};
  std::atomic<uint64_t> framesPulled_{0};
};

}  // namespace klshell
