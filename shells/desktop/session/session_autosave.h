// The autosave tracker: edits counted in revisions, a save marking the one it
// started from, and when the next automatic save is due: half a second after
// the last edit, never later than 8 s after the first unsaved one, not while a
// save runs or an editor is mid-stroke, and not within 5 s of a failed save.
#pragma once

#include <cstdint>

namespace klshell {

inline constexpr double kAutosaveRetrySeconds = 5.0;
inline constexpr double kAutosaveQuietSeconds = 0.5;
inline constexpr double kAutosaveLongestSeconds = 8.0;

class AutosaveTracker {
 public:
  // An edit at `now`; the revision never wraps onto the saved one.
  void changed(double now);
  void setPaused(bool paused) { paused_ = paused; }
  bool due(double now) const;
  bool dirty() const { return revision_ != savedRevision_; }
  // A save starts: the revision it writes.
  uint32_t begin();
  void saved(uint32_t revision);
  void failed(double now);
  // 1 without a place, else 2 with unsaved edits and 0 without.
  int status(bool hasPlace) const { return !hasPlace ? 1 : dirty() ? 2 : 0; }
  bool saving() const { return savingRevision_ != 0; }

 private:
  uint32_t revision_ = 0, savedRevision_ = 0, savingRevision_ = 0;
  double firstChange_ = 0, lastChange_ = 0, retryAt_ = 0;
  bool paused_ = false;
};

}  // namespace klshell
