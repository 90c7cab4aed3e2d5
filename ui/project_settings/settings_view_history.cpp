// The project settings view's edits: each change committed to its own copy
// of the settings, one undo stack over that copy's history and the
// project's (a mark per step says which), the copy kept current with the
// settings changes the project's journal records, and the intensity drag.
#include <algorithm>
#include <cmath>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "ui/project_settings/project_settings_view.h"

namespace klu {

namespace {

constexpr uint8_t kMarkSettings = 1;
constexpr uint8_t kMarkProject = 2;

// Keeps a drag on steps of 0.01: 0.3297 becomes 0.33, so pointer moves that land on the same step
// count as no change in dragIntensity.
double roundHundredths(double v) { return std::round(v * 100) / 100; }

}  // namespace

void ProjectSettingsView::commitChange(const SettingsChange& change) { applyExternalChange(change); }

// The journal is caught up first, so the change lands on the project's latest settings and a
// reread that empties the mark stacks comes before the new mark is pushed. A refused change adds
// no mark and leaves the redo marks alone.
bool ProjectSettingsView::applyExternalChange(const SettingsChange& change) {
  syncFromProject();
  const bool applied = settings.commit({change});
  if (applied) {
    undoMarks.push_back(kMarkSettings);
    redoMarks.clear();
    noteCanUndo = false;
  }
  relayout = redraw = 1;
  return applied;
}

void ProjectSettingsView::undoRedo(bool redo) {
  syncFromProject();
  std::vector<uint8_t>& from = redo ? redoMarks : undoMarks;
  std::vector<uint8_t>& to = redo ? undoMarks : redoMarks;
  bool done = false;
  if (!from.empty() && from.back() == kMarkProject && session) {
    game::AssetRegistry* history = session->assets();
    done = redo ? history->redo() : history->undo();
    if (done) syncFromProject();
  } else {
    done = redo ? settings.redo() : settings.undo();
    if (done) customSize = false;
  }
  // The mark moves only after a step that worked. The stack is checked again because the sync
  // above may have reread the file and cleared both stacks, and a settings step can run with no
  // mark at all.
  if (done && !from.empty()) {
    to.push_back(from.back());
    from.pop_back();
  }
  noteText.clear();
  noteCanUndo = false;
  relayout = redraw = 1;
}

// Picks the history by the top mark as undoRedo does, but does not sync first. With no marks, the
// settings' own stack decides.
bool ProjectSettingsView::canUndo() const {
  if (!undoMarks.empty() && undoMarks.back() == kMarkProject)
    return session && session->assets()->undoGroupCount() > 0;
  return !settings.undoStack.empty();
}

bool ProjectSettingsView::canRedo() const {
  if (!redoMarks.empty() && redoMarks.back() == kMarkProject)
    return session && session->assets()->redoGroupCount() > 0;
  return !settings.redoStack.empty();
}

bool ProjectSettingsView::hasUnseenChanges() const {
  return session && session->assets()->changeCount() != seenChanges;
}

// Needs a session, which syncFromProject has checked. A missing or empty file is read as empty
// text.
void ProjectSettingsView::fullReread() {
  const std::vector<uint8_t>* bytes = session->fileBytes(kSettingsFileName);
  if (bytes && !bytes->empty())
    settings.read(reinterpret_cast<const char*>(bytes->data()), uint32_t(bytes->size()));
  else
    settings.read("", 0);
  undoMarks.clear();
  redoMarks.clear();
  relayout = redraw = 1;
}

// Journal entries are numbered from the project's first change, and the oldest may have been
// dropped. With 10 dropped and 5 kept, end is 15; if 12 were seen, journal[2] to journal[4] are
// read.
void ProjectSettingsView::syncFromProject() {
  if (!session) return;
  game::AssetRegistry* history = session->assets();
  const uint64_t first = history->droppedCount();
  const std::vector<game::AssetChange>& journal = history->journal();
  const uint64_t end = first + journal.size();
  if (end == seenChanges) return;
  // Entries dropped before they were seen cannot be replayed, so the whole file is read instead.
  bool reread = seenChanges < first;
  bool applied = false;
  for (uint64_t i = std::max(first, seenChanges); i < end && !reread; ++i) {
    const game::AssetChange& c = journal[size_t(i - first)];
    if (c.kind != game::kSettingsChange) continue;
    SettingsChange change;
    const std::string text(c.bytes.begin(), c.bytes.end());
    if (!SettingsChange::parse(text, change) || !settings.apply(change)) {
      reread = true;
    } else {
      applied = true;
    }
  }
  // Set after a reread too, so the same entries are not applied again by the next sync.
  seenChanges = end;
  if (reread) {
    fullReread();
  } else if (applied) {
    relayout = redraw = 1;
  }
}

ProjectSettingsView::Track ProjectSettingsView::sliderTrack(const Element& element) const {
  const float inset = touch ? 14 : 9;
  const float start = element.rect.left + inset, end = element.rect.right - inset;
  return {start, end, end - start};
}

void ProjectSettingsView::dragIntensity(const Element& element, float x) {
  if (dragEffect < 0 || dragEffect >= kRenderEffectCount) return;
  const Track track = sliderTrack(element);
  // On a track from 9 to 191, x = 69 gives 60 / 182, or about 0.33. An element narrower than its
  // two insets has no positive length and gives 0 instead of a bad division.
  const float t = track.length > 0 ? std::clamp((x - track.start) / track.length, 0.0f, 1.0f) : 0.0f;
  const double value = roundHundredths(double(t));
  RenderEffect& effect = settings.effects[dragEffect];
  if (value == effect.intensity) return;
  // Shown while the drag lasts; the one change is made when it ends.
  effect.intensity = value;
  ++settings.revision;
  relayout = redraw = 1;
}

void ProjectSettingsView::endIntensityDrag(bool commit) {
  if (dragEffect < 0) return;
  const int effect = dragEffect;
  const double value = settings.effects[effect].intensity;
  // The starting value goes back before the commit, so the whole drag is committed as one change
  // from the value it began with.
  settings.effects[effect].intensity = dragStartIntensity;
  dragEffect = -1;
  if (commit) {
    commitChange(settings.intensityChange(unsigned(effect), std::clamp(value, 0.0, 1.0)));
  } else {
    // The host stores the restored value.
    ++settings.revision;
  }
  relayout = redraw = 1;
}

}  // namespace klu
