// Settings changes against the model: making them from the current values,
// applying them only while their value before still holds, and the model's
// own undo and redo history.
#include <algorithm>
#include <utility>

#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu {
namespace {

// The keys the model writes itself; raw changes may not touch them.
constexpr const char* kOwnedKeys[] = {"title",    "creator", "sceneSize", "render",       "defaultPalette",
                                      "player",   "packs",   "mechanics", "experimental", "midiSoundfontQuality"};

// As a template it serves both sides: a const model gives a pointer to const text for making
// changes, a mutable one a pointer to write through. Fields that are not text give null.
template <class Settings>
auto* textField(Settings& s, uint8_t field) {
  using Text = decltype(&s.title);
  // The typed null gives every return the same type, which the deduced return type needs; a bare
  // nullptr would not compile.
  Text none = nullptr;
  switch (field) {
    case kFieldTitle: return &s.title;
    case kFieldCreator: return &s.creator;
    case kFieldDefaultPalette: return &s.defaultPalette;
    case kFieldMainScript: return &s.mainScript;
    default: return none;
  }
}

// Empty text stands for "no such member" and succeeds without touching `out`; other text must be
// one whole JSON value.
bool parseOptional(const std::string& text, JsonValue& out) {
  return text.empty() || parseJsonWhole(text.data(), text.size(), out);
}

bool isOwnedKey(const std::string& key) {
  return std::any_of(std::begin(kOwnedKeys), std::end(kOwnedKeys), [&](const char* k) { return key == k; });
}

// The raw path as member names: a non-empty array of non-empty strings.
bool readPath(const std::string& key, std::vector<std::string>& path) {
  // The key ["a","b"] gives the names a and b. Names found before a bad element stay in `path`, so
  // the caller must drop it on false.
  JsonValue array;
  if (!parseJsonWhole(key.data(), key.size(), array) || array.type != JsonValue::kArray || array.items.empty())
    return false;
  for (const JsonValue& item : array.items) {
    if (item.type != JsonValue::kString || item.text.empty()) return false;
    path.push_back(item.text);
  }
  return true;
}

// Gives a pointer that can be written through. It points into the member list, so adding or
// erasing members there can invalidate it.
JsonMember* findMember(JsonValue& object, const std::string& key) {
  for (JsonMember& m : object.members) {
    if (m.key == key) return &m;
  }
  return nullptr;
}

// Every check comes before the first write, so a refused change leaves the JSON as it was.
bool applyRawJson(ProjectSettings& s, const SettingsChange& c) {
  if (c.field != kFieldJson || s.json.type != JsonValue::kObject) return false;
  std::vector<std::string> path;
  // A successful readPath means at least one name, so path[0] exists. Checking the first name is
  // enough to guard everything below an owned key.
  if (!readPath(c.key, path) || isOwnedKey(path[0])) return false;
  JsonValue before, after;
  if (!parseOptional(c.before, before) || !parseOptional(c.after, after)) return false;
  JsonValue* parent = &s.json;
  // Stops one short of the end, leaving `parent` on the object that holds the last name. Objects
  // on the way are not created: a missing one refuses the change. A path of one name skips the
  // loop and works on the root.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    JsonMember* m = findMember(*parent, path[i]);
    if (!m || m->value.type != JsonValue::kObject) return false;
    parent = &m->value;
  }
  JsonMember* target = findMember(*parent, path.back());
  // An empty before claims the member is absent, so finding one refuses the change. Otherwise the
  // member must exist and be deeply equal, so spacing and member order in the text do not matter.
  if (c.before.empty() ? target != nullptr : (!target || !jsonValuesEqual(target->value, before))) return false;
  if (c.after.empty()) {
    parent->erase(path.back().c_str());
  } else if (target) {
    target->value = std::move(after);
  } else {
    // The new member goes last; its place has no meaning, since equality matches by key and the
    // file is written sorted.
    parent->members.push_back(JsonMember{path.back(), std::move(after)});
  }
  return true;
}

// Refuses an id already in the list, because lookups and removals go by id and stop at the first
// match.
template <class Entry, class Make>
bool addEntry(std::vector<Entry>& entries, const SettingsChange& c, bool idMustMatch, Make make) {
  for (const Entry& e : entries) {
    if (e.id == c.key) return false;
  }
  JsonValue object;
  if (!parseJsonWhole(c.after.data(), c.after.size(), object) || object.type != JsonValue::kObject) return false;
  Entry entry = make(object);
  if (idMustMatch && entry.id != c.key) return false;
  // The index is capped at the list's length: index 9 in a list of 3 appends, while a removal
  // being undone returns to its old place if the list is otherwise unchanged.
  entries.insert(entries.begin() + std::min<size_t>(c.index, entries.size()), std::move(entry));
  return true;
}

