// The font editor's canvas: the atlas zoomed with everything but the
// selected glyph dimmed and its guides drawn, pencil and eraser strokes that
// become one undoable edit each, the pane's keys, and its three textures.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "ui/font/font_view.h"
#include "ui/sprite/redraw_key.h"
#include "ui/theme/theme_colours.h"

namespace klu::font {

namespace {

// The right and bottom edges are outside, so two rectangles that share an edge never both contain
// a point on it.
bool inside(const Rect& r, float x, float y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// The alpha sits in the low byte. The new value is not masked, so it must be within 0 to 255 or it
// spills into the colour.
uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | alpha; }

// Copies the atlas before a write when someone else also holds it, so the other holders keep their
// pixels. This replaces the vector, so a pointer taken to the pixels earlier must be fetched
// again.
void ownAtlas(FontDocument& d) {
  if (d.atlas && d.atlas.use_count() > 1) d.atlas = std::make_shared<std::vector<uint32_t>>(*d.atlas);
}

// A position outside the image, or a document with no atlas, is ignored. Neither the revision nor
// the stale flag is touched here, so callers have to update them.
void writeAtlas(FontDocument& d, int32_t x, int32_t y, uint32_t colour) {
  if (!d.atlas || x < 0 || y < 0 || x >= d.imageWidth || y >= d.imageHeight) return;
  ownAtlas(d);
  (*d.atlas)[size_t(y) * size_t(d.imageWidth) + size_t(x)] = colour;
}

// Cuts the segment to the box (Liang-Barsky); false when none of it is inside.
bool clipToBox(double& x0, double& y0, double& x1, double& y1, double left, double top, double right,
               double bottom) {
  // t0 and t1 bound the part of the segment still inside, as fractions of its length. A side with
  // negative p is being entered and raises t0; one with positive p is being left and lowers t1.
  // From x = 0 to 10 with sides at 2 and 5, t0 becomes 0.2 and t1 0.5, which cuts it to 2 to 5.
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, and dividing by p would fail. It is either wholly
    // outside, or this side doesn't limit it. A single point takes this path four times and comes
    // out unchanged.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  // The new start is kept aside until the new end is worked out, because both are measured from
  // the old x0 and y0.
  const double ax = x0 + t0 * dx, ay = y0 + t0 * dy;
  x1 = x0 + t1 * dx;
  y1 = y0 + t1 * dy;
  x0 = ax;
  y0 = ay;
  return true;
}

}  // namespace

// Null when the selected code point has no glyph in the document, so callers must check.
const FontGlyph* FontView::selectedGlyph() const {
  auto it = document.glyphs.find(int32_t(selectedCodePoint));
  return it == document.glyphs.end() ? nullptr : &it->second;
}

// Takes the glyph's line box, from the pen to the advance and one line high, widens it to hold the
// glyph's own box, and cuts it to the image. With x = 20, xoff = 1 and advance = 8 it spans 19 to
// 27 across. It stays all zero when there is no glyph or nothing is left after the cut.
void FontView::syncCanvas() {
  imageWidth = document.imageWidth;
  imageHeight = document.imageHeight;
  contentLeft = contentTop = contentRight = contentBottom = 0;
  const FontGlyph* g = selectedGlyph();
  if (!g) return;
  int32_t x0 = g->x - g->xoff, y0 = g->y - g->yoff;
  // A zero or negative advance or line height counts as 1, so the box doesn't turn inside out.
  int32_t x1 = x0 + std::max(1, g->advance), y1 = y0 + std::max(1, document.lineHeight);
  if (g->w > 0 && g->h > 0) {
    x0 = std::min(x0, g->x);
    y0 = std::min(y0, g->y);
    x1 = std::max(x1, g->x + g->w);
    y1 = std::max(y1, g->y + g->h);
  }
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, document.imageWidth);
  y1 = std::min(y1, document.imageHeight);
  if (x0 >= x1 || y0 >= y1) return;
  contentLeft = x0;
  contentTop = y0;
  contentRight = x1;
  contentBottom = y1;
}

