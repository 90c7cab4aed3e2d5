// Download state moves, delivery checks and the pack list's texts.
#include "project/packs/pack_downloads.h"

#include <cstdio>

#include "project/packs/manifests.h"
#include "project/packs/pack_registry.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/sha256.h"

namespace klu::packs {

namespace {

// A registered pack the setters may move: not installed.
Pack* movablePack(const std::string& id) {
  // Null stands for both an unknown id and an installed pack, so requestDownload and
  // setDownloadProgress leave an installed pack untouched.
  Pack* pack = findPack(id);
  return pack && !pack->installed ? pack : nullptr;
}

const char* localised(const char* english) { return l10n_text(english); }

std::string filled(const char* english, unsigned bufferSize, const L10nArg& arg) {
  char buffer[512];
  if (bufferSize > sizeof buffer) bufferSize = sizeof buffer;
  // A returned length at or above the buffer size means the text was cut, so only bufferSize - 1
  // characters are taken, leaving out the terminator. `bufferSize` must be at least 1.
  const unsigned length = l10n_format(buffer, bufferSize, localised(english), &arg, 1);
  return std::string(buffer, length < bufferSize ? length : bufferSize - 1);
}

// Records the failure as well as returning it, so the pack list shows the damaged status without
// further work by the caller.
uint8_t refuseDelivery(const std::string& id) {
  setDownloadFailure(id, kFailureDamaged);
  return kDeliverDamaged;
}

}  // namespace

uint8_t packState(const std::string& id) {
  const Pack* pack = findPack(id);
  if (!pack) return kStateNone;
  return pack->installed ? uint8_t(kStateInstalled) : pack->downloadState;
}

void requestDownload(const std::string& id) {
  Pack* pack = movablePack(id);
  if (!pack || !pack->catalogue.downloadable) return;
  // A failed download may be asked for again: the old reason and byte count are cleared, and the
  // catalogue's size serves as the total until progress is reported.
  pack->downloadState = kStateDownloading;
  pack->failureReason = 0;
  pack->bytesDone = 0;
  pack->bytesTotal = pack->catalogue.size;
  ++registry().changeCount;
}

void setDownloadProgress(const std::string& id, uint64_t bytesDone, uint64_t bytesTotal) {
  Pack* pack = movablePack(id);
  if (!pack) return;
  // Progress alone moves a pack to downloading, even one that was only listed or had failed.
  pack->downloadState = kStateDownloading;
  pack->bytesDone = bytesDone;
  pack->bytesTotal = bytesTotal;
  ++registry().changeCount;
}

void setDownloadFailure(const std::string& id, uint8_t reason) {
  Pack* pack = findPack(id);
  if (!pack) return;
  if (pack->installed) {
    // An installed pack accepts no other failure, so a late network error cannot remove it. A pack
    // that cannot be downloaded again stays installed too.
    if (reason != kFailureNotSaved || !pack->catalogue.downloadable) return;
    // The pictures are released while the pack still has its files and cover id, which the next
    // lines clear.
    releasePictures(*pack);
    pack->files.clear();
    pack->coverId = 0;
    pack->installed = false;
  }
  pack->downloadState = kStateFailed;
  pack->failureReason = reason <= kFailureOffline ? uint8_t(kFailureOffline) : reason;
  ++registry().changeCount;
}

uint8_t deliverDownload(const std::string& id, const uint8_t* manifest, int32_t manifestSize, const uint8_t* archive,
                        int32_t archiveSize) {
  const Pack* listed = findPack(id);
  if (!listed || !listed->catalogue.downloadable) return kDeliverNotListed;
  // A negative size would turn into a huge one in the size_t conversions below.
  if (!manifest || !archive || manifestSize < 0 || archiveSize < 0) return refuseDelivery(id);
  // Both digests are compared before either part is parsed or registered, so bytes that differ
  // from the catalogue's go no further.
  if (sha256Hex(manifest, size_t(manifestSize)) != listed->catalogue.manifestSha256 ||
      sha256Hex(archive, size_t(archiveSize)) != listed->catalogue.sha256)
    return refuseDelivery(id);
  // Only a pack of the requested id enters: a delivery never registers a
  // mechanic or another pack.
  JsonValue object;
  Pack pack;
  if (readManifestObject(manifest, size_t(manifestSize), object) != ManifestKind::Pack ||
      jsonString(object, "id", "") != id || !readPackManifest(object, pack))
    return refuseDelivery(id);
  registerPack(std::move(pack), archive, size_t(archiveSize));
  // The outcome is read back from the registry, as an archive that could not be used shows there
  // as a pack that isn't installed. `listed` is not used after registerPack, which may change the
  // registry's packs.
  const Pack* registered = findPack(id);
  if (!registered || !registered->installed) return refuseDelivery(id);
  return kDelivered;
}

// Units are decimal: 999 gives "999 B", 1500 gives "1.5 KB", 45678 gives "46 KB" and 2500000 gives
// "2.5 MB".
std::string byteSizeText(uint64_t bytes) {
  char text[64];
  if (bytes < 1000)
    std::snprintf(text, sizeof text, "%u B", unsigned(bytes));
  else if (bytes < 10000)
    std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1000);
  else if (bytes < 1000000)
    std::snprintf(text, sizeof text, "%.0f KB", double(bytes) / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1000000);
  return text;
}

