/*
 * Holds the request for a new asset and turns it into project files. A start text or the setters
 * fill the request, and validate then puts the reason it can't be made into nameMessage, which is
 * empty when it can. For tilemaps it also keeps a list of decoded tilesets, rebuilt when the
 * session's revision moves on. A successful create records the changes and queues a message that
 * the host takes out through nextRequest.
 */
#include "ui/files/new_asset_sheet.h"

#include <cstdio>
#include <memory>

#include "project/assets/asset_kinds.h"
#include "project/assets/new_tileset.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "support/picture/png_image.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {


// Fills only the size and pixels of out, so the caller's name and group survive. On absent, empty
// or undecodable bytes it returns false and leaves out untouched.
bool decodeImage(game::Session* session, const std::string& name, TilesetOption* out) {
  const std::vector<uint8_t>* bytes = imageFileBytes(session, name);
  if (!bytes || bytes->empty()) return false;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  if (!decodePng(bytes->data(), int(bytes->size()), pixels, &width, &height) || !pixels) return false;
  if (out) {
    out->width = width;
    out->height = height;
    out->pixels = *pixels;
  }
  return true;
}

}  // namespace

const char* NewAssetSheet::title() { return tr("New Asset"); }

void NewAssetSheet::setProject(game::Session* s) {
  session = s;
  seenRevision = 0;
  relayout = redraw = 1;
}

bool NewAssetSheet::wantsFrame() { return session && session->revision() != seenRevision; }

std::vector<std::string> NewAssetSheet::projectPaths() {
  return session ? session->filePaths() : std::vector<std::string>{};
}

// Reads "kind:name". An absent or unknown kind becomes 0, and a text ending in the colon counts as
// having no name, so setKind below picks a free one. The request is cleared first because the
// later calls build on it.
void NewAssetSheet::reset(const char* spec) {
  std::string text = spec ? spec : "";
  size_t colon = text.find(':');
  std::string kindPart = text.substr(0, colon);
  int kind = kindPart.empty() ? 0 : assetKindIndex(kindPart.c_str());
  if (kind < 0) kind = 0;
  request = NewAssetRequest{};
  request.kind = kind;
  request.palette = projectDefaultPalette(session);
  request.fontSourceType = "ttf";
  nameTyped = fontFromFile = false;
  if (colon != std::string::npos && colon + 1 < text.size()) {
    request.name = text.substr(colon + 1);
    nameTyped = true;
  }
  fontFileName.clear();
  errorText.clear();
  requests.clear();
  tilemapHeight = 0;
  chooseDefaultTileset();
  setKind(kind);
  scrollTo(0);
}

void NewAssetSheet::chooseDefaultTileset() {
  TilesetChoice choice = defaultTileset(session);
  if (choice.generate || choice.name.empty()) chooseGeneratedTileset();
  else chooseTileset(choice.name);
}

// A typed name survives a change of kind; an untyped one is replaced by a free name for the new
// kind. A kind outside the table changes nothing.
void NewAssetSheet::setKind(int kind) {
  if (kind < 0 || unsigned(kind) >= kAssetKindCount) return;
  request.kind = kind;
  if (!nameTyped) request.name = freeAssetName(unsigned(kind), assetKindBaseName(unsigned(kind)), projectPaths());
  if (kind == 5) rebuildTilesetOptions();
  errorText.clear();
  validate();
  relayout = redraw = 1;
}

void NewAssetSheet::setName(const std::string& typed) {
  request.name = newAssetBaseName(unsigned(request.kind), typed);
  nameTyped = true;
  errorText.clear();
  validate();
  relayout = redraw = 1;
}

void NewAssetSheet::chooseTileset(const std::string& name) {
  request.tileset = name;
  request.generateTileset = false;
  TilesetOption image;
  if (decodeImage(session, name, &image)) {
    int size = guessTileSize(image.width, image.height);
    // A guess of 0 means no size was found, and the earlier cell size stays.
    if (size) request.cellSize = size;
  }
}

void NewAssetSheet::chooseGeneratedTileset() {
  request.tileset.clear();
  request.generateTileset = true;
  request.cellSize = 16;
}

void NewAssetSheet::validate() {
  seenRevision = session ? session->revision() : 0;
  // tilesetsRevision starts at -1, which no 32-bit revision equals, so the first tilemap check
  // builds the list. After setKind has just rebuilt it the two match and it isn't built twice.
  if (request.kind == 5 && int64_t(seenRevision) != tilesetsRevision) rebuildTilesetOptions();
  nameMessage = checkNewAssetName(unsigned(request.kind), request.name, projectPaths());
  if (request.kind == 2 && fontFromFile && request.fontSource.empty()) nameMessage = tr("Choose a font file first.");
}

void NewAssetSheet::rebuildTilesetOptions() {
  tilesetsRevision = session ? int64_t(session->revision()) : 0;
  ++tilesetsGeneration;
  tilesets.clear();
  for (const std::string& name : imageNames(projectPaths())) {
    TilesetOption option;
    option.name = name;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) option.group = name.substr(0, slash);
    // An image that can't be decoded is left out of the list.
    if (!decodeImage(session, name, &option)) continue;
    option.tiles = guessTileCount(option.width, option.height);
    tilesets.push_back(std::move(option));
  }
  TilesetOption generated;
  generatedPlan = generatedTilesetPlan(session);
  generated.pixels = drawGeneratedTileset(generatedPlan);
  if (!generated.pixels.empty()) {
    generated.width = kGeneratedTilesetWidth;
    generated.height = kGeneratedTilesetHeight;
  }
  generated.tiles = 40;
  tilesets.push_back(std::move(generated));
  // A chosen image that was deleted or no longer decodes isn't in the new list, so the choice
  // falls back to the default.
  if (!request.generateTileset) {
    bool stands = false;
    for (const TilesetOption& o : tilesets) stands = stands || (!o.name.empty() && o.name == request.tileset);
    if (!stands) chooseDefaultTileset();
  }
  redraw = 1;
}

bool NewAssetSheet::create() {
  request.name = newAssetBaseName(unsigned(request.kind), request.name);
  validate();
  if (!nameMessage.empty()) {
    errorText = nameMessage;
    redraw = 1;
    return false;
  }
  NewAssetRequest copy = request;
  // Cleared in the copy only, so the sheet still has the font file if the person goes back to it.
  if (!(copy.kind == 2 && fontFromFile)) copy.fontSource.clear();
  std::vector<game::AssetChange> changes;
  std::string path = createNewAsset(session, copy, &changes);
  if (path.empty()) {
    errorText = session ? tr("Kelto couldn't make this file.") : tr("Open a project first.");
    redraw = 1;
    return false;
  }
  madeFiles.clear();
  for (const game::AssetChange& c : changes) madeFiles.push_back(c.name);
  madeChanges = std::move(changes);
  requests.push_back({1, path});
  // Takes the creation's own revision as seen; otherwise the next layout would check the name
  // against the file just made.
  seenRevision = session->revision();
  redraw = 1;
  return true;
}

bool NewAssetSheet::nextRequest(std::pair<int, std::string>& out) {
  if (requests.empty()) return false;
  out = std::move(requests.front());
  requests.pop_front();
  return true;
}

}  // namespace klu