// Paints only inside the box of the glyph the stroke began on, whatever is selected now. The
// change is recorded relative to that box and written to the atlas at once, so the user sees it
// before endStroke makes it an edit.
void FontView::paintPixel(int32_t x, int32_t y) {
  auto it = document.glyphs.find(int32_t(stroke.codePoint));
  if (it == document.glyphs.end()) return;
  const FontGlyph& g = it->second;
  if (x < g.x || x >= g.x + g.w || y < g.y || y >= g.y + g.h) return;
  const uint32_t colour = eraser ? 0u : 0xFFFFFFFFu;
  const uint32_t current = document.pixel(x, y);
  if (current == colour) return;
  // The test against the glyph's box has passed, so these offsets are never negative.
  const int16_t rx = int16_t(x - g.x), ry = int16_t(y - g.y);
  bool seen = false;
  // A pixel touched again keeps the old colour from its first touch and takes the newest colour.
  // This can happen when the tool is switched by key in mid-stroke, and undo must still return to
  // the state before the stroke.
  for (FontPixelChange& c : stroke.changes) {
    if (c.x == rx && c.y == ry) {
      c.newColour = colour;
      seen = true;
    }
  }
  if (!seen) stroke.changes.push_back({rx, ry, current, colour});
  writeAtlas(document, x, y, colour);
  // The revision goes out with the atlas texture and is part of the sample and grid keys, so those
  // pictures follow the stroke.
  ++document.atlasRevision;
  document.pngStale = true;
  redraw = 1;
}

// Puts the old pixels back first, then applies the whole stroke as one edit, so that the edit
// starts from the atlas as it was before the press. A cancelled stroke stops after the restoring.
// If the glyph has gone meanwhile, nothing is written and the changes are dropped.
void FontView::endStroke(bool commit) {
  if (!stroke.active) return;
  stroke.active = false;
  auto it = document.glyphs.find(int32_t(stroke.codePoint));
  if (it != document.glyphs.end()) {
    const FontGlyph& g = it->second;
    for (const FontPixelChange& c : stroke.changes) writeAtlas(document, g.x + c.x, g.y + c.y, c.oldColour);
  }
  // Counts as a change even when the stroke is cancelled, because the restored pixels differ from
  // those last shown.
  ++document.atlasRevision;
  if (it != document.glyphs.end() && commit && !stroke.changes.empty()) {
    FontEdit e;
    e.kind = kEditGlyphPixels;
    e.codePoint = int32_t(stroke.codePoint);
    e.pixels = std::move(stroke.changes);
    applyEdit(e);
  }
  // Also needed after the move above, which leaves the vector in an unspecified state.
  stroke.changes.clear();
  redraw = 1;
}

// Lays the text out again only when the text or one of the two revisions has changed, or when
// there are no pixels yet. The new generation number then goes out through `texture`.
void FontView::refreshSampleImage() {
  uint64_t key = fnv1a64(std::string_view(sampleText.c_str(), sampleText.size() + 1));
  key = sprite::redrawKey(key, document.revision, document.atlasRevision);
  if (key == sampleImage.key && !sampleImage.pixels.empty()) return;
  sampleImage.key = key;
  document.layoutText(sampleText.c_str(), sampleImage.pixels, &sampleImage.width, &sampleImage.height);
  ++sampleImage.generation;
}

