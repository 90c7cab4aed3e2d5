// The VM's construction from a program, its globals and tune settings, and
// the small services the loop and the engine bindings share.
#include "script/vm/vm.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "script/builtins/builtin_names.h"
#include "script/vm/host.h"
#include "script/vm/values/number_buffer.h"
#include "support/fnv1a.h"

namespace kelto_script {

namespace {

// Indexed by the kFail constants of vm.h, so the order here must follow their values. Kinds 1, 8
// and 9 (wrong type, not callable, bad arguments) share one word: failure_kind_name(9) gives
// "TypeError".
constexpr const char* kFailureKindNames[16] = {
    "None",           "TypeError",         "NameError",      "IndexError",
    "KeyError",       "ValueError",        "AttributeError", "ZeroDivisionError",
    "TypeError",      "TypeError",         "AssertionError", "Error",
    "RecursionError", "MemoryError",       "NotImplementedError", "OverflowError",
};

// Indexed by what set_tune returns: 0 for success, 1 to 5 for its refusals in the order it tests
// them. A new refusal there needs a text here and a wider bound in tune_result_text.
constexpr const char* kTuneResultTexts[6] = {
    "ok",
    "only a tune() setting can be changed while the game runs",
    "a setting changes between two frames, not while code is running",
    "this setting's file hasn't run yet",
    "a number setting takes a number, and a switch takes True or False",
    "this value is outside the setting's tune() limits",
};

constexpr std::uint8_t kTuneSwitch = 1;

// string_at returns a reference, so its answer for an index out of range has to be an object that
// outlives the call.
const std::string kEmptyText;

}  // namespace

const char* failure_kind_name(std::uint8_t kind) {
  return kind < 16 ? kFailureKindNames[kind] : "Error";
}

const char* tune_result_text(int result) {
  return result >= 0 && result < 6 ? kTuneResultTexts[result] : "unknown";
}

// Relies on the line table being in ascending offset order, as it stops at the first entry past pc
// and keeps the one before. With entries at offsets 0, 4 and 9, pc 6 gives the entry at 4. A pc
// before the first entry gives pc 0, the function's first line and column 1.
SourceLocation location_of(const FunctionCode& function, std::uint32_t pc) {
  SourceLocation at{0, function.first_line, 1};
  for (const LineEntry& e : function.lines) {
    if (e.offset > pc) break;
    at = SourceLocation{e.offset, e.line, e.column};
  }
  return at;
}

// Takes a string_view so that, with is_transparent and equal_to<>, globals_ can be searched
// without building a std::string for each lookup.
std::size_t VM::TextHash::operator()(std::string_view s) const { return klu::fnv1a64(s); }

// Hashes the raw bytes of all five ids. An array of 32-bit ints has no padding, so equal keys have
// equal bytes and hash alike.
std::size_t VM::NativeKeyHash::operator()(const NativeKey& key) const {
  char bytes[sizeof key.ids];
  std::memcpy(bytes, key.ids, sizeof bytes);
  return klu::fnv1a64(std::string_view(bytes, sizeof bytes));
}

VM::VM(const Program& program, std::uint64_t block_size, VMLimits limits)
    // What the VM itself is made of (builtins, constants) is made before
    // the budget applies.
    : program_(&program), heap_(block_size, UINT64_MAX), limits_(limits) {
  // A row is -1 when the table lacks the name. Code that uses these ids must test for that first,
  // as vector_view and new_tile_hit do.
  const auto type_id = [this](std::string_view name) { return engine_names_.find(name); };
  engine_types_.button = type_id("<button>");
  engine_types_.tile_hit = type_id("<tilehit>");
  engine_types_.float_buffer = type_id("FloatBuffer");
  engine_types_.int_buffer = type_id("IntBuffer");
  engine_types_.color = type_id("Color");
  engine_types_.vector2 = type_id("Vector2");
  engine_types_.vector2i = type_id("Vector2i");
  engine_types_.vector3 = type_id("Vector3");
  engine_types_.vector3i = type_id("Vector3i");
  engine_types_.vector4 = type_id("Vector4");
  engine_types_.vector4i = type_id("Vector4i");
  // These caches hold one entry per program string. Their starting marker differs from a looked-up
  // "none": 0xFFFE against kNoMethod's 0xFFFF for methods, -2 against -1 for slots and entity
  // functions. In view_fields_ 0 can serve as the marker because a real entry stores component + 1
  // in its upper bits.
  method_ids_.assign(program.names.size(), kMethodNotLookedUp);
  name_count_ = static_cast<std::uint32_t>(program.names.size());
  attribute_slots_.assign(program.names.size(), kSlotNotLookedUp);
  view_fields_.assign(program.names.size(), 0);
  native_functions_.assign(program.names.size(), NativeMember{});
  entity_functions_.assign(program.names.size(), kRowNotLookedUp);
  global_slots_.assign(program.names.size(), nullptr);
  native_slots_.assign(program.names.size(), Value{});

  // A builtin that cannot be allocated still gets its name bound, to None.
  for (std::uint32_t id = 0; id < kBuiltinCount; ++id) {
    BuiltinObject* b = new_builtin_object(id, true);
    globals_.emplace(kBuiltinFunctionNames[id], b ? Value::from_object(b) : Value{});
  }
  // Must run before build_constants, which reuses these strs for one-character constants.
  for (unsigned c = 0; c < 128; ++c) {
    const char ch = static_cast<char>(c);
    StrObject* s = new_static_str(&ch, 1);
    if (s) ascii_chars_[c] = Value::from_object(s);
  }
  build_constants();
  // Must follow build_constants, since the quick pool is made from constants_.
  build_quick_code();
  // Each error class name is bound to a str holding that same name. insert_or_assign makes this
  // binding win over a builtin already entered under it.
  for (const char* name : kErrorClassGlobals) {
    StrObject* s = new_static_str(name, static_cast<std::uint32_t>(std::strlen(name)));
    globals_.insert_or_assign(name, s ? Value::from_object(s) : Value{});
  }
  call_method_object_ = new_method_object(Value{}, 0, true);
  // Frames point at their locals in the stack: they move with it.
  stack_.on_move([](void* vm, std::ptrdiff_t by) { static_cast<VM*>(vm)->move_frames(by); }, this);
  // The move callback is already in place here, so growth of the stack from this point on is
  // passed to move_frames.
  stack_.reserve(2048);
  steps_left_ = limits_.instruction_budget;
  // Up to here the heap ran with a limit of UINT64_MAX; what is made from now on meets the
  // script's own cap.
  heap_.set_frame_byte_cap(limits_.frame_bytes);
  heap_.set_payer(walk_budget());
}

// Releasing needs heap_, which is still alive in this body because members are destroyed only
// after it. The remembered slots point into globals_ and go with it.
VM::~VM() {
  for (auto& [name, value] : globals_) release(value);
  globals_.clear();
  global_slots_.clear();
  for (auto& [key, native] : native_cache_) release(Value::from_object(native));
  native_cache_.clear();
  // The reused method object holds frame values only: the heap frees it as
  // it stands when it goes.
}

// Keeps constants_ index for index with the program's records, because instructions refer to
// constants by position. A record that cannot be converted stays None instead of being skipped,
// which would shift all the later ones.
void VM::build_constants() {
  const std::vector<Constant>& records = program_->constants;
  constants_.assign(records.size(), Value{});
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Constant& c = records[i];
    switch (c.kind) {
      case ConstantKind::none: break;
      case ConstantKind::boolean: constants_[i] = Value::from_bool(c.flag != 0); break;
      case ConstantKind::integer: constants_[i] = Value::from_int(c.int_value); break;
      case ConstantKind::floating: constants_[i] = Value::from_float(c.float_value); break;
      // A Vector2 packed into one record: x is float_value narrowed to float, y is the bit pattern
      // held in extra.
      case ConstantKind::packed:
        constants_[i] = Value::from_vector2(static_cast<float>(c.float_value),
                                            std::bit_cast<float>(c.extra));
        break;
      case ConstantKind::string: {
        if (c.text >= program_->names.size()) break;
        const std::string& text = program_->names[c.text];
        if (text.size() > UINT32_MAX) break;
        // A one-char constant is the char a walk over a str hands out, so
        // the two compare as one object.
        const auto first = static_cast<unsigned char>(text.empty() ? 0x80 : text[0]);
        // For "a" this shares ascii_chars_[97]. Where that character's str could not be made,
        // is_ref is false and the code below tries a str of its own.
        if (text.size() == 1 && first < 0x80 && ascii_chars_[first].is_ref()) {
          constants_[i] = ascii_chars_[first];
          break;
        }
        StrObject* s = new_static_str(text.data(), static_cast<std::uint32_t>(text.size()));
        if (s) constants_[i] = Value::from_object(s);
        break;
      }
      case ConstantKind::tuple: {
        if (c.items.size() > UINT32_MAX) break;
        // Only items with a lower index are taken, so a tuple can never contain itself or a
        // constant not built yet. For constant 5 with items 2, 5 and 7, only item 2 is filled from
        // constants_.
        TupleObject* t = new_static_tuple(static_cast<std::uint32_t>(c.items.size()));
        if (!t) break;
        // Items name constants converted before this one; any other is None.
        for (std::size_t k = 0; k < c.items.size(); ++k)
          if (c.items[k] < i) t->items()[k] = constants_[c.items[k]];
        constants_[i] = Value::from_object(t);
        break;
      }
    }
  }
}

