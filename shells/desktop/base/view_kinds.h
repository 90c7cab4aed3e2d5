// The kinds of view the shell makes and answers by, in the UI core's
// numbering, and the groups of them that share one way of being answered.
#pragma once

#include <cstdint>

namespace klshell {

// View kinds the window answers by.
enum WindowViewKind : int32_t {
  kViewCode = 1,
  kViewSprite = 7,
  kViewTilemap = 8,
  kViewFont = 9,
  kViewSoundEffect = 20,
  kViewSoundBank = 21,
  kViewFiles = 40,
  kViewNewAsset = 43,
  kViewHelp = 70,
  kViewSettings = 80,
  kViewTaskSheet = 83,
};

// The pixel editors: the sprite and tilemap editors.
inline bool isCanvasView(int viewKind) { return viewKind == kViewSprite || viewKind == kViewTilemap; }
// The sound effect maker and the sound bank, which edit a sound bank.
inline bool isSoundBankView(int viewKind) { return viewKind == kViewSoundEffect || viewKind == kViewSoundBank; }

}  // namespace klshell
