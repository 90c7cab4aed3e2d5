// The sprite editor pane: one picture of the project on a zoomable canvas,
// with the pane header, the Tools panel, the Colours section and Layers
// list, the Animation strip, the status line and, on touch screens, an edit
// bar. It holds the picture as a SpriteDocument and turns pointer, key,
// element, menu and text answers into tool strokes and document commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/packs/pack_copies.h"
#include "support/picture/klu_image.h"
#include "ui/canvas/canvas_view.h"
#include "ui/paint/painter.h"
#include "ui/sprite/document/sprite_document.h"
#include "ui/sprite/pack_pictures.h"
#include "ui/sprite/document/sprite_export.h"
#include "ui/sprite/sprite_stroke.h"
#include "ui/sprite/texture_cache.h"

namespace klu::sprite {

// What a pending text field is for.
enum TextPurpose : uint8_t {
  kTextNone = 0,
  kTextColour = 1,
  kTextLayerName = 2,
  kTextAnimationName = 3,
  kTextNewAnimation = 4,
  kTextResizeWidth = 5,
  kTextResizeHeight = 6,
  kTextCopyName = 7,
};

// The Resize Image sheet: the size asked for, Canvas or Scale, the anchor
// and the aspect lock, with where the layout put its pieces.
struct ResizeSheet {
  bool open = false;
  int32_t width = 0;
  int32_t height = 0;
  uint8_t scaleMode = 0;
  uint8_t anchor = 0;
  bool lockAspect = false;
  Rect rect{};
  float titleBaseline = 0, currentBaseline = 0, descriptionTop = 0, sizeRowTop = 0, modeX = 0, modeY = 0;
  float separators[2] = {0, 0};
  std::vector<std::string> description;
};

// The Export Sprite sheet: the options chosen, the bytes made for them and
// what the last save or copy handed the shell, with the layout's geometry.
struct ExportSheet {
  bool open = false;
  SpriteExportOptions options{kExportSheet, -1, 0, 1};
  uint8_t lastKind = 255;
  std::vector<uint8_t> output;
  uint64_t outputKey = 0;
  std::vector<uint8_t> payload;
  std::string fileName;
  std::vector<uint32_t> stripPixels;
  uint64_t stripKey = 0;
  int32_t stripGeneration = 0;
  double openedAt = 0;
  Rect rect{};
  float headerHeight = 0, hintTop = 0, rowsTop = 0, rowsBottom = 0, fileBaseline = 0, footerLine = 0;
  Rect previewRect{};
  float rowsRight = 0;
  bool narrow = false;
  std::vector<std::string> hint;
  // Each laid-out row's top and bottom, by the action of the element that draws it.
  float animationRow[2] = {0, 0}, frameRow[2] = {0, 0}, scaleRow[2] = {0, 0};
};

// The Edit a Copy sheet of a pack picture: the copy's name, the whole
// picture or one frame, pointing the game at the copy, and the lines that
// would change, with where the layout put its rows.
struct CopySheet {
  bool open = false;
  bool frameOffered = false;
  bool frameOnly = false;
  int32_t frame[4] = {0, 0, 0, 0};  // x, y, width, height
  std::string name;
  bool repoint = true;
  std::vector<packs::CopyPlace> places;
  std::string error;
  Rect rect{};
  float titleBaseline = 0, introTop = 0, nameTop = 0, copyRowTop = 0, copyLabelBaseline = 0, whatTop = 0;
  float segmentsWidth = 0, placesTop = 0, creditTop = 0, buttonsTop = 0;
};

// The Replace sheet: a picked picture of another size than the open file,
// Scale to Fit or Keep Size, and what the file would become.
struct ReplaceSheet {
  bool open = false;
  std::string pictureName;
  std::vector<uint32_t> picture;
  int32_t pictureWidth = 0, pictureHeight = 0;
  int32_t fileWidth = 0, fileHeight = 0;
  bool keepSize = false;
  bool cutInCells = false;
  std::vector<uint32_t> preview;
  int32_t previewWidth = 0, previewHeight = 0;
  int32_t previewGeneration = 0;
  std::vector<uint32_t> current;
  Rect rect{};
  float titleBaseline = 0, nameBaseline = 0, tilesTop = 0, tileSize = 0, headingTop = 0, explanationTop = 0;
  float headingBaseline = 0;
  float segmentsX = 0, segmentsWidth = 0;
};

// The Another Style sheet: one tile for each art style that can draw the
// open file's role, with its preview, and the style and seed chosen.
struct StyleSheet {
  bool open = false;
  int32_t currentStyle = 0;
  int32_t chosenStyle = 0;
  uint32_t seed = 0;  // offered for "Generated"
  bool hasChanges = false;
  std::vector<uint32_t> styles;
  std::vector<std::vector<uint32_t>> previews;
  int32_t previewWidth = 0, previewHeight = 0;
  int32_t previewGeneration = 0;
  Rect rect{};
  float titleBaseline = 0, subtitleBaseline = 0, warningBaseline = 0;
  float gridTop = 0, tileWidth = 0, tileHeight = 0, pictureHeight = 0, paletteBaseline = 0;
};

// The sheet's name of a style.
const char* styleLabel(unsigned style);

// Whether the open file is a placeholder the art made and left untouched,
// and the size of the role that makes it.
struct PlaceholderState {
  bool untouched = false;
  bool hasRole = false;
  int32_t roleWidth = 0, roleHeight = 0;
  uint32_t key = 0;  // of the last check; 0 checks again
};

// The swap note at the bottom right of the canvas, with Undo of the
// project change it reports.
struct SwapNote {
  std::string text;
  uint64_t mark = 0;  // the registry's change count after the change; 0: no Undo
  std::vector<std::string> lines;
  bool card = false;
  Rect rect{};
};

class SpriteView : public CanvasView {
 public:
  SpriteView();
  ~SpriteView() override;

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int status) override;
  const char* title() override;
  int commandState(const char* command, const char** reason) override;
  const KLUImage* texture(unsigned id) override;
  void setProject(game::Session* s) override;
  game::Session* project() override { return session; }
  // Shows a place of a picture once it is there: "clip:<animation>" or "rect:x,y,w,h".
  void reveal(const char* file, const char* target) override;