// Makes one quick form per program function, in the same order, so a function index works for
// both. One pool is passed through all of them, which lets their instructions index a single
// shared value array.
void VM::build_quick_code() {
  QuickPool pool = make_quick_pool(constants_);
  quick_.reserve(program_->functions.size());
  for (const FunctionCode& f : program_->functions) quick_.push_back(make_quick_code(*program_, f, pool));
  quick_count_ = static_cast<std::uint32_t>(quick_.size());
  // Read only after the loop, since each make_quick_code call is handed the pool; the values are
  // moved out last for the same reason.
  call_plans_.resize(pool.keyword_sites);
  quick_constants_ = std::move(pool.values);
}

// The memory cap changes at once, but a call already running keeps the steps it has left. The step
// count is refilled here only when no frame is active.
void VM::set_limits(const VMLimits& limits) {
  limits_ = limits;
  heap_.set_frame_byte_cap(limits.frame_bytes);
  if (frames_.empty()) steps_left_ = limits_.instruction_budget;
}

void VM::set_step_observer(StepObserver observer, void* user) {
  step_observer_ = observer;
  step_observer_user_ = user;
}

// ---- Globals and tune settings ----

Value VM::get_global(std::string_view name) const {
  // A missing global and one bound to None give the same answer; has_global tells them apart.
  auto it = globals_.find(name);
  return it == globals_.end() ? Value{} : it->second;
}

