// Things and their properties: placing and replacing, moving with swaps,
// cut and paste with links that follow, the key rules, conversions, setting,
// renaming and removing keys, the summary, and the bounds every reader keeps.
#include <gtest/gtest.h>

#include "project/tilemap/tilemap_document.h"
#include "support/tilemap_file.h"

namespace {

using namespace klu::tilemap;

// Gives a braced list its vector type, which the auto variable further down could not deduce from
// nested braces.
std::vector<CellPosition> at(std::initializer_list<CellPosition> list) { return list; }

// Null means either no thing in the cell or no such key on it. Tests that go straight through the
// pointer rely on the property being there. The lookup is repeated after each edit instead of
// keeping a pointer across it.
const Property* prop(const TilemapDocument& map, int row, int column, const char* key) {
  const ThingBody* t = map.thingAt(row, column);
  return t ? t->findProperty(key) : nullptr;
}

TEST(ThingEdits, PlacingTheSameKindIsRefusedAndAnotherReplaces) {
  TilemapDocument map;
  map.currentKind = "coin";
  EXPECT_FALSE(map.placeThing(-1, 0));
  ASSERT_TRUE(map.placeThing(1, 1));
  EXPECT_FALSE(map.placeThing(1, 1));
  ASSERT_TRUE(map.setProperty(at({{1, 1}}), makeNumberProperty("value", "5"), kStepAddProperty));
  map.currentKind = "gem";
  // beginEdit and commitStep gather the placements between them into one undo step, whose kind and
  // count are checked afterwards.
  map.beginEdit();
  ASSERT_TRUE(map.placeThing(1, 1));
  map.commitStep();
  EXPECT_EQ(map.undoSteps.back().kind, kStepReplace);
  EXPECT_EQ(prop(map, 1, 1, "value"), nullptr);  // a replaced thing loses its properties
  map.currentKind = "coin";
  map.beginEdit();
  map.placeThing(1, 1);
  map.placeThing(2, 2);
  map.commitStep();
  // The step mixes a replacement at (1, 1) with a new thing at (2, 2). One new thing is enough to
  // make it a Place step, and both cells are counted.
  EXPECT_EQ(map.undoSteps.back().kind, kStepPlace);
  EXPECT_EQ(map.undoSteps.back().count, 2);
}

TEST(ThingEdits, MovesRefuseOrSwapAndLinksFollowTheThings) {
  TilemapDocument map;
  map.currentKind = "a";
  map.placeThing(0, 0);
  map.placeThing(0, 1);
  map.currentKind = "b";
  map.placeThing(0, 2);
  map.placeThing(5, 5);
  // One link points at the thing that will be swapped, the other is carried by that thing.
  // Together they show that links are rewritten by where their target goes, not by where their
  // owner goes.
  ASSERT_TRUE(map.setProperty(at({{5, 5}}), makeLinkProperty("to", 0, 2), kStepAddProperty));
  ASSERT_TRUE(map.setProperty(at({{0, 2}}), makeLinkProperty("back", 0, 0), kStepAddProperty));
  map.selectThing(0, 0, false);
  map.selectThing(0, 1, true);
  // Values no call would report here, so a result left unwritten shows up.
  int row = -9, column = -9;
  // Moving right by one takes (0, 1) onto the "b" at (0, 2), and that cell is reported. The step
  // from (0, 0) to (0, 1) is no obstacle, since the thing in (0, 1) is moving as well.
  EXPECT_FALSE(map.moveSelectedThings(0, 1, false, &row, &column));
  EXPECT_EQ(column, 2);
  EXPECT_FALSE(map.moveSelectedThings(0, -1, true, &row, &column));  // off the map
  EXPECT_EQ(column, -1);
  // The swap partner's new cell would be refilled by the other moving thing.
  EXPECT_FALSE(map.moveSelectedThings(0, 1, true, &row, &column));
  // The "b" at (0, 2) would have to go back to (0, 1), but the thing from (0, 0) lands there. The
  // cell reported is the one holding the swap partner.
  EXPECT_EQ(column, 2);
  // With (0, 1) as the only selected thing, the cell it leaves is free for the partner, so the
  // same swap now succeeds.
  map.selectThing(0, 1, false);
  ASSERT_TRUE(map.moveSelectedThings(0, 1, true, nullptr, nullptr));
  EXPECT_EQ(map.thingAt(0, 1)->kind, "b");
  EXPECT_EQ(map.thingAt(0, 2)->kind, "a");
  EXPECT_EQ(prop(map, 5, 5, "to")->linkColumn, 1);    // followed the swapped thing
  EXPECT_EQ(prop(map, 0, 1, "back")->linkColumn, 0);  // the carrier moved, its target did not
  EXPECT_EQ(map.undoSteps.back().kind, kStepMove);
  // One thing was selected, yet two are counted: the mover and its swap partner. The thing at (5,
  // 5), whose link was rewritten, does not add to the count.
  EXPECT_EQ(map.undoSteps.back().count, 2);
  // The rewritten links belong to the move's own step, so a single undo puts them back too.
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(prop(map, 5, 5, "to")->linkColumn, 2);
}

TEST(ThingEdits, CutAndPasteRepointLinksOnceAndRefuseBlockedCells) {
  TilemapDocument map;
  map.currentKind = "key";
  map.placeThing(2, 5);
  map.placeThing(4, 3);
  map.placeThing(9, 9);
  ASSERT_TRUE(map.setProperty(at({{2, 5}}), makeLinkProperty("door", 4, 3), kStepAddProperty));
  ASSERT_TRUE(map.setProperty(at({{9, 9}}), makeLinkProperty("key", 2, 5), kStepAddProperty));
  map.selectThingsInRect(0, 0, 5, 5, false);
  ASSERT_TRUE(map.cutSelectedThings());
  // The origin is the upper left corner of the box around the cut things, not the cell of one of
  // them: the smallest row of (2, 5) and (4, 3) is 2, the smallest column 3. Things are stored
  // relative to it, so the first has column 5 - 3 = 2.
  EXPECT_EQ(thingClipboard().originRow, 2);
  EXPECT_EQ(thingClipboard().originColumn, 3);
  EXPECT_EQ(thingClipboard().things[0].column, 2);
  // Starting a paste only sets the block's position; nothing is placed until the commit. At (9, 7)
  // the stored offsets (0, 2) and (2, 0) lead to (9, 9) and (11, 7).
  ASSERT_TRUE(map.beginPasteThings(9, 7));
  int row = 0, column = 0;
  EXPECT_FALSE(map.commitPasteThings(&row, &column));  // (9, 9) holds a thing
  EXPECT_EQ(row, 9);
  EXPECT_EQ(column, 9);
  // A refused commit keeps the paste going, so the block can be moved and tried again without a
  // new beginPasteThings.
  EXPECT_TRUE(map.pasting);
  // From (10, 10) the two things land in (10, 12) and (12, 10), which are both free.
  map.movePasteThings(10, 10);
  ASSERT_TRUE(map.commitPasteThings(&row, &column));
  EXPECT_EQ(prop(map, 10, 12, "door")->linkRow, 12);   // inside the block: the pasted partner
  EXPECT_EQ(prop(map, 10, 12, "door")->linkColumn, 10);
  EXPECT_EQ(prop(map, 9, 9, "key")->linkRow, 10);      // the first paste after the cut
  EXPECT_EQ(map.undoSteps.back().kind, kStepPaste);
  // The same clipboard is pasted again, to (0, 2) and (2, 0). The outside link at (9, 9) was
  // already repointed by the first paste and must stay with that copy.
  ASSERT_TRUE(map.beginPasteThings(0, 0));
  ASSERT_TRUE(map.commitPasteThings(nullptr, nullptr));
  EXPECT_EQ(prop(map, 9, 9, "key")->linkRow, 10);      // a second paste does not
}

TEST(ThingEdits, KeysFollowTheirRules) {
  struct Case { std::string key; KeyProblem problem; };
  std::string letters32, letters33;
  // Each of these letters takes two bytes in UTF-8, so 32 of them are 64 bytes. The limit
  // therefore has to count letters: 32 pass and 33 do not.
  for (int i = 0; i < 32; ++i) letters32 += "\xc3\xa9";
  letters33 = letters32 + "\xc3\xa9";
  const Case cases[] = {{"", KeyProblem::Empty},        {"_a", KeyProblem::BadStart},    {"1a", KeyProblem::BadStart},
                        {"a-b", KeyProblem::BadCharacter}, {letters32, KeyProblem::None}, {letters33, KeyProblem::TooLong},
                        {"row", KeyProblem::Reserved},  {"Name", KeyProblem::None},      {"hp_2", KeyProblem::None}};
  // A null body leaves out the check for keys already in use; the other rules need only the key
  // itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(checkPropertyKey(c.key, nullptr), c.problem);
  }
  ThingBody body;
  body.props.push_back(makeYesNoProperty("open", true));
  EXPECT_EQ(checkPropertyKey("open", &body), KeyProblem::Taken);
}

