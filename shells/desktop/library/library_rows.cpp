/*
 * Builds the home's project list in a fixed order: the open unsaved project, the kept unsaved
 * ones, the recents, then the library projects not already shown as recent. Rows with a path get
 * their cover through the shared CoverCache, unless the path is missing, and are entered in
 * rowPaths so that an id can be turned back into its path.
 */
#include "shells/desktop/library/library_rows.h"

#include <cstdio>

#include "shells/desktop/library/library_catalogues.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klshell {

namespace {

std::string translated(const char* english) { return l10n_text(english); }

// The cover is asked for first, because damaged() reports what the last cover read of that path
// found. A stamp of 0 means the caller has no modification time to offer.
void addCover(LibraryRow& row, CoverCache& covers, uint64_t stamp = 0) {
  row.cover = stamp ? covers.coverFor(row.path, stamp) : covers.coverFor(row.path);
  if (covers.damaged(row.path)) row.flags |= kRowDamaged;
}

}  // namespace

std::string rowIdFor(const std::string& path) {
  // The path is normalised before hashing, so different spellings of one absolute path share an
  // id.
  const uint64_t h = klu::fnv1a64(path.empty() ? path : normalPath(path), 0x14650fb0739d0383ull);
  char id[24];
  std::snprintf(id, sizeof id, "p%016llx", static_cast<unsigned long long>(h));
  return id;
}

std::vector<LibraryRow> libraryRows(const RowSources& sources, CoverCache& covers,
                                    std::map<std::string, std::string>& rowPaths, const EnvLookup& env) {
  std::vector<LibraryRow> rows;
  // This row has no path: its cover comes from the caller, and it never enters rowPaths.
  if (sources.open) {
    LibraryRow row;
    row.id = "unsaved:" + sources.open->projectId;
    row.title = sources.open->name;
    const bool kept = findUnsavedProject(sources.unsavedFolder, sources.open->projectId, nullptr);
    // A project that is kept on disk or changed gets 8 | 32 = 40; an untouched one gets only 8.
    row.flags = kept || sources.open->changed ? kRowUnsaved | kRowWorthKeeping : kRowUnsaved;
    row.cover = sources.open->cover;
    rows.push_back(std::move(row));
  }
  for (const UnsavedProject& kept : listUnsavedProjects(sources.unsavedFolder)) {
    // The open project already has the first row, and a second would repeat its id.
    if (sources.open && kept.id == sources.open->projectId) continue;
    // A kept project shows the picture its package holds, after a restart too.
    LibraryRow row{"unsaved:" + kept.id, kept.name, "", kRowUnsaved | kRowWorthKeeping, kept.path, {}};
    addCover(row, covers);
    rows.push_back(std::move(row));
  }
  const std::vector<LibraryEntry> library = listLibrary(sources.libraryFolder);
  const std::vector<std::string> recents = loadRecents(sources.prefs);
  for (const std::string& recent : recents) {
    LibraryRow row{rowIdFor(recent), projectNameFromPath(recent), "", kRowRecent, normalPath(recent), {}};
    // A recent project that is gone stays listed, flagged as missing, with no subtitle or cover.
    if (pathExists(recent)) {
      for (const LibraryEntry& e : library)
        if (samePath(e.path, recent)) row.flags |= kRowInLibrary;
      row.subtitle = isDirectory(recent) ? translated("Folder") : placeLabel(recent, sources.libraryFolder, env);
      addCover(row, covers);
    } else {
      row.flags |= kRowMissing;
    }
    rows.push_back(std::move(row));
  }
  for (const LibraryEntry& e : library) {
    // Compared with samePath, as the recents may spell the same place differently.
    bool recent = false;
    for (const std::string& r : recents) recent = recent || samePath(e.path, r);
    if (recent) continue;
    LibraryRow row{rowIdFor(e.path), e.name, translated(e.isFolder ? "Folder" : "On This Computer"), kRowInLibrary, e.path, {}};
    // The listing has just read the modification time, so it is passed on.
    addCover(row, covers, e.modified);
    rows.push_back(std::move(row));
  }
  for (const LibraryRow& row : rows)
    if (!row.path.empty()) rowPaths[row.id] = row.path;
  return rows;
}

}  // namespace klshell
