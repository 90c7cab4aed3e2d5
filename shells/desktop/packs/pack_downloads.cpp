/*
 * Chooses the folder of downloaded packs, loads its catalogue and packs into the core's registry,
 * and fetches new ones. A download begins on the window thread, where the registry supplies
 * addresses and sizes; a worker then fills the shared Job with manifest and archive, marks it done
 * and wakes the owner. takeFinished, back on the window thread, joins the worker, delivers the
 * bytes to the registry and writes them to the folder. The catalogue travels the same way through
 * its own thread and flags. The folder choice and the catalogue clock belong to the whole process,
 * not to one object.
 */
#include "shells/desktop/packs/pack_downloads.h"

#include <chrono>
#include <climits>
#include <cstring>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/packs/pack_registration.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

constexpr char kCatalogueName[] = "Packs.json";
constexpr uint64_t kPathLimit = 4095;
constexpr uint64_t kBaseLimit = 1023;
constexpr int64_t kCatalogueInterval = 300000;  // ms between unforced catalogue fetches
// The registry takes lengths as int.
constexpr uint64_t kMostPackBytes = uint64_t(INT_MAX);

// An empty folder alone means "not found yet"; fixed tells that apart from an empty path set on
// purpose, which has to stay empty.
struct FolderChoice {
  std::mutex mutex;
  bool fixed = false;
  std::string folder;
};

FolderChoice& folderChoice() {
  static FolderChoice choice;
  return choice;
}

// When this process last started a catalogue fetch; the interval holds for
// every downloads object alike.
struct CatalogueClock {
  // The steady clock counts from an arbitrary point, so a lastStart of 0 cannot stand for "no
  // fetch yet".
  bool started = false;
  int64_t lastStart = 0;
};

CatalogueClock& catalogueClock() {
  static CatalogueClock clock;
  return clock;
}

// Steady rather than wall time, so that setting the system clock neither shortens nor stretches
// the catalogue interval.
int64_t steadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// An id from a project or a catalogue names a file of the folder, never one elsewhere.
bool isFileStem(const std::string& id) { return !id.empty() && id.find('/') == std::string::npos; }

const char* charsOf(const std::vector<uint8_t>& bytes) { return reinterpret_cast<const char*>(bytes.data()); }

// One more byte than the catalogue lists, so a longer answer still fails its
// digest as damaged without ever being kept whole.
uint64_t listedLimit(uint64_t listed) { return (listed < kMostPackBytes ? listed : kMostPackBytes) + 1; }

// Writes a delivered pack: archive first, so a manifest never stands without it.
bool keepPack(const std::string& folder, const PackDownloads::Job& job) {
  if (folder.empty()) return false;
  const std::string archive = folder + "/" + job.packId + ".keltopack";
  if (ensureFolder(folder) && writeFileSafely(archive, job.archive.data(), job.archive.size(), nullptr) &&
      writeFileSafely(folder + "/" + job.packId + ".json", job.manifest.data(), job.manifest.size(), nullptr))
    return true;
  // Reached when either write failed. Without its manifest the archive would be skipped at the
  // next start, yet readDownloadedPack would still find it, so it goes.
  removeFile(archive);
  return false;
}

int deliver(const PackDownloads::Job& job) {
  // Checked before the casts below, since a size above INT_MAX does not fit the registry's int
  // lengths.
  if (job.manifest.size() > kMostPackBytes || job.archive.size() > kMostPackBytes) return kPackDamaged;
  return klu_packs_deliver(job.packId.c_str(), job.manifest.data(), int(job.manifest.size()), job.archive.data(),
                           int(job.archive.size()));
}

}  // namespace

std::string packsFolder() {
  FolderChoice& c = folderChoice();
  std::lock_guard<std::mutex> lock(c.mutex);
  // A folder found earlier is returned as it is, so later changes of the environment have no
  // effect. While none is found the search runs again on each call.
  if (c.fixed || !c.folder.empty()) return c.folder;
  const EnvLookup env = processEnvironment();
  const std::string chosen = envText(env, "KELTO_SHELL_PACKS");
  // A path longer than 4095 bytes is treated like an unset variable, and the data folder is used.
  if (!chosen.empty() && chosen.size() <= kPathLimit) {
    c.folder = chosen;
  } else {
    const std::string data = dataFolder(env);
    if (!data.empty()) c.folder = data + "/Packs";
  }
  return c.folder;
}

void setPacksFolder(const std::string& folder) {
  FolderChoice& c = folderChoice();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.fixed = true;
  c.folder = folder;
}

