// Listing a project's settings and writing chosen values into its scripts.
#include "project/tunes/tune_editing.h"

#include <algorithm>

#include "project/assets/asset_registry.h"
#include "project/mechanics/mechanic_texts.h"
#include "project/session/session.h"
#include "support/json/json_text.h"

namespace klu::tunes {

namespace {

// Lists the tune settings of a project's mechanics and scripts and writes chosen values back into
// their source text. Reading runs from the settings file through loadSettings to collect, which
// hands each module's text to parseTunes. Writing goes the other way: writeValue and resetMechanic
// build edits, and writeValues turns them into one file replacement committed to the asset
// registry. setMechanicAuto leaves the scripts alone and commits changes to the settings instead.
// Settings and tunes are parsed afresh from the session's bytes, with no state kept between calls.
std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The first member of that key when it is a bool, else the fallback.
bool firstBool(const JsonValue& object, const char* key, bool fallback) {
  const JsonValue* v = klu::jsonMember(object, key);
  return v && v->type == JsonValue::kBool ? v->boolean != 0 : fallback;
}

Group mechanicGroup(const MechanicEntry& entry, const std::string& moduleFile, const std::string& text) {
  Group g;
  g.mechanicId = entry.id;
  g.moduleName = entry.module;
  g.moduleFile = moduleFile;
  // An id that findMechanic does not know still gets a group, titled with the id itself.
  const mechanics::Mechanic* known = packs::findMechanic(entry.id);
  g.title = known ? mechanics::localizedText(*known) : entry.id;
  g.autoRun = firstBool(entry.json, "auto", true);
  if (const JsonValue* hooks = klu::jsonMember(entry.json, "hooks")) {
    const JsonValue* update = klu::jsonMember(*hooks, "update");
    if (update && update->type == JsonValue::kString) g.updateHook = update->text;
  }
  g.tunes = parseTunes(text);
  return g;
}

}  // namespace

void loadSettings(ProjectSettings& settings, game::Session& session) {
  // Starting from a fresh object keeps the caller's earlier settings from showing through; without
  // a settings file the defaults stand.
  settings = ProjectSettings();
  if (const std::vector<uint8_t>* bytes = session.fileBytes(kSettingsFileName))
    settings.read(reinterpret_cast<const char*>(bytes->data()), static_cast<uint32_t>(bytes->size()));
}

std::vector<Group> collect(game::Session& session, bool withScripts) {
  std::vector<Group> groups;
  ProjectSettings settings;
  loadSettings(settings, session);
  std::vector<std::string> mechanicFiles;
  for (const MechanicEntry& entry : settings.mechanics) {
    const std::string file = entry.module + ".py";
    // Noted before the file is looked up; this list later keeps mechanic modules from appearing a
    // second time as plain scripts.
    mechanicFiles.push_back(file);
    if (const std::vector<uint8_t>* bytes = session.fileBytes(file))
      groups.push_back(mechanicGroup(entry, file, textOf(*bytes)));
  }
  if (!withScripts) return groups;
  std::vector<std::string> scripts;
  for (const std::string& path : session.filePaths()) {
    if (!game::isTopLevelScript(path)) continue;
    if (std::find(mechanicFiles.begin(), mechanicFiles.end(), path) != mechanicFiles.end()) continue;
    scripts.push_back(path);
  }
  // Stable, so the scripts after main.py keep the order in which filePaths gave them.
  std::stable_partition(scripts.begin(), scripts.end(), [](const std::string& p) { return p == "main.py"; });
  for (const std::string& path : scripts) {
    Group g;
    g.title = path;
    g.moduleFile = path;
    g.moduleName = game::moduleOfFile(path);
    g.tunes = parseTunes(textOf(*session.fileBytes(path)));
    // A script without settings is left out, whereas a mechanic's group above stays even when
    // empty, as it also carries the automatic-run state and the update hook.
    if (!g.tunes.empty()) groups.push_back(std::move(g));
  }
  return groups;
}

bool writeValues(game::Session& session, const std::string& moduleFile, const std::vector<TuneEdit>& edits) {
  const std::vector<uint8_t>* stored = session.fileBytes(moduleFile);
  if (!stored || edits.empty()) return false;
  // A copy, because the change below needs the text as it was before the edit, next to the
  // rewritten one.
  const std::vector<uint8_t> oldBytes = *stored;
  std::string text = textOf(oldBytes);
  std::vector<Tune> tunes = parseTunes(text);
  if (tunes.empty()) return false;
  // Literals are replaced from the end of the text backwards, so the offsets still to be used stay
  // right. With literals at 10 and 40, putting "12" for "5" at 10 first would move the other one
  // to 41.
  std::sort(tunes.begin(), tunes.end(), [](const Tune& a, const Tune& b) { return a.literalOffset > b.literalOffset; });
  bool replaced = false;
  for (const Tune& tune : tunes) {
    const TuneEdit* edit = nullptr;
    // The loop does not stop at a match, so the last edit wins when a name occurs twice.
    for (const TuneEdit& e : edits)
      if (e.name == tune.name) edit = &e;
    if (!edit) continue;
    const std::string next = valueText(tune, snapValue(tune, edit->value));
    if (tune.literalOffset > text.size()) continue;
    const size_t length = std::min<size_t>(tune.literalLength, text.size() - tune.literalOffset);
    // The comparison is between texts, not numbers: with a step of 0.5, a literal written 1.50
    // becomes 1.5 and counts as a change.
    if (text.compare(tune.literalOffset, length, next) == 0) continue;
    text.replace(tune.literalOffset, length, next);
    replaced = true;
  }
  if (!replaced) return false;
  game::AssetRegistry* registry = session.assets();
  registry->refresh();
  const game::AssetEntry* entry = registry->findByName(moduleFile);
  if (!entry) return false;
  // Read before the commit alters the script. If the bit was already set, the run hash is left
  // alone below, so an earlier code change is not hidden by this edit.
  const bool codeChangedBefore = (session.runFlags() & 1) != 0;
  game::AssetChange change;
  change.kind = game::kReplaceFile;
  change.id = entry->id;
  change.name = moduleFile;
  change.bytes.assign(text.begin(), text.end());
  change.oldBytes = oldBytes;
  const bool committed = registry->commit({std::move(change)}, "");
  // The running game gets the value live, so the edit asks for no reload.
  if (committed && !codeChangedBefore) session.setRunScriptsHash(session.scriptsHash());
  return committed;
}

bool writeValue(game::Session& session, const std::string& moduleFile, const std::string& name, double value) {
  return writeValues(session, moduleFile, {TuneEdit{name, value}});
}

bool resetMechanic(game::Session& session, const std::string& mechanicId) {
  const mechanics::Mechanic* mechanic = packs::findMechanic(mechanicId);
  ProjectSettings settings;
  loadSettings(settings, session);
  const int index = settings.mechanicIndex(mechanicId);
  if (!mechanic || index < 0) return false;
  std::vector<TuneEdit> edits;
  // Edits are matched by name in writeValues, so a manifest setting that the module does not
  // declare has no effect.
  for (const mechanics::MechanicSetting& s : mechanic->settings) edits.push_back({s.name, s.defaultValue});
  // The defaults pass through the same snapping as any edit, against the bounds declared in the
  // script. A module already at its defaults gives false.
  return writeValues(session, settings.mechanics[static_cast<size_t>(index)].module + ".py", edits);
}

bool setMechanicAuto(game::Session& session, const std::string& mechanicId, bool automatic) {
  ProjectSettings settings;
  loadSettings(settings, session);
  const int index = settings.mechanicIndex(mechanicId);
  if (index < 0) return false;
  JsonValue entry = settings.mechanics[static_cast<size_t>(index)].json;
  // A missing "auto" reads as true, so switching on a mechanic that never had the member changes
  // nothing and commits nothing.
  if (firstBool(entry, "auto", true) == automatic) return false;
  // Removes every "auto" member, duplicates included, since firstBool reads the first one and a
  // leftover could override the new state.
  entry.members.erase(std::remove_if(entry.members.begin(), entry.members.end(),
                                     [](const JsonMember& m) { return m.key == "auto"; }),
                      entry.members.end());
  if (!automatic) entry["auto"] = JsonValue(false);
  const SettingsChange removal = settings.removeMechanicChange(mechanicId);
  // Applied to the local settings only, so that the addition is worked out against a list that no
  // longer holds the mechanic.
  if (!settings.apply(removal)) return false;
  SettingsChange addition = settings.addMechanicChange(mechanicId, klu::toJsonText(entry));
  addition.index = static_cast<uint8_t>(index);  // the entry keeps its place
  game::AssetChangeList changes;
  changes.push_back(game::AssetChange::settings(removal.toText()));
  // Removal and addition travel in one commit, in this order; the entry has to be gone before it
  // is added again.
  changes.push_back(game::AssetChange::settings(addition.toText()));
  return session.assets()->commit(std::move(changes), "");
}

std::string updateCallText(const Group& group) { return group.moduleName + ".update()"; }

}  // namespace klu::tunes
