// The Help pane's entries of the C interface.
#include "ui/c_interface/workspace/klu_help_view.h"

#include <string>

#include "ui/c_interface/c_boundary.h"
#include "ui/help/help_view.h"

namespace {

klu::help::HelpView* helpView(klu::View& v) {
  return v.kind == 70 ? dynamic_cast<klu::help::HelpView*>(&v) : nullptr;
}

}  // namespace

extern "C" {

void klu_view_help_open(KLUView* view, const char* path) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::help::HelpView* h = helpView(v)) h->openLink(klu::capi::text(path));
  });
}

const char* klu_view_help_page(KLUView* view) {
  // The text lives until the next call, as the header promises.
  static thread_local std::string path;
  path.clear();
  return klu::capi::onView(view, "", [&](klu::View& v) -> const char* {
    if (klu::help::HelpView* h = helpView(v)) path = h->currentPath();
    return path.c_str();
  });
}

}
