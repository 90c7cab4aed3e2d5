/*
 * Times autosaves by comparing revision counters: edits advance one, a finished save records the
 * revision it wrote, and a failure sets a retry time.
 */
#include "shells/desktop/session/session_autosave.h"

#include <algorithm>

namespace klshell {

void AutosaveTracker::changed(double now) {
  if (!dirty()) firstChange_ = now;
  ++revision_;
  if (revision_ == savedRevision_) ++revision_;
  lastChange_ = now;
}

bool AutosaveTracker::due(double now) const {
  if (!dirty() || saving() || paused_) return false;
  return now >= std::max(retryAt_, std::min(firstChange_ + kAutosaveLongestSeconds, lastChange_ + kAutosaveQuietSeconds));
}

uint32_t AutosaveTracker::begin() {
  savingRevision_ = revision_ == 0 ? 1 : revision_;
  return revision_;
}

void AutosaveTracker::saved(uint32_t revision) {
  savingRevision_ = 0;
  retryAt_ = 0;
  savedRevision_ = revision;
  // Edits made during the save are still unsaved, so their longest wait restarts from the latest
  // edit.
  if (revision != revision_) firstChange_ = lastChange_;
}

void AutosaveTracker::failed(double now) {
  savingRevision_ = 0;
  retryAt_ = now + kAutosaveRetrySeconds;
}

}  // namespace klshell