int loadDownloadedCatalogue() {
  const std::string folder = packsFolder();
  if (folder.empty()) return 0;
  const std::string path = folder + "/" + kCatalogueName;
  // The size is looked at before reading, so that a file over the 4 MiB limit is turned away
  // without being loaded into memory.
  const int64_t size = fileSize(path);
  std::vector<uint8_t> bytes;
  if (size <= 0 || uint64_t(size) > kMostCatalogueBytes || !readNonEmptyFile(path, bytes)) return 0;
  return klu_packs_set_catalogue(charsOf(bytes), int(bytes.size()));
}

// The results of the catalogue calls are not looked at: a missing or refused catalogue does not
// keep the packs of the folder from being registered. The downloaded catalogue follows the shipped
// one, and the number returned counts packs only.
int registerDownloadedPacks() {
  const std::string resources = resourcesFolder();
  std::vector<uint8_t> shipped;
  if (!resources.empty() && readNonEmptyFile(resources + "/" + kCatalogueName, shipped) &&
      shipped.size() <= kMostCatalogueBytes)
    klu_packs_apply_catalogue(charsOf(shipped), int(shipped.size()));
  const std::string base = envText(processEnvironment(), "KELTO_PACKS_BASE");
  if (!base.empty() && base.size() <= kBaseLimit) klu_packs_set_base(base.c_str());
  loadDownloadedCatalogue();
  const std::string folder = packsFolder();
  return folder.empty() ? 0 : registerPacksIn(folder);
}

bool readDownloadedPack(const std::string& packId, std::vector<uint8_t>& out) {
  // Cleared first, so a refused id or an unknown folder leaves no bytes of an earlier pack in the
  // caller's buffer.
  out.clear();
  const std::string folder = packsFolder();
  if (folder.empty() || !isFileStem(packId)) return false;
  return readNonEmptyFile(folder + "/" + packId + ".keltopack", out);
}

PackDownloads::PackDownloads(std::function<void()> wake) : wake_(std::move(wake)) {}

// The stop flag has to be set before the joins, because the fetches were handed its address and
// the joins would otherwise last as long as the downloads. A worker may still call wake_ until its
// join returns, so whatever wake_ uses must outlive this object.
PackDownloads::~PackDownloads() {
  // Nobody waits for these any more: a quit never waits for a download to finish.
  stopping_ = true;
  std::vector<std::shared_ptr<Job>> jobs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs.swap(jobs_);
  }
  for (const std::shared_ptr<Job>& job : jobs) {
    if (job->thread.joinable()) job->thread.join();
  }
  if (catalogueThread_.joinable()) catalogueThread_.join();
}

void PackDownloads::post() {
  // One wake-up waits at a time; takeFinished sees everything that came before it.
  if (wake_ && !wakePending_.exchange(true)) wake_();
}

bool PackDownloads::start(const std::string& packId) {
  {
    // The lock covers the look-up only and is taken again for the insertion. No duplicate slips in
    // between, because start runs on the window thread alone.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::shared_ptr<Job>& job : jobs_) {
      if (job->packId == packId) return false;
    }
  }
  KLUPackDownload info{};
  const char* base = klu_packs_base_url();
  if (!klu_packs_download(packId.c_str(), &info) || !base || !*base || !info.archiveUrl || !*info.archiveUrl ||
      !info.manifestUrl || !*info.manifestUrl)
    return false;
  auto job = std::make_shared<Job>();
  job->packId = packId;
  job->archiveUrl = info.archiveUrl;
  job->manifestUrl = info.manifestUrl;
  job->size = info.size > 0 ? uint64_t(info.size) : 0;
  job->manifestSize = info.manifestSize > 0 ? uint64_t(info.manifestSize) : 0;
  klu_packs_set_progress(packId.c_str(), 0, job->size);
  // The thread holds its own reference to the Job, so the buffers stay alive while it writes to
  // them. The fetcher is copied, so replacing the member later does not disturb a running
  // download.
  job->thread = std::thread([this, job, fetch = fetcher] {
    job->result = fetch(job->manifestUrl, job->manifest, HttpProgress(),
                        HttpLimits{listedLimit(job->manifestSize), &stopping_});
    // The small manifest comes first; when it fails, its code becomes the result and the archive
    // is never requested.
    if (job->result == kHttpDone) {
      // The raw pointer is enough here: the enclosing thread function keeps the Job alive for as
      // long as the callback can run.
      const HttpProgress progress = [this, counted = job.get()](uint64_t received, uint64_t) {
        counted->received.exchange(received);
        post();
      };
      job->result = fetch(job->archiveUrl, job->archive, progress, HttpLimits{listedLimit(job->size), &stopping_});
    }
    // Set after the result and the buffers are complete, and before post, so that the takeFinished
    // this wakes finds the Job ready.
    job->done = true;
    post();
  });
  std::lock_guard<std::mutex> lock(mutex_);
  jobs_.push_back(std::move(job));
  return true;
}

