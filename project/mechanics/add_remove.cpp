// Committing an addition's plan; the dependents walk and removal changes.
#include "project/mechanics/add_remove.h"

#include <algorithm>
#include <set>

#include "engine/runtime/mechanics_list.h"
#include "project/assets/asset_registry.h"
#include "project/mechanics/add_plan.h"
#include "project/mechanics/mechanic_record.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::mechanics {

namespace {

// Commits planned additions and works out removals, with the files and settings entries of each
// request going into a single commit. add passes the changes from planAdd to the asset registry.
// For a removal, dependentsIn finds and orders the listed mechanics that need the given one, and
// removalChanges turns that order into changes, applying each entry's removal to a local copy of
// the settings so that the next builds on it. Only add and remove commit anything.
constexpr const char* kProjectChanged = "The project changed while the mechanic was being added. Try again.";

// B requires A: B's "requires" is an array holding A's id as a string.
bool requiresId(const MechanicEntry& b, const std::string& a) {
  const JsonValue* needs = klu::jsonMember(b.json, "requires");
  // A missing or non-array "requires" means the entry requires nothing, and items that are not
  // strings are ignored.
  if (!needs || needs->type != JsonValue::kArray) return false;
  return std::any_of(needs->items.begin(), needs->items.end(),
                     [&](const JsonValue& v) { return v.type == JsonValue::kString && v.text == a; });
}

std::vector<std::string> dependentsIn(const std::vector<MechanicEntry>& entries, const std::string& asked) {
  // Collect depth first: an entry is looked at before the next one is tried.
  std::set<std::string> collected;
  // A position in a walk: the mechanic whose dependents are sought and the index of the next entry
  // to test against it.
  struct Look {
    std::string id;
    size_t next;
  };
  std::vector<Look> looks{{asked, 0}};
  while (!looks.empty()) {
    Look& top = looks.back();
    if (top.next == entries.size()) {
      looks.pop_back();
      continue;
    }
    const MechanicEntry& e = entries[top.next++];
    // Skipping the asked id and those already collected ends the walk even when mechanics require
    // each other in a circle.
    if (e.id == asked || collected.count(e.id) || !requiresId(e, top.id)) continue;
    collected.insert(e.id);
    looks.push_back({e.id, 0});
  }
  // Emit each after every collected mechanic that requires it.
  std::vector<std::string> result;
  // The second walk is needed because the first finds a mechanic before its dependents. If B
  // requires A, and C requires B, asking for A collects B and then C, but the result must be C, B.
  std::set<std::string> emitted;
  for (const MechanicEntry& start : entries) {
    if (!collected.count(start.id) || emitted.count(start.id)) continue;
    // Marked when pushed, not when written to the result, so a circle cannot push the same
    // mechanic twice.
    emitted.insert(start.id);
    std::vector<Look> emits{{start.id, 0}};
    while (!emits.empty()) {
      Look& top = emits.back();
      if (top.next == entries.size()) {
        // Reached once the entries have all been tried, so the collected mechanics that require
        // this one are already in the result, unless a circle leads back to one still on the
        // stack.
        result.push_back(top.id);
        emits.pop_back();
        continue;
      }
      const MechanicEntry& e = entries[top.next++];
      if (!collected.count(e.id) || emitted.count(e.id) || !requiresId(e, top.id)) continue;
      emitted.insert(e.id);
      emits.push_back({e.id, 0});
    }
  }
  return result;
}

// The files a listed mechanic brought: its manifest's, or for a mechanic
// the program does not know, its entry's module file alone.
std::vector<std::string> broughtFiles(const MechanicEntry& entry) {
  if (const Mechanic* known = packs::findMechanic(entry.id)) return known->files;
  // A module name that is not an identifier yields no file at all, so the entry's text cannot name
  // some other path for removal.
  if (!isIdentifier(entry.module)) return {};
  return {entry.module + ".py"};
}

}  // namespace

bool add(game::Session& session, const std::string& id, std::string* error, std::vector<std::string>* ids) {
  AddPlan plan = planAdd(session, id);
  if (plan.status != kCanAdd) {
    if (error) *error = plan.message;
    return false;
  }
  if (!session.assets()->commit(plan.changes, "")) {
    if (error) *error = l10n_text(kProjectChanged);
    return false;
  }
  // `ids` is filled only after a successful commit; on failure the caller's list stays as it was.
  if (ids) *ids = plan.ids;
  return true;
}

std::vector<std::string> dependents(game::Session& session, const std::string& id) {
  ProjectSettings settings;
  readSessionSettings(settings, session);
  return dependentsIn(settings.mechanics, id);
}

game::AssetChangeList removalChanges(game::Session& session, const std::string& id, bool withDependents) {
  game::AssetChangeList changes;
  ProjectSettings settings;
  readSessionSettings(settings, session);
  if (settings.mechanicIndex(id) < 0) return changes;
  std::vector<std::string> ids = withDependents ? dependentsIn(settings.mechanics, id) : std::vector<std::string>{};
  // The asked mechanic goes last, after the dependents that need it.
  ids.push_back(id);
  // Files that stay: the main script and what the mechanics not removed brought.
  std::set<std::string> kept{settings.mainScript, "main.py"};
  for (const MechanicEntry& entry : settings.mechanics) {
    if (std::find(ids.begin(), ids.end(), entry.id) != ids.end()) continue;
    for (std::string& file : broughtFiles(entry)) kept.insert(std::move(file));
  }
  game::AssetRegistry* registry = session.assets();
  registry->refresh();
  for (const std::string& removed : ids) {
    // Looked up afresh for each id, because applying the previous removal changed the list and its
    // positions.
    const int index = settings.mechanicIndex(removed);
    if (index < 0) continue;
    for (const std::string& file : broughtFiles(settings.mechanics[static_cast<size_t>(index)])) {
      if (kept.count(file)) continue;
      const game::AssetEntry* asset = registry->findByName(file);
      // A file the registry does not hold is passed over, so a mechanic whose file is already gone
      // can still be removed.
      if (!asset) continue;
      game::AssetChange change;
      change.kind = game::kRemoveFile;
      change.id = asset->id;
      change.name = file;
      if (const std::vector<uint8_t>* bytes = session.fileBytes(file)) change.bytes = *bytes;
      changes.push_back(std::move(change));
      kept.insert(file);  // removed once, even when listed twice
    }
    // Comes after the files, since broughtFiles needs the entry that this step takes out of the
    // local settings.
    const SettingsChange entry = settings.removeMechanicChange(removed);
    settings.apply(entry);
    changes.push_back(game::AssetChange::settings(entry.toText()));
  }
  return changes;
}

bool remove(game::Session& session, const std::string& id, bool withDependents) {
  game::AssetChangeList changes = removalChanges(session, id, withDependents);
  // A listed mechanic yields at least its settings change, so an empty list means the project does
  // not have it.
  if (changes.empty()) return false;
  return session.assets()->commit(std::move(changes), "");
}

}  // namespace klu::mechanics
