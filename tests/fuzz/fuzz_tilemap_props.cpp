// readProps on arbitrary text, the "props" object of a map's thing: what it
// reads, written again, must read back as the same keys and value texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "project/tilemap/property_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<klu::tilemap::Property> props;
  if (!klu::tilemap::readProps(text, props)) return 0;
  const std::string written = klu::tilemap::propsJson(props);
  std::vector<klu::tilemap::Property> again;
  if (!klu::tilemap::readProps(written, again)) abort();
  if (again.size() != props.size()) abort();
  for (size_t i = 0; i < props.size(); ++i) {
    if (again[i].json != props[i].json || again[i].type != props[i].type) abort();
  }
  klu::tilemap::Property one;
  klu::tilemap::readPropertyValue("k", text, one);
  return 0;
}
