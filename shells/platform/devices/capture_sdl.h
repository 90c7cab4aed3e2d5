// The default microphone through an SDL capture device, in the device's own
// sample layout: SDL is asked to change nothing, and a layout the recorder
// does not take is refused rather than converted.
#pragma once

#include <cstdint>
#include <memory>

#include "shells/desktop/input/capture_format.h"
#include "shells/desktop/input/mic_recorder.h"

namespace klshell {

// SDL's audio format word in WAVEFORMATEX's terms: signed little-endian
// integers as PCM, 32-bit little-endian floats as float, anything else
// with no tag.
WaveFormat waveFormatOfSdl(uint16_t sdlFormat, unsigned channels, unsigned rate);

class SdlCaptureSource : public CaptureSource {
 public:
  // SDL's audio is started here, on the window thread that makes the source,
  // since SDL counts its subsystems' users without a lock.
  SdlCaptureSource();
  ~SdlCaptureSource() override;
  bool open(CaptureFormat& format, int& error) override;
  bool read(std::vector<uint8_t>& bytes, unsigned& frames) override;
  void close() override;

 private:
  uint32_t device_ = 0;
  bool audioHeld_ = false;
  CaptureFormat format_;
};

// Whether SDL knows a capture device: the sound bank offers recording only then.
bool microphonePresent();
// The factory the window passes to answerRecordingRequest.
std::unique_ptr<CaptureSource> makeSdlCaptureSource(void* context, klu::sound::Recorder* recording);

}  // namespace klshell
