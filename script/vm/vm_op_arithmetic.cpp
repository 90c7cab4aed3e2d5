// The arithmetic, bitwise and unary opcodes: 64-bit ints that never wrap,
// doubles, Python's floor division and modulo, 32-bit float vectors, the
// engine's vector and colour values, sequence joining and repetition, and
// the set operators.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "script/builtins/builtin_checks.h"
#include "script/builtins/number_ops.h"
#include "script/maths/maths.h"
#include "script/vm/values/value_protocol.h"
#include "script/builtins/text/str_objects.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {
namespace {

// VM::op_arithmetic takes operands off the stack, hands them to negate, bitwise or
// binary_arithmetic, and pushes the result only on success. Binary operators try a fixed order of
// forms and the first that fits decides: two plain ints or floats, sequences and sets, text
// formatting, engine vectors, Vector2 values, then mixed numbers. The helpers that compute a value
// share one convention: write *out and return true, or record a failure and return false. Those
// with a `handled` flag can also return false with the flag cleared, which means no failure was
// recorded and the next form should be tried.
constexpr const char* kIntegerOverflow = "integer overflow";
constexpr const char* kPowerOverflow = "integer power overflows a 64-bit result";
constexpr const char* kDivisionByZero = "division by zero";
constexpr const char* kZeroNegativePower = "zero cannot be raised to a negative power";
constexpr const char* kUnsupported = "unsupported operand types";
constexpr const char* kListAndTuple = "cannot add a list and a tuple";
constexpr const char* kRepeatTooLarge = "repeating this sequence would make it too large";
constexpr const char* kCannotNegate = "cannot negate this value";
constexpr const char* kInvertNeedsInt = "~ needs an integer";
constexpr const char* kBitwiseNeedsInts = "bitwise operations need integers";
constexpr const char* kNegativeShift = "negative shift count";

// Repetition refuses results of this many items (or bytes) or more.
constexpr std::uint64_t kMaxRepeatItems = std::uint64_t{1} << 24;

// Set method ids the set operators run.
constexpr std::uint16_t kMethodUnion = 28;
// These ids go straight to VM::call_method, so they have to agree with the numbering it uses. They
// do not form one run, so none can be worked out from another.
constexpr std::uint16_t kMethodIntersection = 29;
constexpr std::uint16_t kMethodDifference = 30;
constexpr std::uint16_t kMethodSymmetricDifference = 58;

// Python's words for operands that no form of the operator takes: the
// operator and the type of each side, as `None + 1` names them.
bool fail_unsupported(VM& vm, Opcode op, const Value& a, const Value& b, VM::Failure* failure) {
  // Vectors go by the names scripts make them with.
  const auto named = [&vm](const Value& v) {
    if (v.is_vec2()) return std::string("Vector2");
    std::string name = vm.engine_type_name(v);
    return name.empty() ? std::string(type_name(v)) : name;
  };
  // The placeholder stays only for an opcode that has no case below, so a new binary operator that
  // can end here needs its own case.
  const char* symbol = "?";
  switch (op) {
    case Opcode::add: symbol = "+"; break;
    case Opcode::subtract: symbol = "-"; break;
    case Opcode::multiply: symbol = "*"; break;
    case Opcode::divide: symbol = "/"; break;
    case Opcode::floor_divide: symbol = "//"; break;
    case Opcode::modulo: symbol = "%"; break;
    case Opcode::power: symbol = "** or pow()"; break;
    default: break;
  }
  vm.fail(failure, kFailType,
          std::string("unsupported operand type(s) for ") + symbol + ": '" + named(a) + "' and '" +
              named(b) + "'");
  // The result is false in every case, so a caller can report and leave in one return statement.
  return false;
}


// The null test comes first so that values holding no heap object simply answer false.
bool is_set(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->is_set();
}

// a.method(b) for the set operators.
bool call_set_method(VM& vm, std::uint16_t method, const Value& a, const Value& b, Value* out,
                     VM::Failure* failure) {
  // args only borrows the address of b, so b has to stay alive until call_method returns.
  VM::CallArgs args;
  args.positional = &b;
  args.count = 1;
  return vm.call_method(method, a, args, out, failure);
}

// ---- Sequences ----

bool join_sequences(VM& vm, const Value& a, const Value& b, Value* out, VM::Failure* failure,
                    bool* handled) {
  *handled = true;
  // A str on the left with anything else on the right matches none of the tests below. It reaches
  // the end with `handled` cleared, and the later forms then report the type error.
  if (const StrObject* x = as_str_object(a)) {
    if (const StrObject* y = as_str_object(b)) {
      StrObject* joined = new_joined_str(vm.heap(), x, y);
      if (!joined) return fail_memory(vm, failure);
      *out = Value::from_object(joined);
      return true;
    }
  }
  const ListObject* list_a = as_list_object(a);
  const ListObject* list_b = as_list_object(b);
  const TupleObject* tuple_a = as_tuple_object(a);
  const TupleObject* tuple_b = as_tuple_object(b);
  // This pair gets its own message, so it has to be caught here while `handled` is still true;
  // further down it would end in the generic operand error.
  if ((list_a && tuple_b) || (tuple_a && list_b)) {
    return fail_with(vm, failure, kFailType, kListAndTuple);
  }
  if (list_a && list_b) {
    // The counts are added in 64 bits because a 32-bit sum could wrap: 3,000,000,000 +
    // 2,000,000,000 would become 705,032,704 and the copies below would run past the new storage.
    const std::uint64_t total = std::uint64_t{list_a->count} + list_b->count;
    if (total > UINT32_MAX) return fail_memory(vm, failure);
    const auto count = static_cast<std::uint32_t>(total);
    // [] + [] still asks for one slot. The capacity is checked as well as the pointer, because the
    // copies below write `count` items without any further test.
    ListObject* list = vm.new_list_object(count > 0 ? count : 1, false);
    if (!list || list->capacity < count) return fail_memory(vm, failure);
    std::copy(list_a->items, list_a->items + list_a->count, list->items);
    std::copy(list_b->items, list_b->items + list_b->count, list->items + list_a->count);
    // The count is raised only once both halves are in place, so it does not cover slots that are
    // still unfilled.
    list->count = count;
    *out = Value::from_object(list);
    return true;
  }
  if (tuple_a && tuple_b) {
    const std::uint64_t total = std::uint64_t{tuple_a->count} + tuple_b->count;
    if (total > UINT32_MAX) return fail_memory(vm, failure);
    // A tuple gets its exact size at creation, so zero is passed as it is and no count is set
    // afterwards.
    TupleObject* tuple = vm.new_tuple_object(static_cast<std::uint32_t>(total), false);
    if (!tuple) return fail_memory(vm, failure);
    std::copy(tuple_a->items(), tuple_a->items() + tuple_a->count, tuple->items());
    std::copy(tuple_b->items(), tuple_b->items() + tuple_b->count,
              tuple->items() + tuple_a->count);
    *out = Value::from_object(tuple);
    return true;
  }
  *handled = false;
  // With `handled` cleared this false is not a failure: nothing was reported and *out is
  // untouched.
  return false;
}

// Fills dest's `total` bytes with `length` bytes of src over and over, in
// copies that double.
void fill_repeated(char* dest, const char* src, std::uint64_t length, std::uint64_t total) {
  // A total of zero has to leave here, since the first copy writes `length` bytes without looking
  // at `total`. Otherwise `length` must be at least 1 and no more than `total`; a zero length
  // would never advance the loop.
  if (total == 0) return;
  std::memcpy(dest, src, length);
  // The filled front of dest is its own source. With length 3 and total 15, `done` goes 3, 6, 12,
  // and then a last copy of 3 reaches 15. Since n never exceeds `done`, source and target do not
  // overlap, and since `done` is a whole number of repetitions before each copy, the pattern stays
  // in step.
  for (std::uint64_t done = length; done < total;) {
    const std::uint64_t n = std::min(done, total - done);
    std::memcpy(dest + done, dest, n);
    done += n;
  }
}

// seq * n: the sequence's items (or bytes) n times over.
bool repeat_sequence(VM& vm, const Value& sequence, std::int64_t n, Value* out,
                     VM::Failure* failure, bool* handled) {
  const HeapObject* object = sequence.object();
  *handled = object && (object->kind == ObjectKind::str || object->kind == ObjectKind::list ||
                        object->kind == ObjectKind::tuple || object->kind == ObjectKind::bytes);
  // Other heap objects are declined without a failure, which lets an engine vector times an int go
  // on to the vector code.
  if (!*handled) return false;
  const Value* items = nullptr;
  const char* bytes = nullptr;
  std::uint32_t length = 0;
  if (object->kind == ObjectKind::str) {
    bytes = static_cast<const StrObject*>(object)->data();
    length = static_cast<const StrObject*>(object)->length;
  } else if (object->kind == ObjectKind::bytes) {
    bytes = reinterpret_cast<const char*>(static_cast<const BytesObject*>(object)->data());
    length = static_cast<const BytesObject*>(object)->length;
  } else {
    Value::sequence_items(sequence, &items, &length);
  }
  // An empty sequence stays empty however often it is repeated.
  const std::uint64_t times = n > 0 && length > 0 ? static_cast<std::uint64_t>(n) : 0;
  // The limit is compared by division because times * length could overflow 64 bits. The right
  // side is 16,777,216 / length rounded up: for length 3 it is 5,592,406, so 5,592,405 repetitions
  // (16,777,215 items) pass and one more is refused. For length 4 it is 4,194,304, which would hit
  // the limit exactly and is refused. An empty sequence has `times` 0, so the division by `length`
  // is skipped.
  if (times > 0 && times >= kMaxRepeatItems / length + (kMaxRepeatItems % length != 0)) {
    return fail_with(vm, failure, kFailValue, kRepeatTooLarge);
  }
  // The check above keeps the product below 2^24, so the narrowing loses nothing. A zero or
  // negative count gives 0 and so an empty result of the same kind.
  const auto total = static_cast<std::uint32_t>(times * length);
  if (object->kind == ObjectKind::str) {
    // Written in place: no second copy of a long text is ever held.
    StrObject* result = new_blank_str(vm.heap(), total, false);
    if (!result) return fail_memory(vm, failure);
    fill_repeated(result->data(), bytes, length, total);
    // The character count is held apart from the byte length, so it has to be scaled by the same
    // factor here; filling the bytes does not update it.
    result->chars = static_cast<std::uint32_t>(static_cast<const StrObject*>(object)->chars * times);
    *out = Value::from_object(result);
    return true;
  }
  if (bytes) {
    // Unlike the str case, the bytes are built in a temporary first, because new_bytes_object is
    // given finished content.
    std::string text(total, '\0');
    fill_repeated(text.data(), bytes, length, total);
    BytesObject* result = vm.new_bytes_object(text.data(), total, false);
    if (!result) return fail_memory(vm, failure);
    *out = Value::from_object(result);
    return true;
  }
  Value* target = nullptr;
  if (object->kind == ObjectKind::list) {
    ListObject* list = vm.new_list_object(total > 0 ? total : 1, false);
    if (!list || list->capacity < total) return fail_memory(vm, failure);
    // The count is set before the slots hold their items. The loop at the end fills all of them,
    // so nothing that allocates or reads this list should be put in between.
    list->count = total;
    target = list->items;
    *out = Value::from_object(list);
  } else {
    TupleObject* tuple = vm.new_tuple_object(total, false);
    if (!tuple) return fail_memory(vm, failure);
    target = tuple->items();
    *out = Value::from_object(tuple);
  }
  // The items are copied as Values and no heap object is cloned, so a list nested in the sequence
  // is the same object in every repetition. With `times` at 0 the loop does not run.
  for (std::uint64_t i = 0; i < times; ++i) std::copy(items, items + length, target + i * length);
  return true;
}

// The forms of binary operators where a heap object decides.
bool object_forms(VM& vm, Opcode op, const Value& a, const Value& b, Value* out,
                  VM::Failure* failure, bool* handled) {
  *handled = false;
  // The answer of join_sequences is passed back whole, `handled` included, so an object it does
  // not know still reaches the vector and number forms.
  if (op == Opcode::add && a.is_ref()) return join_sequences(vm, a, b, out, failure, handled);
  if (op == Opcode::subtract && is_set(a) && is_set(b)) {
    *handled = true;
    return call_set_method(vm, kMethodDifference, a, b, out, failure);
  }
  if (op == Opcode::multiply) {
    // The count may stand on either side, so 3 * "ab" and "ab" * 3 take the same path with the
    // operands swapped.
    if (b.is_int() && a.is_ref()) return repeat_sequence(vm, a, b.as_int(), out, failure, handled);
    if (a.is_int() && b.is_ref()) return repeat_sequence(vm, b, a.as_int(), out, failure, handled);
  }
  return false;
}

// ---- Vectors ----

float component(const VectorView& view, std::uint32_t i) {
  // A component beyond the end of the view reads as 0. The bytes are copied out rather than read
  // through a float pointer, so `data` need not be aligned.
  float f = 0.0f;
  if (i < view.components) std::memcpy(&f, view.data + 4 * i, 4);
  return f;
}

// The operand as n 32-bit floats; false when it is no vector or number.
bool vector_operand(VM& vm, const Value& v, std::uint32_t n, float (&out)[4]) {
  // n must not exceed 4, the size of `out`. A shorter vector is padded with zeros and a number is
  // spread over all components: with n = 3, Vector2(10, 20) becomes (10, 20, 0) and 2 becomes (2,
  // 2, 2). As a divisor, that padded zero makes the operation fail.
  VectorView view;
  if (vm.vector_view(v, &view)) {
    for (std::uint32_t i = 0; i < n; ++i) out[i] = component(view, i);
    return true;
  }
  if (v.is_vec2()) {
    for (std::uint32_t i = 0; i < n; ++i) out[i] = i == 0 ? v.vec_x() : (i == 1 ? v.vec_y() : 0.0f);
    return true;
  }
  if (v.is_number()) {
    const auto f = narrow_to_float32(Value::as_number(v));
    for (std::uint32_t i = 0; i < n; ++i) out[i] = f;
    return true;
  }
  return false;
}

// One component of a vector operation; false at a zero divisor.
bool vector_step(Opcode op, float x, float y, float* out) {
  // Callers report every false as a division by zero, so they must turn away opcodes that have no
  // case here beforehand. In the dividing cases *out is written even when y is 0, and is to be
  // used only after true.
  switch (op) {
    case Opcode::add: *out = x + y; return true;
    case Opcode::subtract: *out = x - y; return true;
    case Opcode::multiply: *out = x * y; return true;
    case Opcode::divide: *out = x / y; return y != 0.0f;
    // Flooring rounds towards negative infinity, so -7 // 2 gives -4 and not -3.
    case Opcode::floor_divide: *out = std::floor(x / y); return y != 0.0f;
    case Opcode::modulo: *out = std::fmod(x, y); return y != 0.0f;
    default: return false;
  }
}

// The result takes its type and component count from `shape`. Integer shapes still store floats,
// but with the fraction cut towards zero: 2.7 becomes 2 and -2.7 becomes -2. Returns null when the
// object cannot be allocated, which callers turn into a memory failure.
EngineValueObject* new_vector(VM& vm, const VectorView& shape, const float* components) {
  EngineValueObject* e = vm.new_engine_value_object(shape.type, shape.components * 4, false);
  if (!e) return nullptr;
  for (std::uint32_t i = 0; i < shape.components; ++i) {
    const float f = shape.integer ? std::trunc(components[i]) : components[i];
    std::memcpy(e->data() + 4 * i, &f, 4);
  }
  return e;
}

// Works component by component in the shape of one operand, which also fixes the result's type.
// Power is refused first because vector_step would return false for it, and that would be reported
// as a division by zero. The arrays hold 4 floats, so a shape may not have more components than
// that.
bool engine_vector_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b,
                              const VectorView& shape, Value* out, VM::Failure* failure) {
  if (op == Opcode::power) return fail_unsupported(vm, op, a, b, failure);
  float x[4];
  float y[4];
  if (!vector_operand(vm, a, shape.components, x) || !vector_operand(vm, b, shape.components, y)) {
    return fail_unsupported(vm, op, a, b, failure);
  }
  float r[4];
  // One zero divisor fails the whole operation: (4, 6) / (2, 0) gives no partial result. The
  // object is created only after every component has succeeded.
  for (std::uint32_t i = 0; i < shape.components; ++i) {
    if (!vector_step(op, x[i], y[i], &r[i])) {
      return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
    }
  }
  EngineValueObject* e = new_vector(vm, shape, r);
  if (!e) return fail_memory(vm, failure);
  *out = Value::from_object(e);
  return true;
}