template <class Entry>
bool removeEntry(std::vector<Entry>& entries, const std::string& id) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id == id) {
      entries.erase(it);
      return true;
    }
  }
  return false;
}

// Each kind checks its own conditions and assigns only once they hold, so false means the model is
// unchanged. An unknown kind is refused.
bool applyChangeTo(ProjectSettings& s, const SettingsChange& c) {
  switch (c.kind) {
    case kSettingsText: {
      std::string* field = textField(s, c.field);
      if (!field || *field != c.before) return false;
      *field = c.after;
      return true;
    }
    case kSettingsSize:
      if (c.field != kFieldSceneSize || s.width != c.widthBefore || s.height != c.heightBefore) return false;
      s.width = c.widthAfter;
      s.height = c.heightAfter;
      return true;
    case kSettingsSwitch: {
      bool* target = nullptr;
      // The main switch ignores the index; an effect's index is checked before its address is
      // taken. Any other field leaves `target` null and is refused.
      if (c.field == kFieldRenderEnabled) target = &s.renderEnabled;
      if (c.field == kFieldEffectEnabled && c.index < kRenderEffectCount) target = &s.effects[c.index].enabled;
      if (!target || *target != c.switchBefore) return false;
      *target = c.switchAfter;
      return true;
    }
    case kSettingsNumber:
      // The range check must stand before the comparison, which reads the array at that index.
      if (c.field != kFieldEffectIntensity || c.index >= kRenderEffectCount ||
          s.effects[c.index].intensity != c.numberBefore)
        return false;
      s.effects[c.index].intensity = c.numberAfter;
      return true;
    case kSettingsRemovePack: return removeEntry(s.packs, c.key);
    case kSettingsAddPack:
      return addEntry(s.packs, c, false, packEntryFrom);
    case kSettingsRemoveMechanic: return removeEntry(s.mechanics, c.key);
    case kSettingsAddMechanic:
      return addEntry(s.mechanics, c, true, mechanicEntryFrom);
    case kSettingsRawJson: return applyRawJson(s, c);
    default: return false;
  }
}

// The reverse of readPath. A JSON array keeps names with dots or slashes apart: "a.b" and "c"
// become ["a.b","c"].
std::string pathText(const std::vector<std::string>& path) {
  JsonValue array;
  array.type = JsonValue::kArray;
  for (const std::string& step : path) array.items.emplace_back(step);
  return toJsonText(array);
}

// Records the entry's place and its JSON so that the inverse can put it back. An unknown id leaves
// `before` empty, and applying the change is then refused because no entry matches.
template <class Entry>
SettingsChange removalOf(const std::vector<Entry>& entries, uint8_t kind, uint8_t field, const std::string& id) {
  SettingsChange c;
  c.kind = kind;
  c.field = field;
  c.key = id;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].id == id) {
      c.index = uint8_t(i & 0xFF);
      c.before = toJsonText(entries[i].json);
      break;
    }
  }
  return c;
}

// The current count as index means "at the end": with 3 entries the new one gets index 3.
SettingsChange additionOf(size_t count, uint8_t kind, uint8_t field, const std::string& id,
                          const std::string& entryJson) {
  SettingsChange c;
  c.kind = kind;
  c.field = field;
  c.key = id;
  c.index = uint8_t(std::min<size_t>(count, 255));
  c.after = entryJson;
  return c;
}

}  // namespace

// Undo and redo come through here too, so taking a change back moves the revision forward, not
// back.
bool ProjectSettings::apply(const SettingsChange& change) {
  if (!applyChangeTo(*this, change)) return false;
  ++revision;
  return true;
}

// For a group of A, a change without effect, a refused C and D, A is applied and recorded, the
// second is skipped, C ends the loop and D is not tried. A stays applied and can be undone.
bool ProjectSettings::commit(const std::vector<SettingsChange>& group) {
  std::vector<SettingsChange> applied;
  for (const SettingsChange& c : group) {
    if (c.isNoOp()) continue;
    if (!apply(c)) break;
    applied.push_back(c);
  }
  // Returning here keeps the redo history when nothing happened; only a real change clears it.
  if (applied.empty()) return false;
  // Dropping the oldest group before the push keeps the stack at 200 or fewer.
  if (undoStack.size() >= kSettingsUndoLimit) undoStack.erase(undoStack.begin());
  undoStack.push_back(std::move(applied));
  redoStack.clear();
  return true;
}

// Goes backwards because each change expects the value the one before it left. For a title taken
// from A to B and then to C, C to B must be undone first, or the check against the current value
// refuses.
bool ProjectSettings::undo() {
  if (undoStack.empty()) return false;
  std::vector<SettingsChange> group = std::move(undoStack.back());
  undoStack.pop_back();
  for (auto it = group.rbegin(); it != group.rend(); ++it) apply(it->inverted());
  redoStack.push_back(std::move(group));
  return true;
}