bool VM::has_global(std::string_view name) const { return globals_.find(name) != globals_.end(); }

// The pointer stays good while other globals are added, as the map is node-based, but not after
// this global is erased.
Value* VM::find_global(std::string_view name) {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

// Only a found slot is remembered. A miss stays null and is looked up again next time, so a global
// made later is still found.
Value* VM::global_slot(std::uint32_t name) {
  if (name >= global_slots_.size()) return find_global(string_at(name));
  Value*& slot = global_slots_[name];
  if (!slot) slot = find_global(program_->names[name]);
  return slot;
}

// The copy is made before the slot is touched, so a refusal leaves the old value in place. The old
// value is released only after the new one is stored, so the slot never names a released object.
bool VM::store_in_global(Value* slot, const Value& value) {
  Value kept;
  if (!persist_whole(value, &kept)) return false;
  const Value old = *slot;
  *slot = kept;
  release(old);
  return true;
}

bool VM::set_global(std::string_view name, const Value& value) {
  auto it = globals_.find(name);
  if (it != globals_.end()) return store_in_global(&it->second, value);
  Value kept;
  if (!persist_whole(value, &kept)) return false;
  globals_.emplace(std::string(name), kept);
  // A remembered native stands for a name that had no global, which the new global may have
  // changed. Replacing an existing global needs no such reset. Only the listed entries are
  // cleared, not the whole array.
  for (const std::uint32_t remembered : remembered_natives_) native_slots_[remembered] = Value{};
  remembered_natives_.clear();
  return true;
}

// The first native remembered for a name stays until the reset, so each name is listed once in
// remembered_natives_.
void VM::remember_native(std::uint32_t name, const Value& native) {
  if (name >= native_slots_.size() || !native_slots_[name].is_none()) return;
  native_slots_[name] = native;
  remembered_natives_.push_back(name);
}

bool VM::delete_global(std::string_view name) {
  auto it = globals_.find(name);
  if (it == globals_.end()) return false;
  // Copied out first because erase destroys the map's node, while release must wait until the name
  // is gone.
  const Value old = it->second;
  globals_.erase(it);
  // The erased node's address may be held here, and the name's string index is not at hand, so
  // every slot is forgotten and found again on demand.
  std::fill(global_slots_.begin(), global_slots_.end(), nullptr);
  release(old);
  return true;
}

// Returns an index into kTuneResultTexts. Checks run from the setting's existence to its value,
// and nothing is changed unless all pass.
int VM::set_tune(std::string_view name, const Value& value) {
  const TuneLayout* tune = nullptr;
  for (const TuneLayout& t : program_->tunes) {
    if (string_at(t.global_name) == name) {
      tune = &t;
      break;
    }
  }
  if (!tune) return 1;
  // An active frame means script code is running, which must not see a setting change halfway
  // through.
  if (!frames_.empty()) return 2;
  auto it = globals_.find(name);
  if (it == globals_.end()) return 3;
  // A bool is not taken as a number: True for a number setting gives 4, as does 1 for a switch.
  if (tune->kind == kTuneSwitch ? !value.is_bool() : !(value.is_int() || value.is_float()))
    return 4;
  if (tune->kind != kTuneSwitch) {
    const double x = value.is_int() ? static_cast<double>(value.as_int()) : value.as_float();
    // Both limits are inclusive: with 0 to 10, 10 passes and 10.5 gives 5. The test is written as
    // a negation so that NaN, which fails every comparison, is refused too.
    if (!(tune->low <= x && x <= tune->high)) return 5;
  }
  const Value old = it->second;
  // Only a bool, int or float gets this far, so the value is stored directly, without the
  // persistent copy that store_in_global makes.
  it->second = value;
  release(old);
  return 0;
}

// The visitor runs inside the walk over globals_, so it must not add or delete globals: either
// could invalidate the iteration.
void VM::for_each_module_value(ModuleValueVisitor visitor, void* user) const {
  for (const auto& [name, value] : globals_) {
    if (name.empty() || name.find('.') == std::string::npos) continue;
    const HeapObject* o = value.object();
    // Values without a heap object, such as numbers and None, have a null object here and are
    // visited.
    if (o && (o->kind == ObjectKind::builtin || o->kind == ObjectKind::native ||
              o->kind == ObjectKind::method))
      continue;
    visitor(user, name, value);
  }
}

// ---- Services ----

const std::string& VM::string_at(std::uint32_t index) const {
  return index < program_->names.size() ? program_->names[index] : kEmptyText;
}

// The constant is one str of names joined by the 0x1F character, split on first use. "x\x1Fy" is
// cut at 1 into "x", then the search restarts at 2 and takes "y" as the rest. The returned
// reference can be invalidated by a later call with a higher constant index, which resizes the
// cache.
const std::vector<std::string>& VM::keyword_names(std::uint32_t constant) {
  if (keyword_cache_.size() <= constant) keyword_cache_.resize(std::size_t{constant} + 1);
  std::vector<std::string>& names = keyword_cache_[constant];
  if (!names.empty()) return names;
  const ByteView text = constant < constants_.size() ? value_as_str(constants_[constant]) : ByteView{};
  // An index out of range, a constant that is not a str and an empty str all give an empty list.
  // Being empty, it is worked out again on the next call.
  if (text.length == 0) return names;
  const std::string_view all(text.data, text.length);
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = all.find('\x1F', start);
    names.emplace_back(all.substr(start, cut == std::string_view::npos ? all.npos : cut - start));
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  return names;
}

// Cached because find_string scans all the program's names for each keyword. The ids keep the
// order of keyword_names, so position i in both means the same keyword.
const std::vector<std::uint32_t>& VM::keyword_ids(std::uint32_t constant) {
  if (keyword_id_cache_.size() <= constant) keyword_id_cache_.resize(std::size_t{constant} + 1);
  std::vector<std::uint32_t>& ids = keyword_id_cache_[constant];
  if (!ids.empty()) return ids;
  for (const std::string& name : keyword_names(constant)) ids.push_back(find_string(name));
  return ids;
}

std::uint32_t VM::find_string(std::string_view text) const {
  for (std::size_t i = 0; i < program_->names.size(); ++i)
    if (program_->names[i] == text) return static_cast<std::uint32_t>(i);
  return kNoString;
}

// Tests only the part before the first dot: "a.b.c" is checked as "a". A name without a dot is
// never a prefix.
bool VM::is_function_prefix(std::string_view dotted) const {
  const std::size_t dot = dotted.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view head = dotted.substr(0, dot);
  for (const FunctionCode& f : program_->functions)
    if (string_at(f.name) == head) return true;
  return false;
}

namespace {

// A reference just placed, given its engine row and handle fields; null stays null.
NativeObject* with_ids(NativeObject* n, std::int32_t id, std::int32_t a0, std::int32_t a1,
                       std::int32_t a2, std::int32_t a3) {
  // Lets callers pass an allocation straight in and test for null once, afterwards.
  if (!n) return nullptr;
  n->id = id;
  n->a0 = a0;
  n->a1 = a1;
  n->a2 = a2;
  n->a3 = a3;
  return n;
}

}  // namespace

// Equal ids give the same persistent object, which stays in the cache until the VM is destroyed. A
// failed allocation gives None and is not cached, so a later call tries again.
Value VM::intern_native(std::int32_t id, std::int32_t a0, std::int32_t a1, std::int32_t a2,
                        std::int32_t a3) {
  const NativeKey key{{id, a0, a1, a2, a3}};
  auto it = native_cache_.find(key);
  if (it != native_cache_.end()) return Value::from_object(it->second);
  NativeObject* n = with_ids(new_native_object(0, true), id, a0, a1, a2, a3);
  if (!n) return Value{};
  native_cache_.emplace(key, n);
  return Value::from_object(n);
}

Value VM::frame_native(std::int32_t id, std::int32_t a0, std::int32_t a1, std::int32_t a2,
                       std::int32_t a3) {
  NativeObject* n = with_ids(new_native_object(0, false), id, a0, a1, a2, a3);
  return n ? Value::from_object(n) : Value{};
}

Value VM::derived_native(const NativeObject* parent, std::int32_t id, std::int32_t a0,
                         std::int32_t a1, std::int32_t a2, std::int32_t a3) {
  return parent->persistent() ? intern_native(id, a0, a1, a2, a3) : frame_native(id, a0, a1, a2, a3);
}

// The index goes into the first free level: a0 when the parent has none, otherwise a3. Child 2 of
// {7, -1, -1, -1, -1} is {7, 2, -1, -1, -1}, and child 5 of that is {7, 2, -1, -1, 5}.
Value VM::native_child(const NativeObject* native, std::int32_t i) {
  if (native->a0 < 0) return derived_native(native, native->id, i, native->a1, native->a2, -1);
  return derived_native(native, native->id, native->a0, native->a1, native->a2, i);
}

bool VM::native_length(const NativeObject* native, std::uint32_t* out) {
  if (native->id < 0 || !host_) return false;
  const auto& rows = engine_names_.rows();
  // The id is known to be non-negative here, so the cast is sound; the size test guards the row
  // access after it.
  if (native->a3 >= 0 && static_cast<std::size_t>(native->id) < rows.size() &&
      rows[static_cast<std::size_t>(native->id)].kind == 4)
    return false;
  const NativeIds ids = {native->id, native->a0, native->a1, native->a2, native->a3};
  return host_->sequence_length(ids, out);
}

bool VM::vector_view(const Value& v, VectorView* view) const {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::engine_value) return false;
  // The view hands out a writable data pointer even though the value came in const, so writing
  // through it changes the shared object.
  auto* e = const_cast<EngineValueObject*>(static_cast<const EngineValueObject*>(o));
  struct Shape {
    std::int32_t type;
    std::uint32_t components;
    bool integer;
    bool colour;
  };
  const Shape shapes[] = {
      {engine_types_.vector2, 2, false, false}, {engine_types_.vector2i, 2, true, false},
      {engine_types_.vector3, 3, false, false}, {engine_types_.vector3i, 3, true, false},
      {engine_types_.vector4, 4, false, false}, {engine_types_.vector4i, 4, true, false},
      {engine_types_.color, 4, false, true},
  };
  for (const Shape& s : shapes) {
    // A type the engine table lacks is -1, and must not match a value whose own type is -1.
    if (s.type < 0 || s.type != e->type) continue;
    // A block too short for its type is not a vector of it.
    if (e->length < s.components * 4) return false;
    *view = VectorView{e->data(), s.components, s.type, s.integer, s.colour};
    return true;
  }
  return false;
}

