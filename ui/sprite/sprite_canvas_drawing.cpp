// The sprite pane's canvas layers (picture, onion skin, floating pixels,
// frame dimming, grid, selection outline, picked tiles), its pane header,
// status line and touch edit bar, each in a retained layer keyed by what
// changes its look.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "support/l10n/l10n.h"
#include "ui/icons/editor_icons.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/sprite/redraw_key.h"

namespace klu::sprite {

namespace {

// Colours keep alpha in the low byte, so only that byte is replaced: 0xFFFFFFFF with 0x80 becomes
// 0xFFFFFF80. A larger alpha is cut to its low 8 bits.
uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFF); }

// Returns red, green and blue without an alpha byte; the caller shifts the value up by 8 and adds
// its own. An unknown name gives white, as does "white" itself.
uint32_t gridRgb(const std::string& name) {
  if (name == "red") return 0xFF3333;
  if (name == "green") return 0x33FF33;
  if (name == "blue") return 0x4D80FF;
  if (name == "cyan") return 0x33E6E6;
  if (name == "yellow") return 0xFFE633;
  return 0xFFFFFF;
}

// A line cut into 4-pixel pieces of alternating colours.
void dashedLine(CommandBuffer* list, float x0, float y0, float x1, float y1, uint32_t first, uint32_t second) {
  // Adding the two spans gives the true length only for horizontal or vertical lines, which is
  // what the callers here draw.
  const float length = std::fabs(x1 - x0) + std::fabs(y1 - y0);
  const float dx = x1 > x0 ? 1.0f : x1 < x0 ? -1.0f : 0.0f, dy = y1 > y0 ? 1.0f : y1 < y0 ? -1.0f : 0.0f;
  bool odd = false;
  for (float at = 0; at < length; at += 4) {
    // Cuts the last dash at the end of the line: a length of 10 gives pieces of 4, 4 and 2.
    const float to = std::min(at + 4, length);
    list->line(x0 + dx * at, y0 + dy * at, x0 + dx * to, y0 + dy * to, 1, odd ? second : first);
    odd = !odd;
  }
}

}  // namespace