  // After anything that changes the document or the pane: returns the layout key.
  uint64_t changed();
  void syncCanvas();
  uint64_t layoutKey() const;
  // The cell's pixels of the composite picture; null outside the grid.
  const std::vector<uint32_t>* cellPixels(int cell, int* version);
  void askText(uint8_t purpose, int32_t index, const Rect& rect, const char* text, const char* label);
  // An interactive element (actions = press) of the group with its action code and argument.
  int addElement(int parent, int kind, const char* idText, const char* label, const Rect& r, int group, int action,
                 int argument, uint32_t flags, bool interactive = true);

  // The picture's files as the shell hands them over: ends a stroke without
  // committing and refits the zoom. True when the PNG decoded.
  bool loadImage(const uint8_t* png, size_t pngSize, const char* meta, size_t metaSize);
  // True while a stroke, a pan or a Tile Select drag is under way.
  bool editing() const { return stroke.active || panDragging || tileDragging; }

  // Input and commands.
  void canvasCommand(unsigned number);
  void selectTool(uint8_t tool);
  bool onKey(const KLUEvent* event);
  bool onCanvasPointer(const KLUEvent* event);
  bool tileSelectPointer(const KLUEvent* event);

  // Menus.
  void openCanvasMenu(float x, float y);
  void openLayerMenu(int32_t index, float x, float y);
  void openFrameMenu(int32_t index, float x, float y);
  void openAnimationMenu(int32_t index, float x, float y);
  void openViewMenu(const Element& element);
  void openPaletteMenu(const Element& element);
  void openFpsMenu(const Element& element);

