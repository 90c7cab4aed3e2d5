// The sound bank's microphone takes: a capture source read on a thread of
// its own, its samples converted to floats there and handed once a frame,
// on the window thread, to the pane's recording. The source is an
// interface so that a fixed signal can stand in for the device.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "shells/desktop/input/capture_format.h"
#include "ui/view/frame_record.h"

namespace klu::sound {
struct Recorder;
}

namespace klshell {

class CaptureSource {
 public:
  virtual ~CaptureSource() = default;
  // Opens and starts the device; on failure `error` is 1 when access was
  // denied, 2 for anything else.
  virtual bool open(CaptureFormat& format, int& error) = 0;
  // Appends every waiting frame (frames x blockAlign bytes); false when the
  // device failed.
  virtual bool read(std::vector<uint8_t>& bytes, unsigned& frames) = 0;
  virtual void close() = 0;
};

using CaptureSourceFactory = std::unique_ptr<CaptureSource> (*)(void* context, klu::sound::Recorder* recording);

class MicRecorder {
 public:
  enum State : int { kStarting = 0, kCapturing = 1, kDenied = 2, kNoDevice = 3, kDeviceFailed = 4 };
  static constexpr int kStopWaitMs = 5000;
  static constexpr int kPollMs = 10;

  MicRecorder() = default;
  MicRecorder(const MicRecorder&) = delete;
  MicRecorder& operator=(const MicRecorder&) = delete;
  ~MicRecorder() { stop(); }

  // Stops a take in progress, then captures from `source` for `recording`.
  void start(std::unique_ptr<CaptureSource> source, klu::sound::Recorder* recording);
  // Ends the capture thread (waiting at most kStopWaitMs) and drops what it
  // held; the recording is forgotten by the next pump.
  void stop();
  // Window thread, once a frame: hands over what was captured.
  void pump();

  bool capturing() const { return shared_ != nullptr; }
  klu::sound::Recorder* recording() const { return recording_; }
  int state() const;
  uint64_t framesPumped() const { return framesPumped_; }

  // What the window thread shares with the capture thread.
  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;  // with the capture thread; null when idle
  klu::sound::Recorder* recording_ = nullptr;
  uint64_t framesPumped_ = 0;
};

// The frame's recording request (kind 8), answered once per id: "start"
// with a recording starts a take from a new source, anything else stops.
bool answerRecordingRequest(const KLUFrame* frame, int* lastRequestId, klu::sound::Recorder* recording,
                            MicRecorder& recorder, CaptureSourceFactory factory, void* context);

}  // namespace klshell
