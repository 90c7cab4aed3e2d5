// Reading and writing settings.keltoproj: the model's own members are taken
// from the parsed object and written back over a copy of it.
#include "project/settings/project_settings.h"

#include <utility>

#include "project/settings/json_numbers.h"
#include "project/settings/palettes.h"
#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"

namespace klu {
namespace {

// An effect that is off but has its intensity moved, say to 0.7, makes this false, so the
// intensity is still written to the file.
bool isDefaultRender(const ProjectSettings& s) {
  if (!s.renderEnabled) return false;
  for (const RenderEffect& e : s.effects) {
    if (e.enabled || e.intensity != 0.5) return false;
  }
  return true;
}

}  // namespace

// Keeping the whole object lets members beyond these four survive a write. Changing only a typed
// member does not reach the file.
PackEntry packEntryFrom(const JsonValue& object) {
  PackEntry p;
  p.id = jsonString(object, "id", "");
  p.title = jsonString(object, "title", "");
  p.version = jsonString(object, "version", "");
  p.alias = jsonString(object, "alias", "");
  p.json = object;
  return p;
}

MechanicEntry mechanicEntryFrom(const JsonValue& object) {
  MechanicEntry m;
  m.id = jsonString(object, "id", "");
  // The id has to be read first because it is the fallback: {"id":"a"} gives the module "a".
  m.module = jsonString(object, "module", m.id.c_str());
  m.json = object;
  return m;
}

namespace {

// A missing key or a value that is not an array adds nothing, and elements that are not objects
// are passed over, so `make` only sees objects.
template <class Entry, class Make>
void readEntries(const JsonValue& root, const char* key, std::vector<Entry>& out, Make make) {
  const JsonValue* list = jsonMember(root, key);
  if (!list || list->type != JsonValue::kArray) return;
  for (const JsonValue& item : list->items) {
    if (item.type == JsonValue::kObject) out.push_back(make(item));
  }
}

template <class Entry>
void writeEntries(JsonValue& root, const char* key, const std::vector<Entry>& entries) {
  // An empty list takes its key out of the file; reading a file without the key gives the same
  // empty list.
  if (entries.empty()) {
    root.erase(key);
    return;
  }
  JsonValue list;
  list.type = JsonValue::kArray;
  for (const Entry& e : entries) list.items.push_back(e.json);
  root[key] = std::move(list);
}

void setOrErase(JsonValue& root, const char* key, const std::string& text) {
  if (text.empty()) {
    root.erase(key);
  } else {
    root[key] = JsonValue(text);
  }
}

JsonValue effectObject(const RenderEffect& e) {
  JsonValue o = JsonValue::makeObject();
  o["enabled"] = JsonValue(e.enabled);
  o["intensity"] = JsonValue(e.intensity);
  return o;
}

// With duplicate ids the lowest index wins; -1 means that no entry has the id.
template <class Entry>
int firstIndexOf(const std::vector<Entry>& entries, const std::string& id) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id) return int(i);
  }
  return -1;
}

}  // namespace

bool ProjectSettings::read(const char* text, uint32_t length) {
  // The scripts are moved out and the revision is taken before the reset below, which would wipe
  // both. The revision rises even when the text is refused: 7 becomes 8 either way. The undo and
  // redo stacks are not kept, so a read starts a new history.
  std::vector<std::string> keptScripts = std::move(scripts);
  const int32_t nextRevision = revision + 1;
  *this = ProjectSettings();
  scripts = std::move(keptScripts);
  revision = nextRevision;
  // A refused text leaves an empty object here, so `write` and raw changes still have an object to
  // work on.
  json = JsonValue::makeObject();

  JsonValue root;
  if (!parseJsonWhole(text, length, root) || root.type != JsonValue::kObject) return false;
  json = std::move(root);
  loaded = true;

  title = jsonString(json, "title", "");
  creator = jsonString(json, "creator", "");
  // Each side falls back on its own: a sceneSize with only a width of 640 gives 640 by 180.
  if (const JsonValue* size = jsonMember(json, "sceneSize"); size && size->type == JsonValue::kObject) {
    width = clampedInt32(jsonNumber(*size, "width", 320));
    height = clampedInt32(jsonNumber(*size, "height", 180));
  }
  if (const JsonValue* render = jsonMember(json, "render"); render && render->type == JsonValue::kObject) {
    // Only a real boolean moves the switch; a number or a string leaves the default from the
    // reset.
    if (const JsonValue* on = jsonMember(*render, "enabled"); on && on->type == JsonValue::kBool)
      renderEnabled = on->boolean != 0;
    for (unsigned i = 0; i < kRenderEffectCount; ++i) {
      const JsonValue* effect = jsonMember(*render, renderEffectId(i));
      if (!effect || effect->type != JsonValue::kObject) continue;
      if (const JsonValue* on = jsonMember(*effect, "enabled"); on && on->type == JsonValue::kBool)
        effects[i].enabled = on->boolean != 0;
      effects[i].intensity = jsonNumber(*effect, "intensity", 0.5);
    }
  }
  const std::string palette = jsonString(json, "defaultPalette", "");
  // After a read this names a built-in palette, whatever the file held.
  defaultPalette = isBuiltinPaletteId(palette.c_str()) ? palette : kDefaultPaletteId;
  if (const JsonValue* player = jsonMember(json, "player")) {
    if (const JsonValue* main = jsonMember(*player, "main")) mainScript = jsonString(*main, "name", "main.py");
  }
  readEntries(json, "packs", packs, packEntryFrom);
  readEntries(json, "mechanics", mechanics, mechanicEntryFrom);
  if (const JsonValue* experimental = jsonMember(json, "experimental"))
    runtime = jsonString(*experimental, "runtime", "");
  return true;
}