  // Panels.
  void layoutToolPanel(float x0, float y0);
  void layoutToolGrid(const Rect& r);
  void drawToolPanel();
  void layoutSidePanel(bool colours, bool layers);
  void drawSidePanel();
  bool scrollLayerList(const KLUEvent* event);
  void layoutAnimationPanel();
  void drawAnimationPanel();

  // Drawing.
  using CanvasView::drawCanvas;
  void drawCanvas();
  void drawHeader();
  void drawStatus();
  void drawEditBar(CommandBuffer* list);
  void drawSelectionOutline(CommandBuffer* list);

  // The Resize Image sheet (sprite_resize_sheet.cpp).
  void openResizeSheet();
  void closeResizeSheet();
  void setResizeSize(int width, int height, bool widthEdited);
  void layoutResizeSheet();
  void drawResizeSheet();
  bool onResizeSheetAction(const Element& element);
  bool onResizeSheetInput(const KLUEvent* event);
  void applyResize();
  bool resizeApplies() const;

  // The Export Sprite sheet (sprite_export_sheet.cpp, sprite_export_drawing.cpp).
  bool runCommand(const char* command);
  void openExportSheet(uint8_t kind, int32_t animation);
  void setExportOptions(SpriteExportOptions options);
  void closeExportSheet();
  void layoutExportSheet();
  void drawExportSheet();
  void drawExportRow(CommandBuffer* list, float top, float bottom, const char* label, const char* value,
                     float valueX, bool divider);
  bool onExportAction(const Element& element);
  bool onExportInput(const KLUEvent* event);
  const std::vector<uint8_t>& exportBytes();
  void deliverExport(int requestKind);
  void openExportAnimationMenu(const Element& element);
  // The GIF preview's frame index at the view's time.
  int32_t exportPreviewFrame() const;
  // Texture 5: the chosen animation's frames in a row.
  const KLUImage* exportStripTexture();
  // What every modal sheet of the pane does with an event first: wheel,
  // gestures, context presses and presses beside its controls are swallowed.
  bool sheetSwallows(const KLUEvent* event);
  // A modal sheet's input: Return applies unless its Cancel has the focus,
  // Escape closes, the rest goes to the elements.
  bool sheetInput(const KLUEvent* event, int cancelAction, void (SpriteView::*apply)(),
                  void (SpriteView::*close)());
  // Makes every element laid out so far deaf to the pointer, Tab and assistive tools.
  void muteElementsBehindSheet();
  // The retained layer of the open sheet over the whole pane, with the scrim,
  // shadow, fill and border every sheet starts with; null when the key
  // shows nothing changed.
  CommandBuffer* sheetLayer(uint64_t key, const Rect& card, uint32_t scrimLight, uint32_t scrimDark);

  // Pictures of packs (sprite_read_only.cpp): they open read-only, every
  // change is taken back at once and the Edit a Copy sheet offered.
  void refreshReadOnly();
  std::string readOnlyBannerText() const;
  // The strip above the canvas both banners share: its rectangle, with the
  // top of a button centred in it, and its layer with the ground drawn.
  float layoutBannerStrip(float top);
  CommandBuffer* bannerLayer(uint64_t key);
  void layoutReadOnlyBanner(float top);
  // Draws the read-only banner, or the unreadable one: whichever was laid out.
  void drawReadOnlyBanner();
  // A file that did not read as a picture: the blank picture shown in its
  // place is never saved over it, and the banner says so.
  // (A file that is not there, such as one of a pack not installed, shows
  // the blank picture without a banner.)
  bool unreadableFile() const { return document.unreadable && !file.empty() && !loadedPng.empty(); }
  std::string unreadableBannerText() const;
  void layoutUnreadableBanner(float top);
  void refuseReadOnlyEdit(int savedGeneration, int savedMetaGeneration);
  // What every path that can change the document runs after it acted.
  void afterEdit(int savedGeneration, int savedMetaGeneration);
  void notePackPixelsCopied();
  void notePackPixelsPasted();
  // Select, Magic Wand, Eyedropper and Tile Select work on a read-only picture.
  static bool readsOnly(uint8_t tool);

