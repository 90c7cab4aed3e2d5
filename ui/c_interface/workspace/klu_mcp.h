/* The MCP context a shell drives the core's MCP server through: one per
 * session it serves, with the snippet projects it offers, a save and a
 * renderer callback, one JSON-RPC message at a time, and a count of the
 * changes the server made to the project. Answers stay valid until the
 * next klu_mcp_handle on the same context. */
#ifndef KELTO_KLU_MCP_H
#define KELTO_KLU_MCP_H

#include "project/session/picture/game_picture_record.h"
#include "ui/c_interface/klu_handles.h"

KLU_EXTERN_C_BEGIN

/* Saves the project; non-zero when saved, else 0 with a NUL-terminated
 * reason written into the buffer of `size` bytes. */
typedef int (*KLUMcpSave)(void* user, char* error, int size);
/* The image of a draw command's id, null when unknown. */
typedef const KLUImage* (*KLUMcpImageLookup)(void* context, int id);
/* Draws the picture at the scale into width x scale by height x scale RGBA
 * pixels (cleared to zero); non-zero on success. */
typedef int (*KLUMcpRender)(void* user, const KLUGamePicture* picture, KLUMcpImageLookup lookup,
                            void* lookupContext, int scale, uint8_t* rgba);

KLUMcp* klu_mcp_create(KLUGame* game, const char* client);
void klu_mcp_destroy(KLUMcp* mcp);
int klu_mcp_add_snippet(KLUMcp* mcp, const char* id, const char* title, const char* category,
                        const char* description, const uint8_t* package, unsigned size);
const char* klu_mcp_handle(KLUMcp* mcp, const char* message, int length, int* answerLength);
int klu_mcp_change_count(KLUMcp* mcp);
void klu_mcp_set_save(KLUMcp* mcp, KLUMcpSave save, void* user);
void klu_mcp_set_renderer(KLUMcp* mcp, KLUMcpRender render, void* user);
/* When writes become proposals: 1 always, -1 when the app setting
 * kelto.ai.askFirst is on (from creation), 0 only while one waits. */
void klu_mcp_set_ask_mode(KLUMcp* mcp, int mode);
/* A text the handshake's instructions end with, saying how the host's mode differs. */
void klu_mcp_set_note(KLUMcp* mcp, const char* text);
/* A name of the project's folder that is no project file (a symbolic link),
 * and why: a read of it is refused with that reason. */
void klu_mcp_add_left_out(KLUMcp* mcp, const char* name, const char* why);
/* The number of the proposal that waits for the person, 0 when none. */
unsigned klu_mcp_waiting_proposal(KLUMcp* mcp);
/* The person's answer to that waiting proposal: accepting applies it to the
 * project as a change of the journal. Non-zero when decided, else 0 with the
 * reason (English, for the person's message) in the buffer of `size` bytes. */
int klu_mcp_decide_proposal(KLUMcp* mcp, unsigned number, int accept, char* reason, int size);
/* Takes back that change of the journal on the person's behalf; as above. */
int klu_mcp_revert_change(KLUMcp* mcp, unsigned number, char* reason, int size);

KLU_EXTERN_C_END

#endif
