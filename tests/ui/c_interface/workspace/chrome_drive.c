/* A shell written in C drives the chrome only through klu_* functions:
 * makes it, sizes it, reads its panes and tree, shows files, switches
 * workspaces, drains its events, takes its layouts out with the two-call
 * rule and puts them back, and hands it damaged documents. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"

#include "tests/ui/c_interface/c_check.h"
#include "tests/ui/c_interface/workspace/chrome_drive.h"

/* Two drivers put the chrome's C functions through their paces, one on a live chrome with a game,
   the other on null handles. Both return null, or the text of the first failed check, which ends
   the run at the done label. On the live chrome the steps build on each other: tabs opened early
   are counted later, the split and the workspace switch shape the saved document, and that
   document is then read back. Events are drained between steps, so each count covers only the
   calls since the last drain. */
_Static_assert(sizeof(KLUPaneInfo) == 32, "KLUPaneInfo");
/* A C shell compiles these records into its own code, so a field that changes a record's size
   stops the build here instead of shifting what the shell reads. */
_Static_assert(sizeof(KLUPaneFrame) == 40, "KLUPaneFrame");

/* Both drivers return a pointer into this buffer and empty it when they start, so a returned text
   has to be used before the next driver runs. */
static char failure[256];


/* Drains the queue; the number of events of that kind seen. */
static int drain(KLUChrome* chrome, int kind, char* lastText2, size_t size) {
  KLUChromeEvent e;
  int seen = 0;
  while (klu_chrome_next_event(chrome, &e)) {
    /* Events of other kinds are taken off the queue and lost, so a caller that needs two kinds
       can't get them from two drains. */
    if (e.kind != kind) continue;
    ++seen;
    /* The last matching event wins, cut to fit the buffer. With no match the buffer keeps its old
       text, so callers check the count before they read it. */
    if (lastText2) snprintf(lastText2, size, "%s", e.text2);
  }
  return seen;
}

