// Asset packs from the maker's catalogue: the folder of downloaded packs,
// handing them and the last good catalogue to the core's pack registry at
// start, and the downloads themselves, fetched on worker threads and handed
// to the registry on the window thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shells/platform/services/http_curl.h"

namespace klshell {

// The downloaded packs' folder: the one setPacksFolder fixed, else
// KELTO_SHELL_PACKS, else the data folder + "/Packs"; empty when none is
// known. Kept once found. The folder is made only when a file goes in.
std::string packsFolder();
// From now on packsFolder answers exactly this, the empty path included
// (then no pack is read from or saved to a folder).
void setPacksFolder(const std::string& folder);
// The shipped catalogue, the base override of KELTO_PACKS_BASE, the last good
// catalogue, then every downloaded pack with its manifest; the number of
// packs the registry accepted.
int registerDownloadedPacks();
// The packs folder's Packs.json handed to the registry; its count, 0 without one.
int loadDownloadedCatalogue();
// The pack's archive from the packs folder; true when it read and is not empty.
bool readDownloadedPack(const std::string& packId, std::vector<uint8_t>& out);

// A catalogue is a list of packs; one this large is no catalogue.
inline constexpr uint64_t kMostCatalogueBytes = uint64_t(4) << 20;

// Outcome codes of a download.
enum PackOutcome : int {
  kPackInstalled = 0,
  kPackOffline = 1,
  kPackNoAnswer = 2,
  kPackDamaged = 3,
  kPackNotSaved = 4,
  kPackNotListed = 5,
};

class PackDownloads {
 public:
  using Fetcher = std::function<int(const std::string& url, std::vector<uint8_t>& out, const HttpProgress& progress,
                                    const HttpLimits& limits)>;
  struct Job {
    std::string packId, archiveUrl, manifestUrl;
    uint64_t size = 0, manifestSize = 0;
    std::atomic<uint64_t> received{0};
    std::atomic<bool> done{false};
    int result = 0;
    std::vector<uint8_t> manifest, archive;
    std::thread thread;
  };
  struct Result {
    std::string packId;
    int code = 0;
  };

  // `wake` runs on a worker thread when there is news for takeFinished;
  // empty: the owner polls.
  explicit PackDownloads(std::function<void()> wake);
  // Gives up the fetches under way and waits for their threads.
  ~PackDownloads();
  PackDownloads(const PackDownloads&) = delete;
  PackDownloads& operator=(const PackDownloads&) = delete;

  // All on the window thread.
  // False when this pack downloads already or the catalogue lists no download of it.
  bool start(const std::string& packId);
  // False while a fetch runs, without a base, and (unless forced) within five
  // minutes of the last one this process started.
  bool refreshCatalogue(bool force);
  // Hands finished work to the registry and keeps delivered packs in the
  // folder; the ids installed since the last call, in the order they were started.
  std::vector<std::string> takeFinished();
  // The code of the pack's latest finished download; -1 for none.
  int resultOf(const std::string& packId) const;
  // -1 before a catalogue fetch was taken; then the registry's count, or the
  // fetch's code with bit 31 set when it failed.
  int64_t catalogueState() const { return catalogueState_; }
  // A download is listed or a catalogue fetch is not yet taken.
  bool busy() const;

  Fetcher fetcher = httpGet;

 private:
  void post();

  std::function<void()> wake_;
  std::atomic<bool> wakePending_{false};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Job>> jobs_;
  std::vector<Result> results_;
  std::thread catalogueThread_;
  std::atomic<bool> catalogueRunning_{false}, catalogueFetched_{false};
  int catalogueResult_ = 0;
  std::vector<uint8_t> catalogueBytes_;
  int64_t catalogueState_ = -1;
};

}  // namespace klshell
