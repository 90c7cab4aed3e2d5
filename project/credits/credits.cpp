// Reading and writing `.credits.json`.
#include "project/credits/credits.h"

#include <cstdio>
#include <ctime>

#include "project/origin/origin_record.h"
#include "project/session/session.h"
#include "project/settings/json_numbers.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu {

namespace {

// Keys that readCreditSource turns into fields. A key that is read there but missing here would
// also land in `extra` and be written twice.
constexpr const char* kSourceKeys[] = {"kind", "id", "title", "version", "revision",
                                       "file", "frame", "author", "licence", "credit"};
// The same for project file entries: a new field needs its key here, a read in Credits::parse and
// a write in entryJson.
constexpr const char* kEntryKeys[] = {"name",    "from",   "contains", "author", "licence",
                                      "source", "credit", "arrived",  "at",     "duplicatedFrom"};

// Copies the members whose keys are not in the list, in their order, so that writing the model
// does not lose them. The array reference lets the compiler supply the list's length.
template <size_t N>
JsonValue otherMembers(const JsonValue& object, const char* const (&known)[N]) {
  JsonValue extra = JsonValue::makeObject();
  for (const JsonMember& m : object.members) {
    bool isKnown = false;
    for (const char* key : known) isKnown = isKnown || m.key == key;
    if (!isKnown) extra.members.push_back(m);
  }
  return extra;
}

// `,"key":"value"` (or without the comma first) when the value is not empty.
void addText(std::string& out, const char* key, const std::string& value) {
  if (value.empty()) return;
  // `out` begins as "{" alone, so a length above 1 means that a member is already there and a
  // comma is due. The same test serves in addRaw.
  if (out.size() > 1) out += ',';
  out += jsonQuote(key);
  out += ':';
  out += jsonQuote(value);
}

void addRaw(std::string& out, const std::string& key, const std::string& raw) {
  if (out.size() > 1) out += ',';
  out += jsonQuote(key);
  out += ':';
  out += raw;
}

void addExtra(std::string& out, const JsonValue& extra) {
  for (const JsonMember& m : extra.members) addRaw(out, m.key, toJsonText(m.value));
}

// Writes one entry with its members in a fixed order, the unknown ones last. The "from" source
// goes without attribution because the entry holds author, licence and credit itself; each piece
// in "contains" brings its own.
std::string entryJson(const CreditEntry& e) {
  std::string out = "{";
  addText(out, "name", e.name);
  if (e.hasFrom) addRaw(out, "from", creditSourceJson(e.from, false));
  if (!e.contains.empty()) {
    std::string list = "[";
    for (const CreditSource& s : e.contains) {
      if (list.size() > 1) list += ',';
      list += creditSourceJson(s, true);
    }
    addRaw(out, "contains", list + "]");
  }
  addText(out, "author", e.author);
  addText(out, "licence", e.licence);
  addText(out, "source", e.source);
  addText(out, "credit", e.credit);
  addText(out, "arrived", e.arrived);
  addText(out, "at", e.at);
  addText(out, "duplicatedFrom", e.duplicatedFrom);
  addExtra(out, e.extra);
  return out + "}";
}

// One search for both forms of Credits::find, const and not. The first entry with the id wins, and
// the pointer is good until `entries` changes.
template <typename Entry, typename List>
Entry* findIn(List& entries, const std::string& assetId) {
  for (auto& e : entries)
    if (e.assetId == assetId) return &e;
  return nullptr;
}

}  // namespace

// Reads leniently: an absent kind counts as "pack" and an absent revision as 1, which
// creditSourceJson relies on when it leaves the revision out.
CreditSource readCreditSource(const JsonValue& object) {
  CreditSource s;
  s.kind = jsonString(object, "kind", "pack");
  s.id = jsonString(object, "id", "");
  s.title = jsonString(object, "title", "");
  s.version = jsonString(object, "version", "");
  s.revision = clampedInt32(jsonNumber(object, "revision", 1));
  s.file = jsonString(object, "file", "");
  const JsonValue* frame = jsonMember(object, "frame");
  // A frame counts with exactly four items, otherwise the source has none. An item that is not a
  // number becomes 0, so [8,"x",16,16] is read as 8, 0, 16, 16.
  if (frame && frame->type == JsonValue::kArray && frame->items.size() == 4) {
    s.hasFrame = true;
    for (size_t i = 0; i < 4; ++i) {
      const JsonValue& v = frame->items[i];
      s.frame[i] = v.type == JsonValue::kNumber ? clampedInt32(v.number) : 0;
    }
  }
  s.author = jsonString(object, "author", "");
  s.licence = jsonString(object, "licence", "");
  s.credit = jsonString(object, "credit", "");
  s.extra = otherMembers(object, kSourceKeys);
  return s;
}

std::string creditSourceJson(const CreditSource& s, bool withAttribution) {
  std::string out = "{";
  addText(out, "kind", s.kind);
  addText(out, "id", s.id);
  addText(out, "title", s.title);
  addText(out, "version", s.version);
  // Revision 1 is left out except for packs, which state it each time; the reader fills it in
  // again.
  if (s.revision != 1 || s.kind == "pack") addRaw(out, "revision", std::to_string(s.revision));
  addText(out, "file", s.file);
  if (s.hasFrame) {
    // Four 32-bit numbers take at most 11 characters each, so with brackets, commas and the
    // closing zero 50 of the 64 are used.
    char frame[64];
    std::snprintf(frame, sizeof frame, "[%d,%d,%d,%d]", int(s.frame[0]), int(s.frame[1]), int(s.frame[2]),
                  int(s.frame[3]));
    addRaw(out, "frame", frame);
  }
  if (withAttribution) {
    addText(out, "author", s.author);
    addText(out, "licence", s.licence);
    addText(out, "credit", s.credit);
  }
  addExtra(out, s.extra);
  return out + "}";
}

