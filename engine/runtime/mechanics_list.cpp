// Reading the "mechanics" member of settings.keltoproj.
#include "engine/runtime/mechanics_list.h"

#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace klu::mechanics {

namespace {

// Reads the project settings' JSON text into a list of mechanics, keeping going past mistakes.
// readProjectMechanics checks the entries one by one, settles id and module, and hands the hooks
// object to readHooks. An entry without a usable module name is dropped, while a bad optional
// member leaves its default in place. Mistakes it reports go as sentences through one optional
// problems list, which may be null when the caller doesn't want them.
void note(std::vector<std::string>* problems, std::string text) {
  if (problems) problems->push_back(std::move(text));
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One JSON value with only blanks after it.
bool readWholeJson(const char* text, size_t length, JsonValue& out) {
  // The reader works on a pointer range, so the text needs no terminator but must stay alive
  // during the call. The check at the end refuses text such as "{} x", where a valid value is
  // followed by something else.
  klu::JsonReader reader;
  reader.cursor = text;
  reader.end = text + length;
  if (!reader.valueAt(out, 0)) return false;
  while (reader.cursor != reader.end && isBlank(*reader.cursor)) ++reader.cursor;
  return reader.cursor == reader.end;
}

// A true or false member; absent leaves the flag, anything else is a problem.
void readFlag(const JsonValue& hooks, const char* member, const std::string& label, bool& flag,
              std::vector<std::string>* problems) {
  const JsonValue* v = klu::jsonMember(hooks, member);
  if (!v) return;
  if (v->type == JsonValue::kBool) {
    // Written just for a real boolean, so a 1 or "true" in the settings leaves the default and is
    // noted.
    flag = v->boolean != 0;
    return;
  }
  note(problems, label + ": \"" + member + "\" is true or false.");
}

const std::string* stringMember(const JsonValue& object, const char* key) {
  const JsonValue* v = klu::jsonMember(object, key);
  // The pointer refers into the parsed value and is valid as long as that is. A missing member and
  // one of another type both give null.
  return v && v->type == JsonValue::kString ? &v->text : nullptr;
}

bool listedAlready(const std::vector<ProjectMechanic>& list, const std::string& module) {
  for (const ProjectMechanic& m : list)
    if (m.module == module) return true;
  return false;
}

}  // namespace

// ASCII letters, digits and underscores, with no digit in front: "jump2" passes, "2jump" and the
// empty text don't. Plain comparisons keep the result independent of the locale.
bool isIdentifier(std::string_view text) {
  if (text.empty()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

// Changes just the members that are present and well formed, so the caller's defaults stand for
// the rest. A problem with one member does not stop the reading of the others.
void readHooks(const JsonValue& value, std::string_view module, Hooks& hooks,
               std::vector<std::string>* problems) {
  const std::string label = std::string(module) + "'s hooks";
  if (value.type != JsonValue::kObject) {
    note(problems, label + " are not an object.");
    return;
  }
  readFlag(value, "start", label, hooks.start, problems);
  readFlag(value, "on_hit_tile", label, hooks.on_hit_tile, problems);
  readFlag(value, "on_hit_body", label, hooks.on_hit_body, problems);
  readFlag(value, "pauses", label, hooks.pauses, problems);
  if (const JsonValue* update = klu::jsonMember(value, "update")) {
    // Only false switches the update off; true is refused with a note because it doesn't say
    // whether early or late is meant.
    if (update->type == JsonValue::kBool && !update->boolean) {
      hooks.update = kUpdateNone;
    } else if (update->type == JsonValue::kString && update->text == "early") {
      hooks.update = kUpdateEarly;
    } else if (update->type == JsonValue::kString && update->text == "late") {
      hooks.update = kUpdateLate;
    } else {
      note(problems, label + ": \"update\" is \"early\", \"late\" or false.");
    }
  }
  if (const JsonValue* gate = klu::jsonMember(value, "gate")) {
    // An explicit null means no gate and is no mistake. Returning here skips nothing, as the gate
    // is the last member read.
    if (gate->type == JsonValue::kNull) return;
    if (gate->type == JsonValue::kString && isIdentifier(gate->text))
      hooks.gate = gate->text;
    else
      note(problems, label + ": \"gate\" names one of its functions.");
  }
}

std::vector<ProjectMechanic> readProjectMechanics(const char* text, size_t length,
                                                  std::vector<std::string>* problems) {
  std::vector<ProjectMechanic> list;
  // No text gives an empty list without a problem, unlike text that fails to parse.
  if (!text || length == 0) return list;
  JsonValue root;
  if (!readWholeJson(text, length, root)) {
    note(problems, "settings.keltoproj is not JSON, so its mechanics are not run.");
    return list;
  }
  const JsonValue* mechanics = klu::jsonMember(root, "mechanics");
  if (!mechanics || mechanics->type == JsonValue::kNull) return list;
  if (mechanics->type != JsonValue::kArray) {
    note(problems, "settings.keltoproj's \"mechanics\" is not a list.");
    return list;
  }
  for (const JsonValue& entry : mechanics->items) {
    if (entry.type != JsonValue::kObject) {
      note(problems, "An entry of \"mechanics\" is not an object.");
      continue;
    }
    ProjectMechanic m;
    if (const std::string* id = stringMember(entry, "id")) m.id = *id;
    if (const std::string* module = stringMember(entry, "module")) m.module = *module;
    // The id can stand in for a missing module if it is a valid identifier: an id of "jump" alone
    // gives module "jump", but "my-jump" alone is dropped below.
    if (m.module.empty() && isIdentifier(m.id)) m.module = m.id;
    if (m.module.empty() || !isIdentifier(m.module)) {
      note(problems, "The mechanic \"" + (m.id.empty() ? m.module : m.id) +
                         "\" has no module name, so it is not run.");
      continue;
    }
    // The reverse default, set after the module is known to be valid. It gives each kept mechanic
    // both names, and requirements may match either.
    if (m.id.empty()) m.id = m.module;
    if (m.module == "main") {
      note(problems, "main.py can't be a mechanic: the engine already calls its hooks.");
      continue;
    }
    // Duplicates are judged by module, not by id, because hooks are called as "module.function"
    // and a second entry would call the same functions twice. Checking here also means the dropped
    // entry's other members are not read or noted.
    if (listedAlready(list, m.module)) {
      note(problems, "The mechanic " + m.module + " is listed twice; the first is used.");
      continue;
    }
    // Non-string items are passed over silently. The names are not looked up here, as they may
    // refer to entries further down the list.
    if (const JsonValue* needs = klu::jsonMember(entry, "requires")) {
      if (needs->type == JsonValue::kArray) {
        for (const JsonValue& item : needs->items)
          if (item.type == JsonValue::kString) m.requirements.push_back(item.text);
      } else {
        note(problems, m.module + "'s \"requires\" is not a list.");
      }
    }
    if (const JsonValue* hooks = klu::jsonMember(entry, "hooks"))
      readHooks(*hooks, m.module, m.hooks, problems);
    if (const JsonValue* automatic = klu::jsonMember(entry, "auto")) {
      if (automatic->type == JsonValue::kBool)
        m.automatic = automatic->boolean != 0;
      else
        note(problems, m.module + "'s \"auto\" is true or false.");
    }
    // The entry joins the list after its optional members are read, since m is moved from and must
    // not be used afterwards.
    list.push_back(std::move(m));
  }
  return list;
}

// Keeps the order of the list, so name i belongs to mechanic i.
std::vector<std::string> moduleNames(const std::vector<ProjectMechanic>& mechanics) {
  std::vector<std::string> names;
  names.reserve(mechanics.size());
  for (const ProjectMechanic& m : mechanics) names.push_back(m.module);
  return names;
}

}  // namespace klu::mechanics
