// Host stage: binds the engine's names to scripts and answers the VM's calls on
// entities, components and engine modules, acting on the World.
//
// The engine's side of a running script: binds every engine name once at
// construction, lays the program's components out in the World and answers
// the VM's console, entity, component and builtin calls.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/world/component_query.h"
#include "engine/runtime/engine_services.h"
#include "engine/world/entity.h"
#include "engine/world/world.h"
#include "script/vm/engine_names.h"
#include "script/vm/host.h"
#include "script/compiler/program.h"
#include "script/vm/value.h"
#include "script/vm/vm.h"

namespace kelto_script {

// The module a global engine function is bound to.
enum class BuiltinModule : uint8_t { none = 0, world = 1, math = 2, draw = 3, storage = 4, random = 5, structs = 6 };

struct BuiltinBinding {
  BuiltinModule module = BuiltinModule::none;
  uint8_t code = 0;
};

// The sprite animation a Sprite value asked for, started by the next spawn
// or assignment that attaches a sprite.
struct PendingAnimation {
  int32_t imageId = 0;
  uint8_t index = 0;
  uint8_t loop = 1;
  uint8_t pending = 0;
};

class EngineHost final : public Host {
 public:
  EngineHost(World& world, EngineServices* services, VM* vm, const Program* program);
  ~EngineHost() override = default;
  EngineHost(const EngineHost&) = delete;
  EngineHost& operator=(const EngineHost&) = delete;

  // Lays out every declared component and puts its store into the World.
  // False when a field or a component could not be stored; each such problem
  // is appended to `problems` (when given).
  bool build_layouts(std::vector<std::string>& problems);
  bool build_layouts(std::vector<std::string>* problems);

  // The runtime's start of a frame: the frame number the scripts read, the
  // warned names forgotten and the builtin call count back to 0.
  void begin_frame(uint32_t frame);
  uint32_t frame() const { return frame_; }
  uint64_t builtin_call_count() const { return builtin_calls_; }
  const std::vector<std::string>& unmapped_inputs() const { return unmapped_inputs_; }

  // Bindings made at construction, by names-table row.
  const std::vector<BuiltinBinding>& bindings() const { return bindings_; }
  const EngineNames& names() const { return names_; }
  const std::vector<int16_t>& keyboard_codes() const { return keyboard_codes_; }
  const std::vector<uint8_t>& mouse_codes() const { return mouse_codes_; }
  const std::vector<int16_t>& gamepad_codes() const { return gamepad_codes_; }
  const std::vector<uint64_t>& component_hashes() const { return component_hashes_; }
  const PendingAnimation& pending_animation() const { return pending_animation_; }

