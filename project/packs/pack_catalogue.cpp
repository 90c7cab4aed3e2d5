// Checking and applying the pack catalogue.
#include "project/packs/pack_catalogue.h"

#include <cmath>
#include <set>
#include <string>

#include "project/packs/pack_files.h"
#include "project/packs/pack_names.h"
#include "project/packs/pack_registry.h"
#include "project/settings/json_numbers.h"
#include "project/settings/version_stamp.h"
#include "script/checker/check_versions.h"
#include "support/json/json_reader.h"
#include "support/sha256.h"

namespace klu::packs {

namespace {

bool isDigest(const JsonValue* value) {
  return value && value->type == JsonValue::kString && isSha256Hex(value->text);
}

bool isNonEmptyString(const JsonValue* value) {
  return value && value->type == JsonValue::kString && !value->text.empty();
}

// A size under one byte would be listed as 0, which no download can match.
bool isByteCount(const JsonValue* value) { return value && value->type == JsonValue::kNumber && value->number >= 1; }

// A "bundled" that is missing or not a boolean counts as false, so validEntry then asks the entry
// for its full download facts.
bool isBundled(const JsonValue& entry) {
  const JsonValue* bundled = jsonMember(entry, "bundled");
  return bundled && bundled->type == JsonValue::kBool && bundled->boolean;
}

bool validEntry(const JsonValue& entry) {
  if (entry.type != JsonValue::kObject) return false;
  // The id names the pack's folder in projects: the safe name form only.
  const JsonValue* id = jsonMember(entry, "id");
  if (!id || id->type != JsonValue::kString || !isSafePackId(id->text)) return false;
  // "requires" may be absent, but when present it must be an object. Its "app" must start with a
  // digit, because tooNewForProgram hands it to the version comparison: "2.1" passes and "v2" is
  // refused.
  if (const JsonValue* needs = jsonMember(entry, "requires")) {
    if (needs->type != JsonValue::kObject) return false;
    if (const JsonValue* app = jsonMember(*needs, "app"))
      if (!isNonEmptyString(app) || app->text[0] < '0' || app->text[0] > '9') return false;
  }
  // A bundled entry passes on its id and "requires" alone. Its paths, sizes and digests are not
  // checked, so they may be used only while `downloadable` is true.
  if (isBundled(entry)) return true;
  return isNonEmptyString(jsonMember(entry, "path")) && isNonEmptyString(jsonMember(entry, "manifest")) &&
         isByteCount(jsonMember(entry, "size")) && isByteCount(jsonMember(entry, "manifestSize")) &&
         isDigest(jsonMember(entry, "sha256")) && isDigest(jsonMember(entry, "manifestSha256"));
}

uint64_t byteCount(const JsonValue& entry, const char* key) {
  const double value = jsonNumber(entry, key, 0);
  // Written as a negated comparison so that NaN also gives 0.
  if (!(value > 0)) return 0;
  // Converting a double of 2^64 or more to uint64_t is undefined, so such values stop at the
  // maximum. Below that the fraction is dropped: 1.9 becomes 1.
  if (value >= 18446744073709551615.0) return UINT64_MAX;
  return uint64_t(value);
}

CatalogueEntry catalogueEntryOf(const JsonValue& entry) {
  CatalogueEntry c;
  c.downloadable = !isBundled(entry);
  c.path = jsonString(entry, "path", "");
  c.manifest = jsonString(entry, "manifest", "");
  c.sha256 = jsonString(entry, "sha256", "");
  c.manifestSha256 = jsonString(entry, "manifestSha256", "");
  c.size = byteCount(entry, "size");
  c.manifestSize = byteCount(entry, "manifestSize");
  return c;
}

// A missing or empty "app" sets no limit, and a version equal to the program's own is accepted;
// only a greater one is held back.
bool tooNewForProgram(const JsonValue& entry) {
  const JsonValue* needs = jsonMember(entry, "requires");
  if (!needs || needs->type != JsonValue::kObject) return false;
  const std::string app = jsonString(*needs, "app", "");
  return !app.empty() && kelto_script::compare_versions(app, programVersion()) > 0;
}

// An unknown id is inserted only when it can be downloaded. A pack that is listed but not
// installed is rebuilt from the entry. In the remaining cases the registered title, version and
// other texts stay, and only the catalogue facts and the contents text are replaced.
void mergeEntry(const JsonValue& entry) {
  const CatalogueEntry catalogue = catalogueEntryOf(entry);
  const std::string id = jsonString(entry, "id", "");
  Registry& r = registry();
  const int32_t index = findPackIndex(id);
  if (index < 0) {
    if (catalogue.downloadable) insertPack(packFromCatalogue(entry, catalogue));
    return;
  }
  Pack& old = r.packs[size_t(index)];
  if (!old.installed && old.catalogue.downloadable && catalogue.downloadable) {
    Pack fresh = packFromCatalogue(entry, catalogue);
    // Applying a catalogue again must not lose a running download or the reason of a failed one,
    // so these four fields move to the rebuilt pack. Otherwise it keeps the downloadable state
    // that packFromCatalogue sets.
    if (old.downloadState == kStateDownloading || old.downloadState == kStateFailed) {
      fresh.downloadState = old.downloadState;
      fresh.failureReason = old.failureReason;
      fresh.bytesDone = old.bytesDone;
      fresh.bytesTotal = old.bytesTotal;
    }
    // `old` refers into `r.packs`, so its pictures are released and its fields read before the
    // erase; after it the reference no longer names this pack.
    releasePictures(old);
    r.packs.erase(r.packs.begin() + index);
    insertPack(std::move(fresh));
    return;
  }
  old.catalogue = catalogue;
  old.contentsText = catalogueContentsText(jsonMember(entry, "contents"));
  // An installed pack keeps its state, and a running download is not set back to merely listed.
  if (!old.installed && catalogue.downloadable && old.downloadState != kStateDownloading)
    old.downloadState = kStateDownloadable;
}

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  // A dotted IPv4 address whose first part is 127.
  int parts = 0;
  size_t at = 0;
  // Running while `at` equals the size gives a trailing dot one more, empty part, which the length
  // test refuses: "127.0.0.1." fails that way, and so does an empty host.
  while (at <= host.size()) {
    size_t end = host.find('.', at);
    if (end == std::string::npos) end = host.size();
    // At most three digits keeps `value` at 999 or below, so the sum cannot overflow before the
    // test against 255.
    if (end == at || end - at > 3) return false;
    int value = 0;
    for (size_t i = at; i < end; ++i) {
      if (host[i] < '0' || host[i] > '9') return false;
      value = value * 10 + (host[i] - '0');
    }
    if (value > 255 || (parts == 0 && value != 127)) return false;
    ++parts;
    at = end + 1;
  }
  return parts == 4;
}

}  // namespace

