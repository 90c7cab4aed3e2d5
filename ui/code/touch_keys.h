// The touch keys of the code tray: caret and word moves, a select mode,
// indent, bracket and quote pairs, operators, undo and redo, cut, copy and
// paste, some with alternates offered on a long press.
#pragma once

#include <cstdint>

namespace klu::code {

enum TouchKeyKind : int32_t {
  kKeyInsert = 0,
  kKeyPair = 1,
  kKeyIndent = 2,
  kKeyOutdent = 3,
  kKeyUndo = 4,
  kKeyRedo = 5,
  kKeyCharBack = 6,
  kKeyCharForward = 7,
  kKeyWordBack = 8,
  kKeyWordForward = 9,
  kKeyLineStart = 10,
  kKeyLineEnd = 11,
  kKeySelect = 12,
  kKeyTrackpad = 13,
  kKeyCut = 20,
  kKeyCopy = 21,
  kKeyPaste = 22,
};

struct TouchKey {
  int32_t kind = kKeyInsert;
  const char* label = "";
  const char* text = "";
  const char* closeText = "";
  const char* name = "";
  const TouchKey* alternates = nullptr;  // the key itself first
  uint32_t alternateCount = 0;
};

inline constexpr uint32_t kTouchKeyCount = 35;

// The table in the current language, rebuilt when the language changes.
const TouchKey* touchKeys(uint32_t* count);

}  // namespace klu::code
