// One tilemap as it is edited: the saved content (grid of cells, kinds of
// things, placed things with their properties, every member it does not
// model kept as raw text), the editing state beside it, two change counters
// and the edit journal with undo and redo. The project's rewrites build a
// short-lived one: `load`, change, `toJson`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/tilemap/tilemap_records.h"

namespace klu::tilemap {

// The largest side a map has.
inline constexpr int32_t kTilemapMaxSide = 256;
// What the undo and redo stacks hold together at most; the oldest steps go.
inline constexpr size_t kTilemapJournalBytes = size_t(64) << 20;

struct TileClipboard {
  std::vector<TilemapCell> cells;
  int32_t row = 0, column = 0, rows = 0, columns = 0;
  uint8_t has = 0;
};

struct ThingClipboard {
  std::vector<Thing> things;
  int32_t pasteRow = 0, pasteColumn = 0;
  uint8_t has = 0;
  int32_t originRow = 0, originColumn = 0;
  uint8_t fromCut = 0;
};

// One of each per process, shared by every tilemap pane.
TileClipboard& tileClipboard();
ThingClipboard& thingClipboard();

// 0xRRGGBBAA of a tag; 0 for tag 0, grey above 15.
uint32_t tagColour(uint32_t index);

struct PropertySummary {
  std::string key;
  int32_t have = 0;
  int32_t count = 0;
  std::vector<const Property*> values;  // valid until the document changes
};

struct MovedThing {
  int32_t fromRow = 0, fromColumn = 0, toRow = 0, toColumn = 0;
};

class TilemapDocument {
 public:
  TilemapDocument();

  // A blank map: version 1, no tileset, rows x columns empty cells.
  void reset(int rows, int columns, int cellSize);
  // False, leaving the blank 16 x 16 map, for a text that is no map.
  bool load(const char* text, unsigned length);
  std::string toJson() const;
  bool setTilesetImage(const void* pngBytes, int length);

  const ThingBody* thingAt(int row, int column) const;
  void storeThing(int row, int column, const ThingBody& body);
  void pruneThingSelection();

  // --- The journal ---
  void beginEdit();
  void setCell(int32_t row, int32_t column, TilemapCell cell);
  void setThing(int32_t row, int32_t column, ThingBody body);
  void flushPending();
  bool applyChange(const TilemapChange& change);
  void commitStep();
  void cancelEdit();
  void dropFloating();
  void applyStep(const TilemapUndoStep& step, bool forward);
  bool undo();
  bool redo();
  void topStep(bool redo, uint8_t* kind, int32_t* count, std::string* key) const;
  // Bytes the two stacks hold.
  size_t journalBytes() const { return journalBytes_; }

  // --- Tile edits ---
  void paintStamp(int row, int column, int anchorRow, int anchorColumn);
  void paintTag(int row, int column, int tag);
  void eraseCell(int row, int column);
  void floodFill(int row, int column);
  void fillRect(int row0, int column0, int row1, int column1);
  void pickTile(int row, int column);
  void selectAllCells();
  void clearCellSelection();
  void liftSelection();
  void moveFloating(int row, int column);
  void discardFloating();
  void deleteSelection();
  bool copySelection();
  bool cutSelection();
  bool pasteCells();
  void setMapSize(int rows, int columns, int cellWidth, int cellHeight, unsigned anchor = 0);
  void recordResize(int rows, int columns, int cellWidth, int cellHeight);
  void resizeMap(int32_t rows, int32_t columns, int32_t cellWidth, int32_t cellHeight, uint32_t anchor);
  void setTileset(const std::string& imageName, int cellSize);

  // --- Things and kinds ---
  void recordKindChange(int index, const ThingKind& oldKind, const ThingKind& newKind);
  bool placeThing(int row, int column);
  bool removeThing(int row, int column);
  bool pickKind(int row, int column);
  // Things whose kind is that name, byte for byte.
  int countThingsNamed(const std::string& name) const;
  bool isThingSelected(int row, int column) const;
  void selectThing(int row, int column, bool toggle);
  void selectThingsInRect(int row0, int column0, int row1, int column1, bool add);
  void selectAllThings();
  void selectThingsOfKind(const std::string& name);
  void clearThingSelection();
  bool moveSelectedThings(int dRow, int dColumn, bool allowSwap, int* outRow, int* outColumn);
  bool removeSelectedThings();
  bool copySelectedThings();
  bool cutSelectedThings();
  bool beginPasteThings(int row, int column);
  void movePasteThings(int row, int column);
  bool commitPasteThings(int* outRow, int* outColumn);
  void cancelPasteThings();
  const ThingKind* findKind(const std::string& name) const;
  bool addKind(const std::string& name, const std::string& sprite, int frame);
  // Things of the old kind name take the new one and kinds showing the old
  // sprite show the new; false when nothing used the old name.
  bool renameSpriteReferences(const std::string& oldName, const std::string& newName);

