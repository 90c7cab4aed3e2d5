/* The process-wide state of the UI core for a shell: the 23 app settings by
 * key with the revision the shell polls to save them, the UI language and
 * the translation of single texts, the look the system dictates, the
 * device, whether the app is in the foreground, a feature switch, and the
 * app settings sheet's entry points. */
#ifndef KELTO_KLU_APP_H
#define KELTO_KLU_APP_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* One request of the app settings sheet for the shell. */
typedef struct KLUAppSettingsRequest {
  int32_t kind;
  int32_t reserved; /* always 0 */
  const char* text; /* held by the view until the next call */
} KLUAppSettingsRequest;

/* Null past the last setting. */
const char* klu_settings_key(unsigned index);
/* 0 on/off, 1 choice, 2 integer range; 0 for an unknown key. */
int klu_settings_kind(const char* key);
/* The choice's name, else the number; held until the next call. Null for an unknown key. */
const char* klu_settings_get(const char* key);
const char* klu_settings_default(const char* key);
/* 1 when the value changed. */
int klu_settings_set(const char* key, const char* text);
void klu_settings_reset(void);
unsigned klu_settings_revision(void);
int klu_settings_wants_dark(int systemDark);
/* Megabytes of kept-frame history when the setting is automatic. */
int klu_settings_auto_history(void);
/* Platform 0 mac, 1 windows, 2 ipad, 3 web (others count as 0); memory 0 is unknown. */
void klu_set_device(unsigned platform, uint64_t memoryBytes);
/* The next three may be called from any thread. */
void klu_set_app_active(int active);
void klu_set_reduce_motion(int reduce);
void klu_set_color_picker_available(int available);
/* 0 and 0: the theme's own accent. */
void klu_set_accent_colours(int light, int dark);
/* Null when high contrast is off. */
void klu_set_contrast_colours(const KLUContrastColours* colours);
/* Only "account" is known: negative undecided, 0 off, else on. */
int klu_set_feature(const char* name, int value);
/* Every view lays out and draws again on its next frame. */
void klu_invalidate_all(void);
/* Returns the code of the language in force. */
const char* klu_set_language(const char* code);
const char* klu_language(void);
/* The current language's text for an English text; any thread. The result
 * stays valid for the life of the process. */
const char* klu_tr(const char* english);
void klu_view_app_settings_open(KLUView* view, const char* target);
const char* klu_view_app_settings_section(KLUView* view);
void klu_view_app_settings_info(KLUView* view, const char* key, const char* value);
int klu_view_app_settings_next_request(KLUView* view, KLUAppSettingsRequest* out);

KLU_EXTERN_C_END

#endif