// A number fills both components, so Vector2(1, 2) * 3 gives (3, 6). On false, x and y are left
// unset.
bool vector2_operand(const Value& v, float* x, float* y) {
  if (v.is_vec2()) {
    *x = v.vec_x();
    *y = v.vec_y();
    return true;
  }
  if (v.is_int() || v.is_float()) {
    *x = *y = narrow_to_float32(Value::as_number(v));
    return true;
  }
  return false;
}

// Takes only the four operators in `supported`; //, % and ** end as unsupported operands. This
// filter also means that a false from vector_step below can only be a zero divisor.
bool vector2_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out,
                        VM::Failure* failure) {
  float ax, ay, bx, by;
  const bool supported = op == Opcode::add || op == Opcode::subtract ||
                         op == Opcode::multiply || op == Opcode::divide;
  if (!supported || !vector2_operand(a, &ax, &ay) || !vector2_operand(b, &bx, &by)) {
    return fail_unsupported(vm, op, a, b, failure);
  }
  float x, y;
  if (!vector_step(op, ax, bx, &x) || !vector_step(op, ay, by, &y)) {
    return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
  }
  *out = Value::from_vector2(x, y);
  return true;
}

// ---- Numbers ----

bool integer_arithmetic(VM& vm, Opcode op, std::int64_t x, std::int64_t y, Value* out,
                        VM::Failure* failure) {
  // `fits` gathers the overflow result of the exact helpers for the single check after the switch.
  // Cases with a different message return directly.
  std::int64_t r = 0;
  bool fits = true;
  switch (op) {
    case Opcode::add: fits = add_exact(x, y, &r); break;
    case Opcode::subtract: fits = subtract_exact(x, y, &r); break;
    case Opcode::multiply: fits = multiply_exact(x, y, &r); break;
    case Opcode::floor_divide:
      if (y == 0) return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
      // Even a division can overflow: the smallest 64-bit value, -9,223,372,036,854,775,808,
      // divided by -1 is one more than the largest.
      fits = floor_divide_exact(x, y, &r);
      break;
    case Opcode::modulo:
      if (y == 0) return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
      r = floor_modulo(x, y);
      break;
    // The exponent is not negative here, since number_arithmetic sends negative ones to the float
    // path.
    case Opcode::power:
      if (!power_exact(x, y, &r)) return fail_with(vm, failure, kFailOverflow, kPowerOverflow);
      break;
    default: return fail_with(vm, failure, kFailType, kUnsupported);
  }
  if (!fits) return fail_with(vm, failure, kFailOverflow, kIntegerOverflow);
  *out = Value::from_int(r);
  return true;
}