// Builds the grid's picture at one pixel per atlas pixel; drawLeftColumn enlarges it by gridZoom.
// The columns, cell size and code points come from layoutLeftColumn, which must have run first.
void FontView::refreshGridImage() {
  const uint64_t key = sprite::redrawKey(kFnv1aOffsetBasis, document.revision, document.atlasRevision, gridColumns, gridCell);
  if (key == gridImage.key && !gridImage.pixels.empty()) return;
  gridImage.key = key;
  const int32_t columns = std::max(1, gridColumns), cell = gridCell;
  const int32_t count = int32_t(gridCodePoints.size());
  // Rounds up, so ten glyphs in four columns take 13 / 4 = 3 rows.
  const int32_t rows = (columns + count - 1) / columns;
  // With no glyphs there are no rows, and the minimum of 1 still leaves a picture with a pixel in
  // it.
  gridImage.width = std::max(1, cell * columns);
  gridImage.height = std::max(1, cell * rows);
  gridImage.pixels.assign(size_t(gridImage.width) * size_t(gridImage.height), 0);
  for (int32_t i = 0; i < count; ++i) {
    auto it = document.glyphs.find(int32_t(gridCodePoints[size_t(i)]));
    if (it == document.glyphs.end()) continue;
    const FontGlyph& g = it->second;
    if (g.w <= 0 || g.h <= 0) continue;
    // A box larger than its cell shows its middle, cut at the cell's edges.
    const int32_t cx = (i % columns) * cell, cy = (i / columns) * cell;
    // Centres the glyph in its cell, in 64 bits because a file may claim a huge box. In a cell of
    // 12, a glyph 8 wide starts 2 in. One 20 wide starts 4 before the cell, and the limits below
    // keep its columns 4 to 15.
    const int64_t ox = cx + (int64_t(cell) - g.w) / 2, oy = cy + (int64_t(cell) - g.h) / 2;
    const int32_t k0 = int32_t(std::max<int64_t>(0, cx - ox)), k1 = int32_t(std::min<int64_t>(g.w, cx + cell - ox));
    const int32_t j0 = int32_t(std::max<int64_t>(0, cy - oy)), j1 = int32_t(std::min<int64_t>(g.h, cy + cell - oy));
    for (int32_t j = j0; j < j1; ++j) {
      for (int32_t k = k0; k < k1; ++k) {
        const int64_t ax = int64_t(g.x) + k, ay = int64_t(g.y) + j;
        // A glyph's box may reach outside the image, so those positions are skipped before the
        // atlas is read.
        if (ax < 0 || ay < 0 || ax >= document.imageWidth || ay >= document.imageHeight) continue;
        const uint32_t p = document.pixel(int32_t(ax), int32_t(ay));
        const int64_t tx = ox + k, ty = oy + j;
        // Fully transparent pixels are left out, so the ground drawn beneath the grid shows
        // through.
        if ((p & 255) && tx < gridImage.width && ty < gridImage.height)
          gridImage.pixels[size_t(ty) * size_t(gridImage.width) + size_t(tx)] = p;
      }
    }
  }
  ++gridImage.generation;
}

// The sample and grid pictures are brought up to date here, just before they are handed out. The
// atlas comes straight from the document. An unknown id, or a document without an atlas, gives
// null.
const KLUImage* FontView::texture(unsigned id) {
  if (id == kFontTextureAtlas) {
    if (!document.atlas) return nullptr;
    return textures_.answer(id, document.atlasRevision, document.atlas.get(), document.atlas->data(),
                            document.imageWidth, document.imageHeight);
  }
  if (id == kFontTextureSample) {
    refreshSampleImage();
    return textures_.answer(id, sampleImage.generation, nullptr, sampleImage.pixels.data(), sampleImage.width,
                            sampleImage.height);
  }
  if (id == kFontTextureGrid) {
    refreshGridImage();
    return textures_.answer(id, gridImage.generation, nullptr, gridImage.pixels.data(), gridImage.width,
                            gridImage.height);
  }
  return nullptr;
}

