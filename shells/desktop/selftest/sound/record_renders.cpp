/*
 * Draws one PNG per scene, each from a starter project written afresh and a window of its own. The
 * loop opens the window, gives it the fake microphone, adds a synthetic sound, lets act press the
 * pane's elements by id, and captures the result. Frames are timed by recordClock, which the
 * record rig shares, so pictures don't depend on the wall clock for their frame times. Here the
 * window does the recording, and the rig is used only for finding and pressing elements.
 */
#include "shells/desktop/selftest/sound/record_renders.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/render_rig.h"
#include "shells/desktop/selftest/sound/record_rig.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_soundbank.h"

namespace klshell {
namespace {

// The name picks the action in act and also becomes part of the PNG's file name. A name that act
// doesn't test for gets the recording scene, as "take" does.
struct Scene {
  const char* name;
  bool dark;
};

const Scene kScenes[] = {{"fx", true}, {"take", true}, {"denied", true}, {"fx-light", false}};
constexpr const char* kFxLabel = "Audio FX, Reverb on \"voice\"";

// 0.6 s of a falling chirp fading out.
std::vector<float> voice() {
  std::vector<float> samples(26460);
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / 44100.0f;
    // The phase is 2π(330t - 120t²), so the pitch heard is its slope, 330 - 240t: 330 Hz at the
    // start and 186 Hz at 0.6 s. The level falls from 0.6 to about 0.1 over the same time.
    samples[i] = std::sin((330.0f - 120.0f * t) * 6.2831855f * t) * 0.6f * std::exp(-3.0f * t);
  }
  return samples;
}

// The window's own frame: it pumps the microphone and answers the bank pane's requests.
void windowStep(RenderRig& rig, AppWindow& window) {
  recordClock += 0.02;
  rig.frameAt(window, recordClock);
  while (window.pumpEvent(0)) {
  }
}

// One picture's action; its label.
std::string act(const Scene& scene, RenderRig& rig, AppWindow& window, RecordRig& r, FakeCaptureDevice& device) {
  const std::string name = scene.name;
  if (name == "fx" || name == "fx-light") {
    // A frame follows each press, so that the effects are laid out before the reverb is looked up
    // by its id.
    r.press("bank.fx-open");
    windowStep(rig, window);
    r.press("bank.fx.reverb");
    windowStep(rig, window);
    return kFxLabel;
  }
  if (name == "denied") {
    // Must be set before the record button is pressed, because the fake source looks at it when it
    // is opened.
    device.refusal = 1;
    if (r.press("bank.add.record")) windowStep(rig, window);
    r.press("bank.record.button");
    // The refusal may take several frames to reach the pane. The wait is bounded at 300 rounds of
    // at least 10 ms, about 3 s, and the picture is taken even if the message never shows.
    for (int round = 0; round < 300; ++round) {
      windowStep(rig, window);
      if (r.exists("bank.record.problem")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "the microphone refused";
  }
  // 96000 frames at 48000 Hz are a 2 s take, handed out in 200 packets of 480 frames.
  device.reset(device.format, 96000, 480, 220, 0.4f, 0);
  if (r.press("bank.add.record")) windowStep(rig, window);
  r.press("bank.record.button");
  windowStep(rig, window);
  for (int round = 0; round < 500 && device.framesFed.load() < 96000; ++round) {
    windowStep(rig, window);
    if (device.framesFed.load() < 96000) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // framesFed counts what was read from the device, not what the pane has received, so one more
  // frame lets the window take in the last packets before the picture.
  windowStep(rig, window);
  return "a take under way, " + std::to_string(device.framesFed.load()) + " frames from the fake";
}

}  // namespace

int runRecordRendersEntry(const ModeCall& call) {
  RenderRig rig = RenderRig::fromArguments(call, 1.5f);
  FILE* out = call.out;
  klu_recorder_set_available(1);
  // A folder of this run's own: runs side by side never open each other's copy.
  const std::string temporary = makeScratchFolder("kelto-record-renders");
  std::vector<uint8_t> starter;
  const std::string copy = temporary + "/record.kelto";
  // Without a scratch folder nothing is read, so no copy is written and the first scene ends the
  // mode through the noProject branch.
  const bool read = !temporary.empty() && readWholeFile(resourcesFolder() + "/StarterPlatformer.kelto", starter);
  // The copy goes first, because only an empty folder can be removed.
  auto tidy = [&] {
    removeFile(copy);
    removeEmptyFolder(temporary);
  };
  const std::vector<float> samples = voice();
  for (const Scene& scene : kScenes) {
    // Each picture starts from the starter as it ships.
    const bool copied = read && writeFileSafely(copy, starter.data(), starter.size(), nullptr);
    std::unique_ptr<AppWindow> window;
    const RenderRig::Opened opened =
        copied ? rig.openWindow(copy, 1440, 900, scene.dark, recordClock, &window) : RenderRig::Opened::noProject;
    // No window and no project end differently: the first returns the rig's own no-device code,
    // the second prints a failure and returns 1.
    if (opened == RenderRig::Opened::noWindow) {
      tidy();
      return rig.noDevice();
    }
    ProjectSession* session = window && window->project() ? window->project()->projectSession() : nullptr;
    if (opened == RenderRig::Opened::noProject || !session) {
      std::fputs("FAIL cannot open the project\n", out);
      klu_recorder_set_available(0);
      tidy();
      return 1;
    }
    FakeCaptureDevice device;
    CaptureFormat f;
    f.sampleRate = 48000;
    f.channels = 2;
    f.bitsPerSample = 32;
    f.validBits = 32;
    f.isFloat = true;
    // 2 channels of 4 bytes each.
    f.blockAlign = 8;
    device.reset(f, 0, 480, 440, 0.5f, 0);
    // The window says what this machine has; the fake microphone stands in for one.
    klu_recorder_set_available(1);
    window->micSource = makeFakeCaptureSource;
    window->micSourceContext = &device;
    // The frame after the command lets the workspace lay out its panes before the bank pane is
    // looked up.
    session->runWorkspaceCommand("workspace.sound");
    windowStep(rig, *window);
    // The recorder is null because the window pumps its own. RecordRig::step uses that pointer, so
    // it must not be called on this rig; windowStep takes its place.
    RecordRig r{session, nullptr, &device, 0};
    if (!bankPane(*session)) {
      std::fputs("FAIL cannot open the project\n", out);
      klu_recorder_set_available(0);
      tidy();
      return 1;
    }
    klu_soundbank_add_recording(r.bank(), "voice", samples.data(), unsigned(samples.size()), 1, 44100);
    windowStep(rig, *window);
    const std::string label = act(scene, rig, *window, r, device);
    windowStep(rig, *window);
    const std::string file = rig.folder + "/record-" + scene.name + ".png";
    int width = 0, height = 0;
    // A failed capture is printed and the loop goes on to the next scene; the exit code comes from
    // rig.finish.
    const bool ok = rig.capture(*window, recordClock, file, &width, &height);
    std::fprintf(out, "%s %s: %s, %s\n", ok ? "ok  " : "FAIL", scene.name, label.c_str(), file.c_str());
    std::fflush(out);
    // The take stops with its window, before the device goes.
    window->close();
  }
  klu_recorder_set_available(0);
  tidy();
  return rig.finish();
}

}  // namespace klshell
