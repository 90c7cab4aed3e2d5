// The view functions: null-checked forwards to the view base, behind
// handles that own their view or borrow one of the chrome's panes.
#include "ui/c_interface/klu_views.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/editor_views.h"
#include "ui/c_interface/workspace/settings_view_handle.h"
#include "ui/code/code_view.h"
#include "ui/files/files_view.h"
#include "ui/files/find_view.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/workspace/view_factory.h"

using klu::View;
using klu::capi::guarded;
using klu::capi::onView;
using klu::capi::viewOf;

namespace {

// Null text also sets the caller's length to 0, so a call with null and 5 becomes "" and 0 and the
// view does not read past the empty string. Text that is given keeps the length it came with and
// is not measured, so it needs no closing zero here. The length pointer must not be null.
const char* textOrEmpty(const char* utf8, unsigned* length) {
  if (utf8) return utf8;
  *length = 0;
  return "";
}

}  // namespace

extern "C" {

KLUView* klu_view_create(int kind, const KLUPlatform* platform) {
  return guarded<KLUView*>(nullptr, [&]() -> KLUView* {
    // The chrome and its overlay are made only with the chrome.
    if (kind == klu::kViewChrome || kind == klu::kViewChromeOverlay) return nullptr;
    // The view is held by a smart pointer until the handle takes it over, so it is freed if
    // attaching it fails with an exception.
    std::unique_ptr<View> view = klu::makeView(kind);
    if (!view) return nullptr;
    view->attach(kind, platform);
    // The 1 marks the handle as owner of its view, which klu_view_destroy requires before it
    // deletes anything.
    return new KLUView{view.release(), 1};
  });
}

void klu_view_destroy(KLUView* view) {
  guarded([&] {
    // A handle that only borrows its view, such as one for a pane of the chrome, is left alone, as
    // deleting it would pull the view away from its real owner.
    if (!view || !view->owned) return;
    // The view goes first because the handle holds the only pointer to it used here.
    delete view->view;
    delete view;
  });
}

void klu_view_resize(KLUView* view, float width, float height) {
  onView(view, [&](View& v) { v.setSize(width, height); });
}

void klu_view_set_system_dark(KLUView* view, int dark) {
  onView(view, [&](View& v) { v.setSystemDark(dark != 0); });
}

void klu_view_set_touch(KLUView* view, int touch) {
  onView(view, [&](View& v) { v.setTouch(touch != 0); });
}

void klu_view_set_platform(KLUView* view, unsigned platform) {
  onView(view, [&](View& v) { v.setPlatform(platform); });
}

void klu_view_set_sheet(KLUView* view, int sheet) {
  onView(view, [&](View& v) { v.setSheet(sheet != 0); });
}

float klu_view_sheet_height(KLUView* view) {
  // A view not shown as a sheet reports 0 and its height is not computed.
  return onView(view, 0.0f, [](View& v) { return v.sheet ? v.sheetHeight() : 0.0f; });
}

void klu_view_set_focused(KLUView* view, int focused) {
  onView(view, [&](View& v) { v.setFocused(focused != 0); });
}

unsigned klu_view_id(KLUView* view) { return klu_view_serial(view); }

unsigned klu_view_serial(KLUView* view) {
  return onView(view, 0u, [](View& v) { return unsigned(v.serial); });
}

int klu_view_needs_frame(KLUView* view) {
  return onView(view, 0, [](View& v) { return v.needsFrame() ? 1 : 0; });
}

const KLUFrame* klu_view_frame(KLUView* view, double now) {
  return onView<const KLUFrame*>(view, nullptr, [&](View& v) { return v.frame(now); });
}

int klu_view_event(KLUView* view, const KLUEvent* event) {
  // A null event counts as not handled and never reaches the view.
  return onView(view, 0, [&](View& v) { return event && v.handleEvent(event) ? 1 : 0; });
}

void klu_view_menu_done(KLUView* view, int requestId, int value) {
  onView(view, [&](View& v) { v.menuDone(unsigned(requestId), value); });
}

void klu_view_text_input_done(KLUView* view, int requestId, const char* text, int how) {
  // A null text becomes empty text, so the view can still match the request id and see how the
  // input ended.
  onView(view, [&](View& v) { v.textInputDone(unsigned(requestId), text ? text : "", how); });
}

void klu_view_text_input_changed(KLUView* view, const char* text, unsigned length) {
  onView(view, [&](View& v) {
    const char* live = textOrEmpty(text, &length);
    v.onTextInputChanged(live, length);
  });
}

const KLUTextState* klu_view_text_state(KLUView* view) {
  // One zeroed record stands in for "no field", so the caller can read the result without a null
  // test. It is shared by every view and must not be changed.
  static const KLUTextState kNoField{};
  const KLUTextState* state =
      onView<const KLUTextState*>(view, nullptr, [](View& v) { return v.textInputState(); });
  // Null arrives here both for a null handle and for a view that has no text state to give.
  return state ? state : &kNoField;
}

void klu_view_insert_text(KLUView* view, const char* utf8, unsigned length) {
  onView(view, [&](View& v) {
    const char* text = textOrEmpty(utf8, &length);
    v.insertText(text, length);
  });
}

void klu_view_set_composition(KLUView* view, const char* utf8, unsigned length, int start, int end) {
  onView(view, [&](View& v) {
    const char* text = textOrEmpty(utf8, &length);
    v.setMarkedText(text, length, start, end);
  });
}

void klu_view_end_composition(KLUView* view) {
  onView(view, [](View& v) { v.unmarkText(); });
}

void klu_view_set_selection(KLUView* view, unsigned start, unsigned end) {
  onView(view, [&](View& v) { v.setSelection(start, end); });
}

unsigned klu_view_text_range(KLUView* view, int start, int length, char* buffer, unsigned size) {
  // Without a buffer the size is passed as 0, whatever the caller gave, so the view is never told
  // of room that does not exist.
  return onView(view, 0u, [&](View& v) { return v.textInRange(start, length, buffer, buffer ? size : 0); });
}

int klu_view_access_build(KLUView* view) {
  return onView(view, 0, [](View& v) { return int(v.buildAccessNodes()); });
}

int klu_view_access_count(void* either) {
  return onView(either, 0, [](View& v) { return int(v.accessCount()); });
}

int klu_view_access_node(void* either, unsigned index, KLUAccessNode* out) {
  return onView(either, 0, [&](View& v) {
    // On failure `out` is not written. The bound is the current node count, so indexes from an
    // earlier build may no longer fit.
    if (!out || index >= v.accessCount()) return 0;
    *out = v.accessNode(index);
    return 1;
  });
}

int klu_view_access_find(KLUView* view, int nodeId) {
  // The null result is -1 because 0 is a valid index.
  return onView(view, -1, [&](View& v) { return v.accessIndexOf(uint32_t(nodeId)); });
}

int klu_view_access_focus(KLUView* view) {
  return onView(view, 0, [](View& v) { return int(v.accessFocusId()); });
}

int klu_view_access_act(void* either, int nodeId, unsigned action) {
  return onView(either, 0, [&](View& v) { return v.accessAction(uint32_t(nodeId), int(action)) ? 1 : 0; });
}

int klu_view_access_text(KLUView* view, char* buffer, int size) {
  return onView(view, 0, [&](View& v) {
    // A negative size must become 0 before the cast: -1 as unsigned would be 4294967295 and claim
    // a huge buffer.
    return int(v.accessText(buffer, buffer && size > 0 ? uint32_t(size) : 0));
  });
}

// Edit actions belong to the files pane, the font editor, the project
// settings views and the code editor.
int klu_view_edit_action(KLUView* view, int action) {
  return onView(view, 0, [&](View& v) {
    // A modal sheet takes all input: the document beneath it is not edited.
    if (v.hasModalElement()) return 0;
    // The files pane is asked first, and the action ends here if it takes it. Otherwise the view
    // is matched against each other kind in turn, and the first match decides the result.
    if (klu::FilesView::editAction(&v, action, nullptr)) return 1;
    // Project settings know only action 0 and action 1, and the flag passed on is true for 1. Any
    // other action gives 0 here and is not offered to the editors below.
    if (klu::ProjectSettingsView* s = klu::capi::projectSettingsOf(view))
      return (action == 0 || action == 1) && s->undoFromHost(action == 1) ? 1 : 0;
    if (klu::font::FontView* font = klu::capi::fontOf(view)) return font->editAction(action) ? 1 : 0;
    // The kind is compared before the cast, so only a view made as a code editor gets the action.
    auto* code = v.kind == klu::kViewCodeEditor ? dynamic_cast<klu::code::CodeView*>(&v) : nullptr;
    return code && code->editAction(action) ? 1 : 0;
  });
}

int klu_view_edit_state(KLUView* view) {
  return onView(view, 0, [&](View& v) {
    int state = 0;
    // The same function as in klu_view_edit_action, but with a place for the state it answers with
    // state bits. Its true result means the view was its own, so a state of 0 is also returned as
    // it stands.
    if (klu::FilesView::editAction(&v, 0, &state)) return state;
    if (klu::ProjectSettingsView* s = klu::capi::projectSettingsOf(view)) return s->undoState();
    if (klu::font::FontView* font = klu::capi::fontOf(view)) return font->editState();
    auto* code = v.kind == klu::kViewCodeEditor ? dynamic_cast<klu::code::CodeView*>(&v) : nullptr;
    return code ? code->stateBits() : 0;
  });
}

void klu_view_paste_text(KLUView* view, const char* text, unsigned length) {
  onView(view, [&](View& v) {
    const char* pasted = textOrEmpty(text, &length);
    v.pasteText(pasted, length);
  });
}

void klu_view_find_set(KLUView* view, const char* query, const char* replacement, unsigned flags) {
  onView(view, [&](View& v) {
    auto* find = dynamic_cast<klu::FindView*>(&v);
    if (!find) return;
    find->options.query = query ? query : "";
    find->replacement = replacement ? replacement : "";
    // Bit 0 is match case and bit 1 is whole words, so flags of 3 turn on both. A bit that is not
    // set turns its option off: each call replaces the whole search, and a null query or
    // replacement becomes empty.
    find->options.matchCase = flags & 1;
    find->options.wholeWords = (flags & 2) != 0;
    // Only layout and drawing are asked for here; the search is left to run when its results are
    // needed.
    find->relayout = find->redraw = 1;
  });
}

int klu_view_find_count(KLUView* view) {
  return onView(view, 0, [](View& v) {
    auto* find = dynamic_cast<klu::FindView*>(&v);
    if (!find) return 0;
    // The key of the present options is compared with that of the last search, so the count fits
    // what klu_view_find_set just stored, even before a frame is drawn. Asking again with the same
    // options does not search twice.
    if (find->currentKey() != find->searchKey) find->runSearch();
    return int(find->results.total);
  });
}

namespace {
// The functions below share this lookup and test its result themselves, since null stands for a
// null handle as well as for a view of another class.
klu::NewAssetSheet* newAssetSheetOf(KLUView* view) {
  View* v = viewOf(view);
  return v ? dynamic_cast<klu::NewAssetSheet*>(v) : nullptr;
}
}  // namespace

void klu_view_new_asset_reset(KLUView* view, const char* spec) {
  if (klu::NewAssetSheet* sheet = newAssetSheetOf(view)) sheet->reset(spec);
}

int klu_view_new_asset_next_request(KLUView* view, KLUNewAssetEvent* out) {
  klu::NewAssetSheet* sheet = newAssetSheetOf(view);
  // The text must outlive this call, so it is kept per thread. The next request taken on the same
  // thread replaces it, even one from another sheet.
  thread_local std::string text;
  std::pair<int, std::string> request;
  // The order of the tests matters: nextRequest comes last, so a null `out` does not take a
  // request off the sheet and lose it.
  if (!sheet || !out || !sheet->nextRequest(request)) return 0;
  text = std::move(request.second);
  out->kind = request.first;
  // Only a request of kind 1 carries made files. A count of 3 means klu_view_new_asset_made_file
  // can be asked for indexes 0, 1 and 2; other kinds report 0 even if the sheet still holds files.
  out->madeCount = request.first == 1 ? int32_t(sheet->madeFiles.size()) : 0;
  out->text = text.c_str();
  return 1;
}

const char* klu_view_new_asset_made_file(KLUView* view, unsigned index) {
  klu::NewAssetSheet* sheet = newAssetSheetOf(view);
  // The path belongs to the sheet's list, so copy it before the sheet makes files again or is
  // destroyed.
  return sheet && index < sheet->madeFiles.size() ? sheet->madeFiles[index].c_str() : nullptr;
}

int klu_view_new_asset_create(KLUView* view) {
  klu::NewAssetSheet* sheet = newAssetSheetOf(view);
  return sheet && sheet->create() ? 1 : 0;
}

int klu_view_new_asset_set_name(KLUView* view, const char* name) {
  klu::NewAssetSheet* sheet = newAssetSheetOf(view);
  if (!sheet) return 0;
  sheet->setName(name ? name : "");
  // The name is set whatever the result. 1 means the sheet has no complaint about it; 0 means it
  // has a message, or that the view is no such sheet.
  return sheet->nameMessage.empty() ? 1 : 0;
}

}  // extern "C"
