// Reading a KLUChrome back through its C interface: the layouts document
// and the first pane of a kind, for tests that drive it as the shell does.
#pragma once

#include <string>

#include "ui/c_interface/workspace/klu_chrome.h"

namespace chrome_probe {

inline std::string layoutsJson(KLUChrome* c) {
  unsigned n = klu_chrome_layouts_json(c, nullptr, 0);
  std::string s(n + 1, '\0');
  klu_chrome_layouts_json(c, s.data(), n + 1);
  s.resize(n);
  return s;
}

inline KLUPaneFrame paneOfKind(KLUChrome* c, int kind) {
  KLUPaneFrame f{};
  for (int i = 0; i < klu_chrome_pane_count(c); ++i)
    if (klu_chrome_pane(c, unsigned(i), &f) && f.kind == kind) return f;
  return KLUPaneFrame{};
}

}  // namespace chrome_probe