bool isAllowedBase(const std::string& base) {
  const bool secure = base.rfind("https://", 0) == 0;
  if (!secure && base.rfind("http://", 0) != 0) return false;
  const size_t start = secure ? 8 : 7;
  const size_t end = base.find_first_of("/?#", start);
  const std::string authority = base.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // A user part would let the text before "@" pass for the host.
  if (authority.empty() || authority.find('@') != std::string::npos || authority.find('\\') != std::string::npos)
    return false;
  if (secure) return true;
  std::string host = authority;
  const size_t colon = host.rfind(':');
  // A colon with "]" after it belongs to the IPv6 address and is no port mark: "[::1]" stays
  // whole, while "[::1]:80" is cut to "[::1]".
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos) host.resize(colon);
  return isLoopbackHost(host);
}

bool readCatalogue(const uint8_t* bytes, uint32_t size, JsonValue& out) {
  // `out` is emptied first and filled only after the last check, so a refused catalogue leaves a
  // null value there and not a half-checked one.
  out = JsonValue();
  if (!bytes || size == 0) return false;
  JsonValue value;
  if (!parseJsonWhole(reinterpret_cast<const char*>(bytes), size, value) || value.type != JsonValue::kObject)
    return false;
  const JsonValue* packs = jsonMember(value, "packs");
  if (!packs || packs->type != JsonValue::kArray) return false;
  if (const JsonValue* base = jsonMember(value, "base")) {
    if (base->type != JsonValue::kString) return false;
    if (!base->text.empty() && !isAllowedBase(base->text)) return false;
  }
  // One invalid entry refuses the whole catalogue, so mergeEntry never runs on part of a bad one.
  for (const JsonValue& entry : packs->items)
    if (!validEntry(entry)) return false;
  out = std::move(value);
  return true;
}

