// The mechanic page's demo: a game session of its own made from the
// mechanic's test scene and the modules it needs, paced at 30 frames a
// second on its own clock, replaying the recorded input until the person
// plays it, and taking the page's demo settings as they change. Also the
// page's opening and the view's way of adding a mechanic to the project.
#include <algorithm>
#include <cmath>
#include <set>

#include "project/mechanics/add_remove.h"
#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "ui/game_input/game_events.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu {

namespace {

constexpr char kTestFolder[] = "test/";
constexpr char kTestMain[] = "test/main.py";
constexpr char kInputs[] = "test/inputs.json";
// The demo's clock starts from a fixed value and not from the view's time, so each run begins at
// the same reading.
constexpr double kDemoStartClock = 1000.0;

// The values stand in the order of the mechanic's settings, so one index serves the settings,
// demoValues and demoSentValues. A null mechanic gives an empty list.
std::vector<double> settingDefaults(const mechanics::Mechanic* m) {
  std::vector<double> values;
  if (m)
    for (const mechanics::MechanicSetting& s : m->settings) values.push_back(s.defaultValue);
  return values;
}

bool differs(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }

}  // namespace

std::string ProjectSettingsView::addedNote(const std::string& names) {
  const L10nArg args[] = {{"names", false, names.c_str(), 0}};
  char buffer[1024];
  l10n_format(buffer, sizeof buffer, viewText("Added {names}"), args, 1);
  return buffer;
}

// Opening puts the demo settings back to their defaults each time, but a session already built for
// this mechanic is kept, and stepDemo sends it the values that changed. The refusal, the
// confirmation and the tab are cleared only if this mechanic's page was not the one shown.
void ProjectSettingsView::openMechanicPage(const std::string& id) {
  const bool sameShown = page == MechanicDetail && mechanicId == id;
  if (!sameShown) {
    refusalText.clear();
    confirmRemove = 0;
    mechanicTab = 0;
  }
  // This has to be worked out before mechanicId is overwritten, or the comparison would hold for
  // every id.
  const bool keep = id == mechanicId && demoSession != nullptr;
  mechanicId = id;
  demoValues = settingDefaults(packs::findMechanic(id));
  if (!keep) buildDemo();
  showPage(MechanicDetail, "");
}

// This only fills a session with files; stepDemo starts it. If the files have not been read or
// there is no test main, it returns with no session and an empty demoMechanicId, so stepDemo tries
// again on its next call while the page is open.
void ProjectSettingsView::buildDemo() {
  stopDemo();
  const mechanics::Mechanic* m = packs::findMechanic(mechanicId);
  if (!m || !m->filesRead || !packs::findMechanicFile(*m, kTestMain)) return;
  demoSession = std::make_unique<game::Session>();
  demoMechanicId = m->id;
  const std::string folder = kTestFolder;
  for (const packs::PackFile& file : m->archiveFiles) {
    // The recording stays out of the session because the view replays it itself. The other test
    // files lose their folder, so "test/main.py" goes in as "main.py".
    if (file.name.compare(0, folder.size(), folder) != 0 || file.name == kInputs) continue;
    demoSession->putFile(file.name.substr(folder.size()), file.bytes);
  }
  // The modules of the mechanic and of those it needs, each once whatever the cycles.
  std::vector<std::string> work{m->id};
  std::set<std::string> done;
  while (!work.empty()) {
    const std::string id = work.back();
    work.pop_back();
    // If A needs B and B needs A, A is taken and queues B, B is taken and queues A, and that
    // second A is skipped here, which ends the loop. An id that is not registered is passed over.
    if (done.count(id)) continue;
    const mechanics::Mechanic* needed = packs::findMechanic(id);
    if (!needed) continue;
    done.insert(id);
    for (const std::string& path : needed->files)
      if (const packs::PackFile* file = packs::findMechanicFile(*needed, path)) demoSession->putFile(path, file->bytes);
    work.insert(work.end(), needed->requiredMechanics.begin(), needed->requiredMechanics.end());
  }
  uint32_t largest = 0;
  bool touches = false;
  if (const packs::PackFile* inputs = packs::findMechanicFile(*m, kInputs)) {
    DemoInputs recorded = readDemoInputs(inputs->bytes.data(), inputs->bytes.size());
    demoInputs = std::move(recorded.frames);
    demoKeyNames = std::move(recorded.keyNames);
    for (const DemoInputFrame& f : demoInputs) {
      largest = std::max(largest, uint32_t(f.frame));
      touches = touches || f.touchesPresent;
    }
  }
  // Zero or a negative count is treated as not given. The length is then 30 frames past the last
  // recorded one, so a recording ending at frame 90 gives 120, or 30 frames when nothing is
  // recorded.
  const uint32_t testFrames = m->testFrames > 0 ? uint32_t(m->testFrames) : 0;
  if (!demoInputs.empty())
    demoLength = testFrames > 0 ? testFrames : largest + 30;
  else
    demoLength = testFrames > 0 ? testFrames : 30;
  demoPointer = DemoPointer{};
  if (touches) demoSession->markTouchSeen();
  // The modules begin with their own defaults, so these count as already sent and stepDemo passes
  // on only what differs from them.
  demoSentValues = settingDefaults(m);
  // The demo plays without sound.
  demoSession->markSilent();
}