  // --- Properties and links ---
  void changeProperty(int32_t row, int32_t column, const std::string& key, const Property* value);
  bool setProperty(const std::vector<CellPosition>& positions, const Property& property, uint8_t kind);
  bool removeProperty(const std::vector<CellPosition>& positions, const std::string& key, uint8_t kind);
  bool renameProperty(const std::vector<CellPosition>& positions, const std::string& oldKey, const std::string& newKey);
  void retargetLinks(const std::vector<MovedThing>& moves);

  CellSelection selection() const { return {selRow0, selColumn0, selRow1, selColumn1}; }
  void setSelection(const CellSelection& s);
  bool inMap(int row, int column) const { return row >= 0 && column >= 0 && row < rows && column < columns; }
  TilemapCell& cellAt(int row, int column) { return cells[size_t(row) * size_t(columns) + size_t(column)]; }
  const TilemapCell& cellAt(int row, int column) const { return cells[size_t(row) * size_t(columns) + size_t(column)]; }

  // Saved content.
  int32_t version = 1;
  std::string image;  // the tileset picture's name, "" for none
  int32_t cellWidth = 16;
  int32_t cellHeight = 16;
  int32_t rows = 16;
  int32_t columns = 16;
  std::vector<TilemapCell> cells;  // row by row
  std::vector<RawMember> extra;

  // The tileset picture, never saved.
  std::shared_ptr<std::vector<uint32_t>> tilesetImage;
  int32_t tilesetWidth = 0;
  int32_t tilesetHeight = 0;
  int32_t tilesetVersion = 1;

  // Tiles-layer editing state.
  uint8_t tool = 0;
  int32_t stampColumn = 0, stampRow = 0, stampWidth = 1, stampHeight = 1;
  int32_t currentTag = 1;
  uint8_t tagMode = 0;
  uint8_t showTags = 0;
  int32_t selRow0 = 0, selColumn0 = 0, selRow1 = -1, selColumn1 = -1;
  std::vector<TilemapCell> floatingCells;
  int32_t floatingRow = 0, floatingColumn = 0, floatingRows = 0, floatingColumns = 0;
  uint8_t floating = 0;

  // Things.
  std::vector<Thing> things;  // by row, then column; one per position
  std::vector<ThingKind> kinds;
  uint8_t thingsLayer = 0;
  uint8_t showNames = 0;
  std::string currentKind;
  std::vector<CellPosition> selectedThings;  // sorted
  std::vector<Thing> pasteThings;
  int32_t pasteRow = 0, pasteColumn = 0;
  uint8_t pasting = 0;
  int32_t pasteOriginRow = 0, pasteOriginColumn = 0;
  uint8_t pasteFromCut = 0;

  int32_t revision = 1;
  int32_t generation = 1;

  // Journal.
  std::vector<ThingChange> pendingThings;
  uint8_t editOpen = 0;
  TilemapUndoStep openStep;
  std::vector<PendingCell> pendingCells;
  std::vector<int32_t> pendingSlots;
  std::vector<TilemapUndoStep> undoSteps;
  std::vector<TilemapUndoStep> redoSteps;

 private:
  FloatingSnapshot floatingSnapshot() const;
  void restoreFloating(const FloatingSnapshot& f);
  void clearPaste();
  void releaseFloating();
  void clearJournal();
  void keepStep(TilemapUndoStep&& step);
  bool applyProperty(const TilemapChange& change);
  void takeBackCells(const TilemapChange& change);
  bool applyMapSize(const TilemapChange& change);
  void clearCellsOfSelection();
  void copyCellsOfSelection(TileClipboard& into) const;

  size_t journalBytes_ = 0;
};

// Bounds the document keeps so that whatever it saves reads back with the
// project's and the engine's reader.
bool underThingBound(const TilemapDocument& map, size_t more);

// --- Property rules ---
enum class KeyProblem : uint8_t { None = 0, Empty, BadStart, BadCharacter, TooLong, Reserved, Taken };
KeyProblem checkPropertyKey(const std::string& key, const ThingBody* thing);
bool convertProperty(const Property& property, PropertyType type, Property& out);
std::vector<PropertySummary> summarizeProperties(const TilemapDocument& map, const std::vector<CellPosition>& positions);

}  // namespace klu::tilemap