// Lets the base class draw first, then refreshes layers 2, 3 and 4, each from its own key. Layer 2
// is recorded at its place on screen, so panning records it again; layers 3 and 4 are recorded
// from the picture's corner and moved by setLayerOffset, so panning leaves their commands alone.
void SpriteView::drawCanvas() {
  SpriteDocument& d = document;
  const PixelRect f = d.currentFrameRect();
  uint64_t backdropKey = hashValue(kFnv1aOffsetBasis, f);
  CanvasView::drawCanvas(backdropKey);
  const float z = zoom, ox = originX, oy = originY;
  const int32_t W = d.width, H = d.height;
  const SpriteAnimation* anim =
      d.currentAnimation >= 0 && size_t(d.currentAnimation) < d.animations.size() ? &d.animations[size_t(d.currentAnimation)]
                                                                                  : nullptr;
  const int32_t frames = anim ? int32_t(anim->tiles.size()) : 0;

  // The picture, onion skin, floating pixels and frame dimming.
  uint64_t k = redrawKey(kFnv1aOffsetBasis, ox, oy, z, W, H, f, d.onionSkin, d.currentAnimation, d.currentFrame,
                         bool(d.floating.pixels), d.floating.x, d.floating.y, d.floating.width, d.floating.height,
                         d.onionOpacity, isolateFrame, frames);
  bool fresh = false;
  CommandBuffer* list = layer(2, k, 0, &canvasArea, &fresh);
  if (fresh) {
    list->image(ox, oy, ox + W * z, oy + H * z, kTextureComposite)->colour = 0xFFFFFFFFu;
    if (anim && d.onionSkin && !f.empty()) {
      const int32_t i = d.currentFrame;
      // White keeps the neighbour's own colours and only fades it: an opacity of 0.4 gives alpha
      // 102.
      const uint32_t tint = withAlpha(0xFFFFFFFFu, uint32_t(std::lround(d.onionOpacity * 255)));
      const float fx0 = ox + f.x0 * z, fy0 = oy + f.y0 * z, fx1 = ox + f.x1 * z, fy1 = oy + f.y1 * z;
      // Neighbours are shown in the current frame's place, not at their own tiles. The tests keep
      // both indexes inside the list without wrapping: of 4 frames, frame 0 shows only the next
      // and frame 3 only the previous.
      if (i > 0 && i <= frames) {
        list->image(fx0, fy0, fx1, fy1, kTextureCellBase + uint32_t(anim->tiles[size_t(i - 1)]))->colour = tint;
      }
      if (i + 1 < frames && i >= -1) {
        list->image(fx0, fy0, fx1, fy1, kTextureCellBase + uint32_t(anim->tiles[size_t(i + 1)]))->colour = tint;
      }
    }
    if (d.floating.pixels) {
      const SpriteFloating& fl = d.floating;
      list->image(ox + fl.x * z, oy + fl.y * z, ox + (fl.x + fl.width) * z, oy + (fl.y + fl.height) * z,
                  kTextureFloating)
          ->colour = 0xFFFFFFD9u;
    }
    // Four strips cover all but the current frame: above and below at full width, left and right
    // only at frame height. They must not overlap, or the translucent cover would be denser there.
    // Coming after the floating pixels, they also cover those that lie outside the frame.
    if (!f.empty()) {
      const uint32_t cover = withAlpha(theme[kGround], isolateFrame ? 255 : 160);
      const float px0 = ox, py0 = oy, px1 = ox + W * z, py1 = oy + H * z;
      const float fx0 = ox + f.x0 * z, fy0 = oy + f.y0 * z, fx1 = ox + f.x1 * z, fy1 = oy + f.y1 * z;
      if (fy0 > py0) list->rect(px0, py0, px1, fy0, 0, cover);
      if (py1 > fy1) list->rect(px0, fy1, px1, py1, 0, cover);
      if (fx0 > px0) list->rect(px0, fy0, fx0, fy1, 0, cover);
      if (px1 > fx1) list->rect(fx1, fy0, px1, fy1, 0, cover);
    }
  }

  // The grid and the outline, in image space.
  k = redrawKey(kFnv1aOffsetBasis, z, W, H, d.gridEnabled, d.gridSize, d.gridSubdivisions);
  k = fnv1a64(d.gridColor, k);
  k = hashValue(k, f);
  list = layer(3, k, 0, &canvasArea, &fresh);
  if (fresh) {
    drawPixelGrid(list, z, W, H);
    const int32_t g = d.gridSize;
    if (d.gridEnabled && g > 0) {
      const uint32_t rgb = gridRgb(d.gridColor) << 8;
      // Only whole cells count: W = 50 and g = 16 give c = 3, so lines fall at 0, 16, 32 and 48.
      const int32_t c = W / g, r = H / g, s = d.gridSubdivisions;
      auto major = [&](int32_t n) { return s >= 2 && n % s == 0; };
      for (int32_t n = 0; n <= c; ++n) {
        const float x = float(n * g) * z;
        list->line(x, 0, x, H * z, major(n) ? 2.0f : 1.0f, rgb | (major(n) ? 0xCC : 0x66));
      }
      for (int32_t n = 0; n <= r; ++n) {
        const float y = float(n * g) * z;
        list->line(0, y, W * z, y, major(n) ? 2.0f : 1.0f, rgb | (major(n) ? 0xCC : 0x66));
      }
    }
    if (!f.empty()) {
      // The 1 is added after scaling, so the outline keeps the same distance from the frame at
      // each zoom.
      list->rectMarked(f.x0 * z - 1, f.y0 * z - 1, f.x1 * z + 1, f.y1 * z + 1, 0, theme[kAccent]);
    } else {
      list->rectMarked(-1, -1, W * z + 1, H * z + 1, 0, withAlpha(theme[kTextTertiary], 0x80));
    }
  }
  // Runs on each call, fresh or not, because the origin is not part of the layer's key.
  setLayerOffset(3, ox, oy);

  // The selection outline and the picked tiles, in image space.
  k = redrawKey(kFnv1aOffsetBasis, d.selection.mask.get(), d.selection.bounds, d.gridSize, W, z);
  // The key above takes the mask's address, not its contents, so a changed selection with the same
  // bounds needs a new mask object to be drawn again.
  for (uint32_t cell : selectedTiles) k = hashValue(k, cell);
  list = layer(4, k, 0, &canvasArea, &fresh);
  if (fresh) {
    drawSelectionOutline(list);
    // A grid size below 1 falls back to 8 pixels. The test on columns guards the division below
    // when the picture is narrower than one cell.
    const int32_t g = d.gridSize < 1 ? 8 : d.gridSize, columns = W / g;
    if (columns > 0) {
      for (uint32_t n : selectedTiles) {
        // Tiles are numbered along the rows from the top left: W = 64 and g = 16 give 4 columns,
        // so tile 6 is at column 2, row 1, which is pixel 32, 16 before zoom.
        const float x0 = float(g * int32_t(n % uint32_t(columns))) * z, y0 = float(g * int32_t(n / uint32_t(columns))) * z;
        list->rect(x0, y0, x0 + g * z, y0 + g * z, 0, withAlpha(theme[kAccent], 0x40));
        list->rectMarked(x0, y0, x0 + g * z, y0 + g * z, 0, theme[kAccent]);
      }
    }
  }
  setLayerOffset(4, ox, oy);
}

