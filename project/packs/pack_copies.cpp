// Copies of pack files: the name, the bytes, the side file, the credits
// entry and the pointing of scripts and tilemaps, committed together.
#include "project/packs/pack_copies.h"

#include <algorithm>
#include <memory>

#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/origin/origin_record.h"
#include "project/packs/pack_registry.h"
#include "project/packs/script_repoint.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/l10n/l10n.h"
#include "support/picture/png_image.h"
#include "support/uuid.h"

namespace klu::packs {

namespace {

std::string stemOf(const std::string& name) {
  std::string stem, suffix;
  game::splitAssetName(name, stem, suffix);
  return stem;
}

std::string suffixOf(const std::string& name) {
  std::string stem, suffix;
  game::splitAssetName(name, stem, suffix);
  return suffix;
}

// `message` may be null when the caller wants no reason. Always returning false lets a bool
// function refuse in one statement; copyFromPack ignores the result and returns an empty name.
bool refuse(std::string* message, const char* english) {
  if (message) *message = l10n_text(english);
  return false;
}

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Gives one line more than there are line breaks: "a\n" yields "a" and "", and an empty text
// yields one empty line. Line numbers in planRepoint rest on this.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (true) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// The tilemap with its picture set to the copy, when it named the pack file.
bool repointTilemap(const std::string& text, const RepointNames& names, std::string& out) {
  JsonValue map;
  if (!parseJsonWhole(text.data(), text.size(), map) || map.type != JsonValue::kObject) return false;
  if (jsonString(map, "image", "") != names.oldStem) return false;
  map["image"] = JsonValue(names.newStem);
  // The whole map is written anew, so the layout may differ from the old text in more lines than
  // the picture's.
  out = toJsonText(map);
  return true;
}

// The rectangle of the PNG as a PNG of its own; false outside the picture.
bool framePng(const std::vector<uint8_t>& png, const int32_t frame[4], std::vector<uint8_t>& out) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  // decodePng takes its length as an int, so larger data is refused before the conversion.
  if (png.size() > size_t(INT32_MAX) || !decodePng(png.data(), int(png.size()), pixels, &width, &height) || !pixels)
    return false;
  // Widened to 64 bits so that x + w and y + h cannot overflow: 2147483647 + 1 is simply greater
  // than the width and refused.
  const int64_t x = frame[0], y = frame[1], w = frame[2], h = frame[3];
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > width || y + h > height) return false;
  // Allocated only after the bounds test, so the size never exceeds that of the decoded picture.
  std::vector<uint32_t> cut(size_t(w * h));
  for (int64_t row = 0; row < h; ++row)
    std::copy_n(pixels->begin() + std::ptrdiff_t((y + row) * width + x), size_t(w),
                cut.begin() + std::ptrdiff_t(row * w));
  out = encodePng(cut.data(), int(w), int(h));
  return !out.empty();
}

CreditEntry creditFor(const std::string& packId, const std::string& folder, const CopyRequest& request,
                      const std::string& assetId, const std::string& name, const std::vector<uint8_t>& bytes) {
  CreditEntry entry;
  entry.assetId = assetId;
  entry.name = name;
  entry.hasFrom = true;
  entry.from.kind = "pack";
  entry.from.id = packId;
  entry.from.title = packId;
  // Needs `folder` to be the leading part of the path, followed by a slash; the rest is the file's
  // name inside the pack.
  entry.from.file = request.path.substr(folder.size() + 1);
  if (request.oneFrame) {
    entry.from.hasFrame = true;
    std::copy_n(request.frame, 4, entry.from.frame);
  }
  // The id set above remains as the title when the pack is not registered. Author and licence each
  // fall back to the pack's second field when the first is empty.
  if (const Pack* pack = findPack(packId)) {
    entry.from.title = pack->title;
    entry.from.version = pack->version;
    entry.from.revision = pack->revision;
    entry.author = pack->author.empty() ? pack->provider : pack->author;
    entry.licence = pack->licence.empty() ? pack->license : pack->licence;
    entry.source = pack->sourceUrl;
    entry.credit = pack->credit;
  }
  // The digest is of the bytes that enter the project, so for a single frame it covers the cut PNG
  // and not the pack's picture.
  entry.arrived = contentDigest(bytes);
  entry.at = utcTimestamp();
  return entry;
}

}  // namespace

std::string copyName(game::Session& session, const CopyRequest& request) {
  const size_t slash = request.path.rfind('/');
  const std::string base = slash == std::string::npos ? request.path : request.path.substr(slash + 1);
  std::string stem, suffix;
  game::splitAssetName(base, stem, suffix);
  return session.assets()->freeName(stem, suffix, std::string());
}

