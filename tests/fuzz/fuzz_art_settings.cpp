// The art settings of a settings.keltoproj from arbitrary bytes: what reads
// must write and read back to the same record, every role's sheet stays
// within 1024 pixels a side, and the first role draws in every style that
// can draw it, alone and in its preview scene.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/art/art_settings.h"
#include "project/art/preview_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace klu::art;
  ArtSettings first;
  if (!readArtSettings(reinterpret_cast<const char*>(data), size, first)) {
    if (first.hasArt || !first.files.empty() || !first.roles.roles.empty()) std::abort();
    return 0;
  }
  const std::string text = "{\"art\":" + writeArtSettings(first) + "}";
  ArtSettings second;
  if (!readArtSettings(text.data(), text.size(), second)) std::abort();
  if (second.style != first.style || second.seed != first.seed || second.palette != first.palette ||
      second.files != first.files || second.overrides.size() != first.overrides.size() ||
      second.roles.roles.size() != first.roles.roles.size())
    std::abort();
  if (writeArtSettings(second) != writeArtSettings(first)) std::abort();
  for (const Role& r : first.roles.roles) {
    if (r.sheetWidth() < 1 || r.sheetWidth() > 1024 || r.sheetHeight() < 1 || r.sheetHeight() > 1024) std::abort();
  }
  if (!first.roles.roles.empty()) {
    const Role& role = first.roles.roles.front();
    const RoleList alone{{role}};
    for (unsigned style = 0; style < kStyleCount; ++style) {
      // The pixel styles draw only what keeps its house art; the others draw anything.
      const bool drawable = alone.canDraw(style);
      if (drawable != (style == kStyleGenerated || style == kStyleFlat || style == kStylePlaceholders ||
                       role.house || role.isHouseTileset))
        std::abort();
      Picture p;
      if (first.drawFile(role.file, style, int(first.seed), p) != drawable) std::abort();
      if (drawable && (p.width != role.sheetWidth() || p.height != role.sheetHeight())) std::abort();
      // The scene draws the role's sheet again: only for sheets small enough to keep each run short.
      if (size_t(role.sheetWidth()) * size_t(role.sheetHeight()) > 256u * 256u) continue;
      const std::vector<uint32_t> scene = drawPreviewScene(alone, style, first.palette.c_str(), int(first.seed));
      if (scene.size() != (drawable ? size_t(kPreviewWidth * kPreviewHeight) : 0u)) std::abort();
    }
  }
  return 0;
}