// Only the exact lower-case words convert from text to a yes/no value, and a number never does,
// not even 1. Going the other way writes the words yes and no, not true and false, so the text can
// be converted back. Text becomes a number through the usual normal spelling. A link does not turn
// into text.
TEST(ThingEdits, ConversionsBetweenTypes) {
  Property out = makeTextProperty("x", "kept");
  EXPECT_FALSE(convertProperty(makeTextProperty("k", "Yes"), PropertyType::YesNo, out));
  ASSERT_TRUE(convertProperty(makeTextProperty("k", "yes"), PropertyType::YesNo, out));
  EXPECT_EQ(out.json, "true");
  ASSERT_TRUE(convertProperty(makeYesNoProperty("k", false), PropertyType::Text, out));
  EXPECT_EQ(out.json, "\"no\"");
  EXPECT_FALSE(convertProperty(makeNumberProperty("k", "1"), PropertyType::YesNo, out));
  ASSERT_TRUE(convertProperty(makeTextProperty("k", " 007 "), PropertyType::Number, out));
  EXPECT_EQ(out.json, "7");
  EXPECT_FALSE(convertProperty(makeLinkProperty("k", 1, 1), PropertyType::Text, out));
}

TEST(ThingEdits, SettingRenamingAndRemovingKeys) {
  TilemapDocument map;
  map.currentKind = "box";
  map.placeThing(0, 0);
  map.placeThing(0, 1);
  // There is no thing at (7, 7). The cell is in the list to show that edits and the summary skip
  // it instead of failing.
  const auto both = at({{0, 0}, {0, 1}, {7, 7}});
  // Added out of order on purpose: the properties are kept sorted by key, so "b", "a", "ab" end up
  // as "a", "ab", "b".
  for (const char* key : {"b", "a", "ab"}) ASSERT_TRUE(map.setProperty(at({{0, 0}}), makeTextProperty(key, "v"), kStepAddProperty));
  const ThingBody* first = map.thingAt(0, 0);
  EXPECT_EQ(first->props[0].key, "a");
  EXPECT_EQ(first->props[1].key, "ab");
  EXPECT_EQ(first->props[2].key, "b");
  const size_t steps = map.undoSteps.size();
  EXPECT_FALSE(map.setProperty(at({{0, 0}}), makeTextProperty("a", "v"), kStepSet));  // equal: no step
  EXPECT_EQ(map.undoSteps.size(), steps);
  ASSERT_TRUE(map.setProperty(both, makeNumberProperty("speed", "1.0"), kStepAddProperty));
  EXPECT_EQ(map.undoSteps.back().count, 2);
  ASSERT_TRUE(map.setProperty(at({{0, 1}}), makeNumberProperty("speed", "1"), kStepSet));
  // The summary merges the keys of both things in sorted order: a, ab, b and speed. For each key,
  // have is the number of things carrying it and count the number of things looked at, so "a"
  // gives 1 of 2.
  auto summary = summarizeProperties(map, both);
  ASSERT_EQ(summary.size(), 4u);
  EXPECT_EQ(summary[3].key, "speed");
  EXPECT_EQ(summary[3].values.size(), 2u);  // 1.0 and 1 are different values
  EXPECT_EQ(summary[0].have, 1);
  EXPECT_EQ(summary[0].count, 2);
  // Sets up the next refusal and the mixed selection: (0, 0) now has a, ab, b and speed, while (0,
  // 1) has b and speed.
  ASSERT_TRUE(map.setProperty(at({{0, 1}}), makeTextProperty("b", "w"), kStepAddProperty));
  // One thing that would end up with the same key twice refuses the rename for the whole
  // selection.
  EXPECT_FALSE(map.renameProperty(both, "a", "b"));  // (0, 0) has both
  ASSERT_TRUE(map.renameProperty(both, "speed", "pace"));
  // The step records the old key, not the new one.
  EXPECT_EQ(map.undoSteps.back().key, "speed");
  EXPECT_EQ(prop(map, 0, 1, "pace")->json, "1");
  EXPECT_FALSE(map.removeProperty(both, "missing", kStepRemoveProperty));
  ASSERT_TRUE(map.removeProperty(both, "pace", kStepRemoveProperty));
  EXPECT_EQ(prop(map, 0, 0, "pace"), nullptr);
  // One undo gives both things the removed key again, each with its own spelling of the value. The
  // rename before it stays in force.
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(prop(map, 0, 0, "pace")->json, "1.0");
}

