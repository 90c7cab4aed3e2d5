// The New Asset sheet: the request for one new script, page, font, image,
// sound bank or tilemap, the tilesets a tilemap may use, the checks that
// keep Create off until the asset can be made, Create itself, and the rows
// the person picks the kind, the name and Create or Cancel with.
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

enum NewAssetRole : int {
  kNewAssetKind = 1,
  kNewAssetName = 2,
  kNewAssetCreate = 3,
  kNewAssetCancel = 4,
  kNewAssetNumber = 5,      // argument: 1 width, 2 height, 3 columns, 4 rows
  kNewAssetPreset = 6,      // argument: index of the square sizes
  kNewAssetBackground = 7,  // argument: 0 transparent, 1 black, 2 white
  kNewAssetPalette = 8,
  kNewAssetCell = 9,        // argument: index of the cell sizes
  kNewAssetFontSource = 10,  // argument: 0 the built-in font, 1 a font file
  kNewAssetChooseFile = 11,
  kNewAssetTileset = 12,         // argument: index of the tileset options
  kNewAssetTilesetText = 13,     // the tileset line and the card headings
  kNewAssetTilesetNote = 14,     // what Create does with the chosen tileset
};

// Thumbnails of the tileset options: this id plus the option's index.
inline constexpr unsigned kTextureTilesetBase = 100;

class NewAssetSheet : public View {
 public:
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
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
  std::deque<std::pair<int, std::string>> requests;
  std::vector<std::string> madeFiles;
  std::vector<game::AssetChange> madeChanges;

 private:
  std::vector<std::string> projectPaths();
  // The rows of the chosen kind below the name (new_asset_rows.cpp).
  float layoutKindRows(float y, float left, float right);
  void drawKindRows(CommandBuffer* list);
  bool onRowAction(const Element& element);
  void takeNumber(int field, const char* text);
  // The tileset cards of a tilemap (new_asset_tilesets.cpp).
  float layoutTilesetCards(float y, float left, float right);
  void drawTilesetCard(CommandBuffer* list, const Element& element);
  void drawTilesetNote(CommandBuffer* list, const Element& element);
  sprite::TextureCache thumbnails;
  void chooseDefaultTileset();
};

}  // namespace klu
