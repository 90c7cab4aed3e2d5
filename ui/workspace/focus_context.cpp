#include <cstdio>
#include <cstring>

#include "ui/workspace/chrome.h"

namespace klu {

int32_t FocusContext::changeKey(unsigned follows) const {
  uint32_t key = 0;
  if (follows & 1) key = key * 31 + itemCounter;
  if (follows & 2) key = key * 31 + stateCounter;
  return int32_t(key);
}

void FocusContext::setRunState(int32_t state, int32_t frame) {
  if (state == 3) state = 0;
  if (state == runState && frame == shownFrame) return;
  if (state == 2 && runState != 2) ++pauseCount;
  if (state == 1 && runState == 0) ++runsStarted;
  if (state == 2 && runState == 1) ++runPauses;
  runState = state;
  shownFrame = frame;
  ++stateCounter;
}

void FocusContext::setItem(int32_t value, const char* text) {
  const char* t = value && text ? text : "";
  if (value == item && std::strncmp(itemText, t, sizeof itemText - 1) == 0) return;
  item = value;
  std::snprintf(itemText, sizeof itemText, "%s", t);
  ++itemCounter;
}

void FocusContext::setFile(const char* path) {
  const char* p = path ? path : "";
  if (std::strncmp(file, p, sizeof file - 1) == 0) return;
  std::snprintf(file, sizeof file, "%s", p);
  ++fileCounter;
}

}  // namespace klu
