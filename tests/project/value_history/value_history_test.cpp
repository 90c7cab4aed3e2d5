// The value history: which frames count as changes of a module value, tracks
// that appear and disappear, too-large values, the trim to the kept frames
// and a restart.
#include "project/value_history/value_history.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/value_history/value_text.h"
#include "tests/project/value_history/history_game.h"

namespace klu::game {
namespace {

using kelto_script::Value;
using testing::HistoryGame;

// A change is judged on bits, not on ==. So 0.0 to -0.0 counts although the two compare equal, and
// a NaN that stays does not although it never equals itself. A str is compared by its characters,
// while a list made anew counts as a change even when empty.
TEST(ValueHistory, ChangesAreTheFramesWhoseValueDiffersBitForBit) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<Value(HistoryGame&, uint32_t frame)> value;  // the value at frames 1 to 4
    // The frames expected as changes, in rising order; frame 1 is never among them, since it has
    // no earlier value to differ from.
    std::vector<uint32_t> changes;
  };
  const Case cases[] = {
      {"an int that stays", [](HistoryGame&, uint32_t) { return Value::from_int(5); }, {}},
      {"an int that counts", [](HistoryGame&, uint32_t f) { return Value::from_int(f); }, {2, 3, 4}},
      {"0.0 then -0.0", [](HistoryGame&, uint32_t f) { return Value::from_float(f < 3 ? 0.0 : -0.0); }, {3}},
      {"the same NaN", [nan](HistoryGame&, uint32_t) { return Value::from_float(nan); }, {}},
      {"a bool that flips once", [](HistoryGame&, uint32_t f) { return Value::from_bool(f == 4); }, {4}},
      {"a Vector2 whose y moves", [](HistoryGame&, uint32_t f) { return Value::from_vector2(1, f > 2); }, {3}},
      {"an entity of a new generation",
       [](HistoryGame&, uint32_t f) { return Value::from_entity(uint64_t{f > 1} << 32 | 7); }, {2}},
      {"an int then a float of one value",
       [](HistoryGame&, uint32_t f) { return f < 4 ? Value::from_int(1) : Value::from_float(1); }, {4}},
      {"an equal str made anew each frame", [](HistoryGame& g, uint32_t) { return g.str("hello"); }, {}},
      {"a str that grows", [](HistoryGame& g, uint32_t f) { return g.str(std::string(f, 'a')); }, {2, 3, 4}},
      {"a new empty list each frame", [](HistoryGame& g, uint32_t) { return g.list({}); }, {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case restarts the frame counter at 1 and keeps earlier cases out of the
    // track.
    HistoryGame g;
    for (uint32_t f = 1; f <= 4; ++f) {
      g.set("main.x", c.value(g, f));
      g.record();
    }
    EXPECT_EQ(g.history.changeFrames("main.x", 0, 100), c.changes);
    // Starts as true so that the false expected at frame 1 must have been written by valueAt.
    bool changed = true;
    Value v;
    ASSERT_TRUE(g.history.valueAt("main.x", 1, &v, &changed));
    EXPECT_FALSE(changed) << "the first frame holds the initial value";
    for (uint32_t f = 2; f <= 4; ++f) {
      ASSERT_TRUE(g.history.valueAt("main.x", f, &v, &changed));
      // The flag for a single frame and the list from changeFrames are two views of the same
      // entries and must agree at each frame.
      EXPECT_EQ(changed, std::find(c.changes.begin(), c.changes.end(), f) != c.changes.end()) << f;
    }
  }
}

// The list is changed in place, so frame 1 can still read [1] only if recording took a copy of the
// contents instead of a reference to the live list.
TEST(ValueHistory, RecordedValuesAreThoseOfTheirFrame) {
  HistoryGame g;
  g.set("main.trail", g.list({Value::from_int(1)}));
  g.record();
  // The list is fetched through the global, so the append reaches the object that the next record
  // will read.
  g.vm->list_store(g.listAt("main.trail"), Value::from_int(2));
  g.record();
  g.record();
  EXPECT_EQ(scriptValueText(g.at("main.trail", 1), 20), "[1]");
  EXPECT_EQ(scriptValueText(g.at("main.trail", 2), 20), "[1, 2]");
  EXPECT_EQ(scriptValueText(g.at("main.trail", 3), 20), "[1, 2]");
  EXPECT_EQ(g.history.changeFrames("main.trail", 0, 10), std::vector<uint32_t>{2});
}

// main.a lives in frames 1 and 2, is gone in 3 and 4, and is back at 5; main.b starts at 2. Going
// away and coming back both count as changes, even though main.a returns with the same value 1.
TEST(ValueHistory, ValuesThatAppearAndDisappear) {
  HistoryGame g;
  g.set("main.a", Value::from_int(1));
  g.record();  // 1
  g.set("main.b", Value::from_int(2));
  g.record();  // 2
  g.vm->delete_global("main.a");
  g.record();  // 3
  g.record();  // 4
  g.set("main.a", Value::from_int(1));
  g.record();  // 5

  std::vector<ShownValue> rows;
  ASSERT_TRUE(g.history.valuesAt(2, rows));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].track->name, "main.a");
  EXPECT_FALSE(rows[0].changedHere);
  EXPECT_EQ(rows[1].track->name, "main.b");
  EXPECT_TRUE(rows[1].changedHere) << "appearing after the first frame is a change";
  ASSERT_TRUE(g.history.valuesAt(3, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].track->name, "main.b");
  // Both out pointers may be null when the caller only asks whether a value existed at that frame.
  EXPECT_FALSE(g.history.valueAt("main.a", 4, nullptr, nullptr));
  EXPECT_TRUE(g.history.valueAt("main.a", 5, nullptr, nullptr));
  EXPECT_EQ(g.history.changeFrames("main.a", 0, 10), (std::vector<uint32_t>{3, 5}));
  EXPECT_EQ(g.history.findChange("main.a", 1, 1), 3);
  // The search leaves out the starting frame: from 3 forwards it finds 5, not 3 itself. A result
  // of -1 means no change in that direction, or no such track.
  EXPECT_EQ(g.history.findChange("main.a", 3, 1), 5);
  EXPECT_EQ(g.history.findChange("main.a", 5, 1), -1);
  EXPECT_EQ(g.history.findChange("main.a", 5, -1), 3);
  EXPECT_EQ(g.history.findChange("main.a", 3, -1), -1) << "the first frame is no change";
  EXPECT_EQ(g.history.findChange("main.nothing", 3, -1), -1);
  EXPECT_EQ(g.history.tracks().size(), 2u) << "the track stays while its value is gone";
  EXPECT_FALSE(g.history.valuesAt(6, rows));
  // rows still held main.b from the call for frame 3, so a failed call must clear it and not leave
  // stale rows behind.
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(g.history.valuesAt(0, rows));
}

