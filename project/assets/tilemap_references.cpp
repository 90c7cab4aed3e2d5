/*
 * Finds the tilemaps that an asset rename touches and prepares their rewritten files. A single
 * walk loads each map from the session's current bytes and hands it to a visitor, which changes
 * the tileset name, changes sprite references or counts uses. The rename functions return replace
 * changes and commit nothing themselves. Maps that cannot be loaded are neither counted nor
 * rewritten.
 */
#include "project/assets/tilemap_references.h"

#include <cstring>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "project/tilemap/tilemap_document.h"

namespace klu::game {
namespace {

// Calls `visit` (entry, document, bytes) for each top-level map that loads.
template <class Visit>
void forEachTilemap(AssetRegistry& registry, Visit&& visit) {
  Session* session = registry.session();
  if (!session) return;
  const std::vector<AssetEntry> entries = registry.entries();
  for (const AssetEntry& entry : entries) {
    const size_t n = std::strlen(".tilemap");
    // The ending is matched with case, unlike the folded test in defaultTileset.
    if (entry.name.size() < n || entry.name.compare(entry.name.size() - n, n, ".tilemap") != 0) continue;
    const std::vector<uint8_t>* bytes = session->fileBytes(entry.name);
    if (!bytes || bytes->size() > UINT32_MAX) continue;
    // A fresh document for each entry, so a visitor may edit it freely: nothing reaches the
    // project except through a returned change.
    tilemap::TilemapDocument map;
    if (!map.load(reinterpret_cast<const char*>(bytes->data()), unsigned(bytes->size()))) continue;
    visit(entry, map, *bytes);
  }
}

// Writes the whole file anew from the edited document instead of patching its text, and keeps the
// bytes it was loaded from beside the new ones.
AssetChange replaceWith(const AssetEntry& entry, const tilemap::TilemapDocument& map, const std::vector<uint8_t>& old) {
  AssetChange c;
  c.kind = kReplaceFile;
  c.id = entry.id;
  c.name = entry.name;
  const std::string text = map.toJson();
  c.bytes.assign(text.begin(), text.end());
  c.oldBytes = old;
  return c;
}

}  // namespace

AssetChangeList tilesetRenameChanges(AssetRegistry& registry, const std::string& oldStem, const std::string& newStem) {
  AssetChangeList changes;
  forEachTilemap(registry, [&](const AssetEntry& entry, tilemap::TilemapDocument& map, const std::vector<uint8_t>& old) {
    if (map.image != oldStem) return;
    map.image = newStem;
    changes.push_back(replaceWith(entry, map, old));
  });
  return changes;
}

int countTilemapThingUses(AssetRegistry& registry, const std::string& stem) {
  int count = 0;
  forEachTilemap(registry, [&](const AssetEntry&, tilemap::TilemapDocument& map, const std::vector<uint8_t>&) {
    count += map.countThingsNamed(stem);
    for (const tilemap::ThingKind& kind : map.kinds) {
      // A kind named like the stem is left out because its things were counted above. With 3
      // things named "slime" and 2 of a kind "boss" that shows "slime", the count is 5.
      if (kind.sprite == stem && kind.name != stem) count += map.countThingsNamed(kind.name);
    }
  });
  return count;
}

AssetChangeList thingRenameChanges(AssetRegistry& registry, const std::string& oldStem, const std::string& newStem) {
  AssetChangeList changes;
  forEachTilemap(registry, [&](const AssetEntry& entry, tilemap::TilemapDocument& map, const std::vector<uint8_t>& old) {
    // The rename reports whether it changed anything, so untouched maps produce no change.
    if (map.renameSpriteReferences(oldStem, newStem)) changes.push_back(replaceWith(entry, map, old));
  });
  return changes;
}

}  // namespace klu::game
