// The covers of the catalogues' starters, games and snippets, read and cut to
// the home's size on a thread of their own, so that the window's first frame
// waits for none of them; the home takes them on the window's thread as they come.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "project/covers/cover_picture.h"
#include "shells/desktop/library/library_catalogues.h"

namespace klshell {

struct CoverJob {
  int list = 0;       // the home's list the entry is in
  int coverList = 0;  // where its cover is read from, as coverBytes names it
  CatalogueEntry entry;
};

struct MadeCover {
  int list = 0;
  std::string id;
  bool cut = false;  // false: no cover file, or one that does not decode
  klu::home::CoverImage image;
};

class CatalogueCovers {
 public:
  CatalogueCovers() = default;
  ~CatalogueCovers();
  CatalogueCovers(const CatalogueCovers&) = delete;
  CatalogueCovers& operator=(const CatalogueCovers&) = delete;

  // Stops covers under way, then makes these in order. `arrived` is called on
  // the worker's thread when covers wait to be taken, once until they are
  // (again at the next cover when it answers false: the word did not get through).
  void start(const std::string& resources, std::vector<CoverJob> jobs, std::function<bool()> arrived);
  // The covers made since the last call, in order.
  std::vector<MadeCover> take();
  // Whether covers are still being made or wait to be taken.
  bool pending();
  // Blocks until every cover is made.
  void finish();
  // Ends the making of covers; those not taken are dropped.
  void stop();

 private:  void tell(const std::function<bool()>& arrived);

  std::thread worker_;
  std::mutex mutex_;
  std::vector<MadeCover> made_;
  bool told_ = false;  // `arrived` was called for what waits
  std::atomic<bool> stopping_{false};
  std::atomic<bool> running_{false};
};

}  // namespace klshell
