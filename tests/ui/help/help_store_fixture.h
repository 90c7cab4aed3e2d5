// A help store filled from texts, for the help tests.
#pragma once

#include <string>

#include "ui/help/doc_store.h"

namespace help_test {

inline void put(klu::help::DocStore& store, const std::string& path, const std::string& text) {
  store.addFile(path, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
}

inline std::string bytesText(const klu::help::HelpBytes* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<null>");
}

}  // namespace help_test
