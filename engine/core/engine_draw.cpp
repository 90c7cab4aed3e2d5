// The quads of each visual: sprites, tilemap cells, text glyphs, mesh
// primitives, shape fills and strokes, and the lines and free quads that
// scripts draw straight into the frame.
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/sprite_quad.h"
#include "script/maths/maths.h"

namespace maths = kelto_script::maths;

namespace {

// Only the position goes through the matrix; texture coordinates and colour pass unchanged.
// `color` must point at four floats in the order r, g, b, a.
EngineVertex at(const Matrix4& m, float x, float y, float u, float v, const float* color) {
  const Point2 p = transformPoint(m, x, y);
  return EngineVertex{p.x, p.y, u, v, color[0], color[1], color[2], color[3]};
}

// Vertices p1+n, p1-n, p2-n, p2+n of a segment of the given width; false
// for a segment shorter than 0.001.
bool segmentQuad(float x1, float y1, float x2, float y2, float width, float* xs, float* ys) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // The test is negated so that a NaN length is refused too. It also keeps the divisions by length
  // below away from zero.
  if (!(length >= 0.001f)) return false;
  // The normal is the direction turned by a quarter and scaled to half the width. From (0, 0) to
  // (10, 0) with width 2 it is (0, 1), giving the corners (0, 1), (0, -1), (10, -1), (10, 1).
  const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  const float qx[4] = {x1 + nx, x1 - nx, x2 - nx, x2 + nx};
  const float qy[4] = {y1 + ny, y1 - ny, y2 - ny, y2 + ny};
  std::copy(qx, qx + 4, xs);
  std::copy(qy, qy + 4, ys);
  return true;
}


// The quad of a local rectangle with its texture rectangle, one colour on all four corners.
EngineDrawCommand rectangle(const Matrix4& m, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                            float v1, const float* color) {
  EngineDrawCommand q;
  q.vertices[0] = at(m, x0, y0, u0, v0, color);
  q.vertices[1] = at(m, x1, y0, u1, v0, color);
  q.vertices[2] = at(m, x1, y1, u1, v1, color);
  q.vertices[3] = at(m, x0, y1, u0, v1, color);
  return q;
}

// One code point of UTF-8 text: a sequence cut by the end uses what is there.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  // Needs i < s.size(). At least one byte is consumed on each call, so the loops over a text come
  // to an end.
  const uint8_t b = uint8_t(s[i++]);
  int extra;
  uint32_t cp;
  if (b < 0x80) return b;
  if (b >= 0xC0 && b <= 0xDF) {
    extra = 1;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF7) {
    extra = 3;
    cp = b & 0x07;
  } else {
    // A continuation byte without a lead byte, or a byte from 0xF8 up, gives the replacement
    // character and uses up that one byte; decoding goes on at the next.
    return 0xFFFD;
  }
  // Each further byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as 0x20AC.
  for (int k = 0; k < extra && i < s.size(); ++k) cp = cp << 6 | (uint8_t(s[i++]) & 0x3F);
  return cp;
}

}  // namespace

void Engine::pushDrawCommand(const EngineDrawCommand& command) { immediateCommands.push_back(command); }

// The end points are stored without a matrix and the quad joins immediateCommands, while
// drawSegment transforms its corners and appends to the picture. A line too short for segmentQuad
// adds nothing.
void Engine::drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) {
  float xs[4], ys[4];
  if (!segmentQuad(x1, y1, x2, y2, width, xs, ys)) return;
  EngineDrawCommand quad;
  for (int i = 0; i < 4; ++i) quad.vertices[i] = EngineVertex{xs[i], ys[i], 0, 0, r, g, b, a};
  immediateCommands.push_back(quad);
}

