/*
 * Builds the package a performance run opens. It loads the starter or the given project into a
 * session, adds a large sprite or a long script when the scenario asks for one, and writes the
 * session out as a package. Other scenarios get the project unchanged.
 */
#include "shells/desktop/perf/perf_project.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/text/text_system.h"
#include "support/picture/png_image.h"

namespace klshell {
namespace {

constexpr int kSpriteSide = 256;
constexpr int kCodeLines = 5000;

// A grid every 16 pixels over a gradient, so that every stroke changes many distinct pixels.
std::vector<uint32_t> spritePicture() {
  std::vector<uint32_t> pixels(size_t(kSpriteSide) * kSpriteSide);
  for (int y = 0; y < kSpriteSide; ++y) {
    for (int x = 0; x < kSpriteSide; ++x) {
      uint32_t r = 40, g = 40, b = 40;
      // Every 16th row and column is flat grey. Elsewhere the colour follows the position: x 17, y
      // 5 gives red 255 - 8 = 247, green 5, blue 17. Red sits in the top byte and full alpha in
      // the lowest.
      if (x % 16 != 0 && y % 16 != 0) {
        r = uint32_t(255 - x / 2);
        g = uint32_t(y);
        b = uint32_t(x);
      }
      pixels[size_t(y) * kSpriteSide + x] = r << 24 | g << 16 | b << 8 | 0xFFu;
    }
  }
  return pixels;
}

bool addSprite(ProjectSession& session, const std::string& packagePath, FILE* out) {
  const std::vector<uint32_t> pixels = spritePicture();
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), kSpriteSide, kSpriteSide);
  const std::string path = packagePath + ".sprite.png";
  if (png.empty() || !writeFileSafely(path, png.data(), png.size(), nullptr)) return false;
  std::vector<uint8_t> back;
  const bool read = readWholeFile(path, back);
  // Removed before the read is judged, so the temporary picture beside the package is gone on both
  // outcomes.
  removeFile(path);
  if (!read) return false;
  session.setFile("big.png", back.data(), back.size());
  if (out) std::fprintf(out, "project: big.png %dx%d, %zu bytes\n", kSpriteSide, kSpriteSide, back.size());
  return true;
}

size_t countLineEnds(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

void addHelpers(ProjectSession& session, FILE* out) {
  std::string text = session.readFileText("main.py") + "\n\n";
  char helper[400];
  // Each helper adds 10 lines, so the script ends with 5000 to 5009 line ends unless main.py was
  // longer already. The number in the name keeps every function distinct.
  for (int i = 0; countLineEnds(text) < size_t(kCodeLines); ++i) {
    std::snprintf(helper, sizeof helper,
                  "def helper_%d(value, step):\n    # helper %d: sums a scaled range, clamped\n    total = 0\n"
                  "    for k in range(step):\n        total = total + value * k\n    if total > 1000:\n"
                  "        total = 1000\n    return total\n\n\n",
                  i, i);
    text += helper;
  }
  session.setFile("main.py", text);
  if (out) std::fprintf(out, "project: main.py %d lines, %zu bytes\n", int(countLineEnds(text)), text.size());
}

}  // namespace

std::string perfProjectName(const std::string& project) {
  return project.empty() ? std::string("the Platformer starter") : project;
}

bool preparePerfProject(const std::string& scenario, const std::string& project, const std::string& packagePath,
                        FILE* out) {
  // The session is given the address of platform, whose hook comes from text. Both are declared
  // before the session and so are destroyed after it.
  TextSystem text;
  text.init(makeSystemFontLookup());
  const klu::TextMeasure hook = text.measureHook();
  const KLUPlatform platform{hook.user, hook.measure};
  std::unique_ptr<ProjectSession> session;
  std::string error;
  if (project.empty()) {
    std::vector<uint8_t> starter;
    if (!readWholeFile(resourcesFolder() + "/StarterPlatformer.kelto", starter)) return false;
    session = ProjectSession::open(starter, packagePath, "Perf", nullptr, &platform);
  } else {
    session = ProjectSession::openPlace(project, nullptr, &platform, &error);
  }
  if (!session) {
    if (out && !error.empty()) std::fprintf(out, "%s\n", error.c_str());
    return false;
  }
  if (out) std::fprintf(out, "project: %s\n", perfProjectName(project).c_str());
  if (scenario == "sprite" && !addSprite(*session, packagePath, out)) return false;
  if (scenario == "code") addHelpers(*session, out);
  std::vector<uint8_t> package;
  // The package is built in memory first; if that fails, nothing is written to packagePath.
  return session->packageBytes(package) && writeFileSafely(packagePath, package.data(), package.size(), nullptr);
}

}  // namespace klshell
