// The autosave tracker behind KLUAutosave: when an open project's edits are
// due to be saved, and the revisions a save marks as written.
#include <algorithm>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"

namespace {

// A burst of edits is saved this long after its last edit,
constexpr double kQuietSeconds = 0.5;
// and a long stream of edits no later than this after its first.
constexpr double kLongestSeconds = 8.0;

bool dirty(const KLUAutosave& t) { return t.revision != t.savedRevision; }

// The counter moves on through its whole range; signed overflow is left to unsigned arithmetic.
int32_t nextRevision(int32_t revision) { return int32_t(uint32_t(revision) + 1u); }

}  // namespace

KLUAutosave* klu_autosave_create(void) {
  return klu::capi::guarded(static_cast<KLUAutosave*>(nullptr), [] { return new KLUAutosave{}; });
}

void klu_autosave_destroy(KLUAutosave* tracker) { delete tracker; }

void klu_autosave_changed(KLUAutosave* t, double now) {
  if (!t) return;
  if (!dirty(*t)) t->firstChange = now;
  t->revision = nextRevision(t->revision);
  if (t->revision == t->savedRevision) t->revision = nextRevision(t->revision);
  t->lastChange = now;
}

void klu_autosave_set_paused(KLUAutosave* t, int paused) {
  if (t) t->paused = paused != 0;
}

int klu_autosave_due(KLUAutosave* t, double now) {
  if (!t || !dirty(*t) || t->savingRevision != 0 || t->paused) return 0;
  const double at = std::max(t->retryAt, std::min(t->firstChange + kLongestSeconds, t->lastChange + kQuietSeconds));
  return now >= at ? 1 : 0;
}

int klu_autosave_dirty(KLUAutosave* t) { return t && dirty(*t) ? 1 : 0; }

int klu_autosave_begin(KLUAutosave* t) {
  if (!t) return 0;
  t->savingRevision = t->revision == 0 ? 1 : t->revision;
  return t->revision;
}

void klu_autosave_saved(KLUAutosave* t, int revision) {
  if (!t) return;
  t->savingRevision = 0;
  t->retryAt = 0;
  t->savedRevision = revision;
  // Edits made while the save ran wait from the newest of them.
  if (revision != t->revision) t->firstChange = t->lastChange;
}

void klu_autosave_failed(KLUAutosave* t, double now) {
  if (!t) return;
  t->savingRevision = 0;
  t->retryAt = now + KLU_AUTOSAVE_RETRY;
}

int klu_autosave_status(KLUAutosave* t, int hasLocation) {
  if (!hasLocation) return 1;
  return t && dirty(*t) ? 2 : 0;
}