// Only zero divisors and zero to a negative power are refused. The other results are stored as
// they come, so 1e308 * 10.0 yields infinity and no overflow failure.
bool float_arithmetic(VM& vm, Opcode op, double x, double y, Value* out, VM::Failure* failure) {
  double r = 0.0;
  switch (op) {
    case Opcode::add: r = x + y; break;
    case Opcode::subtract: r = x - y; break;
    case Opcode::multiply: r = x * y; break;
    case Opcode::divide:
      // Without this test the division would quietly give an infinity or NaN. The comparison also
      // matches -0.0.
      if (y == 0.0) return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
      r = x / y;
      break;
    case Opcode::floor_divide: {
      if (y == 0.0) return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
      double remainder = 0.0;
      // The helper yields quotient and remainder together; only the quotient is wanted, so
      // `remainder` is dropped.
      float_div_mod(x, y, &r, &remainder);
      break;
    }
    case Opcode::modulo:
      if (y == 0.0) return fail_with(vm, failure, kFailZeroDivision, kDivisionByZero);
      r = float_mod(x, y);
      break;
    case Opcode::power:
      if (x == 0.0 && y < 0.0) return fail_with(vm, failure, kFailZeroDivision, kZeroNegativePower);
      r = maths::pow(x, y);
      break;
    default: return fail_with(vm, failure, kFailType, kUnsupported);
  }
  *out = Value::from_float(r);
  return true;
}

