// A layout's document as a std::string, and reading one from a string, for tests.
#pragma once

#include <string>

#include "support/arena.h"
#include "ui/workspace/layout.h"

namespace klu {

inline std::string layoutText(const Layout& l) {
  LayoutText t(l.allocator);
  l.toJson(t.writer);
  return std::string(t.writer.data ? t.writer.data : "", t.writer.length);
}

inline bool readLayoutText(Layout& l, const std::string& text) {
  Arena arena;
  const JsonNode* doc = json_node_parse(text.data(), int(text.size()), &arena);
  return doc && l.fromJson(doc);
}

}  // namespace klu