std::string downloadingText(unsigned percent) {
  return filled("Downloading\xE2\x80\xA6 {percent}%", 128, L10nArg{"percent", true, "", int64_t(percent)});
}

std::string downloadSizeText(const std::string& size) {
  return filled("Download \xC2\xB7 {size}", 512, L10nArg{"size", false, size.c_str(), 0});
}

std::string byProviderText(const std::string& provider) {
  return filled("By {provider}", 512, L10nArg{"provider", false, provider.c_str(), 0});
}

std::string downloadStatusText(const Pack& pack) {
  // Empty means there is no status to show; the failed, downloading and listed cases below apply
  // only to packs that can still be downloaded.
  if (pack.installed || !pack.catalogue.downloadable) return {};
  if (pack.downloadState == kStateFailed) {
    switch (pack.failureReason) {
      case kFailureNoAnswer:
        return localised("Couldn't download: the server didn't answer.");
      case kFailureDamaged:
        return localised("Couldn't download: the file arrived damaged.");
      case kFailureNotSaved:
        return localised("Couldn't download: Kelto couldn't save it.");
      default:
        return localised("Couldn't download: you seem to be offline.");
    }
  }
  if (pack.downloadState == kStateDownloading) {
    // An unknown total has no percentage, and this return also keeps the division below from
    // dividing by zero.
    if (pack.bytesTotal == 0) return localised("Downloading\xE2\x80\xA6");
    // In 64 bits and not capped: a server that sends more shows more.
    const uint64_t percent = pack.bytesDone <= UINT64_MAX / 100 ? pack.bytesDone * 100 / pack.bytesTotal
                                                                : pack.bytesDone / pack.bytesTotal * 100;
    // 300 of 1200 bytes gives 25. The limit only keeps the value within the unsigned parameter.
    return downloadingText(percent > UINT32_MAX ? UINT32_MAX : unsigned(percent));
  }
  return downloadSizeText(byteSizeText(pack.catalogue.size));
}

std::string providerLine(const Pack& pack) {
  std::string line = pack.provider.empty() ? std::string() : byProviderText(pack.provider);
  if (pack.license.empty()) return line;
  // The middle dot is added only after a provider, so a licence on its own starts the line without
  // a separator.
  if (!line.empty()) line += " \xC2\xB7 ";
  line += (pack.license == "CC0" || pack.licence == "CC0-1.0") ? localised("CC0 (public domain)") : pack.license;
  return line;
}

}  // namespace klu::packs