void FontView::drawAtlasLayers() {
  // The origin must be settled first, because both layer keys and the drawing positions use it.
  updateOrigin();
  const float z = zoom > 0 ? zoom : 1, ox = originX, oy = originY;
  const float W = float(document.imageWidth) * z, H = float(document.imageHeight) * z;
  const FontGlyph* g = selectedGlyph();
  bool fresh = false;
  // The atlas revision is left out of this key on purpose: a painted pixel changes the texture
  // that the image refers to, not the commands in this layer.
  uint64_t key = sprite::redrawKey(kFnv1aOffsetBasis, ox, oy, z, contentLeft, contentTop, contentRight, contentBottom,
                                   document.imageWidth, document.imageHeight, selectedCodePoint, document.revision);
  CommandBuffer* list = layer(2, key, 0, &canvasArea, &fresh);
  if (fresh) {
    list->rect(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 0, theme[kGround]);
    list->rect(ox, oy, ox + W, oy + H, 0, 0x000000FFu);
    list->image(ox, oy, ox + W, oy + H, kFontTextureAtlas);
    if (g) {
      const uint32_t dim = withAlpha(theme[kGround], 200);
      const float bx0 = ox + float(g->x) * z, by0 = oy + float(g->y) * z;
      const float bx1 = bx0 + float(g->w) * z, by1 = by0 + float(g->h) * z;
      // Four bands dim the atlas around the glyph's box: above and below at full width, then left
      // and right between those two. They don't overlap, so the dimming is even.
      list->rect(ox, oy, ox + W, by0, 0, dim);
      list->rect(ox, by1, ox + W, oy + H, 0, dim);
      list->rect(ox, by0, bx0, by1, 0, dim);
      list->rect(bx1, by0, ox + W, by1, 0, dim);
    }
  }
  key = sprite::redrawKey(kFnv1aOffsetBasis, ox, oy, z, document.imageWidth, document.imageHeight, document.revision,
                          selectedCodePoint, document.lineHeight, document.baseline);
  list = layer(3, key, 0, &canvasArea, &fresh);
  if (!fresh) return;
  list->rectMarked(ox - 1, oy - 1, ox + W + 1, oy + H + 1, 0, withAlpha(theme[kTextTertiary], 0x80));
  if (!g) return;
  // Pixel lines appear from a zoom of 4. The loops include the far edge, so a box 8 pixels wide
  // gets 9 upright lines.
  if (z >= 4 && contentRight > contentLeft) {
    const uint32_t c = withAlpha(theme[kTextTertiary], 0x4D);
    for (int32_t j = contentLeft; j <= contentRight; ++j)
      list->line(ox + float(j) * z, oy + float(contentTop) * z, ox + float(j) * z, oy + float(contentBottom) * z, 0.5f, c);
    for (int32_t i = contentTop; i <= contentBottom; ++i)
      list->line(ox + float(contentLeft) * z, oy + float(i) * z, ox + float(contentRight) * z, oy + float(i) * z, 0.5f, c);
  }
  const float penX = ox + float(g->x - g->xoff) * z, lineTop = oy + float(g->y - g->yoff) * z;
  const float lineBottom = lineTop + float(document.lineHeight) * z, baseY = lineTop + float(document.baseline) * z;
  const float advX = penX + float(g->advance) * z;
  const uint32_t accent = theme[kAccent], soft = withAlpha(theme[kAccent], 0x60);
  list->line(penX - 12, lineTop, advX + 12, lineTop, 1, soft);
  list->line(penX - 12, lineBottom, advX + 12, lineBottom, 1, soft);
  list->line(penX - 16, baseY, advX + 16, baseY, 1.5f, accent);
  list->line(penX, lineTop - 8, penX, lineBottom + 8, 1, soft);
  list->line(advX, lineTop - 8, advX, lineBottom + 8, 1.5f, accent);
  list->rectMarked(ox + float(g->x) * z - 1, oy + float(g->y) * z - 1, ox + float(g->x + g->w) * z + 1,
                   oy + float(g->y + g->h) * z + 1, 0, theme[kText]);
}

// Returns true when the key was used here. Letters are tried first, then arrows for the grid; the
// rest goes to View.
bool FontView::onKey(const KLUEvent* e) {
  const bool command = e->modifiers & kModPrimary;
  if (e->keyCode == kKeyCharacter) {
    const int c = e->character;
    if (command && (c == 'z' || c == 'Z')) {
      undoRedo(e->modifiers & kModShift);
      return true;
    }
    if (!command && (c == 'b' || c == 'B' || c == 'p' || c == 'e' || c == 'E')) {
      eraser = c == 'e' || c == 'E';
      ensureSelection();
      return true;
    }
  }
  const bool arrow = e->keyCode >= kKeyLeft && e->keyCode <= kKeyDown;
  // Arrows move through the grid only while no element has the focus.
  if (arrow && !focusId && !gridCodePoints.empty()) {
    auto it = std::find(gridCodePoints.begin(), gridCodePoints.end(), selectedCodePoint);
    // A selection missing from the grid counts as the first cell. With ten columns, Down from cell
    // 3 goes to 13, while Up gives -7 and leaves the selection alone. The key counts as used
    // either way.
    const int64_t at = it == gridCodePoints.end() ? 0 : it - gridCodePoints.begin();
    const int64_t step = e->keyCode == kKeyLeft ? -1 : e->keyCode == kKeyRight ? 1
                         : e->keyCode == kKeyUp  ? -int64_t(gridColumns)
                                                 : int64_t(gridColumns);
    const int64_t to = at + step;
    if (to >= 0 && to < int64_t(gridCodePoints.size())) selectGlyph(gridCodePoints[size_t(to)]);
    return true;
  }
  return View::onInput(e);
}

