// Sorting visible entities into the draw buckets, their world matrices, the
// view of the first camera, and picking sprites under a rectangle.
#include "engine/world/draw_buckets.h"

#include <algorithm>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "engine/world/world.h"

void World::fillDrawBuckets(DrawBuckets& buckets) const {
  if (buckets.layers.size() != size_t(kDrawLayers)) buckets.layers.resize(kDrawLayers);
  for (DrawLayer& layer : buckets.layers) {
    // Lists are only ever filled under a used layer; the rest are empty already.
    if (layer.used)
      for (DrawBucket& bucket : layer.depths)
        for (std::vector<Entity>& list : bucket.lists) list.clear();
    layer.used = 0;
    layer.highestDepth = 0;
  }
  buckets.layersInUse.clear();
  // Most games have few maps, texts and meshes or none: their lookups are
  // skipped for every entity when there are none.
  const bool anyMaps = !gridMaps_.empty(), anyTexts = !texts_.empty(), anyMeshes = !meshes_.empty();
  for (uint32_t i = 1; i < capacity_; ++i) {
    if (slots_[i].index != i || !isShown(i)) continue;
    uint8_t l = layers_[i];
    DrawLayer& layer = buckets.layers[l];
    if (!layer.used) {
      layer.used = 1;
      buckets.layersInUse.push_back(l);
    }
    uint8_t d = depthOf(i);
    if (d >= kDrawDepths) continue;
    layer.highestDepth = std::max(layer.highestDepth, d);
    Entity e{i, slots_[i].generation};
    auto& lists = layer.depths[d].lists;
    lists[kDrawAll].push_back(e);
    bool hasSprite = sprites_.at(i).imageId != 0;
    if (hasSprite) lists[kDrawSprites].push_back(e);
    if (!hasSprite && anyMaps) {
      auto m = gridMaps_.find(e);
      if (m != gridMaps_.end() && m->second.tilesetImageId != 0) lists[kDrawTilemaps].push_back(e);
    }
    if (anyTexts && texts_.count(e)) lists[kDrawTexts].push_back(e);
    if (shapes_.at(i).kind != kShapeNone) lists[kDrawShapes].push_back(e);
    if (!anyMeshes) continue;
    auto mesh = meshes_.find(e);
    if (mesh != meshes_.end() && mesh->second.visible == 1 && !mesh->second.indices.empty())
      lists[kDrawMeshes].push_back(e);
  }
  std::sort(buckets.layersInUse.begin(), buckets.layersInUse.end());
}

namespace {

// Past the caches a frame's matrices go to memory either way: streamed
// there, their lines are not read in first.
constexpr size_t kStreamedMatrixBytes = size_t(4) << 20;

void storeStreamed(Matrix4& to, const Matrix4& from) {
#if defined(__SSE2__)
  float* const out = to.m.data();
  for (int k = 0; k < 16; k += 4) _mm_stream_ps(out + k, _mm_loadu_ps(from.m.data() + k));
#else
  to = from;
#endif
}

// An unturned root's matrix written row by row from registers, each row
// gathered from localMatrix's floats: read whole from a temporary, a row
// would wait for the temporary's single-float stores, and every store
// before them, to land.
void storeUnturnedRoot(Matrix4& to, const Transform& t, bool streamed) {
  const Matrix4 local = localMatrix(t);
#if defined(__SSE2__)
  float* const out = to.m.data();
  const float* const m = local.m.data();
  for (int k = 0; k < 16; k += 4) {
    const __m128 row = _mm_setr_ps(m[k], m[k + 1], m[k + 2], m[k + 3]);
    if (streamed) _mm_stream_ps(out + k, row);
    else _mm_storeu_ps(out + k, row);
  }
#else
  (void)streamed;
  to = local;
#endif
}

}  // namespace

