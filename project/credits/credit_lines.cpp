// Credit lines from pack records and the credits file.
#include "project/credits/credit_lines.h"

#include "project/assets/asset_registry.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "project/settings/project_settings.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"

namespace klu {

namespace {

// Ties a licence id to the address that creditsText prints under a work; an id without a row here
// gets no address line.
struct LicenceAddress {
  const char* id;
  const char* address;
};

constexpr LicenceAddress kLicenceAddresses[] = {
    {"CC0-1.0", "https://creativecommons.org/publicdomain/zero/1.0/"},
    {"CC-BY-3.0", "https://creativecommons.org/licenses/by/3.0/"},
    {"CC-BY-4.0", "https://creativecommons.org/licenses/by/4.0/"},
    {"OGA-BY-3.0", "https://opengameart.org/content/faq#q-oga-by"},
    {"OGA-BY-4.0", "https://static.opengameart.org/OGA-BY-4.0.txt"},
};

// The pointer leads into the vector and is good until the next push_back.
CreditLine* findLine(std::vector<CreditLine>& lines, const std::string& key) {
  for (CreditLine& line : lines)
    if (line.key == key) return &line;
  return nullptr;
}

// Adds the line of one linked pack. The record may be an object or an array, of which the first
// item counts; one that does not parse, names no author or repeats a key adds nothing.
void addPackLine(std::vector<CreditLine>& lines, const std::vector<uint8_t>& record) {
  JsonValue value;
  if (!parseJsonWhole(reinterpret_cast<const char*>(record.data()), record.size(), value)) return;
  if (value.type == JsonValue::kArray && !value.items.empty()) {
    // `value` owns the item, so it is moved out to a local first; assigning it straight to `value`
    // would replace the array while its own element is being read.
    JsonValue first = std::move(value.items.front());
    value = std::move(first);
  }
  CreditLine line;
  line.key = "pack:" + jsonString(value, "id", "");
  line.title = jsonString(value, "title", "");
  // The provider stands in when the record has no "author" member.
  line.author = jsonString(value, "author", jsonString(value, "provider", "").c_str());
  if (line.author.empty() || findLine(lines, line.key)) return;
  line.licence = jsonString(value, "licence", "");
  line.credit = jsonString(value, "credit", "");
  if (line.credit.empty()) {
    line.credit = line.title + " by " + line.author;
    // Two spellings, two members: "licence" goes to the line and is matched against the address
    // table, while "license" is just appended to this made-up credit, as in "Trees by Lee, CC0".
    const std::string license = jsonString(value, "license", "");
    if (!license.empty()) line.credit += ", " + license;
  }
  line.source = jsonString(value, "sourceURL", "");
  line.linked = true;
  lines.push_back(std::move(line));
}

// Writes a registry pack in the JSON form addPackLine reads, so that project packs and records
// handed to creditLines take the same path.
std::string packRecord(const packs::Pack& pack) {
  return "{\"id\":" + jsonQuote(pack.id) + ",\"title\":" + jsonQuote(pack.title) +
         ",\"author\":" + jsonQuote(pack.author) + ",\"provider\":" + jsonQuote(pack.provider) +
         ",\"licence\":" + jsonQuote(pack.licence) + ",\"license\":" + jsonQuote(pack.license) +
         ",\"credit\":" + jsonQuote(pack.credit) + ",\"sourceURL\":" + jsonQuote(pack.sourceUrl) + "}";
}

}  // namespace

// Merges by key: the first call for a work sets its texts, and later ones add their flags alone. A
// source of kind "pack" and id "x" has the key "pack:x", the same as the linked pack's line, so
// that line ends up both linked and in files.
void addCreditLine(std::vector<CreditLine>& lines, const CreditSource& source, const std::string& author,
                   const std::string& licence, const std::string& credit, const std::string& sourceText,
                   const std::string& fileKey, bool changed) {
  if (author.empty() && credit.empty()) return;
  // A source without an id cannot be matched across files, so the file's own key serves.
  const std::string key = source.id.empty() ? fileKey : source.kind + ":" + source.id;
  CreditLine* line = findLine(lines, key);
  if (!line) {
    CreditLine fresh;
    fresh.key = key;
    fresh.title = source.title.empty() ? source.id : source.title;
    fresh.author = author;
    fresh.licence = licence;
    fresh.credit = credit;
    if (fresh.credit.empty()) {
      fresh.credit = fresh.title + " by " + author;
      if (!licence.empty()) fresh.credit += ", " + licenceLabel(licence);
    }
    fresh.source = sourceText;
    lines.push_back(std::move(fresh));
    // Taken after the push_back, which may have moved the lines.
    line = &lines.back();
  }
  line->inFiles = true;
  // Once one file has changed the work, later unedited files do not clear the mark.
  line->changed = line->changed || changed;
}

std::vector<CreditLine> creditLines(const std::vector<const std::vector<uint8_t>*>& packRecords,
                                    const Credits& credits, const std::vector<CreditFile>& files) {
  std::vector<CreditLine> lines;
  // Packs go first, so where a file came from a linked pack the pack's own texts stand and the
  // lines keep the packs' order.
  for (const std::vector<uint8_t>* record : packRecords)
    if (record) addPackLine(lines, *record);
  if (credits.entries.empty() || files.empty()) return lines;
  for (const CreditEntry& entry : credits.entries) {
    const CreditFile* file = nullptr;
    for (const CreditFile& f : files)
      if (f.name == entry.name) {
        file = &f;
        break;
      }
    // An entry whose name matches no given file adds no line, though it stays in the model.
    if (!file || !file->bytes) continue;
    const bool edited = entry.isEdited(file->bytes);
    const std::string fileKey = "file:" + entry.name;
    if (entry.hasFrom)
      addCreditLine(lines, entry.from, entry.author, entry.licence, entry.credit, entry.source, fileKey, edited);
    // A work present as a piece is marked changed whatever the digest of the file says.
    for (const CreditSource& piece : entry.contains)
      addCreditLine(lines, piece, piece.author, piece.licence, piece.credit, std::string(), fileKey, true);
  }
  return lines;
}

// Each work is a "- " line, with ", changed" at its end where that holds, then its source and
// licence address indented by two spaces. The thanks text follows, after a blank line if there are
// works above it.
std::string creditsText(const std::vector<CreditLine>& lines, const std::string& thanks) {
  std::string text;
  for (const CreditLine& line : lines) {
    text += "- " + line.credit + (line.changed ? ", changed\n" : "\n");
    if (!line.source.empty()) text += "  " + line.source + "\n";
    for (const LicenceAddress& row : kLicenceAddresses)
      if (line.licence == row.id) text += std::string("  Licence: ") + row.address + "\n";
  }
  if (!thanks.empty()) {
    if (!text.empty()) text += "\n";
    text += "Thanks\n\n" + thanks + "\n";
  }
  return text;
}

std::vector<CreditLine> projectCreditLines(game::Session& session) {
  ProjectSettings settings;
  if (const std::vector<uint8_t>* bytes = session.fileBytes(kSettingsFileName))
    settings.read(reinterpret_cast<const char*>(bytes->data()), uint32_t(bytes->size()));
  std::vector<std::vector<uint8_t>> records;
  for (const PackEntry& entry : settings.packs)
    if (const packs::Pack* pack = packs::findPack(entry.id)) {
      const std::string record = packRecord(*pack);
      records.emplace_back(record.begin(), record.end());
    }
  // Pointers are collected once `records` has stopped growing, since growth would move the vectors
  // they point to.
  std::vector<const std::vector<uint8_t>*> recordPointers;
  for (const auto& record : records) recordPointers.push_back(&record);
  std::vector<CreditFile> files;
  // Paths with a '/' in them are left out, so credits match top-level files.
  for (const auto& [path, bytes] : session.files())
    if (path.find('/') == std::string::npos) files.push_back({path, &bytes});
  Credits credits = Credits::load(session);
  game::AssetRegistry& registry = *session.assets();
  registry.refresh();
  // Entries are matched to files by name, so each takes its asset's present name first; a file
  // renamed from a.png to b.png keeps its credit. This changes the local copy and saves nothing.
  for (CreditEntry& entry : credits.entries)
    if (const game::AssetEntry* asset = registry.findById(entry.assetId)) entry.name = asset->name;
  return creditLines(recordPointers, credits, files);
}

std::string projectCreditsText(game::Session& session) {
  // The model is loaded a second time here, as the lines do not carry the thanks text.
  return creditsText(projectCreditLines(session), Credits::load(session).thanks);
}

}  // namespace klu
