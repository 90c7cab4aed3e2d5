/*
 * Drives a window through a scripted scenario and measures it. The first step opens the panes the
 * scenario needs; each further step sends one frame's worth of input and asks for a frame, first
 * unrecorded to warm up, then with the profiler recording. The step after the last frame stops the
 * recording, writes the results and returns false. Input goes through the window's own event and
 * text entry points, so it takes the same route as a person's.
 */
#include "shells/desktop/perf/perf_run.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "shells/desktop/perf/perf_project.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/window/app_window.h"
#include "shells/desktop/window/window_project.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/event.h"

namespace klshell {
namespace {

constexpr int kCodeKind = 1, kSpriteKind = 7;
constexpr uint32_t kLocateStep = 10;
// A stroke is drawn for 90 of every 96 frames. It is released on the next one, and the remaining
// five pass without pointer input.
constexpr uint32_t kStrokeCycle = 96, kStrokeFrames = 90;

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Indices that paneAt refuses are left out, so the list can be shorter than paneCount and its
// positions are not pane indices.
std::vector<PaneSpot> panes(WindowProject& project) {
  std::vector<PaneSpot> out;
  for (int i = 0; i < project.paneCount(); ++i) {
    PaneSpot spot;
    if (project.paneAt(i, &spot)) out.push_back(spot);
  }
  return out;
}

}  // namespace

PerfRun::PerfRun(AppWindow& window, const PerfOptions& options, FILE* out)
    : window_(window),
      scenario_(options.scenario),
      project_(perfProjectName(options.project)),
      csvPath_(options.csvPath),
      warmup_(uint32_t(options.warmupFrames < 0 ? 0 : options.warmupFrames)),
      frames_(uint32_t(options.measuredFrames < 0 ? 0 : options.measuredFrames)),
      out_(out) {
  window_.setProfiler(&profiler_);
}

// The window holds a pointer to this object's profiler, so it is taken back before the member
// goes. The window therefore has to outlive the run.
PerfRun::~PerfRun() { window_.setProfiler(nullptr); }

// With 120 warm-up and 600 measured frames, steps 0 to 119 run unrecorded, recording starts at 120
// before that step's input, and the 721st call reports. The caller has to stop at false, since
// another call would report again.
bool PerfRun::step() {
  if (!setUpDone_) {
    setUpDone_ = true;
    setUp();
  }
  if (scenario_ == "sprite" && steps_ == kLocateStep) locateSpriteCanvas();
  if (steps_ == warmup_) profiler_.setRecording(true);
  if (steps_ < warmup_ + frames_) {
    act(steps_);
    ++steps_;
    return true;
  }
  profiler_.setRecording(false);
  report();
  return false;
}

void PerfRun::setUp() {
  WindowProject* project = window_.project();
  if (project == nullptr) {
    if (out_) std::fprintf(out_, "FAIL the %s project did not open\n", scenario_.c_str());
    return;
  }
  if (scenario_ == "sprite") {
    project->runWorkspaceCommand("workspace.pixel-art");
    project->openFile("big.png");
    project->pollEvents();
  } else if (scenario_ == "code") {
    project->runWorkspaceCommand("workspace.code");
    project->openFile("main.py");
    project->pollEvents();
    PaneSpot code;
    bool found = false;
    for (const PaneSpot& p : panes(*project)) {
      if (p.viewKind == kCodeKind && p.shown) {
        code = p;
        found = true;
      }
    }
    PaneSpot focused;
    // Moves the focus on until the code pane has it. The limit of 8 ends the loop when the pane
    // can't be reached, and the check below then reports the failure.
    for (int i = 0; found && i < 8 && (!project->focusedPane(&focused) || focused.id != code.id); ++i) {
      project->runWorkspaceCommand("pane.focus-next");
      project->pollEvents();
    }
    if (found && project->focusedPane(&focused) && focused.viewKind == kCodeKind && focused.view != nullptr) {
      // Goes to about the middle of the script of at least 5000 lines. The End key then puts the
      // caret behind the line's text, so typing does not split it.
      klu_view_code_go_to(focused.view, 2503, 1);
      KLUEvent e{};
      e.type = klu::kEventKeyDown;
      e.keyCode = klu::kKeyEnd;
      window_.dispatchEvent(e);
      if (out_) {
        std::fprintf(out_, "code pane %.0fx%.0f, %u bytes\n", double(focused.width), double(focused.height),
                     klu_view_code_text(focused.view, nullptr, 0));
      }
    } else if (out_) {
      std::fputs("FAIL no code pane has the keyboard\n", out_);
    }
  } else if (scenario_ == "game") {
    project->runWorkspaceCommand("workspace.debug");
    project->runWorkspaceCommand("run.run");
    project->pollEvents();
    if (out_) std::fprintf(out_, "game state %u\n", unsigned(project->game() ? klu_game_state(project->game()) : 0));
  }
  window_.wantFrame();
}

// Finds the rectangle the strokes are aimed at. The whole pane serves as a fallback, replaced by
// the node "sprite.canvas" of the view's accessibility tree when there is one. If several sprite
// panes are shown, the last one counts.
void PerfRun::locateSpriteCanvas() {
  WindowProject* project = window_.project();
  if (project == nullptr) return;
  for (const PaneSpot& p : panes(*project)) {
    if (p.viewKind != kSpriteKind || !p.shown || p.view == nullptr) continue;
    canvasX_ = p.x;
    canvasY_ = p.y;
    canvasWidth_ = p.width;
    canvasHeight_ = p.height;
    const int count = klu_view_access_build(p.view);
    for (int i = 0; i < count; ++i) {
      KLUAccessNode node{};
      if (!klu_view_access_node(p.view, unsigned(i), &node)) continue;
      if (node.idText != nullptr && std::strcmp(node.idText, "sprite.canvas") == 0) {
        // Node positions are relative to their pane, while pointer events need window positions,
        // so the pane's corner is added.
        canvasX_ = p.x + node.x;
        canvasY_ = p.y + node.y;
        canvasWidth_ = node.width;
        canvasHeight_ = node.height;
        break;
      }
    }
  }
  if (!out_) return;
  std::fprintf(out_, "sprite canvas %.0f,%.0f %.0fx%.0f points\n", double(canvasX_), double(canvasY_),
               double(canvasWidth_), double(canvasHeight_));
  // Without a canvas, the session's files and every pane's kind and visibility are listed, to show
  // whether the picture or the pane was absent.
  if (canvasWidth_ > 0) return;
  std::fputs("FAIL no sprite pane; files:", out_);
  if (ProjectSession* session = project->projectSession()) {
    for (const std::string& name : session->fileNames()) std::fprintf(out_, " %s", name.c_str());
  }
  std::fputs("\n  panes:", out_);
  for (const PaneSpot& p : panes(*project)) std::fprintf(out_, " %u/%u", unsigned(p.viewKind), unsigned(p.shown));
  std::fputs("\n", out_);
}

void PerfRun::pointer(int type, float x, float y, int clicks) {
  KLUEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.clickCount = clicks;
  window_.dispatchEvent(e);
}

// Sends the input of frame n. The scenario "game" has none here and only asks for the next frame.
// The time given to the profiler covers the whole dispatch, including the views' handling of the
// events.
void PerfRun::act(uint32_t n) {
  const double start = seconds();
  if (scenario_ == "sprite" && canvasWidth_ > 0) {
    const float cx = canvasX_ + canvasWidth_ / 2, cy = canvasY_ + canvasHeight_ / 2;
    auto px = [&](double t) { return cx + float(110 * std::sin(1.3 * t)); };
    auto py = [&](double t) { return cy + float(110 * std::sin(1.7 * t + 0.5)); };
    // Two evenly spaced points per frame: frame 10 uses 1.0 and 1.05, frame 11 goes on at 1.1. The
    // curve swings up to 110 points either side of the canvas centre.
    const double t0 = 2.0 * n * 0.05, t1 = (2.0 * n + 1) * 0.05;
    if (n % kStrokeCycle < kStrokeFrames) {
      // Tests pointerDown_ rather than the start of the cycle, because the canvas may be found in
      // the middle of one; the stroke then still opens with a hover and a press.
      if (!pointerDown_) pointer(klu::kEventHover, px(t0), py(t0), 0);
      pointer(pointerDown_ ? klu::kEventPointerDrag : klu::kEventPointerDown, px(t0), py(t0), pointerDown_ ? 0 : 1);
      pointerDown_ = true;
      pointer(klu::kEventPointerDrag, px(t1), py(t1), 0);
    } else if (pointerDown_) {
      pointer(klu::kEventPointerUp, px(t0), py(t0), 0);
      pointerDown_ = false;
    }
  } else if (scenario_ == "code") {
    // One step more than there are characters: the extra one presses Return, and the text starts
    // over on a new line. Characters are sent as single bytes, so typed_ has to stay plain ASCII.
    const size_t i = n % (typed_.size() + 1);
    if (i == typed_.size()) {
      KLUEvent e{};
      e.type = klu::kEventKeyDown;
      e.keyCode = klu::kKeyReturn;
      window_.dispatchEvent(e);
    } else {
      // The window's own text path: the focused view takes the character and the project learns of it.
      window_.onText(typed_.substr(i, 1));
    }
  }
  window_.wantFrame();
  profiler_.addInput(seconds() - start);
}

// Times what saving after a stroke costs, step by step. It runs after the recording has ended, so
// neither its stroke nor its saves enter the measured frames.
void PerfRun::strokeSave() {
  WindowProject* project = window_.project();
  ProjectSession* session = project ? project->projectSession() : nullptr;
  if (session == nullptr || canvasWidth_ <= 0) return;
  for (const PaneSpot& p : panes(*project)) {
    if (p.viewKind != kSpriteKind || !p.shown || p.view == nullptr) continue;
    const float y = canvasY_ + canvasHeight_ / 2, x = canvasX_ + canvasWidth_ / 2;
    // A short stroke right of the centre changes the picture first, so the export works on a fresh
    // edit.
    pointer(klu::kEventHover, x + 3, y, 0);
    pointer(klu::kEventPointerDown, x + 6, y, 1);
    pointer(klu::kEventPointerDrag, x + 9, y, 0);
    pointer(klu::kEventPointerUp, x + 12, y, 0);
    const int generation = klu_view_generation(p.view);
    double t = seconds();
    // The call without a buffer returns the size needed and the second one fills it; the time
    // printed covers both.
    std::vector<char> png(klu_view_image_png(p.view, nullptr, 0));
    const unsigned pngSize = klu_view_image_png(p.view, png.data(), unsigned(png.size()));
    const double pngMs = (seconds() - t) * 1000;
    t = seconds();
    std::vector<char> meta(klu_view_image_meta(p.view, nullptr, 0));
    const unsigned metaSize = klu_view_image_meta(p.view, meta.data(), unsigned(meta.size()));
    const double metaMs = (seconds() - t) * 1000;
    t = seconds();
    session->setFile("big.png", png.data(), pngSize);
    const double setMs = (seconds() - t) * 1000;
    if (out_) {
      std::fprintf(out_,
                   "  a stroke's save: klu_view_image_png %.3f ms (%u bytes), klu_view_image_meta %.3f ms (%u bytes), "
                   "setFile %.3f ms (generation %u)\n",
                   pngMs, pngSize, metaMs, metaSize, setMs, unsigned(generation));
    }
  }
}

void PerfRun::report() {
  // Written even without an output stream; everything after the next line needs one.
  if (!csvPath_.empty()) profiler_.writeCsv(csvPath_);
  if (!out_) return;
  PerfReportContext context;
  context.scenario = scenario_;
  context.project = project_;
  context.warmup = int(warmup_);
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  context.windowWidth = w;
  context.windowHeight = h;
  context.scale = window_.scale();
  context.refreshHz = window_.displayRefreshRate();
  profiler_.report(out_, context);
  // Comes after the profiler's report but before the pane lines below, so the generation printed
  // for a sprite pane includes this extra stroke.
  if (scenario_ == "sprite") strokeSave();
  if (WindowProject* project = window_.project()) {
    for (const PaneSpot& p : panes(*project)) {
      if (p.view == nullptr || (p.viewKind != kSpriteKind && p.viewKind != kCodeKind)) continue;
      // A code view counts its text's edits in its own revision.
      const unsigned generation =
          p.viewKind == kCodeKind ? klu_view_code_revision(p.view) : unsigned(klu_view_generation(p.view));
      std::fprintf(out_, "  %s pane: document generation %u\n", p.viewKind == kSpriteKind ? "sprite" : "code",
                   generation);
    }
  }
  std::fflush(out_);
}

}  // namespace klshell
