// Engine values that scripts read and write as plain globals: time, screen
// size, math constants, the attributes of a tile hit and the render effects.
#include <limits>

#include "engine/host/engine_host.h"
#include "engine/core/render_effects.h"

namespace kelto_script {

namespace {

constexpr float kFramesPerSecond = 30.0f;

bool valid_row(const EngineNames& names, std::int32_t row) {
  return row >= 0 && static_cast<size_t>(row) < names.rows().size();
}

}  // namespace

int EngineHost::render_effect_index(std::string_view row_name) {
  constexpr std::string_view prefix = "render.";
  if (!row_name.starts_with(prefix)) return -1;
  const std::string_view effect = row_name.substr(prefix.size());
  for (int i = 0; i < kRenderEffectCount; ++i)
    if (kRenderEffectNames[static_cast<size_t>(i)] == effect) return i;
  return -1;
}

namespace {

// The effect an effect object names, or null with the message set.
RenderEffect* effect_of(EngineServices* services, const EngineNames& names,
                               const NativeIds& ids, std::string* message) {
  const int index = valid_row(names, ids[0])
                        ? EngineHost::render_effect_index(names.rows()[static_cast<size_t>(ids[0])].name)
                        : -1;
  if (index < 0) {
    *message = "unknown render effect";
    return nullptr;
  }
  RenderEffects* effects = services ? services->render_effects() : nullptr;
  return effects ? &effects->effects[index] : nullptr;
}

// A number within 0..1; NaN counts as 0.
float unit_interval(double x) { return static_cast<float>(x >= 1.0 ? 1.0 : x > 0.0 ? x : 0.0); }

}  // namespace

bool EngineHost::is_component_family(uint8_t family) {
  switch (family) {
    case kScopeSound:
    case kScopeMusic:
    case kScopeCamera:
    case kScopeText:
    case kScopeGridBody:
    case kScopeGridMap:
    case kScopeMesh: return true;
    default: return false;
  }
}

bool EngineHost::component_entity(const NativeIds& ids, Entity* out, std::string* message) {
  const Entity e{static_cast<uint32_t>(ids[1]), static_cast<uint32_t>(ids[3])};
  if (!is_alive(e.bits())) {
    *message = "entity no longer exists";
    return false;
  }
  *out = e;
  return true;
}

bool EngineHost::read_plain_global(std::string_view name, Value* out) {
  int width = 0;
  int height = 0;
  if (services_) services_->scene_size(width, height);
  if (name == "time.frame") *out = Value::from_int(frame_);
  else if (name == "time.t") *out = Value::from_float32(static_cast<float>(frame_) / kFramesPerSecond);
  else if (name == "time.dt") *out = Value::from_float32(1.0f / kFramesPerSecond);
  else if (name == "time.fps") *out = Value::from_int(30);
  else if (name == "screen.width") *out = Value::from_int(width);
  else if (name == "screen.height") *out = Value::from_int(height);
  else if (name == "render.enabled") {
    RenderEffects* effects = services_ ? services_->render_effects() : nullptr;
    if (!effects) return false;
    *out = Value::from_bool(effects->enabled);
  } else if (name == "TRIANGLES") *out = Value::from_int(0);
  else if (name == "QUADS") *out = Value::from_int(1);
  else if (name == "math.pi") *out = Value::from_float(3.141592653589793);
  else if (name == "math.e") *out = Value::from_float(2.718281828459045);
  else if (name == "math.tau") *out = Value::from_float(6.283185307179586);
  else if (name == "math.inf") *out = Value::from_float(std::numeric_limits<double>::infinity());
  else if (name == "math.nan") *out = Value::from_float(std::numeric_limits<double>::quiet_NaN());
  else return false;
  return true;
}

bool EngineHost::read_global(const NativeIds& ids, std::int32_t member, Value* out,
                             std::string* message) {
  ++builtin_calls_;
  if (!valid_row(names_, member)) return false;
  const EngineName& row = names_.rows()[static_cast<size_t>(member)];
  if (is_component_family(row.owner)) {
    Entity e;
    if (!component_entity(ids, &e, message)) return false;
    return read_component_attribute(e, row.owner, row.name, out, message);
  }
  switch (row.owner) {
    case kScopeTileHit:
      if (row.name == "row") *out = Value::from_int(ids[1]);
      else if (row.name == "column") *out = Value::from_int(ids[3]);
      else if (row.name == "tag") *out = Value::from_int(ids[4]);
      else return false;
      return true;
    case kScopeRenderEffect: {
      const RenderEffect* effect = effect_of(services_, names_, ids, message);
      if (!effect) return false;
      if (row.name == "enabled") *out = Value::from_bool(effect->on);
      else if (row.name == "intensity") *out = Value::from_float32(effect->intensity);
      else return false;
      return true;
    }
    case kScopeGlobal:
    case kScopeSpriteAnimation:
    case kScopeFloatBuffer:
    case kScopeIntBuffer:
      return read_plain_global(row.name, out);
    default:
      // Input and component attributes come with the rest of the engine's
      // bindings; the VM reports them as unknown meanwhile.
      return false;
  }
}

bool EngineHost::write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                              std::string* message) {
  if (!valid_row(names_, member)) return false;
  const EngineName& row = names_.rows()[static_cast<size_t>(member)];
  if (row.owner == kScopeRenderEffect) {
    RenderEffect* effect = effect_of(services_, names_, ids, message);
    if (!effect) return false;
    if (row.name == "intensity") {
      effect->intensity = unit_interval(Value::as_number(value));
    } else if (row.name == "enabled") {
      effect->on = truth(value);
    } else {
      return false;
    }
    return true;
  }
  if (is_component_family(row.owner)) {
    Entity e;
    if (!component_entity(ids, &e, message)) return false;
    return write_component_attribute(e, row.owner, row.name, value, message);
  }
  if (row.owner != kScopeGlobal) return false;
  if (row.name == "render.enabled") {
    RenderEffects* effects = services_ ? services_->render_effects() : nullptr;
    if (!effects) return false;
    effects->enabled = truth(value);
    return true;
  }
  *message = std::string(row.name) + " is read-only";
  return false;
}

bool EngineHost::sequence_length(const NativeIds& ids, std::uint32_t* out) {
  if (!valid_row(names_, ids[0])) return false;
  if (names_.rows()[static_cast<size_t>(ids[0])].name == "input.gamepads") {
    *out = 4;
    return true;
  }
  return false;
}

}  // namespace kelto_script
