// The credits entries that follow an asset through its edits, read from and
// written back to the project's ".credits.json" through the credits model.
#include "project/assets/asset_credits.h"

#include <algorithm>

#include "project/art/art_files.h"
#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/credits/credits.h"
#include "project/session/session.h"

namespace klu::game {
namespace {

// Loads the credits afresh, lets edit alter that copy, and hands the result to addCreditsChange to
// fill out. When there is no session or edit returns false it stops early with out untouched, so a
// caller can add the change to its own list just when this returns true.
template <class Edit>
bool creditsChange(AssetRegistry& registry, AssetChange& out, Edit&& edit) {
  Session* session = registry.session();
  if (!session) return false;
  Credits credits = Credits::load(*session);
  if (!edit(credits)) return false;
  return addCreditsChange(*session, registry, credits, out);
}

}  // namespace

// Finds the entry by asset id, so it can be called before the file itself has moved. An asset
// without an entry gives false, and its rename goes ahead without a credits change.
bool creditsRenameChange(AssetRegistry& registry, const std::string& assetId, const std::string& newName,
                         AssetChange& out) {
  return creditsChange(registry, out, [&](Credits& credits) {
    CreditEntry* entry = credits.find(assetId);
    if (!entry) return false;
    entry->name = newName;
    return true;
  });
}

bool creditsDuplicateChange(AssetRegistry& registry, const std::string& sourceId, const std::string& copyId,
                            const std::string& copyName, AssetChange& out) {
  return creditsChange(registry, out, [&](Credits& credits) {
    const CreditEntry* source = credits.find(sourceId);
    if (!source) return false;
    // The entry is copied before push_back, which can move the whole vector and leave source
    // dangling.
    CreditEntry copy = *source;
    copy.assetId = copyId;
    copy.name = copyName;
    // Fields not set here, such as the author and licence, carry over from the source entry.
    copy.duplicatedFrom = sourceId;
    copy.at = utcTimestamp();
    credits.entries.push_back(std::move(copy));
    return true;
  });
}

bool creditsGeneratedTilesetChange(AssetRegistry& registry, const std::string& assetId, const std::string& path,
                                   const std::string& digest, uint32_t style, uint32_t seed, AssetChange& out) {
  return creditsChange(registry, out, [&](Credits& credits) {
    CreditEntry entry;
    entry.assetId = assetId;
    entry.name = path;
    entry.hasFrom = true;
    entry.from.kind = "house";
    entry.from.id = "house";
    entry.from.title = "The house art family";
    entry.from.file = path;
    entry.from.extra = JsonValue::makeObject();
    entry.from.extra["style"] = JsonValue(std::string(art::styleId(style)));
    // Just style 1 records its seed. A double holds every uint32_t exactly, so the number survives
    // the trip through JSON.
    if (style == 1) entry.from.extra["seed"] = JsonValue(double(seed));
    entry.author = "Tolvane";
    entry.licence = "CC0-1.0";
    entry.arrived = digest;
    entry.at = utcTimestamp();
    credits.entries.push_back(std::move(entry));
    return true;
  });
}

bool creditsDeleteChange(AssetRegistry& registry, const std::vector<std::string>& removedIds, AssetChange& out) {
  return creditsChange(registry, out, [&](Credits& credits) {
    // Comparing sizes tells whether an entry went. With entries for a and b, removing {b, c} goes
    // from 2 to 1 and gives a change; removing {c} leaves 2 and gives none.
    const size_t before = credits.entries.size();
    credits.entries.erase(std::remove_if(credits.entries.begin(), credits.entries.end(),
                                         [&](const CreditEntry& e) {
                                           return std::find(removedIds.begin(), removedIds.end(), e.assetId) !=
                                                  removedIds.end();
                                         }),
                          credits.entries.end());
    return credits.entries.size() != before;
  });
}

}  // namespace klu::game