void ProjectSettingsView::addMechanicFromView(const std::string& id) {
  syncFromProject();
  std::string refusal;
  if (!session) {
    refusal = viewText("Open a project to add a mechanic.");
  } else {
    std::vector<std::string> added;
    if (mechanics::add(*session, id, &refusal, &added)) {
      // An add is a new step to undo, so whatever could be redone before it is dropped.
      undoMarks.push_back(2);
      redoMarks.clear();
      syncFromProject();
      std::vector<std::string> names;
      // The names are listed in the reverse of the order reported by the add: b then a reads as "a
      // and b".
      for (auto it = added.rbegin(); it != added.rend(); ++it) names.push_back(mechanicDisplayName(*it));
      setNote("Added {names}", "Undo Adding {names}", names);
      refusalText.clear();
      relayout = redraw = 1;
      return;
    }
  }
  // The page is opened before the refusal is stored, since openMechanicPage clears refusalText
  // when it moves to another page.
  if (!(page == MechanicDetail && mechanicId == id)) openMechanicPage(id);
  refusalText = refusal;
  relayout = redraw = 1;
}

// --- Running ------------------------------------------------------------------------

bool ProjectSettingsView::demoRunning() const { return demoSession && demoSession->runState() == 1; }

// A start time of -1 is what tells stepDemo that the next session has not been started. demoValues
// is left alone, so a restart keeps the settings chosen on the page.
void ProjectSettingsView::stopDemo() {
  demoSession.reset();
  demoPictureReady = false;
  demoMechanicId.clear();
  demoInputs.clear();
  demoKeyNames.clear();
  demoTouches.clear();
  demoHasInput = false;
  demoStartTime = -1;
}

// Called repeatedly with the view's time in seconds, this drops the demo once the page is left,
// builds it if it belongs to another mechanic, starts it, runs the frames that are due and then
// passes on changed settings.
void ProjectSettingsView::stepDemo(double now) {
  if (page != MechanicDetail) {
    if (demoSession) stopDemo();
    return;
  }
  if (mechanicId != demoMechanicId) buildDemo();
  if (!demoSession) return;
  game::Session& demo = *demoSession;
  if (demoStartTime < 0) {
    demoStartTime = now;
    demoClock = kDemoStartClock;
    demo.start(kDemoStartClock);
    demoFrames = 0;
    // The input recorded for frame 1 is given before the first update so that this update can
    // already see it.
    replayDemoInput(1);
    demo.update(kDemoStartClock);
  }
  const double elapsed = std::max(0.0, now - demoStartTime);
  const uint64_t due = uint64_t(std::floor(elapsed * kDemoRate));
  // At most four frames run in one call, so a long pause cannot hold up the interface. With 10 due
  // and none run, four run and the count then jumps to 6, leaving four for the next call.
  for (int step = 0; step < 4; ++step) {
    if (demo.runState() != 1 || demoFrames >= due) break;
    ++demoFrames;
    // Input 1 went in before the first update, so recorded frames are counted ahead of
    // currentFrame: when that reads 0, the next input to give is 2.
    if (!demoHasInput) replayDemoInput(demo.currentFrame() + 2);
    const uint32_t before = demo.currentFrame();
    // One update may not finish a frame, so the clock moves on until the frame number changes,
    // with eight tries at most. The extra microsecond keeps rounding from leaving the clock just
    // short of a frame's time.
    for (int tries = 0; tries < 8 && demo.runState() == 1; ++tries) {
      demoClock += 1.0 / kDemoRate + 0.000001;
      demo.update(demoClock);
      if (demo.currentFrame() != before) break;
    }
  }
  // A caught-up backlog is dropped: the demo never runs ahead of its rate.
  if (demoFrames + 4 < due) demoFrames = uint32_t(due - 4);
  const mechanics::Mechanic* m = packs::findMechanic(demoMechanicId);
  if (!m || demo.runState() != 1) return;
  // A value is marked as sent only when setTune accepts it, so a refused one is tried again on the
  // next call.
  for (size_t i = 0; i < m->settings.size() && i < demoValues.size() && i < demoSentValues.size(); ++i) {
    if (!differs(demoValues[i], demoSentValues[i])) continue;
    const mechanics::MechanicSetting& s = m->settings[i];
    std::string error;
    if (demo.setTune(m->module + "." + s.name, demoValues[i], s.kind == "switch", &error))
      demoSentValues[i] = demoValues[i];
  }
}

