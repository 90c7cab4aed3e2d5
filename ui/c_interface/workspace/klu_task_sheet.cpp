/*
 * Translates between the C record of a dialog and the drawn sheet. Calls pass through onSheet,
 * which finds the sheet behind the handle and runs the body on it, or gives the fallback. A shell
 * describes the sheet with klu_task_sheet_set, may move its bar, and then polls the answer and the
 * check box.
 */
#include "ui/c_interface/workspace/klu_task_sheet.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/dialogs/task_sheet.h"
#include "ui/workspace/view_factory.h"

namespace {

klu::TaskSheet* taskSheetOf(klu::View& v) {
  return v.kind == klu::kViewTaskSheet ? dynamic_cast<klu::TaskSheet*>(&v) : nullptr;
}

// The fallback serves both a handle that gives no view and a view that is no sheet. Setters return
// a dummy 0 from their bodies only because the template needs a result.
template <typename Result, typename Body>
Result onSheet(KLUView* view, Result fallback, Body&& body) {
  return klu::capi::onView(view, fallback, [&](klu::View& v) -> Result {
    klu::TaskSheet* sheet = taskSheetOf(v);
    return sheet ? body(*sheet) : fallback;
  });
}

std::string textOf(const char* text) { return text ? text : ""; }

}  // namespace

extern "C" {

void klu_task_sheet_set(KLUView* view, const KLUTaskSheetSpec* spec) {
  if (!spec) return;
  onSheet(view, 0, [&](klu::TaskSheet& s) {
    klu::TaskSheet::Spec made;
    // A number outside the known icons becomes 0, so 7 shows none; bar is treated the same way
    // with its own range.
    made.icon = spec->icon >= 0 && spec->icon <= 3 ? spec->icon : 0;
    made.title = textOf(spec->title);
    made.instruction = textOf(spec->instruction);
    made.content = textOf(spec->content);
    made.expanded = textOf(spec->expanded);
    made.expandLabel = textOf(spec->expandLabel);
    made.collapseLabel = textOf(spec->collapseLabel);
    made.startExpanded = spec->startExpanded != 0;
    made.verification = textOf(spec->verification);
    made.checked = spec->checked != 0;
    made.cancellable = spec->cancellable != 0;
    made.bar = spec->bar >= 0 && spec->bar <= 2 ? spec->bar : 0;
    // Both arrays are tested along with the index, so a null one gives a sheet without buttons, as
    // does a count of 0 or less. A null label becomes an empty one.
    for (int i = 0; i < spec->buttonCount && spec->buttonIds && spec->buttonLabels; ++i)
      made.buttons.push_back({spec->buttonIds[i], textOf(spec->buttonLabels[i])});
    s.set(made);
    return 0;
  });
}

void klu_task_sheet_set_progress(KLUView* view, int permille) {
  onSheet(view, 0, [&](klu::TaskSheet& s) {
    s.setProgress(permille);
    return 0;
  });
}

void klu_task_sheet_press(KLUView* view, int button) {
  onSheet(view, 0, [&](klu::TaskSheet& s) {
    s.press(button);
    return 0;
  });
}

int klu_task_sheet_answer(KLUView* view) {
  return onSheet(view, 0, [](klu::TaskSheet& s) { return s.answer(); });
}

int klu_task_sheet_checked(KLUView* view) {
  return onSheet(view, 0, [](klu::TaskSheet& s) { return s.checked() ? 1 : 0; });
}

}  // extern "C"