// Bytes are compared as unsigned: the first byte of the accented letter is 0xC3, above 'z' at
// 0x7A, so it sorts last among the a names. A name that is a prefix of another, as main.sc is of
// main.score, comes first.
TEST(ValueHistory, RowsAreSortedByNameBytes) {
  HistoryGame g;
  for (const char* name : {"main.score", "b.x", "main.sc", "a.\xc3\xa9", "a.z"}) g.set(name, Value::from_int(1));
  g.record();
  std::vector<ShownValue> rows;
  ASSERT_TRUE(g.history.valuesAt(1, rows));
  std::vector<std::string> names;
  for (const ShownValue& row : rows) names.push_back(row.track->name);
  EXPECT_EQ(names, (std::vector<std::string>{"a.z", "a.\xc3\xa9", "b.x", "main.sc", "main.score"}));
}

// An oversized change gets a marked entry without a value at frame 2. Frame 3 then holds the value
// but is not reported as a change, because the script's value did not move between the two.
TEST(ValueHistory, AChangeOfMoreThanAMebibyteIsMarkedTooLarge) {
  HistoryGame g;
  g.set("main.big", Value::from_int(0));
  g.record();  // 1
  // 2 MiB of new str nodes: 12,000 strs of 64 bytes and the list holding them.
  kelto_script::ListObject* big = g.vm->new_list_object(0, true);
  // The index at the end makes each str different, so no two of them have equal text.
  for (int i = 0; i < 12000; ++i) g.vm->list_store(big, g.str(std::string(60, 'x') + std::to_string(i)));
  g.set("main.big", Value::from_object(big));
  g.record();  // 2
  g.record();  // 3: the same
  g.record();  // 4: the same
  g.vm->list_store(g.listAt("main.big"), Value::from_int(1));
  g.record();  // 5: a change of one item
  std::vector<ShownValue> rows;
  ASSERT_TRUE(g.history.valuesAt(2, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].tooLarge);
  EXPECT_TRUE(rows[0].changedHere);
  // The None here stands for a value that was not kept; a reader must look at tooLarge to tell it
  // from a real None.
  EXPECT_TRUE(rows[0].value.is_none());
  bool changed = true;
  Value v;
  ASSERT_TRUE(g.history.valueAt("main.big", 3, &v, &changed));
  EXPECT_FALSE(changed) << "the frame after carries the value it lacked";
  const ValueSnapshot* node = snapshotNode(v);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->count, 12000u);
  ASSERT_TRUE(g.history.valuesAt(4, rows));
  EXPECT_FALSE(rows[0].tooLarge);
  // The entry that fills in the value at frame 3 is left out, so stepping from change to change
  // goes straight from 2 to 5.
  EXPECT_EQ(g.history.changeFrames("main.big", 0, 10), (std::vector<uint32_t>{2, 5}));
  EXPECT_EQ(g.history.findChange("main.big", 2, 1), 5);
  ASSERT_TRUE(g.history.valueAt("main.big", 5, &v, &changed));
  EXPECT_TRUE(changed);
  // The limit applies to what is new in a frame. The 12,000 old items are taken over from the
  // earlier snapshot, so the append stays far below it.
  EXPECT_EQ(snapshotNode(v)->count, 12001u) << "one item more is a small change";
}

