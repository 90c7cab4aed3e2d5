// Reading a mechanic's translated texts from its docs and l10n files.
#include "project/mechanics/mechanic_texts.h"

#include <array>
#include <cstring>
#include <string_view>

#include "project/mechanics/mechanic_files.h"
#include "support/fnv1a.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/l10n/l10n.h"

namespace klu::mechanics {

namespace {

// The name is stored untranslated and goes through l10n_text on each categoryName call, so no
// translation is fixed into the table.
struct Category {
  const char* id;
  const char* name;
};
constexpr std::array<Category, 6> kCategories = {{
    {"movement", "Movement"},
    {"combat", "Combat"},
    {"collect", "Collect"},
    {"interface", "Interface"},
    {"camera", "Camera"},
    {"world", "World"},
}};

constexpr std::string_view kIdeographicStop = "\xE3\x80\x82";  // 。
constexpr std::string_view kFullwidthColon = "\xEF\xBC\x9A";   // ：

bool isTrimmed(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimWhitespace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && isTrimmed(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && isTrimmed(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Turns a null code into "", so callers can build paths from it and compare it without a check of
// their own.
const char* languageCode() {
  const char* code = l10n_language_code();
  return code ? code : "";
}

// No language code at all counts as English, so the callers then use the manifest's texts.
bool isEnglish() {
  const char* code = languageCode();
  return !*code || std::strcmp(code, "en") == 0;
}

// A missing file and an empty one both give "", and the callers treat the two alike.
std::string fileText(const Mechanic& mechanic, const std::string& path) {
  const packs::PackFile* file = packs::findMechanicFile(mechanic, path);
  return file ? std::string(file->bytes.begin(), file->bytes.end()) : std::string();
}

// The earlier of two finds, npos when neither is there.
size_t earlier(size_t a, size_t b) { return a < b ? a : b; }

// Changes only the bytes A to Z. The bytes of a multi-byte UTF-8 character are all above that
// range and stay whole, so an accented letter matches only in its own case.
void foldAscii(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace

// Built once, on the first call, in the order of the table; later calls return the same vector.
const std::vector<std::string>& categories() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (const Category& c : kCategories) out.emplace_back(c.id);
    return out;
  }();
  return ids;
}

const char* categoryName(const std::string& id) {
  for (const Category& c : kCategories)
    if (id == c.id) return l10n_text(c.name);
  return "";
}

std::string docText(const Mechanic& mechanic, bool exactLanguage) {
  // With no language code this asks for "docs/.md"; when that gives nothing, a call without
  // exactLanguage goes on to docs/en.md.
  std::string text = fileText(mechanic, std::string("docs/") + languageCode() + ".md");
  if (text.empty() && !exactLanguage) text = fileText(mechanic, "docs/en.md");
  return text;
}

// Reads line by line and joins the lines of the first paragraph with single blanks. "# Jump", an
// empty line, "Lets a", "player jump." and another empty line give the title "Jump" and the
// paragraph "Lets a player jump.".
void readDocIntro(const std::string& markdown, std::string& title, std::string& paragraph) {
  const std::string_view text = markdown;
  bool started = false;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = trimWhitespace(text.substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    // Only the first "# " line ahead of the paragraph is the title. A later one falls to the next
    // branch and counts as any other heading.
    if (line.substr(0, 2) == "# " && title.empty() && !started) {
      title = std::string(trimWhitespace(line.substr(2)));
    } else if (line.empty() || line[0] == '#' || line.substr(0, 3) == "```") {
      // Before the paragraph such a line is passed over; once the paragraph has begun it ends the
      // reading.
      if (started) return;
    } else {
      if (!paragraph.empty()) paragraph += ' ';
      paragraph += line;
      started = true;
    }
  }
}

// Asks for the exact language, so that a missing translation falls back to the manifest's title
// and not to the heading of docs/en.md.
std::string localizedText(const Mechanic& mechanic) {
  if (!isEnglish()) {
    std::string title, paragraph;
    readDocIntro(docText(mechanic, true), title, paragraph);
    if (!title.empty()) return title;
  }
  return mechanic.title;
}

// Cuts the translated paragraph after its first sentence. In "Adds a jump. Works on ice." the stop
// is found at 11, so the first 12 bytes, "Adds a jump.", are returned. A paragraph without either
// kind of stop comes back whole.
std::string localizedSummary(const Mechanic& mechanic) {
  if (isEnglish()) return mechanic.description;
  std::string title, p;
  readDocIntro(docText(mechanic, true), title, p);
  if (p.empty()) return mechanic.description;
  if (p.size() == 1) return p;
  // The blank after the stop is part of the search, so the point in "2.5" does not end the
  // sentence.
  const size_t stop = p.find(". ");
  const size_t ideographic = p.size() > 2 ? p.find(kIdeographicStop) : std::string::npos;
  if (ideographic != std::string::npos && (stop == std::string::npos || ideographic < stop))
    return p.substr(0, ideographic + kIdeographicStop.size());
  if (stop != std::string::npos) return p.substr(0, stop + 1);
  return p;
}

// Unlike the title and summary, this accepts docs/en.md before it falls back to the manifest,
// since the English docs hold a full paragraph too.
std::string localizedDescription(const Mechanic& mechanic) {
  std::string title, paragraph;
  readDocIntro(docText(mechanic, false), title, paragraph);
  return paragraph.empty() ? mechanic.description : paragraph;
}

// Takes the label from the setting's list item in the docs: "- `speed`: Run speed" gives "Run
// speed". The closing backtick in the searched text keeps "speed" from matching an item for
// "speed_max".
std::string localizedSettingLabel(const Mechanic& mechanic, const MechanicSetting& setting) {
  if (isEnglish()) return setting.label;
  const std::string docs = docText(mechanic, true);
  const std::string item = "- `" + setting.name + "`";
  const size_t at = docs.find(item);
  if (at == std::string::npos) return setting.label;
  const size_t restStart = at + item.size();
  size_t restEnd = docs.find('\n', restStart);
  if (restEnd == std::string::npos) restEnd = docs.size();
  const std::string_view rest = std::string_view(docs).substr(restStart, restEnd - restStart);
  if (rest.empty()) return setting.label;
  const size_t colon = rest.find(':');
  const size_t wide = rest.size() > 2 ? rest.find(kFullwidthColon) : std::string_view::npos;
  // npos is the largest size_t, so the smaller value is the colon that was found, and npos remains
  // only when neither was.
  const size_t first = earlier(colon, wide);
  if (first == std::string_view::npos) return setting.label;
  // The ASCII colon takes one byte and the full-width one three, so the text starts at a different
  // distance.
  const size_t after = first + (first == colon ? 1 : kFullwidthColon.size());
  return std::string(trimWhitespace(rest.substr(after)));
}

// The English docstring itself is the key in the translation file. Each failure on the way, from a
// missing file to an empty translation, returns the English unchanged.
std::string localizedDocstring(const Mechanic& mechanic, const std::string& doc) {
  if (isEnglish() || doc.empty()) return doc;
  const std::string text = fileText(mechanic, std::string("l10n/") + languageCode() + ".json");
  JsonValue root;
  if (text.empty() || !klu::parseJsonWhole(text.data(), text.size(), root)) return doc;
  const JsonValue* table = klu::jsonMember(root, "docstrings");
  if (!table) return doc;
  const JsonValue* translated = klu::jsonMember(*table, doc.c_str());
  if (!translated || translated->type != JsonValue::kString || translated->text.empty()) return doc;
  return translated->text;
}

std::string localizedModule(const Mechanic& mechanic) {
  const std::vector<uint8_t> bytes = projectFileBytes(mechanic, mechanic.module + ".py", languageCode());
  return std::string(bytes.begin(), bytes.end());
}

std::string testMain(const Mechanic& mechanic) { return fileText(mechanic, "test/main.py"); }

// The texts are joined with line breaks so that a query word cannot match across the end of one
// and the start of the next. The words may occur in any order and in different texts, and an empty
// query matches every mechanic.
bool matchesSearch(const Mechanic& mechanic, const std::string& query) {
  std::string haystack = mechanic.title + "\n" + localizedText(mechanic) + "\n" + localizedSummary(mechanic) +
                         "\n" + mechanic.description;
  for (const MechanicFunction& f : mechanic.functions) haystack += "\n" + f.name;
  foldAscii(haystack);
  std::string words = query;
  foldAscii(words);
  size_t start = 0;
  while (start <= words.size()) {
    size_t end = words.find(' ', start);
    if (end == std::string::npos) end = words.size();
    // Two blanks in a row give an empty word, which is skipped.
    if (end > start && haystack.find(std::string_view(words).substr(start, end - start)) == std::string::npos)
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace klu::mechanics
