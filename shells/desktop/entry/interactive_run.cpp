/*
 * Runs the window from its options to the exit code. The options decide first whether this is a
 * plain interactive run, a self-test, a performance run or a timed one; then a project may be
 * handed to a running instance, and otherwise the window is made and a single loop draws frames,
 * waits for events and steps the self-test or the measurement. The loop lives as long as the
 * window has a handle, so whatever ends the run does it by closing the window. The report stream
 * may be null throughout, and its users test for that.
 */
#include "shells/desktop/entry/interactive_run.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/base/instance_channel.h"
#include "shells/desktop/selftest/live_window_self_test.h"
#include "shells/desktop/base/mode_output.h"
#include "shells/desktop/entry/qa_channel.h"
#include "shells/desktop/entry/option_reading.h"
#include "shells/desktop/perf/perf_project.h"
#include "shells/desktop/perf/perf_run.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/dialogs/message_box_zenity.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/platform/devices/window_sdl.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/klu_app.h"

namespace klshell {
namespace {

// One name serves both the hand-off and the listening channel; if the two differed, a second start
// would not reach the first.
constexpr const char* kInstanceChannelName = "Tolvane.Kelto.Shell";
constexpr int kHandOffTimeoutMs = 5000;

// While a frame is wanted again and again, frames come at most this often.
constexpr int kFrameIntervalMs = 16;

// False when the encoder gives nothing or the file cannot be written; the callers here go on
// without the picture.
bool writePicture(const std::string& path, const std::vector<uint32_t>& rgba, int width, int height) {
  std::vector<uint8_t> png = klu::encodePng(rgba.data(), width, height);
  return !png.empty() && writeFileSafely(path, png.data(), png.size(), nullptr);
}

// At quit-after: the window's captures, then the status line.
void finishQuitAfter(AppWindow& window, const RunValues& run, FILE* stream) {
  if (!run.captureDir.empty()) {
    ensureFolder(run.captureDir);
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    if (window.captureWindow(&rgba, &w, &h)) writePicture(run.captureDir + "/" + run.tag + "-window.png", rgba, w, h);
    if (window.renderOffscreen(&rgba, &w, &h)) {
      writePicture(run.captureDir + "/" + run.tag + "-offscreen.png", rgba, w, h);
    }
  }
  if (stream != nullptr) {
    std::fprintf(stream, "window: %s, %u panes, audio %s (%llu frames pulled), renderer %s\n", window.showing(),
                 window.paneCount(), window.audioRunning() ? "running" : "off",
                 static_cast<unsigned long long>(window.audioFramesPulled()), window.rendererName().c_str());
    std::fflush(stream);
  }
}

// After the last measured frame: the window's last frame kept when asked, the window and the package gone.
void finishPerf(AppWindow& window, const RunValues& run, const std::string& package) {
  if (!run.captureDir.empty()) {
    ensureFolder(run.captureDir);
    std::vector<uint32_t> rgba;
    int w = 0, h = 0;
    const std::string path = run.captureDir + "/perf-" + run.perf.scenario + ".png";
    if (window.captureWindow(&rgba, &w, &h)) writePicture(path, rgba, w, h);
  }
  // The window goes first, as it was opened on this package. The package is the copy
  // readWindowOptions named in the temporary folder, not the project the person gave.
  window.close();
  removeFile(package);
}

FILE* openRunStream(const RunValues& run) {
  FILE* stream = nullptr;
  if (!run.logPath.empty()) stream = std::fopen(run.logPath.c_str(), "w");
  // A self-test or performance run falls back to standard output when there is no log or it cannot
  // be opened; other runs then have no stream.
  if (stream == nullptr && (run.selfTest || !run.perf.scenario.empty()) && standardOutputIsOpen()) stream = stdout;
  return stream;
}

// A window needs a display, unless a video driver of SDL's own (offscreen) was asked for.
bool hasDisplay(const EnvLookup& env) {
  return !envText(env, "DISPLAY").empty() || !envText(env, "WAYLAND_DISPLAY").empty() ||
         !envText(env, "SDL_VIDEODRIVER").empty();
}

// Takes the pointer by reference and nulls it, so a second call does nothing. Standard output is
// flushed but left open for the rest of the process.
void closeStream(FILE*& stream) {
  if (stream == nullptr) return;
  std::fflush(stream);
  if (stream != stdout) std::fclose(stream);
  stream = nullptr;
}

}  // namespace

int runInteractive(int argc, char** argv, bool languageGiven, const EnvLookup& env) {
  // A self-test's report may be standard output; a game's log() lines
  // reach its console all the same.
  keepCoreOutputOffStandardOutput();
  RunValues run;
  WindowOptions options = readWindowOptions(argc, argv, languageGiven, env, &run, temporaryFolder());
  FILE* stream = openRunStream(run);
  // A negative value means that neither on nor off was asked for, and the feature is left as it
  // is.
  if (options.accountFeature >= 0) klu_set_feature("account", options.accountFeature);
  bool perf = !run.perf.scenario.empty();
  if (perf) {
    const std::string& s = run.perf.scenario;
    if (s != "code" && s != "sprite" && s != "game") {
      if (stream) std::fprintf(stream, "FAIL unknown --perf scenario '%s' (code, sprite, game)\n", s.c_str());
      closeStream(stream);
      return 2;
    }
    if (!preparePerfProject(s, run.perf.project, options.projectPath, stream)) {
      if (stream) std::fprintf(stream, "FAIL the %s project could not be written\n", s.c_str());
      closeStream(stream);
      return 2;
    }
  }
  // The features switched on below, the hand-off and the instance channel hang on this flag, so
  // tests, timed runs and measurements neither reach a running instance nor answer as one.
  bool interactive = options.mainWindow && !run.selfTest && run.quitAfter == 0 && !perf;
  // A self-test's report is its lines: it never waits on a dialog.
  options.reportsByLines = run.selfTest;
  options.liveMcp = options.accounts = options.whatsNew = options.updates = interactive;

  // "--perf" and "--new-instance" open their own window whatever runs.
  if (interactive && !options.projectPath.empty() && !run.newInstance) {
    // Zero ends this run with code 0 before a window is made; any other result goes on to open the
    // project here.
    if (handOff(kInstanceChannelName, options.projectPath, kHandOffTimeoutMs) != 0) return 0;
  }

  // Asked after the hand-off, so a start without a display can still pass its project to a running
  // instance.
  if (!hasDisplay(env)) {
    std::fputs("kelto: there is no display to open the window on (DISPLAY is not set); kelto --help lists the modes "
               "that need none\n",
               stream != nullptr ? stream : stderr);
    closeStream(stream);
    return 2;
  }
  AppWindow window(options);
  std::string error;
  if (!window.create(&error)) {
    if (stream != nullptr) {
      std::fputs("FAIL  the window or its renderer could not be made\n", stream);
      // Without a stream the person gets a dialog, and standard error is the last resort when the
      // dialog cannot be shown.
      closeStream(stream);
    } else if (!showZenityMessage("Kelto", window.projectRefused() ? error : "Kelto could not open its window.", true)) {
      std::fprintf(stderr, "Kelto could not open its window: %s\n", error.c_str());
    }
    if (perf) removeFile(options.projectPath);
    return 2;
  }

  InstanceChannel channel;
  if (interactive) {
    window.setInstanceChannel(&channel);
    // The loop may be waiting in pumpEvent without a time limit, so a request has to wake it to be
    // noticed.
    channel.listen(kInstanceChannelName, window.instanceHandler(), [] { SdlWindow::wake(); });
  }

  ChannelServer qa;
  if (options.qaChannel) {
    std::string path = qaSocketPath(processId());
    if (!path.empty() && qa.listen(path, kQaMark, kQaMaxBytes, [] { SdlWindow::wake(); }))
      window.setQaChannel(&qa, [&window](const ChannelRequest& r) { return handleQaMessage(window, r); });
  }

  std::unique_ptr<LiveWindowSelfTest> selfTest;
  bool selfTestFailed = false;
  if (run.selfTest) selfTest = std::make_unique<LiveWindowSelfTest>(window, run.captureDir, run.tag, stream);

  std::unique_ptr<PerfRun> perfRun;
  if (perf) perfRun = std::make_unique<PerfRun>(window, run.perf, stream);

  uint64_t start = monotonicMilliseconds();
  uint64_t lastFrame = 0;
  int quitAfter = run.quitAfter;
  while (window.hasHandle()) {
    bool wanted = window.wantsFrame();
    uint64_t now = monotonicMilliseconds();
    if (wanted && now - lastFrame >= uint64_t(kFrameIntervalMs)) {
      window.renderFrame();
      lastFrame = now;
      // Stepped once per drawn frame; false means the measurement is over. The run is dropped
      // before finishPerf because that closes the window it refers to.
      if (perfRun && !perfRun->step()) {
        perfRun.reset();
        finishPerf(window, run, options.projectPath);
        break;
      }
      // Asked again, as drawing may have settled the wish for a frame or raised a new one.
      wanted = window.wantsFrame();
    }
    // A self-test and a timed run need regular turns even when no event comes; otherwise -1 waits
    // without limit.
    int timeout = quitAfter > 0 || selfTest ? 15 : -1;
    // No input comes: the window still wakes when a view asked to be drawn again (a code check, the caret).
    const int wake = window.msUntilWake();
    if (wake >= 0 && (timeout < 0 || wake < timeout)) timeout = wake;
    if (wanted) {
      // The wait is cut to what is left of the frame interval. With a frame drawn at 1000 and the
      // time now 1006, 16 - 6 leaves 10 ms, unless the timeout is already shorter; at 1020 the
      // result is -4, which becomes 0.
      int untilNext = kFrameIntervalMs - int(monotonicMilliseconds() - lastFrame);
      timeout = untilNext < 0 ? 0 : (timeout < 0 || untilNext < timeout ? untilNext : timeout);
    }
    // Waits once for the first event and then empties the queue without waiting, so a burst of
    // input is handled before the next frame.
    if (window.pumpEvent(timeout)) {
      while (window.pumpEvent(0)) {
      }
    }
    if (selfTest && !selfTest->step()) {
      // The count is read before the test object is dropped, as the exit code needs it after the
      // loop.
      selfTestFailed = selfTest->failureCount() > 0;
      selfTest.reset();
    }
    // The handle is checked again because an event or a test step in this same turn may have
    // closed the window.
    if (quitAfter > 0 && window.hasHandle() && monotonicMilliseconds() - start >= uint64_t(quitAfter)) {
      finishQuitAfter(window, run, stream);
      window.close();
      quitAfter = 0;
    }
  }
  closeStream(stream);
  // Both channels close before SDL is shut down, since their callbacks wake its event loop.
  channel.close();
  qa.close();
  SdlWindow::shutDown();
  return selfTestFailed ? 1 : 0;
}

}  // namespace klshell
