// A settings page: a view whose controls are elements carrying the page's
// own action code and argument, added by one helper during its layout and
// handed back to its onAction slot, which dispatches on the code.
#pragma once

#include "ui/view/view.h"

namespace klu {

class SettingsPage : public View {
 public:
  unsigned addRow(int role, int action, int argument, const char* id, const char* label, float left, float top,
                  float right, float bottom, int flags, uint32_t state, int group, bool scrolls);
};

}  // namespace klu
