// The script module draw: immediate shapes turned into the frame's draw
// commands at once, filled areas as coloured quads and strokes as lines of
// a width.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/engine_draw_command.h"
#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "script/maths/maths.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// Turns one script call into draw commands, queued before the call returns. run_draw picks the
// shape by its full name, reads colours and keywords, and breaks the shape into quads through
// draw_quad and lines through draw_segment. draw_polyline builds its own quads, so that
// neighbouring segments meet at their joints. Without services the arguments are still read, but
// nothing is queued.
struct Point {
  float x = 0, y = 0;
};

float coordinate(const NativeCall& call, uint32_t i) { return static_cast<float>(call_number(call, i)); }

// The fallback serves only a missing keyword; one that is present goes through number_as_float32,
// whatever its type.
float keyword_number(const NativeCall& call, std::string_view name, float fallback) {
  const Value* v = call.args.find_keyword(name);
  return v ? number_as_float32(*v) : fallback;
}

float length_of(float x, float y) { return std::sqrt(x * x + y * y); }

}  // namespace

// False for a missing keyword as well as for a value that is no colour. Callers do not rely on
// rgba after a failure: each fills it again with its own default.
bool EngineHost::draw_colour(const NativeCall& call, std::string_view keyword, float* rgba) {
  const Value* v = call.args.find_keyword(keyword);
  return v && color_from_value(*v, rgba[0], rgba[1], rgba[2], rgba[3]);
}

// xy holds four corners as x, y pairs, in order round the shape. A triangle is passed by repeating
// one of its corners.
void EngineHost::draw_quad(const float* xy, const float* rgba) {
  if (!services_) return;
  EngineDrawCommand quad;
  for (int i = 0; i < 4; ++i)
    quad.vertices[i] = EngineVertex{xy[2 * i], xy[2 * i + 1], 0, 0, rgba[0], rgba[1], rgba[2], rgba[3]};
  services_->push_draw_command(quad);
}

void EngineHost::draw_segment(float x1, float y1, float x2, float y2, float width, const float* rgba) {
  if (services_) services_->draw_line(x1, y1, x2, y2, width, rgba[0], rgba[1], rgba[2], rgba[3]);
}

bool EngineHost::run_draw(std::string_view name, const NativeCall& call, std::string* message) {
  float fill[4] = {0, 0, 0, 0};
  float stroke[4] = {0, 0, 0, 0};
  if (name == "draw.line") {
    float color[4] = {1, 1, 1, 1};
    // A line falls back to opaque white, where the fill and stroke of the other shapes fall back
    // to not being drawn.
    if (!draw_colour(call, "color", color)) std::fill(color, color + 4, 1.0f);
    draw_segment(coordinate(call, 0), coordinate(call, 1), coordinate(call, 2), coordinate(call, 3),
                 keyword_number(call, "width", 1), color);
    return true;
  }
  if (name == "draw.polyline") return draw_polyline(call, message);
  if (name != "draw.rect" && name != "draw.circle" && name != "draw.triangle")
    return unknown_engine_name(name, message);
  // A colour that cannot be read stays all zero: nothing of that part is drawn.
  if (!draw_colour(call, "fill", fill)) std::fill(fill, fill + 4, 0.0f);
  if (!draw_colour(call, "stroke", stroke)) std::fill(stroke, stroke + 4, 0.0f);
  const bool filled = fill[3] > 0;
  const bool stroked = stroke[3] > 0;
  const float stroke_width = keyword_number(call, "stroke_width", 1);
  if (name == "draw.rect") {
    const float x = coordinate(call, 0), y = coordinate(call, 1);
    // The third and fourth arguments are sizes, not a corner: 10, 20, 30, 5 gives the corners (10,
    // 20), (40, 20), (40, 25) and (10, 25).
    const float x2 = x + coordinate(call, 2), y2 = y + coordinate(call, 3);
    const float corners[8] = {x, y, x2, y, x2, y2, x, y2};
    if (filled) draw_quad(corners, fill);
    // The modulo closes the outline: for i = 3 the end indices 8 and 9 wrap to 0 and 1, the first
    // corner.
    if (stroked)
      for (int i = 0; i < 4; ++i)
        draw_segment(corners[2 * i], corners[2 * i + 1], corners[(2 * i + 2) % 8], corners[(2 * i + 3) % 8],
                     stroke_width, stroke);
    return true;
  }
  if (name == "draw.triangle") {
    float p[8];
    for (uint32_t i = 0; i < 6; ++i) p[i] = coordinate(call, i);
    // The repeated first corner serves both as the fourth corner of the quad and as the end of the
    // third stroke.
    p[6] = p[0];
    p[7] = p[1];
    if (filled) draw_quad(p, fill);
    if (stroked)
      for (int i = 0; i < 3; ++i)
        draw_segment(p[2 * i], p[2 * i + 1], p[2 * i + 2], p[2 * i + 3], stroke_width, stroke);
    return true;
  }
  // draw.circle: a fan of triangles, each with the centre repeated as its fourth corner.
  const float cx = coordinate(call, 0), cy = coordinate(call, 1), r = coordinate(call, 2);
  const Value* segments_value = call.args.find_keyword("segments");
  int32_t segments = segments_value ? clamped_int32(*segments_value, 12) : 12;
  // Three is the least that encloses an area; 128 bounds the commands one call can queue. It also
  // keeps the division below from meeting zero.
  segments = std::clamp(segments, 3, 128);
  const float step = 6.2831855f / static_cast<float>(segments);
  for (int32_t i = 0; i < segments; ++i) {
    // Both angles are computed from i rather than added up, so one segment's end is exactly the
    // next one's start and the rim has no gaps.
    const float a0 = static_cast<float>(i) * step, a1 = static_cast<float>(i + 1) * step;
    const float p0x = maths::cos(a0) * r + cx, p0y = maths::sin(a0) * r + cy;
    const float p1x = maths::cos(a1) * r + cx, p1y = maths::sin(a1) * r + cy;
    if (filled) {
      const float fan[8] = {cx, cy, p0x, p0y, p1x, p1y, cx, cy};
      draw_quad(fan, fill);
    }
    if (stroked) draw_segment(p0x, p0y, p1x, p1y, stroke_width, stroke);
  }
  return true;
}

