// How builtins read their arguments: the positional-or-keyword readers, the
// colour, vector and collision-mask conversions, and the value objects they
// make in the frame's memory.
#include <algorithm>
#include <cstring>

#include "engine/host/engine_host.h"
#include "script/builtins/number_ops.h"
#include "engine/host/host_values.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

// Tries a two-part vector, then a Color object, then the VM's vector view, then a plain sequence.
// The four outputs are written only on success, so a caller can keep its defaults when this
// returns false.
bool EngineHost::color_from_value(const Value& value, float& red, float& green, float& blue,
                                  float& alpha) {
  if (value.is_vec2()) {
    red = value.vec_x();
    green = value.vec_y();
    blue = 0;
    alpha = 1;
    return true;
  }
  // A Color value is looked for first: loops copy tints from entity to
  // entity. Of the other engine vectors only a colour of four will do.
  const HeapObject* o = value.object();
  const auto* record = o && o->kind == ObjectKind::engine_value ? static_cast<const EngineValueObject*>(o) : nullptr;
  // Without a VM the type is -1, and the test for color >= 0 below keeps that from matching a
  // record's type.
  const int32_t color = vm_ ? vm_->engine_types().color : -1;
  // The 16 bytes asked for are the four floats copied out below; a shorter record is passed over
  // here.
  const unsigned char* rgba = record && color >= 0 && record->type == color && record->length >= 16 ? record->data() : nullptr;
  VectorView view;
  if (!rgba && vm_ && vm_->vector_view(value, &view)) {
    // A vector view that is not a colour of four ends the search; it is not tried again as a
    // sequence.
    if (!view.colour || view.components < 4) return false;
    rgba = view.data;
  }
  if (rgba) {
    float c[4];
    std::memcpy(c, rgba, sizeof c);
    red = c[0];
    green = c[1];
    blue = c[2];
    alpha = c[3];
    return true;
  }
  const Value* items = nullptr;
  uint32_t count = 0;
  if (!Value::sequence_items(value, &items, &count)) return false;
  // A short sequence keeps these defaults for the rest: (0.5, 0.25) gives red 0.5, green 0.25,
  // blue 0 and alpha 1. Items after the fourth are ignored.
  float c[4] = {0, 0, 0, 1};
  for (uint32_t i = 0; i < count && i < 4; ++i) c[i] = number_as_float32(items[i]);
  red = c[0];
  green = c[1];
  blue = c[2];
  alpha = c[3];
  return true;
}

// Returns how many floats were written, at most max; places in out beyond that count keep what
// they held. Three components with a max of 4 write three and return 3, and a value of no known
// form returns 0.
uint32_t EngineHost::floats_from_value(const Value& value, float* out, uint32_t max) {
  VectorView view;
  if (vm_ && vm_->vector_view(value, &view)) {
    const uint32_t n = std::min(view.components, max);
    std::memcpy(out, view.data, n * sizeof(float));
    return n;
  }
  const Value* items = nullptr;
  uint32_t count = 0;
  if (Value::sequence_items(value, &items, &count)) {
    const uint32_t n = std::min(count, max);
    for (uint32_t i = 0; i < n; ++i) out[i] = number_as_float32(items[i]);
    return n;
  }
  if (value.is_vec2()) {
    const float xy[2] = {value.vec_x(), value.vec_y()};
    const uint32_t n = std::min<uint32_t>(max, 2);
    std::memcpy(out, xy, n * sizeof(float));
    return n;
  }
  return 0;
}

}  // namespace kelto_script

