// Manifest objects into pack and mechanic records.
#include <cstring>

#include "project/mechanics/mechanic_files.h"
#include "project/packs/manifests.h"
#include "project/packs/pack_names.h"
#include "project/settings/json_numbers.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/sha256.h"

namespace klu::packs {

namespace {

// Goes through clampedInt32 because casting a double beyond the int32_t range, such as 1e12, is
// undefined in C++.
int32_t intMember(const JsonValue& object, const char* key, double fallback) {
  return clampedInt32(jsonNumber(object, key, fallback));
}

// Accepts null, so the result of jsonMember can be passed straight in.
bool isObject(const JsonValue* value) { return value && value->type == JsonValue::kObject; }

// The non-empty texts of an array member, in order.
std::vector<std::string> textList(const JsonValue& object, const char* key) {
  std::vector<std::string> out;
  const JsonValue* list = jsonMember(object, key);
  // A missing member and one of another type both give an empty list, so callers can't tell them
  // apart from an empty array.
  if (!list || list->type != JsonValue::kArray) return out;
  for (const JsonValue& item : list->items)
    if (item.type == JsonValue::kString && !item.text.empty()) out.push_back(item.text);
  return out;
}

// With "{}" as fallback, as both callers pass, the stored text is a JSON object even when the
// manifest holds something else there.
std::string compactObject(const JsonValue* value, const char* fallback) {
  return isObject(value) ? toJsonText(*value) : std::string(fallback);
}

// The module names a script file, "door" giving "door.py", so it may carry no folder, extension,
// drive colon or space: "door_lock" passes and "door.lock" doesn't.
bool isValidModuleName(const std::string& module) {
  return !module.empty() && module.find_first_of("/\\.: ") == std::string::npos;
}

// Keeps the whole interface as text and also picks out the parts used as records. It appends to
// the lists in out, so it expects a fresh record.
void readInterface(const JsonValue& interface, mechanics::Mechanic& out) {
  out.interfaceJson = toJsonText(interface);
  out.uses = textList(interface, "uses");
  static const JsonValue kEmpty = JsonValue::makeObject();
  auto eachObject = [&](const char* key, auto&& take) {
    const JsonValue* list = jsonMember(interface, key);
    if (!list || list->type != JsonValue::kArray) return;
    // An item that is no object is handed on as the shared empty one; its name then reads as ""
    // and the callback drops it. Both choices are const objects, so nothing is copied.
    for (const JsonValue& item : list->items) take(item.type == JsonValue::kObject ? item : kEmpty);
  };
  // Unnamed functions are dropped too. Searching with rfind from position 0 tests the prefix
  // alone, so "on_hit_wall" is passed over but "count_on_hit_wall" is offered.
  eachObject("functions", [&](const JsonValue& item) {
    mechanics::MechanicFunction f;
    f.name = jsonString(item, "name", "");
    // Hooks are called by the runtime, not offered to the game.
    if (f.name.empty() || f.name == "start" || f.name == "update" || f.name.rfind("on_hit_", 0) == 0) return;
    f.signature = jsonString(item, "signature", "");
    // A function listed only as "open" is shown as "open()".
    if (f.signature.empty()) f.signature = f.name + "()";
    f.doc = jsonString(item, "doc", "");
    out.functions.push_back(std::move(f));
  });
  eachObject("settings", [&](const JsonValue& item) {
    mechanics::MechanicSetting s;
    s.name = jsonString(item, "name", "");
    if (s.name.empty()) return;
    // A setting that gives only its name becomes a number from 0 to 1 in steps of 1, starting at
    // 0.
    s.kind = jsonString(item, "kind", "number");
    s.label = jsonString(item, "label", "");
    s.min = jsonNumber(item, "min", 0);
    s.max = jsonNumber(item, "max", 1);
    s.step = jsonNumber(item, "step", 1);
    s.defaultValue = jsonNumber(item, "default", 0);
    out.settings.push_back(std::move(s));
  });
  eachObject("components", [&](const JsonValue& item) {
    mechanics::MechanicComponent c;
    c.name = jsonString(item, "name", "");
    if (c.name.empty()) return;
    // A component without a "fields" object is still listed, with no fields. Only the field names
    // are taken here; their values remain in interfaceJson.
    const JsonValue* fields = jsonMember(item, "fields");
    if (isObject(fields))
      for (const JsonMember& m : fields->members) c.fields.push_back(m.key);
    out.components.push_back(std::move(c));
  });
}

}  // namespace

// The caller's object is written only when the kind is accepted, and stays as it was on rejection.
ManifestKind readManifestObject(const uint8_t* data, size_t size, JsonValue& object) {
  if (!data || size == 0) return ManifestKind::Rejected;
  JsonValue value;
  if (!parseJsonWhole(reinterpret_cast<const char*>(data), size, value)) return ManifestKind::Rejected;
  if (value.type == JsonValue::kArray) {
    if (value.items.empty()) return ManifestKind::Rejected;
    // Moved out through a local, because assigning to value directly from its own first item would
    // destroy that item's storage during the move. Items after the first are ignored.
    JsonValue first = std::move(value.items.front());
    value = std::move(first);
  }
  if (value.type != JsonValue::kObject) return ManifestKind::Rejected;
  const std::string kind = jsonString(value, "kind", "pack");
  // A "kind" member that is not text counts as absent.
  const ManifestKind result = kind == "pack"       ? ManifestKind::Pack
                              : kind == "mechanic" ? ManifestKind::Mechanic
                                                   : ManifestKind::Rejected;
  if (result != ManifestKind::Rejected) object = std::move(value);
  return result;
}

// Fills a local record and moves it out at the end, so a rejected manifest leaves out untouched.
// Only the id can cause rejection; the other members have fallbacks.
bool readPackManifest(const JsonValue& object, Pack& out) {
  Pack p;
  p.id = jsonString(object, "id", "");
  // The id names the pack's folder in every project that links it.
  if (!isSafePackId(p.id)) return false;
  p.title = jsonString(object, "title", p.id.c_str());
  p.version = jsonString(object, "version", "1.0");
  p.revision = intMember(object, "revision", 1);
  p.description = jsonString(object, "description", "");
  p.provider = jsonString(object, "provider", "");
  p.license = jsonString(object, "license", "");
  p.sourceUrl = jsonString(object, "sourceURL", "");
  // Falls back to the provider, which therefore has to be read first.
  p.author = jsonString(object, "author", p.provider.c_str());
  // The two spellings stay separate fields in a pack, whereas readMechanicManifest merges them
  // into one.
  p.licence = jsonString(object, "licence", "");
  p.credit = jsonString(object, "credit", "");
  p.category = jsonString(object, "category", "");
  const JsonValue* required = jsonMember(object, "creditRequired");
  // Only a JSON true counts; the text "true" or the number 1 leaves it false.
  p.creditRequired = required && required->type == JsonValue::kBool && required->boolean;
  out = std::move(p);
  return true;
}

// Rejects a manifest only for an empty id or an unusable module name, and then leaves out
// unchanged.
bool readMechanicManifest(const JsonValue& object, mechanics::Mechanic& out) {
  mechanics::Mechanic m;
  m.id = jsonString(object, "id", "");
  if (m.id.empty()) return false;
  // An id standing in for the module must pass the module rule as well, so "door.lock" without a
  // "module" is rejected, though the id alone would do.
  m.module = jsonString(object, "module", m.id.c_str());
  if (!isValidModuleName(m.module)) return false;
  m.title = jsonString(object, "title", m.id.c_str());
  m.version = jsonString(object, "version", "1.0");
  m.revision = intMember(object, "revision", 1);
  m.language = intMember(object, "language", 1);
  m.description = jsonString(object, "description", "");
  m.category = jsonString(object, "category", "");
  m.engine = jsonString(object, "engine", "");
  // "licence" wins over "license". The inner string is a temporary that lives until the whole
  // statement ends, so its c_str() stays valid during the outer call.
  m.licence = jsonString(object, "licence", jsonString(object, "license", "").c_str());
  m.author = jsonString(object, "author", jsonString(object, "provider", "").c_str());
  m.credit = jsonString(object, "credit", "");
  m.files = textList(object, "files");
  // A mechanic has at least one file: module "door" without a list gets "door.py".
  if (m.files.empty()) m.files.push_back(m.module + ".py");
  const JsonValue* needs = jsonMember(object, "requires");
  if (isObject(needs)) {
    m.requiredMechanics = textList(*needs, "mechanics");
    m.requiredPacks = textList(*needs, "packs");
    m.requiredGame = textList(*needs, "game");
  }
  const JsonValue* hooks = jsonMember(object, "hooks");
  m.hooksJson = compactObject(hooks, "{}");
  // The gate is taken out for direct use and also remains in hooksJson.
  if (isObject(hooks)) m.gate = jsonString(*hooks, "gate", "");
  m.example = jsonString(object, "example", "");
  const JsonValue* test = jsonMember(object, "test");
  if (isObject(test)) m.testFrames = intMember(*test, "frames", 0);
  m.wireJson = compactObject(jsonMember(object, "wire"), "{}");
  const JsonValue* interfaceObject = jsonMember(object, "interface");
  if (isObject(interfaceObject)) readInterface(*interfaceObject, m);
  const JsonValue* digests = jsonMember(object, "sha256");
  // Entries whose digest is no text are left out of the list.
  if (isObject(digests))
    for (const JsonMember& member : digests->members)
      if (member.value.type == JsonValue::kString) m.digests.push_back({member.key, member.value.text});
  out = std::move(m);
  return true;
}

// Walks the archive's files, not the manifest's list, so a digest for a file absent from the
// archive has no effect here. One mismatch rejects the whole mechanic.
bool digestsMatch(const mechanics::Mechanic& mechanic) {
  constexpr std::string_view kPrefix = "sha256:";
  for (const PackFile& file : mechanic.archiveFiles) {
    const std::string listed = mechanic.sha256For(file.name);
    if (listed.empty()) continue;
    // Manifests may write the digest bare or prefixed: "ab12" and "sha256:ab12" both become
    // "sha256:ab12" before comparing.
    const std::string expected = listed.starts_with(kPrefix) ? listed : std::string(kPrefix) + listed;
    if (expected == std::string(kPrefix) + sha256Hex(file.bytes.data(), file.bytes.size())) continue;
    // A module's digest may be taken over its canonical text, which a
    // translated or tuned copy shares with the one shipped.
    const std::string_view name = file.name;
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    // expected carries the prefix at this point, so moduleDigest has to return it too for a match.
    if (name.ends_with(".py") && expected == mechanics::moduleDigest(mechanic, text)) continue;
    return false;
  }
  return true;
}

}  // namespace klu::packs
