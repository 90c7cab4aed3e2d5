// The fixed names the engine host looks up: world and math functions with
// their codes, builtin component bits and animatable property numbers.
// Every lookup compares the whole name exactly.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/world/components.h"

namespace kelto_script {

struct NamedCode {
  std::string_view name;
  uint32_t code = 0;
};

inline constexpr uint8_t kWorldSpawn = 0;
inline constexpr uint8_t kWorldDestroy = 1;
inline constexpr uint8_t kWorldAll = 2;
inline constexpr uint8_t kWorldNear = 3;
inline constexpr uint8_t kWorldPick = 4;
inline constexpr uint8_t kWorldGet = 5;

inline constexpr std::array<NamedCode, 6> kWorldFunctions = {{
    {"world.spawn", kWorldSpawn}, {"world.destroy", kWorldDestroy}, {"world.all", kWorldAll},
    {"world.near", kWorldNear}, {"world.pick", kWorldPick}, {"world.get", kWorldGet},
}};

// Each name carries its own code, so binding is by name whatever order the
// engine names table lists them in.
inline constexpr std::array<NamedCode, 29> kMathFunctions = {{
    {"math.sin", 0}, {"math.cos", 1}, {"math.tan", 2}, {"math.asin", 3}, {"math.acos", 4},
    {"math.atan", 5}, {"math.atan2", 6}, {"math.sqrt", 7}, {"math.pow", 8}, {"math.exp", 9},
    {"math.log", 10}, {"math.floor", 11}, {"math.ceil", 12}, {"math.trunc", 13},
    {"math.fabs", 14}, {"math.fmod", 15}, {"math.radians", 16}, {"math.degrees", 17},
    {"math.hypot", 18}, {"math.copysign", 19}, {"math.isnan", 20}, {"math.isinf", 21},
    {"math.isfinite", 22}, {"math.isclose", 23}, {"math.log10", 24}, {"math.log2", 25},
    {"math.gcd", 26}, {"math.factorial", 27}, {"math.dist", 28},
}};

inline constexpr std::array<NamedCode, 9> kBuiltinComponentBits = {{
    {"sprite", kSpriteBit}, {"body", kBodyBit}, {"camera", kCameraBit}, {"sound", kSoundBit},
    {"music", kMusicBit}, {"map", kMapBit}, {"text", kTextBit}, {"shape", kShapeBit},
    {"mesh", kMeshBit},
}};

inline constexpr std::array<NamedCode, 11> kAnimatableProperties = {{
    {"x", 0}, {"y", 1}, {"rotation", 2}, {"sx", 3}, {"sy", 4}, {"r", 5}, {"g", 6}, {"b", 7},
    {"a", 8}, {"alpha", 8}, {"zoom", 9},
}};

// The entry of an exactly matching name, or null.
template <std::size_t N>
constexpr const NamedCode* find_named(const std::array<NamedCode, N>& table, std::string_view name) {
  for (const NamedCode& c : table)
    if (c.name == name) return &c;
  return nullptr;
}

// The builtin component bit of a name, 0 for any other (a script component).
constexpr uint32_t builtin_component_bit(std::string_view name) {
  const NamedCode* c = find_named(kBuiltinComponentBits, name);
  return c ? c->code : 0;
}

// The animatable property number of a name, or -1.
constexpr int animatable_property(std::string_view name) {
  const NamedCode* c = find_named(kAnimatableProperties, name);
  return c ? static_cast<int>(c->code) : -1;
}

}  // namespace kelto_script
