// Selection and picking on the World of the shown frame, so that pointing
// at the game works the same live and while scrubbing back in time: the
// entity under a point (sprites on top, then grid maps by layer), the cell
// of a grid map under a point, an entity's drawn quad and the living count.
#include <cmath>

#include "engine/core/engine.h"
#include "project/session/current_engine.h"
#include "project/session/session.h"

namespace klu::game {
namespace {

// A NaN coordinate never equals the one kept.
bool samePoint(float x0, float y0, float x1, float y1) { return x0 == x1 && y0 == y1; }

// floor(value) as a 64-bit integer; false when it has none.
bool floorToInt64(double value, int64_t* out) {
  const double floored = std::floor(value);
  if (!(floored >= -9.0e18 && floored <= 9.0e18)) return false;
  *out = int64_t(floored);
  return true;
}

int64_t wrapped(int64_t index, int64_t count) { return ((index % count) + count) % count; }

}  // namespace

void Session::select(uint64_t entity) {
  if (entity == selected_) return;
  selected_ = entity;
  ++changeCounter_;
}

bool Session::hoverPoint(float* x, float* y) const {
  if (!hoverValid_) return false;
  if (x) *x = hoverX_;
  if (y) *y = hoverY_;
  return true;
}

bool Session::cellAt(const World& world, uint64_t entity, float x, float y, int32_t* row, int32_t* column) {
  const Entity e = Entity::fromBits(entity);
  if (entity == 0 || !world.isAlive(e)) return false;
  const auto found = world.gridMaps().find(e);
  if (found == world.gridMaps().end()) return false;
  const GridMapComponent& map = found->second;
  if (map.rows == 0 || map.columns == 0 || map.tileWidth == 0 || map.tileHeight == 0) return false;
  const Matrix4 m = engine_->entityTransform(&world, e.index, sceneWidth_, sceneHeight_);
  const double m0 = m.m[0], m1 = m.m[1], m4 = m.m[4], m5 = m.m[5];
  const double det = m0 * m5 - m1 * m4;
  if (!(std::fabs(det) >= 1e-12)) return false;
  const double dx = double(x) - m.m[12], dy = double(y) - m.m[13];
  const double u = (m5 * dx - m4 * dy) / det;
  const double v = (m0 * dy - m1 * dx) / det;
  int64_t c = 0, r = 0;
  if (!floorToInt64(u / map.tileWidth, &c) || !floorToInt64(v / map.tileHeight, &r)) return false;
  if (map.wrapX) c = wrapped(c, map.columns);
  if (map.wrapY) r = wrapped(r, map.rows);
  if (c < 0 || c >= map.columns || r < 0 || r >= map.rows) return false;
  if (row) *row = int32_t(r);
  if (column) *column = int32_t(c);
  return true;
}

uint64_t Session::entityAt(float x, float y) {
  const World* world = shownWorld();
  if (!world || !engine_) return 0;
  CurrentEngine current(engine_.get());
  // Answering prepares the shown World for drawing in the Engine.
  pictureSerial_ = 0;
  engine_->prepareDrawLists(world);
  const std::vector<uint64_t> picks = engine_->entitiesAt(world, x, y, sceneWidth_, sceneHeight_);
  if (!hoverValid_ || !samePoint(hoverX_, hoverY_, x, y)) {
    hoverX_ = x;
    hoverY_ = y;
    hoverValid_ = true;
    ++changeCounter_;
  }
  if (!picks.empty()) return picks.back();
  uint64_t winner = 0;
  int winnerLayer = -1;
  for (const auto& [entity, map] : world->gridMaps()) {
    if (map.tilesetImageId == 0 || entity.index >= world->capacity() || !world->isShown(entity.index)) continue;
    const int layer = world->layerOf(entity.index);
    if (layer < winnerLayer || !cellAt(*world, entity.bits(), x, y, nullptr, nullptr)) continue;
    winnerLayer = layer;
    winner = entity.bits();
  }
  return winner;
}

bool Session::tileAt(uint64_t entity, float x, float y, int32_t* row, int32_t* column) {
  const World* world = shownWorld();
  if (!world || entity == 0 || !engine_) return false;
  CurrentEngine current(engine_.get());
  pictureSerial_ = 0;
  return cellAt(*world, entity, x, y, row, column);
}

bool Session::entityQuad(uint64_t entity, float corners[8]) {
  const World* world = shownWorld();
  const Entity e = Entity::fromBits(entity);
  if (!corners || entity == 0 || !engine_ || !world || !world->isAlive(e)) return false;
  CurrentEngine current(engine_.get());
  pictureSerial_ = 0;
  EngineDrawCommand quad;
  engine_->entityQuad(&quad, world, e.index);
  for (int i = 0; i < 4; ++i) {
    corners[2 * i] = quad.vertices[i].x;
    corners[2 * i + 1] = quad.vertices[i].y;
  }
  return true;
}

uint32_t Session::aliveEntityCount() const {
  const World* world = shownWorld();
  if (!world || world->capacity() < 2) return 0;
  uint32_t alive = 0;
  for (uint32_t slot = 1; slot < world->capacity(); ++slot)
    if (!world->handleAt(slot).isNull()) ++alive;
  return alive;
}

}  // namespace klu::game