Value VM::new_number_buffer(std::int32_t type, std::uint32_t count, bool to_int,
                            const float* floats) {
  // Keeps the header plus four bytes per number within 32 bits, so the length passed below cannot
  // wrap round to a small block.
  if (count > (UINT32_MAX - sizeof(BufferHeader)) / 4) return Value{};
  EngineValueObject* e =
      new_engine_value_object(type, static_cast<std::uint32_t>(sizeof(BufferHeader)) + count * 4, false);
  if (!e) return Value{};
  // Full: as many filled slots as it has room for.
  const BufferHeader header{count, count};
  std::memcpy(e->data(), &header, sizeof header);
  for (std::uint32_t i = 0; i < count; ++i) {
    unsigned char* at = e->data() + sizeof header + 4 * i;
    if (to_int) {
      // Rounds toward zero: 2.9 becomes 2 and -2.9 becomes -2.
      const double t = std::trunc(static_cast<double>(floats[i]));
      // Out-of-range and NaN inputs are clamped rather than left undefined.
      std::int32_t n = 0;
      // The bounds are tested before the cast, which is undefined for a double that does not fit.
      // NaN fails all three tests and leaves n at 0.
      if (t >= 2147483647.0) n = 2147483647;
      else if (t <= -2147483648.0) n = -2147483647 - 1;
      else if (t == t) n = static_cast<std::int32_t>(t);
      std::memcpy(at, &n, 4);
    } else {
      std::memcpy(at, &floats[i], 4);
    }
  }
  return Value::from_object(e);
}

Value VM::new_tile_hit(std::int32_t a, std::int32_t b, std::int32_t c) {
  if (engine_types_.tile_hit < 0) return Value{};
  return frame_native(engine_types_.tile_hit, a, -1, b, c);
}

// ---- Lifetime ----

void VM::release(const Value& v) { heap_.release(v); }
void VM::drain_releases() { heap_.drain_releases(); }
void VM::free_object(HeapObject* object) { heap_.free_object(object); }

void VM::end_frame() {
  // Objects in frame memory end here, so no Value that refers to one may be used afterwards.
  // Whatever must outlast the frame has to be persisted before.
  heap_.reset_frame();
  heap_.drain_releases();
  loop_scratch_.clear();
  reset_print_bound();
}

}  // namespace kelto_script