// After frame 350 the kept range is 51 to 350, which is 300 frames. main.tick is f / 2 in whole
// numbers, so it changes at even frames; main.early changes once, at frame 10.
TEST(ValueHistory, TheHistoryCoversTheLast300Frames) {
  HistoryGame g;
  g.set("main.early", Value::from_int(0));
  g.set("main.tick", Value::from_int(0));
  for (uint32_t f = 1; f <= 350; ++f) {
    if (f == 10) g.set("main.early", Value::from_int(10));
    g.set("main.tick", Value::from_int(f / 2));
    // Passes the loop's frame number directly, so g.frame stays 0 in this test.
    g.history.record(*g.vm, f);
  }
  EXPECT_EQ(g.history.oldest(), 51u);
  EXPECT_EQ(g.history.newest(), 350u);
  Value v;
  ASSERT_TRUE(g.history.valueAt("main.early", 51, &v, nullptr));
  // The value was set at frame 10, long before the oldest kept frame, so the entry holding it must
  // survive the trim for frame 51 to be readable.
  EXPECT_EQ(v.as_int(), 10);
  EXPECT_FALSE(g.history.valueAt("main.early", 50, &v, nullptr));
  ASSERT_TRUE(g.history.valueAt("main.tick", 51, &v, nullptr));
  EXPECT_EQ(v.as_int(), 25);
  const ValueTrack* tick = g.history.track("main.tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->changes.front().frame, 50u) << "the entry in effect at the oldest frame stays";
  // Even frames from 50 to 350: (350 - 50) / 2 + 1 = 151 entries.
  EXPECT_EQ(tick->changes.size(), 151u);
  EXPECT_EQ(g.history.findChange("main.tick", 60, -1), 58);
  // The entry of frame 50 still exists to supply the value at 51, but a search must not lead to a
  // frame that can no longer be shown.
  EXPECT_EQ(g.history.findChange("main.tick", 52, -1), -1) << "frame 50 is no longer covered";
  EXPECT_EQ(g.history.findChange("main.early", 51, -1), -1);
  EXPECT_EQ(g.history.findChange("main.tick", 350, 1), -1);
  // Two tracks at 80 bytes each, plus the lengths of "main.early" (10) and "main.tick" (9). Each
  // entry adds 32 bytes: 151 for main.tick and 1 for main.early.
  const uint64_t names = 2 * 80 + 10 + 9;
  EXPECT_EQ(g.history.bytes(), names + 32 * (151 + 1)) << "tracks and entries, no nodes";

  g.history.dropBefore(340);
  EXPECT_EQ(g.history.oldest(), 340u);
  EXPECT_EQ(g.history.track("main.tick")->changes.size(), 6u);  // 340 and the five after
  // Its last entry is from frame 10 and is still in effect at 340, so it is kept however old it
  // is.
  EXPECT_EQ(g.history.track("main.early")->changes.size(), 1u);
  g.history.dropBefore(351);
  EXPECT_FALSE(g.history.on()) << "dropping past the newest frame empties the history";
  EXPECT_EQ(g.history.bytes(), 0u);
  EXPECT_TRUE(g.history.tracks().empty());
}

// A frame number lower than the last one, here 3 after 11, discards what was recorded before.
// main.old must leave no track, since it belongs to the earlier run.
TEST(ValueHistory, FramesThatGoBackStartTheHistoryOver) {
  HistoryGame g;
  g.set("main.old", Value::from_int(1));
  g.history.record(*g.vm, 10);
  g.history.record(*g.vm, 11);
  g.vm->delete_global("main.old");
  g.set("main.new", Value::from_int(2));
  g.history.record(*g.vm, 3);
  EXPECT_EQ(g.history.first(), 3u);
  EXPECT_EQ(g.history.oldest(), 3u);
  ASSERT_EQ(g.history.tracks().size(), 1u);
  EXPECT_EQ(g.history.tracks()[0].name, "main.new");
  // Frame 3 is now the first frame, so the value it holds is an initial value and not a change.
  EXPECT_TRUE(g.history.changeFrames("main.new", 0, 100).empty());
  // A gap longer than the history starts it over too, still recording.
  g.history.record(*g.vm, 1000);
  EXPECT_TRUE(g.history.on());
  // Frame 3 lies more than 300 frames back, so first() moves to 1000 and does not stay at 3.
  EXPECT_EQ(g.history.first(), 1000u);
  EXPECT_TRUE(g.history.valueAt("main.new", 1000, nullptr, nullptr));
  g.history.clear();
  EXPECT_FALSE(g.history.on());
  EXPECT_EQ(g.history.bytes(), 0u);
  // With no tracks left, a search gives -1 just as it does for an unknown name.
  EXPECT_EQ(g.history.findChange("main.new", 0, 1), -1);
}

TEST(ValueHistory, FunctionsAreMarkedAndBuiltinsLeftOut) {
  HistoryGame g;
  g.set("main.f", Value::from_object(g.vm->new_function_object(0, 0, 0, false)));
  g.set("main.n", Value::from_int(1));
  g.record();
  std::vector<ShownValue> rows;
  ASSERT_TRUE(g.history.valuesAt(1, rows));
  // Two rows for the two names set above: a function keeps its row and is merely flagged, and
  // nothing else gets one. Sorting puts main.f at index 0.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].isFunction);
  EXPECT_FALSE(rows[1].isFunction);
}

}  // namespace
}  // namespace klu::game
