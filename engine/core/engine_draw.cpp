// What scripts draw straight into the frame, and the pick of entities under
// a rectangle from the frame's draw lists.
#include <cmath>

#include "engine/core/engine.h"

void Engine::pushDrawCommand(const EngineDrawCommand& command) { immediateCommands.push_back(command); }

void Engine::drawLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length >= 0.001f)) return;
  const float nx = -dy / length * width * 0.5f, ny = dx / length * width * 0.5f;
  EngineDrawCommand quad;
  const float xs[4] = {x1 + nx, x1 - nx, x2 - nx, x2 + nx};
  const float ys[4] = {y1 + ny, y1 - ny, y2 - ny, y2 + ny};
  for (int i = 0; i < 4; ++i) quad.vertices[i] = EngineVertex{xs[i], ys[i], 0, 0, r, g, b, a};
  immediateCommands.push_back(quad);
}

void Engine::pickEntities(std::vector<Entity>* out, const World* from, float x, float y, float width,
                          float height, int32_t sceneWidth, int32_t sceneHeight) const {
  *out = from->pick(drawBuckets, worldMatrices, x, y, width, height, sceneWidth, sceneHeight);
}
