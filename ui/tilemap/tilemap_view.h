// The tilemap editor pane: one level of the project on a zoomable canvas,
// with the pane header, the tool column, the Tiles panel with the tileset
// and the tag swatches, and the status line. It holds the map as a
// TilemapDocument and turns pointer, key, element and menu answers into the
// document's journaled edits.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "project/tilemap/tilemap_document.h"
#include "support/picture/klu_image.h"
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

// A frame cut from a project image for drawing things, with two faded copies.
struct ThingPicture {
  std::string reference;
  std::vector<uint32_t> pixels;
  std::vector<uint32_t> faded40;
  std::vector<uint32_t> faded60;
  int32_t width = 0, height = 0;
  int32_t frames = 1;
  bool loaded = false;
};

// One row of "On this map": a kind name and how many things inside the map have it.
struct ThingCount {
  std::string name;
  uint32_t count = 0;
};
std::vector<ThingCount> thingCounts(const TilemapDocument& document);

// Which text edit of the properties panel is under way.
enum class PropertyEditMode : uint8_t { Idle = 0, EditingValue = 1, NamingKey = 2, RenamingKey = 3 };
inline constexpr int kNewKeyRow = 0xffff;
inline constexpr uint8_t kNotANumber = 254;

const char* keyProblemMessage(uint8_t problem);
// Whether the selected things hold two or more different values under the row's key.
bool mixedValues(const PropertySummary& row);
const char* propertyTypeName(PropertyType type);
// Without the spaces and tabs at both ends; a null pointer as the empty text.
std::string trimBlanks(const char* text);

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
  // The picture for a kind name, an image name, or byte 1, image, byte 2, frame.
  uint32_t picture(const std::string& reference);
  // That picture when it was found and decoded, else null.
  const ThingPicture* loadedPicture(const std::string& reference);
  void openThingsMenu(float x, float y);
  bool onThingsMenuCommand(unsigned id);
  void drawThingLabel(CommandBuffer* list, float centreX, float bottom, const char* text, bool accent);
  void drawThingsHover();
  void layoutEditBar();
  // The properties panel and its editing.
  float layoutProperties(float x0, float x1, float top);
  void drawProperties(CommandBuffer* list);
  void drawLinkArrows(CommandBuffer* list, float cw, float ch);
  std::string propertyValueText(const Property& property) const;
  std::vector<CellPosition> selectedThingsWithKey(const std::string& key) const;
  bool activatePropertyElement(const Element& element);
  // The menu of one property key (rename, type, add to all, remove) at that point.
  void openPropertyKeyMenu(const std::string& key, float x, float y);
  void editPropertyValue(const std::string& key);
  bool onPropertyMenuCommand(unsigned id);
  bool onPropertyTextInput(const char* text, int how);
  void startNamingKey();
  void addPropertyOfType(const std::string& key, PropertyType type);
  void changePropertyType(const std::string& key, PropertyType type, bool confirmed);
  void beginLinkPick(const std::string& key, uint8_t stepKind);
  void pickLinkTarget(int32_t row, int32_t column);
  void cancelLinkPick();
  void drawEditBar(CommandBuffer* list);
  bool onThingsPointer(const KLUEvent* event);
  void beginThingsGesture(int32_t row, int32_t column);
  void endThingsGesture(bool allowSwap);
  bool onThingsKey(const KLUEvent* event);
  bool thingsCommand(unsigned code);
  float layoutThingsPanel(float x0, float x1, float top);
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
  // The backdrop over the map and a sheet's card with its title.
  void drawSheetCard(CommandBuffer* list, const Rect& card, const char* title, float pad);

  // The New Kind sheet.
  void openNewKindSheet();
  void layoutNewKindSheet();
  void drawNewKindSheet();
  std::string newKindPictureReference() const;
  int32_t newKindFrames();
  bool newKindAddable() const;
  void addNewKind();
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
  bool menuOnRelease = false;
  std::string menuSubject;
  std::vector<ThingPicture> pictures;
  int32_t picturesGeneration = 0;
  Rect editBarRect{0, 0, 0, 0};
  bool newKindOpen = false;
  std::string newKindName;
  std::vector<std::string> newKindSprites;
  int32_t newKindSprite = 0, newKindFrame = 0;
  Rect newKindRect;
  bool newKindTyping = false;
  std::vector<std::string> propertyRowKeys;
  float propertiesTop = 0, propertiesBottom = 0;
  std::vector<CellPosition> propertyTargets;
  PropertyEditMode propertyEditMode = PropertyEditMode::Idle;
  std::string propertyEditKey, newKeyText;
  uint8_t propertyProblem = 0;
  std::string propertyProblemKey;
  std::string menuKey;
  bool linkPicking = false;
  std::string linkKey;
  uint8_t linkStepKind = 0;
  std::vector<CellPosition> linkTargets;
  std::string pendingPropertyRequest;
  std::vector<std::string> addMenuKeys;
  uint8_t pendingType = 255;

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
// Picture i of the cache, variant v (0 whole, 1 faded to 40 %, 2 to 60 %).
inline constexpr unsigned kTexturePictureBase = 0x8000;

// The element flag of a button whose press opens a menu.
inline constexpr uint32_t kOpensMenu = 0x08;

// The colour with its alpha replaced by the low byte of `alpha`.
inline uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFF); }
// The nearest whole number, halves away from zero.
inline int roundHalfAway(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// The outline of a rectangle in dashes `dash` long every `period` pixels,
// clockwise from the top left; in short dashes it stands in for a missing picture.
void drawDashedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, uint32_t colour, float dash = 3,
                    float period = 6);

}  // namespace klu::tilemap
