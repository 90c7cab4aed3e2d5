// The first files of each kind of new asset, and their creation in the
// project with a generated tileset when a new map asks for one.
#include "project/assets/new_asset.h"

#include <algorithm>
#include <memory>

#include "engine/sound/effects/sound_bank.h"
#include "project/art/art_files.h"
#include "project/assets/asset_credits.h"
#include "project/assets/asset_kinds.h"
#include "project/assets/asset_registry.h"
#include "project/assets/new_tileset.h"
#include "project/font/font_document.h"
#include "project/origin/origin_record.h"
#include "project/session/default_font.h"
#include "project/session/session.h"
#include "project/tilemap/tilemap_document.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/picture/png_image.h"

namespace klu {
namespace {

ZipEntry textFile(const std::string& name, const std::string& text) { return {name, {text.begin(), text.end()}}; }

// The built-in font's description and atlas.
bool builtinFont(std::string& json, std::vector<uint8_t>& png) {
  const char* text = nullptr;
  const uint8_t* bytes = nullptr;
  int textSize = 0, bytesSize = 0;
  game::defaultFontFiles(&text, &textSize, &bytes, &bytesSize);
  // Both outputs are emptied before the check, so a failed call leaves no bytes from an earlier
  // use. trueTypeFontFiles ignores the result and relies on this.
  json.clear();
  png.clear();
  if (!text || textSize <= 0 || !bytes || bytesSize <= 0) return false;
  json.assign(text, size_t(textSize));
  png.assign(bytes, bytes + bytesSize);
  return true;
}

// Copies the built-in font under a new name: its JSON is parsed, three fields are overwritten and
// the atlas bytes go out unchanged. A missing font, or JSON that is not an object, gives no files.
std::vector<ZipEntry> builtinFontFiles(const std::string& name) {
  std::string text;
  std::vector<uint8_t> png;
  JsonValue font;
  if (!builtinFont(text, png) || !parseJsonWhole(text.data(), text.size(), font) || font.type != JsonValue::kObject) return {};
  font["name"] = JsonValue(name);
  font["sourceType"] = JsonValue("builtin");
  font["characters"] = JsonValue("ascii");
  return {textFile(name + ".font.json", toJsonPretty(font, true)), {name + ".font.png", png}};
}

// Starts a document from the built-in font, builds an edit from the TrueType bytes against a copy
// of that document, then applies it. An edit of kind none or one that cannot be applied gives no
// files, so a bad font file never yields a partial set.
std::vector<ZipEntry> trueTypeFontFiles(const NewAssetRequest& request) {
  font::FontDocument document;
  std::string text;
  std::vector<uint8_t> png;
  builtinFont(text, png);
  document.load(text.data(), text.size(), png.data(), png.size(), nullptr, 0, nullptr);
  document.name = request.name;
  const auto source = std::make_shared<std::vector<uint8_t>>(request.fontSource);
  const std::string type = request.fontSourceType.empty() ? "ttf" : request.fontSourceType;
  const font::FontEdit edit = document.buildFromTrueType(font::FontDocument::copy(document), source, type);
  if (edit.kind == font::kEditNone || !document.applyEdit(edit)) return {};
  // Set again after the edit, so the JSON carries the requested name whatever the edit did to it.
  document.name = request.name;
  // The extension is read back from the edited document, and the source font is stored beside the
  // JSON and atlas under it, with its bytes as they came in.
  const std::string extension = document.sourceExtension.empty() ? "ttf" : document.sourceExtension;
  return {textFile(request.name + ".font.json", document.toJson()),
          {request.name + ".font.png", document.atlasPng()},
          {request.name + "." + extension, request.fontSource}};
}

// Zero and negative sides become 1 and 5000 becomes 1024, so a picture has at least one pixel and
// at most 1024 x 1024, which is 1,048,576.
int32_t pictureSide(int32_t side) { return side < 2 ? 1 : std::min(side, kNewImageMaxSide); }

std::vector<ZipEntry> imageFiles(const NewAssetRequest& request) {
  const int32_t width = pictureSide(request.width), height = pictureSide(request.height);
  // Alpha is the lowest byte: 0x000000FF is opaque black. A background other than 1 or 2 leaves
  // the pixels at 0, fully transparent.
  const uint32_t fill = request.background == 1 ? 0x000000FFu : request.background == 2 ? 0xFFFFFFFFu : 0u;
  const std::vector<uint32_t> pixels(size_t(width) * size_t(height), fill);
  // The palette is written only when it differs from "pico8"; an empty name counts as "pico8" too.
  // The name goes through jsonQuote because it comes from the request and may hold quotes.
  const std::string meta = request.palette.empty() || request.palette == "pico8"
                               ? "{\"editorMode\":\"edit\"}"
                               : "{\"palette\":" + jsonQuote(request.palette) + ",\"editorMode\":\"edit\"}";
  return {{request.name + ".png", encodePng(pixels.data(), width, height)}, textFile(request.name + ".meta.json", meta)};
}

// Bounded on both sides, so a request cannot ask for millions of cells.
int32_t tilemapSide(int32_t side) { return side < 1 ? 16 : std::min(side, kNewTilemapMaxSide); }

ZipEntry tilemapFile(const NewAssetRequest& request) {
  tilemap::TilemapDocument map;
  // A cell size below 1 falls back to 16 and one above 256 is cut to 256, so 0 gives 16 and 300
  // gives 256.
  const int32_t cell = request.cellSize < 1 ? 16 : std::min(request.cellSize, 256);
  map.reset(tilemapSide(request.rows), tilemapSide(request.columns), cell);
  map.image = request.tileset;
  return textFile(request.name + ".tilemap", map.toJson());
}

// The drawn tileset's picture and settings file, appended to `files`.
bool appendGeneratedTileset(game::Session* session, const TilesetPlan& plan, std::vector<ZipEntry>& files) {
  const std::vector<uint32_t> drawn = drawGeneratedTileset(plan);
  if (drawn.empty()) return false;
  // The canvas has a fixed 128 x 80 = 10240 pixels, the count encodePng is told to read. A shorter
  // drawing leaves the rest transparent and a longer one is cut off.
  std::vector<uint32_t> pixels(size_t(kGeneratedTilesetWidth) * kGeneratedTilesetHeight, 0u);
  std::copy_n(drawn.begin(), std::min(drawn.size(), pixels.size()), pixels.begin());
  // This image request is made only for its settings file. Its blank 16 x 16 picture, at index 0,
  // is dropped in favour of the drawn one, and the settings at index 1 are kept under the same
  // base name.
  NewAssetRequest image;
  image.kind = 3;
  image.name = plan.name;
  image.palette = projectDefaultPalette(session);
  const std::vector<ZipEntry> imageFilesMade = newAssetFiles(image);
  // Goes in directly after the map's file and before the settings, because createNewAsset takes
  // the second file as the picture.
  files.push_back({plan.name + ".png", encodePng(pixels.data(), kGeneratedTilesetWidth, kGeneratedTilesetHeight)});
  if (imageFilesMade.size() == 2) files.push_back(imageFilesMade[1]);
  return true;
}

}  // namespace

// Builds the files in memory only. The main file has to stay first in each case, since
// createNewAsset returns the first name as the new asset's path.
std::vector<ZipEntry> newAssetFiles(const NewAssetRequest& request) {
  const std::string& n = request.name;
  switch (request.kind) {
    case 0: return {textFile(n + ".py", "# " + n + ".py\n")};
    case 1: return {textFile(n + ".md", "# New page\n\nWelcome to **Kelto**.")};
    case 2: return request.fontSource.empty() ? builtinFontFiles(n) : trueTypeFontFiles(request);
    case 3: return imageFiles(request);
    case 4: {
      sound::SoundBank bank;
      bank.name = n;
      std::vector<uint8_t> bytes = bank.save();
      // A bank that saves to no bytes counts as a failure, so an empty file is not created.
      if (bytes.empty()) return {};
      return {{n + ".soundbank", std::move(bytes)}};
    }
    case 5: return {tilemapFile(request)};
    default: return {};
  }
}

// Checks the request, builds all files in memory, then commits them together. Each early return
// comes before the commit, so a refused request changes neither the project nor `changesOut`.
std::string createNewAsset(game::Session* session, const NewAssetRequest& request,
                           std::vector<game::AssetChange>* changesOut) {
  if (!session || request.kind < 0 || request.kind > 5) return {};
  const std::vector<std::string> paths = session->filePaths();
  // Tests the first character of the answer: an empty text lets the request go on, and other text
  // refuses it.
  if (*checkNewAssetName(unsigned(request.kind), request.name, paths)) return {};
  NewAssetRequest asked = request;
  const bool generating = asked.kind == 5 && asked.generateTileset;
  TilesetPlan plan;
  if (generating) {
    plan = generatedTilesetPlan(session);
    // Set before the files are built, so the map already names the picture that is about to be
    // made: a plan named "tiles" gives a map with image "tiles" and a file "tiles.png". It
    // replaces a tileset given in the request.
    asked.tileset = plan.name;
  }
  std::vector<ZipEntry> files = newAssetFiles(asked);
  if (files.empty()) return {};
  if (generating && !appendGeneratedTileset(session, plan, files)) return {};
  // Every file is checked, not just the main one: a new font is refused when only its atlas path
  // is taken.
  for (const ZipEntry& file : files) {
    if (session->fileBytes(file.name)) return {};
  }
  game::AssetRegistry* registry = session->assets();
  registry->refresh();
  game::AssetChangeList changes;
  for (ZipEntry& file : files) {
    game::AssetChange add;
    add.kind = game::kAddFile;
    add.id = game::assetIdForPath(file.name);
    add.name = file.name;
    add.bytes = std::move(file.bytes);
    changes.push_back(std::move(add));
  }
  if (generating) {
    // The picture follows the map's file; its digest is the bytes as made.
    const game::AssetChange& picture = changes[1];
    const std::string digest = contentDigest(picture.bytes);
    game::AssetChange credits, art;
    if (game::creditsGeneratedTilesetChange(*registry, picture.id, picture.name, digest, plan.style, plan.seed, credits))
      changes.push_back(std::move(credits));
    if (art::addTileset(*session, picture.name, digest, plan.style, int(plan.seed), plan.palette, art))
      changes.push_back(std::move(art));
  }
  // The commit consumes `changes`, so a copy is kept for the caller's list and for the returned
  // path.
  const game::AssetChangeList committed = changes;
  if (!registry->commit(std::move(changes), std::string())) return {};
  if (changesOut) changesOut->insert(changesOut->end(), committed.begin(), committed.end());
  return committed.front().name;
}

}  // namespace klu
