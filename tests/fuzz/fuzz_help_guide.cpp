// The Guide reading an arbitrary guide document and then an arbitrary
// progress record (split where the input's first byte says): a refused
// document leaves the built-in guide, every flag lies within the steps,
// the current step is a step, and the progress it writes reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/help/guide_view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t split = size > 1 ? 1 + data[0] * (size - 1) / 256 : 1;
  const char* text = reinterpret_cast<const char*>(data);
  klu::GuideView view;
  view.attach(72, nullptr);
  view.setSystemDark(0);
  view.setSize(360, 500);
  const bool read = view.readGuide(text + 1, int(split - 1));
  if (!read && view.steps.size() != 4) abort();
  view.restoreProgress(text + split, int(size - split));
  if (view.done.size() != view.steps.size() || view.current >= view.steps.size()) abort();
  view.frame(0);
  const std::string record = view.progressJson();
  klu::GuideView again;
  if (read) again.readGuide(text + 1, int(split - 1));
  again.restoreProgress(record.data(), int(record.size()));
  if (again.progressJson() != record) abort();
  return 0;
}
