// The code editor's functions: null-checked forwards to the code view of a
// handle, doing nothing for a view of another kind.
#include "ui/c_interface/editors/klu_code_view.h"

#include <string_view>

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/settings_view_handle.h"
#include "ui/code/code_view.h"
#include "ui/project_settings/project_settings_view.h"

using klu::code::CodeView;

namespace {

// The kind is compared before the cast, and a mismatch in either gives the fallback. The null
// handle and exceptions are dealt with by onView, so a body may assume a live CodeView.
template <typename Result, typename Body>
Result onCode(KLUView* handle, Result fallback, Body&& body) noexcept {
  return klu::capi::onView(handle, fallback, [&](klu::View& v) -> Result {
    CodeView* code = v.kind == 1 ? dynamic_cast<CodeView*>(&v) : nullptr;
    return code ? body(*code) : fallback;
  });
}

template <typename Body>
void onCode(KLUView* handle, Body&& body) noexcept {
  // The three arguments select the overload with a result, so this does not call itself. The 0
  // exists only to give that overload a value to return.
  onCode(handle, 0, [&](CodeView& v) {
    body(v);
    return 0;
  });
}

// A null text becomes an empty view whatever the length says, so the length is never applied to a
// null pointer.
std::string_view textOf(const char* text, unsigned length) { return text ? std::string_view(text, length) : std::string_view(); }

}  // namespace

extern "C" {

void klu_view_code_set_text(KLUView* view, const char* text, unsigned length) {
  onCode(view, [&](CodeView& v) { v.setText(textOf(text, length)); });
}

void klu_view_code_replace_text(KLUView* view, const char* text, unsigned length) {
  onCode(view, [&](CodeView& v) { v.replaceText(textOf(text, length)); });
}

unsigned klu_view_code_text(KLUView* view, char* buffer, unsigned size) {
  return onCode(view, 0u, [&](CodeView& v) {
    const std::string text = v.text();
    // A null buffer makes this a pure size query. The full length is returned even after a cut, so
    // a result above size tells the shell that the text is incomplete.
    klu::capi::copyCutAtCharacter(text.data(), text.size(), buffer, buffer ? size : 0);
    return unsigned(text.size());
  });
}

unsigned klu_view_code_selection(KLUView* view, char* buffer, unsigned size) {
  return onCode(view, 0u, [&](CodeView& v) {
    // An empty selection gives 0, the same result as a null handle or another kind of view.
    const std::string text = v.buffer.selectedText();
    klu::capi::copyCutAtCharacter(text.data(), text.size(), buffer, buffer ? size : 0);
    return unsigned(text.size());
  });
}

void klu_view_code_paste(KLUView* view, const char* text, unsigned length) {
  onCode(view, [&](CodeView& v) { v.paste(textOf(text, length)); });
}

void klu_view_code_go_to(KLUView* view, int line, int column) {
  onCode(view, [&](CodeView& v) { v.goToLine(line, column); });
}

void klu_view_code_set_module(KLUView* view, const char* name) {
  onCode(view, [&](CodeView& v) { v.setModuleName(name ? name : "main"); });
}

void klu_view_file_changed(KLUView* view, const char* path, const uint8_t* bytes, unsigned length) {
  if (!path) return;
  onCode(view, [&](CodeView& v) {
    // setProjectFile gets a C string, while the shell's bytes come with a length and no promised
    // terminator; the copy supplies the NUL.
    const std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
    // Null and empty differ here: null bytes pass nullptr, meaning removed, while non-null bytes
    // with length 0 pass "", a file that exists and is empty.
    v.setProjectFile(path, bytes ? text.c_str() : nullptr);
  });
}

int klu_view_set_settings_text(KLUView* view, const char* text, unsigned length) {
  // Three outcomes are kept apart: 1 and 0 are the settings view's own answer, and -1 means there
  // is no such view or that it threw.
  const int settingsRead = klu::capi::guarded(-1, [&] {
    klu::ProjectSettingsView* s = klu::capi::projectSettingsOf(view);
    return s ? (s->setSettingsText(text, text ? length : 0) ? 1 : 0) : -1;
  });
  // A 0 must return here as well, since it is a real answer about the text. Only -1 goes on to the
  // code editor.
  if (settingsRead >= 0) return settingsRead;
  return onCode(view, 0, [&](CodeView& v) { return v.setSettingsText(textOf(text, length)) ? 1 : 0; });
}

double klu_view_code_wake_time(KLUView* view) {
  return onCode(view, 0.0, [](CodeView& v) { return v.nextWakeTime(); });
}

unsigned klu_view_code_revision(KLUView* view) {
  return onCode(view, 0u, [](CodeView& v) { return unsigned(v.buffer.revision); });
}

int klu_view_code_state(KLUView* view) {
  return onCode(view, 0, [](CodeView& v) { return v.stateBits(); });
}

int klu_view_code_color_chosen(KLUView* view, int requestId, unsigned rgba, int flags) {
  // Only bit 0 of flags is passed on: flags 3 counts the alpha byte, flags 2 does not.
  return onCode(view, 0, [&](CodeView& v) { return v.colourChosen(requestId, rgba, flags & 1) ? 1 : 0; });
}

void klu_view_code_color_cancelled(KLUView* view, int requestId) {
  onCode(view, [&](CodeView& v) { v.colourCancelled(requestId); });
}

// This takes no handle: the setting is shared by the code views instead of belonging to one.
void klu_set_colour_dialog_available(int available) { klu::code::setColourDialogAvailable(available != 0); }

}  // extern "C"
