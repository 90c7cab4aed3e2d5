// Small text helpers the checker's import rules share: the first component
// of a dotted module name.
#pragma once

#include <string_view>

namespace kelto_script {

// The text of a dotted module name up to its first "." (`a.b` gives `a`).
inline std::string_view first_component(std::string_view dotted) {
  const std::size_t dot = dotted.find('.');
  return dot == std::string_view::npos ? dotted : dotted.substr(0, dot);
}

}  // namespace kelto_script