bool FontView::onInput(const KLUEvent* e) {
  if (!e) return false;
  // Turns a pointer position into an atlas pixel. Rounding down matters left of and above the
  // origin: at a zoom of 4, two units before it is -0.5 and must become pixel -1, not 0.
  auto atlasPixel = [&](int32_t* ax, int32_t* ay) {
    const float z = zoom > 0 ? zoom : 1;
    // A canvas panned far off (a glyph box a file put far away) must not overflow the pixel numbers.
    auto pixelOf = [](double v) { return int32_t(std::clamp(std::floor(v), -2147483648.0, 2147483647.0)); };
    *ax = pixelOf((double(e->x) - originX) / z);
    *ay = pixelOf((double(e->y) - originY) / z);
  };
  switch (e->type) {
    case kEventPointerDown: {
      const int hit = elements.hitTest(e->x, e->y, scrollY, e->pointerKind == 1 ? 6 : 0);
      // Elements are tried first because the tool buttons lie over the canvas, and a press on one
      // must not paint beneath it.
      if (hit < 0 && inside(canvasArea, e->x, e->y)) {
        int32_t ax = 0, ay = 0;
        atlasPixel(&ax, &ay);
        stroke = FontStroke{};
        stroke.active = true;
        // The glyph is fixed at the press, so a selection change during the drag doesn't send the
        // stroke to another glyph. The first pixel is painted at once, which lets a mere tap draw.
        stroke.codePoint = selectedCodePoint;
        stroke.lastX = ax;
        stroke.lastY = ay;
        paintPixel(ax, ay);
        return true;
      }
      return View::onInput(e);
    }
    case kEventPointerDrag: {
      if (!stroke.active) return View::onInput(e);
      int32_t fx = 0, fy = 0;
      atlasPixel(&fx, &fy);
      paintPixel(stroke.lastX, stroke.lastY);
      // Only the part of the line over the atlas can paint: a move far off is cut to it first.
      double x0 = stroke.lastX, y0 = stroke.lastY, x1 = fx, y1 = fy;
      // The box reaches one pixel beyond the atlas, and paintPixel drops what lies outside the
      // glyph. The cut also bounds the loop below by the atlas size, however far the pointer
      // jumped.
      if (clipToBox(x0, y0, x1, y1, -1.0, -1.0, double(document.imageWidth), double(document.imageHeight))) {
        int64_t x = int64_t(std::lround(x0)), y = int64_t(std::lround(y0));
        const int64_t tx = int64_t(std::lround(x1)), ty = int64_t(std::lround(y1));
        // Steps along the line with an integer error term, dy being kept negative. From (0,0) to
        // (3,1) the error starts at 2 and the pixels are (0,0), (1,0), (2,1) and (3,1), so fast
        // moves leave no gaps.
        const int64_t dx = std::abs(tx - x), dy = -std::abs(ty - y);
        const int64_t sx = x < tx ? 1 : -1, sy = y < ty ? 1 : -1;
        int64_t err = dx + dy;
        paintPixel(int32_t(x), int32_t(y));
        while (x != tx || y != ty) {
          const int64_t e2 = 2 * err;
          if (e2 >= dy) {
            err += dy;
            x += sx;
          }
          if (e2 <= dx) {
            err += dx;
            y += sy;
          }
          paintPixel(int32_t(x), int32_t(y));
        }
      }
      // Keeps the pointer's real pixel rather than the cut one, so that a stroke leaving the atlas
      // and coming back keeps its direction.
      stroke.lastX = fx;
      stroke.lastY = fy;
      trackHover(e->x, e->y);
      return true;
    }
    case kEventPointerUp:
      if (!stroke.active) return View::onInput(e);
      endStroke(true);
      return true;
    case kEventPointerCancel:
      if (!stroke.active) return View::onInput(e);
      endStroke(false);
      return true;
    case kEventHover:
      trackHover(e->x, e->y);
      return View::onInput(e);
    case kEventPointerLeft:
      if (hovering) {
        hovering = 0;
        redraw = 1;
      }
      return View::onInput(e);
    case kEventScroll:
      // Over the right panel the scroll belongs to the view. Elsewhere the canvas is asked first,
      // and the view gets what the canvas doesn't use.
      if (e->x >= panelRect.left) return View::onInput(e);
      return onCanvasInput(e) || View::onInput(e);
    case kEventZoom:
      return onCanvasInput(e) || View::onInput(e);
    case kEventKeyDown:
      return onKey(e);
    default:
      return View::onInput(e);
  }
}

}  // namespace klu::font