namespace kelto_script {

namespace {

// The mask bit of a bit number; 0 outside 0..31.
uint32_t mask_bit(int64_t k) { return k >= 0 && k < 32 ? 1u << k : 0u; }

// A float's bit number, truncated toward zero; out of range (NaN included)
// gives no bit.
uint32_t mask_bit_of(float x) { return x > -1.0f && x < 32.0f ? mask_bit(static_cast<int64_t>(x)) : 0u; }

}  // namespace

// Values are bit numbers, not a ready mask: 3 gives 8, the list [0, 3] gives 1 | 8 = 9, and the
// vector (1, 4) gives 2 | 16 = 18. List items that are not integers are skipped, and a lone float
// gives 0.
uint32_t EngineHost::mask_from_value(const Value& value) {
  if (value.is_vec2()) return mask_bit_of(value.vec_x()) | mask_bit_of(value.vec_y());
  const Value* items = nullptr;
  uint32_t count = 0;
  if (Value::sequence_items(value, &items, &count)) {
    uint32_t mask = 0;
    for (uint32_t i = 0; i < count; ++i)
      if (items[i].is_int()) mask |= mask_bit(clamped_int32(items[i].as_int()));
    return mask;
  }
  if (value.is_int()) return mask_bit(clamped_int32(value.as_int()));
  return 0;
}

// A positional argument wins over a keyword of the same meaning. The pointer leads into the call's
// own arguments, so use it only while the call lasts.
const Value* EngineHost::arg_value(const VM::CallArgs& args, uint32_t position,
                                   std::string_view keyword) {
  if (args.count > position) return &args.positional[position];
  return args.find_keyword(keyword);
}

// An absent argument and one that is not an integer both give -1, so callers cannot tell either
// from a script's own -1.
int32_t EngineHost::int_arg(const VM::CallArgs& args, uint32_t position, std::string_view keyword) {
  const Value* v = arg_value(args, position, keyword);
  if (!v || !v->is_int()) return -1;
  return clamped_int32(v->as_int());
}

float EngineHost::float_arg(const VM::CallArgs& args, uint32_t position, std::string_view keyword) {
  const Value* v = arg_value(args, position, keyword);
  return v ? number_as_float32(*v) : 0.0f;
}

// The second keyword is tried only when both the position and the first keyword are absent; an
// empty second means there is no other spelling.
float EngineHost::float_arg_or(const VM::CallArgs& args, uint32_t position, std::string_view keyword,
                               std::string_view second, float fallback) {
  const Value* v = arg_value(args, position, keyword);
  if (!v && !second.empty()) v = args.find_keyword(second);
  return v ? number_as_float32(*v) : fallback;
}

// Remembers the last type asked for, so a script making many values of one type looks its row up
// once.
int EngineHost::type_row(std::string_view type) {
  // A constructor names its type by the engine names' own text, known by
  // its address without comparing it.
  if (!made_type_name_.empty() && type.data() == made_type_name_.data() &&
      type.size() == made_type_name_.size())
    return made_type_row_;
  if (type != made_type_) {
    // The text is copied because the caller's view may not outlive the call. An unknown type is
    // remembered too, with a negative row and an empty name, which turns the address test above
    // off.
    made_type_.assign(type);
    made_type_row_ = names_.find(type);
    made_type_name_ = made_type_row_ >= 0 ? names_.rows()[static_cast<size_t>(made_type_row_)].name
                                          : std::string_view();
  }
  return made_type_row_;
}

// Makes an engine value in the VM's memory, stores it in out and returns its payload bytes for the
// caller to fill. On failure it returns null with message set and leaves out alone, so test the
// pointer before writing.
unsigned char* EngineHost::new_value_object(std::string_view type, uint64_t size, Value* out,
                                            std::string* message) {
  // The size is checked before the cast narrows it: 4294967312 would otherwise become 16, and the
  // caller would write far past the record.
  const int row = type_row(type);
  // Sizes come from scripts: one past the engine value's 32-bit length
  // cannot be made, whatever the arena holds.
  EngineValueObject* record =
      row >= 0 && vm_ && size <= UINT32_MAX
          ? vm_->new_engine_value_object(row, static_cast<uint32_t>(size), false)
          : nullptr;
  if (!record) {
    *message = kFrameBudgetExhausted;
    return nullptr;
  }
  *out = Value::from_object(record);
  return record->data();
}

std::string_view EngineHost::value_type_name(const Value& value) const {
  const HeapObject* o = value.object();
  if (!o || o->kind != ObjectKind::engine_value) return {};
  const int32_t type = static_cast<const EngineValueObject*>(o)->type;
  // The type indexes the name table, so a row outside it gives an empty name instead of a read out
  // of bounds.
  if (type < 0 || static_cast<size_t>(type) >= names_.rows().size()) return {};
  return names_.rows()[static_cast<size_t>(type)].name;
}

const EngineValueObject* EngineHost::value_object(const Value& value, std::string_view type) const {
  // An empty type must be refused: value_type_name returns an empty name for anything that is not
  // an engine value, which would then match and be cast.
  if (value_type_name(value) != type || type.empty()) return nullptr;
  return static_cast<const EngineValueObject*>(value.object());
}

void EngineHost::warn(std::string_view message) {
  if (vm_) vm_->print_traceback(message);
}

// Returns 0 without services, and width and height are then not written.
uint32_t EngineHost::find_image(std::string_view name, int* width, int* height) {
  if (!services_) return 0;
  return services_->load_image(std::string(name), width, height);
}

}  // namespace kelto_script