const char* drive_chrome(void) {
  KLUChrome* chrome = klu_chrome_create(NULL);
  KLUGame* game = klu_game_create();
  KLULayout* layout;
  KLUPaneInfo info;
  KLUPaneFrame pane;
  KLUChromeEvent event;
  char shown[160];
  /* Both start as null because done frees them, also when a check fails before they are allocated. */
  char* text = NULL;
  char* again = NULL;
  /* Shorter than the documents read into it, to see a copy cut at 7 bytes and a terminator. */
  char small[8];
  unsigned length, i;
  failure[0] = '\0';
  CHECK(chrome != NULL);
  klu_chrome_resize(chrome, 1280, 800);
  klu_chrome_set_game(chrome, game);
  /* Fetched once and used through the split and the workspace switches below; it is not freed
     here. */
  layout = klu_chrome_layout(chrome);
  CHECK(layout != NULL);

  /* The desktop Code layout: Files, Code (main, focused, tab "main"), Preview, Console. */
  CHECK(klu_layout_pane_count(layout) == 4);
  CHECK(klu_chrome_pane_count(chrome) == 4);
  CHECK(klu_layout_pane(layout, 1, &info) == 1);
  CHECK(info.id == 1 && info.kind == 2 && info.main == 1 && info.focused == 1 && info.maximized == 0);
  CHECK(info.tabCount == 1 && info.currentTab == 0 && info.locked == 0);
  CHECK(strcmp(klu_layout_tab(layout, 1, 0), "main") == 0);
  /* A tab or pane index out of range, negative ones included, gives an empty string and not null,
     so the result can go straight into strcmp. */
  CHECK(strcmp(klu_layout_tab(layout, 1, 1), "") == 0);
  CHECK(strcmp(klu_layout_tab(layout, 9, 0), "") == 0);
  CHECK(strcmp(klu_layout_tab(layout, -1, -1), "") == 0);
  /* With four panes the last index is 3. An index equal to the count is refused, and so is a null
     record for a pane that exists. */
  CHECK(klu_layout_pane(layout, 4, &info) == 0);
  CHECK(klu_layout_pane(layout, 0, NULL) == 0);
  for (i = 0; i < 4; ++i) {
    CHECK(klu_chrome_pane(chrome, i, &pane) == 1);
    /* files, code, preview and console all have views */
    CHECK(pane.viewKind == (pane.kind == 2 ? 1 : pane.kind == 11 ? 2 : pane.kind == 12 ? 6 : pane.kind == 0 ? 40 : -1));
    CHECK(klu_chrome_pane_handle(chrome, i) != NULL);
  }
  CHECK(klu_chrome_pane(chrome, 4, &pane) == 0);
  CHECK(klu_chrome_pane_handle(chrome, 4) == NULL);
  /* Empties the queue of whatever the setup left there, so that the next count holds only what
     showing a file causes. */
  drain(chrome, 0, NULL, 0);

  /* Files go to their panes and say so. */
  CHECK(klu_chrome_show_file(chrome, "player.py") == 1);
  CHECK(drain(chrome, KLU_CHROME_EVENT_FILE_SHOWN, shown, sizeof shown) == 1);
  CHECK(strcmp(shown, "player") == 0);
  /* Refused, and silent too: the next drain finds exactly one shown file, which is hero.png. */
  CHECK(klu_chrome_show_file(chrome, "notes.txt") == 0);
  klu_chrome_open_file(chrome, "hero.png", 5);
  CHECK(drain(chrome, KLU_CHROME_EVENT_FILE_SHOWN, shown, sizeof shown) == 1);
  CHECK(strcmp(shown, "hero.png") == 0);
  CHECK(klu_layout_pane(layout, 1, &info) == 1);
  /* The main pane began with the tab "main"; player and hero.png make three, and the newest, at
     index 2, is current. The pane's kind has changed from 2 to the 5 passed with the image. */
  CHECK(info.kind == 5 && info.tabCount == 3 && info.currentTab == 2);

  /* Commands run by id; an unknown one is refused. */
  CHECK(klu_chrome_run_command(chrome, "pane.split-right") == 1);
  CHECK(klu_layout_pane_count(layout) == 5);
  CHECK(klu_chrome_run_command(chrome, "pane.nothing") == 0);
  CHECK(klu_chrome_run_command(chrome, NULL) == 0);
  klu_chrome_set_workspace(chrome, 3);
  /* Workspace 9 doesn't exist and leaves Debug, number 3, in place, as the document's "workspace"
     shows further down. */
  klu_chrome_set_workspace(chrome, 9);
  CHECK(klu_layout_pane_count(layout) == 5);
  /* The queue was last drained before the split, so this single event covers the split and both
     workspace calls. */
  CHECK(drain(chrome, KLU_CHROME_EVENT_LAYOUT_CHANGED, NULL, 0) == 1);

  /* The layouts document, two calls: the length, then the text. */
  length = klu_chrome_layouts_json(chrome, NULL, 0);
  CHECK(length > 20);
  text = (char*)malloc(length + 1);
  CHECK(klu_chrome_layouts_json(chrome, text, length + 1) == length);
  CHECK(text[length] == '\0' && strlen(text) == length);
  CHECK(strstr(text, "\"workspace\":\"debug\"") != NULL);
  /* A buffer that is too small still gets the full length as its answer, so a caller can tell the
     text was cut: here 7 bytes of it and a terminator. */
  CHECK(klu_chrome_layouts_json(chrome, small, sizeof small) == length);
  CHECK(strlen(small) == sizeof small - 1 && memcmp(small, text, sizeof small - 1) == 0);

  /* Back to Code, then reading the document returns to Debug as it was. */
  klu_chrome_set_workspace(chrome, 0);
  /* The switch to Code may have queued a layout change of its own; left there, it would be taken
     for one caused by the load. */
  drain(chrome, 0, NULL, 0);
  CHECK(klu_chrome_load_layouts(chrome, (const uint8_t*)text, (int)length) == 1);
  /* Looks at the first queued event only, and reads the record only if there was one. */
  CHECK(klu_chrome_next_event(chrome, &event) == 0 || event.kind != KLU_CHROME_EVENT_LAYOUT_CHANGED);
  again = (char*)malloc(length + 1);
  CHECK(klu_chrome_layouts_json(chrome, again, length + 1) == length);
  CHECK(strcmp(again, text) == 0);

  /* A damaged document is refused, changes nothing and is kept as given. */
  CHECK(klu_chrome_load_layouts(chrome, (const uint8_t*)"{\"layouts\":", 11) == 0);
  /* A negative length is refused even though the text itself is good. */
  CHECK(klu_chrome_load_layouts(chrome, (const uint8_t*)text, -4) == 0);
  /* Handed over again so that the refused text read next is this one, whatever the call before
     left behind. */
  CHECK(klu_chrome_load_layouts(chrome, (const uint8_t*)"{\"layouts\":", 11) == 0);
  CHECK(klu_chrome_refused_document(chrome, 0, NULL, 0) == 11);
  /* Same rule as for the layouts: the answer is the whole length, 11, while the buffer holds the
     first 7 bytes. */
  CHECK(klu_chrome_refused_document(chrome, 0, small, sizeof small) == 11);
  CHECK(strcmp(small, "{\"layou") == 0);
  /* Slot 0 is for layouts and slot 1 for workspaces. No workspaces document has been refused yet,
     so slot 1 is empty. */
  CHECK(klu_chrome_refused_document(chrome, 1, NULL, 0) == 0);
  CHECK(klu_chrome_layouts_json(chrome, again, length + 1) == length);
  CHECK(strcmp(again, text) == 0);

  /* The workspaces document the same way. */
  length = klu_chrome_workspaces_json(chrome, NULL, 0);
  CHECK(length == strlen("{\"version\":1,\"workspaces\":{}}"));
  CHECK(klu_chrome_load_workspaces(chrome, (const uint8_t*)"{\"version\":1,\"workspaces\":{}}", (int)length) == 1);
  /* Well-formed JSON, but an array where an object belongs; its 2 bytes are kept in slot 1. */
  CHECK(klu_chrome_load_workspaces(chrome, (const uint8_t*)"[]", 2) == 0);
  CHECK(klu_chrome_refused_document(chrome, 1, NULL, 0) == 2);

  /* Notes, titles, notices. */
  klu_chrome_set_pane_note(chrome, 1, "Saved");
  /* No pane has this id. The call returns nothing, so the check is only that it does no harm. */
  klu_chrome_set_pane_note(chrome, 999, "nobody");
  klu_chrome_set_project_title(chrome, "Bouncer", "Folder");
  klu_chrome_set_project_location(chrome, 2, "/home/me/Bouncer");
  klu_chrome_show_notice(chrome, 3);
  CHECK(klu_chrome_notice(chrome) == 3);
  /* An unknown notice number leaves the one on show, 3, where it is. */
  klu_chrome_show_notice(chrome, 7);
  CHECK(klu_chrome_notice(chrome) == 3);
  klu_chrome_show_converted(chrome, 1, "Bouncer.kelto", "");
  CHECK(klu_chrome_notice(chrome) == 4);
  /* Showing a hint takes the conversion notice, 4, away; the hint number -1 then brings nothing
     back. */
  klu_chrome_show_hint(chrome, 0);
  CHECK(klu_chrome_notice(chrome) == 0);
  klu_chrome_show_hint(chrome, -1);
  CHECK(klu_chrome_notice(chrome) == 0);
  klu_chrome_note_conversion(chrome, 2, "Bouncer", "Bouncer.kelto");
  CHECK(klu_chrome_notice(chrome) == 4);
  /* Null names are accepted and the notice stays up. */
  klu_chrome_note_conversion(chrome, 1, NULL, NULL);
  CHECK(klu_chrome_notice(chrome) == 4);
  CHECK(klu_chrome_popup_active(chrome) == 0);
  CHECK(klu_chrome_frame(chrome, 0.0) != NULL);
  CHECK(klu_chrome_event(chrome, NULL) == 0);
  CHECK(klu_chrome_access_find(chrome, 123456) == -1);

/* Reached after success and after a failed check alike. The game is detached and the chrome
   destroyed before the game, so the chrome never holds a game that is gone. If creating the chrome
   failed, these calls get a null handle, which they accept. */
done:
  free(text);
  free(again);
  klu_chrome_set_game(chrome, NULL);
  klu_chrome_destroy(chrome);
  klu_game_destroy(game);
  return failure[0] ? failure : NULL;
}

