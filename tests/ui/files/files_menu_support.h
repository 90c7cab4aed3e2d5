// The files pane's context menu as its texts, a disabled row marked with a
// leading "-", for the files pane tests.
#pragma once

#include <string>
#include <vector>

#include "ui/files/files_view.h"

namespace klu::testing {

inline std::vector<std::string> menuTexts(FilesView& view, const std::string& path) {
  view.openContextMenu(path, 10, 10);
  const KLUFrame* f = view.frame(1);
  std::vector<std::string> out;
  for (uint32_t i = 0; i < f->menuRowCount; ++i)
    out.push_back(std::string(f->menuRows[i].flags & 1 ? "" : "-") + f->menuRows[i].label);
  view.menuDone(f->menuRequest, 0);
  return out;
}

}  // namespace klu::testing
