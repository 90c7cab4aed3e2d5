// Engine values that scripts read and write as plain globals and engine
// objects: time, screen size, math constants, input devices and their
// buttons, tile hits, render effects and music channels.
#include <algorithm>
#include <limits>

#include "engine/core/input_snapshot.h"
#include "engine/core/render_effects.h"
#include "engine/core/sprite_info.h"
#include "engine/sound/music/music_asset.h"
#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"

namespace kelto_script {

namespace {


// Answers a script's reads and writes of engine members, each named by a row of the name table.
// read_global and write_global check the row number, then choose a reader or writer by the row's
// owner: component attributes, music channels, render effects and so on. The ids array carries the
// object's identity, and what a slot holds depends on the kind of object. Values are fetched from
// the services, the world and frame_ at each access. A false return refuses the access, while None
// or False written to the result is an answer.
bool valid_row(const EngineNames& names, std::int32_t row) {
  return row >= 0 && static_cast<size_t>(row) < names.rows().size();
}

// An invalid row gives an empty name, which matches no effect and no input device, so callers need
// no check of their own.
std::string_view row_name(const EngineNames& names, std::int32_t row) {
  return valid_row(names, row) ? names.rows()[static_cast<size_t>(row)].name : std::string_view();
}

// The effect an effect object names, or null with the message set.
RenderEffect* effect_of(EngineServices* services, const EngineNames& names, const NativeIds& ids,
                        std::string* message) {
  // ids[0] is the row of the effect object itself, not of the member being read or written.
  const int index = EngineHost::render_effect_index(row_name(names, ids[0]));
  if (index < 0) {
    *message = "unknown render effect";
    return nullptr;
  }
  RenderEffects* effects = services ? services->render_effects() : nullptr;
  return effects ? &effects->effects[index] : nullptr;
}

// A number within 0..1; NaN counts as 0.
float unit_interval(double x) { return static_cast<float>(x >= 1.0 ? 1.0 : x > 0.0 ? x : 0.0); }

Value vector(float x, float y) { return Value::from_vector2(x, y); }

}  // namespace

// Gives the position in kRenderEffectNames, which effect_of also uses as the index into the
// effects array, so both must keep the same order. A name without the prefix, or with a rest that
// is not listed, gives -1.
int EngineHost::render_effect_index(std::string_view row_name) {
  constexpr std::string_view prefix = "render.";
  if (!row_name.starts_with(prefix)) return -1;
  const std::string_view effect = row_name.substr(prefix.size());
  for (int i = 0; i < kRenderEffectCount; ++i)
    if (kRenderEffectNames[static_cast<size_t>(i)] == effect) return i;
  return -1;
}

// The owners whose attributes belong to an entity's component; read_global and write_global
// resolve a live entity before they touch these. A component owner left out here would be read as
// a plain global and refused on a write.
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

// ids[1] and ids[3] hold the two parts of the entity handle. The result is written only for a
// living entity, and a dead one sets the message, so callers can return false at once.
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
  // Both sizes stay 0 without services, so screen.width then reads 0 instead of being refused.
  if (services_) services_->scene_size(width, height);
  // Time is derived from the frame number, not from a clock, so every read within a frame agrees
  // and a slow frame does not stretch time.t.
  if (name == "time.frame") *out = Value::from_int(frame_);
  else if (name == "time.t") *out = Value::from_float32(static_cast<float>(frame_) / kGameFramesPerSecond);
  else if (name == "time.dt") *out = Value::from_float32(1.0f / kGameFramesPerSecond);
  else if (name == "time.fps") *out = Value::from_int(30);
  else if (name == "screen.width") *out = Value::from_int(width);
  else if (name == "screen.height") *out = Value::from_int(height);
  else if (name == "render.enabled") {
    RenderEffects* effects = services_ ? services_->render_effects() : nullptr;
    // There is no default for this one: without render effects the read is refused, not answered
    // with False.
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

// A member of another name reads as None here, where an unknown member of a whole device makes
// read_input return false.
void EngineHost::read_button(Value* out, const ButtonState& state, std::string_view name) {
  if (name == "down") *out = Value::from_bool(state.down != 0);
  else if (name == "pressed") *out = Value::from_bool(state.pressed != 0);
  else if (name == "released") *out = Value::from_bool(state.released != 0);
  else if (name == "value") *out = Value::from_float32(state.value);
  else if (name == "frames") *out = Value::from_int(state.heldFrames);
  else *out = Value{};
}

// Whole devices are answered inside the switch and return there. A button breaks out of it and is
// resolved afterwards from the device row in ids[2]. ids[1] is therefore a touch or pad number for
// a device, but a place in the code list for a button.
bool EngineHost::read_input(const NativeIds& ids, uint8_t family, std::string_view name, Value* out,
                            std::string* message) {
  // Stands in for a missing snapshot, so that the code below can read every field without testing
  // for null.
  static const InputSnapshot kNoInput{};
  const InputSnapshot* snapshot = services_ ? services_->input_state() : nullptr;
  const InputSnapshot& in = snapshot ? *snapshot : kNoInput;
  bool mouse_present = false;
  bool touch_present = false;
  if (services_) services_->run_flags(mouse_present, touch_present);
  switch (family) {
    case kScopeKeyboard:
      if (name != "text") return false;
      // The length is capped, so at most kTypedTextBytes - 1 bytes are read whatever the snapshot
      // reports. make_str can fail, which is reported as the frame's budget being used up.
      if (!make_str(std::string_view(in.text, std::min<size_t>(in.textLength, kTypedTextBytes - 1)), out))
        return call_failed(message, kFrameBudgetExhausted);
      return true;
    case kScopeMouse:
      // The mouse's own start_pos is the press position kept for code 0; a single button's
      // start_pos, further down, uses that button's code.
      if (name == "pos") *out = vector(in.pointerX, in.pointerY);
      else if (name == "delta") *out = vector(in.pointerDeltaX, in.pointerDeltaY);
      else if (name == "wheel") *out = Value::from_float32(in.wheel);
      else if (name == "present") *out = Value::from_bool(mouse_present);
      else if (name == "start_pos") *out = vector(in.pressX[0], in.pressY[0]);
      else return false;
      return true;
    case kScopeTouches: {
      // A negative number means the touches object as a whole. For it, present gives the run's
      // touch flag; for a single touch it compares with the count, so touch 2 is present only when
      // touchCount is at least 3.
      const int32_t i = ids[1];
      if (name == "count") {
        *out = Value::from_int(in.touchCount);
        return true;
      }
      if (name == "present") {
        *out = Value::from_bool(i < 0 ? touch_present : i < in.touchCount);
        return true;
      }
      // Keeps the index below within the touches array. A number under the limit but past the
      // current count still reads its slot of the snapshot.
      if (i >= kMaxTouches) {
        *out = Value{};
        return true;
      }
      // The touches object itself answers for the first touch.
      const TouchState& t = in.touches[std::max(i, 0)];
      if (name == "id") *out = Value::from_int(t.id);
      else if (name == "pos") *out = vector(t.x, t.y);
      else if (name == "delta") *out = vector(t.dx, t.dy);
      else if (name == "pressure") *out = Value::from_float32(t.pressure);
      else if (name == "started") *out = Value::from_bool(t.began != 0);
      else if (name == "ended") *out = Value::from_bool(t.ended != 0);
      else if (name == "frames") *out = Value::from_int(t.heldFrames);
      else if (name == "start_pos") *out = vector(t.startX, t.startY);
      else return false;
      return true;
    }
    case kScopeGamepad: {
      const int32_t pad = ids[1];
      // Keeps the index below within the pads. A negative number passes and is raised to 0, so the
      // gamepads object itself answers for the first pad.
      if (pad >= kGamepads) {
        *out = Value::from_bool(false);
        return true;
      }
      const GamepadInput& g = in.pads[std::max(pad, 0)];
      if (name == "connected") *out = Value::from_bool(g.connected != 0);
      else if (name == "left_stick") *out = vector(g.sticks[0], g.sticks[1]);
      else if (name == "right_stick") *out = vector(g.sticks[2], g.sticks[3]);
      else return false;
      return true;
    }
    default:
      break;
  }
  // A button: its place in the device's code list, the device's row, the pad.
  *out = Value::from_bool(false);
  // False is already in the result, so each early return of true below makes a button that cannot
  // be resolved read as not held instead of raising an error.
  const int32_t position = ids[1];
  const std::string_view device = row_name(names_, ids[2]);
  const ButtonState* state = nullptr;
  bool start_at_zero = true;
  if (device == "input.mouse") {
    const uint8_t code =
        position >= 0 && static_cast<size_t>(position) < mouse_codes_.size() ? mouse_codes_[position] : 0;
    // The code also indexes pressX and pressY, so this check has to come before start_pos is
    // answered.
    if (code >= kPointerButtons) return true;
    if (name == "start_pos") {
      *out = vector(in.pressX[code], in.pressY[code]);
      return true;
    }
    state = &in.mouseButtons[code];
    start_at_zero = false;
  } else if (device == "input.keyboard") {
    if (position < 0 || static_cast<size_t>(position) >= keyboard_codes_.size()) return true;
    const int16_t code = keyboard_codes_[position];
    // 0 is what bind_inputs stores for a key it could not map, so such a key stops here and reads
    // False.
    if (code < 1 || code > 255) return true;
    state = &in.keys[code];
  } else if (device == "input.gamepads") {
    // A button keeps its pad in ids[3], because ids[1] already holds its place in the code list. A
    // negative pad is not raised to the first one here; it reads False.
    const int32_t pad = ids[3];
    if (pad < 0 || pad >= kGamepads || position < 0 || static_cast<size_t>(position) >= gamepad_codes_.size())
      return true;
    const int16_t code = gamepad_codes_[position];
    // Unlike the keyboard, 0 is a usable code here and a negative one marks a button without a
    // mapping.
    if (code < 0 || code >= kGamepadButtons) return true;
    state = &in.pads[pad].buttons[code];
  } else {
    return true;
  }
  // Keys and pad buttons have no press position. Without this case read_button would not know the
  // name and would answer None, not a vector.
  if (name == "start_pos" && start_at_zero) *out = vector(0, 0);
  else read_button(out, *state, name);
  return true;
}

// The entity is checked before the services are asked, so a stale handle does not reach them.
// Callers take null as a channel with nothing behind it: a read gives None, a write is dropped and
// the length is 0.
KlMusicDecoder* EngineHost::channel_decoder(const NativeIds& ids) {
  const Entity e{static_cast<uint32_t>(ids[1]), static_cast<uint32_t>(ids[3])};
  return services_ && is_alive(e.bits()) ? services_->music_decoder(e) : nullptr;
}

bool EngineHost::read_music_channel(const NativeIds& ids, std::string_view name, Value* out) {
  KlMusicDecoder* decoder = channel_decoder(ids);
  // Checked before the decoder is looked at, so an unknown member is refused even when there is no
  // decoder. ids[4] is the channel's number.
  if (name != "volume" && name != "index") return false;
  if (!decoder) *out = Value{};
  else if (name == "volume") *out = Value::from_float32(decoder->channelVolume(ids[4]));
  else *out = Value::from_int(ids[4]);
  return true;
}

bool EngineHost::write_music_channel(const NativeIds& ids, std::string_view name, const Value& value) {
  KlMusicDecoder* decoder = channel_decoder(ids);
  // A write without a decoder counts as done and changes nothing; the member's name is not looked
  // at in that case.
  if (!decoder) return true;
  if (name != "volume") return false;
  decoder->setChannelVolume(ids[4], number_as_float32(value));
  return true;
}

bool EngineHost::read_sprite_animation(const NativeIds& ids, std::string_view name, Value* out,
                                       std::string* message) {
  Entity e;
  if (!component_entity(ids, &e, message)) return false;
  // A finished animation keeps its record, so only a replaced or dropped one reads None.
  const SpriteAnimation* a = world_.findSpriteAnimation(e);
  // A living entity without an animation record reads None for any member; a dead one has already
  // failed above with a message.
  if (!a) {
    *out = Value{};
    return true;
  }
  if (name == "frame") *out = Value::from_int(a->frame);
  else if (name == "playing") *out = Value::from_bool(a->finished == 0);
  else if (name == "finished") *out = Value::from_bool(a->finished != 0);
  else if (name != "name") return false;
  else {
    // The animation was started by name, so the image's sheet is already read.
    const SpriteInfo* info = services_ ? services_->sprite_info(a->imageId, std::string()) : nullptr;
    // The animation number is tested against the sheet's list before it is used as an index.
    // Without a sheet, or with a number past its end, the name reads as an empty string.
    const bool known = info && a->animation < info->meta.animations.size();
    if (!make_str(known ? std::string_view(info->meta.animations[a->animation].name) : std::string_view(), out))
      return call_failed(message, kFrameBudgetExhausted);
  }
  return true;
}

bool EngineHost::read_global(const NativeIds& ids, std::int32_t member, Value* out, std::string* message) {
  // Counted before anything can refuse the read, so failed reads count too; write_global does not
  // count.
  ++builtin_calls_;
  if (!valid_row(names_, member)) return false;
  const EngineName& row = names_.rows()[static_cast<size_t>(member)];
  if (is_component_family(row.owner)) {
    Entity e;
    if (!component_entity(ids, &e, message)) return false;
    return read_component_attribute(e, row.owner, row.name, out, message);
  }
  switch (row.owner) {
    case kScopeMusicChannel:
      return read_music_channel(ids, row.name, out);
    case kScopeSpriteAnimation:
      return read_sprite_animation(ids, row.name, out, message);
    case kScopeTileHit:
      // A tile hit carries its whole answer in ids, so reading it looks up neither the entity nor
      // the map.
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
    case kScopeKeyboard:
    case kScopeMouse:
    case kScopeTouches:
    case kScopeGamepad:
    case kScopeButton:
      return read_input(ids, row.owner, row.name, out, message);
    default:
      // Has to be tested first, since read_plain_global knows no net. names and would refuse them.
      if (row.name.starts_with("net.")) return read_net_global(row.name, out, message);
      return read_plain_global(row.name, out);
  }
}

// Writable are a channel's volume, an effect's intensity and enabled, component attributes and
// render.enabled. Any other global fails with a read-only message, while members of other owners,
// such as the input devices, return false without one.
bool EngineHost::write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                              std::string* message) {
  if (!valid_row(names_, member)) return false;
  const EngineName& row = names_.rows()[static_cast<size_t>(member)];
  if (row.owner == kScopeMusicChannel) return write_music_channel(ids, row.name, value);
  if (row.owner == kScopeRenderEffect) {
    RenderEffect* effect = effect_of(services_, names_, ids, message);
    if (!effect) return false;
    // Limited to 0..1 on the way in: 1.7 is stored as 1 and -0.5 as 0.
    if (row.name == "intensity") effect->intensity = unit_interval(Value::as_number(value));
    else if (row.name == "enabled") effect->on = truth(value);
    else return false;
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
  return call_failed(message, std::string(row.name) + " is read-only");
}

// Here ids[0] is the row of the sequence object. Touches give the current count, but gamepads
// always give kGamepads, connected or not, so a script has to ask each pad whether it is
// connected. Other objects return false, as they have no length.
bool EngineHost::sequence_length(const NativeIds& ids, std::uint32_t* out) {
  if (!valid_row(names_, ids[0])) return false;
  const EngineName& row = names_.rows()[static_cast<size_t>(ids[0])];
  if (row.value_type == kScopeMusicChannel) {
    KlMusicDecoder* decoder = channel_decoder(ids);
    *out = decoder ? static_cast<uint32_t>(std::max(decoder->channelCount(), 0)) : 0;
    return true;
  }
  if (row.name == "input.touches") {
    const InputSnapshot* in = services_ ? services_->input_state() : nullptr;
    *out = in ? in->touchCount : 0;
    return true;
  }
  if (row.name == "input.gamepads") {
    *out = kGamepads;
    return true;
  }
  return false;
}

}  // namespace kelto_script