// The width is applied in local units before the matrix, so a matrix that scales the entity scales
// its strokes as well.
void Engine::drawSegment(float x1, float y1, float x2, float y2, float width, const float* color, const Matrix4& m) {
  float xs[4], ys[4];
  if (!segmentQuad(x1, y1, x2, y2, width, xs, ys)) return;
  EngineDrawCommand quad;
  for (int i = 0; i < 4; ++i) quad.vertices[i] = at(m, xs[i], ys[i], 0, 0, color);
  appendCommand(quad);
}

// Takes the image as a parameter instead of reading currentImage, so that entityQuad can use it
// without touching the picture being built.
EngineDrawCommand spriteQuad(const Sprite& s, const Matrix4& m, const PlatformImage& image) {
  const float w = float(image.width), h = float(image.height);
  const float sx = s.source[0], sy = s.source[1], sw = s.source[2], sh = s.source[3];
  float u0 = sx / w, u1 = (sx + sw) / w, v0 = sy / h, v1 = (sy + sh) / h;
  // A flip swaps texture coordinates only, so the corners and the pivot stay where they are. Just
  // the lowest bit of each flag counts.
  if (s.flipX & 1) std::swap(u0, u1);
  if (s.flipY & 1) std::swap(v0, v1);
  // The pivot, in pixels from the corner of the source rectangle, lands on the local origin: a 32
  // by 32 source with pivot (16, 16) spans -16 to 16 on both axes.
  const float x0 = -s.pivot[0], y0 = -s.pivot[1], x1 = sw - s.pivot[0], y1 = sh - s.pivot[1];
  return rectangle(m, x0, y0, x1, y1, u0, v0, u1, v1, s.color);
}

// Nothing here switches the image: currentImage must already be the sprite's, since its size
// scales the texture coordinates.
void Engine::drawSprite(const Sprite& s, const Matrix4& m) { appendCommand(spriteQuad(s, m, currentImage)); }

void Engine::drawTilemap(const GridMapComponent& map, const Matrix4& m) {
  const float W = float(currentImage.width), H = float(currentImage.height);
  const float tw = map.tileWidth, th = map.tileHeight;
  for (uint32_t i = 0; i < map.rows; ++i)
    for (uint32_t j = 0; j < map.columns; ++j) {
      // Cells are stored row by row: with 10 columns, row 2 and column 3 is cell 23. The product
      // is made in size_t so that it does not wrap at 32 bits.
      const size_t index = size_t(i) * map.columns + j;
      // Cells beyond the end of a short array count as empty, like those of type 0.
      if (index >= map.cells.size() || map.cells[index].type == 0) continue;
      const MapCell& cell = map.cells[index];
      // tileColumn and tileRow pick the tile within the image: column 2 of 16 pixel tiles in an
      // image 64 wide runs from u 0.5 to 0.75.
      const float u0 = float(cell.tileColumn) * tw / W, v0 = float(cell.tileRow) * th / H;
      const float u1 = u0 + tw / W, v1 = v0 + th / H;
      // The right edge uses the same formula as the next cell's left edge, so neighbours meet at
      // identical coordinates without a rounding gap.
      const float x0 = float(j) * tw, y0 = float(i) * th, x1 = float(j + 1) * tw, y1 = float(i + 1) * th;
      appendCommand(rectangle(m, x0, y0, x1, y1, u0, v0, u1, v1, kWhiteTint));
    }
}

