/*
 * Runs a microphone take across two threads. A detached capture thread opens the source, polls it,
 * converts what it reads to floats and appends them to a shared buffer. The window thread's pump
 * swaps that buffer out once a frame and feeds it to the recording. The two sides meet only in
 * Shared, where the lock guards the buffer, the format and the end flags, and the state is atomic.
 */
#include "shells/desktop/input/mic_recorder.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/sound/recorder.h"

namespace klshell {

// Everything the capture thread touches; it keeps its own reference, so a
// thread that outlives stop's wait never reads freed memory.
struct MicRecorder::Shared {
  std::unique_ptr<CaptureSource> source;
  std::mutex lock;
  std::condition_variable wake;
  bool stopping = false;  // under lock
  bool ended = false;     // under lock: the thread has closed the source
  CaptureFormat format;   // under lock
  std::vector<float> samples;  // under lock
  std::atomic<int> state{kStarting};
};

namespace {

void capture(std::shared_ptr<MicRecorder::Shared> shared) {
  // Both ways out of the thread end here; without it stop would sit out its whole wait.
  auto finish = [&] {
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->ended = true;
    shared->wake.notify_all();
  };
  CaptureFormat format;
  int error = 0;
  if (!shared->source->open(format, error)) {
    shared->state = error == 1 ? MicRecorder::kDenied : MicRecorder::kNoDevice;
    finish();
    return;
  }
  {
    std::lock_guard<std::mutex> hold(shared->lock);
    // Stored before any samples are, so a pump that takes samples also finds their rate and
    // channels.
    shared->format = format;
  }
  shared->state = MicRecorder::kCapturing;
  std::vector<uint8_t> bytes;
  std::vector<float> floats;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(shared->lock);
      // This wait is both the polling interval and the stop signal: it releases the lock while
      // asleep and a stop cuts it short.
      if (shared->wake.wait_for(hold, std::chrono::milliseconds(MicRecorder::kPollMs),
                                [&] { return shared->stopping; }))
        break;
    }
    bytes.clear();
    floats.clear();
    unsigned frames = 0;
    const bool ok = shared->source->read(bytes, frames);
    if (frames > 0) {
      // Never more frames than the bytes hold, whatever the source said.
      const unsigned whole = unsigned(bytes.size() / (format.blockAlign ? format.blockAlign : 1));
      // With a blockAlign of 8, 1000 bytes hold 125 frames, so a claim of 200 is cut to 125.
      // Converting before taking the lock keeps the window thread's wait short.
      toFloat(format, bytes.data(), frames < whole ? frames : whole, floats);
      std::lock_guard<std::mutex> hold(shared->lock);
      shared->samples.insert(shared->samples.end(), floats.begin(), floats.end());
    }
    // Samples read along with a failure are already stored when the state changes, so a pump that
    // sees the failure also gets the last of them.
    if (!ok) {
      shared->state = MicRecorder::kDeviceFailed;
      break;
    }
  }
  shared->source->close();
  finish();
}

}  // namespace

int MicRecorder::state() const { return shared_ ? shared_->state.load() : kStarting; }

void MicRecorder::start(std::unique_ptr<CaptureSource> source, klu::sound::Recorder* recording) {
  stop();
  if (!source || !recording) return;
  recording_ = recording;
  framesPumped_ = 0;
  auto shared = std::make_shared<Shared>();
  shared->source = std::move(source);
  try {
    std::thread(capture, shared).detach();
  } catch (...) {
    recording->fail(false);
    recording_ = nullptr;
    return;
  }
  shared_ = std::move(shared);
}

void MicRecorder::stop() {
  if (!shared_) return;
  // Moving the reference out makes the recorder idle at once and a second stop a no-op. Being
  // declared before the lock, it keeps the mutex alive until the unlock.
  std::shared_ptr<Shared> shared = std::move(shared_);
  std::unique_lock<std::mutex> hold(shared->lock);
  shared->stopping = true;
  shared->wake.notify_all();
  // A thread stuck in the device beyond the wait keeps its share and ends on its own.
  shared->wake.wait_for(hold, std::chrono::milliseconds(kStopWaitMs), [&] { return shared->ended; });
  shared->samples.clear();
}

void MicRecorder::pump() {
  if (!recording_ && !shared_) return;
  // Read before the samples are taken; the other order could miss samples stored just before a
  // device failure.
  const int now = state();
  if (shared_ && (now == kDenied || now == kNoDevice)) {
    if (recording_) recording_->fail(now == kDenied);
    stop();
    recording_ = nullptr;
    return;
  }
  if (!shared_) {
    recording_ = nullptr;
    return;
  }
  std::vector<float> taken;
  uint32_t rate = 0, channels = 0;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    taken.swap(shared_->samples);
    rate = shared_->format.sampleRate;
    channels = shared_->format.channels;
  }
  if (!recording_ || recording_->state != klu::sound::Recorder::kRecording) {
    stop();
    recording_ = nullptr;
    return;
  }
  bool ok = true;
  if (!taken.empty() && channels != 0) {
    // Samples are interleaved: 960 floats in 2 channels are 480 frames.
    const uint32_t frames = uint32_t(taken.size() / channels);
    ok = recording_->feed(taken.data(), frames, channels, rate);
    framesPumped_ += frames;
  }
  if (now == kDeviceFailed || !ok) {
    if (now == kDeviceFailed && ok) recording_->fail(false);
    stop();
    recording_ = nullptr;
  }
}

bool answerRecordingRequest(const KLUFrame* frame, int* lastRequestId, klu::sound::Recorder* recording,
                            MicRecorder& recorder, CaptureSourceFactory factory, void* context) {
  if (!frame || frame->shellRequestKind != 8 || frame->shellRequest == 0 || !frame->shellRequestText) return false;
  if (lastRequestId && *lastRequestId == int(frame->shellRequest)) return false;
  // Remembered before acting, so the same request seen in later frames does not restart the take.
  if (lastRequestId) *lastRequestId = int(frame->shellRequest);
  if (std::strcmp(frame->shellRequestText, "start") == 0 && recording && factory) {
    recorder.start(factory(context, recording), recording);
  } else {
    recorder.stop();
  }
  return true;
}

}  // namespace klshell
