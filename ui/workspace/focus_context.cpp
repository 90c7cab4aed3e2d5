/*
 * Keeps the run state, shown frame, selected item and file, and raises a counter only when a
 * setter really changes something. changeKey folds the state and item counters a caller follows
 * into one number to compare.
 */
#include <cstdio>
#include <cstring>

#include "ui/workspace/chrome.h"

namespace klu {

int32_t FocusContext::changeKey(unsigned follows) const {
  uint32_t a = (follows & 2) ? stateCounter : 0;
  return int32_t((follows & 1) ? a * 31 + itemCounter : a);
}

void FocusContext::setRunState(unsigned state) {
  if (state > 2 || int32_t(state) == runState) return;
  int32_t old = runState;
  if (state == 2) {
    ++pauseCount;
    if (old == 1) ++runPauses;
  }
  if (old == 0 && state == 1) ++runsStarted;
  // Entering or leaving state 0 clears codeChanged; moving between 1 and 2 keeps it.
  if (old == 0 || state == 0) codeChanged = 0;
  runState = int32_t(state);
  ++stateCounter;
}

void FocusContext::setShownFrame(int32_t frame) {
  if (frame == shownFrame) return;
  shownFrame = frame;
  ++stateCounter;
}

void FocusContext::setItem(int32_t value, const char* text) {
  const char* t = value && text ? text : "";
  // Cut before comparing, or text longer than 63 bytes would count as a change every time.
  char cut[64];
  std::snprintf(cut, sizeof cut, "%s", t);
  if (value == item && std::strcmp(itemText, cut) == 0) return;
  item = value;
  std::memcpy(itemText, cut, sizeof itemText);
  ++itemCounter;
}

void FocusContext::setFile(const char* path) {
  char cut[128];
  std::snprintf(cut, sizeof cut, "%s", path ? path : "");
  if (std::strcmp(file, cut) == 0) return;
  std::memcpy(file, cut, sizeof file);
  ++fileCounter;
}

View* FocusContext::codeViewFor(const std::string& path) const { return owner ? owner->codeViewFor(path) : nullptr; }

}  // namespace klu
