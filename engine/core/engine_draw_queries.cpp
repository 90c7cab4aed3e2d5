// Where entities are on screen, for the debugger: an entity's transform to
// scene pixels, its drawn quad, the sprites under a point and under a
// rectangle.
#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/sprite_quad.h"

namespace {


// The local rectangle of an entity's sprite or shape; false when it has neither.
bool localBounds(const World& w, uint32_t slot, float& x0, float& y0, float& x1, float& y1) {
  // Only the shape is read; entityQuad deals with a sprite before it calls this. The box is in
  // local units, before any matrix, and leaves out the stroke width. When the result is false the
  // outputs are untouched, and entityQuad relies on that to keep its zeros.
  const ShapeComponent& s = w.shape(slot);
  switch (s.kind) {
    case kShapeRect:
      x0 = -s.pivot[0], y0 = -s.pivot[1], x1 = s.width - s.pivot[0], y1 = s.height - s.pivot[1];
      return true;
    case kShapeCircle:
      x0 = y0 = -s.radius;
      x1 = y1 = s.radius;
      return true;
    case kShapeTriangle:
    case kShapeLine:
    case kShapePolyline: {
      const int n = s.kind == kShapeTriangle ? 3 : s.kind == kShapeLine ? 2 : s.pointCount;
      // Refuses a count outside the points array before any point is read.
      if (n < 1 || n > kShapeMaxPoints) return false;
      x0 = x1 = s.points[0];
      y0 = y1 = s.points[1];
      // The box starts as the first point and grows: (3, 1) and (-2, 5) give x from -2 to 3 and y
      // from 1 to 5.
      for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, s.points[2 * i]);
        x1 = std::max(x1, s.points[2 * i]);
        y0 = std::min(y0, s.points[2 * i + 1]);
        y1 = std::max(y1, s.points[2 * i + 1]);
      }
      return true;
    }
    default: return false;
  }
}

// The sign tells on which side of the line from a to b the point lies; zero means on the line.
float cross(Point2 a, Point2 b, float x, float y) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); }

}  // namespace

// Combines the slot's world matrix, the view and the screen, in that order. The slot is not
// checked here, so callers compare it with worldMatrices.size() first.
Matrix4 Engine::sceneMatrix(const World& w, uint32_t slot, int32_t sceneWidth, int32_t sceneHeight) const {
  return multiplyMatrices(multiplyMatrices(worldMatrices[slot], w.viewMatrix(worldMatrices)),
                          w.screenMatrix(sceneWidth, sceneHeight));
}

Matrix4 Engine::entityTransform(const World* from, uint32_t slot, int32_t sceneWidth, int32_t sceneHeight) {
  // Fills worldMatrices for `from`, which both the size check and sceneMatrix read, so it has to
  // come first.
  prepareDrawLists(from);
  if (slot >= worldMatrices.size()) return identityMatrix();
  return sceneMatrix(*from, slot, sceneWidth, sceneHeight);
}

EngineDrawCommand* Engine::entityQuad(EngineDrawCommand* out, const World* from, uint32_t slot) {
  prepareDrawLists(from);
  *out = EngineDrawCommand{};
  // A slot out of range leaves the quad all zeros. The World's capacity is checked too, because
  // its sprite and shape are read by the same slot.
  if (slot >= worldMatrices.size() || slot >= from->capacity()) return out;
  RunSettings settings;
  if (platform) platform->runSettings(&settings);
  const Matrix4 m = sceneMatrix(*from, slot, settings.sceneWidth, settings.sceneHeight);
  const Sprite& sprite = from->sprite(slot);
  if (sprite.imageId != 0) {
    // Computed aside: the picture drawn last still points at its commands.
    PlatformImage image;
    if (platform) platform->findImage(&image, sprite.imageId);
    *out = spriteQuad(sprite, m, image);
    return out;
  }
  // An entity that draws nothing has its own place: the quad is that point.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  localBounds(*from, slot, x0, y0, x1, y1);
  const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    const Point2 p = transformPoint(m, xs[i], ys[i]);
    out->vertices[i] = EngineVertex{p.x, p.y, 0, 0, kWhiteTint[0], kWhiteTint[1], kWhiteTint[2], kWhiteTint[3]};
  }
  return out;
}

std::vector<uint64_t> Engine::entitiesAt(const World* from, float x, float y, int32_t sceneWidth, int32_t sceneHeight) {
  std::vector<uint64_t> hits;
  for (uint8_t layerId : drawBuckets.layersInUse) {
    const DrawLayer& layer = drawBuckets.layers[layerId];
    // highestDepth limits the walk to depths in use, and kDrawDepths keeps the index inside the
    // array. Going upwards puts later drawn sprites later in the result.
    for (int d = 0; d <= layer.highestDepth && d < kDrawDepths; ++d)
      for (Entity e : layer.depths[size_t(d)].lists[kDrawAll]) {
        if (e.index >= worldMatrices.size()) continue;
        const Sprite& s = from->sprite(e.index);
        if (s.imageId == 0) continue;
        const Matrix4 m = sceneMatrix(*from, e.index, sceneWidth, sceneHeight);
        // The rectangle matches the corners spriteQuad makes. Flips are ignored because they do
        // not move the outline.
        const float x0 = -s.pivot[0], y0 = -s.pivot[1], x1 = s.source[2] - s.pivot[0], y1 = s.source[3] - s.pivot[1];
        const Point2 c[4] = {transformPoint(m, x0, y0), transformPoint(m, x1, y0), transformPoint(m, x1, y1),
                             transformPoint(m, x0, y1)};
        bool negative = false, positive = false;
        for (int i = 0; i < 4; ++i) {
          // The point is outside when it lies on different sides of different edges. For a square
          // from (0, 0) to (10, 10), the point (5, 5) gives 50 four times, while (15, 5) gives 50
          // and then -50. Accepting either sign lets mirrored sprites work, and zero counts for
          // neither, so a point on the border is a hit.
          const float k = cross(c[i], c[(i + 1) % 4], x, y);
          negative |= k < 0;
          positive |= k > 0;
        }
        if (!(negative && positive)) hits.push_back(e.bits());
      }
  }
  return hits;
}

// Replaces what `out` held and leaves the search to the World, which is handed the Engine's draw
// buckets and world matrices.
void Engine::pickEntities(std::vector<Entity>* out, const World* from, float x, float y, float width,
                          float height, int32_t sceneWidth, int32_t sceneHeight) const {
  *out = from->pick(drawBuckets, worldMatrices, x, y, width, height, sceneWidth, sceneHeight);
}