// Scales by zoom but leaves out the origin, relying on the caller's layer offset. A rectangle
// needs just four lines; another shape is traced along the borders between selected and unselected
// pixels, first the horizontal ones, then the vertical.
void SpriteView::drawSelectionOutline(CommandBuffer* list) {
  const SpriteSelection& s = document.selection;
  if (s.empty()) return;
  const float z = zoom;
  const uint32_t a = theme[kText], b = theme[kGround];
  const PixelRect r = s.bounds;
  if (s.isRectangular()) {
    dashedLine(list, r.x0 * z, r.y0 * z, r.x1 * z, r.y0 * z, a, b);
    dashedLine(list, r.x0 * z, r.y1 * z, r.x1 * z, r.y1 * z, a, b);
    dashedLine(list, r.x0 * z, r.y0 * z, r.x0 * z, r.y1 * z, a, b);
    dashedLine(list, r.x1 * z, r.y0 * z, r.x1 * z, r.y1 * z, a, b);
    return;
  }
  // Line y lies between pixel rows y - 1 and y, so the loop includes r.y1 for the bottom edge.
  // selected() is therefore asked about rows just outside the bounds, -1 among them when the
  // selection touches the top.
  for (int32_t y = r.y0; y <= r.y1; ++y) {
    int32_t start = -1;
    for (int32_t x = r.x0; x <= r.x1; ++x) {
      // The column r.x1 never counts as an edge, which closes a run that reaches the right side.
      // Edges at pixels 2, 3 and 4 make one line from 2 to 5, so the dashes run on unbroken.
      const bool edge = x < r.x1 && s.selected(x, y) != s.selected(x, y - 1);
      if (edge && start < 0) start = x;
      if (!edge && start >= 0) {
        dashedLine(list, start * z, y * z, x * z, y * z, a, b);
        start = -1;
      }
    }
  }
  for (int32_t x = r.x0; x <= r.x1; ++x) {
    int32_t start = -1;
    for (int32_t y = r.y0; y <= r.y1; ++y) {
      // The same scan turned on its side: each pixel is compared with its left neighbour, and row
      // r.y1 closes an open run.
      const bool edge = y < r.y1 && s.selected(x, y) != s.selected(x - 1, y);
      if (edge && start < 0) start = y;
      if (!edge && start >= 0) {
        dashedLine(list, x * z, start * z, x * z, y * z, a, b);
        start = -1;
      }
    }
  }
}