void planRepoint(game::Session& session, const CopyRequest& request, const std::string& copyName,
                 RepointPlan& plan) {
  RepointNames names;
  names.oldStem = stemOf(request.path);
  names.oldPath = request.path;
  names.newStem = stemOf(copyName);
  names.oneFrame = request.oneFrame;
  std::copy_n(request.frame, 4, names.frame);
  game::AssetRegistry& registry = *session.assets();
  registry.refresh();
  for (const game::AssetEntry& asset : registry.entries()) {
    // Only files at the top of the project are searched. Names with a slash, which include the
    // files in pack folders, and names starting with a dot are left alone.
    if (asset.name.empty() || asset.name.find('/') != std::string::npos || asset.name.front() == '.') continue;
    const std::vector<uint8_t>* bytes = session.fileBytes(asset.name);
    if (!bytes) continue;
    const std::string text = textOf(*bytes);
    std::string changed;
    bool edited = false;
    // Scripts are handled for whole files and single frames alike. A tilemap names a whole
    // picture, so it is pointed at the copy only when the whole file was copied.
    if (asset.name.size() >= 3 && asset.name.compare(asset.name.size() - 3, 3, ".py") == 0)
      edited = repointScript(text, names, changed);
    else if (!request.oneFrame && asset.name.size() >= 8 &&
             asset.name.compare(asset.name.size() - 8, 8, ".tilemap") == 0)
      edited = repointTilemap(text, names, changed) && changed != text;
    if (!edited) continue;
    game::AssetChange change;
    change.kind = game::kReplaceFile;
    change.id = asset.id;
    change.name = asset.name;
    change.bytes.assign(changed.begin(), changed.end());
    change.oldBytes = *bytes;
    plan.changes.push_back(std::move(change));
    const std::vector<std::string> before = linesOf(text), after = linesOf(changed);
    // Lines are compared at equal positions, and `n` counts from 0 while the reported line counts
    // from 1.
    for (size_t n = 0; n < before.size() && n < after.size(); ++n)
      if (before[n] != after[n]) plan.places.push_back({asset.name, int32_t(n + 1), before[n], after[n]});
  }
}

std::vector<CopyPlace> copyPlaces(game::Session& session, const CopyRequest& request) {
  std::string name = request.name.empty() ? copyName(session, request) : request.name;
  if (name.empty()) name = "copy.png";
  RepointPlan plan;
  planRepoint(session, request, name, plan);
  return plan.places;
}

std::string copyFromPack(game::Session& session, const CopyRequest& request, std::string* message) {
  std::string packId, folder;
  // Everything from here to the commit only reads the project or fills local lists, so each early
  // return leaves the project's files as they were.
  if (!session.fileBytes(request.path) || !session.splitPackPath(request.path, &packId, &folder)) {
    refuse(message, "This file isn't from a pack this project uses.");
    return {};
  }
  game::AssetRegistry& registry = *session.assets();
  registry.refresh();
  std::string name = request.name.empty() ? copyName(session, request) : request.name;
  const std::string sourceSuffix = suffixOf(request.path);
  // The copy keeps the source's suffix: for a ".png" source, "hero" becomes "hero.png" and
  // "hero.jpg" becomes "hero.jpg.png". The name is checked only after this, in its final form.
  if (suffixOf(name) != sourceSuffix) name += sourceSuffix;
  if (const char* problem = registry.nameProblem(name, {}); *problem) {
    if (message) *message = problem;
    return {};
  }
  const std::vector<uint8_t>& packBytes = *session.fileBytes(request.path);
  std::vector<uint8_t> bytes;
  if (!request.oneFrame) {
    bytes = packBytes;
  } else if (!framePng(packBytes, request.frame, bytes)) {
    refuse(message, "The frame is outside the image.");
    return {};
  }
  game::AssetChangeList changes;
  game::AssetChange add;
  add.kind = game::kAddFile;
  add.id = makeUuid(registry.uuidState());
  add.name = name;
  add.bytes = bytes;
  // Copied and not moved, because the credits entry below still needs `add.id`.
  changes.push_back(add);
  if (!request.oneFrame && sourceSuffix == ".png") {
    const std::string sidePath = stemOf(name) + ".meta.json";
    const std::vector<uint8_t>* side = session.fileBytes(stemOf(request.path) + ".meta.json");
    // An existing side file of the target name is kept, not overwritten. A single frame gets none,
    // as the pack's side file belongs to the whole picture.
    if (side && !session.fileBytes(sidePath)) {
      game::AssetChange sideAdd;
      sideAdd.kind = game::kAddFile;
      sideAdd.id = makeUuid(registry.uuidState());
      sideAdd.name = sidePath;
      sideAdd.bytes = *side;
      changes.push_back(std::move(sideAdd));
    }
  }
  CreditEntry credit = creditFor(packId, folder, request, add.id, name, bytes);
  if (request.repoint) {
    RepointPlan plan;
    // Planned before the commit, so the scripts and tilemaps are read in their present state and
    // their changes join the same list as the copy.
    planRepoint(session, request, name, plan);
    for (game::AssetChange& change : plan.changes) changes.push_back(std::move(change));
  }
  Credits credits = Credits::load(session);
  credits.entries.push_back(std::move(credit));
  game::AssetChange creditsChange;
  if (game::addCreditsChange(session, registry, credits, creditsChange)) changes.push_back(std::move(creditsChange));
  // One commit carries the copy, its side file, the edits and the credits, so a single undo takes
  // them back together.
  if (!registry.commit(std::move(changes), "")) {
    refuse(message, "The copy couldn't be made.");
    return {};
  }
  return name;
}

}  // namespace klu::packs