std::string ProjectSettings::write() const {
  // Works on a copy, so `json` stays as last read and members the model does not handle pass
  // through.
  JsonValue root = json.type == JsonValue::kObject ? json : JsonValue::makeObject();
  setOrErase(root, "title", title);
  setOrErase(root, "creator", creator);

  // The player object is built anew, with the old displayName carried into it. That name must be
  // copied before root["player"] is replaced, because `shown` points into the old object.
  JsonValue main = JsonValue::makeObject();
  if (const JsonValue* oldPlayer = jsonMember(root, "player")) {
    if (const JsonValue* oldMain = jsonMember(*oldPlayer, "main")) {
      if (const JsonValue* shown = jsonMember(*oldMain, "displayName"); shown && shown->type == JsonValue::kString)
        main["displayName"] = *shown;
    }
  }
  main["name"] = JsonValue(mainScript);
  JsonValue player = JsonValue::makeObject();
  player["main"] = std::move(main);
  root["player"] = std::move(player);

  writeEntries(root, "packs", packs);
  writeEntries(root, "mechanics", mechanics);
  if (defaultPalette == kDefaultPaletteId) {
    root.erase("defaultPalette");
  } else {
    root["defaultPalette"] = JsonValue(defaultPalette);
  }
  // These are the sizes `read` fills in when the key is absent, so leaving them out loses nothing.
  // A size of 320 by 200 writes both sides.
  if (width == 320 && height == 180) {
    root.erase("sceneSize");
  } else {
    JsonValue size = JsonValue::makeObject();
    size["height"] = JsonValue(double(height));
    size["width"] = JsonValue(double(width));
    root["sceneSize"] = std::move(size);
  }
  root.erase("midiSoundfontQuality");
  // The render object is all or nothing: one changed effect writes the main switch and every
  // effect.
  if (isDefaultRender(*this)) {
    root.erase("render");
  } else {
    JsonValue render = JsonValue::makeObject();
    render["enabled"] = JsonValue(renderEnabled);
    for (unsigned i = 0; i < kRenderEffectCount; ++i) render[renderEffectId(i)] = effectObject(effects[i]);
    root["render"] = std::move(render);
  }
  // The runtime is written as a fixed value; the `runtime` member only reports what was read.
  JsonValue experimental = JsonValue::makeObject();
  experimental["runtime"] = JsonValue("kelto-script");
  root["experimental"] = std::move(experimental);
  return toJsonPretty(root, false);
}

int ProjectSettings::packIndex(const std::string& id) const { return firstIndexOf(packs, id); }
int ProjectSettings::mechanicIndex(const std::string& id) const { return firstIndexOf(mechanics, id); }

// Every step but the last must land on an object for the walk to go on. The result points into
// `json`, so it must not be held across a read or a raw change.
const JsonValue* ProjectSettings::jsonAt(const std::vector<std::string>& path) const {
  if (path.empty()) return nullptr;
  const JsonValue* at = &json;
  for (const std::string& step : path) {
    if (at->type != JsonValue::kObject) return nullptr;
    at = jsonMember(*at, step.c_str());
    if (!at) return nullptr;
  }
  return at;
}

}  // namespace klu
