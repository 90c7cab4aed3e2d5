// The text-input state of a view's focused field, as the shell's system text
// input reads it: focus and composition flags, the selection and the marked
// text in UTF-16 units over the field's whole text, and the caret rectangle
// in points. Part of the C interface.
#pragma once

#include <stdint.h>

typedef struct KLUTextState {
  int32_t focused;    // the field has the keyboard focus and takes text now
  int32_t composing;  // the field shows marked text
  int32_t selectionStart, selectionLength;
  int32_t compositionStart, compositionLength;  // 0 when not composing
  float caretX, caretY, caretWidth, caretHeight;
  int32_t changeCount;  // moves whenever another field changed since the last call
} KLUTextState;