TEST(ThingEdits, WhatIsSavedStaysWithinEveryReadersBounds) {
  TilemapDocument map;
  map.currentKind = "dot";
  ASSERT_TRUE(map.placeThing(0, 0));
  // Fills one thing up to the limit. From then on a new key is refused, but a key already present
  // can still be given another value, since that does not lengthen the list.
  for (size_t i = 0; i < kTilemapMaxProperties; ++i)
    ASSERT_TRUE(map.setProperty(at({{0, 0}}), makeNumberProperty("k" + std::to_string(i), "1"), kStepAddProperty));
  EXPECT_FALSE(map.setProperty(at({{0, 0}}), makeNumberProperty("more", "1"), kStepAddProperty));
  EXPECT_TRUE(map.setProperty(at({{0, 0}}), makeNumberProperty("k0", "2"), kStepSet));  // a new value still goes
  for (size_t i = 0; i < kTilemapMaxKinds; ++i) ASSERT_TRUE(map.addKind("kind" + std::to_string(i), "s", 0));
  EXPECT_FALSE(map.addKind("one more", "s", 0));
  const std::string text = map.toJson();
  // The scanner is given pointers into text, so text has to outlive it.
  klu::JsonScanner s{text.data(), text.data() + text.size()};
  // The same text goes through two separate readers, parseTilemapFile and TilemapDocument::load.
  // With both lists exactly at their limits, an edit limit looser than a reader's would show up
  // here.
  const TilemapFile file = parseTilemapFile(s);
  EXPECT_EQ(file.refusal, "");
  EXPECT_EQ(file.kinds.size(), kTilemapMaxKinds);
  TilemapDocument again;
  EXPECT_TRUE(again.load(text.data(), unsigned(text.size())));
}

TEST(ThingEdits, SpriteRenamesReachThingsAndKinds) {
  TilemapDocument map;
  // Nothing in the map uses the name yet, so there is nothing to rename and the call reports
  // false.
  EXPECT_FALSE(map.renameSpriteReferences("hero", "player"));
  map.currentKind = "hero";
  map.placeThing(1, 1);
  map.placeThing(1, 2);
  // This kind has its own name but uses the sprite, so it tests the reference from a kind next to
  // those from things.
  map.addKind("boss", "hero", 2);
  ASSERT_TRUE(map.renameSpriteReferences("hero", "player"));
  EXPECT_EQ(map.countThingsNamed("player"), 2);
  EXPECT_EQ(map.kinds[0].sprite, "player");
  // The kind chosen for placing follows the rename; otherwise the next thing placed would bring
  // the old name back.
  EXPECT_EQ(map.currentKind, "player");
  EXPECT_EQ(map.undoSteps.back().kind, kStepRenameThings);
  // Counts the two things only; the changed kind is undone with them but not counted.
  EXPECT_EQ(map.undoSteps.back().count, 2);
  ASSERT_TRUE(map.undo());
  EXPECT_EQ(map.kinds[0].sprite, "hero");
}

}  // namespace
