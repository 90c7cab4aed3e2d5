/*
 * Lets a shell drive the project settings views through plain C functions. Each call turns its
 * handle into a view with projectSettingsOf, which yields null for a handle of another kind, and
 * then forwards to one method of that view. Text and requests flow outwards as return values or
 * copies, and commands, scripts and the name flow inwards. Nothing is kept here between calls; the
 * state lives in the view.
 */
#include "ui/c_interface/workspace/klu_project_settings.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/settings_view_handle.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/workspace/view_factory.h"

namespace klu::capi {

// Three view kinds share one class, so the kind is checked first and the cast then confirms the
// object's real type. Callers must test for null.
ProjectSettingsView* projectSettingsOf(const void* handle) {
  View* v = viewOf(handle);
  if (!v) return nullptr;
  if (v->kind != kViewProjectSettings && v->kind != kViewProjectPacks && v->kind != kViewMechanics) return nullptr;
  return dynamic_cast<ProjectSettingsView*>(v);
}

}  // namespace klu::capi

using klu::capi::guarded;
using klu::capi::projectSettingsOf;

extern "C" {

unsigned klu_view_settings_text(KLUView* view, char* buffer, unsigned size) {
  return guarded(0u, [&]() -> unsigned {
    klu::ProjectSettingsView* v = projectSettingsOf(view);
    if (!v) return 0;
    const std::string text = v->settingsText();
    return klu::capi::copyWhole(text.data(), text.size(), buffer, size);
  });
}

void klu_view_settings_set_files(KLUView* view, const char* lines) {
  guarded([&] {
    if (klu::ProjectSettingsView* v = projectSettingsOf(view)) v->setScripts(klu::capi::text(lines));
  });
}

void klu_view_settings_set_project_name(KLUView* view, const char* name) {
  guarded([&] {
    if (klu::ProjectSettingsView* v = projectSettingsOf(view)) v->setProjectName(klu::capi::text(name));
  });
}

int klu_view_settings_next_request(KLUView* view) {
  return guarded(0, [&] {
    klu::ProjectSettingsView* v = projectSettingsOf(view);
    // Each call takes a request off the queue, so a shell that wants them all repeats it until it
    // gets 0.
    return v ? int(v->nextRequest()) : 0;
  });
}

void klu_view_settings_mechanic_command(KLUView* view, const char* text) {
  guarded([&] {
    if (klu::ProjectSettingsView* v = projectSettingsOf(view)) v->mechanicCommand(text);
  });
}

void klu_view_settings_pack_command(KLUView* view, const char* text) {
  guarded([&] {
    if (klu::ProjectSettingsView* v = projectSettingsOf(view)) v->packCommand(text);
  });
}

}  // extern "C"
