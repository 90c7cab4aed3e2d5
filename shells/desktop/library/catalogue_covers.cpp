/*
 * Makes covers on a worker thread and queues them under a mutex until take swaps them out. told_
 * limits the arrival call to one per batch, while the atomic flags carry stopping and running
 * between the threads.
 */
#include "shells/desktop/library/catalogue_covers.h"

#include <utility>

namespace klshell {

CatalogueCovers::~CatalogueCovers() { stop(); }

void CatalogueCovers::stop() {
  // The worker looks at this between covers, so the join waits for the one under way. It is reset
  // afterwards, or the next worker would quit at once.
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
  stopping_ = false;
  running_ = false;
  std::lock_guard<std::mutex> lock(mutex_);
  made_.clear();
  told_ = false;
}

void CatalogueCovers::tell(const std::function<bool()>& arrived) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (told_) return;
    told_ = true;
  }
  // Called without the lock, so the callback may itself call take.
  if (arrived && arrived()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  told_ = false;
}

void CatalogueCovers::start(const std::string& resources, std::vector<CoverJob> jobs, std::function<bool()> arrived) {
  stop();
  if (jobs.empty()) return;
  running_ = true;
  worker_ = std::thread([this, resources, jobs = std::move(jobs), arrived = std::move(arrived)] {
    for (const CoverJob& job : jobs) {
      if (stopping_) break;
      MadeCover cover;
      cover.list = job.list;
      cover.id = job.entry.id;
      const std::vector<uint8_t> png = coverBytes(resources, job.entry, job.coverList);
      // An entry without a cover file keeps the cover it has, as when the lists were filled at once.
      if (png.empty()) continue;
      cover.cut = klu::home::coverThumbnail(png.data(), png.size(), cover.image);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        made_.push_back(std::move(cover));
      }
      tell(arrived);
    }
    // Cleared after the last cover is queued, so pending cannot answer false with that cover still
    // to come.
    running_ = false;
  });
}

std::vector<MadeCover> CatalogueCovers::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<MadeCover> out;
  out.swap(made_);
  told_ = false;
  return out;
}

bool CatalogueCovers::pending() {
  if (running_) return true;
  std::lock_guard<std::mutex> lock(mutex_);
  return !made_.empty();
}

void CatalogueCovers::finish() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace klshell
