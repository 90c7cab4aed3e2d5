// The tilemap editor pane: one level of the project on a zoomable canvas,
// with the pane header, the tool column, the Tiles panel with the tileset
// and the tag swatches, and the status line. It holds the map as a
// TilemapDocument and turns pointer, key, element and menu answers into the
// document's journaled edits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/tilemap/tilemap_document.h"
#include "support/klu_image.h"
#include "ui/canvas/canvas_view.h"

namespace klu::tilemap {

// The pointer gesture in progress on the tiles layer.
enum class TilemapDrag : uint8_t {
  None = 0, Stroke = 1, RectangleDrag = 2, SelectBox = 3, MoveBlock = 4, PickStamp = 5,
  ThingStroke = 6, ThingBox = 7, ThingMove = 8, TouchPending = 9,
};

// What the Things panel offers to place: the map's kinds and the project's images.
struct PaletteEntry {
  std::string name;
  std::string sprite;
  int32_t frame = -1;
  bool isKind = false;
};

struct ToolRow {
  int action;
  int value;
  const char* id;
  const char* label;
  char shortcut;  // 0 for none
};
extern const ToolRow toolTable[9];

struct CellPoint {
  int32_t row = 0, column = 0;
};

// A texture as the renderer reads it: RGBA bytes kept until the version moves.
struct TileTexture {
  uint32_t id = 0;
  int32_t version = -1;
  std::vector<uint8_t> bytes;
  KLUImage image{};
};

class TilemapView : public CanvasView {
 public:
  TilemapView();

  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int status) override;
  const char* title() override;
  int commandState(const char* command, const char** reason) override;
  const KLUImage* texture(unsigned id) override;
  void setProject(game::Session* s) override;
  game::Session* project() override { return session; }

  uint64_t layoutKey() const;
  void refresh();
  void syncTileset();
  void openMapSettingsMenu(const Element& button);
  void openTilesetMenu(float x, float y);

  // The shell's files: the map's text, then the tileset picture's bytes.
  bool loadText(const char* text, unsigned length);
  bool setTilesetPicture(const uint8_t* png, int size);
  // True while a gesture or a pan is under way: not the time to save.
  bool editing() const { return dragMode != TilemapDrag::None || panDragging; }

  // Input and commands.
  bool canvasCommand(unsigned code);
  void setTool(unsigned tool);
  void cellAtPoint(float x, float y, int32_t* row, int32_t* column) const;
  void applyToolAt(int32_t row, int32_t column);
  bool onTilesPointer(const KLUEvent* event);
  bool onTilesetPointer(const KLUEvent* event);
  bool onKey(const KLUEvent* event);
  void chooseTileset(const std::string& image);
  void openResizeSheet();

  // The things layer.
  void setThingsLayer(bool on);
  void refreshPalette();
  bool onThingsPointer(const KLUEvent* event);
  void beginThingsGesture(int32_t row, int32_t column);
  void endThingsGesture(bool allowSwap);
  bool onThingsKey(const KLUEvent* event);
  bool thingsCommand(unsigned code);
  void layoutThingsPanel(float x0, float x1, float top);
  void drawThings(CommandBuffer* list, float cw, float ch);
  void drawThingsOverlay(CommandBuffer* list, float cw, float ch);
  void drawThingsPanel(CommandBuffer* list);

  // Layout pieces.
  int addElement(int parent, int kind, const char* idText, const char* label, const Rect& r, int group, int action,
                 int value, uint32_t flags, int actions);
  void layoutTools(float margin);
  void layoutTilesPanel();
  void layoutResizeSheet();

  // Drawing.
  void drawHeader();
  void drawMap();
  void drawToolPanel();
  void drawTilesPanel();
  void drawStatusLine();
  void drawResizeSheet();
  void drawEmpty();

  // Tiles in the tileset picture, 0 when a cell side is below 1.
  int32_t tilesetColumns() const;
  int32_t tilesetRows() const;

  TilemapDocument document;
  bool showGrid = true;
  TilemapDrag dragMode = TilemapDrag::None;
  CellPoint lastPaintedCell{-1, -1};
  CellPoint pressCell;
  CellPoint moveOrigin;
  CellSelection rectPreview;
  Rect sidePanelRect, toolPanelRect, tilesetRect;
  bool toolTray = false;
  float tilesSplit = 0;
  float tilesetScale = 2;
  uint64_t lastLayoutKey = 0;
  std::vector<std::vector<uint32_t>> tileTextures;
  int32_t tileTexturesVersion = 0;
  game::Session* session = nullptr;
  std::string loadedTileset = std::string(1, '\x01');
  std::vector<std::string> tilesetChoices;
  bool resizeSheetOpen = false;
  int32_t resizeColumns = 16, resizeRows = 16;
  uint32_t resizeAnchor = 0;
  int32_t resizeField = 0;
  Rect resizeSheetRect;
  // The pane shows no file: the empty state with "New Tilemap…".
  bool noFile = false;
  bool penSeen = false;
  uint32_t textRequest = 0;
  uint8_t strokeTool = 0;

  // Things layer state.
  std::vector<PaletteEntry> palette;
  uint64_t paletteKey = 0;
  CellPoint blockedCell{-1, -1};
  CellPoint moveOffset;
  CellSelection selectionBox;
  float pressX = 0, pressY = 0;
  bool keepSelectionOnRelease = false, addToSelection = false;
  int32_t clickCount = 1;

 private:
  const KLUImage* answer(uint32_t id, int32_t version, const uint32_t* pixels, int32_t w, int32_t h);
  bool modalInput(const KLUEvent* event, int confirmAction);

  std::vector<TileTexture> textures_;
};

// The texts of the pane in the person's language.
const char* tilemapText(const char* english);
// The Undo (redo false) or Redo button's text for the step on top of that stack.
std::string undoLabel(const TilemapView& view, bool redo);

// Texture ids.
inline constexpr unsigned kTextureTileset = 4;
inline constexpr unsigned kTextureTileBase = 0x10000;

}  // namespace klu::tilemap
