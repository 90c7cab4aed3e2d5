/*
 * Turns the "art" section of a new project's request into pictures inside the project.
 * readNewProjectArt validates the section and fills a NewProjectArt without needing a session, so
 * a bad request can be refused early. applyNewProjectArt then draws and encodes the pictures and
 * collects one list of changes: the pictures, their credits, the art settings and the origin's
 * digests. That list reaches the registry in a single commit as the last step, so a failure on the
 * way returns before any change is handed over.
 */
#include "project/setup/new_project_art.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "project/art/art_drawing.h"
#include "project/art/art_styles.h"
#include "project/assets/asset_registry.h"
#include "project/credits/credit_edits.h"
#include "project/credits/credits.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"

namespace klu::game {
namespace {

constexpr const char* kSettingsFile = "settings.keltoproj";

// The pointer returned refers to text owned by the object, so it is valid only while that JSON
// value lives unchanged. Null means the member is missing or not a string.
const char* stringMember(const JsonValue& object, const char* key) {
  const JsonValue* v = jsonMember(object, key);
  return v && v->type == JsonValue::kString ? v->text.c_str() : nullptr;
}

// Reuses the credit already held for this asset id or appends a new one, so replacing a picture
// does not leave two credits for it. The source is rebuilt from scratch, and older source, credit
// and duplicate details are cleared, because they described the previous picture.
void creditPicture(Credits& credits, const std::string& assetId, const art::Picture& picture, const art::Role& role,
                   const NewProjectArt& a, const std::string& digest, const std::string& time) {
  CreditEntry* entry = credits.find(assetId);
  if (!entry) {
    credits.entries.emplace_back();
    entry = &credits.entries.back();
    entry->assetId = assetId;
  }
  entry->name = picture.file;
  entry->hasFrom = true;
  entry->from = CreditSource{};
  entry->from.kind = "house";
  entry->from.id = "house";
  entry->from.title = "The house art family";
  entry->from.file = role.house ? std::string(role.house->name) + ".png" : picture.file;
  entry->from.extra = JsonValue::makeObject();
  entry->from.extra["style"] = JsonValue(std::string(art::styleId(unsigned(a.style))));
  // The seed is recorded for the generated style alone; other styles are credited without it.
  if (a.style == int32_t(art::kStyleGenerated)) entry->from.extra["seed"] = JsonValue(double(a.seed));
  entry->author = "Tolvane";
  entry->licence = "CC0-1.0";
  entry->source.clear();
  entry->credit.clear();
  entry->duplicatedFrom.clear();
  entry->arrived = digest;
  entry->at = time;
}

}  // namespace

bool readNewProjectArt(const char* request, NewProjectArt& out) {
  // Reset first, and filled again only after every check has passed, so a refused request leaves
  // the defaults here, not half-read values.
  out = NewProjectArt{};
  if (!request || !*request) return true;
  JsonValue parsed;
  if (!parseJson(request, std::strlen(request), parsed) || parsed.type != JsonValue::kObject) return true;
  const JsonValue* section = jsonMember(parsed, "art");
  if (!section || section->type == JsonValue::kNull) return true;
  if (section->type != JsonValue::kObject) return false;
  const char* id = stringMember(*section, "style");
  const int style = art::styleFromId(id ? id : "");
  const double seed = jsonNumber(*section, "seed", 0);
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well. The
  // floor test refuses fractions such as 1.5, and together they make the later cast to uint32_t
  // exact. A missing seed reads as 0 and passes.
  if (style < 0 || !(seed >= 0 && seed <= 4294967295.0) || std::floor(seed) != seed) return false;
  const JsonValue* roles = jsonMember(*section, "roles");
  if (!roles) return false;
  NewProjectArt a;
  a.rolesJson = toJsonText(*roles);
  // The palette beside "art" wins over the one inside it; with neither, the default from
  // NewProjectArt stays.
  if (const char* palette = stringMember(parsed, "palette")) a.palette = palette;
  else if (const char* own = stringMember(*section, "palette")) a.palette = own;
  if (!art::parseRoles(a.rolesJson.data(), a.rolesJson.size(), a.roles, nullptr) || a.roles.roles.empty() ||
      !a.roles.canDraw(unsigned(style)))
    return false;
  a.requested = true;
  a.style = style;
  a.seed = uint32_t(seed);
  out = std::move(a);
  return true;
}

// A malformed section gives false with present also false, so the result must be looked at to tell
// it from a request without art. The pointer must not be null.
bool readNewProjectArtSection(const char* request, bool* present) {
  NewProjectArt a;
  const bool ok = readNewProjectArt(request, a);
  *present = ok && a.requested;
  return ok;
}

bool applyNewProjectArt(Session& session, const NewProjectArt& a, const char* time) {
  if (!a.requested) return false;
  std::vector<art::Picture> pictures;
  // There must be exactly one picture per role, since the loop below pairs picture i with role i
  // when it writes the credit.
  if (!a.roles.draw(unsigned(a.style), a.palette.c_str(), a.seed, pictures) || pictures.empty() ||
      pictures.size() != a.roles.roles.size())
    return false;
  AssetRegistry* registry = session.assets();
  if (!registry) return false;
  // Brings the registry up to date before names are looked up in it, as the lookup decides between
  // replacing and adding.
  registry->refresh();
  Credits credits = Credits::load(session);
  const std::string now = time && *time ? std::string(time) : utcTimestamp();
  AssetChangeList changes;
  std::vector<std::pair<std::string, std::string>> made;
  for (size_t i = 0; i < pictures.size(); ++i) {
    const art::Picture& picture = pictures[i];
    std::vector<uint8_t> bytes = art::encodePicture(picture);
    if (bytes.empty()) return false;
    // Taken while the bytes are still here; they are moved into the change further down.
    const std::string digest = contentDigest(bytes);
    made.emplace_back(picture.file, digest);
    AssetChange change;
    change.name = picture.file;
    // Replacing needs both a registry entry and the file's present bytes, which go along as the
    // old content. If either is lacking, the picture is added under an id derived from its path.
    if (const AssetEntry* entry = registry->findByName(picture.file); entry && session.fileBytes(picture.file)) {
      change.kind = kReplaceFile;
      change.id = entry->id;
      change.oldBytes = *session.fileBytes(picture.file);
    } else {
      change.kind = kAddFile;
      change.id = assetIdForPath(picture.file);
    }
    change.bytes = std::move(bytes);
    creditPicture(credits, change.id, picture, a.roles.roles[i], a, digest, now);
    changes.push_back(std::move(change));
  }
  AssetChange creditsChange;
  if (addCreditsChange(session, *registry, credits, creditsChange)) changes.push_back(std::move(creditsChange));
  // Puts the recorded files in name order, so the settings do not depend on the order of the
  // roles.
  std::sort(made.begin(), made.end());

  const std::vector<uint8_t>* settingsBytes = session.fileBytes(kSettingsFile);
  ProjectSettings settings;
  if (!settingsBytes ||
      !settings.read(reinterpret_cast<const char*>(settingsBytes->data()), uint32_t(settingsBytes->size())))
    return false;
  JsonValue artObject = JsonValue::makeObject();
  artObject["style"] = JsonValue(std::string(art::styleId(unsigned(a.style))));
  artObject["seed"] = JsonValue(double(a.seed));
  artObject["palette"] = JsonValue(a.palette);
  JsonValue files = JsonValue::makeObject();
  for (const auto& [file, digest] : made) files.members.push_back(JsonMember{file, JsonValue(digest)});
  artObject["files"] = std::move(files);
  JsonValue roles;
  if (!a.rolesJson.empty() && parseJson(a.rolesJson.data(), a.rolesJson.size(), roles) &&
      roles.type == JsonValue::kArray)
    artObject["roles"] = std::move(roles);
  changes.push_back(AssetChange::settings(settings.jsonChange({"art"}, toJsonText(artObject)).toText()));

  // Only a project that already has an origin record gets the digests there. The existing list is
  // copied and extended, so entries for other files survive, and an entry for a redrawn picture
  // takes the new digest.
  if (const JsonValue* origin = settings.jsonAt({"meta", "origin"}); origin && origin->type == JsonValue::kObject) {
    const JsonValue* kept = jsonMember(*origin, "files");
    JsonValue tracked = kept && kept->type == JsonValue::kObject ? *kept : JsonValue::makeObject();
    for (const auto& [file, digest] : made) tracked[file.c_str()] = JsonValue(digest);
    std::stable_sort(tracked.members.begin(), tracked.members.end(),
                     [](const JsonMember& x, const JsonMember& y) { return x.key < y.key; });
    changes.push_back(
        AssetChange::settings(settings.jsonChange({"meta", "origin", "files"}, toJsonText(tracked)).toText()));
  }
  return registry->commit(std::move(changes), "");
}

// False also when the request has no art, because applyNewProjectArt refuses one that was not
// requested. A caller that must tell this from a failure has to ask readNewProjectArtSection
// first.
bool applyNewProjectArtRequest(Session* session, const char* request, const char* time) {
  NewProjectArt a;
  return session && readNewProjectArt(request, a) && applyNewProjectArt(*session, a, time);
}

}  // namespace klu::game
