// The file a sprite pane shows and the place in it another part of the
// program asked to see: kept until that file's picture has arrived, then
// applied once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ui/sprite/sprite_view.h"

namespace klu::sprite {

// The same path again changes nothing. A new one drops the state, sheets and note tied to the old
// file.
void SpriteView::setFile(const std::string& path) {
  if (path == file) return;
  file = path;
  // refreshReadOnly never produces 0, so its next call looks the pack up again.
  readOnlyKey = 0;
  placeholder = PlaceholderState{};
  closeCopySheet();
  closeReplaceSheet();
  closeStyleSheet();
  note = SwapNote{};
  // A request for the new path survives, so reveal may be called before setFile.
  if (!revealFile.empty() && revealFile != path) {
    revealFile.clear();
    revealTarget.clear();
  }
  redraw = relayout = 1;
}

// Replaces any earlier request and tries it at once; an empty or null file cancels it.
void SpriteView::reveal(const char* f, const char* target) {
  revealFile = f ? f : "";
  revealTarget = target ? target : "";
  applyPendingReveal();
}

void SpriteView::applyPendingReveal() {
  if (revealFile.empty() || revealFile != file || loadedPng.empty()) return;
  const std::string target = revealTarget;
  // Cleared before parsing, so a target that can't be read is not tried again.
  revealFile.clear();
  revealTarget.clear();
  // "clip:walk" splits into "clip" and "walk"; without a colon the whole target is the kind.
  const size_t colon = target.find(':');
  const std::string kind = target.substr(0, colon);
  const std::string rest = colon == std::string::npos ? std::string() : target.substr(colon + 1);
  SpriteDocument& d = document;
  if (kind == "clip") {
    for (size_t i = 0; i < d.animations.size(); ++i) {
      if (d.animations[i].name != rest) continue;
      d.selectAnimation(int32_t(i));
      // An animation without tiles has no frame to select.
      if (!d.animations[i].tiles.empty()) d.selectFrame(0);
    }
    changed();
    redraw = relayout = 1;
  } else if (kind == "rect") {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(rest.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4) return;
    // Added in 64 bits and capped: 2147483647 plus 10 stays 2147483647 instead of overflowing.
    auto end = [](int a, int b) { return int32_t(std::min<int64_t>(int64_t(a) + b, INT32_MAX)); };
    const PixelRect r = intersectRect({x, y, end(x, w), end(y, h)}, {0, 0, d.width, d.height});
    if (r.empty()) return;
    d.selectAnimation(-1);
    d.setSelection(makeRectSelection(r, d.width, d.height));
    changed();
    redraw = relayout = 1;
  }
}

}  // namespace klu::sprite
