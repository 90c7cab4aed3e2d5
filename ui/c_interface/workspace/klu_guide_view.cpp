// The Guide pane's entries of the C interface.
#include "ui/c_interface/workspace/klu_guide_view.h"

#include <cstdio>
#include <string>

#include "ui/c_interface/c_boundary.h"
#include "ui/help/guide_view.h"

namespace {

// Null unless the view has kind 72 and really is a GuideView.
klu::GuideView* guideView(klu::View& v) { return v.kind == 72 ? dynamic_cast<klu::GuideView*>(&v) : nullptr; }

}  // namespace

extern "C" {

int klu_view_guide_progress(KLUView* view, char* buffer, int size) {
  // Stays empty for any other view, which then gives "" and 0.
  std::string text;
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::GuideView* g = guideView(v)) text = g->progressJson();
  });
  // At most size - 1 bytes are copied but the full length is returned: 120 bytes of progress in a
  // buffer of 100 copy 99 and return 120.
  if (buffer != nullptr && size > 0) std::snprintf(buffer, size_t(size), "%s", text.c_str());
  return int(text.size());
}

void klu_view_guide_set_progress(KLUView* view, const char* json, int length) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::GuideView* g = guideView(v)) g->restoreProgress(json, length);
  });
}

}