void SpriteView::drawHeader() {
  uint64_t k = redrawKey(stateKey(20), lastLayoutKey, zoom, noFile);
  k = fnv1a64(badge.c_str(), k);
  const Rect r{0, 0, width, headerHeight};
  bool fresh = false;
  CommandBuffer* list = layer(20, k, 0, &r, &fresh);
  if (!fresh) return;
  char detail[96] = "";
  if (!noFile) std::snprintf(detail, sizeof detail, "%d × %d · %s", document.width, document.height, zoomLabel(zoom));
  drawPaneHeader(list, title(), 3, detail);
  Painter p(list, theme, measure, touch);
  const float iconSize = touch ? 18 : 15;
  for (const Element& e : elements) {
    if (e.group != 20 || e.command <= 9) continue;
    const ElementState s = elementState(e);
    const Rect& b = e.rect;
    if (e.command == 13) {
      p.button(b.left, b.top, b.right, b.bottom, 4, "", 12, s, false);
    } else if (e.command == 11) {
      p.button(b.left, b.top, b.right, b.bottom, 4, "", 15, s, false);
    } else if (e.command == 12) {
      p.button(b.left, b.top, b.right, b.bottom, 4, "", 0, s, false);
      static const uint8_t kIcons[4] = {5, 6, 7, 8};
      const bool on = e.flags & kElementChecked;
      // The two low bits of mirror pick the icon, so the mask keeps the index within the four
      // entries.
      drawEditorIcon(list, kIcons[document.mirror & 3], (b.left + b.right) / 2, (b.top + b.bottom) / 2, iconSize,
                     dimIfDisabled(theme[on ? kAccentInk : kText], s));
    }
  }
}

