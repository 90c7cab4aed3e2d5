// The parity modes: the seven scenes of the kit board rendered offscreen
// with the fixed text measure and compared, pixel by pixel within a
// tolerance, against reference PNG files; and the comparison of two files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/desktop/base/mode_call.h"
#include "ui/view/platform_record.h"

namespace klshell {

struct ParityScene {
  const char* name;
  bool dark;
  float scale;
  bool touch;
  float scroll;
};

constexpr int kParitySceneCount = 7;
extern const ParityScene kParityScenes[kParitySceneCount];

// The measure hook of the parity views: 7 points a byte, ascent 8, descent 2, whatever the text.
void fixedMeasure(KLUTextMetrics* out, void* user, uint64_t font, float size, const char* text, uint32_t length);

// The folder, a "/" unless it is empty or ends in one, the name and the suffix.
std::string parityOutputPath(const std::string& folder, const std::string& name, const char* suffix);

// The scene as the shell's picture format (blue, green, red, alpha bytes).
bool renderParityScene(CpuRenderer& renderer, const ParityScene& scene, std::vector<uint8_t>* pixels, int* width,
                       int* height);

// Runs "--parity-compare", "--parity-check" or "--parity-render" with their
// arguments (args[0] the program, args[1] the mode); false for any other mode
// or fewer than 3 arguments. The report goes to `out`.
bool runParityMode(int count, const char* const* args, FILE* out, int* exitCode);
// The program's entry for the three modes: "unknown mode" for any other "--parity-" argument.
int runParityEntry(const ModeCall& call);

}  // namespace klshell
