// Host stage: binds the engine's names to scripts and answers the VM's calls on
// entities, components and engine modules, acting on the World.
//
// The engine's side of a running script: binds every engine name once at
// construction, lays the program's components out in the World and answers
// the VM's console, entity, component and builtin calls.
#pragma once

#include <cstdint>
#include <span>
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
#include "script/vm/values/value.h"
#include "script/vm/vm.h"

struct ButtonState;
class KlMusicDecoder;
namespace klu::tilemap {
struct TilemapFile;
}

namespace kelto_script {

// A game runs at this many frames a second: its clock and its music's beats.
inline constexpr int kGameFramesPerSecond = 30;

// The module a global engine function is bound to.
// Constructors are bound by their type row.
enum class BuiltinModule : uint8_t {
  none = 0, world = 1, math = 2, draw = 3, storage = 4, random = 5, structs = 6, constructor = 7
};

// What a handler of the general builtin call did with a call it was
// offered: passed it on to the next step of the routing, or took it.
enum class CallOutcome : uint8_t { passed_on, succeeded, failed };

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
  // A builtin call answered outside dispatch_builtin (a direct function).
  void count_builtin_call() { ++builtin_calls_; }
  // Whether the VM is offered the direct functions (on by default); the VM
  // asks when it is given the host.
  void offer_direct_natives(bool offer) { offer_direct_ = offer; }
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
  bool destroyed_this_frame(std::uint64_t entity) override;
  bool has_component(std::uint64_t entity, std::uint32_t component) override;
  bool component_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                       Value* out) override;
  bool write_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                   const Value& value) override;
  bool component_row(std::uint64_t entity, std::uint32_t component, ComponentRow* out) override;
  bool attribute_row(std::uint64_t entity, ComponentRow* out) override;
  bool attribute_rows(AttributeRows* out) override;
  bool component_rows(std::uint32_t component, ComponentRows* out) override;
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
  int attribute_slot(std::string_view name) override;
  bool read_attribute_slot(std::uint64_t entity, int slot, Value* out) override;
  bool write_attribute_slot(std::uint64_t entity, int slot, const Value& value) override;
  bool wrote_attribute_slot(std::uint64_t entity, int slot) override;
  bool take_pending(std::string* out) override;
  bool take_flag() override;
  bool read_global(const NativeIds& ids, std::int32_t member, Value* out,
                   std::string* message) override;
  bool write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                    std::string* message) override;
  bool dispatch_builtin(const NativeIds& ids, std::int32_t row, const NativeCall& call,
                        Value* out, std::string* message) override;
  bool sequence_length(const NativeIds& ids, std::uint32_t* out) override;
  const DirectRow* direct_natives() const override {
    return offer_direct_ ? direct_rows_.data() : nullptr;
  }

  // ---- Shared by the host's parts ----
  // "render.bloom" 0 to "render.aberration" 4; -1 for any other name.
  static int render_effect_index(std::string_view row_name);
  // The plain engine globals: time, screen, render switch, math constants.
  bool read_plain_global(std::string_view name, Value* out);
  // A button's down, pressed, released, value and frames; None for any other name.
  static void read_button(Value* out, const ButtonState& state, std::string_view name);
  // Says once per frame per name that an entity lacks a builtin component.
  void warn_missing_component(std::string_view name);
  // The 32-bit rule: a script number as an engine int, or the message of why
  // not left pending.
  bool to_int32(const Value& value, std::string_view description, int32_t* out);
  // ---- Builtin component attributes ----
  // The families whose attributes belong to an entity's builtin component.
  static bool is_component_family(uint8_t family);
  // The live entity of a component reference (slot in word 1, generation in
  // word 3), or false with "entity no longer exists".
  bool component_entity(const NativeIds& ids, Entity* out, std::string* message);
  bool read_component_attribute(Entity e, uint8_t family, std::string_view name, Value* out,
                                std::string* message);
  bool write_component_attribute(Entity e, uint8_t family, std::string_view name, const Value& value,
                                 std::string* message);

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
  // ---- Script modules (each in its own file; their entry points are below) ----
  bool read_net_global(std::string_view name, Value* out, std::string* message);
  // One step of the script's random generator, and a draw in [0, n) for n >= 1.
  uint32_t next_random();
  uint32_t random_below(uint32_t n);
  // The byte size of a struct format code, -1 for a character that is none.
  static int struct_code_size(char code);

  // Up to `max` numbers from a vector value, a list or tuple, or a Vector2;
  // the count written.
  uint32_t floats_from_value(const Value& value, float* out, uint32_t max);
  // Collision mask bits from a Vector2, a list or tuple of ints, or an int.
  static uint32_t mask_from_value(const Value& value);

  // ---- Argument readers ----
  // The positional Value when the call has one there, else the keyword's,
  // else null.
  static const Value* arg_value(const VM::CallArgs& args, uint32_t position, std::string_view keyword);
  // An int argument clamped to 32 bits; -1 when absent or not an int.
  static int32_t int_arg(const VM::CallArgs& args, uint32_t position, std::string_view keyword);
  // A number argument; 0 when absent.
  static float float_arg(const VM::CallArgs& args, uint32_t position, std::string_view keyword);
  // As float_arg, then the second keyword (when not empty), then `fallback`.
  static float float_arg_or(const VM::CallArgs& args, uint32_t position, std::string_view keyword,
                            std::string_view second, float fallback);
  // Sets the message for a name the engine does not know; always false.
  static bool not_in_engine_message(std::string_view name, std::string* message);

  // ---- Value objects ----
  // A zero-filled value object of the named type in the frame's memory, its
  // payload returned; null with "frame budget exhausted" when it does not fit.
  unsigned char* new_value_object(std::string_view type, uint64_t size, Value* out,
                                  std::string* message);
  // The names-table row of a value type, -1 for a name that is none.
  int type_row(std::string_view type);
  // The value object of that type behind a value, or null.
  const EngineValueObject* value_object(const Value& value, std::string_view type) const;
  // The type name of a value object, empty for any other value.
  std::string_view value_type_name(const Value& value) const;
  // A console warning with the script's call stack.
  void warn(std::string_view message);
  // The project image of that name: its id (0 when there is none) and size.
  uint32_t find_image(std::string_view name, int* width, int* height);

  // ---- The modules and methods behind the general builtin call ----
  // The math functions of one number and of two that give a float and
  // cannot fail, by math code; null for the others.
  using UnaryMath = double (*)(double);
  using BinaryMath = double (*)(double, double);
  static UnaryMath unary_math(uint8_t code);
  static BinaryMath binary_math(uint8_t code);
  bool run_math(uint8_t code, const NativeCall& call, Value* out, std::string* message);
  bool run_draw(std::string_view name, const NativeCall& call, std::string* message);
  bool run_storage(std::string_view name, const NativeCall& call, Value* out, std::string* message);
  bool run_random(std::string_view name, const NativeCall& call, Value* out, std::string* message);
  bool run_struct(std::string_view name, const NativeCall& call, Value* out, std::string* message);
  CallOutcome run_net(std::string_view name, const NativeCall& call, Value* out, std::string* message);
  // `ids` is the call site: the target entity's slot index in word 1, its
  // generation in word 3.
  CallOutcome run_map_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                             Value* out, std::string* message);
  CallOutcome run_buffer_method(std::string_view name, const NativeCall& call, Value* out,
                                std::string* message);
  CallOutcome run_mesh_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                              Value* out, std::string* message);
  CallOutcome run_camera_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                Value* out, std::string* message);
  // `cancel` of an entity's tweens (owner 20) or animations (owner 21).
  CallOutcome run_list_cancel(uint8_t owner, std::string_view name, const NativeIds& ids,
                              const NativeCall& call, Value* out, std::string* message);
  CallOutcome run_entity_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                Value* out, std::string* message);
  // The constructors of builtin values and value types; passed on for any
  // other name.
  CallOutcome run_constructor(std::string_view name, const NativeCall& call, Value* out,
                              std::string* message);
  // The code a constructor is bound by, -1 for a name that is none; and the
  // run of the constructor of a code.
  static int constructor_code(std::string_view name);
  bool run_constructor_code(uint8_t code, std::string_view name, const NativeCall& call, Value* out,
                            std::string* message);
  // The numbers of a FloatBuffer's filled slots or of a list or tuple's
  // elements; false (none) for anything else.
  bool numbers_from_source(const Value& value, std::vector<float>& out);
  // The filled slots of an IntBuffer; false for any other value.
  bool ints_from_buffer(const Value& value, std::vector<int32_t>& out);

 private:
  friend struct ConstructorTable;
  friend struct DirectNatives;
  // The draw module's pieces: a colour keyword, a coloured quad of four
  // points, a line of a width.
  bool draw_colour(const NativeCall& call, std::string_view keyword, float* rgba);
  void draw_quad(const float* xy, const float* rgba);
  void draw_segment(float x1, float y1, float x2, float y2, float width, const float* rgba);
  bool draw_polyline(const NativeCall& call, std::string* message);
  // The input devices and their buttons, by family (keyboard to button).
  bool read_input(const NativeIds& ids, uint8_t family, std::string_view name, Value* out,
                  std::string* message);
  // The decoder of a music channel object's entity, null when none plays.
  KlMusicDecoder* channel_decoder(const NativeIds& ids);
  bool read_music_channel(const NativeIds& ids, std::string_view name, Value* out);
  bool write_music_channel(const NativeIds& ids, std::string_view name, const Value& value);
  // The entity's sprite animation: name, frame, playing, finished; None when it has none.
  bool read_sprite_animation(const NativeIds& ids, std::string_view name, Value* out, std::string* message);
  // The World's value of an animatable property, 1 for a missing zoom and 0
  // for anything else missing.
  float current_property(Entity e, uint8_t property);
  // e.has(name): whether a live entity carries the builtin or script
  // component a str names; false for a gone entity.
  bool entity_has(uint64_t entity, const Value& component);
  bool entity_all(Entity e, const NativeCall& call, Value* out, std::string* message);
  bool entity_tween(Entity e, const NativeCall& call, std::string* message);
  bool entity_animate(Entity e, const NativeCall& call, std::string* message);
  bool map_things(const GridMapComponent& map, Value* out, std::string* message);
  bool map_props(const GridMapComponent& map, const NativeCall& call, Value* out, std::string* message);
  bool map_set(GridMapComponent& map, const NativeCall& call, std::string* message);
  bool map_get(const GridMapComponent& map, const NativeCall& call, Value* out, std::string* message);
  bool map_hit(const GridMapComponent& map, const NativeCall& call);
  bool make_int_tuple(const std::vector<int32_t>& ints, Value* out, std::string* message);
  void bind_inputs();
  void bind_builtins();
  // The direct functions of the bound rows (direct_natives.cpp).
  void bind_direct_natives();
  // The declared field of a component index, or null.
  const FieldLayout* declared_field(uint32_t component, uint32_t field) const;
  uint8_t* field_address(Entity e, uint32_t component, uint32_t field, FieldType* declared);
  // A field's value of any declared type, and a write of any value to the
  // field at p (null when the entity has no row yet): the parts of
  // component_field and write_field a float field's number skips.
  [[gnu::noinline]] bool field_value(const uint8_t* p, FieldType declared, Value* out);
  [[gnu::noinline]] bool write_field_value(std::uint64_t entity, std::uint32_t component,
                                           std::uint32_t field, const Value& value, uint8_t* p,
                                           FieldType declared);
  uint8_t* field_address_named(Entity e, std::string_view component, std::string_view field,
                               uint32_t* kind);
  bool make_str(std::string_view text, Value* out);
  // Only numbers go into int and float fields: the reason any other value
  // is refused is left pending; always false.
  bool refuse_value(const Value& value, std::string_view field, std::string_view kind);
  // The constructors, one per family of builtin values.
  bool make_color(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_vector(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_camera(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_buffer(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_text(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_grid_body(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_shape(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_sprite(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_sound(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_music(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_mesh(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  bool make_grid_map(std::string_view name, const VM::CallArgs& args, Value* out, std::string* message);
  // Reads and parses the project's "<name>.tilemap"; false, with a warning,
  // when it is missing or cannot be used as a map.
  bool load_tilemap(std::string_view name, klu::tilemap::TilemapFile& file);
  // Points the sprite at the named animation's first frame and leaves it
  // pending for the next attach; warns when the image has no such animation.
  void start_sprite_animation(Sprite& sprite, std::string_view image_text, std::string_view animation,
                              const Value* loop, int width);
  // A builtin value object of the named type holding a copy of the payload.
  bool make_record(std::string_view type, const void* payload, uint32_t size, Value* out);
  bool make_record(int row, const void* payload, uint32_t size, Value* out);
  // A reference to the entity's builtin component or list of that name.
  bool component_reference(Entity e, std::string_view name, Value* out);
  bool make_entity_tuple(const std::vector<Entity>& entities, Value* out, std::string* message);
  bool make_entity_tuple(std::span<const NearResult> finds, Value* out, std::string* message);
  bool component_from_dict(Entity e, std::string_view name, const DictObject* dict,
                           std::string* message);
  bool remove_named_component(Entity e, std::string_view name);
  // The builtin component of that name from a value object of a fitting
  // type; false when the two do not fit.
  bool attach_value_object(Entity e, std::string_view name, const EngineValueObject* object);
  bool component_present(Entity e, uint8_t family);
  // A sound's sample rate, 44100 when the services know none.
  double sound_rate(uint32_t sound_id);
  // The music attributes answered by the entity's decoder.
  bool read_music_attribute(Entity e, const MusicComponent& music, std::string_view name, Value* out);
  bool write_music_attribute(Entity e, std::string_view name, const Value& value);
  bool write_mesh_attribute(MeshComponent& mesh, std::string_view name, const Value& value);
  // A reason for a refused parent is left pending.
  bool assign_parent(Entity e, const Value& value);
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
  std::unordered_set<uint64_t> warned_names_;
  // The entities world.destroy took this frame, children with their parents.
  std::unordered_set<uint64_t> destroyed_this_frame_;
  uint64_t builtin_calls_ = 0;
  std::vector<uint64_t> component_hashes_;
  // A declared component's store, found once (the World keeps its stores
  // for its life; begin_frame finds them again all the same); per declared
  // field its place among the stored fields (-1 for one the layout left
  // out) and where it sits in a row with its type (offset -1 for none the
  // store holds under that kind), the float fields' offsets also on their
  // own for the VM (component_row).
  struct StoredField {
    int32_t offset = -1;
    FieldType type = FieldType::integer;
  };
  struct DeclaredStore {
    ComponentPool* pool = nullptr;
    std::vector<int16_t> slots;
    std::vector<StoredField> fields;
    std::vector<int32_t> float_offsets;
  };
  std::vector<DeclaredStore> stores_;
  // The store of a declared component, looked for again while there is
  // none (one made later from a dict); null while none.
  DeclaredStore* declared_store(uint32_t component);
  // declared_store's rare call that finds none: kept out of the field paths.
  [[gnu::noinline, gnu::cold]] DeclaredStore* missing_store(uint32_t component);
  void find_store(uint32_t component);
  EngineNames names_;
  std::vector<BuiltinBinding> bindings_;
  std::vector<DirectRow> direct_rows_;  // by engine names row
  bool offer_direct_ = true;
  // The row of the type last made: loops make many values of one type.
  std::string made_type_;
  int made_type_row_ = -1;
  std::string_view made_type_name_;  // its row's own name, empty for none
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