bool CreditEntry::isEdited(const std::vector<uint8_t>* bytes) const {
  if (!bytes || arrived.empty()) return false;
  // `arrived` must come from the same contentDigest, since the two are compared as they stand.
  return contentDigest(*bytes) != arrived;
}

bool Credits::parse(const std::string& text) {
  // Cleared before anything can fail, so that a failed parse leaves an empty model and not the
  // previous one.
  entries.clear();
  thanks.clear();
  extra = JsonValue();
  if (text.empty()) return false;
  JsonValue root;
  if (!parseJsonWhole(text.data(), text.size(), root) || root.type != JsonValue::kObject) return false;
  thanks = jsonString(root, "thanks", "");
  constexpr const char* kTopKeys[] = {"version", "files", "thanks"};
  extra = otherMembers(root, kTopKeys);
  const JsonValue* files = jsonMember(root, "files");
  // A file without a "files" object is still valid: its thanks text and unknown members have been
  // read by now.
  if (!files || files->type != JsonValue::kObject) return true;
  for (const JsonMember& member : files->members) {
    const JsonValue& object = member.value;
    // Entries need an object and an asset id; others are passed over without failing the rest.
    if (object.type != JsonValue::kObject || member.key.empty()) continue;
    CreditEntry e;
    e.assetId = member.key;
    e.name = jsonString(object, "name", "");
    const JsonValue* from = jsonMember(object, "from");
    if (from && from->type == JsonValue::kObject) {
      e.hasFrom = true;
      e.from = readCreditSource(*from);
    }
    const JsonValue* contains = jsonMember(object, "contains");
    if (contains && contains->type == JsonValue::kArray)
      for (const JsonValue& item : contains->items)
        if (item.type == JsonValue::kObject) e.contains.push_back(readCreditSource(item));
    e.author = jsonString(object, "author", "");
    e.licence = jsonString(object, "licence", "");
    e.source = jsonString(object, "source", "");
    e.credit = jsonString(object, "credit", "");
    e.arrived = jsonString(object, "arrived", "");
    e.at = jsonString(object, "at", "");
    e.duplicatedFrom = jsonString(object, "duplicatedFrom", "");
    e.extra = otherMembers(object, kEntryKeys);
    entries.push_back(std::move(e));
  }
  return true;
}

bool Credits::parseBytes(const std::vector<uint8_t>* bytes) {
  // Null bytes become an empty text, which parse refuses, leaving the model empty.
  return parse(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
}

// The same model gives the same text each time. addCreditsChange compares that text byte for byte
// with the stored file, so a change of layout here makes stored files count as changed at the next
// credit edit.
std::string Credits::write() const {
  std::string out = "{\n  \"version\": 1,\n  \"files\": {";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) out += ',';
    out += "\n    ";
    out += jsonQuote(entries[i].assetId);
    out += ": ";
    out += entryJson(entries[i]);
  }
  // Without entries the brace closes on the same line, giving "files": {}.
  out += entries.empty() ? "}" : "\n  }";
  if (!thanks.empty()) out += ",\n  \"thanks\": " + jsonQuote(thanks);
  for (const JsonMember& m : extra.members) out += ",\n  " + jsonQuote(m.key) + ": " + toJsonText(m.value);
  return out + "\n}\n";
}

// The result of the parse is not reported: a missing or unreadable file gives an empty model.
Credits Credits::load(const game::Session& session) {
  Credits credits;
  credits.parseBytes(session.fileBytes(kCreditsFileName));
  return credits;
}

CreditEntry* Credits::find(const std::string& assetId) { return findIn<CreditEntry>(entries, assetId); }

const CreditEntry* Credits::find(const std::string& assetId) const {
  return findIn<const CreditEntry>(entries, assetId);
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // gmtime_r fills the caller's struct, where plain gmtime would use a buffer shared between
  // threads.
  gmtime_r(&now, &utc);
  char text[32];
  // With a four-digit year the text is 20 characters, well within the buffer.
  const size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return std::string(text, length);
}

// Gives the short form for display, "CC-BY-4.0" as "CC BY 4.0"; an id without a row comes back
// unchanged.
std::string licenceLabel(const std::string& licence) {
  struct Row {
    const char* id;
    const char* label;
  };
  static constexpr Row kLabels[] = {
      {"CC0-1.0", "CC0"},          {"CC0", "CC0"},
      {"CC-BY-3.0", "CC BY 3.0"},  {"CC-BY-4.0", "CC BY 4.0"},
      {"OGA-BY-3.0", "OGA-BY 3.0"}, {"OGA-BY-4.0", "OGA-BY 4.0"},
  };
  for (const Row& row : kLabels)
    if (licence == row.id) return row.label;
  return licence;
}

bool licenceRequiresCredit(const std::string& licence) {
  // rfind with position 0 tries the start of the string alone, so this is a prefix test:
  // "CC-BY-3.0" passes whatever its version, "CC0-1.0" does not.
  return licence.rfind("CC-BY-", 0) == 0 || licence.rfind("OGA-BY-", 0) == 0;
}

}  // namespace klu
