// The worker threads a game renderer keeps for drawing bands of rows at
// once: started on first use and joined only when the renderer goes, so a
// composite starts and joins no thread of its own.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace klshell {

class BandWorkers {
 public:
  BandWorkers() = default;
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  // Runs band(k) for every k from 0 to count - 1 and returns when all have
  // run: band 0 on this thread, the others on the workers. A band no worker
  // takes (none could be started, or a web build without threads) is run
  // on this thread after its own.
  void run(int count, const std::function<void(int)>& band);
  // The workers started so far.
  size_t started() const { return threads_.size(); }

 private:
  void startUpTo(size_t wanted);
  void work();
  // The next band no one has taken, or -1; with the mutex held.
  int take();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* band_ = nullptr;
  int count_ = 0, next_ = 0, running_ = 0;
  bool stopping_ = false;
};

}  // namespace klshell
