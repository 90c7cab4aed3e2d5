// File kinds by name ending, companion files and the contents line.
#include "project/packs/pack_files.h"

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::packs {

namespace {

// Sorts file names into kinds by their endings and turns a pack's files into a translated line of
// counts. contentsText walks a fixed list of kinds, gets each number from countFiles and hands it
// to appendCount, which calls the text function paired with that kind; those functions all end in
// countText. Counting goes by the kind stored in each PackFile, not by its name, so a file whose
// kind was never set counts as Other.
struct KindRow {
  const char* ending;
  FileKind kind;
};

// The first ending that matches decides: a bitmap font's ".font.png" is a font.
constexpr KindRow kKinds[] = {
    {".font.png", FileKind::Font},  {".font.json", FileKind::Font}, {".ttf", FileKind::Font},
    {".otf", FileKind::Font},       {".png", FileKind::Image},      {".jpg", FileKind::Image},
    {".jpeg", FileKind::Image},     {".wav", FileKind::Sound},      {".ogg", FileKind::Sound},
    {".mod", FileKind::Sound},      {".xm", FileKind::Sound},       {".it", FileKind::Sound},
    {".s3m", FileKind::Sound},      {".mid", FileKind::Sound},      {".midi", FileKind::Sound},
    {".soundbank", FileKind::Sound}, {".tilemap", FileKind::Tilemap},
};

// The singular template is also hashed into the lookup key in countText, so rewording it changes
// the key.
struct CountRow {
  const char* one;
  const char* other;
};

// The text functions below pick rows by position, 0 to 4, so reordering the rows means changing
// those indexes too.
constexpr CountRow kCountTexts[] = {
    {"{count} image", "{count} images"},     {"{count} sound", "{count} sounds"},
    {"{count} font", "{count} fonts"},       {"{count} tilemap", "{count} tilemaps"},
    {"{count} file", "{count} files"},
};

std::string countText(const CountRow& row, unsigned count) {
  const char* templateText = l10n_lookup_plural(fnv1a64(row.one), row.one, row.other, count);
  const L10nArg arg{"count", true, "", int64_t(count)};
  char buffer[128];
  const unsigned length = l10n_format(buffer, sizeof buffer, templateText, &arg, 1);
  // A length of 128 or more is cut to 127, so the string never takes bytes from beyond the buffer.
  return std::string(buffer, length < sizeof buffer ? length : sizeof buffer - 1);
}

}  // namespace

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  // With a suffix longer than the text, the unsigned subtraction below would wrap round and substr
  // would throw.
  if (suffix.size() > text.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
    if (c != suffix[i]) return false;
  }
  return true;
}

FileKind fileKind(std::string_view name) {
  for (const KindRow& row : kKinds)
    if (endsWithNoCase(name, row.ending)) return row.kind;
  return FileKind::Other;
}

bool isCompanionFile(const PackFile& file) {
  return endsWithNoCase(file.name, ".font.png") || endsWithNoCase(file.name, ".meta.json");
}

unsigned countFiles(const Pack& pack, FileKind kind) {
  unsigned count = 0;
  // A companion is left out so that one asset counts once: "hero.font.png" and "hero.font.json"
  // are both fonts, but only the second is counted.
  for (const PackFile& f : pack.files)
    if (f.kind == kind && !isCompanionFile(f)) ++count;
  return count;
}

std::string imageCountText(unsigned count) { return countText(kCountTexts[0], count); }
std::string soundCountText(unsigned count) { return countText(kCountTexts[1], count); }
std::string fontCountText(unsigned count) { return countText(kCountTexts[2], count); }
std::string tilemapCountText(unsigned count) { return countText(kCountTexts[3], count); }
std::string fileCountText(unsigned count) { return countText(kCountTexts[4], count); }

void appendCount(std::string& line, unsigned count, CountText text) {
  if (count == 0) return;
  // The separator goes before each part but the first, so the line neither starts nor ends with
  // one.
  if (!line.empty()) line += " \xC2\xB7 ";
  line += text(count);
}

std::string contentsText(const Pack& pack) {
  if (!pack.installed) return pack.contentsText;
  struct Step {
    FileKind kind;
    CountText text;
  };
  // The order here is the order in the line; 3 images, no sounds and 2 fonts give "3 images · 2
  // fonts".
  static constexpr Step kSteps[] = {
      {FileKind::Image, imageCountText}, {FileKind::Sound, soundCountText}, {FileKind::Font, fontCountText},
      {FileKind::Tilemap, tilemapCountText}, {FileKind::Other, fileCountText},
  };
  std::string line;
  for (const Step& step : kSteps) appendCount(line, countFiles(pack, step.kind), step.text);
  return line;
}

}  // namespace klu::packs
