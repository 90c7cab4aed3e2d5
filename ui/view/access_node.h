// One accessibility node built from a view's element: what the shell's
// accessibility and text services read through the C interface.
#pragma once

#include <stdint.h>

typedef struct KLUAccessNode {
  uint32_t id;      // the element id; the root has the id of "view"
  int32_t parent;   // node index of the parent; -1 for the root
  int32_t role;     // the element kind; the root is 14
  uint32_t flags;   // element flags with 0x20 focused, 0x200 offscreen, 0x400 clipped
  int32_t actions;
  int32_t depth;
  float x, y, width, height;  // the hit rectangle in view coordinates
  const char* label;
  const char* value;
  const char* idText;
  float extent[4];
} KLUAccessNode;

#ifdef __cplusplus
namespace klu {

enum AccessFlag : uint32_t {
  kAccessFocused = 0x20,
  kAccessOffscreen = 0x200,
  kAccessClipped = 0x400,
};

// "button", "text-field" ...; "?" above 19.
const char* accessRoleName(int role);

}  // namespace klu
#endif
