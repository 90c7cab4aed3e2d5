// Changing a project's art style: the plan of what is made again, kept and
// missing, and the change itself as one undo group.
#include <algorithm>

#include "project/art/art_files.h"
#include "project/assets/asset_registry.h"
#include "project/origin/origin_record.h"
#include "project/session/session.h"

namespace klu::art {

namespace {

// An override that says no more than the project's style and seed.
bool followsProject(const FileOverride& o, int style, uint32_t seed) {
  return style == int(kStyleGenerated) ? o.style == style && o.seed == seed : o.style == style;
}

bool hasOverride(const ArtSettings& s, const std::string& file) {
  return std::any_of(s.overrides.begin(), s.overrides.end(), [&](const FileOverride& o) { return o.file == file; });
}

}  // namespace

// Sorts the recorded files by state first and style second. Edited files are kept even if the new
// style could draw them, so a user's changes are not drawn over.
RestylePlan planRestyle(game::Session& session, const ArtSettings& art, int style, int seed) {
  RestylePlan plan;
  for (const auto& [file, digest] : art.files) {
    const int state = art.fileState(file, session.fileBytes(file));
    if (state == kEdited) {
      plan.kept.push_back(file);
      continue;
    }
    if (state == kMissing) {
      plan.missing.push_back(file);
      continue;
    }
    const Role* role = art.findRole(file);
    // A recorded file without a role cannot be drawn again and appears in none of the three lists.
    if (!role) continue;
    const int current = art.fileStyle(file);
    // Already as wanted. A new seed makes a difference only to generated pictures, so a flat file
    // stays out of the plan when just the seed changes.
    if (current == style && (style != int(kStyleGenerated) || art.fileSeed(file) == uint32_t(seed))) continue;
    if (art.canDrawFile(file, style)) {
      plan.remake.push_back(RestyleItem{file, current, current != art.style, file != role->name + ".png", role->name});
    } else {
      plan.kept.push_back(file);
    }
  }
  return plan;
}

bool changeStyle(game::Session& session, unsigned style, int seed) {
  ArtSettings s;
  if (style >= kStyleCount || !session.artSettings(s)) return false;
  // The former settings are needed after s takes the new style: the plan compares each file with
  // them, and the kept files below are recorded from them.
  const ArtSettings old = s;
  s.style = int(style);
  s.seed = uint32_t(seed);
  const RestylePlan plan = planRestyle(session, old, int(style), seed);
  std::vector<game::AssetChange> changes;
  for (const RestyleItem& item : plan.remake) {
    Picture picture;
    if (!s.drawFile(item.file, style, seed, picture)) continue;
    std::vector<uint8_t> png = encodePicture(picture);
    if (png.empty()) continue;
    const std::string digest = contentDigest(png);
    const std::vector<uint8_t>* current = session.fileBytes(item.file);
    // When the new drawing has the same bytes, no file change is added, but the digest is still
    // recorded.
    if (current && *current != png) {
      game::AssetChange bytes;
      if (replaceBytesChange(session, item.file, std::move(png), bytes)) changes.push_back(std::move(bytes));
    }
    s.setDigest(item.file, digest);
  }
  // The pictures made again follow the project from now on.
  std::vector<FileOverride> overrides;
  for (const FileOverride& o : s.overrides) {
    const bool remade = std::any_of(plan.remake.begin(), plan.remake.end(),
                                    [&](const RestyleItem& item) { return item.file == o.file; });
    if (!remade) overrides.push_back(o);
  }
  s.overrides = std::move(overrides);
  // An untouched picture the new style cannot draw stays recorded as made in the former style.
  for (const std::string& file : plan.kept) {
    // Only untouched files that were in the former project style and have no override get one
    // here. For example, when a flat project turns to pixel, a picture without house art gets an
    // override that says flat. Edited files are in plan.kept too and are passed over by the state
    // test.
    if (old.fileState(file, session.fileBytes(file)) != kUnchanged || old.fileStyle(file) != old.style ||
        hasOverride(s, file))
      continue;
    s.overrides.push_back(FileOverride{file, old.style, old.seed});
  }
  // This runs last because the new project style can make an older override redundant: a file set
  // to flat on its own needs no override once the project is flat.
  s.overrides.erase(std::remove_if(s.overrides.begin(), s.overrides.end(),
                                   [&](const FileOverride& o) { return followsProject(o, s.style, s.seed); }),
                    s.overrides.end());
  // A new seed alone is still saved, even if it alters no picture.
  if (uint32_t(old.style) == style && old.seed == uint32_t(seed) && changes.empty()) return false;
  game::AssetChange settings;
  if (!artSettingsChange(session, s, settings)) return false;
  // The settings go into the same commit as the bytes, so the recorded digests and the files
  // change together.
  changes.push_back(std::move(settings));
  game::AssetRegistry* registry = session.assets();
  return registry && registry->commit(std::move(changes), "");
}

}  // namespace klu::art
