/*
 * Converts between the "art" object of the settings text and ArtSettings, keeping the object as
 * read beside the decoded fields so that unknown members survive being written back. Reading fills
 * a local record and hands it over once complete; writing lays the decoded fields over the kept
 * object. In between, questions are answered by file name: an override comes before the project's
 * style and seed, the recorded digest decides a file's state, and drawing works on a list holding
 * just the one role.
 */
#include "project/art/art_settings.h"

#include <algorithm>

#include "project/art/art_styles.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu::art {

namespace {

constexpr const char* kSettingsFile = "settings.keltoproj";

// A seed as stored: true and false count as 1 and 0, a fraction is cut,
// anything outside 0 to 2^32 - 1 gives 0.
uint32_t seedOf(const JsonValue& object) {
  // The fallback of -1 sends a missing seed down the same path as one out of range, and NaN fails
  // both comparisons. The test has to come before the cast, as converting a double outside the
  // range of uint32_t is undefined.
  const double v = jsonNumber(object, "seed", -1);
  return v >= 0 && v <= 4294967295.0 ? uint32_t(v) : 0;
}

void sortFiles(std::vector<std::pair<std::string, std::string>>& files) { std::sort(files.begin(), files.end()); }

std::string ownFileOf(const std::string& name) { return name + ".png"; }

// Roles for a record without "roles": one for every made file named after
// a house sprite.
void deriveRoles(ArtSettings& s) {
  for (const auto& pair : s.files) {
    // Shorter names have nothing before the four characters cut off below, and the subtraction
    // would wrap for fewer than four.
    if (pair.first.size() < 5) continue;
    const std::string base = pair.first.substr(0, pair.first.size() - 4);
    if (!findHouseSprite(base.c_str())) continue;
    const std::string one = "[{\"role\":" + jsonQuote(base) + "}]";
    RoleList single;
    if (parseRoles(one.data(), one.size(), single, nullptr) && !single.roles.empty())
      s.roles.roles.push_back(std::move(single.roles.front()));
  }
  // Each role was parsed in a list of its own, so its backdrop was judged without the others and
  // is set again here over all of them.
  const uint8_t backdrop = s.roles.backdropSlot();
  for (Role& r : s.roles.roles) r.backdrop = backdrop;
}

// The entries of a kept "roles" array follow the roles' files, by position.
void bringRolesInStep(JsonValue& entries, const RoleList& roles) {
  // The parsed list can be shorter than the array, since parsing stops at the first bad entry; the
  // name test guards against a pair that does not match.
  for (size_t i = 0; i < entries.items.size() && i < roles.roles.size(); ++i) {
    JsonValue& entry = entries.items[i];
    const Role& role = roles.roles[i];
    if (entry.type != JsonValue::kObject || jsonString(entry, "role", "") != role.name) continue;
    const std::string current = jsonString(entry, "file", ownFileOf(role.name).c_str());
    if (current == role.file) continue;
    if (role.file == ownFileOf(role.name))
      entry.erase("file");
    else
      entry["file"] = JsonValue(role.file);
  }
}

}  // namespace

const Role* ArtSettings::findRole(const std::string& file) const {
  for (const Role& r : roles.roles) {
    if (r.file == file) return &r;
  }
  return nullptr;
}

int ArtSettings::fileStyle(const std::string& file) const {
  for (const FileOverride& o : overrides) {
    if (o.file == file) return o.style;
  }
  return style;
}

uint32_t ArtSettings::fileSeed(const std::string& file) const {
  for (const FileOverride& o : overrides) {
    if (o.file == file) return o.seed;
  }
  return seed;
}

// An entry in files is looked for first, so a picture that exists but has no recorded digest is
// kNotMade, not kEdited.
int ArtSettings::fileState(const std::string& file, const std::vector<uint8_t>* current) const {
  for (const auto& pair : files) {
    if (pair.first != file) continue;
    if (!current) return kMissing;
    return contentDigest(*current) == pair.second ? kUnchanged : kEdited;
  }
  return kNotMade;
}

bool ArtSettings::isUntouchedPlaceholder(const std::string& file, const std::vector<uint8_t>* current) const {
  // The state comes last because it digests the whole file, which the two cheaper tests can spare.
  return hasArt && fileStyle(file) == int(kStylePlaceholders) && fileState(file, current) == kUnchanged;
}

void ArtSettings::setDigest(const std::string& file, const std::string& digest) {
  for (auto& pair : files) {
    if (pair.first == file) {
      pair.second = digest;
      // A new digest can change the order where a name is listed twice, as pairs compare by digest
      // after file.
      sortFiles(files);
      return;
    }
  }
  files.emplace_back(file, digest);
  sortFiles(files);
}

bool ArtSettings::canDrawFile(const std::string& file, int drawStyle) const {
  const Role* role = findRole(file);
  if (!role || drawStyle < 0) return false;
  // The copy carries the backdrop slot that was worked out over the whole list.
  RoleList single{{*role}};
  return single.canDraw(unsigned(drawStyle));
}

