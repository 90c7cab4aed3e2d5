// The settings pages' row helper: the element carries the page's action,
// argument, state, order group and scroll flag; an element without
// interaction flags is listed but never hit; a scrolling one is hit where
// the scroll moved it and a pinned one where it was placed.
#include <gtest/gtest.h>

#include "ui/settings/settings_page.h"

namespace klu {
namespace {

struct Page : SettingsPage {
  void draw(double) override {}
};

TEST(SettingsPageRows, AddRowFillsThePagesFieldsAndHitsByScrollFlag) {
  Page page;
  page.attach(80, nullptr);
  page.setSize(400, 300);
  const unsigned button = page.addRow(4, 10, 7, "settings.app.x", "X", 10, 10, 110, 40, 1, 0, 3, true);
  const unsigned note = page.addRow(16, 0, 0, "settings.app.note", "Note", 10, 50, 110, 80, 0, 0, 3, true);
  const unsigned pinned = page.addRow(11, 3, 2, "settings.app.tab", "Tab", 200, 10, 300, 40, 1, 0x40, 2, false);
  const Element& b = page.elements[button];
  EXPECT_EQ(b.parent, -1);
  EXPECT_EQ(b.kind, 4);
  EXPECT_EQ(b.command, 10);
  EXPECT_EQ(b.tag, 7);
  EXPECT_EQ(b.group, 3);
  EXPECT_EQ(b.id, elementId("settings.app.x"));
  EXPECT_EQ(page.elements[pinned].flags, 0x40u);
  EXPECT_EQ(page.elements.count(), 3u);
  EXPECT_EQ(page.elements.hitTest(60, 65, 0, 0), -1) << "a row with no interaction flags is never hit";
  EXPECT_EQ(page.elements.hitTest(60, 25, 0, 0), int(button));
  // Scrolled by 20: the scrolling button moved up, the pinned tab stayed.
  EXPECT_EQ(page.elements.hitTest(60, 5, 20, 0), int(button));
  EXPECT_EQ(page.elements.hitTest(250, 25, 20, 0), int(pinned));
  (void)note;
  // The same id text twice gives the same id.
  const uint32_t id = b.id;
  const unsigned twin = page.addRow(4, 10, 8, "settings.app.x", "X again", 10, 100, 110, 130, 1, 0, 3, true);
  EXPECT_EQ(page.elements[twin].id, id);
}

}  // namespace
}  // namespace klu