void ProjectSettingsView::replayDemoInput(uint32_t frame) {
  if (!demoSession || frame > demoLength) return;
  game::Session& demo = *demoSession;
  for (const DemoInputFrame& f : demoInputs) {
    if (uint32_t(f.frame) != frame) continue;
    for (const auto& [code, down] : f.keys) demo.setKey(code, down != 0);
    if (f.mousePresent) {
      // Parts missing from a recorded frame keep their last value. If one frame sets x to 10 and a
      // later one gives only the button, the pointer stays at x 10.
      if (f.xPresent) demoPointer.x = f.x;
      if (f.yPresent) demoPointer.y = f.y;
      if (f.leftPresent) demoPointer.left = f.left;
      demo.setPointer(demoPointer.x, demoPointer.y, demoPointer.left ? 1u : 0u, true);
    }
    if (f.touchesPresent) {
      // Touch ids are the position plus one. A position that also had a touch last time is sent
      // with 1, a new one with 0, and one that has gone with 2 at its last place. Going from two
      // touches to one sends 1 for id 1 and 2 for id 2, so demoTouches may be replaced only after
      // both loops.
      for (size_t j = 0; j < f.touches.size(); ++j)
        demo.setTouch(uint32_t(j + 1), f.touches[j].x, f.touches[j].y, demoTouches.size() > j ? 1 : 0);
      for (size_t k = f.touches.size(); k < demoTouches.size(); ++k)
        demo.setTouch(uint32_t(k + 1), demoTouches[k].x, demoTouches[k].y, 2);
      demoTouches = f.touches;
    }
  }
}

// Once a picture with at least one drawing command has come, the answer stays true until stopDemo
// clears it, and nothing more is rendered here.
bool ProjectSettingsView::demoReady() {
  if (!demoPictureReady && demoRunning()) {
    const KLUGamePicture* picture = demoSession->render();
    if (picture && picture->commandCount > 0) {
      demoPictureReady = true;
      redraw = 1;
    }
  }
  return demoPictureReady;
}

bool ProjectSettingsView::demoEvent(const KLUEvent* e) {
  if (page != MechanicDetail || !demoSession || !demoPictureReady || demoRect.right <= demoRect.left) return false;
  const float left = demoRect.left, right = demoRect.right;
  // demoRect is kept in page coordinates, so the scroll is taken off before it is compared with
  // the event's position.
  const float top = demoRect.top - scrollY, bottom = demoRect.bottom - scrollY;
  const bool inside = e->x >= left && e->x < right && e->y >= top && e->y < bottom;
  game::Session& demo = *demoSession;
  switch (e->type) {
    case kEventPointerDrag:
    case kEventHover:
    case kEventPointerUp:
    case kEventPointerCancel: {
      if (!demoHasInput) return false;
      game::handleEvent(demo, e, left, top, right - left, bottom - top);
      // A release or cancel outside the picture still reaches the demo, so it is not left with a
      // button held, but false lets the page handle it as well.
      return inside || e->type == kEventPointerDrag || e->type == kEventHover;
    }
    case kEventKeyDown:
    case kEventKeyUp:
      if (!demoHasInput) return false;
      // Escape gives the input back to the page and is not passed to the demo. The recorded input
      // then goes on from the current frame.
      if (e->type == kEventKeyDown && e->keyCode == kKeyEscape) {
        demoHasInput = false;
        redraw = 1;
        return true;
      }
      // Combinations with the primary modifier are left for the page's own shortcuts.
      if (e->modifiers & kModPrimary) return false;
      game::handleEvent(demo, e, left, top, right - left, bottom - top);
      return true;
    case kEventPointerDown:
      // A press elsewhere ends the person's play but is not consumed, so the control under it
      // still gets it.
      if (!inside) {
        if (demoHasInput) {
          demoHasInput = false;
          redraw = 1;
        }
        return false;
      }
      if (!demoHasInput) {
        demoHasInput = true;
        focusId = 0;
        redraw = 1;
      }
      game::handleEvent(demo, e, left, top, right - left, bottom - top);
      return true;
    default:
      return false;
  }
}

// One arrow key of a pair is enough to show both arrows of that direction, and repeated names are
// shown once. The keys left, space, a and mouse give the two horizontal arrows, Space, A and the
// mouse, in that order.
std::string ProjectSettingsView::demoInputSummary() const {
  bool horizontal = false, vertical = false, mouse = false;
  std::vector<std::string> kept;
  for (const std::string& name : demoKeyNames) {
    if (name.empty()) continue;
    if (name == "up" || name == "down") {
      vertical = true;
      continue;
    }
    if (name == "left" || name == "right") {
      horizontal = true;
      continue;
    }
    if (name == "mouse") {
      mouse = true;
      continue;
    }
    std::string text = name;
    if (name == "space") text = viewText("Space");
    else if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') text = std::string(1, char(name[0] - 32));
    if (std::find(kept.begin(), kept.end(), text) == kept.end()) kept.push_back(text);
  }
  std::vector<std::string> parts;
  std::string arrows;
  auto addArrow = [&](const char* a) {
    if (!arrows.empty()) arrows += ' ';
    arrows += a;
  };
  if (horizontal) {
    addArrow("\xE2\x86\x90");
    addArrow("\xE2\x86\x92");
  }
  if (vertical) {
    addArrow("\xE2\x86\x91");
    addArrow("\xE2\x86\x93");
  }
  if (!arrows.empty()) parts.push_back(arrows);
  parts.insert(parts.end(), kept.begin(), kept.end());
  if (mouse) parts.push_back(viewText("the mouse"));
  return joinNames(parts);
}

}  // namespace klu
