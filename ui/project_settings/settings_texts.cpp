/*
 * Turns English patterns into finished texts in the person's language. The English wording is
 * itself the lookup key: a pattern is looked up, its placeholders are filled into a temporary
 * buffer, and the result comes back as a std::string. Names and sizes go through filledText, while
 * numbers go through countText, which picks a plural form first. Longer lines are built in two
 * ways: filled texts become the arguments of another pattern, or they are strung together by the
 * appendJoined pair.
 */
#include "ui/project_settings/settings_texts.h"

#include <charconv>
#include <vector>

#include "support/fnv1a.h"

namespace klu {

namespace {

constexpr const char kDot[] = " \xC2\xB7 ";

const char* localised(const char* english) { return l10n_text(english); }

// A plural text keyed by `key`, its {count} filled into `size` bytes.
std::string countText(uint64_t key, const char* one, const char* other, int64_t count, unsigned size = 128) {
  // A negative count would wrap to a huge number as uint64_t, so it takes the plural form of 0.
  // The text still shows the real value, since the argument below carries count unchanged.
  const char* pattern = l10n_lookup_plural(key, one, other, count < 0 ? 0 : uint64_t(count));
  const L10nArg arg{"count", true, "", count};
  std::vector<char> buffer(size);
  l10n_format(buffer.data(), size, pattern, &arg, 1);
  return buffer.data();
}

// The key is the hash of the singular wording alone, so two texts with the same singular share one
// translation row. Where that is wrong, as in lineCountsText, the caller must pass a key of its
// own.
std::string countText(const char* one, const char* other, int64_t count) {
  return countText(fnv1a64(one), one, other, count);
}

}  // namespace

std::string filledText(const char* english, const L10nArg* args, unsigned count, unsigned size) {
  // A size of 0 becomes 1, so there is always a byte for the terminator and data() points at real
  // storage.
  std::vector<char> buffer(size == 0 ? 1 : size);
  l10n_format(buffer.data(), unsigned(buffer.size()), localised(english), args, count);
  return buffer.data();
}

std::string filledText(const char* english, const char* name, const std::string& value, unsigned size) {
  // The argument only borrows the characters of value, which is fine here because the text is
  // formatted before this call returns.
  const L10nArg arg{name, false, value.c_str(), 0};
  return filledText(english, &arg, 1, size);
}

// A null title must be replaced before it becomes a std::string, which can't be built from null.
std::string backLinkText(const char* title) { return filledText("\xE2\x80\xB9 {page}", "page", title ? title : ""); }

std::string downloadPackLabel(const std::string& title) { return filledText("Download {pack}", "pack", title); }
std::string removePackLabel(const std::string& title) { return filledText("Remove {pack}", "pack", title); }
std::string addPackLabel(const std::string& title) { return filledText("Add {pack}", "pack", title); }

std::string creditNeededText(const std::string& name) {
  return filledText(
      "{author} made this. If your game uses it, it must give the credit below. Kelto does that for you in the "
      "game's credits when you export it.",
      "author", name);
}

std::string creditFreeText(const std::string& name) {
  return filledText(
      "{author} made this and gave it to everyone (CC0). You can use it, change it and sell games with it. You "
      "don't have to credit it, but your game will say thanks for you.",
      "author", name);
}

std::string downloadedSizeText(const std::string& size) {
  return filledText("{size} \xC2\xB7 downloaded", "size", size);
}
std::string inAppSizeText(const std::string& size) { return filledText("{size} \xC2\xB7 in the app", "size", size); }
std::string packPathHint(const std::string& path) { return filledText("In your code: {path}", "path", path); }
std::string playSoundLabel(const std::string& name) { return filledText("Play {sound}", "sound", name); }
std::string stopSoundLabel(const std::string& name) { return filledText("Stop {sound}", "sound", name); }

std::string originTitleText(const std::string& kind, const std::string& name, const std::string& author) {
  // Stays in use for any kind not named below.
  const char* pattern = "Started from {title}";
  if (kind == "remix")
    pattern = author.empty() ? "Remixed from {title}" : "Remixed from {title} by {author}";
  else if (kind == "sample")
    pattern = "Started from the {title} sample";
  else if (kind == "lesson")
    pattern = "Started from the lesson {title}";
  else if (kind == "starter")
    pattern = "Started from the {title} starter";
  else if (kind == "snippet")
    pattern = "Started from the {title} snippet";
  // Both arguments are passed whatever the pattern; only the remix pattern with an author has a
  // place for the second.
  const L10nArg args[] = {{"title", false, name.c_str(), 0}, {"author", false, author.c_str(), 0}};
  return filledText(pattern, args, 2, 512);
}

std::string originTitleLine(const Origin& origin) {
  std::string name = origin.title.empty() ? origin.id : origin.title;
  // The blank starter goes by a translated name in place of its own title, giving "Started from
  // the Simple starter" in English.
  if (origin.kind == "starter" && origin.id == "StarterBlank") name = localised("Simple");
  return originTitleText(origin.kind, name, origin.author);
}

std::string originVersionText(const std::string& version) {
  return filledText("version {version}", "version", version);
}

// A lesson with version 1.2 and licence CC0 gives "version 1.2 · CC0 · not shown on your page".
std::string originDetailsLine(const Origin& origin) {
  std::string line;
  // The version is tested before it is filled in: an empty one would still yield the word
  // "version", which appendJoinedIfAny would not drop.
  if (!origin.version.empty()) appendJoinedIfAny(line, originVersionText(origin.version));
  appendJoinedIfAny(line, origin.licence);
  if (origin.kind != "remix") appendJoinedIfAny(line, localised("not shown on your page"));
  return line;
}

const char* originStatusLabel(int status) {
  switch (status) {
    case 0:
      return localised("Changed");
    case 1:
      return localised("New");
    case 2:
      return localised("Removed");
    default:
      return localised("Unchanged");
  }
}

// English has one wording for both forms here and in the next four, but the plural lookup still
// lets a translation vary with the count.
std::string originChangedText(unsigned count) { return countText("{count} changed", "{count} changed", count); }
std::string originNewText(unsigned count) { return countText("{count} new", "{count} new", count); }
std::string originRemovedText(unsigned count) { return countText("{count} removed", "{count} removed", count); }
std::string originUnchangedText(unsigned count) { return countText("{count} unchanged", "{count} unchanged", count); }
std::string originMoreText(unsigned count) { return countText("{count} more", "{count} more", count); }

std::string lineCountsText(int added, int removed) {
  // Lines, not files: their rows in the translation tables are written
  // "lines: {count} added" and "lines: {count} removed".
  const std::string a = countText(fnv1a64("lines: {count} added"), "{count} added", "{count} added", added);
  const std::string r = countText(fnv1a64("lines: {count} removed"), "{count} removed", "{count} removed", removed);
  // The counts are already finished texts by now, so they go in as text arguments: 3 and 1 become
  // "3 added, 1 removed".
  const L10nArg args[] = {{"added", false, a.c_str(), 0}, {"removed", false, r.c_str(), 0}};
  return filledText("{added}, {removed}", args, 2, 160);
}

std::string unchangedLinesText(int count) {
  return countText("{count} unchanged line", "{count} unchanged lines", count);
}

// Each sentence is looked up by itself, so they are two rows in the translation tables.
std::string originNoteText() {
  return std::string(localised(
             "From the copy of the original's scripts kept in the project (.origin/), so this works offline.")) +
         " " + localised("Pictures and sounds are compared by their hash.");
}

std::string decimalText(int64_t number) {
  // An int64_t needs at most 19 digits and a sign, so 24 bytes are enough and the conversion can't
  // run out of room. to_chars writes no terminator, which is why the string is built from the end
  // pointer.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  return std::string(buffer, end);
}

// An empty piece would leave a separator dangling at the end of the line; use appendJoinedIfAny
// where a piece may be empty.
void appendJoined(std::string& line, const std::string& piece) {
  if (!line.empty()) line += kDot;
  line += piece;
}

void appendJoinedIfAny(std::string& line, const std::string& piece) {
  if (!piece.empty()) appendJoined(line, piece);
}

}  // namespace klu
