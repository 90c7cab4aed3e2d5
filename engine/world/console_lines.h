// Lines a running game writes to its console, numbered and stamped with the
// script position that was running. They live in the World, so every kept
// frame carries the lines of its frame.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t kLogScript = 0;  // the script's log()
constexpr uint32_t kLogEngine = 2;  // printed through the engine host or by the Engine
constexpr uint32_t kLogEntity = 3;  // about one entity

struct ScriptLocation {
  uint64_t fileNameId = 0;
  uint64_t functionNameId = 0;
  uint32_t line = 0;
  friend bool operator==(const ScriptLocation&, const ScriptLocation&) = default;
};

struct WorldLogLine {
  uint32_t number = 0;
  uint32_t kind = 0;
  uint64_t entity = 0;  // the Entity's 64-bit form, or 0
  std::string text;
  ScriptLocation location;
};

// The current engine's runtime position, as an engine installs it while its
// run is stepped, rendered or queried. Null context and functions: none.
struct EngineLocationSource {
  ScriptLocation (*location)(void* context) = nullptr;
  std::string (*nameAt)(void* context, uint64_t id) = nullptr;
  void* context = nullptr;
};

// Installs the current engine's source (null for none) and gives back the
// previous one, so a caller can restore it afterwards.
const EngineLocationSource* setEngineLocationSource(const EngineLocationSource* source);
// All zero when there is no current engine or it has no runtime.
ScriptLocation engineLocation();
// The empty string when there is no current engine or runtime.
std::string engineNameAt(uint64_t id);
