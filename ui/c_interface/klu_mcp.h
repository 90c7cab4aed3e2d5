/* The MCP context a shell drives the core's MCP server through: one per
 * session it serves, with the snippet projects it offers, a save and a
 * renderer callback, one JSON-RPC message at a time, and a count of the
 * changes the server made to the project. Answers stay valid until the
 * next klu_mcp_handle on the same context. */
#ifndef KELTO_KLU_MCP_H
#define KELTO_KLU_MCP_H

#include "project/session/game_picture_record.h"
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

KLU_EXTERN_C_END

#endif
