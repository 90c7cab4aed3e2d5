// The engine host's construction and name binding, console output, entity
// liveness, the pending message and the one-shot mark.
#include "engine/host/engine_host.h"

#include <utility>

#include "engine/host/host_name_tables.h"
#include "engine/core/input_codes.h"

namespace kelto_script {

namespace {

// The module of a global function whose name is not a world or math name.
BuiltinModule prefixed_module(std::string_view name) {
  // The shortest prefix below has five characters, so a name of four or fewer can match none of
  // them.
  if (name.size() <= 4) return BuiltinModule::none;
  if (name.starts_with("draw.")) return BuiltinModule::draw;
  if (name.starts_with("storage.")) return BuiltinModule::storage;
  if (name.starts_with("random.")) return BuiltinModule::random;
  if (name.starts_with("struct.")) return BuiltinModule::structs;
  return BuiltinModule::none;
}

}  // namespace

EngineHost::EngineHost(World& world, EngineServices* services, VM* vm, const Program* program)
    : world_(world), services_(services), vm_(vm), program_(program) {
  component_hashes_.assign(program_ ? program_->components.size() : 0, 0);
  bind_inputs();
  bind_builtins();
  // Has to follow bind_builtins, whose bindings it reads row by row.
  bind_direct_natives();
}

// Fills one code list per device, indexed by the place of the name in its table. Names without a
// code still get an entry, since read_input looks codes up by that place and a skipped name would
// shift all later ones.
void EngineHost::bind_inputs() {
  const int keys = key_count();
  keyboard_codes_.reserve(static_cast<size_t>(keys));
  for (int i = 0; i < keys; ++i) {
    const std::string_view name = key_name(i);
    // 0 marks a key without a code; pad buttons use -1 instead, because 0 is one of their codes.
    // read_input tests for the same marks.
    const int16_t code = input_code(kKeyboardCodes, name, 0);
    keyboard_codes_.push_back(code);
    if (code == 0) unmapped_inputs_.push_back(std::string("keyboard.").append(name));
  }
  // The mouse list is not counted beforehand; it ends at the first empty name.
  for (int i = 0; !mouse_button_name(i).empty(); ++i)
    mouse_codes_.push_back(static_cast<uint8_t>(input_code(kMouseCodes, mouse_button_name(i), 0)));
  const int buttons = gamepad_button_count();
  gamepad_codes_.reserve(static_cast<size_t>(buttons));
  for (int i = 0; i < buttons; ++i) {
    const std::string_view name = gamepad_button_name(i);
    const int16_t code = input_code(kGamepadCodes, name, -1);
    gamepad_codes_.push_back(code);
    if (code < 0) unmapped_inputs_.push_back(std::string("gamepad.").append(name));
  }
}

// Keeps one binding per row, at the row's own index. Rows that are neither global types nor global
// functions keep the default binding.
void EngineHost::bind_builtins() {
  const auto& rows = names_.rows();
  bindings_.assign(rows.size(), BuiltinBinding{});
  for (size_t i = 0; i < rows.size(); ++i) {
    const EngineName& row = rows[i];
    if (row.owner == kScopeGlobal && row.kind == kEngineType) {
      if (const int code = constructor_code(row.name); code >= 0)
        bindings_[i] = {BuiltinModule::constructor, static_cast<uint8_t>(code)};
      continue;
    }
    if (row.owner != kScopeGlobal || row.kind != kEngineFunction) continue;
    // World and math functions get a code from their tables. The others are sorted by prefix alone
    // with code 0, and run_draw, for one, then tells its functions apart by name.
    if (const NamedCode* w = find_named(kWorldFunctions, row.name)) {
      bindings_[i] = {BuiltinModule::world, static_cast<uint8_t>(w->code)};
    } else if (const NamedCode* m = find_named(kMathFunctions, row.name)) {
      bindings_[i] = {BuiltinModule::math, static_cast<uint8_t>(m->code)};
    } else {
      bindings_[i] = {prefixed_module(row.name), 0};
    }
  }
}

std::string_view EngineHost::program_name(uint32_t index) const {
  if (!program_ || index >= program_->names.size()) return {};
  return program_->names[index];
}

// Resets what is kept per frame, so the call count and the destroyed entities describe the current
// frame only.
void EngineHost::begin_frame(uint32_t frame) {
  frame_ = frame;
  warned_names_.clear();
  destroyed_this_frame_.clear();
  builtin_calls_ = 0;
  for (uint32_t c = 0; c < stores_.size(); ++c) find_store(c);
}

void EngineHost::print(std::string_view text) { world_.log(kLogEngine, text, 0); }

void EngineHost::print_from(std::uint64_t entity, std::string_view text) {
  world_.log(kLogEntity, text, entity);
}

// Takes the packed bits of a handle; a null one is ruled out before the world is asked.
bool EngineHost::is_alive(std::uint64_t entity) {
  const Entity e = Entity::fromBits(entity);
  return !e.isNull() && world_.isAlive(e);
}

bool EngineHost::destroyed_this_frame(std::uint64_t entity) { return destroyed_this_frame_.count(entity) != 0; }

bool EngineHost::take_pending(std::string* out) {
  if (pending_error_.empty()) return false;
  *out = std::move(pending_error_);
  // A moved-from string has unspecified content, so it is cleared to make the next call return
  // false.
  pending_error_.clear();
  return true;
}

// Reads and clears the mark in one step, so each setting is reported once.
bool EngineHost::take_flag() {
  const bool set = one_shot_ != 0;
  one_shot_ = 0;
  return set;
}

}  // namespace kelto_script
