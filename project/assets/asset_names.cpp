/*
 * Cuts asset names into stem and suffix and holds the plain text rules built on that cut: which
 * companions a suffix brings, how names are trimmed and compared without case, and which paths are
 * no assets. Everything here works on the text alone, without looking at the project's files.
 * Suffixes are matched with exact case in the split and the companion lookup, but folded in
 * isSupportFile.
 */
#include "project/assets/asset_names.h"

#include <cstring>

namespace klu::game {

void splitAssetName(const std::string& name, std::string& stem, std::string& suffix) {
  size_t cut = std::string::npos;
  // Two-part suffixes are tried before the last dot, which would split "tiny.font.json" into
  // "tiny.font" and ".json". The size tests make sure that the stem isn't empty.
  if (name.size() > 10 && name.ends_with(".font.json")) {
    cut = name.size() - 10;
  } else if (name.size() >= 10 && name.ends_with(".font.png")) {
    cut = name.size() - 9;
  } else if (name.size() > 10 && name.ends_with(".meta.json")) {
    cut = name.size() - 10;
  } else if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot >= 1) {
    cut = dot;
  }
  if (cut == std::string::npos) {
    stem = name;
    suffix.clear();
    return;
  }
  stem = name.substr(0, cut);
  suffix = name.substr(cut);
}

// The lists are static, so the returned reference stays valid after the call.
const std::vector<std::string>& companionSuffixes(const std::string& suffix) {
  static const std::vector<std::string> kPicture = {".meta.json"};
  static const std::vector<std::string> kFont = {".font.png", ".ttf", ".otf"};
  static const std::vector<std::string> kNone;
  if (suffix == ".png") return kPicture;
  if (suffix == ".font.json") return kFont;
  return kNone;
}

// Text of nothing but blanks gives an empty string, which checkRename reports.
std::string trimmedStem(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  size_t start = 0;
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  return text.substr(start, end - start);
}

// The length in bytes never changes, which clashesByCase relies on.
std::string foldedName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace klu::game

namespace klu {

bool isSupportFile(const std::string& path) {
  // Compared with the whole path, so a "guide.json" inside a folder doesn't match here.
  if (path == "guide.json") return true;
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty() || base[0] == '.') return true;
  if (base == "settings.keltoproj" || base == "cover.png" || base == "storage.json" || base == "pack.json") return true;
  const std::string folded = game::foldedName(base);
  for (const char* end : {".font.png", ".meta.json", ".ttf", ".otf"}) {
    const size_t n = std::strlen(end);
    if (folded.size() >= n && folded.compare(folded.size() - n, n, end) == 0) return true;
  }
  return false;
}

}  // namespace klu
