/* The person's side of the AI apps' work for a shell: the assistant pane
 * fed from the MCP contexts of the apps working in the open project, the
 * action texts the person's presses queue there, and the AI app consent
 * sheet with its answer. */
#ifndef KELTO_KLU_ASSISTANT_H
#define KELTO_KLU_ASSISTANT_H

#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* One app block of the assistant pane: its number (which names its action
 * texts), its state ("working", "stopped", "gone" or "") and the MCP
 * context of its connection to this project. */
typedef struct KLUAssistantApp {
  unsigned id;
  const char* state;
  KLUMcp* mcp;
} KLUAssistantApp;

/* Gives the assistant pane (view kind 82) its app blocks, in that order,
 * made from each context's client name, activity lines, journal and
 * proposals. The pane is laid out again only when what it shows changed;
 * returns 1 when it changed. */
int klu_assistant_set_apps(KLUView* pane, const KLUAssistantApp* apps, int count);
/* The oldest action text the person's presses queued ("stop:<app>",
 * "revert:<app>:<change>", "accept:<app>:<proposal>" or
 * "reject:<app>:<proposal>"), taken from the pane; null when none. Valid
 * until the next call. */
const char* klu_assistant_next_action(KLUView* pane);

/* Sets the consent sheet (view kind 81) asking for the app of that client
 * id; `project` empty (or null) asks to work in Kelto, a name asks to open
 * that project. The answer goes back to none. */
void klu_mcp_ask_sheet_setup(KLUView* sheet, const char* client, const char* project);
/* 0 no answer yet, 1 allowed, 2 refused; -1 for a view that is no consent sheet. */
int klu_mcp_ask_sheet_answer(KLUView* sheet);

KLU_EXTERN_C_END

#endif