  // The Edit a Copy sheet (sprite_copy_sheet.cpp, sprite_copy_drawing.cpp).
  void openCopySheet(int x, int y);
  void closeCopySheet();
  bool findCopyFrame(int32_t out[4], int x, int y) const;
  void refreshCopyPlaces();
  void makeCopy();
  void layoutCopySheet();
  void drawCopySheet();
  bool onCopySheetAction(const Element& element);
  bool onCopySheetInput(const KLUEvent* event);
  // A sheet's two-way choice: its label beside the segments, or on a line of
  // its own above them when ownBaseline is set; states: selected, hovered,
  // pressed, focused segment.
  void drawTwoWayChoice(Painter& p, const char* label, float labelX, float ownBaseline, float x, float y,
                        const char* const* labels, const int states[4], float width);
  void commitCopyName(const std::string& text);
  packs::CopyRequest copyRequest() const;
  std::string copyCreditText() const;

  // Replacing the open picture with one of the person's own
  // (sprite_replace_sheet.cpp, sprite_replace_drawing.cpp): 0 refused,
  // 1 taken, 2 asks the shell to decode it and hand over RGBA bytes.
  int takePictureFile(const char* path, const uint8_t* bytes, size_t size);
  bool takePictureRgba(const char* path, const uint8_t* rgba, unsigned width, unsigned height);
  void takePicture(std::string pictureName, std::vector<uint32_t>&& pixels, int width, int height);
  void updateReplacePreview();
  void applyReplace();
  void closeReplaceSheet();
  void layoutReplaceSheet();
  void drawReplaceSheet();
  void drawPictureTile(CommandBuffer* list, float x, unsigned texture, int width, int height);
  bool onSheetInput(const KLUEvent* event);
  void askForPicture();
  // Actions 67 to 78: the replace sheet's and the note's.
  bool onArtAction(const Element& element);
  // The document shows exactly the PNG's pixels.
  bool matchesFile(const std::vector<uint8_t>& png);
  // The open file's bytes changed in the project (an undo, another program).
  void fileChanged(const std::vector<uint8_t>& png, const std::vector<uint8_t>* meta);
  // Placeholders the art made (sprite_placeholder.cpp): the banner with
  // Draw, and the Files pane's requests for this file, run once the pane
  // shows exactly the file.
  void updatePlaceholder();
  void runPendingRequests();
  void layoutPlaceholderBanner(float top);
  void drawPlaceholderBanner();
  bool drawOverPlaceholder();
  // The Another Style sheet (sprite_style_sheet.cpp, sprite_style_drawing.cpp).
  void openStyleSheet();
  void closeStyleSheet();
  void applyStyle();
  void anotherSeed(int32_t tile);
  void layoutStyleSheet();
  void drawStyleSheet();
  void showNote(const std::string& text);
  // The reference layer's caption and Remove Reference (sprite_reference_caption.cpp).
  void layoutReferenceCaption(float x0, float x1, float* y);
  void drawReferenceCaption(CommandBuffer* list);
  void removeReferenceWithNote();
  // After the pane replaced the open file or took that back: the note, and
  // the document follows the file's new bytes.
  void replaced(const std::string& pictureName);
  void followFile();
  // Once per project revision: new bytes of the open file (an undo in the
  // files pane, another program) reach the document through fileChanged.
  void followProject();
  uint32_t followedRevision = 0;
  uint64_t followedHash = 0;
  void layoutNote();
  void drawNote();

  // The file the workspace shows in the pane (sprite_reveal.cpp); the
  // document stays until the file's picture arrives.
  void setFile(const std::string& path);
  void applyPendingReveal();
  std::string revealFile, revealTarget;

  ResizeSheet resizeSheet;
  ExportSheet exportSheet;
  CopySheet copySheet;
  ReplaceSheet replaceSheet;
  StyleSheet styleSheet;
  SwapNote note;
  PlaceholderState placeholder;
  PackPictureInfo readOnly;
  uint32_t readOnlyKey = 0;
  Rect banner{};

