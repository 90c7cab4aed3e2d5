/* The window's chrome (the workspace of one project window) and its layout
 * tree, as a shell drives them: making and sizing the chrome, its look,
 * platform and session, its two frame records, commands, the events it
 * posts, the files it shows, the stored layouts and workspaces, its panes and
 * their handles, the project's title, place and notices; and the autosave
 * tracker of an open project. A null chrome or layout does nothing and gives
 * 0, null, "" or -1. */
#ifndef KELTO_KLU_CHROME_H
#define KELTO_KLU_CHROME_H

#include <stdbool.h>

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* A pane of the layout tree. */
typedef struct KLUPaneInfo {
  int32_t id;
  int32_t kind;       /* 0 to 16 */
  int32_t main;
  int32_t focused;
  int32_t maximized;
  int32_t tabCount;
  int32_t currentTab; /* the selected tab when it holds a file of the pane's kind, else tabCount */
  int32_t locked;
} KLUPaneInfo;

/* A pane of the chrome with its view. */
typedef struct KLUPaneFrame {
  int32_t id;
  int32_t kind;
  int32_t viewKind;
  int32_t focused;
  int32_t shown;
  int32_t main;
  float x, y, width, height;
} KLUPaneFrame;

/* An event the chrome posts for the shell; the texts are the chrome's until
 * the next klu_chrome_next_event. */
typedef struct KLUChromeEvent {
  int32_t kind;
  int32_t a;
  int32_t b;
  const char* text1;
  const char* text2;
} KLUChromeEvent;

enum {
  KLU_CHROME_EVENT_COMMAND = 1,
  KLU_CHROME_EVENT_LAYOUT_CHANGED = 2,
  KLU_CHROME_EVENT_WORKSPACES_CHANGED = 3,
  KLU_CHROME_EVENT_PANES_CHANGED = 4,
  KLU_CHROME_EVENT_FILE_SHOWN = 5,
  KLU_CHROME_EVENT_MINIMIZE = 6,
  KLU_CHROME_EVENT_MAXIMIZE = 7,
  KLU_CHROME_EVENT_CLOSE = 8,
  KLU_CHROME_EVENT_FOCUS_RESET = 9, /* a: the focused pane */
  KLU_CHROME_EVENT_FILES_CHANGED = 11,
  KLU_CHROME_EVENT_OPEN_URL = 13
};

KLUChrome* klu_chrome_create(const KLUPlatform* platform);
void klu_chrome_destroy(KLUChrome* chrome);
KLULayout* klu_chrome_layout(KLUChrome* chrome);
void klu_chrome_resize(KLUChrome* chrome, float width, float height);
void klu_chrome_set_system_dark(KLUChrome* chrome, int dark);
void klu_chrome_set_touch(KLUChrome* chrome, int touch);
void klu_chrome_set_platform(KLUChrome* chrome, unsigned platform);
void klu_chrome_set_window_state(KLUChrome* chrome, int maximized, int second);
void klu_chrome_set_game(KLUChrome* chrome, KLUGame* game);
int klu_chrome_needs_frame(KLUChrome* chrome);
const KLUFrame* klu_chrome_frame(KLUChrome* chrome, double now);
const KLUFrame* klu_chrome_overlay_frame(KLUChrome* chrome);
int klu_chrome_event(KLUChrome* chrome, const KLUEvent* event);
int klu_chrome_hit_test(KLUChrome* chrome, float x, float y);
int klu_chrome_run_command(KLUChrome* chrome, const char* id);
void klu_chrome_menu_done(KLUChrome* chrome, int requestId, int value);
int klu_chrome_next_event(KLUChrome* chrome, KLUChromeEvent* out);
void klu_chrome_open_file(KLUChrome* chrome, const char* path, int paneKind);
int klu_chrome_show_file(KLUChrome* chrome, const char* path);
/* Shows a pane of that kind, added at the right when there is none, without
 * moving the keyboard focus; its pane id, 0 when no pane could be added. */
int klu_chrome_show_pane(KLUChrome* chrome, int paneKind);
/* The tabs showing project file `from` show file `to` instead, in the same
 * views (the session kept its own bytes under that name); 0 when no tab
 * showed it. */
int klu_chrome_rename_file(KLUChrome* chrome, const char* from, const char* to);
void klu_chrome_set_workspace(KLUChrome* chrome, unsigned workspace);
/* The layouts document; call with a null buffer for its length, then with a
 * buffer of length + 1 (at most size - 1 bytes and a NUL are copied). */