// Decides between exact and float arithmetic. Two integers stay integers except for / and for a
// negative exponent, whose results are generally fractions: 7 // 2 stays an int, while 7 / 2 gives
// 3.5 and 2 ** -1 gives 0.5. Any other pair is turned into doubles, so an int beyond 2^53 may be
// rounded when it meets a float.
bool number_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out,
                       VM::Failure* failure) {
  if (!a.is_number() || !b.is_number()) return fail_unsupported(vm, op, a, b, failure);
  if (is_integer(a) && is_integer(b) && op != Opcode::divide &&
      !(op == Opcode::power && integer_of(b) < 0)) {
    return integer_arithmetic(vm, op, integer_of(a), integer_of(b), out, failure);
  }
  return float_arithmetic(vm, op, Value::as_number(a), Value::as_number(b), out, failure);
}

bool binary_arithmetic(VM& vm, Opcode op, const Value& a, const Value& b, Value* out,
                       VM::Failure* failure) {
  // The common numeric cases come first: one tag test per operand.
  const bool plain = op == Opcode::add || op == Opcode::subtract || op == Opcode::multiply;
  // Division, modulo and power are left out of the shortcut because they need the checks in
  // number_arithmetic or, for modulo, a look for a str on the left.
  if (plain && a.is_int() && b.is_int()) {
    return integer_arithmetic(vm, op, a.as_int(), b.as_int(), out, failure);
  }
  if (plain && a.is_float() && b.is_float()) {
    return float_arithmetic(vm, op, a.as_float(), b.as_float(), out, failure);
  }
  bool handled = false;
  const bool ok = object_forms(vm, op, a, b, out, failure, &handled);
  // `handled` and not `ok` decides whether to stop: a failed join or repetition has already set
  // its failure, and going on would report a second one.
  if (handled) return ok;
  if (op == Opcode::modulo && as_str_object(a)) return vm.format_percent(a, b, out, failure);
  VectorView shape;
  // The left operand is asked first, so when both sides are engine vectors the result has the left
  // one's type and size. The right one sets the shape only if the left is no engine vector, as in
  // 2 * v.
  if (vm.vector_view(a, &shape) || vm.vector_view(b, &shape)) {
    return engine_vector_arithmetic(vm, op, a, b, shape, out, failure);
  }
  if (a.is_vec2() || b.is_vec2()) return vector2_arithmetic(vm, op, a, b, out, failure);
  return number_arithmetic(vm, op, a, b, out, failure);
}

