// The methods of an entity's camera: shaking and flashing the view.
#include <algorithm>

#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "script/builtins/number_ops.h"

namespace kelto_script {

namespace {

// Starts a shake or a flash by writing its strength and frame counts into the camera component of
// the entity at the call site. Nothing is animated here: a new call simply overwrites the effect
// of the same kind, while the other kind keeps running.
constexpr uint32_t kShakeSeed = 0x2545F491u;

// The duration argument in frames, 10 when absent; a negative or NaN one is 0.
uint32_t frames_arg(const NativeCall& call) {
  if (call.args.count < 2) return 10;
  // Clamped before the cast, since -3 would otherwise become a count of over four billion frames;
  // 2.9 gives 2.
  return static_cast<uint32_t>(std::max(saturated_int32(call_number(call, 1)), 0));
}

}  // namespace

CallOutcome EngineHost::run_camera_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                          Value* out, std::string* message) {
  CameraComponent* found = site_component(world_.cameras(), ids);
  if (!found) return call_refused(message, "entity has no camera");
  CameraComponent& camera = *found;
  *out = Value{};
  if (name == "shake") {
    camera.shakeStrength = narrow_to_float32(call_number(call, 0));
    camera.shakeFramesLeft = camera.shakeFramesTotal = frames_arg(call);
    camera.shakeSeed = kShakeSeed;
    return CallOutcome::succeeded;
  }
  if (name != "flash") return CallOutcome::passed_on;
  float rgba[4] = {1, 1, 1, 1};
  // A failed conversion may have written some channels already, so all four are set back to white
  // at full strength.
  if (call.args.count == 0 || !color_from_value(call.args.positional[0], rgba[0], rgba[1], rgba[2], rgba[3]))
    std::fill(rgba, rgba + 4, 1.0f);
  std::copy(rgba, rgba + 3, camera.flashColor);
  // The fourth channel is not stored as a colour but serves as the flash's strength.
  camera.flashStrength = rgba[3];
  camera.flashFramesLeft = camera.flashFramesTotal = frames_arg(call);
  return CallOutcome::succeeded;
}

}  // namespace kelto_script