void Engine::drawText(const TextComponent& style, const std::string& text, const Matrix4& m) {
  const Font* f = font(style.fontId);
  if (f->imageId == 0 || text.empty()) return;
  // Must come before W and H are read: glyph rectangles are in atlas pixels and are divided by the
  // size of the current image.
  switchImage(f->imageId);
  const float W = float(currentImage.width), H = float(currentImage.height);
  // A code point the font lacks is drawn as its space glyph; the result is null when there is no
  // space glyph either.
  auto glyphOf = [&](uint32_t cp) -> const FontGlyph* {
    auto found = f->glyphs.find(cp);
    if (found != f->glyphs.end()) return &found->second;
    found = f->glyphs.find(32);
    return found == f->glyphs.end() ? nullptr : &found->second;
  };
  float startX = 0;
  if (style.alignment == 1 || style.alignment == 2) {
    float width = 0;
    for (size_t i = 0; i < text.size();) {
      const uint32_t cp = nextCodePoint(text, i);
      if (cp == 0) break;
      auto found = f->glyphs.find(cp);
      if (found != f->glyphs.end()) width += found->second.advance;
    }
    // A width of 100 starts the pen at -50 for alignment 1 and at -100 for alignment 2. Other
    // alignments start at 0.
    startX = style.alignment == 1 ? -width / 2 : -width;
  }
  float penX = startX, penY = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = nextCodePoint(text, i);
    // A zero code point ends the text here, as it does in the measuring loop.
    if (cp == 0) break;
    if (cp == '\n') {
      penX = startX;
      penY += f->lineHeight;
      continue;
    }
    const FontGlyph* g = glyphOf(cp);
    if (!g) continue;
    // A glyph without area, as a space may be, adds no quad but still moves the pen.
    if (g->w > 0 && g->h > 0) {
      const float x0 = penX + g->xoff, y0 = penY + g->yoff, x1 = x0 + g->w, y1 = y0 + g->h;
      const float u0 = g->x / W, v0 = g->y / H, u1 = (g->x + g->w) / W, v1 = (g->y + g->h) / H;
      appendCommand(rectangle(m, x0, y0, x1, y1, u0, v0, u1, v1, style.color));
    }
    penX += g->advance;
  }
}

void Engine::drawMesh(const MeshComponent& mesh, const Matrix4& m) {
  const size_t per = mesh.mode == 1 ? 4 : 3;
  const size_t count = mesh.vertices.size();
  // An incomplete group at the end is left out: 7 indices in triangle mode give two triangles.
  for (size_t p = 0; p + per <= mesh.indices.size(); p += per) {
    bool inside = true;
    // One index out of range drops its whole primitive before any vertex is read; the others are
    // still drawn.
    for (size_t k = 0; k < per; ++k) inside &= mesh.indices[p + k] < count;
    if (!inside) continue;
    EngineDrawCommand q;
    for (size_t k = 0; k < 4; ++k) {
      // For a triangle the fourth corner is clamped to the third index, so the quad collapses to
      // the triangle.
      const MeshVertex& v = mesh.vertices[mesh.indices[p + std::min(k, per - 1)]];
      const float color[4] = {v.r, v.g, v.b, v.a};
      q.vertices[k] = at(m, v.x, v.y, v.u, v.v, color);
    }
    appendCommand(q);
  }
}