void World::computeWorldMatrices(const DrawBuckets& buckets, std::vector<Matrix4>& worldMatrices) const {
  worldMatrices.resize(capacity_);
  const bool streamed = capacity_ * sizeof(Matrix4) >= kStreamedMatrixBytes &&
                        reinterpret_cast<uintptr_t>(worldMatrices.data()) % 16 == 0;
  int deepest = -1;
  for (uint8_t l : buckets.layersInUse) deepest = std::max<int>(deepest, buckets.layers[l].highestDepth);
  // Depth by depth, so a parent's matrix of this frame is there before its children's.
  for (int j = 0; j <= deepest; ++j)
    for (uint8_t l : buckets.layersInUse) {
      const DrawLayer& layer = buckets.layers[l];
      if (layer.highestDepth < j) continue;
      for (Entity e : layer.depths[j].lists[kDrawAll]) {
        if (e.index >= capacity_) continue;
        const Transform& t = transforms_[e.index];
        uint32_t p = links_[e.index].parent;
        if (p == 0 && t.rotation == 0) {
          storeUnturnedRoot(worldMatrices[e.index], t, streamed);
          continue;
        }
        Matrix4 local = localMatrix(t);
        const Matrix4 world = p == 0 ? local : multiplyMatrices(local, worldMatrices[p]);
        if (streamed) storeStreamed(worldMatrices[e.index], world);
        else worldMatrices[e.index] = world;
      }
    }
#if defined(__SSE2__)
  if (streamed) _mm_sfence();
#endif
}

Matrix4 World::viewMatrix(const std::vector<Matrix4>& worldMatrices) const {
  if (cameras_.empty()) return identityMatrix();
  const auto& [cameraEntity, camera] = *cameras_.begin();
  Matrix4 inverse;
  if (cameraEntity.index >= worldMatrices.size() || !invertMatrix(worldMatrices[cameraEntity.index], inverse))
    return identityMatrix();
  if (camera.shakeFramesLeft == 0 || camera.shakeFramesTotal == 0) return inverse;
  float amount = float(camera.shakeFramesLeft) / float(camera.shakeFramesTotal) * camera.shakeStrength;
  uint32_t s = camera.shakeSeed;
  uint32_t r1 = 1664525u * s + 1013904223u;
  uint32_t r2 = 389569705u * s + 1196435762u;
  float dx = amount * (float(r1 >> 16) * (1.0f / 32768.0f) - 1.0f);
  float dy = amount * (float(r2 >> 16) * (1.0f / 32768.0f) - 1.0f);
  return multiplyMatrices(inverse, translationMatrix(dx, dy));
}

Matrix4 World::screenMatrix(int32_t sceneWidth, int32_t sceneHeight) const {
  Matrix4 r = identityMatrix();
  if (cameras_.empty()) return r;
  float zoom = cameras_.begin()->second.zoom;
  r.at(0, 0) = zoom;
  r.at(1, 1) = zoom;
  r.at(3, 0) = float(sceneWidth) / 2;
  r.at(3, 1) = float(sceneHeight) / 2;
  return r;
}

std::vector<Entity> World::pick(const DrawBuckets& buckets, const std::vector<Matrix4>& worldMatrices, float x,
                                float y, float width, float height, int32_t sceneWidth,
                                int32_t sceneHeight) const {
  std::vector<Entity> out;
  if (!(width > 0) || !(height > 0)) return out;
  Matrix4 toScene = multiplyMatrices(viewMatrix(worldMatrices), screenMatrix(sceneWidth, sceneHeight));
  for (uint8_t l : buckets.layersInUse) {
    const DrawLayer& layer = buckets.layers[l];
    for (int d = 0; d <= layer.highestDepth && d < kDrawDepths; ++d)
      for (Entity e : layer.depths[d].lists[kDrawAll]) {
        if (e.index >= capacity_ || e.index >= worldMatrices.size()) continue;
        const Sprite& sp = sprites_.at(e.index);
        if (sp.imageId == 0) continue;
        Matrix4 m = multiplyMatrices(worldMatrices[e.index], toScene);
        const float px = sp.pivot[0], py = sp.pivot[1], w = sp.source[2], h = sp.source[3];
        const float corners[4][2] = {{-px, -py}, {w - px, -py}, {w - px, h - py}, {-px, h - py}};
        Point2 lo = transformPoint(m, corners[0][0], corners[0][1]), hi = lo;
        for (int k = 1; k < 4; ++k) {
          Point2 p = transformPoint(m, corners[k][0], corners[k][1]);
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        if (hi.x < x || hi.y < y || lo.x > x + width || lo.y > y + height) continue;
        out.push_back(e);
      }
  }
  return out;
}