unsigned klu_chrome_layouts_json(KLUChrome* chrome, char* buffer, unsigned size);
/* 0 for a document that does not read: the layouts stay as they were and
 * the text is kept (klu_chrome_refused_layouts). */
int klu_chrome_load_layouts(KLUChrome* chrome, const uint8_t* json, int length);
unsigned klu_chrome_workspaces_json(KLUChrome* chrome, char* buffer, unsigned size);
int klu_chrome_load_workspaces(KLUChrome* chrome, const uint8_t* json, int length);
/* The last layouts (which 0) or workspaces (which 1) document that did not
 * read, as it was given, so that the shell can keep it rather than write
 * over it; copied as klu_chrome_layouts_json copies; 0 when none. */
unsigned klu_chrome_refused_document(KLUChrome* chrome, int which, char* buffer, unsigned size);
int klu_chrome_pane_count(KLUChrome* chrome);
int klu_chrome_pane(KLUChrome* chrome, unsigned index, KLUPaneFrame* out);
KLUView* klu_chrome_pane_handle(KLUChrome* chrome, unsigned index);
void klu_chrome_set_pane_note(KLUChrome* chrome, int paneId, const char* text);
void klu_chrome_set_project_title(KLUChrome* chrome, const char* name, const char* badge);
void klu_chrome_set_project_location(KLUChrome* chrome, unsigned kind, const char* text);
void klu_chrome_set_updates(KLUChrome* chrome, int available);
// Shows the hint of a stage (1 first run, 2 newer version, 3 code changed, 4 conversion, 5 settings
// that could not be read; 0 none).
void klu_chrome_show_hint(KLUChrome* chrome, int stage);
// The conversion hint: kind 1 after packaging (now a .kelto file), 2 after unpacking (now a folder).
void klu_chrome_note_conversion(KLUChrome* chrome, int kind, const char* newName, const char* oldName);
void klu_chrome_show_notice(KLUChrome* chrome, int notice);
void klu_chrome_show_converted(KLUChrome* chrome, int kind, const char* name, const char* detail);
int klu_chrome_notice(KLUChrome* chrome);
int klu_chrome_popup_active(KLUChrome* chrome);
int klu_chrome_access_build(KLUChrome* chrome);
int klu_chrome_access_find(KLUChrome* chrome, int nodeId);
int klu_chrome_access_focus(KLUChrome* chrome);

int klu_layout_pane_count(KLULayout* layout);
int klu_layout_pane(KLULayout* layout, int index, KLUPaneInfo* out);
/* The text of tab `tab` of the pane at `pane`; "" out of range; lives as long as the layout. */
const char* klu_layout_tab(KLULayout* layout, int pane, int tab);

/* The autosave tracker a shell keeps per open project: every project edit
 * calls klu_autosave_changed; each frame the shell asks klu_autosave_due and,
 * when it is, saves between klu_autosave_begin and klu_autosave_saved (or
 * klu_autosave_failed). So a burst of edits is saved half a second after the
 * last, a long stream at most 8 s after its first, and a failed save is not
 * tried again within KLU_AUTOSAVE_RETRY seconds. Times are the shell's clock
 * in seconds. A null tracker does nothing and gives 0. */
#define KLU_AUTOSAVE_RETRY 5.0
struct KLUAutosave {
  int32_t revision;       /* bumped by each change */
  int32_t savedRevision;  /* the revision on disk */
  int32_t savingRevision; /* the revision a save in progress writes, 0 when none */
  double firstChange;     /* the oldest unsaved change */
  double lastChange;      /* the newest change */
  double retryAt;         /* no save before this time */
  bool paused;
};
KLUAutosave* klu_autosave_create(void);
void klu_autosave_destroy(KLUAutosave* tracker);
void klu_autosave_changed(KLUAutosave* tracker, double now);
void klu_autosave_set_paused(KLUAutosave* tracker, int paused);
int klu_autosave_due(KLUAutosave* tracker, double now);
int klu_autosave_dirty(KLUAutosave* tracker);
/* A save starts: the revision it writes. */
int klu_autosave_begin(KLUAutosave* tracker);
void klu_autosave_saved(KLUAutosave* tracker, int revision);
void klu_autosave_failed(KLUAutosave* tracker, double now);
/* 1 without a location yet, else 2 with unsaved changes and 0 without. */
int klu_autosave_status(KLUAutosave* tracker, int hasLocation);

KLU_EXTERN_C_END

#endif