int applyCatalogue(const JsonValue& catalogue) {
  Registry& r = registry();
  std::string base = jsonString(catalogue, "base", "");
  // A catalogue without a base leaves the base of an earlier catalogue in force.
  if (!base.empty()) {
    if (base.back() != '/') base += '/';
    r.catalogueBase = std::move(base);
  }
  int count = 0;
  // One catalogue says one thing of a pack: an id that an entry taken
  // before gave already is dropped, so a later "bundled" entry cannot leave
  // a pack listed for download without an address or digests. Entries the
  // version gate skips do not count, so a catalogue may list a pack once
  // per program version.
  std::set<std::string> taken;
  if (const JsonValue* packs = jsonMember(catalogue, "packs"); packs && packs->type == JsonValue::kArray) {
    for (const JsonValue& entry : packs->items) {
      if (tooNewForProgram(entry) || !taken.insert(jsonString(entry, "id", "")).second) continue;
      mergeEntry(entry);
      ++count;
    }
  }
  // Raised even when no entry was taken, since the base may have changed.
  ++r.changeCount;
  return count;
}

int applyCatalogueText(const uint8_t* bytes, uint32_t size) {
  JsonValue catalogue;
  if (!readCatalogue(bytes, size, catalogue)) return 0;
  return applyCatalogue(catalogue);
}

int setCatalogue(const uint8_t* bytes, uint32_t size) {
  JsonValue catalogue;
  if (!readCatalogue(bytes, size, catalogue)) return 0;
  registry().catalogueText.assign(reinterpret_cast<const char*>(bytes), size);
  return applyCatalogue(catalogue);
}

Pack packFromCatalogue(const JsonValue& entry, const CatalogueEntry& catalogue) {
  Pack p;
  p.id = jsonString(entry, "id", "");
  // The id stands in for a missing title. The entry's "author" fills both `provider`, which the
  // pack list shows, and `author`, which the credits of a copy read first.
  p.title = jsonString(entry, "title", p.id.c_str());
  p.version = jsonString(entry, "version", "1.0");
  p.revision = clampedInt32(jsonNumber(entry, "revision", 1));
  p.description = jsonString(entry, "description", "");
  p.provider = jsonString(entry, "author", "");
  p.author = p.provider;
  p.license = jsonString(entry, "license", "");
  p.licence = jsonString(entry, "licence", "");
  p.credit = jsonString(entry, "credit", "");
  p.category = jsonString(entry, "category", "");
  p.sourceUrl = jsonString(entry, "source", "");
  const JsonValue* required = jsonMember(entry, "creditRequired");
  p.creditRequired = required && required->type == JsonValue::kBool && required->boolean;
  p.catalogue = catalogue;
  p.contentsText = catalogueContentsText(jsonMember(entry, "contents"));
  p.downloadState = kStateDownloadable;
  return p;
}

std::string catalogueContentsText(const JsonValue* contents) {
  if (!contents || contents->type != JsonValue::kObject) return {};
  struct Row {
    const char* key;
    CountText text;
  };
  // The rows set the order of the counts in the line, whatever order the catalogue's keys have.
  // Keys without a row here are not shown.
  static constexpr Row kRows[] = {{"images", imageCountText}, {"sounds", soundCountText}, {"fonts", fontCountText},
                                  {"tilemaps", tilemapCountText}, {"files", fileCountText}};
  std::string line;
  for (const Row& row : kRows) {
    const int64_t count = clampedInt64(jsonNumber(*contents, row.key, 0));
    // A negative count counts nothing; a huge one is shown as the most a count holds.
    const unsigned shown = count <= 0 ? 0u : count > int64_t(UINT32_MAX) ? UINT32_MAX : unsigned(count);
    appendCount(line, shown, row.text);
  }
  return line;
}

bool setBaseOverride(const std::string& base) {
  if (!base.empty() && !isAllowedBase(base)) return false;
  Registry& r = registry();
  r.baseOverride = base;
  ++r.changeCount;
  return true;
}

std::string downloadBase() {
  const Registry& r = registry();
  std::string base = r.baseOverride.empty() ? r.catalogueBase : r.baseOverride;
  // setBaseOverride stores its text as given, so the slash is added here; a plain join with the
  // pack's path needs it.
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

bool composeDownloadUrls(const std::string& id) {
  const Pack* pack = findPack(id);
  if (!pack || !pack->catalogue.downloadable) return false;
  const std::string base = downloadBase();
  Registry& r = registry();
  // The registry holds a single pair of addresses, so the next successful call overwrites them. A
  // call that returns false leaves the earlier pair in place.
  r.archiveUrl = base + pack->catalogue.path;
  r.manifestUrl = base + pack->catalogue.manifest;
  return true;
}

}  // namespace klu::packs
