// JSON of recorded values, and the paths into them.
#include "project/inspection/value_json.h"

#include <cerrno>
#include <cstdlib>
#include <map>

#include "engine/world/world.h"
#include "project/inspection/world_json.h"
#include "project/session/session.h"
#include "project/value_history/value_text.h"
#include "support/json/json_fragments.h"

namespace klu::mcp {

using kelto_script::Value;
using kelto_script::ValueTag;
using klu::game::ValueSnapshot;

namespace {

// A member whose name is any text (a dict's key may hold any byte).
void appendMember(std::string& object, const std::string& name, const std::string& value) {
  // The object must already start with "{"; a size above 1 means that a member was written before,
  // so a comma is due.
  if (object.size() > 1) object += ',';
  appendJsonString(object, name);
  object += ':';
  object += value;
}

std::string quoted(const std::string& text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

std::string oneMember(const char* name, const std::string& value) {
  std::string object = "{";
  appendField(object, name, value);
  return closeObject(object);
}

// The texts inf, -inf and nan hold one of these letters and JSON has no such numbers, so callers
// quote them. An exponent's "e" is not among the letters, so 1e+20 still passes as a number.
bool readsAsNumber(const std::string& text) { return text.find_first_of("ian") == std::string::npos; }

std::string entityJson(const World* world, uint64_t bits) {
  std::string object = "{";
  // Without a World nothing counts as alive, so the entity gets its id and "alive": false, just
  // like a dead one. The name is looked up only for a living entity.
  const bool alive = world && world->isAlive(Entity::fromBits(bits));
  if (alive) {
    const std::string name = entityName(*world, bits);
    if (!name.empty()) appendQuotedField(object, "entity", name);
  }
  appendQuotedField(object, "id", entityIdText(bits));
  if (!alive) appendBoolField(object, "alive", false);
  return closeObject(object);
}

const char* kindName(uint8_t kind) {
  switch (kind) {
    case klu::game::kSnapList: return "list";
    case klu::game::kSnapTuple: return "tuple";
    case klu::game::kSnapSet: return "set";
    default: return "dict";
  }
}

bool isStr(const Value& v) {
  const ValueSnapshot* node = klu::game::snapshotNode(v);
  return node && node->kind == klu::game::kSnapStr;
}

// Extends a path by one key: the string key falls gives ["falls"], the integer 3 gives [3]. The
// quotes keep a string key apart from a number with the same digits.
std::string keySegment(const Value& key) {
  return "[" + (isStr(key) ? quoted(klu::game::snapshotNode(key)->text) : klu::game::scriptValueText(key, 4)) + "]";
}

std::string containerJson(const World* world, const Value& value, const ValueSnapshot& node, const std::string& path,
                          SeenObjects& seen, int depth) {
  // The node is recorded before its children are written, so a second meeting, even inside itself,
  // gives the first path instead of recursing again. If main.a and main.b hold one list and main.a
  // comes first, main.b is written as {"same_as":"main.a"}.
  if (const auto found = seen.find(&node); found != seen.end()) return oneMember("same_as", quoted(found->second));
  seen.emplace(&node, path);
  // A module value starts at depth 0, so containers at depths 0 to 16 are written as JSON and
  // those at depth 17 as text. This also bounds the recursion.
  if (depth > kValueJsonDepth) return oneMember("text", quoted(klu::game::scriptValueText(value, 8)));
  const bool dict = node.kind == klu::game::kSnapDict;
  // A dict's children alternate key and value, so 400 children are 200 items.
  const size_t per = dict ? 2 : 1;
  const size_t n = node.children.size() / per;
  const size_t written = n < kValueJsonItems ? n : kValueJsonItems;
  bool stringKeys = dict;
  // A dict becomes a JSON object only when each key to be written is a string, as JSON names must
  // be. Keys past the item limit are not looked at, and an empty dict stays an object.
  for (size_t i = 0; stringKeys && i < written; ++i) stringKeys = isStr(node.children[2 * i]);
  std::string body;
  if (stringKeys) {
    body = "{";
    for (size_t i = 0; i < written; ++i) {
      const Value& key = node.children[2 * i];
      appendMember(body, klu::game::snapshotNode(key)->text,
                   valueJson(world, node.children[2 * i + 1], path + keySegment(key), seen, depth + 1));
    }
    body += '}';
  } else {
    std::vector<std::string> items;
    items.reserve(written);
    for (size_t i = 0; i < written; ++i) {
      if (dict) {
        const Value& key = node.children[2 * i];
        const std::string at = path + keySegment(key);
        // The value is written before its key, although it stands after it in the pair. An object
        // that serves as both is thus written in full as the value, and the key becomes the
        // "same_as".
        const std::string valueText = valueJson(world, node.children[2 * i + 1], at, seen, depth + 1);
        items.push_back("[" + valueJson(world, key, at, seen, depth + 1) + "," + valueText + "]");
      } else {
        items.push_back(valueJson(world, node.children[i], path + "[" + std::to_string(i) + "]", seen, depth + 1));
      }
    }
    body = jsonArray(items);
  }
  // A complete list, tuple or string-keyed dict stands bare. Sets, dicts with other keys and
  // anything cut short are wrapped under their kind name: a list of 250 items gives "list" with
  // the first 200, "count" 250 and "more" 50.
  const bool plain = n <= kValueJsonItems && (node.kind == klu::game::kSnapList ||
                                              node.kind == klu::game::kSnapTuple || stringKeys);
  if (plain) return body;
  std::string wrapped = "{";
  appendField(wrapped, kindName(node.kind), body);
  if (n > kValueJsonItems) {
    appendNumberField(wrapped, "count", static_cast<double>(n));
    appendNumberField(wrapped, "more", static_cast<double>(n - kValueJsonItems));
  }
  return closeObject(wrapped);
}

void addStringItems(const JsonNode* array, std::set<std::string>& out) {
  if (array->type != JsonNode::kArray) return;
  for (const JsonNode* item = array->child; item; item = item->next)
    if (item->type == JsonNode::kString) out.insert(item->text);
}

// The position a list key names: a whole decimal as strtol reads it, from the end when negative.
bool itemIndex(const std::string& key, size_t count, size_t* index) {
  const char* start = key.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a value left from an earlier call would
  // refuse a good key. The test on `end` refuses an empty key and any text after the digits.
  errno = 0;
  const long n = std::strtol(start, &end, 10);
  if (end == start || end != start + key.size() || errno == ERANGE) return false;
  // With 3 items, -1 becomes 2 and selects the last one, while -4 becomes -1 and is refused, as is
  // 3.
  const long long at = n < 0 ? static_cast<long long>(count) + n : n;
  if (at < 0 || static_cast<unsigned long long>(at) >= count) return false;
  *index = static_cast<size_t>(at);
  return true;
}

// The item a path segment's key selects in the node, or false.
bool selectItem(const ValueSnapshot& node, std::string key, Value* out) {
  // Single and double quotes both work, provided that the same one opens and closes the key. The
  // text between them is used as it stands, without unescaping.
  const bool isQuoted = key.size() > 1 && (key[0] == '\'' || key[0] == '"') && key.back() == key[0];
  if (isQuoted) key = key.substr(1, key.size() - 2);
  if (node.kind == klu::game::kSnapList || node.kind == klu::game::kSnapTuple) {
    size_t index = 0;
    // A quoted key never selects by position: [0] works on a list, ["0"] does not.
    if (isQuoted || !itemIndex(key, node.children.size(), &index)) return false;
    *out = node.children[index];
    return true;
  }
  // Only lists, tuples and dicts can be stepped into; a set has neither positions nor keys, so a
  // path ends there.
  if (node.kind != klu::game::kSnapDict) return false;
  for (size_t i = 0; i + 1 < node.children.size(); i += 2) {
    const Value& k = node.children[i];
    // A quoted key is compared with string keys alone, an unquoted one with the key's script text,
    // so ["3"] does not select the integer key 3.
    const bool match = isQuoted ? isStr(k) && klu::game::snapshotNode(k)->text == key
                                : klu::game::scriptValueText(k, kValueJsonItems) == key;
    if (match) {
      *out = node.children[i + 1];
      return true;
    }
  }
  return false;
}

}  // namespace

ValuesOption readValuesOption(const JsonNode* arguments) {
  ValuesOption option;
  if (!arguments) return option;
  if (const JsonNode* values = json_node_member(arguments, "values")) {
    // A list both asks for the values and narrows them to the named modules. An empty list names
    // none, which stands for every module.
    if (values->type == JsonNode::kArray) {
      option.wanted = true;
      addStringItems(values, option.modules);
    } else if (values->type == JsonNode::kBool) {
      option.wanted = values->boolean != 0;
    }
  }
  // Read after "values", so giving "modules" turns the values on even beside "values": false.
  // Names from both lists add up.
  if (const JsonNode* modules = json_node_member(arguments, "modules")) {
    option.wanted = true;
    addStringItems(modules, option.modules);
  }
  return option;
}

std::string valueJson(const World* world, const Value& value, const std::string& path, SeenObjects& seen,
                      int depth) {
  switch (value.tag) {
    case ValueTag::nil: return "null";
    case ValueTag::boolean: return value.as_bool() ? "true" : "false";
    case ValueTag::integer:
    case ValueTag::floating: {
      const std::string text = klu::game::scriptValueText(value, kValueJsonItems);
      return readsAsNumber(text) ? text : quoted(text);
    }
    case ValueTag::vec2: {
      std::string text = klu::game::scriptValueText(value, kValueJsonItems);
      if (!readsAsNumber(text)) return quoted(text);
      // The brackets overwrite the first and last characters, so this relies on the script text
      // enclosing the pair in one character at each end.
      text.front() = '[';
      text.back() = ']';
      return text;
    }
    case ValueTag::entity: return entityJson(world, value.bits);
    default: break;
  }
  // The cycle mark is tested before the node lookup, because it is a tag of its own that the
  // switch above lets through.
  if (value.tag == klu::game::kCycleTag) return "{\"cycle\":true}";
  const ValueSnapshot* node = klu::game::snapshotNode(value);
  if (!node) return "null";
  switch (node->kind) {
    case klu::game::kSnapStr: return quoted(node->text);
    case klu::game::kSnapFunction: return oneMember("function", quoted("def " + node->text));
    case klu::game::kSnapEngine: return oneMember("engine", quoted(node->text));
    default:
      if (klu::game::isContainerKind(node->kind)) return containerJson(world, value, *node, path, seen, depth);
      return oneMember("text", quoted(node->text));
  }
}

std::string valuesJson(const klu::game::ValueHistory& history, const World* world, uint32_t frame,
                       const ValuesOption& option, std::vector<std::string>* changed) {
  std::vector<klu::game::ShownValue> rows;
  // The empty string means that the frame is not covered; a covered frame with no matching module
  // gives "{}" instead.
  if (!history.valuesAt(frame, rows)) return "";
  // One record serves all rows, so an object shared between modules is written once. Its first
  // place follows the order of the rows while the output is sorted by module, so a "same_as" may
  // name a path further on in the text.
  SeenObjects seen;
  std::map<std::string, std::string> modules;  // byte order of the module names
  for (const klu::game::ShownValue& row : rows) {
    if (row.isFunction) continue;
    const std::string& name = row.track->name;
    // Split at the first dot: main.score gives module main and member score. A name without a dot
    // serves as both.
    const size_t dot = name.find('.');
    const std::string module = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string member = dot == std::string::npos ? name : name.substr(dot + 1);
    // Rows filtered out here are never written, so no "same_as" points into a module that was left
    // out, and their changes are not reported either.
    if (!option.modules.empty() && option.modules.count(module) == 0) continue;
    // The first row of a module opens its object with "{"; it stays open for later rows until the
    // loop at the end closes it.
    std::string& object = modules.try_emplace(module, "{").first->second;
    appendMember(object, member, row.tooLarge ? "{\"too_large\":true}" : valueJson(world, row.value, name, seen, 0));
    if (changed && row.changedHere) changed->push_back(quoted(name));
  }
  std::string result = "{";
  for (const auto& [module, object] : modules) appendMember(result, module, closeObject(object));
  return closeObject(result);
}

std::string valuesJson(const klu::game::Session& session, uint32_t frame, const ValuesOption& option,
                       std::vector<std::string>* changed) {
  // Should there be no kept World for the frame, the values are still written, with the entities
  // marked as not alive.
  return valuesJson(session.valueHistory(), session.keptWorld(frame), frame, option, changed);
}

bool valueAtPath(const klu::game::Session& session, const std::string& path, uint32_t frame, Value* out) {
  return valueAtPath(session.valueHistory(), path, frame, out);
}

bool valueAtPath(const klu::game::ValueHistory& history, const std::string& path, uint32_t frame, Value* out) {
  // For "main.trail[0]" this is 10, so "main.trail" is looked up in the history. Without a bracket
  // the whole path is the name and the loop is skipped.
  size_t at = path.find('[');
  Value current;
  if (!history.valueAt(path.substr(0, at), frame, &current, nullptr)) return false;
  while (at != std::string::npos && at < path.size()) {
    // Segments must follow one another directly, so "main.trail[0]x" is refused rather than read
    // as "main.trail[0]".
    if (path[at] != '[') return false;
    const size_t close = path.find(']', at + 1);
    if (close == std::string::npos) return false;
    // A plain number or an entity has no node, so a path that goes on past one fails. `out` is
    // written only once the whole path has been followed, and a failed call leaves it as it was.
    const ValueSnapshot* node = klu::game::snapshotNode(current);
    if (!node || !selectItem(*node, path.substr(at + 1, close - at - 1), &current)) return false;
    at = close + 1;
  }
  *out = current;
  return true;
}

}  // namespace klu::mcp
