// Console lines of the World and the current engine's script position.
#include "engine/world/console_lines.h"

#include "engine/world/world.h"

namespace {
// The current engine pointer's view of its runtime: one per process.
const EngineLocationSource* currentSource = nullptr;
}  // namespace

const EngineLocationSource* setEngineLocationSource(const EngineLocationSource* source) {
  const EngineLocationSource* previous = currentSource;
  currentSource = source;
  return previous;
}

ScriptLocation engineLocation() {
  if (!currentSource || !currentSource->location) return {};
  return currentSource->location(currentSource->context);
}

std::string engineNameAt(uint64_t id) {
  if (!currentSource || !currentSource->nameAt) return {};
  return currentSource->nameAt(currentSource->context, id);
}

void World::log(uint32_t kind, std::string_view text, uint64_t entity) {
  WorldLogLine line;
  line.number = nextLineNumber_++;
  line.kind = kind;
  line.entity = entity;
  line.text = std::string(text);
  line.location = engineLocation();
  console_.push_back(std::move(line));
}

void World::clearConsoleLines() { console_.clear(); }
