/*
 * Adds the element first, then fills in its action, argument, state, group and scroll mark through
 * the returned index.
 */
#include "ui/settings/settings_page.h"

namespace klu {

unsigned SettingsPage::addRow(int role, int action, int argument, const char* id, const char* label, float left,
                              float top, float right, float bottom, int flags, uint32_t state, int group,
                              bool scrolls) {
  const int index = elements.add(-1, role, id, label, left, top, right, bottom, flags);
  Element& e = elements[unsigned(index)];
  e.command = action;
  e.tag = argument;
  // The element's flags field takes state; the flags parameter went to add().
  e.flags = state;
  e.group = group;
  e.scrolls = scrolls ? 1 : 0;
  return unsigned(index);
}

}  // namespace klu
