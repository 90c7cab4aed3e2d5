// Edits that reach every operation of the tilemap document.
#include "tests/project/tilemap/tilemap_edits_fixture.h"

namespace tilemap_test {

using namespace klu::tilemap;

namespace {

// Runs edits on a tilemap document, either as one fixed script or one operation at a time from a
// random generator. The script sets the sheet and map size, paints tiles and tags, moves blocks of
// cells, then adds kinds, things and properties, and later steps act on what earlier ones left.
// Both routes paint strokes through the same helper, which opens one edit, stamps cell by cell
// from a shared origin and commits one step. The random route draws its arguments in a fixed
// order, so a seed and a starting map determine the result.
void stroke(TilemapDocument& map, int row0, int column0, int row1, int column1) {
  map.beginEdit();
  for (int r = row0; r <= row1; ++r)
    for (int c = column0; c <= column1; ++c) map.paintStamp(r, c, row0, column0);
  map.commitStep();
}

}  // namespace

// The order of the steps matters, since properties need their things and pastes need a copy. Five
// things are placed, one is cut and pasted, and another is copied and its copy removed, so five
// remain, the number the round-trip test asserts.
void editEverything(TilemapDocument& map) {
  map.setTileset("tiles", 16);
  map.setMapSize(10, 12, 16, 16);
  map.stampWidth = map.stampHeight = 2;
  stroke(map, 0, 0, 3, 5);
  map.stampWidth = map.stampHeight = 1;
  map.stampColumn = 1;
  map.stampRow = 1;
  map.beginEdit();
  map.floodFill(6, 6);
  map.commitStep();
  map.stampColumn = 0;
  map.beginEdit();
  map.fillRect(7, 1, 8, 4);
  map.commitStep();
  map.tagMode = 1;
  map.currentTag = 3;
  stroke(map, 2, 2, 2, 7);
  map.beginEdit();
  // Row 9, column 11 is the last cell of the 10 by 12 map.
  map.paintTag(9, 11, 5);
  map.commitStep();
  map.tagMode = 0;
  map.beginEdit();
  map.eraseCell(0, 0);
  map.commitStep();
  map.setSelection({1, 1, 2, 2});
  map.liftSelection();
  map.moveFloating(4, 8);
  map.dropFloating();
  map.setSelection({7, 1, 7, 2});
  map.copySelection();
  map.setSelection({5, 0, 5, 0});
  map.pasteCells();
  map.dropFloating();
  // These two cells are the lower right end of the rectangle filled above, rows 7 to 8 and columns
  // 1 to 4.
  map.setSelection({8, 3, 8, 4});
  map.cutSelection();
  map.setSelection({9, 0, 9, 0});
  map.deleteSelection();

  map.addKind("door", "door", 1);
  map.addKind("coin", "coin", 0);
  map.currentKind = "door";
  map.placeThing(1, 1);
  map.placeThing(4, 4);
  map.currentKind = "coin";
  map.placeThing(3, 9);
  map.placeThing(6, 2);
  map.placeThing(8, 8);
  const std::vector<CellPosition> doors{{1, 1}, {4, 4}};
  map.setProperty(doors, makeYesNoProperty("locked", true), kStepAddProperty);
  map.setProperty({{1, 1}}, makeLinkProperty("next", 4, 4), kStepAddProperty);
  // The tab, the quote and the two-byte UTF-8 character must come through JSON escaping unchanged
  // for the readers to agree.
  map.setProperty({{3, 9}}, makeTextProperty("says", "Tab\tquote\" slash/ \xc3\xa9"), kStepAddProperty);
  // JSON allows no number that starts with a bare point, so "-.50" tests that the saved text uses
  // a spelling other parsers accept.
  map.setProperty({{3, 9}, {6, 2}}, makeNumberProperty("value", "-.50"), kStepAddProperty);
  map.setProperty({{6, 2}}, makeNumberProperty("value", "12"), kStepSet);
  map.setProperty({{8, 8}}, makeLinkProperty("to", 3, 9), kStepLink);
  map.renameProperty({{3, 9}, {6, 2}}, "value", "worth");
  map.setProperty({{8, 8}}, makeTextProperty("tmp", "x"), kStepAddProperty);
  map.removeProperty({{8, 8}}, "tmp", kStepRemoveProperty);
  Property converted;
  // The rename above must have worked, because the found property is dereferenced directly.
  if (convertProperty(*map.thingAt(6, 2)->findProperty("worth"), PropertyType::Text, converted))
    map.setProperty({{6, 2}}, converted, kStepChangeType);
  map.selectThing(4, 4, false);
  int row = 0, column = 0;
  // Moves the door by one row and one column, from (4, 4) to (5, 5). It is the cell that "next" on
  // the first door was linked to.
  map.moveSelectedThings(1, 1, false, &row, &column);
  map.selectThing(3, 9, false);
  map.cutSelectedThings();
  map.beginPasteThings(0, 10);
  map.commitPasteThings(&row, &column);
  map.selectThing(6, 2, false);
  map.copySelectedThings();
  map.beginPasteThings(7, 6);
  map.commitPasteThings(&row, &column);
  map.beginEdit();
  map.removeThing(7, 6);
  map.commitStep();
  map.renameSpriteReferences("coin", "gold");
  // Grows the map from 10 to 11 rows, so the document ends larger than it began.
  map.setMapSize(11, 12, 16, 16, 4);
}

void randomOperation(TilemapDocument& map, std::mt19937& random) {
  // n must be above zero, as it is the divisor. The map therefore needs at least one row and one
  // column.
  const auto pick = [&](int n) { return int(random() % uint32_t(n)); };
  // Reaches one cell past each edge: with 8 rows, pick(10) gives 0 to 9 and r runs from -1 to 8.
  const int r = pick(map.rows + 2) - 1, c = pick(map.columns + 2) - 1;
  // The first position is inside the map, while the second may be outside it or repeat the first.
  // A braced list is evaluated left to right, so these draws keep their order.
  const std::vector<CellPosition> some{{pick(map.rows), pick(map.columns)}, {r, c}};
  static const char* const kKeys[] = {"a", "b", "hp", "next"};
  const std::string key = kKeys[pick(4)];
  map.stampColumn = pick(4);
  map.stampRow = pick(4);
  map.stampWidth = 1 + pick(2);
  map.stampHeight = 1 + pick(2);
  map.tagMode = pick(4) == 0;
  map.currentTag = pick(16);
  map.currentKind = pick(2) ? "coin" : "door";
  // Each draw goes into a named local first: the order in which a call's
  // arguments are worked out differs between compilers, and the same seed
  // must make the same edits in every build.
  switch (pick(22)) {
    case 0: {
      const int rows = pick(3), columns = pick(3);
      stroke(map, r, c, r + rows, c + columns);
      break;
    }
    case 1: map.beginEdit(); map.floodFill(r, c); map.commitStep(); break;
    case 2: {
      const int rows = pick(4), columns = pick(4);
      map.beginEdit();
      map.fillRect(r, c, r + rows, c + columns);
      map.commitStep();
      break;
    }
    case 3: map.beginEdit(); map.eraseCell(r, c); map.commitStep(); break;
    case 4: {
      // The block is left floating, so later operations also run while one is open.
      map.setSelection({r, c, r + pick(3), c + pick(3)});
      map.liftSelection();
      const int row = pick(map.rows), column = pick(map.columns);
      map.moveFloating(row, column);
      break;
    }
    case 5: map.dropFloating(); break;
    case 6: map.setSelection({r, c, r + pick(3), c + pick(3)}); if (pick(2)) map.copySelection(); else map.cutSelection(); break;
    case 7: map.pasteCells(); break;
    case 8: {
      // Sizes run from 2 to 11, which keeps the divisors in pick above zero.
      const int rows = 2 + pick(10), columns = 2 + pick(10), cellWidth = 8 + 8 * pick(2);
      const unsigned anchor = unsigned(pick(10));
      map.setMapSize(rows, columns, cellWidth, 16, anchor);
      break;
    }
    case 9: map.beginEdit(); map.placeThing(r, c); map.placeThing(r, c + 1); map.commitStep(); break;
    case 10: map.removeThing(r, c); break;
    case 11: {
      const int rows = pick(4), columns = pick(4);
      const bool add = pick(2);
      map.selectThingsInRect(r, c, r + rows, c + columns, add);
      const int dRow = pick(3) - 1, dColumn = pick(3) - 1;
      const bool allowSwap = pick(2);
      map.moveSelectedThings(dRow, dColumn, allowSwap, nullptr, nullptr);
      break;
    }
    case 12: map.selectAllThings(); if (pick(2)) map.cutSelectedThings(); else map.copySelectedThings(); break;
    // A paste that cannot be committed is cancelled, so it does not stay open.
    case 13: if (map.beginPasteThings(r, c)) { if (!map.commitPasteThings(nullptr, nullptr)) map.cancelPasteThings(); } break;
    case 14: {
      // Names repeat often, so this also reaches the refusal of a kind that exists.
      const std::string kind = pick(2) ? "door" : "k" + std::to_string(pick(5));
      const int frame = pick(3);
      map.addKind(kind, "door", frame);
      break;
    }
    case 15: map.setProperty(some, makeNumberProperty(key, std::to_string(pick(5))), kStepSet); break;
    case 16: {
      const int row = pick(map.rows), column = pick(map.columns);
      map.setProperty(some, makeLinkProperty(key, row, column), kStepLink);
      break;
    }
    case 17: map.setProperty(some, pick(2) ? makeTextProperty(key, "t") : makeYesNoProperty(key, pick(2)), kStepSet); break;
    case 18: map.removeProperty(some, key, kStepRemoveProperty); break;
    case 19: map.renameProperty(some, key, kKeys[pick(4)]); break;
    case 20: {
      const char* from = pick(2) ? "coin" : "door";
      const char* to = pick(2) ? "coin" : "door";
      map.renameSpriteReferences(from, to);
      break;
    }
    case 21: {
      const char* imageName = pick(2) ? "tiles" : "other";
      const int cellSize = 8 * pick(3);
      map.setTileset(imageName, cellSize);
      break;
    }
  }
}

}  // namespace tilemap_test