  game::Session* session = nullptr;
  std::string file;
  std::vector<uint8_t> loadedPng;
  std::string loadedMeta;
  bool settingsOnly = false;
  SpriteDocument document;
  uint64_t serialNumber = 0;
  uint8_t tool = kToolPencil;
  SpriteStroke stroke;
  double time = 0;
  uint8_t textInputPurpose = kTextNone;
  int32_t textInputIndex = 0;
  uint32_t menuTarget = 0;
  uint64_t lastLayoutKey = 0;
  // A Files pane request for this picture has asked for the layout that runs it.
  bool requestLaidOut = false;
  int32_t floatingVersion = 0;
  const void* floatingSeen = nullptr;
  Rect sidePanel, bottomPanel, toolPanel, editBar;
  bool animationTitleShown = true, animationTwoRows = false;
  float clipRowEnd = 0, frameStripEnd = 0;
  int32_t layerScroll = 0, layerRowsShown = 0;
  Rect layerListRect;
  float layerWheelRemainder = 0;
  int32_t layerScrollAnchorId = 0, layerScrollAnchorCount = 0;
  std::vector<std::vector<uint32_t>> tileCache;
  std::vector<int32_t> tileCacheVersions;
  std::vector<std::pair<int32_t, int32_t>> layerVersions;
  std::vector<uint32_t> selectedTiles;
  int32_t tileAnchorColumn = 0, tileAnchorRow = 0;
  bool tileDragging = false;
  bool isolateFrame = false;
  bool toolGrid = false;
  bool penSeen = false;
  bool noFile = false;

 private:
  const KLUImage* answer(uint32_t id, int32_t version, const void* source, const uint32_t* pixels, int32_t w,
                         int32_t h);
  bool onElementPress(const KLUEvent* event);
  bool onSecondaryPress(const KLUEvent* event);
  void layoutNoFile();
  void layoutEditBar();
  void drawNoFile();
  void canvasPixel(const KLUEvent* event, int32_t* x, int32_t* y) const;

  TextureCache textures_;
  std::vector<std::string> menuTexts_;
};

// Taken at the start of every path that can change the document; when it
// ends, a change to a read-only picture is taken back.
class EditGuard {
 public:
  explicit EditGuard(SpriteView& view)
      : view_(view), generation_(view.document.generation), metaGeneration_(view.document.metaGeneration) {}
  ~EditGuard() { view_.afterEdit(generation_, metaGeneration_); }
  EditGuard(const EditGuard&) = delete;
  EditGuard& operator=(const EditGuard&) = delete;

 private:
  SpriteView& view_;
  int32_t generation_, metaGeneration_;
};

// The view's texts in the person's language.
const char* spriteText(const char* english);
// "#abc", "AABBCC", "89ABCDEF" with optional spaces and one "#"; false
// leaves *colour as it was.
bool parseHexColour(const char* text, uint32_t* colour);
// A typed size: a whole decimal number, a sign allowed, capped at ±4096;
// false for anything else.
bool parseResizeNumber(const std::string& text, int* out);
// Fills the rectangle with the canvas backdrop's two colours in cells.
void drawChecker(CommandBuffer* list, const uint32_t* theme, float x0, float y0, float x1, float y1, float cell);

// Texture ids.
inline constexpr unsigned kTextureComposite = 1;
inline constexpr unsigned kTextureBackdrop = 2;
inline constexpr unsigned kTextureFloating = 3;
inline constexpr unsigned kTextureExportStrip = 5;
inline constexpr unsigned kTextureReplaceCurrent = 6;
inline constexpr unsigned kTextureReplacePreview = 7;
inline constexpr unsigned kTextureStyleBase = 8;  // one for each offered style, 8 to 12
inline constexpr unsigned kTextureLayerBase = 256;
inline constexpr unsigned kTextureCellBase = 65536;

// Element groups: the banner over the canvas and the sheet over the view.
inline constexpr int kBannerGroup = 39;
inline constexpr int kSheetGroup = 40;

}  // namespace klu::sprite