void Engine::drawShape(const ShapeComponent& s, const Matrix4& m) {
  const bool fill = s.fill[3] > 0, stroke = s.stroke[3] > 0;
  // The range check relies on kShapeRect being the lowest kind and kShapePolyline the highest. The
  // last branch below takes whatever is not a rectangle, triangle or circle.
  if ((!fill && !stroke) || s.kind < kShapeRect || s.kind > kShapePolyline) return;
  auto fillQuad = [&](const float* xs, const float* ys) {
    EngineDrawCommand q;
    for (int i = 0; i < 4; ++i) q.vertices[i] = at(m, xs[i], ys[i], 0, 0, s.fill);
    appendCommand(q);
  };
  auto edges = [&](const float* xs, const float* ys, int n, bool closed, float width, const float* color) {
    for (int i = 0; i + 1 < n; ++i) drawSegment(xs[i], ys[i], xs[i + 1], ys[i + 1], width, color, m);
    if (closed) drawSegment(xs[n - 1], ys[n - 1], xs[0], ys[0], width, color, m);
  };
  if (s.kind == kShapeRect) {
    const float x0 = -s.pivot[0], y0 = -s.pivot[1], x1 = s.width - s.pivot[0], y1 = s.height - s.pivot[1];
    const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
    // The fill is appended before the stroke, here and in the other filled kinds, so the outline
    // comes later in drawing order.
    if (fill) fillQuad(xs, ys);
    if (stroke) edges(xs, ys, 4, true, s.strokeWidth, s.stroke);
  } else if (s.kind == kShapeTriangle) {
    const float xs[4] = {s.points[0], s.points[2], s.points[4], s.points[4]};
    const float ys[4] = {s.points[1], s.points[3], s.points[5], s.points[5]};
    if (fill) fillQuad(xs, ys);
    if (stroke) edges(xs, ys, 3, true, s.strokeWidth, s.stroke);
  } else if (s.kind == kShapeCircle) {
    // Zero segments means 12, a step of 30 degrees.
    const int n = s.segments == 0 ? 12 : s.segments;
    const double step = 2 * std::numbers::pi / n;
    auto px = [&](int k) { return s.radius * float(maths::cos(k * step)); };
    auto py = [&](int k) { return s.radius * float(maths::sin(k * step)); };
    if (fill)
      for (int k = 0; k < n; ++k) {
        // Each fill wedge is the centre and two neighbouring rim points, the second one repeated
        // to make four corners.
        const float xs[4] = {0, px(k), px(k + 1), px(k + 1)}, ys[4] = {0, py(k), py(k + 1), py(k + 1)};
        fillQuad(xs, ys);
      }
    if (stroke)
      for (int k = 0; k < n; ++k) drawSegment(px(k), py(k), px(k + 1), py(k + 1), s.strokeWidth, s.stroke, m);
  } else {
    // Lines and polylines are strokes only, in the fill colour when the stroke is invisible.
    const float width = s.strokeWidth > 0 ? s.strokeWidth : 1;
    const float* color = stroke ? s.stroke : s.fill;
    // The count is capped at the size of the local arrays below. A line uses its first two points
    // whatever pointCount says.
    const int n = s.kind == kShapeLine ? 2 : std::min<int>(s.pointCount, kShapeMaxPoints);
    if (n < 2) return;
    float xs[kShapeMaxPoints], ys[kShapeMaxPoints];
    for (int i = 0; i < n; ++i) {
      xs[i] = s.points[2 * i];
      ys[i] = s.points[2 * i + 1];
    }
    // Closing takes more than two points, as with two it would draw the same segment again.
    edges(xs, ys, n, s.kind == kShapePolyline && s.closed && n > 2, width, color);
  }
}

// The compact form keeps four positions and one colour per quad, so it fits only when each command
// is untextured and of a single colour. The choice is made for the whole list, which keeps the
// drawing order in one container; the other is left empty.
void Engine::keepDrawList(KeptDrawList* out) const {
  out->quads.clear();
  out->commands.clear();
  bool compact = true;
  for (const EngineDrawCommand& c : immediateCommands) {
    const EngineVertex& first = c.vertices[0];
    if (std::isnan(first.r) || std::isnan(first.g) || std::isnan(first.b) || std::isnan(first.a)) compact = false;
    for (const EngineVertex& v : c.vertices)
      if (v.u != 0 || v.v != 0 || v.r != first.r || v.g != first.g || v.b != first.b || v.a != first.a)
        compact = false;
    if (!compact) break;
  }
  if (!compact) {
    out->commands = immediateCommands;
    return;
  }
  out->quads.reserve(immediateCommands.size());
  for (const EngineDrawCommand& c : immediateCommands) {
    KeptQuad q;
    for (int i = 0; i < 4; ++i) {
      q.x[i] = c.vertices[i].x;
      q.y[i] = c.vertices[i].y;
    }
    const EngineVertex& v = c.vertices[0];
    q.r = v.r;
    q.g = v.g;
    q.b = v.b;
    q.a = v.a;
    out->quads.push_back(q);
  }
}
