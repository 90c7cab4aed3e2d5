// A mechanic's recorded test input (test/inputs.json) on arbitrary bytes:
// the reader never fails loudly, keeps only frames from 1 on, and names
// each held key or the mouse once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/project_settings/demo_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const klu::DemoInputs in = klu::readDemoInputs(data, size);
  for (const klu::DemoInputFrame& f : in.frames) {
    if (f.frame < 1) std::abort();
    for (const auto& key : f.keys)
      if (key.first == 0) std::abort();
    if (!f.touchesPresent && !f.touches.empty()) std::abort();
  }
  for (size_t i = 0; i < in.keyNames.size(); ++i)
    if (std::count(in.keyNames.begin(), in.keyNames.end(), in.keyNames[i]) != 1) std::abort();
  return 0;
}
