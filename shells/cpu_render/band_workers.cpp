/*
 * Shares the bands of one picture between the calling thread and lasting workers. The caller
 * publishes the band function and count under the mutex, wakes the workers and draws band 0; then
 * both sides claim bands through the same counter until none is left.
 */
#include "shells/cpu_render/band_workers.h"

#include <system_error>

namespace klshell {

BandWorkers::~BandWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandWorkers::startUpTo(size_t wanted) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)wanted;  // a web build without threads: this thread draws every band
#else
  while (threads_.size() < wanted) {
    try {
      threads_.emplace_back(&BandWorkers::work, this);
    } catch (const std::system_error&) {
      return;  // no thread to be had: the caller draws the bands left
    }
  }
#endif
}

int BandWorkers::take() {
  if (next_ >= count_) return -1;
  ++running_;
  return next_++;
}

void BandWorkers::run(int count, const std::function<void(int)>& band) {
  if (count <= 1) {
    if (count == 1) band(0);
    return;
  }
  startUpTo(size_t(count - 1));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    band_ = &band;
    count_ = count;
    // Band 0 belongs to the caller, so claiming starts at 1.
    next_ = 1;
  }
  wake_.notify_all();
  band(0);
  std::unique_lock<std::mutex> lock(mutex_);
  for (int k = take(); k >= 0; k = take()) {
    lock.unlock();
    band(k);
    lock.lock();
    --running_;
  }
  // The workers call through a pointer to the caller's function, so returning before the last has
  // finished would leave it dangling.
  done_.wait(lock, [this] { return running_ == 0; });
  band_ = nullptr;
  count_ = next_ = 0;
}

void BandWorkers::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || next_ < count_; });
    if (stopping_) return;
    const int k = take();
    const std::function<void(int)>* band = band_;
    lock.unlock();
    (*band)(k);
    lock.lock();
    if (--running_ == 0) done_.notify_all();
  }
}

}  // namespace klshell
