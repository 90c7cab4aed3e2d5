/*
 * Chooses the release entries to show from the built-in document and keeps track of the version
 * already seen. whatsNewEntries filters by program version, language, flags and platform, then
 * sorts and cuts the list. checkWhatsNew comes first in a run: it reads the stored version into
 * the check and finds whether a notice is pending. Taking or dismissing the notice stores the
 * program's version but leaves the check's mark alone, so entries stay marked new for the rest of
 * that run.
 */
#include "ui/home/whats_new.h"

#include <algorithm>
#include <cstring>

#include "project/app_settings/app_settings.h"
#include "support/json/json_reader.h"
#include "support/markdown/markdown.h"
#include "support/markdown/markdown_text.h"
#include "ui/home/json_members.h"
#include "ui/home/whats_new_document.h"

namespace klu::home {

namespace {

constexpr const char* kPlatformIds[] = {"mac", "windows", "ipad", "web"};

// Joined and parsed at the first call, then shared; the references and pointers taken from it stay
// valid because the document is const and static.
const JsonValue& newsDocument() {
  static const JsonValue document = [] {
    std::string text;
    for (unsigned i = 0; i < kWhatsNewPieceCount; ++i) text += kWhatsNewPieces[i];
    JsonValue root;
    parseJson(text.data(), text.size(), root);
    return root;
  }();
  return document;
}

// The language object for the code: an exact member, then one of the same
// language part ("zh" finds "zh-Hans"), then "en".
const JsonValue* languageObject(const JsonValue& locales, const std::string& code, bool& inEnglish) {
  inEnglish = false;
  if (const JsonValue* exact = typedMember(locales, code.c_str(), JsonValue::kObject)) return exact;
  const std::string part = code.substr(0, code.find_first_of("-_"));
  if (!part.empty())
    for (const JsonMember& m : locales.members) {
      // The key must end after the language part or go on with a hyphen, so "fi" does not pick
      // "fil". The first match in document order wins.
      if (m.value.type != JsonValue::kObject || m.key.compare(0, part.size(), part) != 0) continue;
      if (m.key.size() == part.size() || m.key[part.size()] == '-') return &m.value;
    }
  const JsonValue* en = typedMember(locales, "en", JsonValue::kObject);
  // An empty code asks for no particular language, so English is not reported as a substitute for
  // it; "fr" without French texts is.
  if (en) inEnglish = !code.empty() && code.compare(0, 2, "en") != 0;
  return en;
}

// The flags must all agree: "x" needs x on, "!x" needs it off. A missing or empty list lets the
// line through.
bool flagsAllow(const JsonValue& line) {
  const JsonValue* flags = typedMember(line, "flags", JsonValue::kArray);
  if (!flags) return true;
  for (const JsonValue& f : flags->items) {
    if (f.type != JsonValue::kString) continue;
    const bool negated = !f.text.empty() && f.text[0] == '!';
    const bool on = flagEnabled(negated ? std::string_view(f.text).substr(1) : std::string_view(f.text));
    if (negated == on) return false;
  }
  return true;
}

// Unlike the flags, one match is enough, and a list that is present but empty shuts the line out
// on every platform.
bool platformAllows(const JsonValue& line, const char* platform) {
  const JsonValue* only = typedMember(line, "only", JsonValue::kArray);
  if (!only) return true;
  for (const JsonValue& p : only->items)
    if (p.type == JsonValue::kString && p.text == platform) return true;
  return false;
}

// Only the first block's text is kept, so a line of news should be a single paragraph. Text that
// parses to no block comes back unchanged.
std::string plainLine(const std::string& text) {
  const MarkdownDocument doc = parseMarkdown(text);
  return doc.blocks.empty() ? text : markdownPlainText(doc.blocks[0].runs);
}

WhatsNewCheck gCheck;

// The setting is signed; zero and negative values both read as 0, which the check takes as no
// version seen.
uint32_t storedSeen() {
  const int32_t v = settings::value(settings::kWhatsNewSeen);
  return v > 0 ? uint32_t(v) : 0;
}

void storeSeen(uint32_t version) { settings::set(settings::kWhatsNewSeen, int32_t(version)); }

}  // namespace

// Missing parts count as zero: "26.7" gives 260700 and "26" gives 260000. On false, `number` is
// left as it was.
bool versionNumber(const std::string& text, uint32_t& number) {
  if (text.empty()) return false;
  uint64_t parts[3] = {0, 0, 0};
  unsigned part = 0;
  for (char c : text) {
    if (c == '.') {
      if (++part > 2) return false;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + unsigned(c - '0');
      // Checked after each digit, so the next multiplication by ten cannot overflow 64 bits
      // however long the text is.
      if (parts[part] > 0xFFFFFFFFu) return false;
    } else {
      return false;
    }
  }
  // Two decimal digits are reserved for each of these parts; 1.100 would otherwise give 20000, the
  // same number as 2.0.
  if (parts[1] >= 100 || parts[2] >= 100) return false;
  const uint64_t n = parts[0] * 10000 + parts[1] * 100 + parts[2];
  if (n > 0xFFFFFFFFu) return false;
  number = uint32_t(n);
  return true;
}

std::vector<WhatsNewEntry> whatsNewEntries(unsigned platform, const char* language, const WhatsNewCheck* check) {
  std::vector<WhatsNewEntry> out;
  const JsonValue* entries = typedMember(newsDocument(), "entries", JsonValue::kArray);
  if (!entries) return out;
  const char* platformText = platform < 4 ? kPlatformIds[platform] : "";
  const std::string code = language ? language : "";
  for (const JsonValue& item : entries->items) {
    WhatsNewEntry e;
    e.version = stringMember(item, "version");
    // Releases newer than the running program are left out, so the document may describe them
    // ahead of time.
    if (!versionNumber(e.version, e.versionNumber) || e.versionNumber > kProgramVersionNumber) continue;
    const JsonValue* notice = typedMember(item, "notice", JsonValue::kBool);
    e.notice = notice && notice->boolean;
    e.still = stringMember(item, "still");
    const JsonValue* locales = typedMember(item, "locales", JsonValue::kObject);
    const JsonValue* texts = locales ? languageObject(*locales, code, e.inEnglish) : nullptr;
    if (!texts) continue;
    e.title = stringMember(*texts, "title");
    e.alt = stringMember(*texts, "alt");
    if (const JsonValue* lines = typedMember(*texts, "lines", JsonValue::kArray))
      for (const JsonValue& line : lines->items) {
        if (line.type != JsonValue::kObject || !flagsAllow(line) || !platformAllows(line, platformText)) continue;
        std::string text = plainLine(stringMember(line, "text"));
        if (!text.empty()) e.lines.push_back(std::move(text));
      }
    if (const JsonValue* help = typedMember(item, "help", JsonValue::kArray))
      for (const JsonValue& h : help->items)
        if (h.type == JsonValue::kString) e.help.push_back(h.text);
    out.push_back(std::move(e));
  }
  // Sorting comes before the cut so that the three newest stay, whatever the document's order;
  // entries of equal version keep that order.
  std::stable_sort(out.begin(), out.end(),
                   [](const WhatsNewEntry& a, const WhatsNewEntry& b) { return a.versionNumber > b.versionNumber; });
  if (out.size() > 3) out.resize(3);
  const uint32_t mark = check && check->ran ? check->seenMark : 0;
  // With a mark of 260600, 260700 is new and 260600 is not. Without a mark only the newest entry
  // counts as new.
  for (size_t i = 0; i < out.size(); ++i) out[i].isNew = mark ? out[i].versionNumber > mark : i == 0;
  return out;
}

std::vector<WhatsNewEntry> whatsNewEntries(unsigned platform, const char* language) {
  return whatsNewEntries(platform, language, &gCheck);
}

void checkWhatsNew(WhatsNewCheck& check, bool returningUser) {
  if (check.ran) return;
  check.ran = true;
  check.seenMark = storedSeen();
  check.pending = 0;
  // A new user has no update to hear about, so the current version is stored at once. A returning
  // user with no stored version goes on, and a notice of any version above 0 counts.
  if (check.seenMark == 0 && !returningUser) {
    storeSeen(kProgramVersionNumber);
    return;
  }
  // Only the entries whatsNewEntries keeps are looked at, so a notice older than the three newest
  // releases is not offered.
  for (const WhatsNewEntry& e : whatsNewEntries(settings::deviceClass(), "en", &check))
    if (e.notice && e.versionNumber > check.seenMark) check.pending = std::max(check.pending, e.versionNumber);
  // With nothing to announce the stored version moves up silently. With a notice pending it stays,
  // so a run that ends before the notice is taken or dismissed offers it again next time.
  if (check.pending == 0 && check.seenMark < kProgramVersionNumber) storeSeen(kProgramVersionNumber);
}

bool takeWhatsNew(WhatsNewCheck& check) {
  if (check.pending == 0) return false;
  check.pending = 0;
  storeSeen(kProgramVersionNumber);
  return true;
}

void dismissWhatsNew(WhatsNewCheck& check) {
  check.pending = 0;
  // Before the check has run nothing is stored, so the check still reads the old version. The
  // comparison keeps a higher stored version from being lowered by an older program.
  if (check.ran && storedSeen() < kProgramVersionNumber) storeSeen(kProgramVersionNumber);
}

void checkWhatsNew(bool returningUser) { checkWhatsNew(gCheck, returningUser); }
bool hasWhatsNew() { return gCheck.pending != 0; }
bool takeWhatsNew() { return takeWhatsNew(gCheck); }
void dismissWhatsNew() { dismissWhatsNew(gCheck); }

}  // namespace klu::home