  // ---- Host ----
  void print(std::string_view text) override;
  void print_from(std::uint64_t entity, std::string_view text) override;
  bool is_alive(std::uint64_t entity) override;
  bool has_component(std::uint64_t entity, std::uint32_t component) override;
  bool component_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                       Value* out) override;
  bool write_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                   const Value& value) override;
  bool set_component(std::uint64_t entity, std::string_view component, const Value& value,
                     std::string* message) override;
  bool has_component_named(std::uint64_t entity, std::string_view component) override;
  bool has_component_row(std::uint64_t entity, std::string_view component, bool* out) override;
  bool get_field(std::uint64_t entity, std::string_view component, std::string_view field,
                 Value* out) override;
  bool set_field(std::uint64_t entity, std::string_view component, std::string_view field,
                 const Value& value) override;
  bool builtin_attribute(std::uint64_t entity, std::string_view name, Value* out) override;
  bool assign_builtin(std::uint64_t entity, std::string_view name, const Value& value) override;
  bool take_pending(std::string* out) override;
  bool take_flag() override;
  bool read_global(const NativeIds& ids, std::int32_t member, Value* out,
                   std::string* message) override;
  bool write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                    std::string* message) override;
  bool dispatch_builtin(const NativeIds& ids, std::int32_t row, const NativeCall& call,
                        Value* out, std::string* message) override;
  bool sequence_length(const NativeIds& ids, std::uint32_t* out) override;

  // ---- Shared by the host's parts ----
  // "render.bloom" 0 to "render.aberration" 4; -1 for any other name.
  static int render_effect_index(std::string_view row_name);
  // The plain engine globals: time, screen, render switch, math constants.
  bool read_plain_global(std::string_view name, Value* out);
  // Says once per frame per name that an entity lacks a builtin component.
  void warn_missing_component(std::string_view name);
  // The 32-bit rule: a script number as an engine int, or the message of why
  // not left pending.
  bool to_int32(const Value& value, std::string_view description, int32_t* out);
  // The general builtin call: everything not bound to a module.
  bool call_builtin(std::string_view name, const NativeIds& ids, std::int32_t row,
                    const NativeCall& call, Value* out, std::string* message);
  bool run_world(uint8_t code, const NativeCall& call, Value* out, std::string* message);
  // Reads component names from position `first` on and the keyword
  // `without`; warns (with `source`) about names that are probably misspelt.
  void build_query(const VM::CallArgs& args, uint32_t first, uint64_t source, QuerySpec& query);
  static const Value* keyword_value(const VM::CallArgs& args, std::string_view name);
  // A colour from a Vector2, a Color value or a list or tuple of numbers;
  // false (outputs unchanged) for anything else.
  bool color_from_value(const Value& value, float& red, float& green, float& blue, float& alpha);
  // Up to `max` numbers from a vector value, a list or tuple, or a Vector2;
  // the count written.
  uint32_t floats_from_value(const Value& value, float* out, uint32_t max);

 private:
  void bind_inputs();
  void bind_builtins();
  // The declared field of a component index, or null.
  const FieldLayout* declared_field(uint32_t component, uint32_t field) const;
  uint8_t* field_address(Entity e, uint32_t component, uint32_t field, FieldType* declared);
  uint8_t* field_address_named(Entity e, std::string_view component, std::string_view field,
                               uint32_t* kind);
  bool make_str(std::string_view text, Value* out);
  // A builtin value object of the named type holding a copy of the payload.
  bool make_record(std::string_view type, const void* payload, uint32_t size, Value* out);
  // A reference to the entity's builtin component or list of that name.
  bool component_reference(Entity e, std::string_view name, Value* out);
  bool make_entity_tuple(const std::vector<Entity>& entities, Value* out, std::string* message);
  bool component_from_dict(Entity e, std::string_view name, const DictObject* dict,
                           std::string* message);
  bool remove_named_component(Entity e, std::string_view name);
  bool spawn_entity(const NativeCall& call, Value* out, std::string* message);
  bool log_value(const NativeCall& call, Value* out);
  void add_query_name(std::string_view text, bool without, uint64_t source, QuerySpec& query);
  // The script language's truth of a value.
  bool truth(const Value& value);
  // A program names text; empty when the index is out of range.
  std::string_view program_name(uint32_t index) const;

  World& world_;
  EngineServices* services_;
  VM* vm_;
  const Program* program_;
  std::vector<int16_t> keyboard_codes_;
  std::vector<uint8_t> mouse_codes_;
  std::vector<int16_t> gamepad_codes_;
  std::vector<std::string> unmapped_inputs_;
  std::vector<Entity> near_scratch_;
  std::unordered_set<uint64_t> warned_names_;
  uint64_t builtin_calls_ = 0;
  std::vector<uint64_t> component_hashes_;
  // Per declared component, per declared field: its place among the stored
  // fields, -1 for a field the layout left out.
  std::vector<std::vector<int16_t>> field_slots_;
  EngineNames names_;
  std::vector<BuiltinBinding> bindings_;
  uint32_t random_s_ = 0xEDA4BABAu;
  std::string pending_error_;
  uint8_t one_shot_ = 0;
  uint32_t random_f_ = 69;
  uint32_t random_a_ = 233;
  uint8_t random_b_ = 0;
  PendingAnimation pending_animation_;
  uint32_t frame_ = 0;
  std::vector<Entity> query_scratch_;
};

}  // namespace kelto_script
