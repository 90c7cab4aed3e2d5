#include "shells/cpu_render/triangle_fill.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "shells/cpu_render/channel_rounding.h"
#include "shells/cpu_render/vector_lanes.h"

namespace klshell {

namespace {

using Vertex = GameVertex;

// An edge from p to q, its ends taken in one order whichever way it runs, so
// that the two triangles on a shared edge get exactly opposite values at
// every pixel centre and no centre on it is left out by both.
struct Edge {
  double x, y, dx, dy, sign;
  Edge(const Vertex& p, const Vertex& q) {
    const bool swapped = q.x < p.x || (q.x == p.x && q.y < p.y);
    const Vertex& from = swapped ? q : p;
    const Vertex& to = swapped ? p : q;
    x = from.x;
    y = from.y;
    dx = double(to.x) - from.x;
    dy = double(to.y) - from.y;
    sign = swapped ? -1 : 1;
  }
  // How far (sx, sy) lies to the edge's left, doubled and times its length.
  double at(double sx, double sy) const { return sign * (dx * (sy - y) - dy * (sx - x)); }
};

// What every pixel of one triangle is shaded from.
struct Shading {
  const Vertex &a, &b, &c;
  const GameQuad& tex;
  float farea;
  // A quad of one colour keeps it exactly, so an opaque one stays opaque.
  bool oneColour;
  // With colours of a sane size, a texel of alpha 0 leaves the pixel as it was.
  bool finite;
  // White, and every channel's value rounds back to its byte: an opaque texel is stored as it is.
  bool plain;
};

const std::array<float, 256>& unitChannels() {
  static const std::array<float, 256> unit = [] {
    std::array<float, 256> t{};
    for (int k = 0; k < 256; ++k) t[size_t(k)] = static_cast<float>(k) / 255.0f;
    return t;
  }();
  return unit;
}

// Whether an opaque channel of byte k, taken as k / 255 and rounded, is k again.
bool bytesRoundBack() {
  static const bool back = [] {
    for (int k = 0; k < 256; ++k) {
      if (roundOpaque(unitChannels()[size_t(k)]) != k) return false;
    }
    return true;
  }();
  return back;
}

// One pixel whose centre the triangle covers.
void shadeOne(const Shading& s, GameTarget& target, int px, int py) {
  const Vertex &a = s.a, &b = s.b, &c = s.c;
  const GameQuad& tex = s.tex;
  const std::array<float, 256>& unit = unitChannels();
  // The weights are interpolated as the display does, in single precision.
  const float fx = static_cast<float>(px + 0.5), fy = static_cast<float>(py + 0.5);
  const float wa = ((c.x - b.x) * (fy - b.y) - (c.y - b.y) * (fx - b.x)) / s.farea;
  const float wb = ((a.x - c.x) * (fy - c.y) - (a.y - c.y) * (fx - c.x)) / s.farea;
  const float wc = 1 - wa - wb;
  float u = wa * a.u + wb * b.u + wc * c.u, v = wa * a.v + wb * b.v + wc * c.v;
  int tx = std::clamp(floorToInt(u * static_cast<float>(tex.width)), 0, tex.width - 1);
  int ty = std::clamp(floorToInt(v * static_cast<float>(tex.height)), 0, tex.height - 1);
  const uint8_t* t = &tex.pixels[(size_t(ty) * tex.width + tx) * 4];
  if (t[3] == 0 && s.finite) return;
  float col[4];
  for (int k = 0; k < 4; ++k) {
    col[k] = unit[t[k]] * (s.oneColour ? a.c[k] : wa * a.c[k] + wb * b.c[k] + wc * c.c[k]);
  }
  uint8_t* d = &target.rgba[(size_t(py) * target.width + px) * 4];
  if (col[3] == 1.0f) {
    for (int k = 0; k < 3; ++k) d[k] = roundOpaque(col[k]);
    d[3] = 255;
    return;
  }
  float sa = col[3];
  for (int k = 0; k < 3; ++k) d[k] = unorm(col[k] * sa + unit[d[k]] * (1 - sa));
  d[3] = unorm(sa + unit[d[3]] * (1 - sa));
}

void shadeEach(const Shading& s, GameTarget& target, int px, int py, int count) {
  for (int k = 0; k < count; ++k) shadeOne(s, target, px + k, py);
}

// What shadeOne's operations give, lane by lane, in the same order.

inline Ints wholeTexel(Lanes at, int size) {  // floorToInt, then clamped to the image
  const Ints cut = __builtin_convertvector(at, Ints);
  const Ints floor = cut + (at < __builtin_convertvector(cut, Lanes));
  return pick(floor < 0, Ints{}, pick(size - 1 < floor, Ints{} + (size - 1), floor));
}

inline Words unormLanes(Lanes v) {
  const Lanes zero = {}, one = zero + 1;
  const Lanes saturated = pick(v < 0, zero, pick(v > 1, one, v));
  return reinterpret_cast<Words>(__builtin_convertvector(saturated * 255 + 0.5f, Ints));
}

inline Words roundOpaqueLanes(Lanes v) {
  const Ints low = v <= 0, high = v >= 1;
  // Lanes already decided take a value inside (0, 1), which every step below can take.
  const Lanes inside = pick(low | high, Lanes{} + 0.5f, v);
  Lanes n = __builtin_convertvector(__builtin_convertvector(inside * 255, Ints), Lanes);
  n += pick(inside * 256 - (n + 0.5f) >= inside, Lanes{} + 1, Lanes{});
  const Ints whole = pick(low, Ints{}, pick(high, Ints{} + 255, __builtin_convertvector(n, Ints)));
  return reinterpret_cast<Words>(whole);
}

// Four pixels' words from their channels' bytes.
inline Words packed(Words red, Words green, Words blue, Words alpha) {
  return red | (green << 8) | (blue << 16) | (alpha << 24);
}

inline Lanes unitLanes(Words pixels, int shift) {
  return __builtin_convertvector(reinterpret_cast<Ints>((pixels >> shift) & 0xFFu), Lanes) / 255.0f;
}

inline Ints finiteLanes(Lanes v) { return reinterpret_cast<Lanes>(reinterpret_cast<Ints>(v) & 0x7FFFFFFF) <= FLT_MAX; }

// Up to four covered pixels of a row from px on, with the bytes shadeOne
// gives each. Where a lane's texel place lies beyond the whole numbers or its
// colour beyond the floats, which vector instructions convert and compare
// differently, the four go one at a time. `across` holds the row's shares of
// the first two weights, (c.x - b.x) * (fy - b.y) and (a.x - c.x) * (fy - c.y).
void shadeFour(const Shading& s, const float across[2], GameTarget& target, int px, int py, int count) {
  const Vertex &a = s.a, &b = s.b, &c = s.c;
  const Ints lane = {0, 1, 2, 3};
  const Lanes fx = __builtin_convertvector(lane + px, Lanes) + 0.5f;
  const Lanes wa = (across[0] - (c.y - b.y) * (fx - b.x)) / s.farea;
  const Lanes wb = (across[1] - (a.y - c.y) * (fx - c.x)) / s.farea;
  const Lanes wc = 1.0f - wa - wb;
  const Lanes pu = (wa * a.u + wb * b.u + wc * c.u) * static_cast<float>(s.tex.width);
  const Lanes pv = (wa * a.v + wb * b.v + wc * c.v) * static_cast<float>(s.tex.height);
  constexpr float kWhole = 2147483648.0f;
  if (!everyLane((pu > -kWhole) & (pu < kWhole) & (pv > -kWhole) & (pv < kWhole))) {
    return shadeEach(s, target, px, py, count);
  }
  const Ints at = wholeTexel(pv, s.tex.height) * s.tex.width + wholeTexel(pu, s.tex.width);
  int32_t places[4];
  std::memcpy(places, &at, sizeof places);
  uint32_t texels[4];
  for (int k = 0; k < 4; ++k) std::memcpy(&texels[k], &s.tex.pixels[size_t(places[k]) * 4], 4);
  const Words t = words(texels);
  const Ints kept = (reinterpret_cast<Ints>(t >> 24) == 0) | (lane >= count);
  if (everyLane(kept)) return;
  uint8_t* d = &target.rgba[(size_t(py) * target.width + px) * 4];
  uint32_t was[4] = {0, 0, 0, 0};
  // Within the row four whole pixels are read and written back, those past
  // the span as they were: a constant size is one load and one store.
  const size_t bytes = px + 4 <= target.width ? 16 : size_t(count) * 4;
  if (bytes == 16) std::memcpy(was, d, 16);
  else std::memcpy(was, d, bytes);
  const Words before = words(was);
  if (s.plain && everyLane(kept | (reinterpret_cast<Ints>(t >> 24) == 255))) {
    const Ints out = pick(kept, reinterpret_cast<Ints>(before), reinterpret_cast<Ints>(t));
    if (bytes == 16) std::memcpy(d, &out, 16);
    else std::memcpy(d, &out, bytes);
    return;
  }
  Lanes col[4];
  Ints finite = ~Ints{};
  for (int k = 0; k < 4; ++k) {
    const Lanes tint = s.oneColour ? Lanes{} + a.c[k] : wa * a.c[k] + wb * b.c[k] + wc * c.c[k];
    col[k] = unitLanes(t, 8 * k) * tint;
    finite &= finiteLanes(col[k]);
  }
  if (anyLane(~finite & ~kept)) return shadeEach(s, target, px, py, count);
  const Ints opaque = col[3] == 1.0f;
  Words shaded = packed(roundOpaqueLanes(col[0]), roundOpaqueLanes(col[1]), roundOpaqueLanes(col[2]), Words{} + 255);
  if (anyLane(~opaque & ~kept)) {
    const Lanes sa = col[3], rest = 1 - sa;
    const Words blended = packed(unormLanes(col[0] * sa + unitLanes(before, 0) * rest),
                                 unormLanes(col[1] * sa + unitLanes(before, 8) * rest),
                                 unormLanes(col[2] * sa + unitLanes(before, 16) * rest),
                                 unormLanes(sa + unitLanes(before, 24) * rest));
    shaded = reinterpret_cast<Words>(pick(opaque, reinterpret_cast<Ints>(shaded), reinterpret_cast<Ints>(blended)));
  }
  const Ints out = pick(kept, reinterpret_cast<Ints>(before), reinterpret_cast<Ints>(shaded));
  if (bytes == 16) std::memcpy(d, &out, 16);
  else std::memcpy(d, &out, bytes);
}

// A triangle of one colour over an image of one texel shades every pixel
// alike: left as it was, or, when opaque, given one word of bytes.
struct Flat {
  enum Kind { shaded, none, opaque } kind = shaded;
  uint32_t word = 0;
};

Flat flatShade(const Shading& s) {
  if (!s.oneColour || s.tex.width != 1 || s.tex.height != 1) return {};
  const uint8_t* t = s.tex.pixels;
  if (t[3] == 0) return {Flat::none};  // the colours are sane here
  float col[4];
  for (int k = 0; k < 4; ++k) col[k] = unitChannels()[t[k]] * s.a.c[k];
  if (col[3] != 1.0f) return {};
  const uint8_t bytes[4] = {roundOpaque(col[0]), roundOpaque(col[1]), roundOpaque(col[2]), 255};
  Flat flat{Flat::opaque};
  std::memcpy(&flat.word, bytes, 4);
  return flat;
}

}  // namespace

void fillTriangle(GameTarget& target, const Vertex& a, const Vertex& b, const Vertex& c, const GameQuad& tex,
                  int firstRow, int lastRow, SpanLanes lanes) {
  const Edge edgeA(b, c), edgeB(c, a), edgeC(a, b);
  const double area = edgeC.at(c.x, c.y);
  const float farea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(area) < 1e-12 || std::fabs(farea) < 1e-12f) return;
  int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  int y0 = std::max(firstRow, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  int y1 = std::min(lastRow, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  if (x0 > x1 || y0 > y1) return;  // beside or past the scene's rows: no pixel to fill
  // One fill rule, top-left: a centre on an edge belongs to the triangle
  // only when that edge is a top or left one, so two triangles sharing an
  // edge (a quad's diagonal, neighbouring tiles) cover each pixel once.
  auto owns = [area](const Vertex& p, const Vertex& q) {
    float dx = q.x - p.x, dy = q.y - p.y;
    if (area < 0) {
      dx = -dx;
      dy = -dy;
    }
    return dy < 0 || (dy == 0 && dx > 0);
  };
  const bool ownA = owns(b, c), ownB = owns(c, a), ownC = owns(a, b);
  auto inside = [area](double e, bool own) {
    return area > 0 ? (e > 0 || (e == 0 && own)) : (e < 0 || (e == 0 && own));
  };
  auto sane = [](const Vertex& p) { return std::all_of(p.c, p.c + 4, [](float v) { return std::fabs(v) < 1e30f; }); };
  const bool oneColour = std::equal(a.c, a.c + 4, b.c) && std::equal(a.c, a.c + 4, c.c);
  const bool white = a.c[0] == 1 && a.c[1] == 1 && a.c[2] == 1 && a.c[3] == 1;
  const Shading shading{a,         b, c, tex, farea, oneColour, sane(a) && sane(b) && sane(c),
                        oneColour && white && bytesRoundBack()};
  // Without a texel of alpha 0 to leave out, colours beyond sane go one at a time,
  // and texel places go in 32-bit lanes only for an image of fewer than 2^31 texels.
  const bool inLanes = lanes == SpanLanes::four && shading.finite &&
                       size_t(tex.width) * size_t(tex.height) <= size_t(INT32_MAX);
  const Flat flat = inLanes ? flatShade(shading) : Flat{};
  if (flat.kind == Flat::none) return;
  // Each weight is linear along a row: w = start + slope * sx. The span where
  // all three may be 0 or above is found first, with a pixel of margin, and
  // each pixel in it is then tested exactly.
  const double slopeA = -double(c.y - b.y) / area, slopeB = -double(a.y - c.y) / area;
  const double slopes[3] = {slopeA, slopeB, -slopeA - slopeB};
  // The span's ends only bound the exact tests with two pixels to spare, so
  // in lanes they are found by multiplying with reciprocals, not dividing.
  auto reciprocal = [](double v) { return v != 0 ? 1 / v : 0; };
  const double reciprocals[4] = {1 / area, reciprocal(slopes[0]), reciprocal(slopes[1]), reciprocal(slopes[2])};
  auto over = [inLanes](double n, double d, double reciprocal) { return inLanes ? n * reciprocal : n / d; };
  for (int py = y0; py <= y1; ++py) {
    const double sy = py + 0.5;
    const double startA = over(double(c.x - b.x) * (sy - b.y) + double(c.y - b.y) * b.x, area, reciprocals[0]);
    const double startB = over(double(a.x - c.x) * (sy - c.y) + double(a.y - c.y) * c.x, area, reciprocals[0]);
    const double starts[3] = {startA, startB, 1 - startA - startB};
    double lo = x0, hi = x1 + 1.0;
    for (int e = 0; e < 3; ++e) {
      if (slopes[e] > 0) lo = std::max(lo, over(-starts[e], slopes[e], reciprocals[e + 1]));
      else if (slopes[e] < 0) hi = std::min(hi, over(-starts[e], slopes[e], reciprocals[e + 1]));
      else if (starts[e] < -1e-6) hi = lo - 1;
    }
    if (hi < lo - 2) continue;
    const int from = std::max(x0, static_cast<int>(std::max(lo - 2.0, double(x0))));
    const int to = std::min(x1, static_cast<int>(std::min(hi + 2.0, double(x1))));
    auto covers = [&](int px) {
      const double sx = px + 0.5;
      return inside(edgeA.at(sx, sy), ownA) && inside(edgeB.at(sx, sy), ownB) && inside(edgeC.at(sx, sy), ownC);
    };
    if (!inLanes) {
      for (int px = from; px <= to; ++px) {
        if (covers(px)) shadeOne(shading, target, px, py);
      }
      continue;
    }
    // Along a row each edge's value only rises or only falls, rounding
    // included, so the covered centres are one run: its two ends are found,
    // and every pixel between them is shaded without a test.
    int first = from;
    while (first <= to && !covers(first)) ++first;
    if (first > to) continue;
    int last = to;
    while (!covers(last)) --last;
    if (flat.kind == Flat::opaque) {
      uint8_t* d = &target.rgba[(size_t(py) * target.width + first) * 4];
      for (int px = first; px <= last; ++px, d += 4) std::memcpy(d, &flat.word, 4);
      continue;
    }
    const float fy = static_cast<float>(sy);
    const float across[2] = {(c.x - b.x) * (fy - b.y), (a.x - c.x) * (fy - c.y)};
    for (int px = first; px <= last; px += 4) shadeFour(shading, across, target, px, py, std::min(4, last - px + 1));
  }
}

}  // namespace klshell
