// The saved layouts and workspaces documents on arbitrary bytes: whatever is
// read leaves every layout valid, and a document that reads is written back
// to a text that reads again and writes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/workspace/workspace_layouts.h"

namespace {

std::string layoutsText(klu::WorkspaceLayouts& w, bool workspaces) {
  klu::LayoutText t(w.allocator);
  if (workspaces)
    w.workspacesJson(t.writer);
  else
    w.layoutsJson(t.writer);
  return t.text();
}

void checkValid(const klu::Layout& l) {
  if (!l.root || l.paneCount() < 1 || l.paneCount() > int(klu::kLayoutMaxPanes)) std::abort();
  if (l.focused && !l.findPane(l.focused)) std::abort();
  if (l.maximized && !l.findPane(l.maximized)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* text = reinterpret_cast<const char*>(data);
  for (bool workspaces : {false, true}) {
    klu::WorkspaceLayouts w;
    w.init(nullptr);
    bool read = workspaces ? w.readWorkspacesJson(text, int(size)) : w.readLayoutsJson(text, int(size));
    for (unsigned s = 0; s < klu::kWorkspaceSlots; ++s) {
      checkValid(w.own[s]);
      checkValid(w.remembered[s]);
    }
    if (read) {
      std::string once = layoutsText(w, workspaces);
      klu::WorkspaceLayouts again;
      again.init(nullptr);
      bool readAgain = workspaces ? again.readWorkspacesJson(once.data(), int(once.size()))
                                  : again.readLayoutsJson(once.data(), int(once.size()));
      if (!readAgain || layoutsText(again, workspaces) != once) std::abort();
      again.release();
    }
    w.release();
  }
  return 0;
}