bool PackDownloads::refreshCatalogue(bool force) {
  if (catalogueRunning_) return false;
  CatalogueClock& clock = catalogueClock();
  const int64_t now = steadyMilliseconds();
  if (!force && clock.started && now - clock.lastStart < kCatalogueInterval) return false;
  const char* base = klu_packs_base_url();
  if (!base || !*base) return false;
  // Recorded only once a base is known, so a call without one does not use up the interval. A
  // forced fetch restarts the interval too.
  clock.started = true;
  clock.lastStart = now;
  // Assigning to a std::thread that is still joinable ends the process, so an earlier thread is
  // joined first.
  if (catalogueThread_.joinable()) catalogueThread_.join();
  catalogueRunning_ = true;
  catalogueFetched_ = false;
  // The file name is appended without a separator, so the base has to bring its own closing slash.
  catalogueThread_ = std::thread([this, fetch = fetcher, url = std::string(base) + kCatalogueName] {
    catalogueResult_ = fetch(url, catalogueBytes_, HttpProgress(), HttpLimits{kMostCatalogueBytes, &stopping_});
    catalogueFetched_ = true;
    post();
  });
  return true;
}

std::vector<std::string> PackDownloads::takeFinished() {
  // Reset before anything is collected: a worker that finishes during this call then posts a new
  // wake-up instead of being missed.
  wakePending_ = false;
  const std::string folder = packsFolder();
  if (catalogueRunning_ && catalogueFetched_) {
    catalogueThread_.join();
    if (catalogueResult_ != kHttpDone) {
      // Bit 31 marks a failure and the low bits keep the code: code 1 becomes 0x80000001, or
      // 2147483649. Going through uint32_t keeps the 64-bit value positive, apart from the -1 of
      // "nothing taken yet".
      catalogueState_ = int64_t(uint32_t(catalogueResult_) | 0x80000000u);
    } else {
      catalogueState_ = klu_packs_set_catalogue(charsOf(catalogueBytes_), int(catalogueBytes_.size()));
      int keptLength = 0;
      const char* kept = klu_packs_catalogue_text(&keptLength);
      // Only a catalogue the registry took becomes the last good copy.
      if (kept && size_t(keptLength) == catalogueBytes_.size() &&
          std::memcmp(kept, catalogueBytes_.data(), catalogueBytes_.size()) == 0 && !folder.empty() &&
          ensureFolder(folder))
        writeFileSafely(folder + "/" + kCatalogueName, catalogueBytes_.data(), catalogueBytes_.size(), nullptr);
    }
    catalogueBytes_ = {};
    catalogueRunning_ = false;
  }
  std::vector<std::shared_ptr<Job>> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::shared_ptr<Job>> running;
    // Splits the list in its order, so packs are delivered in the order they were started. Those
    // still running only have their progress passed on.
    for (std::shared_ptr<Job>& job : jobs_) {
      if (job->done) {
        finished.push_back(std::move(job));
      } else {
        klu_packs_set_progress(job->packId.c_str(), job->received.load(), job->size);
        running.push_back(std::move(job));
      }
    }
    jobs_.swap(running);
  }
  std::vector<std::string> installed;
  std::vector<Result> ended;
  for (const std::shared_ptr<Job>& job : finished) {
    // The worker has at most its last post left to run, so this join is short.
    job->thread.join();
    int code = job->result;
    // Each stage runs only while the code is still 0, so the first failure is the one reported. A
    // pack the registry took but the folder could not store ends as kPackNotSaved and is missing
    // from the returned ids.
    if (code == kPackInstalled) code = deliver(*job);
    if (code == kPackInstalled && !keepPack(folder, *job)) code = kPackNotSaved;
    if (code == kPackInstalled) {
      installed.push_back(job->packId);
    } else {
      klu_packs_set_failed(job->packId.c_str(), code);
    }
    ended.push_back(Result{job->packId, code});
  }
  std::lock_guard<std::mutex> lock(mutex_);
  results_.insert(results_.end(), ended.begin(), ended.end());
  return installed;
}

int PackDownloads::resultOf(const std::string& packId) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Searched from the end, as a pack tried again has several entries and the newest counts. With
  // three results i takes 2, 1 and 0, and the unsigned index does not wrap inside the loop.
  for (size_t i = results_.size(); i-- > 0;) {
    if (results_[i].packId == packId) return results_[i].code;
  }
  return -1;
}

bool PackDownloads::busy() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return !jobs_.empty() || catalogueRunning_;
}

}  // namespace klshell