// Replays in the original order and leaves the remaining redo groups alone, so several redos can
// follow one another. The size limit needs no check: undo and redo only move groups between the
// stacks.
bool ProjectSettings::redo() {
  if (redoStack.empty()) return false;
  std::vector<SettingsChange> group = std::move(redoStack.back());
  redoStack.pop_back();
  for (const SettingsChange& c : group) apply(c);
  undoStack.push_back(std::move(group));
  return true;
}

// A field that is not text leaves `before` empty, and `apply` later refuses the change.
SettingsChange ProjectSettings::textChange(uint8_t field, const std::string& value) const {
  SettingsChange c;
  c.kind = kSettingsText;
  c.field = field;
  if (const std::string* current = textField(*this, field)) c.before = *current;
  c.after = value;
  return c;
}

// Takes the size as given; limiting it is the separate job of clampSceneSize.
SettingsChange ProjectSettings::sizeChange(int w, int h) const {
  SettingsChange c;
  c.kind = kSettingsSize;
  c.field = kFieldSceneSize;
  c.widthBefore = width;
  c.heightBefore = height;
  c.widthAfter = w;
  c.heightAfter = h;
  return c;
}

SettingsChange ProjectSettings::switchChange(uint8_t field, unsigned index, bool value) const {
  SettingsChange c;
  c.kind = kSettingsSwitch;
  c.field = field;
  // Capping at 255 keeps a large index out of range, so it is refused. A plain cast would turn 256
  // into 0 and switch the first effect.
  if (field == kFieldEffectEnabled) c.index = uint8_t(std::min(index, 255u));
  if (field == kFieldRenderEnabled) {
    c.switchBefore = renderEnabled;
  } else {
    c.switchBefore = index < kRenderEffectCount && effects[index].enabled;
  }
  c.switchAfter = value;
  return c;
}

SettingsChange ProjectSettings::intensityChange(unsigned index, double value) const {
  SettingsChange c;
  c.kind = kSettingsNumber;
  c.field = kFieldEffectIntensity;
  c.index = uint8_t(std::min(index, 255u));
  c.numberBefore = index < kRenderEffectCount ? effects[index].intensity : 0.0;
  // NaN fails both comparisons and ends as 0.0; 1.5 becomes 1.0 and -0.2 becomes 0.0.
  c.numberAfter = value > 1.0 ? 1.0 : (value >= 0.0 ? value : 0.0);
  return c;
}

SettingsChange ProjectSettings::removePackChange(const std::string& id) const {
  return removalOf(packs, kSettingsRemovePack, kFieldPacks, id);
}

SettingsChange ProjectSettings::addPackChange(const std::string& id, const std::string& entryJson) const {
  return additionOf(packs.size(), kSettingsAddPack, kFieldPacks, id, entryJson);
}

SettingsChange ProjectSettings::removeMechanicChange(const std::string& id) const {
  return removalOf(mechanics, kSettingsRemoveMechanic, kFieldMechanics, id);
}

SettingsChange ProjectSettings::addMechanicChange(const std::string& id, const std::string& entryJson) const {
  return additionOf(mechanics.size(), kSettingsAddMechanic, kFieldMechanics, id, entryJson);
}

// An absent member leaves `before` empty, which applyRawJson reads as "must still be absent"; an
// empty valueJson asks for removal. An empty path gives the key [], which is refused when applied.
SettingsChange ProjectSettings::jsonChange(const std::vector<std::string>& path, const std::string& valueJson) const {
  SettingsChange c;
  c.kind = kSettingsRawJson;
  c.field = kFieldJson;
  c.key = pathText(path);
  if (const JsonValue* current = jsonAt(path)) c.before = toJsonText(*current);
  c.after = valueJson;
  return c;
}

// Arrays must agree in order. For objects, equal member counts come first, because the loop only
// looks for the members of `a` in `b` and would miss extra ones in `b`.
bool jsonValuesEqual(const JsonValue& a, const JsonValue& b) {
  if (a.type != b.type) return false;
  switch (a.type) {
    case JsonValue::kNull: return true;
    case JsonValue::kBool: return a.boolean == b.boolean;
    case JsonValue::kNumber: return a.number == b.number;
    case JsonValue::kString: return a.text == b.text;
    case JsonValue::kArray:
      return a.items.size() == b.items.size() &&
             std::equal(a.items.begin(), a.items.end(), b.items.begin(), jsonValuesEqual);
    default:
      if (a.members.size() != b.members.size()) return false;
      for (const JsonMember& m : a.members) {
        const JsonValue* other = jsonMember(b, m.key.c_str());
        if (!other || !jsonValuesEqual(m.value, *other)) return false;
      }
      return true;
  }
}

}  // namespace klu
