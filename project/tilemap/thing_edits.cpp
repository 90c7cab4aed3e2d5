// Edits of the things layer: placing and removing with the tools, the thing
// selection, moving it with optional swapping, the thing clipboard with its
// floating paste, kinds, and the asset registry's sprite counting and rename.
#include <algorithm>

#include "project/tilemap/tilemap_document.h"
#include "support/tilemap_file.h"

namespace klu::tilemap {
namespace {

// Row first, then column. The thing selection is kept in this order because it is searched by
// halving.
bool positionLess(const CellPosition& a, const CellPosition& b) {
  return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// A position already in the list is not added again.
void insertSorted(std::vector<CellPosition>& list, CellPosition p) {
  auto at = std::lower_bound(list.begin(), list.end(), p, positionLess);
  if (at == list.end() || at->row != p.row || at->column != p.column) list.insert(at, p);
}

// A null thing gives an empty body, the value that setThing is given elsewhere to clear a cell.
ThingBody bodyOf(const ThingBody* b) { return b ? *b : ThingBody{}; }

// A refused move or paste names the cell that blocked it.
bool refusedAt(int row, int column, int* outRow, int* outColumn) {
  // Either pointer may be null. Returning false lets a caller report the cell and refuse in one
  // statement.
  if (outRow) *outRow = row;
  if (outColumn) *outColumn = column;
  return false;
}

}  // namespace

// The limit is inclusive: a map may hold exactly the maximum.
bool underThingBound(const TilemapDocument& map, size_t more) {
  return map.things.size() + more <= kTilemapMaxThings;
}

// Records a kind being added or altered in the open step. An index equal to the number of kinds,
// with an empty old kind, is how addKind appends one. Both kinds are copied into the change before
// it is applied, so they may be references into `kinds`.
void TilemapDocument::recordKindChange(int index, const ThingKind& oldKind, const ThingKind& newKind) {
  flushPending();
  TilemapChange c;
  c.type = TilemapChangeType::Kind;
  c.kindIndex = index;
  c.oldKind = oldKind;
  c.newKind = newKind;
  if (applyChange(c)) openStep.changes.push_back(std::move(c));
}

bool TilemapDocument::placeThing(int row, int column) {
  if (!inMap(row, column) || currentKind.empty()) return false;
  const ThingBody* now = thingAt(row, column);
  // Placing the same kind again is refused, so a thing keeps its properties when the tool passes
  // over it twice.
  if (now && now->kind == currentKind) return false;
  // The saved file must stay within what every reader takes.
  if (!now && !underThingBound(*this, 1)) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  // Names the step after all that was done in it. One placement on an empty cell makes it a place
  // step, and a later replacement does not take that back; only a step with nothing but
  // replacements so far is named a replace.
  if (!now) openStep.kind = kStepPlace;
  else if (openStep.kind == kStepEdit || openStep.kind == kStepReplace) openStep.kind = kStepReplace;
  // The new body carries a kind only, so replacing a thing drops its properties.
  ThingBody body;
  body.kind = currentKind;
  setThing(row, column, body);
  if (!wasOpen) commitStep();
  return true;
}

bool TilemapDocument::removeThing(int row, int column) {
  if (!thingAt(row, column)) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepRemove;
  setThing(row, column, ThingBody{});
  // The selection must not go on naming a cell that is now empty. The erase keeps the remaining
  // positions in order.
  selectedThings.erase(std::remove_if(selectedThings.begin(), selectedThings.end(),
                                      [&](const CellPosition& p) { return p.row == row && p.column == column; }),
                       selectedThings.end());
  if (!wasOpen) commitStep();
  return true;
}

bool TilemapDocument::pickKind(int row, int column) {
  const ThingBody* now = thingAt(row, column);
  if (!now) return false;
  currentKind = now->kind;
  tool = 0;
  ++generation;
  return true;
}

int TilemapDocument::countThingsNamed(const std::string& name) const {
  return int(std::count_if(things.begin(), things.end(), [&](const Thing& t) { return t.kind == name; }));
}

bool TilemapDocument::isThingSelected(int row, int column) const {
  const CellPosition p{row, column};
  auto at = std::lower_bound(selectedThings.begin(), selectedThings.end(), p, positionLess);
  return at != selectedThings.end() && at->row == row && at->column == column;
}

// Toggling an empty cell leaves the selection alone, while a plain click on one clears it.
void TilemapDocument::selectThing(int row, int column, bool toggle) {
  const bool there = thingAt(row, column) != nullptr;
  if (toggle) {
    if (!there) return;
    if (isThingSelected(row, column)) {
      // isThingSelected has just found the position, so the search lands exactly on it.
      selectedThings.erase(std::lower_bound(selectedThings.begin(), selectedThings.end(), CellPosition{row, column},
                                            positionLess));
    } else {
      insertSorted(selectedThings, {row, column});
    }
  } else {
    selectedThings.clear();
    if (there) selectedThings.push_back({row, column});
  }
  ++generation;
}

// Both ends of each range are included, and the corners must come in order: with row0 above row1
// nothing matches.
void TilemapDocument::selectThingsInRect(int row0, int column0, int row1, int column1, bool add) {
  if (!add) selectedThings.clear();
  for (const Thing& t : things)
    if (t.row >= row0 && t.row <= row1 && t.column >= column0 && t.column <= column1)
      insertSorted(selectedThings, {t.row, t.column});
  ++generation;
}

// Positions are appended in the order of `things`, so that list has to be in row and column order
// for the selection to stay searchable.
void TilemapDocument::selectAllThings() {
  selectedThings.clear();
  for (const Thing& t : things)
    if (inMap(t.row, t.column)) selectedThings.push_back({t.row, t.column});
  ++generation;
}

void TilemapDocument::selectThingsOfKind(const std::string& name) {
  selectedThings.clear();
  for (const Thing& t : things)
    if (inMap(t.row, t.column) && t.kind == name) selectedThings.push_back({t.row, t.column});
  ++generation;
}

void TilemapDocument::clearThingSelection() {
  selectedThings.clear();
  ++generation;
}

// Checks every target first, so a refused move changes nothing. After that it lifts all the
// things, sets them down and moves the selection and the links along. With `allowSwap`, unselected
// things in the way trade places.
bool TilemapDocument::moveSelectedThings(int dRow, int dColumn, bool allowSwap, int* outRow, int* outColumn) {
  if (selectedThings.empty() || (dRow == 0 && dColumn == 0)) return false;
  std::vector<CellPosition> displaced;
  for (const CellPosition& p : selectedThings) {
    const int tr = p.row + dRow, tc = p.column + dColumn;
    bool refused = !inMap(tr, tc);
    // A target held by another selected thing is no obstacle, since that thing moves as well.
    if (!refused && thingAt(tr, tc) && !isThingSelected(tr, tc)) {
      // A displaced thing goes to the cell that its mover leaves, which works only if no other
      // selected thing moves in there. With (0,0) and (0,1) moving one column right onto a thing
      // at (0,2), that thing would need (0,1), which (0,0) takes, so the move is refused.
      if (!allowSwap || isThingSelected(p.row - dRow, p.column - dColumn)) refused = true;
      else displaced.push_back({tr, tc});
    }
    if (refused) return refusedAt(tr, tc, outRow, outColumn);
  }
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepMove;
  // Added and not assigned, so several moves within one open edit sum up.
  openStep.count += int32_t(selectedThings.size() + displaced.size());
  const auto copies = [&](const std::vector<CellPosition>& positions) {
    std::vector<Thing> list;
    for (const CellPosition& p : positions) {
      Thing t;
      static_cast<ThingBody&>(t) = bodyOf(thingAt(p.row, p.column));
      t.row = p.row;
      t.column = p.column;
      list.push_back(std::move(t));
    }
    return list;
  };
  // Both groups are copied before the first write, because the moves overwrite the cells they are
  // read from.
  const std::vector<Thing> moving = copies(selectedThings), swapped = copies(displaced);
  std::vector<MovedThing> moves;
  // Every source is cleared before anything lands. Clearing and placing one by one would let a
  // later clear wipe a thing that had just arrived.
  for (const Thing& t : moving) setThing(t.row, t.column, ThingBody{});
  for (const Thing& t : moving) {
    setThing(t.row + dRow, t.column + dColumn, t);
    moves.push_back({t.row, t.column, t.row + dRow, t.column + dColumn});
  }
  // With (2,3) moving one column right onto (2,4), the thing from (2,4) lands on (2,3).
  for (const Thing& t : swapped) {
    setThing(t.row - dRow, t.column - dColumn, t);
    moves.push_back({t.row, t.column, t.row - dRow, t.column - dColumn});
  }
  // The same offset for every position keeps the selection in order.
  for (CellPosition& p : selectedThings) p = {p.row + dRow, p.column + dColumn};
  // Comes last, so that links are rewritten on things already in their new cells, and within the
  // same step as the move.
  retargetLinks(moves);
  if (!wasOpen) commitStep();
  return true;
}

bool TilemapDocument::removeSelectedThings() {
  if (selectedThings.empty()) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepRemove;
  const std::vector<CellPosition> chosen = selectedThings;
  for (const CellPosition& p : chosen) setThing(p.row, p.column, ThingBody{});
  selectedThings.clear();
  if (!wasOpen) commitStep();
  return true;
}

// Positions are stored relative to the top left corner of the selection's bounds. Things at (2,5)
// and (3,4) give the corner (2,4) and the offsets (0,1) and (1,0), so the corner itself may be
// empty.
bool TilemapDocument::copySelectedThings() {
  if (selectedThings.empty()) return false;
  int top = selectedThings.front().row, left = selectedThings.front().column;
  for (const CellPosition& p : selectedThings) {
    top = std::min(top, p.row);
    left = std::min(left, p.column);
  }
  ThingClipboard& clip = thingClipboard();
  clip.things.clear();
  for (const CellPosition& p : selectedThings) {
    const ThingBody* body = thingAt(p.row, p.column);
    if (!body) continue;
    Thing t;
    static_cast<ThingBody&>(t) = *body;
    t.row = p.row - top;
    t.column = p.column - left;
    clip.things.push_back(std::move(t));
  }
  clip.pasteRow = clip.originRow = top;
  clip.pasteColumn = clip.originColumn = left;
  clip.has = 1;
  clip.fromCut = 0;
  return true;
}

bool TilemapDocument::cutSelectedThings() {
  if (!copySelectedThings()) return false;
  beginEdit();
  openStep.kind = kStepCut;
  const std::vector<CellPosition> chosen = selectedThings;
  for (const CellPosition& p : chosen) setThing(p.row, p.column, ThingBody{});
  selectedThings.clear();
  commitStep();
  // Set only now because copySelectedThings resets it to 0.
  thingClipboard().fromCut = 1;
  return true;
}

bool TilemapDocument::beginPasteThings(int row, int column) {
  const ThingClipboard& clip = thingClipboard();
  if (clip.has != 1 || clip.things.empty()) return false;
  // The floating paste has its own copy, so copying something else meanwhile does not change it.
  // The map is not touched until the paste is committed.
  pasteThings = clip.things;
  pasteOriginRow = clip.originRow;
  pasteOriginColumn = clip.originColumn;
  pasteFromCut = clip.fromCut;
  pasteRow = row;
  pasteColumn = column;
  pasting = 1;
  selectedThings.clear();
  ++generation;
  return true;
}

void TilemapDocument::movePasteThings(int row, int column) {
  if (!pasting) return;
  pasteRow = row;
  pasteColumn = column;
  ++generation;
}

// Needs every target inside the map and empty; unlike a move it never swaps. A refusal comes
// before any edit and leaves the paste floating, so it can be moved and tried again.
bool TilemapDocument::commitPasteThings(int* outRow, int* outColumn) {
  if (!pasting) return false;
  for (const Thing& t : pasteThings) {
    const int tr = t.row + pasteRow, tc = t.column + pasteColumn;
    if (!inMap(tr, tc) || thingAt(tr, tc)) return refusedAt(tr, tc, outRow, outColumn);
  }
  // No single cell is to blame for the thing limit, so the paste's own position is reported.
  if (!underThingBound(*this, pasteThings.size())) return refusedAt(pasteRow, pasteColumn, outRow, outColumn);
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepPaste;
  selectedThings.clear();
  const int32_t dRow = pasteRow - pasteOriginRow, dColumn = pasteColumn - pasteOriginColumn;
  const auto copiedFrom = [&](int32_t r, int32_t c) {
    return std::any_of(pasteThings.begin(), pasteThings.end(), [&](const Thing& t) {
      return t.row + pasteOriginRow == r && t.column + pasteOriginColumn == c;
    });
  };
  for (const Thing& t : pasteThings) {
    ThingBody copy = t;
    // Links between copied things shift with them, so the copies point at each other; links to
    // other things keep their target. For a copy from row 2 pasted at row 10, a link to a copied
    // thing in row 3 becomes one to row 11.
    for (Property& p : copy.props)
      if (p.type == PropertyType::Link && copiedFrom(p.linkRow, p.linkColumn))
        p = makeLinkProperty(p.key, p.linkRow + dRow, p.linkColumn + dColumn);
    setThing(t.row + pasteRow, t.column + pasteColumn, copy);
    selectedThings.push_back({t.row + pasteRow, t.column + pasteColumn});
  }
  // Restores the order that isThingSelected relies on.
  std::sort(selectedThings.begin(), selectedThings.end(), positionLess);
  // The first paste after a cut counts as a move, so links elsewhere in the map follow the things
  // to their new cells.
  if (pasteFromCut) {
    std::vector<MovedThing> moves;
    for (const Thing& t : pasteThings) {
      const int32_t fr = t.row + pasteOriginRow, fc = t.column + pasteOriginColumn;
      // An origin cell that holds a thing again is left out, so links to it stay with the thing
      // that is there now.
      if (!thingAt(fr, fc)) moves.push_back({fr, fc, t.row + pasteRow, t.column + pasteColumn});
    }
    retargetLinks(moves);
    // A second paste of the same cut is then a plain copy and does not pull the links away from
    // the first.
    thingClipboard().fromCut = 0;
  }
  // Only now, because the loops above still read the paste's things, position and origin.
  clearPaste();
  ++generation;
  if (!wasOpen) commitStep();
  return true;
}

void TilemapDocument::cancelPasteThings() {
  if (!pasting) return;
  clearPaste();
  ++generation;
}

// The pointer leads into `kinds`, so it must not be kept across an edit that adds a kind.
const ThingKind* TilemapDocument::findKind(const std::string& name) const {
  for (const ThingKind& k : kinds)
    if (k.name == name) return &k;
  return nullptr;
}

bool TilemapDocument::addKind(const std::string& name, const std::string& sprite, int frame) {
  if (name.empty() || sprite.empty() || findKind(name)) return false;
  if (kinds.size() >= kTilemapMaxKinds) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepAddKind;
  openStep.count = 1;
  ThingKind kind;
  kind.name = name;
  kind.sprite = sprite;
  // A negative frame becomes 0.
  kind.frame = std::max(frame, 0);
  recordKindChange(int(kinds.size()), ThingKind{}, kind);
  if (!wasOpen) commitStep();
  return true;
}

// The name can occur in two places, as the kind of a thing and as the sprite of a kind, and either
// one is enough to start a step.
bool TilemapDocument::renameSpriteReferences(const std::string& oldName, const std::string& newName) {
  if (oldName.empty() || newName.empty() || oldName == newName) return false;
  const bool usedByThing = countThingsNamed(oldName) > 0;
  const bool usedByKind =
      std::any_of(kinds.begin(), kinds.end(), [&](const ThingKind& k) { return k.sprite == oldName; });
  if (!usedByThing && !usedByKind) return false;
  const bool wasOpen = editOpen;
  beginEdit();
  openStep.kind = kStepRenameThings;
  int32_t renamed = 0;
  // Iterates a copy because setThing edits `things`.
  const std::vector<Thing> all = things;
  for (const Thing& t : all) {
    if (t.kind != oldName) continue;
    // Copies the whole body, so the thing keeps its properties under the new name.
    ThingBody body = t;
    body.kind = newName;
    setThing(t.row, t.column, body);
    ++renamed;
  }
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].sprite != oldName) continue;
    // Only the sprite changes; the kind keeps its own name.
    ThingKind changed = kinds[i];
    changed.sprite = newName;
    recordKindChange(int(i), kinds[i], changed);
  }
  // Counts things only, so it is 0 when just kinds referred to the sprite.
  openStep.count = renamed;
  // Otherwise the next placed thing would bring the old name back.
  if (currentKind == oldName) currentKind = newName;
  if (!wasOpen) commitStep();
  return true;
}

}  // namespace klu::tilemap
