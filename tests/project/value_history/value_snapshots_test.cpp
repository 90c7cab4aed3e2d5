// Value snapshots: unchanged parts taken over, shared nodes within a frame,
// cycles, engine values changed in place, and the bytes they count for.
#include "project/value_history/value_snapshot.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "project/value_history/value_history.h"
#include "project/value_history/value_text.h"
#include "tests/project/value_history/history_game.h"

namespace klu::game {
namespace {

using kelto_script::Value;
using testing::HistoryGame;

// Gives null when the value has no node of its own. The node belongs to the history, so the
// pointer is good only while some entry there still holds it.
const ValueSnapshot* nodeAt(HistoryGame& g, const std::string& name, uint32_t frame) {
  return snapshotNode(g.at(name, frame));
}

// Each of the 1000 items is a list with its own node, which makes sharing visible: frame 2 should
// add one entry and one outer list node, and point at the old items again.
TEST(ValueSnapshots, AppendingToALongListSharesEveryOldItem) {
  HistoryGame g;
  kelto_script::ListObject* l = g.vm->new_list_object(0, true);
  for (int i = 0; i < 1000; ++i) g.vm->list_store(l, g.list({Value::from_int(i)}));
  g.set("main.l", Value::from_object(l));
  g.record();
  // Taken after the first frame, so the later difference measures what frame 2 alone added.
  const uint64_t before = g.history.bytes();
  g.vm->list_store(g.listAt("main.l"), Value::from_int(-1));
  g.record();
  const ValueSnapshot* a = nodeAt(g, "main.l", 1);
  const ValueSnapshot* b = nodeAt(g, "main.l", 2);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  ASSERT_EQ(b->children.size(), 1001u);
  for (size_t i = 0; i < 1000; ++i) ASSERT_TRUE(sameValue(a->children[i], b->children[i])) << i;
  // Two holders, the outer list of frame 1 and that of frame 2. The item was not copied.
  EXPECT_EQ(snapshotNode(a->children[5])->refs, 2u);
  EXPECT_EQ(g.history.bytes() - before, 32 + snapshotBytes(*b)) << "one entry and one list node";
  // A list node costs 112 bytes plus 16 for each child slot reserved, so capacity counts here and
  // not size.
  EXPECT_EQ(snapshotBytes(*b), 112 + 16 * b->children.capacity());
}

TEST(ValueSnapshots, ADictChangeAtOneKeySharesTheOthers) {
  HistoryGame g;
  kelto_script::DictObject* d = g.vm->new_dict_object(4, true);
  g.vm->dict_store(d, g.str("a"), g.list({Value::from_int(1)}));
  g.vm->dict_store(d, g.str("b"), Value::from_int(2));
  g.set("main.d", Value::from_object(d));
  g.record();
  // The key is a new str with equal text, so it finds the existing entry and replaces its value
  // without changing the order of the pairs.
  g.vm->dict_store(kelto_script::as_dict_object(g.get("main.d")), g.str("b"), Value::from_int(3));
  g.record();
  const ValueSnapshot* a = nodeAt(g, "main.d", 1);
  const ValueSnapshot* b = nodeAt(g, "main.d", 2);
  ASSERT_TRUE(a && b);
  ASSERT_NE(a, b);
  EXPECT_EQ(b->kind, kSnapDict);
  // Keys and values alternate in children: 'a', [1], 'b', 3. Indexes 0 and 1 are thus the
  // untouched pair.
  ASSERT_EQ(b->children.size(), 4u);
  EXPECT_TRUE(sameValue(a->children[0], b->children[0]));
  EXPECT_TRUE(sameValue(a->children[1], b->children[1]));
  EXPECT_EQ(scriptValueText(snapshotRef(b), 8), "{'a': [1], 'b': 3}");
}

// Nodes follow object identity within a frame: main.a and main.b hold the same list and get the
// same node. A list reached again inside itself becomes a cycle mark, not a pointer to its own
// node, so walking children ends.
TEST(ValueSnapshots, OneObjectHeldTwiceIsOneNodeAndCyclesEnd) {
  HistoryGame g;
  g.shareOneList({"main.a", "main.b"});
  kelto_script::ListObject* self = g.vm->new_list_object(0, true);
  g.set("main.self", Value::from_object(self));
  // The list holds itself: stored by hand, as a script's append would.
  kelto_script::ListObject* kept = g.listAt("main.self");
  g.vm->list_append(kept, Value::from_object(kept));
  g.record();
  g.record();
  EXPECT_EQ(nodeAt(g, "main.a", 1), nodeAt(g, "main.b", 1));
  const ValueSnapshot* self1 = nodeAt(g, "main.self", 1);
  ASSERT_NE(self1, nullptr);
  ASSERT_EQ(self1->children.size(), 1u);
  EXPECT_EQ(self1->children[0].tag, kCycleTag);
  EXPECT_EQ(nodeAt(g, "main.self", 2), self1) << "an unchanged cycle keeps its node";
  EXPECT_EQ(scriptValueText(snapshotRef(self1), 4), "[[...]]");
  // Unhook it, or the VM could not release the list.
  kept->count = 0;
}

// The object stays the same while its bytes change, so comparing identity would miss the change at
// frame 3; the stored bytes have to be compared.
TEST(ValueSnapshots, EngineValuesChangedInPlaceAreChanges) {
  HistoryGame g;
  // The row can be negative, and the text then falls back to a general form; the last checks allow
  // for both.
  const int32_t row = g.vm->engine_types().color;
  kelto_script::EngineValueObject* colour = g.vm->new_engine_value_object(row, 16, true);
  ASSERT_NE(colour, nullptr);
  const float red[4] = {1, 0, 0, 1};
  std::memcpy(colour->data(), red, sizeof red);
  g.set("main.colour", Value::from_object(colour));
  g.record();  // 1
  g.record();  // 2: the same bytes
  auto* live = static_cast<kelto_script::EngineValueObject*>(g.get("main.colour").object());
  const float green[4] = {0, 1, 0, 1};
  std::memcpy(live->data(), green, sizeof green);
  g.record();  // 3
  EXPECT_EQ(g.history.changeFrames("main.colour", 0, 10), std::vector<uint32_t>{3});
  const ValueSnapshot* node = nodeAt(g, "main.colour", 3);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->kind, kSnapEngine);
  EXPECT_EQ(scriptValueText(snapshotRef(node), 4), row >= 0 ? "<Color>" : "<engine value>");
  EXPECT_NE(nodeAt(g, "main.colour", 1), node);
}

// The value holds four nodes: the outer list, the inner list and two strs. Their bytes must be
// added once when recorded and taken off once when released.
TEST(ValueSnapshots, DroppingTheLastHolderFreesExactlyItsNodes) {
  HistoryGame g;
  g.set("main.n", Value::from_int(0));
  g.record();  // 1
  const uint64_t before = g.history.bytes();
  g.set("main.n", g.list({g.list({g.str("a long string of more than fifteen bytes")}), g.str("b")}));
  g.record();  // 2
  const ValueSnapshot* outer = nodeAt(g, "main.n", 2);
  ASSERT_NE(outer, nullptr);
  const ValueSnapshot* inner = snapshotNode(outer->children[0]);
  const ValueSnapshot* text = snapshotNode(inner->children[0]);
  // The sizes are summed while the nodes are alive, as dropBefore below frees them and leaves
  // these pointers dangling.
  const uint64_t nodes = snapshotBytes(*outer) + snapshotBytes(*inner) + snapshotBytes(*text) +
                         snapshotBytes(*snapshotNode(outer->children[1]));
  // The text is 40 characters, and its buffer also needs room for the terminator, so the node must
  // count more than 112 + 40 bytes.
  EXPECT_GT(snapshotBytes(*text), 112u + 40u);
  EXPECT_EQ(g.history.bytes() - before, 32 + nodes);
  g.set("main.n", Value::from_int(1));
  g.record();  // 3
  g.history.dropBefore(3);  // the list's entry goes, and with the current value changed, every node
  EXPECT_EQ(g.history.bytes(), before) << "one entry out, one in, the nodes freed";
}

// With 5000 nested lists, one call per level could exhaust the stack when recording, comparing or
// freeing. The second record goes through the comparison, and clear goes through the release.
TEST(ValueSnapshots, AnyDepthIsRecordedAndReleasedWithoutRunningOutOfStack) {
  HistoryGame g;
  Value deep;
  for (int i = 0; i < 5000; ++i) deep = g.list({deep});
  g.set("main.deep", deep);
  g.record();
  const std::string text = scriptValueText(g.at("main.deep", 1), 4);
  // The text stops after 33 levels with an ellipsis, so its length does not follow the depth of
  // the value.
  EXPECT_EQ(text, std::string(33, '[') + "\xE2\x80\xA6" + std::string(33, ']'));
  g.record();
  EXPECT_TRUE(g.history.changeFrames("main.deep", 0, 10).empty());
  g.history.clear();
  EXPECT_EQ(g.history.bytes(), 0u);
}

}  // namespace
}  // namespace klu::game