// ---- Bitwise and unary ----

bool bitwise(VM& vm, Opcode op, const Value& a, const Value& b, Value* out, VM::Failure* failure) {
  // Shifts are kept out because sets have no such operation; two sets with a shift fall through to
  // the integer test and fail there. A set paired with anything else ends the same way.
  if (is_set(a) && is_set(b) && op != Opcode::shift_left && op != Opcode::shift_right) {
    const std::uint16_t method = op == Opcode::bit_or    ? kMethodUnion
                                 : op == Opcode::bit_and ? kMethodIntersection
                                                         : kMethodSymmetricDifference;
    return call_set_method(vm, method, a, b, out, failure);
  }
  if (!is_integer(a) || !is_integer(b)) {
    return fail_with(vm, failure, kFailType, kBitwiseNeedsInts);
  }
  const std::int64_t x = integer_of(a);
  const std::int64_t y = integer_of(b);
  std::int64_t r = 0;
  switch (op) {
    case Opcode::bit_and: r = x & y; break;
    case Opcode::bit_or: r = x | y; break;
    case Opcode::bit_xor: r = x ^ y; break;
    case Opcode::shift_left:
      if (y < 0) return fail_with(vm, failure, kFailValue, kNegativeShift);
      // Losing bits counts as overflow: 1 << 62 fits, but 1 << 63 is one more than the largest
      // signed value and fails.
      if (!shift_left_exact(x, y, &r)) return fail_with(vm, failure, kFailOverflow, kIntegerOverflow);
      break;
    case Opcode::shift_right:
      if (y < 0) return fail_with(vm, failure, kFailValue, kNegativeShift);
      r = shift_right(x, y);
      break;
    default: return fail_with(vm, failure, kFailType, kBitwiseNeedsInts);
  }
  // Two bools combined with &, | or ^ give a bool, so True ^ True is False. Shifts always give an
  // int, as does mixing a bool with an int.
  const bool boolean = a.is_bool() && b.is_bool() && op != Opcode::shift_left &&
                       op != Opcode::shift_right;
  *out = boolean ? Value::from_bool(r != 0) : Value::from_int(r);
  return true;
}

