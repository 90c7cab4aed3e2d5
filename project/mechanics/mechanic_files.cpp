// A mechanic's files, module digest and project entry.
#include "project/mechanics/mechanic_files.h"

#include <cstring>

#include "project/mechanics/module_rewrite.h"
#include "support/json/json_reader.h"
#include "support/json/json_text.h"
#include "support/json/json_value.h"
#include "support/sha256.h"

namespace klu::mechanics {

namespace {

// Produces what a mechanic puts into a project: the bytes of its files, a digest of its module
// text and the JSON entry for the settings. projectFileBytes applies a translation to Python files
// when the mechanic carries one for the language. moduleDigest goes the other way, gathering the
// translations of every language to bring a module to one canonical text before hashing it.
// projectEntryJson records the mechanic's listed digest next to its id, requirements and hooks.
std::string_view textOf(const std::vector<uint8_t>& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each English text of the file's member object that has a translation,
// mapped to itself unless the map holds it already.
void readEnglish(const JsonValue& file, const char* member, TranslationMap& map) {
  const JsonValue* table = klu::jsonMember(file, member);
  if (!table || table->type != JsonValue::kObject) return;
  for (const JsonMember& m : table->members)
    if (m.value.type == JsonValue::kString) map.try_emplace(m.key, m.key);
}

}  // namespace

// Falls back to the stored bytes for English, for no language, for files other than .py and when
// the translation is absent: "de" looks for l10n/de.json. An unknown path gives an empty result,
// the same as an empty file.
std::vector<uint8_t> projectFileBytes(const Mechanic& mechanic, const std::string& path, const char* languageCode) {
  const packs::PackFile* file = packs::findMechanicFile(mechanic, path);
  if (!file) return {};
  if (!languageCode || !*languageCode || std::strcmp(languageCode, "en") == 0 || !std::string_view(path).ends_with(".py"))
    return file->bytes;
  const packs::PackFile* translation =
      packs::findMechanicFile(mechanic, std::string("l10n/") + languageCode + ".json");
  if (!translation) return file->bytes;
  const std::string text = localizeModule(textOf(file->bytes), textOf(translation->bytes));
  return std::vector<uint8_t>(text.begin(), text.end());
}

std::string moduleDigest(const Mechanic& mechanic, std::string_view moduleText) {
  TranslationMap comments;
  TranslationMap docstrings;
  std::vector<JsonValue> english;
  for (const packs::PackFile& file : mechanic.archiveFiles) {
    const std::string_view name = file.name;
    if (!name.starts_with("l10n/") || !name.ends_with(".json")) continue;
    JsonValue parsed;
    // A translation file that does not parse to an object is left out, and the digest is made from
    // the others.
    if (!klu::parseJsonWhole(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size(), parsed) ||
        parsed.type != JsonValue::kObject)
      continue;
    readTranslations(parsed, "comments", true, comments);
    readTranslations(parsed, "docstrings", true, docstrings);
    // Kept for a second pass, because try_emplace does not replace a key and the reverse entries
    // of every language must be in first. If one language's "Start" stands for the English "Begin"
    // while "Start" is also an English text, it still maps to "Begin".
    english.push_back(std::move(parsed));
  }
  // The English texts map to themselves, so the stored module is laid out
  // as a translated one comes back; a reverse entry wins over them.
  for (const JsonValue& file : english) {
    readEnglish(file, "comments", comments);
    readEnglish(file, "docstrings", docstrings);
  }
  const std::string canonical = canonicalText(moduleText, comments, docstrings);
  return "sha256:" + klu::sha256Hex(canonical.data(), canonical.size());
}

std::string projectEntryJson(const Mechanic& mechanic) {
  JsonValue entry = JsonValue::makeObject();
  entry["id"] = JsonValue(mechanic.id);
  entry["module"] = JsonValue(mechanic.module);
  entry["version"] = JsonValue(mechanic.version);
  entry["revision"] = JsonValue(static_cast<double>(mechanic.revision));
  std::string base = mechanic.sha256For(mechanic.module + ".py");
  // Without a digest for the module file the first listed one serves; with none listed, "base" is
  // left out.
  if (base.empty() && !mechanic.digests.empty()) base = mechanic.digests.front().sha256;
  if (!base.empty()) entry["base"] = JsonValue(base);
  if (!mechanic.requiredMechanics.empty()) {
    // This array is what requiresId in add_remove.cpp reads to find dependents.
    JsonValue& needs = entry["requires"];
    needs.type = JsonValue::kArray;
    for (const std::string& id : mechanic.requiredMechanics) needs.items.emplace_back(id);
  }
  JsonValue hooks;
  if (!klu::parseJsonWhole(mechanic.hooksJson.data(), mechanic.hooksJson.size(), hooks) ||
      hooks.type != JsonValue::kObject)
    hooks = JsonValue::makeObject();
  entry["hooks"] = std::move(hooks);
  return klu::toJsonText(entry);
}

}  // namespace klu::mechanics
