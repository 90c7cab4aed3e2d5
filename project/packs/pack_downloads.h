// Download states of catalogue packs, the check of a delivered download
// against the catalogue's digests before it is registered, and the texts the
// pack lists show: status line, byte sizes and the provider line.
#pragma once

#include <cstdint>
#include <string>

#include "project/packs/pack_records.h"

namespace klu::packs {

enum DownloadFailure : uint8_t {
  kFailureOffline = 1,
  kFailureNoAnswer = 2,
  kFailureDamaged = 3,
  kFailureNotSaved = 4,
};

enum DeliverResult : uint8_t {
  kDelivered = 0,
  kDeliverDamaged = 3,
  kDeliverNotListed = 5,
};

// 0 for an unknown id, 1 for an installed pack, else its download state.
uint8_t packState(const std::string& id);
void requestDownload(const std::string& id);
void setDownloadProgress(const std::string& id, uint64_t bytesDone, uint64_t bytesTotal);
// Reasons 0 and 1 both record 1. "Not saved" also takes back the
// installation of a delivered pack: what could not be kept is not installed.
void setDownloadFailure(const std::string& id, uint8_t reason);
// Checks the bytes against the catalogue's digests and registers the pack.
uint8_t deliverDownload(const std::string& id, const uint8_t* manifest, int32_t manifestSize, const uint8_t* archive,
                        int32_t archiveSize);

std::string byteSizeText(uint64_t bytes);
std::string downloadStatusText(const Pack& pack);
std::string downloadingText(unsigned percent);
std::string downloadSizeText(const std::string& size);
std::string providerLine(const Pack& pack);
std::string byProviderText(const std::string& provider);

}  // namespace klu::packs