/* Calls that return a value are checked for their null result; those that return nothing pass by
   coming back at all. */
const char* drive_null_chrome(void) {
  KLUPaneInfo info;
  KLUPaneFrame pane;
  KLUChromeEvent event;
  char buffer[4] = "abc";
  failure[0] = '\0';
  klu_chrome_destroy(NULL);
  CHECK(klu_chrome_layout(NULL) == NULL);
  klu_chrome_resize(NULL, 1, 1);
  klu_chrome_set_system_dark(NULL, 1);
  klu_chrome_set_touch(NULL, 1);
  klu_chrome_set_platform(NULL, 2);
  klu_chrome_set_window_state(NULL, 1, 0);
  klu_chrome_set_game(NULL, NULL);
  CHECK(klu_chrome_needs_frame(NULL) == 0);
  CHECK(klu_chrome_frame(NULL, 0) == NULL);
  CHECK(klu_chrome_overlay_frame(NULL) == NULL);
  CHECK(klu_chrome_event(NULL, NULL) == 0);
  CHECK(klu_chrome_hit_test(NULL, 1, 1) == 0);
  CHECK(klu_chrome_run_command(NULL, "pane.close") == 0);
  klu_chrome_menu_done(NULL, 1, 1);
  CHECK(klu_chrome_next_event(NULL, &event) == 0);
  klu_chrome_open_file(NULL, "main.py", 2);
  CHECK(klu_chrome_show_file(NULL, "main.py") == 0);
  klu_chrome_set_workspace(NULL, 1);
  CHECK(klu_chrome_layouts_json(NULL, buffer, sizeof buffer) == 0);
  /* With no chrome the buffer isn't written, not even a terminator, so the caller's text survives. */
  CHECK(strcmp(buffer, "abc") == 0);
  CHECK(klu_chrome_load_layouts(NULL, (const uint8_t*)"{}", 2) == 0);
  CHECK(klu_chrome_workspaces_json(NULL, NULL, 0) == 0);
  CHECK(klu_chrome_load_workspaces(NULL, (const uint8_t*)"{}", 2) == 0);
  CHECK(klu_chrome_refused_document(NULL, 0, NULL, 0) == 0);
  CHECK(klu_chrome_pane_count(NULL) == 0);
  CHECK(klu_chrome_pane(NULL, 0, &pane) == 0);
  CHECK(klu_chrome_pane_handle(NULL, 0) == NULL);
  klu_chrome_set_pane_note(NULL, 1, "x");
  klu_chrome_set_project_title(NULL, "x", "y");
  klu_chrome_set_project_location(NULL, 1, "x");
  klu_chrome_set_updates(NULL, 1);
  klu_chrome_show_notice(NULL, 1);
  klu_chrome_show_converted(NULL, 1, "x", "y");
  klu_chrome_show_hint(NULL, 1);
  klu_chrome_note_conversion(NULL, 1, "x", "y");
  CHECK(klu_chrome_notice(NULL) == 0);
  CHECK(klu_chrome_popup_active(NULL) == 0);
  CHECK(klu_chrome_access_build(NULL) == 0);
  CHECK(klu_chrome_access_find(NULL, 1) == -1);
  CHECK(klu_chrome_access_focus(NULL) == 0);
  CHECK(klu_layout_pane_count(NULL) == 0);
  CHECK(klu_layout_pane(NULL, 0, &info) == 0);
  CHECK(strcmp(klu_layout_tab(NULL, 0, 0), "") == 0);
/* Nothing was created here, so there is nothing to release. */
done:
  return failure[0] ? failure : NULL;
}