// Each kind of value keeps its type. Ints go through negate_exact because the smallest 64-bit
// value has no positive counterpart. Engine vectors are rebuilt as a new object, so the operand
// itself is not changed.
bool negate(VM& vm, const Value& v, Value* out, VM::Failure* failure) {
  if (v.is_int()) {
    std::int64_t r = 0;
    if (!negate_exact(v.as_int(), &r)) return fail_with(vm, failure, kFailOverflow, kIntegerOverflow);
    *out = Value::from_int(r);
    return true;
  }
  if (v.is_float()) {
    *out = Value::from_float(-v.as_float());
    return true;
  }
  if (v.is_vec2()) {
    *out = Value::from_vector2(-v.vec_x(), -v.vec_y());
    return true;
  }
  VectorView shape;
  if (vm.vector_view(v, &shape)) {
    float r[4];
    // r holds 4 floats, which again limits how many components a shape may have.
    for (std::uint32_t i = 0; i < shape.components; ++i) r[i] = -component(shape, i);
    EngineValueObject* e = new_vector(vm, shape, r);
    if (!e) return fail_memory(vm, failure);
    *out = Value::from_object(e);
    return true;
  }
  return fail_with(vm, failure, kFailType, kCannotNegate);
}

}  // namespace

// The operands leave the stack before any work is done. After a failure they are gone and nothing
// takes their place, so a caller cannot count on finding them there.
bool VM::op_arithmetic(Opcode op, std::uint32_t, Failure* failure) {
  Value result;
  if (op == Opcode::negate || op == Opcode::invert) {
    const Value v = pop();
    if (op == Opcode::negate) {
      if (!negate(*this, v, &result, failure)) return false;
    } else {
      if (!v.is_int()) return fail_with(*this, failure, kFailType, kInvertNeedsInt);
      // Inverting the bits equals -v - 1, so ~5 is -6. This fits for every 64-bit value and needs
      // no overflow check.
      result = Value::from_int(~v.as_int());
    }
    push(result);
    return true;
  }
  // The right operand was pushed last and so comes off first. Swapping these two lines would
  // reverse subtraction, division, shifts and joins.
  const Value b = pop();
  const Value a = pop();
  // The range test relies on the order of the Opcode enum: the bitwise and shift opcodes must lie
  // together from bit_and to shift_right, with no other opcode between them. Anything outside that
  // range goes to binary_arithmetic.
  const bool ok = op >= Opcode::bit_and && op <= Opcode::shift_right
                      ? bitwise(*this, op, a, b, &result, failure)
                      : binary_arithmetic(*this, op, a, b, &result, failure);
  if (!ok) return false;
  push(result);
  return true;
}

}  // namespace kelto_script
