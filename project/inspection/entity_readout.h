// An entity as the Inspector and the AI app see it: a header line for each
// component it has, in a fixed order, followed by one line per field with
// its value text and, for the position and rotation, the change since the
// frame before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/world/world.h"

class Engine;

namespace klu {

struct ComponentLine {
  std::string component;  // the component's name on a header line, else empty
  std::string field;      // empty on a header line
  std::string value;
  std::string change;  // x, y and rotation only, with a World of the frame before
};

void addComponentHeader(std::vector<ComponentLine>& lines, const std::string& component);
void addComponentField(std::vector<ComponentLine>& lines, const std::string& field, const std::string& value,
                       const std::string& change = std::string());

// What the description reads of the game session besides the World.
struct DescribedFrame {
  // The names of the session's images, and of its music and sounds, by id; "" when unknown.
  std::function<std::string(uint32_t)> imageName;
  std::function<std::string(uint32_t)> musicName;
  // The frame described is the live one (no earlier frame is shown).
  bool live = true;
  // The running Engine, whose music decoders are read at the live frame and
  // whose sounds give their rate and length; null when no game runs.
  Engine* engine = nullptr;
  // The map cell under the resting pointer, when the game is not running and
  // the pointer rests on the picked entity's grid map.
  bool hasPointerCell = false;
  int32_t pointerRow = 0;
  int32_t pointerColumn = 0;
};

// Empties the lines, then describes the entity when it is alive in `world`.
// `previous`, the World of the frame before (may be null), gives the change
// texts; `withPointerCell` adds the grid map's pointer cell lines.
void describeEntityComponents(const DescribedFrame& frame, const World& world, Entity entity, const World* previous,
                              std::vector<ComponentLine>& lines, bool withPointerCell);

}  // namespace klu
