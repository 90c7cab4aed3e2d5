// The sink is copied out under the lock and called outside it, so a sink
// may itself be replaced, or write, while it runs.
#include "support/core_output.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace klu {
namespace {

struct CoreOutput {
  std::mutex lock;
  std::shared_ptr<const CoreOutputSink> sink;
};

CoreOutput& coreOutput() {
  static CoreOutput output;
  return output;
}

}  // namespace

void setCoreOutputSink(CoreOutputSink sink) {
  CoreOutput& output = coreOutput();
  std::shared_ptr<const CoreOutputSink> next =
      sink ? std::make_shared<const CoreOutputSink>(std::move(sink)) : nullptr;
  const std::lock_guard<std::mutex> hold(output.lock);
  output.sink = std::move(next);
}

void writeCoreOutput(std::string_view text) {
  CoreOutput& output = coreOutput();
  std::shared_ptr<const CoreOutputSink> sink;
  {
    const std::lock_guard<std::mutex> hold(output.lock);
    sink = output.sink;
  }
  if (sink) {
    (*sink)(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace klu
