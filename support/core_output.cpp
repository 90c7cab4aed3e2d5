// Each sink is copied out under the lock and called outside it, so a sink
// may itself be replaced, or write, while it runs.
#include "support/core_output.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace klu {
namespace {

struct SinkSlot {
  std::mutex lock;
  std::shared_ptr<const CoreOutputSink> sink;

  void set(CoreOutputSink next) {
    std::shared_ptr<const CoreOutputSink> made = next ? std::make_shared<const CoreOutputSink>(std::move(next)) : nullptr;
    const std::lock_guard<std::mutex> hold(lock);
    sink = std::move(made);
  }
  std::shared_ptr<const CoreOutputSink> get() {
    const std::lock_guard<std::mutex> hold(lock);
    return sink;
  }
};

SinkSlot& outputSlot() {
  static SinkSlot slot;
  return slot;
}

SinkSlot& logSlot() {
  static SinkSlot slot;
  return slot;
}

}  // namespace

void setCoreOutputSink(CoreOutputSink sink) { outputSlot().set(std::move(sink)); }

void writeCoreOutput(std::string_view text) {
  if (std::shared_ptr<const CoreOutputSink> sink = outputSlot().get()) {
    (*sink)(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void setCoreLogSink(CoreOutputSink sink) { logSlot().set(std::move(sink)); }

void writeCoreLog(std::string_view text) {
  if (std::shared_ptr<const CoreOutputSink> sink = logSlot().get()) (*sink)(text);
}

}  // namespace klu