bool EngineHost::draw_polyline(const NativeCall& call, std::string* message) {
  float color[4] = {1, 1, 1, 1};
  if (!draw_colour(call, "color", color)) std::fill(color, color + 4, 1.0f);
  const float hw = keyword_number(call, "width", 1) * 0.5f;
  const Value* closed_value = call.args.find_keyword("closed");
  const bool closed = closed_value && truth(*closed_value);
  const Value& points_value = call_positional(call, 0);
  // A first argument that is no object draws nothing and still succeeds; an object that cannot be
  // read as numbers fails with a message.
  if (!points_value.object()) return true;
  std::vector<float> numbers;
  if (!numbers_from_source(points_value, numbers))
    return call_failed(message, "draw.polyline needs a sequence of numbers");
  // The numbers are flat, x then y, so an odd last one is dropped: 7 numbers make 3 points.
  const size_t n = numbers.size() / 2;
  if (n < 2) return true;
  // Indices wrap, so a closed path can look past its end, and i + n - 1 means the point before i
  // without going below zero.
  const auto at = [&](size_t i) { return Point{numbers[2 * (i % n)], numbers[2 * (i % n) + 1]}; };
  // The offset at a joint: the normalised mean of two unit normals, or the
  // plain normal when the neighbouring segment has no length.
  const auto joint = [](Point nrm, Point from, Point to) {
    const float ex = to.x - from.x, ey = to.y - from.y;
    const float e = length_of(ex, ey);
    // Negated so that a NaN length also takes the plain normal.
    if (!(e > 0.001f)) return nrm;
    // Going along +x and then +y, the normals (0, 1) and (-1, 0) average to (-0.5, 0.5), which
    // normalises to about (-0.71, 0.71). Both segments at the joint reach this same offset, so
    // their quads share two corners.
    const Point m{(nrm.x + -ey / e) * 0.5f, (nrm.y + ex / e) * 0.5f};
    const float ml = length_of(m.x, m.y);
    // Where the path doubles back the normals cancel, and dividing by a length near zero would
    // blow up; the tiny mean is kept and the quad narrows to a point.
    return ml > 0.001f ? Point{m.x / ml, m.y / ml} : m;
  };
  // Closing adds the segment from the last point to the first: 4 points give 4 segments closed, 3
  // open.
  const size_t segment_count = closed ? n : n - 1;
  for (size_t i = 0; i < segment_count; ++i) {
    const Point p0 = at(i), p1 = at(i + 1);
    const float dx = p1.x - p0.x, dy = p1.y - p0.y;
    const float d = length_of(dx, dy);
    if (d < 0.001f) continue;
    const Point nrm{-dy / d, dx / d};
    // The two ends of an open path have no neighbour, so they are cut square with the segment's
    // own normal.
    const Point s = closed || i > 0 ? joint(nrm, at(i + n - 1), p0) : nrm;
    const Point t = closed || i + 1 < segment_count ? joint(nrm, p1, at(i + 2)) : nrm;
    const float quad[8] = {p0.x + s.x * hw, p0.y + s.y * hw, p0.x - s.x * hw, p0.y - s.y * hw,
                           p1.x - t.x * hw, p1.y - t.y * hw, p1.x + t.x * hw, p1.y + t.y * hw};
    draw_quad(quad, color);
  }
  return true;
}

}  // namespace kelto_script
