/*
 * Turns the JSON art list into checked Role values. Each entry starts from a house sprite's
 * geometry, the fixed house tileset or the defaults, then has its own members laid over it and is
 * tested against the roles accepted before it. The backdrop slot depends on the whole list, so it
 * is worked out once the last entry is in and then copied into every role. Sheet size and cell
 * position share one layout, sprites side by side with frames in a single column or wrapped into a
 * grid, so they must change together.
 */
#include "project/art/art_roles.h"

#include <cmath>
#include <cstring>

#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"

namespace klu::art {

namespace {

// The order follows the RoleKind values, because roleKindFromId answers with the index of the
// matching word.
constexpr const char* kKindIds[10] = {"character", "foe", "item", "tileset", "tile",
                                      "brick",     "paddle", "big", "ui", "fx"};
constexpr size_t kMostRoles = 64;
constexpr int kLargestSheetSide = 1024;

bool isRoleName(const std::string& name) {
  if (name.empty() || name.size() > 32 || name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  }
  return true;
}

// The length test comes first, so size() - 4 cannot wrap around; 5 is one character plus the
// suffix, whose match is case-sensitive.
bool isImageName(const std::string& file) {
  if (file.size() < 5 || file.size() > 64 || file[0] == '.' || file.compare(file.size() - 4, 4, ".png") != 0)
    return false;
  for (unsigned char c : file) {
    if (c < 32 || c == '/' || c == ':' || c == '\\') return false;
  }
  return true;
}

// A whole number within [low, high]; anything else is out of range.
bool wholeIn(const JsonValue& v, int low, int high, int* out) {
  // NaN fails the comparison with its own floor and infinity fails the range, so the cast to int
  // is reached with a value it can hold.
  if (v.type != JsonValue::kNumber || v.number != std::floor(v.number) || v.number < low || v.number > high)
    return false;
  *out = int(v.number);
  return true;
}

// A count, or a list of 1 to 64 strings whose count it gives.
bool countOrList(const JsonValue& v, int* count, std::vector<std::string>* names) {
  if (v.type == JsonValue::kNumber) {
    if (!wholeIn(v, 1, 64, count)) return false;
    // A bare count drops the names taken over from a house row; readRole then resizes the list, so
    // a count of 3 ends as three empty names.
    if (names) names->clear();
    return true;
  }
  if (v.type != JsonValue::kArray || v.items.empty() || v.items.size() > 64) return false;
  for (const JsonValue& item : v.items) {
    if (item.type != JsonValue::kString) return false;
  }
  *count = int(v.items.size());
  if (names) {
    names->clear();
    for (const JsonValue& item : v.items) names->push_back(item.text);
  }
  return true;
}

Role houseTilesetRole(const std::string& name) {
  Role r;
  r.name = name;
  r.kind = kKindTileset;
  r.frames = 40;
  r.columns = 8;
  r.isHouseTileset = true;
  r.spriteNames = {""};
  return r;
}

bool fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// One role object; false with the message of what is wrong with it.
bool readRole(const JsonValue& entry, const RoleList& earlier, Role& out, std::string* error) {
  if (entry.type != JsonValue::kObject) return fail(error, "a role is an object");
  const std::string name = jsonString(entry, "role", "");
  if (!isRoleName(name)) return fail(error, "\"" + name + "\" is not a role's name (a-z, 0-9, - and _)");
  // Without a "set" the role's own name is looked up, so a role named after a house sprite takes
  // that geometry without saying so.
  const std::string set = jsonString(entry, "set", name.c_str());
  const std::string file = jsonString(entry, "file", (name + ".png").c_str());
  Role r;
  const HouseSprite* row = nullptr;
  if (set == "kelto-tiles") {
    r = houseTilesetRole(name);
  } else {
    row = findHouseSprite(set.c_str());
    if (row) r = Role::fromHouse(*row);
    r.name = name;
  }
  if (!isImageName(file)) return fail(error, name + ": \"" + file + "\" is not an image's name");
  r.file = file;
  // The house tileset has a fixed shape of 40 frames in 8 columns, so kind, size, frames and the
  // other geometry members of its entry are passed over.
  if (!r.isHouseTileset) {
    const std::string named = name + ": ";
    if (const JsonValue* kind = jsonMember(entry, "kind")) {
      const RoleKind k = kind->type == JsonValue::kString ? roleKindFromId(kind->text.c_str()) : -1;
      if (k < 0) return fail(error, named + "an unknown kind");
      r.kind = k;
    } else if (!row) {
      return fail(error, named + "a role that isn't the house's says its kind");
    }
    if (const JsonValue* size = jsonMember(entry, "size")) {
      if (size->type != JsonValue::kArray || size->items.size() != 2) return fail(error, named + "size is [w, h]");
      if (!wholeIn(size->items[0], 4, 256, &r.width) || !wholeIn(size->items[1], 4, 256, &r.height))
        return fail(error, named + "a size from 4 to 256");
    }
    if (const JsonValue* frames = jsonMember(entry, "frames")) {
      if (!countOrList(*frames, &r.frames, nullptr)) return fail(error, named + "frames is a count or a list");
    }
    if (const JsonValue* sprites = jsonMember(entry, "sprites")) {
      if (!countOrList(*sprites, &r.sprites, &r.spriteNames)) return fail(error, named + "sprites is a count or a list");
    }
    if (const JsonValue* columns = jsonMember(entry, "columns")) {
      if (columns->type != JsonValue::kNumber || !(columns->number >= 0 && columns->number <= 16))
        return fail(error, named + "columns");
      r.columns = int(columns->number);
    }
    if (const JsonValue* autotile = jsonMember(entry, "autotile")) {
      r.autotile = autotile->type == JsonValue::kBool && autotile->boolean;
    } else if (!row && r.kind == kKindTileset) {
      // A tileset of the project's own counts as autotile on its frame count alone when the entry
      // does not say; a house row keeps its own flag.
      r.autotile = r.frames == 16;
    }
    if (r.autotile && r.frames != 16) return fail(error, named + "an autotile set has 16 frames");
    if (r.autotile && r.columns == 0) r.columns = 4;
    // Frames are rounded up to whole rows: 10 frames in 4 columns take (10 + 3) / 4 = 3 rows.
    const int64_t across = int64_t(r.width) * r.sprites * (r.columns > 0 ? r.columns : 1);
    const int64_t down = int64_t(r.height) * (r.columns > 0 ? (r.frames + r.columns - 1) / r.columns : r.frames);
    if (across > kLargestSheetSide || down > kLargestSheetSide)
      return fail(error, named + "the sheet is larger than 1024");
    // The link to the house row holds while the geometry is equal; one changed value drops it, and
    // houseOrOwnName then falls back to the role's own name. The kind is not compared.
    const bool sameGeometry = row && r.width == row->width && r.height == row->height && r.frames == row->frames &&
                              r.sprites == row->sprites && r.columns == row->columns && r.autotile == row->autotile;
    r.house = sameGeometry ? row : nullptr;
    r.spriteNames.resize(size_t(r.sprites));
  }
  for (const Role& e : earlier.roles) {
    if (e.file == r.file || e.name == r.name) return fail(error, name + ": listed twice, or its file is another's");
  }
  out = std::move(r);
  return true;
}

}  // namespace

RoleKind roleKindFromId(const char* id) {
  if (!id) return -1;
  for (int k = 0; k < 10; ++k) {
    if (std::strcmp(kKindIds[k], id) == 0) return k;
  }
  return -1;
}

// The role keeps a pointer to the row, so the row must outlive it and all its copies.
Role Role::fromHouse(const HouseSprite& row) {
  Role r;
  r.name = row.name;
  r.file = r.name + ".png";
  r.kind = row.kind;
  r.width = row.width;
  r.height = row.height;
  r.frames = row.frames;
  r.sprites = row.sprites;
  r.columns = row.columns;
  r.autotile = row.autotile;
  r.house = &row;
  r.spriteNames = row.spriteNames;
  return r;
}

int Role::sheetWidth() const { return width * sprites * (columns > 0 ? columns : 1); }

int Role::sheetHeight() const { return height * (columns > 0 ? (frames + columns - 1) / columns : frames); }

// With 16 x 16 cells in 4 columns, sprite 1, frame 6 lies at x = (4 + 2) * 16 = 96 and y = 1 * 16
// = 16; with columns 0, sprite 2, frame 3 lies at 32, 48.
void Role::cellOrigin(int sprite, int frame, int* x, int* y) const {
  if (columns > 0) {
    *x = (sprite * columns + frame % columns) * width;
    *y = frame / columns * height;
  } else {
    *x = sprite * width;
    *y = frame * height;
  }
}

const char* Role::houseOrOwnName() const { return house ? house->name : name.c_str(); }

uint8_t RoleList::backdropSlot() const {
  uint8_t slot = 9;
  for (const Role& r : roles) {
    const std::string name = r.houseOrOwnName();
    if (name == "ship") return 8;
    // The search goes on after a match, since a later "ship" outranks floor and wall: wall then
    // ship gives 8.
    if (name == "floor" || name == "wall") slot = 14;
  }
  return slot;
}

bool parseRoles(const char* json, size_t length, RoleList& out, std::string* error) {
  out.roles.clear();
  JsonValue root;
  if (!json || !parseJson(json, length, root)) return fail(error, "not JSON");
  const JsonValue* list = &root;
  if (root.type == JsonValue::kObject) list = jsonMember(root, "roles");
  if (!list || list->type != JsonValue::kArray) return fail(error, "an art list is an array of roles");
  if (list->items.size() > kMostRoles) return fail(error, "more than 64 roles");
  for (const JsonValue& entry : list->items) {
    Role role;
    if (!readRole(entry, out, role, error)) return false;
    out.roles.push_back(std::move(role));
  }
  const uint8_t backdrop = out.backdropSlot();
  for (Role& r : out.roles) r.backdrop = backdrop;
  return true;
}

std::string tilesetRoleJson(const std::string& name, const std::string& file) {
  std::string out = "{\"role\":" + jsonQuote(name) + ",\"set\":\"kelto-tiles\"";
  if (file != name + ".png") out += ",\"file\":" + jsonQuote(file);
  return out + "}";
}

}  // namespace klu::art
