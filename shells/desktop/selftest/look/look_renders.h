// The looks and the languages checked end to end: `--look-renders` draws the
// kit gallery and the app in seven looks and checks their colours and the
// glyph atlas at a new scale; `--selftest-look` follows a shown window
// through DPI changes, its title bar's hit test and high contrast.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shells/desktop/base/mode_call.h"
#include "ui/view/platform_record.h"

namespace klshell {

class CpuRenderer;

// The kit gallery at 1100 x 860 points in that look and scale, drawn by the
// renderer into its pixels (0xRRGGBBAA); false when no view or frame came.
bool renderKitBoard(CpuRenderer& renderer, const KLUPlatform& platform, bool dark, float scale,
                    std::vector<uint32_t>& pixels, int* width, int* height);
// A pixel's colour as 0xRRGGBBFF, its alpha ignored.
inline uint32_t opaqueColour(uint32_t rgba) { return rgba | 0xFFu; }

int runLookRenders(const std::string& folder, float scale, FILE* out);
int runLookRendersEntry(const ModeCall& call);
// 0 when every check passed, 1 when one failed, 2 without a window.
int runLookSelfTest(const std::string& folder, bool warp, FILE* out);
int runLookSelfTestEntry(const ModeCall& call);
// 0 when every check passed, 1 otherwise.
int runLocaleSelfTest(const std::string& folder, FILE* out);
int runLocaleSelfTestEntry(const ModeCall& call);
// 0 when every strip and the sheet were drawn, 1 otherwise or without the starter, 2 without a renderer.
int runAccessRenders(const std::string& folder, float scale, FILE* out);
int runAccessRendersEntry(const ModeCall& call);

}  // namespace klshell
