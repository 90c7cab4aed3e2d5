/*
 * Compares the digests recorded when a project arrived with the files it holds now and builds one
 * row per changed, new, removed or unchanged asset. The states are first gathered in a map by
 * name, then side files are merged into their owners, and only then are rows, line counts and
 * totals made, so a merged file appears in none of them. Line counts come from a diff against the
 * script's copy under ".origin/".
 */
#include "project/origin/origin_comparison.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "support/text/line_diff.h"

namespace klu {
namespace {

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The asset a side file belongs to; "" for a file that is no side file.
std::string ownerOf(const std::string& name) {
  // "hero.meta.json" belongs to "hero.png": the ten bytes of the suffix are cut and the asset's
  // own ending is put in place.
  if (name.size() >= 10 && endsWith(name, ".meta.json")) return name.substr(0, name.size() - 10) + ".png";
  if (name.size() >= 9 && endsWith(name, ".font.png")) return name.substr(0, name.size() - 9) + ".font.json";
  if (name.size() >= 4 && (endsWith(name, ".ttf") || endsWith(name, ".otf")))
    return name.substr(0, name.size() - 4) + ".font.json";
  return {};
}

// A missing file reads as empty text, which lets a removed script count all its lines as removed.
std::string textAt(const game::FileMap& files, const std::string& path) {
  auto it = files.find(path);
  return it == files.end() ? std::string() : std::string(it->second.begin(), it->second.end());
}

void countLines(OriginFileChange& row, const game::FileMap& files) {
  if (row.state == OriginFileState::Unchanged) {
    row.linesAdded = row.linesRemoved = 0;
    return;
  }
  const bool hasCopy = files.count(originPath(row.name)) != 0;
  // Without the arrived copy there is nothing to compare a changed or removed script with, so its
  // counts stay at -1. A new script needs no copy: it is compared with empty text.
  if (!hasCopy && row.state != OriginFileState::New) return;
  const std::string before = row.state == OriginFileState::New || !hasCopy ? std::string()
                                                                           : textAt(files, originPath(row.name));
  const std::string now = textAt(files, row.name);
  int added = 0, removed = 0;
  countDiffChanges(diff_lines(before, now), &added, &removed);
  row.linesAdded = added;
  row.linesRemoved = removed;
}

}  // namespace

// A side file merged into its asset has no row, so its own name gives null. The pointer refers
// into files and is valid only while that vector is unchanged.
const OriginFileChange* OriginComparison::find(const std::string& name) const {
  for (const OriginFileChange& f : files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

OriginComparison compareWithOrigin(const Origin& origin, const game::FileMap& files) {
  OriginComparison result;
  if (!origin.present) return result;
  std::map<std::string, OriginFileState> states;
  std::set<std::string> listed;
  for (const auto& [name, digest] : origin.files) {
    listed.insert(name);
    if (!isTrackedFile(name)) continue;
    auto file = files.find(name);
    if (file == files.end()) {
      states[name] = OriginFileState::Removed;
    } else {
      states[name] = contentDigest(file->second) == digest ? OriginFileState::Unchanged : OriginFileState::Changed;
    }
  }
  for (const auto& [path, bytes] : files) {
    (void)bytes;
    if (isTrackedFile(path) && !listed.count(path)) states[path] = OriginFileState::New;
  }
  // Folds side files into assets. An edited "hero.meta.json" turns an unchanged "hero.png" into a
  // changed one and loses its own entry; an asset already new, removed or changed keeps its state.
  // A side file whose asset has no state keeps its own row.
  for (auto it = states.begin(); it != states.end();) {
    const std::string owner = ownerOf(it->first);
    auto ownerState = owner.empty() ? states.end() : states.find(owner);
    if (ownerState == states.end()) {
      ++it;
      continue;
    }
    if (it->second != OriginFileState::Unchanged && ownerState->second == OriginFileState::Unchanged)
      ownerState->second = OriginFileState::Changed;
    it = states.erase(it);
  }
  for (const auto& [name, state] : states) {
    OriginFileChange row;
    row.name = name;
    row.state = state;
    row.isScript = name.size() >= 3 && endsWith(name, ".py");
    if (row.isScript) countLines(row, files);
    ++result.counts[uint8_t(state)];
    result.files.push_back(std::move(row));
  }
  // States sort by their numeric value, so changed files come first and unchanged ones last.
  std::sort(result.files.begin(), result.files.end(), [](const OriginFileChange& a, const OriginFileChange& b) {
    if (a.state != b.state) return a.state < b.state;
    if (a.isScript != b.isScript) return a.isScript;
    return a.name < b.name;
  });
  return result;
}

}  // namespace klu
