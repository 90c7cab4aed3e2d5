// Credit edits through the asset registry's undoable changes.
#include "project/credits/credit_edits.h"

#include <algorithm>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"

namespace klu::game {

namespace {

// Two sources are the same work when kind, id, file and frame agree. Title, version, revision and
// the attribution are not compared, so a piece that differs in those alone counts as already
// listed.
bool sameWork(const CreditSource& a, const CreditSource& b) {
  if (a.kind != b.kind || a.id != b.id || a.file != b.file || a.hasFrame != b.hasFrame) return false;
  if (!a.hasFrame) return true;
  for (int i = 0; i < 4; ++i)
    if (a.frame[i] != b.frame[i]) return false;
  return true;
}

// Saves the model as a list of one change, and returns false without a commit when
// addCreditsChange finds nothing to write.
bool commitCredits(Session& session, const Credits& credits) {
  AssetRegistry& registry = *session.assets();
  AssetChange change;
  if (!addCreditsChange(session, registry, credits, change)) return false;
  AssetChangeList changes;
  changes.push_back(std::move(change));
  return registry.commit(std::move(changes), "");
}

}  // namespace

bool addCreditsChange(Session& session, AssetRegistry& registry, const Credits& credits, AssetChange& change) {
  const std::vector<uint8_t>* stored = session.fileBytes(kCreditsFileName);
  // An empty model does not create a file, but it does overwrite one that exists.
  if (!stored && credits.entries.empty() && credits.thanks.empty()) return false;
  const std::string text = credits.write();
  // The comparison is of bytes, not of meaning: a stored file with the same credits in another
  // layout is still rewritten.
  if (stored && stored->size() == text.size() && std::equal(stored->begin(), stored->end(), text.begin()))
    return false;
  registry.refresh();
  AssetChange filled;
  filled.name = kCreditsFileName;
  filled.bytes.assign(text.begin(), text.end());
  if (stored) {
    const AssetEntry* asset = registry.findByName(kCreditsFileName);
    if (!asset) return false;
    filled.kind = kReplaceFile;
    filled.id = asset->id;
    // The replaced bytes travel with the change, beside the new ones.
    filled.oldBytes = *stored;
  } else {
    filled.kind = kAddFile;
    filled.id = assetIdForPath(kCreditsFileName);
  }
  change = std::move(filled);
  return true;
}

bool addContainedCredit(Session& session, const std::string& path, const CreditSource& source) {
  AssetRegistry& registry = *session.assets();
  registry.refresh();
  const AssetEntry* asset = registry.findByName(path);
  // The credits file takes no credit entry of its own.
  if (!asset || path == kCreditsFileName) return false;
  const std::string assetId = asset->id;
  Credits credits = Credits::load(session);
  CreditEntry* entry = credits.find(assetId);
  if (!entry) {
    CreditEntry fresh;
    fresh.assetId = assetId;
    fresh.name = path;
    credits.entries.push_back(std::move(fresh));
    // push_back may move the entries, so the pointer is taken afterwards and `entries` must not
    // grow again while it is in use.
    entry = &credits.entries.back();
  }
  // Returning here drops the local model, so a repeated paste leaves the stored file as it was.
  for (const CreditSource& listed : entry->contains)
    if (sameWork(listed, source)) return false;
  entry->contains.push_back(source);
  return commitCredits(session, credits);
}

bool setCreditsThanks(Session& session, const std::string& thanks) {
  Credits credits = Credits::load(session);
  if (credits.thanks == thanks) return false;
  credits.thanks = thanks;
  return commitCredits(session, credits);
}

}  // namespace klu::game
