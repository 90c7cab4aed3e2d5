// The sentences for publishing error codes and takedown reasons, the texts
// of a review, and addresses and days as a person reads them.
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates.h"
#include "ui/publish/publish_client.h"

namespace klu::publish {
namespace {

const char* tr(const char* english) { return l10n_text(english); }

struct CodeText {
  const char* code;
  const char* english;
};

// The sentences stay in English here and are translated at lookup, so a change of language shows
// at the next call. Several codes may share one sentence.
constexpr CodeText kErrors[] = {
    {"publication_limit", "This account has as many published games as it can keep. Unpublish one to publish this one."},
    {"publication_storage_limit",
     "This account's published games use all the room it has. Unpublish one, or make this one smaller."},
    {"offline", "Publishing needs a connection. Nothing is sent later: publish again once you're online."},
    {"too_large", "This project is too large to publish."},
    {"project_invalid", "Kelto couldn't read this project to publish it. Save it, then try again."},
    {"upload_invalid", "Kelto couldn't read this project to publish it. Save it, then try again."},
    {"project_mismatch", "Kelto couldn't read this project to publish it. Save it, then try again."},
    {"title_invalid", "Give the game a title, 80 characters at most."},
    {"description_invalid", "The description is plain words, 200 characters at most, with no links."},
    {"author_required", "Say the name your games are by."},
    {"author_invalid", "The name your games are by is 40 characters at most, and never an email."},
    {"cover_invalid", "The cover is one of the project's PNG pictures."},
    {"taken_down", "The studio took this game down: it can't be changed."},
    {"account_deleting", "This account is being deleted: nothing more can be published."},
    {"age_required", "A Kelto Account is for people old enough to have one."},
    {"rate_limited", "Too many tries for now. Wait a few minutes, then try again."},
};

constexpr CodeText kReasons[] = {
    {"scary", "It is scary or upsetting for the people Kelto is for."},
    {"hateful", "It is hateful, or it bullies someone."},
    {"personal", "It shows someone's personal information."},
    {"copied", "It uses work copied from someone else, without their permission."},
    {"spam", "It is spam, or it misleads the people who play it."},
    {"illegal", "It breaks the law."},
};

// No code gives an empty string, so callers can show the result as it is. A code without a row
// gets the general sentence: answerErrorCode's refused and unavailable end there. The table's size
// is deduced, so a new row needs no count changed.
template <size_t N>
const char* lookUp(const CodeText (&table)[N], const char* code, const char* otherwise) {
  if (!code || !code[0]) return "";
  for (const CodeText& row : table)
    if (std::strcmp(row.code, code) == 0) return tr(row.english);
  return tr(otherwise);
}

}  // namespace

const char* errorText(const char* code) {
  return lookUp(kErrors, code, "Kelto couldn't do it this time. Try again in a moment.");
}

const char* reportReasonText(const char* reason) {
  return lookUp(kReasons, reason, "It breaks the rules for published games.");
}

// Only status 2 has its own sentence; a review being sent or one that failed still shows the
// invitation.
const char* Publication::reviewText() const {
  if (reviewStatus == 2)
    return tr("Review asked: someone else at the studio looks again, and we'll email you what we decide.");
  return tr("If you think this is a mistake, ask for a review: someone else at the studio looks again.");
}

const char* Publication::reviewErrorText() const {
  if (reviewStatus != 3) return "";
  // The table's offline sentence speaks of publishing, so a review needs its own; other codes
  // share the table.
  if (reviewCode == "offline")
    return tr("Asking for a review needs a connection. Nothing is sent later: ask again once you're online.");
  return errorText(reviewCode.c_str());
}

// Null, not an empty string, says there is no action to offer once the review is asked.
const char* Publication::reviewActionLabel() const {
  if (reviewStatus == 2) return nullptr;
  if (reviewStatus == 3) return tr("Try Again");
  return tr("Ask for a Review\u2026");
}

std::string displayAddress(const std::string& url) {
  std::string out = url;
  const size_t scheme = url.size() >= 3 ? url.find("://") : std::string::npos;
  if (scheme != std::string::npos) out = url.substr(scheme + 3);
  if (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

std::string dateText(const std::string& time) {
  const int64_t seconds = parseTimestamp(time.c_str());
  // Times at or before the epoch show as nothing rather than as a date in 1970.
  if (seconds <= 0) return "";
  char buffer[64];
  l10n_format_date(double(seconds), buffer, sizeof buffer);
  return buffer;
}

// Each run of other characters becomes one dash, written only when a kept character follows, so
// none stands at either end: "My Cool Game!" gives my-cool-game. Only ASCII letters and digits are
// kept, and the bytes of an accented letter count as a gap: "Café 2" gives caf-2.
std::string addressPreview(const std::string& title) {
  std::string slug;
  bool gap = false;
  for (const char raw : title) {
    char c = raw;
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
      gap = true;
      continue;
    }
    if (gap && !slug.empty()) slug += '-';
    gap = false;
    slug += c;
    // The slug stops at 40 characters, or at 41 when a dash and a letter are added together to 39.
    if (slug.size() > 39) break;
  }
  // A title with no ASCII letter or digit still needs a slug to show.
  if (slug.empty()) slug = "game";
  return std::string(kPublishingHost) + "/" + slug + "-\u2026";
}

// Counts UTF-8 characters, not bytes, to match the limit of 200 in the description's error text.
// Cutting at the first byte of character 201 keeps the one before it whole.
std::string clipDescription(const std::string& text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character: é is C3 A9, where C3 is counted and A9
    // skipped.
    if ((uint8_t(text[i]) & 0xC0) == 0x80) continue;
    if (++characters == 201) return text.substr(0, i);
  }
  return text;
}

// New and removed files are worded before the counts are looked at, so line counts appear only for
// changed files.
std::string changeLine(const OriginFileChange& change) {
  char line[512];
  const L10nArg file{"file", false, change.name.c_str(), 0};
  switch (change.state) {
    case OriginFileState::New: l10n_format(line, sizeof line, tr("{file} added"), &file, 1); return line;
    case OriginFileState::Removed: l10n_format(line, sizeof line, tr("{file} removed"), &file, 1); return line;
    default: break;
  }
  // A negative count means the lines weren't compared, and the line then says only that the file
  // changed. With 3 added and 1 removed it ends in +3 −1.
  if (change.linesAdded >= 0 && change.linesRemoved >= 0)
    return change.name + "  +" + std::to_string(change.linesAdded) + " \u2212" + std::to_string(change.linesRemoved);
  l10n_format(line, sizeof line, tr("{file} changed"), &file, 1);
  return line;
}

}  // namespace klu::publish
