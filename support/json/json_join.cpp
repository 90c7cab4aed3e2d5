/*
 * Merges two edited copies of a JSON object, member by member, against the text both started from.
 * All three texts are parsed, their keys are gathered without repeats, and each key's value is
 * compared as text across the three sides. Only top-level members are compared, so two different
 * edits inside one nested object count as a conflict. The merged object is written in pretty form
 * with its keys in byte order.
 */
#include "support/json/json_join.h"

#include <algorithm>
#include <vector>

#include "support/json/json_pretty.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu {
namespace {

bool readObject(const std::string& text, JsonValue& out) {
  return parseJsonWhole(text.data(), text.size(), out) && out.type == JsonValue::kObject;
}

// A member's text, or none when the object lacks it.
bool memberText(const JsonValue& object, const std::string& key, std::string& text) {
  const JsonValue* value = jsonMember(object, key.c_str());
  if (!value) return false;
  text = toJsonText(*value);
  return true;
}

// Absence is a state of its own: a member holding null is present, so removing it and setting it
// to null are different changes.
struct Side {
  bool present = false;
  std::string text;
  bool operator==(const Side& other) const { return present == other.present && (!present || text == other.text); }
};

Side sideOf(const JsonValue& object, const std::string& key) {
  Side side;
  side.present = memberText(object, key, side.text);
  return side;
}

}  // namespace

bool joinObjectChanges(const std::string& base, const std::string& ours, const std::string& theirs,
                       std::string& joined) {
  // Clearing first leaves the result empty on every failure; it must not be the same string as an
  // input, which is read afterwards.
  joined.clear();
  JsonValue b, o, t;
  if (!readObject(base, b) || !readObject(ours, o) || !readObject(theirs, t)) return false;
  std::vector<std::string> keys;
  for (const JsonValue* object : {&t, &o, &b})
    for (const JsonMember& m : object->members)
      if (std::find(keys.begin(), keys.end(), m.key) == keys.end()) keys.push_back(m.key);
  JsonValue result = JsonValue::makeObject();
  for (const std::string& key : keys) {
    const Side before = sideOf(b, key), mine = sideOf(o, key), other = sideOf(t, key);
    const JsonValue* taken = nullptr;
    // With 1 in base and ours and 2 in theirs, 2 is taken. With 1 in base and theirs and the
    // member gone from ours, the lookup in ours gives null, and so the member is left out of the
    // result.
    if (mine == before || mine == other)
      taken = jsonMember(t, key.c_str());
    else if (other == before)
      taken = jsonMember(o, key.c_str());
    else
      return false;
    if (taken) result[key.c_str()] = *taken;
  }
  joined = toJsonPretty(result, false);
  return true;
}

}  // namespace klu
