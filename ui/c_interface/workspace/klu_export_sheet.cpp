/*
 * Passes the shell's export mode, job status, share offer and game name to an ExportSheet. Each
 * call first checks that the handle's view is such a sheet, and the setters do nothing when it is
 * not.
 */
#include "ui/c_interface/workspace/klu_export_sheet.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/export/export_sheet.h"
#include "ui/workspace/view_factory.h"

namespace {

// The kind is compared first, so the cast is tried only on a view that says it is an export sheet.
klu::ExportSheet* exportSheetOf(klu::View& v) {
  return v.kind == klu::kViewExport ? dynamic_cast<klu::ExportSheet*>(&v) : nullptr;
}

template <typename Body>
void onSheet(KLUView* view, Body&& body) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::ExportSheet* sheet = exportSheetOf(v)) body(*sheet);
  });
}

}  // namespace

extern "C" {

void klu_export_sheet_set_mode(KLUView* view, int mode) {
  onSheet(view, [&](klu::ExportSheet& s) { s.applyMode(mode); });
}

void klu_export_sheet_set_status(KLUView* view, unsigned status, const char* text) {
  onSheet(view, [&](klu::ExportSheet& s) { s.setStatus(status, text); });
}

int klu_export_sheet_mode(KLUView* view) {
  return klu::capi::onView(view, 0, [](klu::View& v) {
    klu::ExportSheet* s = exportSheetOf(v);
    // 0 is also the web mode, so the result alone does not tell a web sheet from another kind of
    // view.
    return s ? int(s->mode) : 0;
  });
}

void klu_export_sheet_set_share(KLUView* view, int offer) {
  onSheet(view, [&](klu::ExportSheet& s) { s.setShare(offer != 0); });
}

void klu_export_sheet_set_game_name(KLUView* view, const char* name) {
  onSheet(view, [&](klu::ExportSheet& s) {
    s.gameName = name ? name : "";
    s.relayout = s.redraw = 1;
  });
}

}  // extern "C"
