// `--selftest-pointer DIR [--warp]`: finger, pen and mouse input handed to a
// hidden application window through its own input entry, with the clock
// pinned: the code workspace under fingers and the touch keyboard, then the
// UI density against the posture and the last press, then fingers and a pen
// on the sprite canvas, then scrolling with its rubber band, glides and the wheel.
#pragma once

#include <cstdio>
#include <string>

#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/pointer/pointer_rig.h"
#include "shells/desktop/window/window_project.h"

namespace klshell {

constexpr long kFirstFinger = 4401, kSecondFinger = 4402, kThirdFinger = 4403;

// The code view and touch keyboard section; false when the code workspace has no code
// pane (the mode then ends). `code` is the code pane as the section leaves it.
bool codeKeyboardChecks(PointerRig& rig, PaneSpot* code);

// The density section, on the code pane found before it.
void densityChecks(PointerRig& rig, const PaneSpot& code);

// The sprite canvas section; false when no Sprite pane shows the hero picture (the mode then ends).
bool spriteChecks(PointerRig& rig);

// The scrolling section; false when the code pane is gone (the mode then ends).
bool scrollChecks(PointerRig& rig);

// 0 when every check passed, 1 otherwise or when the set-up failed.
int runPointerSelfTest(const std::string& folder, bool warp, FILE* out);
int runPointerSelfTestEntry(const ModeCall& call);

}  // namespace klshell
