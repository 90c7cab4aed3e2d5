// Registering a manifest: a whole new record built apart from the registry,
// which enters it in one step together with the removal of the record of the
// same id it replaces.
#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"

namespace klu::packs {

namespace {

// The digest check comes before any picture is added or record removed, so a refusal leaves the
// registry as it was. Without an archive no files are imported.
bool registerMechanic(mechanics::Mechanic&& mechanic, const uint8_t* archive, size_t archiveSize) {
  if (archive && archiveSize != 0) mechanic.filesRead = importArchive(archive, archiveSize, mechanic.archiveFiles);
  if (mechanic.filesRead && !digestsMatch(mechanic)) return false;
  if (const PackFile* cover = findMechanicFile(mechanic, "cover.png")) mechanic.coverId = addCoverPicture(cover->bytes);
  Registry& r = registry();
  for (size_t i = 0; i < r.mechanics.size(); ++i) {
    if (r.mechanics[i].id != mechanic.id) continue;
    // Done before the erase, because the record being erased holds the picture's id.
    removePicture(r.mechanics[i].coverId);
    r.mechanics.erase(r.mechanics.begin() + std::ptrdiff_t(i));
    // One match is enough: each registration removes the earlier record of its id, so there is no
    // second. Erasing has also shifted the indexes.
    break;
  }
  insertMechanic(std::move(mechanic));
  ++r.changeCount;
  return true;
}

}  // namespace

// An archive that can't be read doesn't stop the registration; the pack is then entered as not
// installed.
void registerPack(Pack&& pack, const uint8_t* archive, size_t archiveSize) {
  if (archive && archiveSize != 0) pack.installed = importArchive(archive, archiveSize, pack.files);
  if (pack.installed) makePictures(pack);
  pack.downloadState = pack.installed ? kStateInstalled : kStateNone;
  Registry& r = registry();
  const int32_t index = findPackIndex(pack.id);
  if (index >= 0) {
    Pack& old = r.packs[size_t(index)];
    // The old entry's catalogue data outlives the replacement, but its contents text is used only
    // when the new pack brings none.
    pack.catalogue = old.catalogue;
    if (pack.contentsText.empty()) pack.contentsText = old.contentsText;
    if (!pack.installed && old.catalogue.downloadable) {
      // An old state of "installed" would show the new, unread pack as installed.
      const bool restart = old.downloadState == kStateNone || old.downloadState == kStateInstalled;
      // Another old state, such as a download under way, is kept, though its progress and failure
      // reason start over below.
      pack.downloadState = restart ? uint8_t(kStateDownloadable) : old.downloadState;
      pack.failureReason = 0;
      pack.bytesDone = 0;
      pack.bytesTotal = 0;
    }
    // old refers into r.packs and dangles after the erase, so everything needed from it is read or
    // released first.
    releasePictures(old);
    r.packs.erase(r.packs.begin() + index);
  }
  insertPack(std::move(pack));
  ++r.changeCount;
}

bool loadManifest(const uint8_t* manifest, size_t manifestSize, const uint8_t* archive, size_t archiveSize) {
  JsonValue object;
  switch (readManifestObject(manifest, manifestSize, object)) {
    case ManifestKind::Pack: {
      Pack pack;
      if (!readPackManifest(object, pack)) return false;
      // Reports success even if the archive was unreadable, whereas a mechanic can still be
      // refused for its digests.
      registerPack(std::move(pack), archive, archiveSize);
      return true;
    }
    case ManifestKind::Mechanic: {
      mechanics::Mechanic mechanic;
      if (!readMechanicManifest(object, mechanic)) return false;
      return registerMechanic(std::move(mechanic), archive, archiveSize);
    }
    case ManifestKind::Rejected:
      break;
  }
  return false;
}

}  // namespace klu::packs
