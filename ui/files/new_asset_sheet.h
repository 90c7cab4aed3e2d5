// The New Asset sheet: the request for one new script, page, font, image,
// sound bank or tilemap, the tilesets a tilemap may use, the checks that
// keep Create off until the asset can be made, Create itself, and the card
// the person works it in: a header with Cancel and Create, the kinds as
// tiles, the Name row and the rows of the chosen kind.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "project/assets/asset_change.h"
#include "project/assets/new_asset.h"
#include "project/assets/new_tileset.h"
#include "ui/sprite/texture_cache.h"
#include "ui/view/view.h"

namespace klu {

struct TilesetOption {
  std::string name;  // without ".png"; "" for the generated tileset
  std::string group;
  int32_t width = 0, height = 0;
  int32_t tiles = 0;
  std::vector<uint32_t> pixels;
};

// What an element does when the person activates it (its command); the
// element's tag is the argument.
enum NewAssetAction : int {
  kNewAssetCancel = 1,
  kNewAssetCreate = 2,
  kNewAssetKind = 3,         // argument: the kind 0..5
  kNewAssetField = 4,        // argument: 0 name, 1 width, 2 height, 3 columns, 4 rows
  kNewAssetPreset = 5,       // argument: index of the square sizes
  kNewAssetBackground = 6,   // argument: 0 transparent, 1 black, 2 white
  kNewAssetPalette = 7,
  kNewAssetTileset = 8,      // argument: index of the tileset options
  kNewAssetCell = 9,         // argument: index of the cell sizes
  kNewAssetFontSource = 10,  // argument: 0 the built-in font, 1 a font file
  kNewAssetChooseFile = 11,
};

// A text the sheet draws itself, by kind: 0 a row label, 1 a note or an
// inline text, 2 an error note, 3 the "×" between two number fields, 4 the
// tileset line, 5 a tileset group heading, 6 a line of the note box.
struct NewAssetText {
  uint8_t kind = 0;
  float x = 0, baseline = 0, limit = 0;
  std::string text;
};

// Thumbnails of the tileset options: this id plus the option's index.
inline constexpr unsigned kTextureTilesetBase = 100;

class NewAssetSheet : public View {
 public:
  // A note under a row or a card wraps to at most this many lines.
  static constexpr unsigned kMostNoteLines = 8;

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int action) override;
  void onMenuCommand(int row) override;
  void onTextInput(const char* text, int how) override;
  void pasteText(const char* text, unsigned length) override;
  const char* title() override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }
  const KLUImage* texture(unsigned id) override;

  void reset(const char* spec);
  void setKind(int kind);
  void setName(const std::string& typed);
  void chooseTileset(const std::string& name);
  void chooseGeneratedTileset();
  void validate();
  void rebuildTilesetOptions();
  bool create();
  // A TrueType or OpenType file for a new font; false, with nothing kept,
  // when it cannot be made into a font.
  bool fontFileChosen(const char* path, const uint8_t* bytes, size_t length);
  // The oldest request for the shell (1 made, 2 close); false when none.
  bool nextRequest(std::pair<int, std::string>& out);

  game::Session* session = nullptr;
  NewAssetRequest request;
  uint32_t seenRevision = 0;
  bool nameTyped = false;
  bool fontFromFile = false;
  std::string fontFileName;
  std::string nameMessage;
  std::string errorText;
  std::vector<TilesetOption> tilesets;
  int64_t tilesetsRevision = -1;
  uint32_t tilesetsGeneration = 0;
  TilesetPlan generatedPlan;  // of the last rebuild
  int32_t activeField = -1;
  bool paletteMenuOpen = false;
  std::deque<std::pair<int, std::string>> requests;
  std::vector<std::string> madeFiles;
  std::vector<game::AssetChange> madeChanges;

  // What the last layout placed: the sheet (the card, or the whole view), the
  // content under its header, the texts it draws itself and the note box of
  // a tilemap's tileset.
  Rect sheetRect, contentRect;
  bool asCard = false;
  float headerHeight = 0;
  std::vector<NewAssetText> texts;
  Rect noteBox;
  bool noteGenerated = false;
  std::string noteFile;
  // The tilemap card's height once it grew or shrank to its content; 0 until then.
  float tilemapHeight = 0;
  uint64_t changeKey() const;

 private:
  std::vector<std::string> projectPaths();
  // One pass of the layout; false when a tilemap card took a new height and
  // the pass must run again.
  bool layoutPass();
  // The rows of the chosen kind below the name (new_asset_rows.cpp), from
  // y, between left and right, with the control column at x.
  float layoutKindRows(float y, float left, float right, float x);
  // A row label, a note wrapped from x to the right edge, a segmented row.
  void addRowLabel(const char* text, float left, float rowTop, float limit);
  float addNote(const std::string& text, float x, float y, float right, uint8_t kind);
  float addSegments(const char* row, const char* prefix, const char* const* ids, const char* const* labels,
                    unsigned count, int action, int chosen, float y, float left, float right, float x);
  int addContent(int parent, int role, const std::string& id, const std::string& label, const Rect& r, int action,
                 int argument, uint32_t flags);
  void drawControls(CommandBuffer* list);
  bool onRowAction(const Element& element);
  void takeNumber(int field, const char* text);
  void openField(const Element& element);
  // The tileset cards of a tilemap (new_asset_tilesets.cpp).
  float layoutTilesetCards(float y, float left, float right);
  void drawTilesetCard(CommandBuffer* list, const Element& element);
  void drawTilesetNote(CommandBuffer* list);
  sprite::TextureCache thumbnails;
  void chooseDefaultTileset();
};

}  // namespace klu
