// The recording rig of the record modes: a fake microphone read by the
// shell's own recorder through the capture source interface, a recording
// step standing in for the window's frame loop, and the sound bank pane's
// elements pressed by their ids as a screen reader does.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/input/capture_format.h"
#include "shells/desktop/input/mic_recorder.h"
#include "ui/c_interface/klu_handles.h"

namespace klshell {

class ProjectSession;
struct PaneInfo;

// Seconds of the record modes: 1.0 at start, only moving forward.
extern double recordClock;

// One fake microphone and what it has done.
struct FakeCaptureDevice {
  CaptureFormat format;
  uint32_t totalFrames = 0;
  uint32_t framesPerPacket = 480;
  float frequency = 440;
  float amplitude = 0.5f;
  int refusal = 0;  // 1: access denied
  std::atomic<uint32_t> framesFed{0}, opens{0}, closes{0};

  // A new take's device, its counters at 0.
  void reset(const CaptureFormat& f, uint32_t frames, uint32_t packet, float hz, float level, int refused);
};

// The capture source over a fake device, made anew for every take.
std::unique_ptr<CaptureSource> makeFakeCaptureSource(void* device, klu::sound::Recorder* recording);

// The Platformer starter copied to folder/record.kelto and opened in the Sound workspace, 1440 x 900, dark.
std::unique_ptr<ProjectSession> openRecordStarter(const std::string& folder, const KLUPlatform* platform);
// Two frames of the chrome, every shown pane and the overlay, 0.05 s apart, the events answered.
void settleSession(ProjectSession& session);
// The first shown sound bank pane (view kind 21), null without one.
const PaneInfo* bankPane(ProjectSession& session);

struct RecordRig {
  ProjectSession* session = nullptr;
  MicRecorder* recorder = nullptr;
  FakeCaptureDevice* device = nullptr;
  int lastRequest = 0;

  KLUSoundBank* bank();
  KLUView* bankView();
  // One recording step: the recorder pumped, the chrome and the bank pane framed, its request answered.
  void step();
  // Record a Sound… pressed and the recorder's button there.
  bool openRecorder();
  bool press(const char* elementId);
  // Whether the element is there, and enabled when asked through `enabled`.
  bool exists(const char* elementId, bool* enabled = nullptr, std::string* label = nullptr);
};

// The archive's entry into `out`; false (out untouched) when there is none.
bool readZipEntry(const std::vector<uint8_t>& archive, const char* name, std::vector<uint8_t>& out);
// The project's sounds.soundbank entry, after the editors are flushed.
bool bankEntry(ProjectSession& session, const char* name, std::vector<uint8_t>& out);

}  // namespace klshell
