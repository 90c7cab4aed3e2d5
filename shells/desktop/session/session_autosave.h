// The open project's autosave tracker: the core's (KLUAutosave) held for the
// session, which counts its edits in revisions, marks the one a save started
// from, and says when the next automatic save is due: half a second after
// the last edit, never later than 8 s after the first unsaved one, not while
// a save runs or an editor is mid-stroke, and not within 5 s of a failed save.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/c_interface/workspace/klu_chrome.h"

namespace klshell {

class AutosaveTracker {
 public:
  // An edit at `now`; the revision never wraps onto the saved one.
  void changed(double now) { klu_autosave_changed(t_.get(), now); }
  void setPaused(bool paused) { klu_autosave_set_paused(t_.get(), paused ? 1 : 0); }
  bool due(double now) const { return klu_autosave_due(t_.get(), now) != 0; }
  bool dirty() const { return klu_autosave_dirty(t_.get()) != 0; }
  // A save starts: the revision it writes.
  int32_t begin() { return klu_autosave_begin(t_.get()); }
  void saved(int32_t revision) { klu_autosave_saved(t_.get(), revision); }
  void failed(double now) { klu_autosave_failed(t_.get(), now); }
  // 1 without a place, else 2 with unsaved edits and 0 without.
  int status(bool hasPlace) const { return klu_autosave_status(t_.get(), hasPlace ? 1 : 0); }

 private:
  struct Free {
    void operator()(KLUAutosave* t) const { klu_autosave_destroy(t); }
  };
  std::unique_ptr<KLUAutosave, Free> t_{klu_autosave_create()};
};

}  // namespace klshell
