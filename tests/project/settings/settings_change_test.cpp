/*
 * Checks the records that describe one edit to the project settings. The settings' own methods
 * make a change holding the value before and after; apply() refuses it when the before value no
 * longer matches, and inverted() gives the change that takes it back. commit() applies a group of
 * changes and keeps it for undo() and redo(). A change also has a text form, a fixed-length JSON
 * array, that must survive a round trip.
 */
#include "project/settings/settings_change.h"

#include <gtest/gtest.h>

#include "project/settings/project_settings.h"
#include "support/json/json_text.h"

namespace {

// Pack b carries an alias and a member the settings don't know, so a test can tell whether a
// removed pack comes back complete.
klu::ProjectSettings withPacks() {
  klu::ProjectSettings s;
  const std::string text = R"({"packs": [{"id": "a"}, {"id": "b", "alias": "bee", "x": [1]}, {"id": "c"}],)"
                           R"( "art": {"style": "pixel", "seed": 4}})";
  EXPECT_TRUE(s.read(text.data(), uint32_t(text.size())));
  return s;
}

std::string packIds(const klu::ProjectSettings& s) {
  std::string ids;
  for (const klu::PackEntry& p : s.packs) ids += p.id;
  return ids;
}

TEST(SettingsChange, TextFormOfATitleChange) {
  klu::ProjectSettings s;
  const klu::SettingsChange c = s.textChange(klu::kFieldTitle, "abc");
  EXPECT_EQ(c.toText(), R"([1,1,0,"","","abc",0,0,0,0,0,0,0,0])");
  klu::SettingsChange back;
  ASSERT_TRUE(klu::SettingsChange::parse(c.toText(), back));
  EXPECT_EQ(back.toText(), c.toText());
}

// The array must have exactly 14 entries, so 13 and 15 are refused. The kind is cut to a whole
// number and wrapped to a byte before it is checked: 265 - 256 = 9 is accepted, while 0 and 10 are
// not.
TEST(SettingsChange, TextFormsThatAreRefusedOrWrapped) {
  struct Case {
    const char* text;
    bool ok;
    int kind;
  };
  const Case cases[] = {
      {R"([1,1,0,"","","abc",0,0,0,0,0,0,0])", false, 0},
      {R"([1,1,0,"","","abc",0,0,0,0,0,0,0,0,0])", false, 0},
      {R"([0,1,0,"","","",0,0,0,0,0,0,0,0])", false, 0},
      {R"([10,1,0,"","","",0,0,0,0,0,0,0,0])", false, 0},
      {R"([265,12,0,"","","",0,0,0,0,0,0,0,0])", true, 9},
      {R"([2.9,"x",1e300,3,null,"",1e300,-1e300,0,0,5,0,0.5,1])", true, 2},
      {"not json", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    klu::SettingsChange out;
    // A refused text must leave the caller's change as it was, which this marker shows.
    out.key = "untouched";
    EXPECT_EQ(klu::SettingsChange::parse(c.text, out), c.ok);
    if (!c.ok) {
      EXPECT_EQ(out.key, "untouched");
      continue;
    }
    EXPECT_EQ(out.kind, c.kind);
  }
  // Entries of the wrong type don't refuse the text: the field given as "x" reads as 0, and the 5
  // in a switch's place reads as true. Sizes out of range stop at the 32-bit limits.
  klu::SettingsChange wide;
  ASSERT_TRUE(klu::SettingsChange::parse(R"([2.9,"x",1e300,3,null,"",1e300,-1e300,0,0,5,0,0.5,1])", wide));
  EXPECT_EQ(wide.widthBefore, INT32_MAX);
  EXPECT_EQ(wide.heightBefore, INT32_MIN);
  EXPECT_EQ(wide.field, 0);
  EXPECT_TRUE(wide.switchBefore);
  EXPECT_EQ(wide.numberAfter, 1);
}

TEST(SettingsChange, NoOpGroupIsNotCommittedAndKeepsRedo) {
  klu::ProjectSettings s;
  ASSERT_TRUE(s.commit({s.textChange(klu::kFieldTitle, "A")}));
  ASSERT_TRUE(s.undo());
  ASSERT_EQ(s.redoStack.size(), 1u);
  // The title is already empty after the undo and 320 by 180 is the default size, so neither
  // change would alter anything.
  EXPECT_FALSE(s.commit({s.textChange(klu::kFieldTitle, ""), s.sizeChange(320, 180)}));
  EXPECT_EQ(s.redoStack.size(), 1u);
  ASSERT_TRUE(s.redo());
  EXPECT_EQ(s.title, "A");
}

TEST(SettingsChange, UndoHistoryHoldsTwoHundredGroupsAndUndoesInReverse) {
  klu::ProjectSettings s;
  // The 201st commit pushes out the oldest group, so the first one left is the change to size 2.
  for (int i = 1; i <= 201; ++i) ASSERT_TRUE(s.commit({s.sizeChange(i, i)}));
  EXPECT_EQ(s.undoStack.size(), 200u);
  EXPECT_EQ(s.undoStack.front().front().widthAfter, 2);

  klu::ProjectSettings t;
  // The second change is written by hand because textChange() would record the present empty title
  // as its before value, while by its turn the title is "one". Undo has to go from two to one and
  // then to empty, the reverse of the order applied.
  ASSERT_TRUE(t.commit({t.textChange(klu::kFieldTitle, "one"), klu::SettingsChange{1, 1, 0, "", "one", "two"}}));
  EXPECT_EQ(t.title, "two");
  ASSERT_TRUE(t.undo());
  EXPECT_EQ(t.title, "");
}

// The removal records the pack's place and its whole JSON text, so its inverse can insert it
// between a and c again with every member.
TEST(SettingsChange, RemovedPackComesBackWhereItStood) {
  klu::ProjectSettings s = withPacks();
  const std::string before = klu::toJsonText(s.packs[1].json);
  const klu::SettingsChange remove = s.removePackChange("b");
  EXPECT_EQ(remove.index, 1);
  ASSERT_TRUE(s.apply(remove));
  EXPECT_EQ(packIds(s), "ac");
  ASSERT_TRUE(s.apply(remove.inverted()));
  EXPECT_EQ(packIds(s), "abc");
  EXPECT_EQ(klu::toJsonText(s.packs[1].json), before);
  EXPECT_EQ(s.packs[1].alias, "bee");
}

TEST(SettingsChange, AddsGoWhereTheirIndexSaysAndMechanicsMustMatchTheirKey) {
  klu::ProjectSettings s = withPacks();
  klu::SettingsChange add = s.addPackChange("d", R"({"id": "other"})");
  // An index past the end appends the pack.
  add.index = 255;
  ASSERT_TRUE(s.apply(add));  // a pack's own id is not compared with the key
  EXPECT_EQ(packIds(s), "abcother");
  // A key that is already present is refused, and so is a text that isn't an object.
  EXPECT_FALSE(s.apply(s.addPackChange("a", R"({"id": "a"})")));
  EXPECT_FALSE(s.apply(s.addPackChange("e", "[1]")));
  EXPECT_FALSE(s.apply(s.addMechanicChange("jump", R"({"id": "run"})")));
  ASSERT_TRUE(s.apply(s.addMechanicChange("jump", R"({"id": "jump"})")));
  // The JSON names no module, so the mechanic's id is used.
  EXPECT_EQ(s.mechanics[0].module, "jump");
  EXPECT_FALSE(s.apply(s.removeMechanicChange("none")));
}

// An empty before text claims the member is absent, and an empty after text removes it. Members
// the settings own, such as sceneSize, can't be changed this way, nor can a path whose parent is
// missing.
TEST(SettingsChange, RawJsonChangesKeepToUnownedMembers) {
  klu::ProjectSettings s = withPacks();
  klu::SettingsChange add = s.jsonChange({"art", "style"}, R"("flat")");
  add.before.clear();
  EXPECT_FALSE(s.apply(add));  // "style" is already there
  const klu::SettingsChange remove = s.jsonChange({"art", "style"}, "");
  EXPECT_EQ(remove.before, R"("pixel")");
  ASSERT_TRUE(s.apply(remove));
  EXPECT_EQ(klu::toJsonText(*s.jsonAt({"art"})), R"({"seed":4})");
  ASSERT_TRUE(s.apply(remove.inverted()));
  EXPECT_EQ(klu::jsonString(*s.jsonAt({"art"}), "style", ""), "pixel");
  EXPECT_FALSE(s.apply(s.jsonChange({"sceneSize"}, R"({"width": 10})")));
  EXPECT_FALSE(s.apply(s.jsonChange({"nothere", "deeper"}, "1")));
  EXPECT_FALSE(s.apply(s.jsonChange({"lesson"}, "{broken")));
  ASSERT_TRUE(s.apply(s.jsonChange({"lesson"}, R"({"step": 1})")));
  // Objects compare by key in any order.
  klu::SettingsChange reordered = s.jsonChange({"lesson"}, "2");
  reordered.before = R"({ "step" : 1 })";
  EXPECT_TRUE(s.apply(reordered));
}

// Intensities are held to 0 to 1 when the change is made. A bad effect index or field still yields
// a change, and it is apply() that refuses it. The render switch belongs to no single effect, so
// its index 3 is recorded as 0.
TEST(SettingsChange, MadeChangesClampAndIgnoreWhatTheyDoNotUse) {
  klu::ProjectSettings s;
  EXPECT_EQ(s.intensityChange(0, 1.7).numberAfter, 1);
  EXPECT_EQ(s.intensityChange(0, -0.2).numberAfter, 0);
  EXPECT_EQ(s.intensityChange(7, 0.3).numberBefore, 0);
  EXPECT_EQ(s.switchChange(klu::kFieldRenderEnabled, 3, false).index, 0);
  EXPECT_TRUE(s.switchChange(klu::kFieldRenderEnabled, 3, false).switchBefore);
  EXPECT_FALSE(s.apply(s.intensityChange(7, 0.3)));
  EXPECT_FALSE(s.apply(s.textChange(9, "x")));
  klu::SettingsChange stale = s.sizeChange(400, 300);
  ASSERT_TRUE(s.apply(s.sizeChange(256, 224)));
  EXPECT_FALSE(s.apply(stale));  // its size before has moved on
  EXPECT_EQ(s.width, 256);
}

}  // namespace
