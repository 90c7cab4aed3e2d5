/*
 * Turns a project's settings text into the settings a build carries. The text is parsed into
 * read-only nodes, small helpers pick out members by key and type and build JsonTree values with
 * defaults filled in, and normaliseBuildSettings joins these into one document and writes it out
 * as text. The scene size and render effects come from the game's own readers over the same text
 * instead of from the nodes. New ids come from one random state passed by reference, first for the
 * project and then for the files, so the order of these steps decides which id each one gets.
 */
#include "project/export/build_settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "project/session/run_settings_text.h"

namespace klu {
namespace {

// Two to the 53rd power. Below it in magnitude a double holds each whole number exactly, so a
// whole value there can become an integer with no change.
constexpr double kTwo53 = 9007199254740992.0;

constexpr const char* kPaletteIds[] = {"kelto16", "pico8", "sweetie16", "endesga32", "resurrect64", "nes",   "c64",
                                       "cga",     "gameboy", "snes",   "gba",       "ds",          "grayscale"};
// The order matters: renderTree pairs entry i with `played.effects[i]`, so this list must follow
// the order of that array.
constexpr const char* kEffects[] = {"bloom", "scanlines", "curvature", "vignette", "aberration"};
// What the runtime reads of a mechanic's entry: how it runs, and the digest
// that tells an unchanged mechanic's error lines from the game's own.
constexpr const char* kMechanicKeys[] = {"id", "module", "requires", "hooks", "auto", "base"};

JsonTree stringTree(std::string text) {
  JsonTree t;
  t.type = JsonTree::kString;
  t.text = std::move(text);
  return t;
}

JsonTree integerTree(int64_t value) {
  JsonTree t;
  t.type = JsonTree::kInteger;
  t.integer = value;
  return t;
}

JsonTree doubleTree(double value) {
  JsonTree t;
  t.type = JsonTree::kNumber;
  t.number = value;
  return t;
}

JsonTree boolTree(bool value) {
  JsonTree t;
  t.type = JsonTree::kBool;
  t.boolean = value ? 1 : 0;
  return t;
}

// Null when the object is null, is not an object, or holds the key with another type. Calls can
// therefore be chained on a missing parent, and a wrongly typed member reads just like an absent
// one.
const JsonNode* memberOf(const JsonNode* object, const char* key, uint8_t type) {
  if (!object || object->type != JsonNode::kObject) return nullptr;
  const JsonNode* node = json_node_member(object, key);
  return node && node->type == type ? node : nullptr;
}

std::string stringOrEmpty(const JsonNode* object, const char* key) {
  const JsonNode* node = memberOf(object, key, JsonNode::kString);
  return node ? node->text : "";
}

// Numbers past the 64-bit range clamp to its ends.
int64_t truncated(double value) {
  // NaN fails both range tests below, and casting it or an out-of-range double to an integer is
  // undefined, so each case is settled before the cast. INT64_MAX has no exact double and its
  // literal rounds up to 2^63, which is why the test is `>=`. Inside the range the fraction is
  // dropped: 2.9 gives 2 and -2.9 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return int64_t(value);
}

// The fallback stands in for a missing member and for one that is not a number: the string "3"
// gives the fallback, the number 3.7 gives 3.
int64_t integerOr(const JsonNode* object, const char* key, int64_t fallback) {
  const JsonNode* node = memberOf(object, key, JsonNode::kNumber);
  return node ? truncated(node->number) : fallback;
}

std::string upperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Draws from `random` only when there is no meta object at all; the defaults are then fixed
// values, so they do not depend on the clock. An existing object keeps its id in upper case and
// its times with three fraction digits. A missing `tool` is harmless, because stringOrEmpty
// accepts the null `source`.
JsonTree metaTree(const JsonNode* meta, uint64_t& random) {
  JsonTree out;
  JsonTree tool;
  if (!meta) {
    addMember(out, "projectID", stringTree(uuidFromState(random)));
    addMember(out, "schema", stringTree("kelto.project"));
    addMember(out, "formatVersion", integerTree(1));
    addMember(out, "createdAt", stringTree("1970-01-01T00:00:00.000Z"));
    addMember(out, "modifiedAt", stringTree("1970-01-01T00:00:00.000Z"));
    addMember(out, "revision", integerTree(0));
    addMember(tool, "name", stringTree("Kelto"));
    addMember(tool, "version", stringTree("0 (0)"));
  } else {
    addMember(out, "projectID", stringTree(upperAscii(stringOrEmpty(meta, "projectID"))));
    addMember(out, "schema", stringTree(stringOrEmpty(meta, "schema")));
    addMember(out, "formatVersion", integerTree(integerOr(meta, "formatVersion", 1)));
    addMember(out, "createdAt", stringTree(normaliseIsoTime(stringOrEmpty(meta, "createdAt").c_str())));
    addMember(out, "modifiedAt", stringTree(normaliseIsoTime(stringOrEmpty(meta, "modifiedAt").c_str())));
    addMember(out, "revision", integerTree(integerOr(meta, "revision", 0)));
    const JsonNode* source = memberOf(meta, "tool", JsonNode::kObject);
    addMember(tool, "name", stringTree(stringOrEmpty(source, "name")));
    addMember(tool, "version", stringTree(stringOrEmpty(source, "version")));
  }
  addMember(out, "tool", tool);
  return out;
}

JsonTree playerTree(const JsonNode* root) {
  const JsonNode* player = memberOf(root, "player", JsonNode::kObject);
  // Looked up without a type check, so only a truly absent `main` gets the default "main.py". A
  // `main` of another type takes the else branch and gets an empty name.
  const JsonNode* main = player ? json_node_member(player, "main") : nullptr;
  JsonTree mainTree;
  if (!main) {
    addMember(mainTree, "name", stringTree("main.py"));
  } else {
    addMember(mainTree, "name", stringTree(stringOrEmpty(main, "name")));
    if (const JsonNode* display = memberOf(main, "displayName", JsonNode::kString))
      addMember(mainTree, "displayName", stringTree(display->text));
  }
  JsonTree out;
  addMember(out, "main", mainTree);
  return out;
}

JsonTree packTree(const JsonNode* pack) {
  JsonTree out;
  addMember(out, "id", stringTree(stringOrEmpty(pack, "id")));
  addMember(out, "title", stringTree(stringOrEmpty(pack, "title")));
  addMember(out, "version", stringTree(stringOrEmpty(pack, "version")));
  addMember(out, "revision", integerTree(integerOr(pack, "revision", 0)));
  // Written only when the pack has a string alias, so a reader can tell no alias from an empty
  // one; the other members are always present.
  if (const JsonNode* alias = memberOf(pack, "alias", JsonNode::kString)) addMember(out, "alias", stringTree(alias->text));
  return out;
}

// The result follows `fileNames`, one asset for each name in that order; entries of the settings
// that match no file are dropped. The first entry with the same name decides the id.
JsonTree assetsTree(const JsonNode* root, const std::vector<std::string>& fileNames, uint64_t& random) {
  JsonTree out;
  out.type = JsonTree::kArray;
  const JsonNode* assets = memberOf(root, "assets", JsonNode::kArray);
  for (const std::string& name : fileNames) {
    std::string id;
    for (const JsonNode* item = assets ? assets->child : nullptr; item; item = item->next) {
      const JsonNode* itemName = memberOf(item, "name", JsonNode::kString);
      if (itemName && name == itemName->text) {
        id = upperAscii(stringOrEmpty(item, "id"));
        break;
      }
    }
    // Reached when no entry matched and also when the matching one had no id. Each draw advances
    // `random`, so the order of `fileNames` affects the ids handed out.
    if (id.empty()) id = uuidFromState(random);
    JsonTree asset;
    addMember(asset, "name", stringTree(name));
    addMember(asset, "id", stringTree(std::move(id)));
    out.items.push_back(std::move(asset));
  }
  return out;
}

// The render object as a run reads it from the settings text (`played`);
// each intensity as the settings spell it when that is the number the run
// took. False when every value is the default.
bool renderTree(const JsonNode* render, const game::RenderSettings& played, JsonTree& out) {
  bool allDefault = played.enabled;
  addMember(out, "enabled", boolTree(played.enabled));
  for (size_t i = 0; i < std::size(kEffects); ++i) {
    const JsonNode* effect = memberOf(render, kEffects[i], JsonNode::kObject);
    const JsonNode* amount = memberOf(effect, "intensity", JsonNode::kNumber);
    const float taken = played.effects[i].intensity;
    // The run keeps intensities as floats. For 0.7 the float widens to about 0.69999999, so
    // writing it back would change the text; since float(0.7) equals the value taken, 0.7 itself
    // is written. If the run took some other number than the settings give, the number taken wins.
    const double intensity = amount && float(amount->number) == taken ? amount->number : double(taken);
    if (played.effects[i].on || intensity != 0.5) allDefault = false;
    JsonTree tree;
    addMember(tree, "enabled", boolTree(played.effects[i].on));
    addMember(tree, "intensity", doubleTree(intensity));
    addMember(out, kEffects[i], tree);
  }
  // `out` is filled in either case; the caller has to discard it when this is false.
  return !allDefault;
}

// The entries of "mechanics" that the runtime reads, with their runtime keys;
// false when there is none.
bool mechanicsTree(const JsonNode* list, JsonTree& out) {
  out.type = JsonTree::kArray;
  for (const JsonNode* entry = list ? list->child : nullptr; entry; entry = entry->next) {
    if (entry->type != JsonNode::kObject) continue;
    JsonTree kept;
    for (const char* key : kMechanicKeys) {
      const JsonNode* value = json_node_member(entry, key);
      // Without the null test, jsonTreeFromNode would turn a null member into an empty string, and
      // the runtime would see a value where there was none.
      if (!value || value->type == JsonNode::kNull) continue;
      JsonTree copy;
      jsonTreeFromNode(copy, value);
      addMember(kept, key, copy);
    }
    // An object with none of the known keys still adds an empty object; only entries that are not
    // objects are skipped.
    out.items.push_back(std::move(kept));
  }
  return !out.items.empty();
}

uint64_t xorshiftStep(uint64_t& state) {
  // Zero maps to itself under the shifts and xors below, so a zero state is first replaced by a
  // fixed non-zero one. The state saved is the value before the multiplication; the product is
  // only the output.
  uint64_t x = state ? state : 0x9E3779B97F4A7C15ull;
  x ^= x >> 12;
  x ^= x << 25;
  x ^= x >> 27;
  state = x;
  return x * 0x2545F4914F6CDD1Dull;
}

}  // namespace

JsonTree& addMember(JsonTree& tree, const std::string& key, const JsonTree& value) {
  tree.members.push_back({key, value});
  return tree;
}

std::string uuidFromState(uint64_t& state) {
  const uint64_t a = xorshiftStep(state);
  const uint64_t b = xorshiftStep(state);
  uint8_t bytes[16];
  // Bytes are taken lowest first: a = 0x1122334455667788 gives 88 77 66 55 44 33 22 11.
  for (int i = 0; i < 8; ++i) {
    bytes[i] = uint8_t(a >> (8 * i));
    bytes[8 + i] = uint8_t(b >> (8 * i));
  }
  // Sets the version and variant bits that mark a random UUID, leaving the other bits as drawn. In
  // the example byte 6 goes from 22 to 42, so the text starts 88776655-4433-4211. Byte 8 ends up
  // between 80 and BF.
  bytes[6] = uint8_t((bytes[6] & 0x0F) | 0x40);
  bytes[8] = uint8_t((bytes[8] & 0x3F) | 0x80);
  char text[37];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

std::string normaliseIsoTime(const char* text) {
  const std::string t = text ? text : "";
  if (t.size() < 20 || t.back() != 'Z') return t;
  const size_t dot = t.find('.');
  if (dot == std::string::npos) return t.substr(0, t.size() - 1) + ".000Z";
  // Three zeros are appended before the cut to three digits, so a short fraction is padded and a
  // long one truncated, not rounded: "30.5Z" becomes "30.500Z" and "30.123456Z" becomes "30.123Z".
  const std::string fraction = (t.substr(dot + 1, t.size() - 1 - (dot + 1)) + "000").substr(0, 3);
  return t.substr(0, dot) + "." + fraction + "Z";
}

void jsonTreeFromNode(JsonTree& out, const JsonNode* node) {
  out = JsonTree{};
  if (!node) {
    out = stringTree("");
    return;
  }
  switch (node->type) {
    case JsonNode::kBool:
      out = boolTree(node->boolean != 0);
      return;
    case JsonNode::kString:
      out = stringTree(node->text);
      return;
    case JsonNode::kNumber:
      // Whole numbers strictly between -2^53 and 2^53 become integers, so 3.0 is stored as 3; 2.5
      // or 1e300 stays a double.
      if (node->number > -kTwo53 && node->number < kTwo53 && node->number == std::trunc(node->number))
        out = integerTree(int64_t(node->number));
      else
        out = doubleTree(node->number);
      return;
    case JsonNode::kArray:
      out.type = JsonTree::kArray;
      for (const JsonNode* item = node->child; item; item = item->next) {
        // Dropping a null moves later items forward: [1, null, 2] becomes [1, 2].
        if (item->type == JsonNode::kNull) continue;
        out.items.emplace_back();
        jsonTreeFromNode(out.items.back(), item);
      }
      return;
    case JsonNode::kObject:
      for (const JsonNode* item = node->child; item; item = item->next) {
        if (item->type == JsonNode::kNull) continue;
        out.members.push_back({item->key ? item->key : "", JsonTree{}});
        jsonTreeFromNode(out.members.back().value, item);
      }
      return;
    // A null node handed in directly lands here and becomes an empty string; callers that want it
    // left out must test for it first.
    default:
      out = stringTree("");
  }
}

bool normaliseBuildSettings(const char* text, int length, const std::vector<std::string>& fileNames,
                            std::string& out, uint64_t& random) {
  Arena arena(65536);
  const JsonNode* root = nullptr;
  // With no text `root` stays null, and the helpers below then read each member as absent, which
  // yields a document of defaults.
  if (text) {
    root = json_node_parse(text, length, &arena);
    if (!root || root->type != JsonNode::kObject) return false;
  }
  JsonTree doc;
  const std::string title = stringOrEmpty(root, "title");
  if (!title.empty()) addMember(doc, "title", stringTree(title));
  const std::string creator = stringOrEmpty(root, "creator");
  if (!creator.empty()) addMember(doc, "creator", stringTree(creator));
  addMember(doc, "meta", metaTree(memberOf(root, "meta", JsonNode::kObject), random));
  addMember(doc, "player", playerTree(root));
  if (const JsonNode* packs = memberOf(root, "packs", JsonNode::kArray); packs && packs->child) {
    JsonTree list;
    list.type = JsonTree::kArray;
    for (const JsonNode* pack = packs->child; pack; pack = pack->next) list.items.push_back(packTree(pack));
    addMember(doc, "packs", list);
  }
  // A lesson may have any type, so memberOf cannot be used, and `root` has to be tested here
  // instead.
  if (const JsonNode* lesson = root ? json_node_member(root, "lesson") : nullptr;
      lesson && lesson->type != JsonNode::kNull) {
    JsonTree copy;
    jsonTreeFromNode(copy, lesson);
    addMember(doc, "lesson", copy);
  }
  addMember(doc, "assets", assetsTree(root, fileNames, random));
  if (const JsonNode* palette = memberOf(root, "defaultPalette", JsonNode::kString)) {
    for (const char* id : kPaletteIds) {
      // An unknown id and "pico8" both leave the member out.
      if (std::strcmp(id, palette->text) == 0 && std::strcmp(id, "pico8") != 0) {
        addMember(doc, "defaultPalette", stringTree(id));
        break;
      }
    }
  }
  // The scene size and the render effects as the run reads them from the
  // project's text, so that the build plays at the size the preview shows.
  const std::string played = text ? std::string(text, size_t(length)) : std::string();
  int width = game::kDefaultSceneWidth, height = game::kDefaultSceneHeight;
  game::readSceneSize(played, width, height);
  // The pair is written whole as soon as one side differs from its default, and not at all when
  // both match.
  if (width != game::kDefaultSceneWidth || height != game::kDefaultSceneHeight) {
    JsonTree pair;
    addMember(pair, "width", integerTree(width));
    addMember(pair, "height", integerTree(height));
    addMember(doc, "sceneSize", pair);
  }
  game::RenderSettings effects;
  game::readRenderBlock(played, effects);
  if (JsonTree tree; renderTree(memberOf(root, "render", JsonNode::kObject), effects, tree))
    addMember(doc, "render", tree);
  if (JsonTree mechanics; mechanicsTree(memberOf(root, "mechanics", JsonNode::kArray), mechanics))
    addMember(doc, "mechanics", mechanics);
  JsonTree experimental;
  addMember(experimental, "runtime", stringTree("kelto-script"));
  addMember(doc, "experimental", experimental);
  // The text is built in a local and moved into `out` last, after the only failing return.
  std::string written;
  writeJsonTree(written, doc, 0);
  out = std::move(written);
  return true;
}

}  // namespace klu