// Sets its texts on one baseline: the animation at the right, pointer and selection at the left,
// picked tiles in the middle. The right one comes first because its width limits the left one. The
// key includes canvasArea.bottom since the baseline hangs from it.
void SpriteView::drawStatus() {
  const SpriteDocument& d = document;
  uint64_t k = redrawKey(kFnv1aOffsetBasis, hovering, hoverColumn, hoverRow, d.selection.bounds, d.currentAnimation,
                         d.currentFrame, bool(d.floating.pixels), lastLayoutKey, canvasArea.bottom);
  for (uint32_t cell : selectedTiles) k = hashValue(k, cell);
  bool fresh = false;
  CommandBuffer* list = layer(24, k, 0, &canvasArea, &fresh);
  if (!fresh) return;
  Painter p(list, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  const uint32_t colour = theme[kTextSecondary];
  const float baseline = p.centredBaseline(font, canvasArea.bottom - 22, canvasArea.bottom - 6);
  char selection[64] = "", pointer[64] = "";
  if (!d.selection.empty()) {
    const PixelRect b = d.selection.bounds;
    std::snprintf(selection, sizeof selection, "%d, %d · %d × %d", b.x0, b.y0, b.width(), b.height());
  }
  if (hovering) std::snprintf(pointer, sizeof pointer, "x %d · y %d", hoverColumn, hoverRow);
  float room = 0;
  if (d.currentAnimation >= 0 && size_t(d.currentAnimation) < d.animations.size()) {
    const SpriteAnimation& a = d.animations[size_t(d.currentAnimation)];
    char text[192];
    if (a.tiles.empty()) {
      const L10nArg arg{"animation", false, a.name.c_str(), 0};
      l10n_format(text, sizeof text, spriteText("No frames · {animation}"), &arg, 1);
    } else {
      const L10nArg args[3] = {{"frame", true, "", d.currentFrame + 1},
                               {"count", true, "", int64_t(a.tiles.size())},
                               {"animation", false, a.name.c_str(), 0}};
      l10n_format(text, sizeof text, spriteText("Frame {frame} of {count} · {animation}"), args, 3);
    }
    const float w = p.measureString(font, text).width;
    p.text(canvasArea.right - 12, baseline, font, kDrawAlignRight, text, colour);
    room = w + 16;
  }
  // With the canvas ending at 800 and an animation text 150 wide, room is 166 and the left text
  // must end by 622.
  const float limit = canvasArea.right - 12 - room;
  auto fits = [&](const char* text, float x) { return x + p.measureString(font, text).width <= limit; };
  // Tries first to the right of the touch edit bar, then at the plain left margin; if neither fits
  // it draws nothing and returns false.
  auto place = [&](const char* text) {
    const float first = canvasArea.left + 12 + (touch && editBar.right > editBar.left ? editBar.width() + 8 : 0);
    if (fits(text, first)) {
      p.text(first, baseline, font, 0, text, colour);
      return true;
    }
    if (fits(text, canvasArea.left + 12)) {
      p.text(canvasArea.left + 12, baseline, font, 0, text, colour);
      return true;
    }
    return false;
  };
  if (pointer[0] && selection[0]) {
    char both[140];
    std::snprintf(both, sizeof both, "%s    %s", pointer, selection);
    // When the joined text does not fit, the selection is dropped and the pointer is tried alone.
    if (!place(both)) place(pointer);
  } else if (pointer[0] || selection[0]) {
    place(pointer[0] ? pointer : selection);
  }
  if (!selectedTiles.empty()) {
    char text[64];
    // A single tile is named by its number, counted from 0, whereas the frame number above is
    // shown counted from 1.
    if (selectedTiles.size() == 1) {
      const L10nArg arg{"number", true, "", int64_t(selectedTiles[0])};
      l10n_format(text, sizeof text, spriteText("Tile {number}"), &arg, 1);
    } else {
      const L10nArg arg{"count", true, "", int64_t(selectedTiles.size())};
      l10n_format(text, sizeof text, spriteText("{count} tiles selected"), &arg, 1);
    }
    p.text((canvasArea.left + canvasArea.right) / 2, baseline, font, kDrawCentreX, text, colour);
  }
}

// Adds to the list it is given and checks no key of its own, so the caller decides when the bar is
// recorded. An editBar without width means there is no bar.
void SpriteView::drawEditBar(CommandBuffer* list) {
  if (editBar.right <= editBar.left) return;
  Painter p(list, theme, measure, touch);
  p.shadow(editBar.left, editBar.top, editBar.right, editBar.bottom, 12);
  list->rect(editBar.left, editBar.top, editBar.right, editBar.bottom, 12, theme[kOverlay]);
  list->rectMarked(editBar.left, editBar.top, editBar.right, editBar.bottom, 12, theme[kHairline]);
  for (const Element& e : elements) {
    if (e.group != 25 || e.command < 33 || e.command > 37) continue;
    const ElementState s = elementState(e);
    const Rect& b = e.rect;
    if (s.pressed) list->rect(b.left + 2, b.top + 4, b.right - 2, b.bottom - 4, 8, theme[kFillPressed]);
    // Commands 33 to 37 map onto icons 15 to 19 by their offset, so both runs must stay unbroken
    // and in the same order.
    drawEditorIcon(list, unsigned(15 + e.command - 33), (b.left + b.right) / 2, (b.top + b.bottom) / 2, 18,
                   dimIfDisabled(theme[kText], s));
    if (s.focused) p.focusRing(b.left + 2, b.top + 4, b.right - 2, b.bottom - 4, 8);
  }
  if (editBar.width() > 92) {
    list->rect(editBar.left + 93.5f, editBar.top + 12, editBar.left + 94.5f, editBar.bottom - 12, 0, theme[kSeparator]);
  }
}

}  // namespace klu::sprite
