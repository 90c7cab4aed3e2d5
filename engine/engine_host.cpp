// The engine host's construction and name binding, console output, entity
// liveness, the pending message and one-shot mark, and the plain globals.
#include "engine/engine_host.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/host_name_tables.h"
#include "engine/input_codes.h"

namespace kelto_script {

namespace {

// Resolves names once, at construction, into tables parallel to the name rows and input lists, so
// later calls can go by index instead of by text. Global reads take a row number, pick the scope
// from the row's owner and compute the value from the frame number, the scene size or a constant,
// while writes are refused. The frame number set by begin_frame drives all the time values, so it
// must be called before scripts read them. Errors and the one-shot mark wait in members until they
// are taken, which resets them.
constexpr float kFramesPerSecond = 30.0f;

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// The module of a global function whose name is not a world or math name.
BuiltinModule prefixed_module(std::string_view name) {
  // The shortest prefix, "draw.", has five characters, so a name of four or fewer cannot match.
  if (name.size() <= 4) return BuiltinModule::none;
  if (starts_with(name, "draw.")) return BuiltinModule::draw;
  if (starts_with(name, "storage.")) return BuiltinModule::storage;
  if (starts_with(name, "random.")) return BuiltinModule::random;
  if (starts_with(name, "struct.")) return BuiltinModule::structs;
  return BuiltinModule::none;
}

}  // namespace

EngineHost::EngineHost(World& world, EngineServices* services, VM* vm, const Program* program)
    : world_(world), services_(services), vm_(vm), program_(program) {
  // One zero for each component of the program; a null program gives an empty table.
  component_hashes_.assign(program_ ? program_->components.size() : 0, 0);
  bind_inputs();
  bind_builtins();
}

// Each code table is indexed by the position of the name in its list. A name without a code is
// therefore still pushed, with its fallback value, because skipping it would shift every later
// entry.
void EngineHost::bind_inputs() {
  const int keys = key_count();
  keyboard_codes_.reserve(static_cast<size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    const std::string_view name = key_name(i);
    const int16_t code = input_code(kKeyboardCodes, name, 0);
    keyboard_codes_.push_back(code);
    if (code == 0) unmapped_inputs_.push_back("keyboard." + std::string(name));
  }
  // There is no count for mouse buttons: the first empty name ends the list.
  for (int i = 0; !mouse_button_name(i).empty(); ++i)
    mouse_codes_.push_back(static_cast<uint8_t>(input_code(kMouseCodes, mouse_button_name(i), 0)));
  const int buttons = gamepad_button_count();
  gamepad_codes_.reserve(static_cast<size_t>(buttons));
  for (int i = 0; i < buttons; ++i) {
    const std::string_view name = gamepad_button_name(i);
    // The fallback is -1 here but 0 for the keyboard, so a gamepad code of 0 counts as mapped.
    const int16_t code = input_code(kGamepadCodes, name, -1);
    gamepad_codes_.push_back(code);
    if (code < 0) unmapped_inputs_.push_back("gamepad." + std::string(name));
  }
}

void EngineHost::bind_builtins() {
  const auto& rows = names_.rows();
  // Same length and order as the name rows. Rows that are not global functions keep the default
  // binding.
  bindings_.assign(rows.size(), BuiltinBinding{});
  for (size_t i = 0; i < rows.size(); ++i) {
    const EngineName& row = rows[i];
    if (row.owner != kScopeGlobal || row.kind != kEngineFunction) continue;
    // The world table is searched first, so a name found in both tables binds to the world
    // function.
    if (const NamedCode* w = find_named(kWorldFunctions, row.name)) {
      bindings_[i] = {BuiltinModule::world, static_cast<uint8_t>(w->code)};
    } else if (const NamedCode* m = find_named(kMathFunctions, row.name)) {
      bindings_[i] = {BuiltinModule::math, static_cast<uint8_t>(m->code)};
    } else {
      // A prefix tells only the module, so the code stays 0.
      bindings_[i] = {prefixed_module(row.name), 0};
    }
  }
}

// An index past the end, or a host without a program, gives an empty view.
std::string_view EngineHost::program_name(uint32_t index) const {
  if (!program_ || index >= program_->names.size()) return {};
  return program_->names[index];
}

void EngineHost::begin_frame(uint32_t frame) {
  frame_ = frame;
  warned_names_.clear();
  builtin_calls_ = 0;
}

void EngineHost::print(std::string_view text) { world_.log(kLogEngine, text, 0); }

void EngineHost::print_from(std::uint64_t entity, std::string_view text) {
  world_.log(kLogEntity, text, entity);
}

bool EngineHost::is_alive(std::uint64_t entity) {
  const Entity e = Entity::fromBits(entity);
  return !e.isNull() && world_.isAlive(e);
}

bool EngineHost::take_pending(std::string* out) {
  if (pending_error_.empty()) return false;
  *out = std::move(pending_error_);
  pending_error_.clear();
  return true;
}

// Reading resets the mark, so a second call returns false until it is set again, as make_sound
// does for a missing asset.
bool EngineHost::take_flag() {
  const bool set = one_shot_ != 0;
  one_shot_ = 0;
  return set;
}

// Returns false with the message untouched when the row is out of range or names no readable value
// here. The call is counted before any check, so failed reads count too.
bool EngineHost::read_global(const NativeIds& ids, std::int32_t member, Value* out,
                             std::string* message) {
  (void)message;
  ++builtin_calls_;
  const auto& rows = names_.rows();
  if (member < 0 || static_cast<size_t>(member) >= rows.size()) return false;
  const EngineName& row = rows[static_cast<size_t>(member)];
  // A tile hit carries its values in the ids themselves: row in 1, column in 3, tag in 4.
  if (row.owner == kScopeTileHit) {
    if (row.name == "row") *out = Value::from_int(ids[1]);
    else if (row.name == "column") *out = Value::from_int(ids[3]);
    else if (row.name == "tag") *out = Value::from_int(ids[4]);
    else return false;
    return true;
  }
  if (row.owner != kScopeGlobal && row.owner != kScopeSpriteAnimation &&
      row.owner != kScopeFloatBuffer && row.owner != kScopeIntBuffer)
    return false;
  // Both stay 0 when there are no services, so the screen size then reads as 0 by 0.
  int width = 0;
  int height = 0;
  if (services_) services_->scene_size(width, height);
  const std::string_view name = row.name;
  // Time is derived from the frame number rather than summed, so no rounding error builds up:
  // frame 45 gives 45 / 30 = 1.5 seconds.
  if (name == "time.frame") *out = Value::from_int(frame_);
  else if (name == "time.t") *out = Value::from_float32(static_cast<float>(frame_) / kFramesPerSecond);
  else if (name == "time.dt") *out = Value::from_float32(1.0f / kFramesPerSecond);
  else if (name == "time.fps") *out = Value::from_int(30);
  else if (name == "screen.width") *out = Value::from_int(width);
  else if (name == "screen.height") *out = Value::from_int(height);
  else if (name == "TRIANGLES") *out = Value::from_int(0);
  else if (name == "QUADS") *out = Value::from_int(1);
  else if (name == "math.pi") *out = Value::from_float(3.141592653589793);
  else if (name == "math.e") *out = Value::from_float(2.718281828459045);
  else if (name == "math.tau") *out = Value::from_float(6.283185307179586);
  else if (name == "math.inf") *out = Value::from_float(std::numeric_limits<double>::infinity());
  else if (name == "math.nan") *out = Value::from_float(std::numeric_limits<double>::quiet_NaN());
  else return false;
  return true;
}

// Never succeeds. A valid row sets the read-only message; an out-of-range one leaves the message
// as it was.
bool EngineHost::write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                              std::string* message) {
  (void)ids;
  (void)value;
  const auto& rows = names_.rows();
  if (member < 0 || static_cast<size_t>(member) >= rows.size()) return false;
  *message = std::string(rows[static_cast<size_t>(member)].name) + " is read-only";
  return false;
}

// Here ids[0] is a name row, and only the gamepad list has a length; on false, the output is not
// written.
bool EngineHost::sequence_length(const NativeIds& ids, std::uint32_t* out) {
  if (ids[0] < 0 || static_cast<size_t>(ids[0]) >= names_.rows().size()) return false;
  if (names_.rows()[static_cast<size_t>(ids[0])].name == "input.gamepads") {
    *out = 4;
    return true;
  }
  return false;
}

}  // namespace kelto_script
