// The app settings, language and app-state functions: forwards to the app
// settings model, the language tables and the theme.
#include "ui/c_interface/klu_app.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "project/app_settings/app_settings.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/account/account_feature.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/help/doc_store.h"
#include "ui/settings/settings_sheet.h"
#include "ui/theme/theme_colours.h"

namespace settings = klu::settings;
using klu::capi::guarded;

namespace {

// The kind is tested before the cast, so a view of another kind never reaches it. Null also comes
// back when a view of kind 80 is not this class, so every caller tests the result: the sheet
// entries at the end then do nothing, or give "" or 0.
klu::SettingsSheet* settingsSheet(klu::View& v) {
  return v.kind == 80 ? dynamic_cast<klu::SettingsSheet*>(&v) : nullptr;
}

// -1 for a null or unknown key.
int settingIndex(const char* key) { return settings::indexOf(key); }

}  // namespace

extern "C" {

// Walking index up from 0 until the null lists every key, so a shell needs no separate count.
const char* klu_settings_key(unsigned index) {
  return index < settings::count() ? settings::row(index).key : nullptr;
}

// An unknown key gives 0, which is also the number of an on/off setting. Where the difference
// matters, klu_settings_get tells them apart, as it gives null for an unknown key. The sign is
// tested before the cast because -1 as unsigned would be a huge row index.
int klu_settings_kind(const char* key) {
  const int index = settingIndex(key);
  return index < 0 ? 0 : settings::row(unsigned(index)).kind;
}

const char* klu_settings_get(const char* key) {
  const int index = settingIndex(key);
  return index < 0 ? nullptr : settings::valueText(unsigned(index));
}

const char* klu_settings_default(const char* key) {
  // Process-wide, like the current value's number text.
  static char number[16];
  const int index = settingIndex(key);
  if (index < 0) return nullptr;
  const settings::Row& row = settings::row(unsigned(index));
  // The default of a choice is a position in its names, so a default of 2 gives the third name.
  // Other kinds are printed as a number.
  if (row.kind == settings::Choice) return row.choices[row.defaultValue];
  // The buffer is shared, so the text of one numeric default is overwritten by the next; copy it
  // before asking again. The longest 32-bit value, -2147483648, takes 11 characters and the
  // closing zero, which fits in 16.
  std::snprintf(number, sizeof number, "%d", int(row.defaultValue));
  return number;
}

int klu_settings_set(const char* key, const char* text) {
  return guarded(0, [&] {
    const int index = settingIndex(key);
    // Null text is passed on as empty text, and an unknown key stops before the setter is reached.
    return index >= 0 && settings::setFromText(unsigned(index), text ? text : "") ? 1 : 0;
  });
}

void klu_settings_reset(void) {
  guarded([] { settings::resetAll(); });
}

unsigned klu_settings_revision(void) { return unsigned(settings::revision()); }

int klu_settings_wants_dark(int systemDark) { return settings::wantsDark(systemDark != 0) ? 1 : 0; }

int klu_settings_auto_history(void) { return settings::autoHistoryMemory(); }

void klu_set_device(unsigned platform, uint64_t memoryBytes) { settings::setDevice(platform, memoryBytes); }

void klu_set_app_active(int active) { settings::setActive(active != 0); }

void klu_set_reduce_motion(int reduce) { settings::setReduceMotion(reduce != 0); }

void klu_set_color_picker_available(int available) { settings::setColourPickerAvailable(available != 0); }

void klu_set_accent_colours(int light, int dark) { klu::setAccentColours(uint32_t(light), uint32_t(dark)); }

void klu_set_contrast_colours(const KLUContrastColours* colours) { klu::setHighContrastColours(colours); }

int klu_set_feature(const char* name, int value) {
  // The null test must come first, since a string_view cannot be built from a null pointer.
  if (!name || std::string_view(name) != "account") return 0;
  account_set_feature(value);
  // The 1 says that the name is known, not that the feature is on: a value of 0 or below returns 1
  // as well.
  return 1;
}

const char* klu_set_language(const char* code) {
  guarded([&] {
    // The order matters: the system language is stored, applyLanguage settles which language is in
    // force, and only then is the help store given that code. Handing the store the caller's code
    // instead could leave help and interface in different languages.
    settings::setSystemLanguage(code ? code : "");
    settings::applyLanguage();
    klu::help::DocStore::shared().setLanguage(l10n_language_code());
  });
  // Read after the update, so the shell learns the language really in force, which may differ from
  // the one it passed.
  return l10n_language_code();
}

const char* klu_language(void) { return l10n_language_code(); }

const char* klu_tr(const char* english) {
  if (!english) return "";
  const char* translated = l10n_text(english);
  // Pointers are compared, not letters: getting the same pointer back means the table had no text
  // of its own to offer.
  if (translated != english) return translated;
  // The caller's own text may be a temporary: hand back a copy kept for the
  // life of the process, the same one for equal texts.
  return guarded<const char*>("", [&] {
    // The lock guards the set because any thread may ask for a text.
    static std::mutex lock;
    static std::unordered_set<std::string> interned;
    const std::lock_guard<std::mutex> hold(lock);
    // emplace returns the entry already there for an equal text, so two calls with "Open" from
    // different buffers get one pointer. The set keeps its strings in place when it grows and
    // nothing is ever erased, so earlier pointers stay good. Each new untranslated text therefore
    // costs memory until the process ends.
    return interned.emplace(english).first->c_str();
  });
}

void klu_view_app_settings_open(KLUView* view, const char* target) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::SettingsSheet* sheet = settingsSheet(v)) sheet->open(target);
  });
}

const char* klu_view_app_settings_section(KLUView* view) {
  return klu::capi::onView(view, "", [&](klu::View& v) -> const char* {
    klu::SettingsSheet* sheet = settingsSheet(v);
    return sheet ? sheet->sectionId() : "";
  });
}

void klu_view_app_settings_info(KLUView* view, const char* key, const char* value) {
  klu::capi::onView(view, [&](klu::View& v) {
    if (klu::SettingsSheet* sheet = settingsSheet(v)) sheet->setInfo(key, value);
  });
}

int klu_view_app_settings_next_request(KLUView* view, KLUAppSettingsRequest* out) {
  if (!out) return 0;
  return klu::capi::onView(view, 0, [&](klu::View& v) {
    klu::SettingsSheet* sheet = settingsSheet(v);
    klu::SettingsSheet::Event event;
    // With no request waiting, `out` is left as it was, so read it only after a 1.
    if (!sheet || !sheet->nextEvent(&event)) return 0;
    out->kind = event.kind;
    out->reserved = 0;
    // The text is borrowed from the sheet, not copied; take what is needed before asking for the
    // next request.
    out->text = sheet->lastEventText.c_str();
    return 1;
  });
}

}  // extern "C"
