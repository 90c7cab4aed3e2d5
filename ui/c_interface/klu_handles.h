/* The rules every klu_* function shares, the opaque handles a shell holds
 * and the records that cross the interface. Plain C, so a shell in any
 * language can link against the core: a null handle makes every function do
 * nothing and give its null result (0, null, "" or -1); texts are UTF-8 and
 * stay the core's; booleans are int 0 or 1. */
#ifndef KELTO_KLU_HANDLES_H
#define KELTO_KLU_HANDLES_H

#include <stddef.h>
#include <stdint.h>

#include "support/picture/klu_image.h"
#include "ui/theme/contrast_colours.h"
#include "ui/view/access_node.h"
#include "ui/view/event.h"
#include "ui/view/frame_record.h"
#include "ui/view/platform_record.h"
#include "ui/view/text_state.h"

#ifdef __cplusplus
#define KLU_EXTERN_C_BEGIN extern "C" {
#define KLU_EXTERN_C_END }
#else
#define KLU_EXTERN_C_BEGIN
#define KLU_EXTERN_C_END
#endif

/* A view shown by the shell; the chrome makes unowned ones for its panes. */
typedef struct KLUView KLUView;
/* The window's chrome, itself a view. */
typedef struct KLUChrome KLUChrome;
/* The chrome's layout tree; lives as long as the chrome. */
typedef struct KLULayout KLULayout;
/* One open project with its game session. */
typedef struct KLUGame KLUGame;
typedef struct KLUMcp KLUMcp;
typedef struct KLUSoundBank KLUSoundBank;
typedef struct KLUAutosave KLUAutosave;
typedef struct KLUImportJob KLUImportJob;

#endif