bool ArtSettings::drawFile(const std::string& file, unsigned drawStyle, int drawSeed, Picture& out) const {
  const Role* role = findRole(file);
  if (!role || drawStyle >= kStyleCount) return false;
  RoleList single{{*role}};
  std::vector<Picture> pictures;
  if (!single.draw(drawStyle, palette.c_str(), uint32_t(drawSeed), pictures) || pictures.size() != 1) return false;
  out = std::move(pictures.front());
  return true;
}

bool readArtSettings(const char* json, size_t length, ArtSettings& out) {
  out = ArtSettings{};
  JsonValue root;
  if (!json || !parseJson(json, length, root) || root.type != JsonValue::kObject) return false;
  const JsonValue* art = jsonMember(root, "art");
  if (!art || art->type != JsonValue::kObject) return false;
  const JsonValue* styleValue = jsonMember(*art, "style");
  const int style = styleValue && styleValue->type == JsonValue::kString ? styleFromId(styleValue->text.c_str()) : -1;
  if (style < 0) return false;
  ArtSettings s;
  s.art = *art;
  s.style = style;
  s.seed = seedOf(*art);
  s.palette = jsonString(*art, "palette", "kelto16");
  if (const JsonValue* files = jsonMember(*art, "files"); files && files->type == JsonValue::kObject) {
    for (const JsonMember& m : files->members) {
      if (m.value.type == JsonValue::kString) s.files.emplace_back(m.key, m.value.text);
    }
    sortFiles(s.files);
  }
  if (const JsonValue* roles = jsonMember(*art, "roles"); roles && roles->type == JsonValue::kArray) {
    // A failing entry does not fail the record: the roles before it are kept. Any array here, even
    // an empty one, stops roles from being derived from the files.
    const std::string text = toJsonText(*roles);
    parseRoles(text.data(), text.size(), s.roles, nullptr);
  } else {
    deriveRoles(s);
  }
  if (const JsonValue* from = jsonMember(*art, "from"); from && from->type == JsonValue::kObject) {
    for (const JsonMember& m : from->members) {
      if (m.value.type != JsonValue::kObject) continue;
      const JsonValue* id = jsonMember(m.value, "style");
      const int own = id && id->type == JsonValue::kString ? styleFromId(id->text.c_str()) : -1;
      // An unknown style drops just this override, whereas an unknown project style above refuses
      // the whole record.
      if (own >= 0) s.overrides.push_back(FileOverride{m.key, own, seedOf(m.value)});
    }
  }
  s.hasArt = true;
  out = std::move(s);
  return true;
}

std::string writeArtSettings(const ArtSettings& s) {
  JsonValue art = s.art.type == JsonValue::kObject ? s.art : JsonValue::makeObject();
  art["style"] = JsonValue(styleId(unsigned(s.style)));
  art["seed"] = JsonValue(double(s.seed));
  art["palette"] = JsonValue(s.palette);
  JsonValue files = JsonValue::makeObject();
  for (const auto& pair : s.files) files.members.push_back(JsonMember{pair.first, JsonValue(pair.second)});
  art["files"] = std::move(files);
  // Roles that were derived from files have no array here and none is added, so the next read
  // derives them again.
  for (JsonMember& m : art.members) {
    if (m.key == "roles" && m.value.type == JsonValue::kArray) {
      bringRolesInStep(m.value, s.roles);
      break;
    }
  }
  if (s.overrides.empty()) {
    // The text read may name "from" twice; a later one must not come forward.
    while (jsonMember(art, "from")) art.erase("from");
  } else {
    std::vector<FileOverride> sorted = s.overrides;
    // Stable, so that of two overrides for one file the first stays first, which is the one
    // fileStyle and fileSeed answer with.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FileOverride& a, const FileOverride& b) { return a.file < b.file; });
    JsonValue from = JsonValue::makeObject();
    for (const FileOverride& o : sorted) {
      JsonValue entry = JsonValue::makeObject();
      entry["style"] = JsonValue(styleId(unsigned(o.style)));
      entry["seed"] = JsonValue(double(o.seed));
      from.members.push_back(JsonMember{o.file, std::move(entry)});
    }
    art["from"] = std::move(from);
  }
  return toJsonText(art);
}

bool artSettingsChange(game::Session& session, const ArtSettings& s, game::AssetChange& out) {
  const std::vector<uint8_t>* bytes = session.fileBytes(kSettingsFile);
  if (!bytes) return false;
  ProjectSettings settings;
  if (!settings.read(reinterpret_cast<const char*>(bytes->data()), uint32_t(bytes->size()))) return false;
  out = game::AssetChange::settings(settings.jsonChange({"art"}, writeArtSettings(s)).toText());
  return true;
}

}  // namespace klu::art
