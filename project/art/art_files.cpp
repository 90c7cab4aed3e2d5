/*
 * Builds the asset changes that keep picture files and the art settings in agreement. Each
 * operation loads a copy of the settings from the session, edits that copy and turns it into a
 * change with artSettingsChange, so an early return leaves the project's settings as they were.
 * remakeFile commits its changes itself, while renameArtFile and addTileset hand theirs to the
 * caller through out.
 */
#include "project/art/art_files.h"

#include <algorithm>

#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::art {

namespace {

// The kept object's "roles" array, or one made from the roles.
JsonValue roleEntries(const ArtSettings& s) {
  // A kept array is copied whole, so entries keep members that Role does not hold.
  if (const JsonValue* kept = jsonMember(s.art, "roles"); kept && kept->type == JsonValue::kArray) return *kept;
  JsonValue entries;
  entries.type = JsonValue::kArray;
  for (const Role& r : s.roles.roles) {
    JsonValue entry = JsonValue::makeObject();
    entry["role"] = JsonValue(r.name);
    // The file is written only when it differs from the default: role "hero" with "hero.png" gets
    // no "file" member, with "knight.png" it does.
    if (r.file != r.name + ".png") entry["file"] = JsonValue(r.file);
    entries.items.push_back(std::move(entry));
  }
  return entries;
}

// Also true for names that may not be used at all, meaning empty ones or those with characters
// other than a to z, 0 to 9, "-" and "_", so the naming loop in addTileset passes over them too.
bool isTakenRoleName(const JsonValue& entries, const std::string& name) {
  if (name.empty()) return true;
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return true;
  }
  for (const JsonValue& e : entries.items) {
    if (e.type == JsonValue::kObject && jsonMember(e, "role") && jsonMember(e, "role")->type == JsonValue::kString &&
        jsonMember(e, "role")->text == name)
      return true;
  }
  return false;
}

}  // namespace

bool replaceBytesChange(game::Session& session, const std::string& file, std::vector<uint8_t>&& bytes,
                        game::AssetChange& out) {
  game::AssetRegistry* registry = session.assets();
  if (!registry) return false;
  // Brings the registry up to date before the lookup by name.
  registry->refresh();
  const game::AssetEntry* entry = registry->findByName(file);
  const std::vector<uint8_t>* current = session.fileBytes(file);
  // Nothing has been moved or written yet, so on failure the caller still has its bytes and out is
  // unchanged.
  if (!entry || !current) return false;
  out = game::AssetChange{};
  out.kind = game::kReplaceFile;
  out.id = entry->id;
  out.name = file;
  out.bytes = std::move(bytes);
  // The former bytes travel with the change, so it holds both sides of the replacement.
  out.oldBytes = *current;
  return true;
}

bool remakeFile(game::Session& session, const std::string& file, int style, int seed) {
  ArtSettings s;
  if (!session.artSettings(s)) return false;
  Picture picture;
  // The sign is tested before the cast, which would turn -1 into a huge style number.
  if (style < 0 || !s.drawFile(file, unsigned(style), seed, picture)) return false;
  std::vector<uint8_t> png = encodePicture(picture);
  const std::vector<uint8_t>* current = session.fileBytes(file);
  if (png.empty() || !current || *current == png) return false;
  // The digest has to be taken here, before png is moved into the change below.
  s.setDigest(file, contentDigest(png));
  game::AssetChange bytes;
  if (!replaceBytesChange(session, file, std::move(png), bytes)) return false;
  for (auto it = s.overrides.begin(); it != s.overrides.end(); ++it) {
    if (it->file == file) {
      s.overrides.erase(it);
      break;
    }
  }
  // An override is needed only where the file departs from the project. The seed counts for the
  // generated style alone: with project seed 7, a generated file with seed 9 gets an override, but
  // a flat one in a flat project gets none.
  if (style != s.style || (style == int(kStyleGenerated) && uint32_t(seed) != s.seed))
    s.overrides.push_back(FileOverride{file, style, uint32_t(seed)});
  game::AssetChange settings;
  if (!artSettingsChange(session, s, settings)) return false;
  game::AssetRegistry* registry = session.assets();
  return registry && registry->commit({std::move(bytes), std::move(settings)}, "");
}

bool renameArtFile(game::Session& session, const std::string& oldName, const std::string& newName,
                   game::AssetChange& out) {
  ArtSettings s;
  if (!session.artSettings(s)) return false;
  bool made = false;
  for (auto& pair : s.files) {
    if (pair.first == oldName) {
      pair.first = newName;
      made = true;
    }
  }
  if (!made) return false;
  // The list is kept in order of file name, which the new name may have upset.
  std::sort(s.files.begin(), s.files.end());
  for (Role& r : s.roles.roles) {
    if (r.file == oldName) r.file = newName;
  }
  for (FileOverride& o : s.overrides) {
    if (o.file == oldName) o.file = newName;
  }
  // From now on the roles are read from the array, no longer derived from
  // the file names, which would lose the renamed one.
  const JsonValue* kept = jsonMember(s.art, "roles");
  if (!kept || kept->type != JsonValue::kArray) s.art["roles"] = roleEntries(s);
  return artSettingsChange(session, s, out);
}

bool addTileset(game::Session& session, const std::string& file, const std::string& digest, unsigned style,
                int seed, const std::string& palette, game::AssetChange& out) {
  ArtSettings s;
  if (!session.artSettings(s)) {
    // The style, seed and palette arguments are used only when the project has no art settings;
    // existing settings keep their own.
    s = ArtSettings{};
    s.hasArt = true;
    s.style = style < kStyleCount ? int(style) : 0;
    s.seed = uint32_t(seed);
    s.palette = palette.empty() ? "kelto16" : palette;
    s.art = JsonValue::makeObject();
  }
  JsonValue entries = roleEntries(s);
  // Drops a four character ending: "dungeon.png" gives "dungeon". Shorter names stay whole, so
  // substr never gets a wrapped length.
  const std::string base = file.size() < 5 ? file : file.substr(0, file.size() - 4);
  std::string name = base;
  // When the base name is taken or not allowed, this tries "kelto-tiles", then "kelto-tiles2",
  // "kelto-tiles3" and so on.
  for (int attempt = 2; isTakenRoleName(entries, name); ++attempt)
    name = attempt == 2 ? "kelto-tiles" : "kelto-tiles" + std::to_string(attempt - 1);
  const std::string entryText = tilesetRoleJson(name, file);
  JsonValue entry;
  if (!parseJson(entryText.data(), entryText.size(), entry)) return false;
  entries.items.push_back(std::move(entry));
  const std::string listText = toJsonText(entries);
  RoleList roles;
  // The whole list is parsed again, so the typed roles come from the same entries that are stored,
  // and a list that does not parse is refused before the settings change.
  if (!parseRoles(listText.data(), listText.size(), roles, nullptr)) return false;
  s.art["roles"] = std::move(entries);
  s.roles = std::move(roles);
  s.setDigest(file, digest);
  return artSettingsChange(session, s, out);
}

}  // namespace klu::art
