// The records a tilemap is made of: cells, kinds of things, placed things
// with their properties, raw members kept as the file had them, and the
// journal's change records that take a map from one state to the next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/tilemap/property_values.h"

namespace klu::tilemap {

// A member not modelled: its value exactly as the file had it.
struct RawMember {
  std::string key;
  std::string json;
};

// -1 for no tile; `present` marks a cell that has content and is written.
struct TilemapCell {
  int16_t tileColumn = -1;
  int16_t tileRow = -1;
  uint8_t tag = 0;
  uint8_t present = 0;
};
inline bool operator==(const TilemapCell& a, const TilemapCell& b) {
  return a.tileColumn == b.tileColumn && a.tileRow == b.tileRow && a.tag == b.tag && a.present == b.present;
}

struct ThingKind {
  std::string name;    // never empty
  std::string sprite;  // the sprite picture it shows
  int32_t frame = 0;
  std::vector<RawMember> extra;
};

// A thing without its position; an empty `kind` stands for no thing.
struct ThingBody {
  std::string kind;  // "name" in the file
  std::vector<RawMember> extra;
  std::vector<Property> props;
  // The first property of that key, null when none.
  const Property* findProperty(const std::string& key) const;
};

struct Thing : ThingBody {
  int32_t row = 0;
  int32_t column = 0;
};

struct CellPosition {
  int32_t row = 0;
  int32_t column = 0;
};

bool sameBody(const ThingBody& a, const ThingBody& b);
bool sameKind(const ThingKind& a, const ThingKind& b);

struct CellSelection {
  int32_t row0 = 0, column0 = 0, row1 = -1, column1 = -1;
  bool empty() const { return row1 < row0 || column1 < column0; }
};
bool sameSelection(const CellSelection& a, const CellSelection& b);

struct FloatingSnapshot {
  std::vector<TilemapCell> cells;
  int32_t row = 0, column = 0, rows = 0, columns = 0;
  uint8_t floating = 0;
};
bool sameFloating(const FloatingSnapshot& a, const FloatingSnapshot& b);

enum class TilemapChangeType : uint8_t { Cells = 1, MapSize = 2, TilesetImage = 3, Things = 4, Kind = 5, PropertyValue = 6 };

enum TilemapStepKind : uint8_t {
  kStepEdit = 0, kStepPlace, kStepReplace, kStepMove, kStepRemove, kStepCut, kStepPaste, kStepAddKind,
  kStepRenameThings, kStepAddProperty, kStepSet, kStepRenameProperty, kStepChangeType, kStepRemoveProperty,
  kStepLink, kStepUnlink,
};

struct CellChange {
  int32_t row = 0, column = 0;
  TilemapCell oldCell, newCell;
};

struct ThingChange {
  int32_t row = 0, column = 0;
  ThingBody before, after;
};

// One flat record; a change uses the fields of its type.
struct TilemapChange {
  TilemapChangeType type = TilemapChangeType::Cells;
  std::vector<CellChange> cells;
  int32_t oldRows = 0, oldColumns = 0, oldCellWidth = 0, oldCellHeight = 0;
  int32_t newRows = 0, newColumns = 0, newCellWidth = 0, newCellHeight = 0;
  std::vector<CellChange> clippedCells;
  std::string oldImage, newImage;
  std::vector<ThingChange> things;
  std::vector<ThingChange> clippedThings;
  int32_t kindIndex = 0;
  ThingKind oldKind, newKind;
  int32_t thingRow = 0, thingColumn = 0;
  std::string key;
  std::string oldJson, newJson;
  uint8_t hadOld = 0, hasNew = 0;

  TilemapChange inverted() const;
  // What the journal holds for it, roughly, in bytes.
  size_t bytes() const;
};

struct TilemapUndoStep {
  std::vector<TilemapChange> changes;
  CellSelection selectionBefore, selectionAfter;
  FloatingSnapshot floatingBefore, floatingAfter;
  std::vector<CellPosition> selectedThingsBefore, selectedThingsAfter;
  uint8_t kind = kStepEdit;
  int32_t count = 0;
  std::string key;
  size_t bytes = 0;  // counted when the step is kept
};

struct PendingCell {
  uint32_t index = 0;
  TilemapCell oldCell, newCell;
};

}  // namespace klu::tilemap
