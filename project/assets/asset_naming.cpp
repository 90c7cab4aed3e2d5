// The registry's naming rules: companion files, free numbered names and the
// check of a proposed rename, with its reasons in the person's language.
#include <string>
#include <vector>

#include "project/assets/asset_names.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::game {
namespace {

constexpr int kLastNumber = 99999;

const char* localised(L10nCachedText& cache, const char* english) {
  return l10n_cached_lookup(cache, fnv1a64(english), english);
}

}  // namespace

// Looks for another top-level file whose name differs only in the case of ASCII letters. An exact
// match is passed over, so callers test for that separately; except is the file being renamed,
// which may change its own case.
bool AssetRegistry::clashesByCase(const std::string& name, const std::string& except) const {
  if (!session_) return false;
  const std::string folded = foldedName(name);
  for (const auto& [path, bytes] : session_->files()) {
    (void)bytes;
    // Folding keeps the length, so names of different sizes are skipped before the costlier
    // comparison.
    if (path == name || path == except || path.size() != name.size() || path.find('/') != std::string::npos)
      continue;
    if (foldedName(path) == folded) return true;
  }
  return false;
}

// Lists just the companions that exist in the session. "tiny.font.json" gives "tiny.font.png" and
// "tiny.ttf" when both are there and no "tiny.otf" is.
std::vector<std::string> AssetRegistry::companionFiles(const std::string& name) {
  std::vector<std::string> companions;
  if (!session_) return companions;
  std::string stem, suffix;
  splitAssetName(name, stem, suffix);
  for (const std::string& companion : companionSuffixes(suffix)) {
    if (session_->fileBytes(stem + companion)) companions.push_back(stem + companion);
  }
  return companions;
}

// The companions are suffixes, not names, and each is tested with the candidate stem.
bool AssetRegistry::isNameFree(const std::string& stem, const std::string& suffix,
                               const std::vector<std::string>& companions) {
  if (!session_) return true;
  auto taken = [&](const std::string& name) { return session_->fileBytes(name) || clashesByCase(name, {}); };
  if (taken(stem + suffix)) return false;
  for (const std::string& companion : companions) {
    if (taken(stem + companion)) return false;
  }
  return true;
}

// With a companion source the result is meant for a copy: the plain name is not tried, and
// numbering starts at 2. Without one the plain name wins if it is free.
std::string AssetRegistry::freeName(const std::string& stem, const std::string& suffix,
                                    const std::string& companionSource) {
  refresh();
  std::vector<std::string> companions;
  if (!companionSource.empty()) {
    for (const std::string& file : companionFiles(companionSource)) {
      std::string fileStem, fileSuffix;
      splitAssetName(file, fileStem, fileSuffix);
      companions.push_back(fileSuffix);
    }
  }
  if (companionSource.empty() && isNameFree(stem, suffix, companions)) return stem + suffix;
  for (int n = 2; n <= kLastNumber; ++n) {
    const std::string candidate = stem + " " + std::to_string(n);
    // If "hero 2.png" is free but "hero 2.meta.json" is left over, a copy of a sprite with a
    // ".meta.json" moves on to "hero 3.png".
    if (isNameFree(candidate, suffix, companions)) return candidate + suffix;
  }
  // An empty result means that no number was free; duplicate treats it as failure.
  return {};
}

const char* AssetRegistry::nameProblem(const std::string& name, const std::string& except) {
  static L10nCachedText invalid, windows, exists;
  if (name.empty() || name[0] == '.' || name.find_first_of("/:\\") != std::string::npos)
    return localised(invalid, "A name can't start with a dot or contain / \\ or :.");
  if (!isValidFileName(name)) return localised(windows, "Some systems can't hold a file of this name.");
  // A file may keep its own name, so this comes before the search for existing ones.
  if (name == except) return "";
  if ((session_ && session_->fileBytes(name)) || findByName(name) || clashesByCase(name, except))
    return localised(exists, "An asset with this name already exists.");
  return "";
}

// Tests the new names of the asset and all its companions, so a clash on a companion shows up
// before the rename starts. An empty string means there is no problem, which includes a stem that
// stays the same.
const char* AssetRegistry::checkRename(const std::string& oldName, const std::string& proposedStem) {
  static L10nCachedText empty;
  refresh();
  const std::string name = trimmedStem(proposedStem);
  if (name.empty()) return localised(empty, "Name cannot be empty.");
  std::string oldStem, suffix;
  splitAssetName(oldName, oldStem, suffix);
  if (name == oldStem) return "";
  // Each target is paired with the file it would replace, so nameProblem can let "hero.png" become
  // "Hero.png" without seeing the old name as a clash.
  std::vector<std::pair<std::string, std::string>> taken = {{name + suffix, oldName}};
  for (const std::string& companion : companionFiles(oldName)) {
    std::string companionStem, companionSuffix;
    splitAssetName(companion, companionStem, companionSuffix);
    taken.emplace_back(name + companionSuffix, companion);
  }
  for (const auto& [target, source] : taken) {
    if (const char* problem = nameProblem(target, source); *problem) return problem;
  }
  return "";
}

}  // namespace klu::game
