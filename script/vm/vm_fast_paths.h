// The common cases of the hot opcodes, small enough to sit in the
// interpreter loop: int and float operators, a list or tuple item at an int
// index, and one step over a range or an array of items.
// Each answers false when the general handler has to decide.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "script/maths/maths.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/int_text.h"
#include "script/builtins/number_ops.h"
#include "script/compiler/opcode.h"
#include "script/vm/values/value.h"
#include "script/vm/values/value_keys.h"

namespace kelto_script::fast {

// These sit in the loop's hottest paths: always inline, whatever the
// compiler makes of the loop's size. Sanitized builds keep each one a
// function of its own: their checks, inlined into every instruction, would
// make the loop too big to compile in good time. So does WebAssembly, whose
// compiler's work on a loop grows with the square of its blocks: inlined,
// they took it six minutes and ten gigabytes.
#if defined(KELTO_SANITIZED) || defined(__EMSCRIPTEN__)
#define KELTO_FAST [[gnu::noinline]] inline
#else
#define KELTO_FAST [[gnu::always_inline]] inline
#endif
// A read or write of a value's fields, a few instructions: a call would
// cost more than it saves, so only sanitized builds keep these apart.
#ifdef KELTO_SANITIZED
#define KELTO_LEAF [[gnu::noinline]] inline
#else
#define KELTO_LEAF [[gnu::always_inline]] inline
#endif

// Copies a value field by field. The loop writes values that way; a
// 16-byte copy right behind such writes would wait for them to reach the
// cache instead of taking them from the store buffer. The padding of every
// value is zero, so the two fields are all there is to copy.
KELTO_LEAF void copy_fields(Value& to, const Value& from) {
  to.tag = from.tag;
  to.bits = from.bits;
}

// Writes a value's fields in place (the padding of `to` is already zero).
KELTO_LEAF void set_fields(Value& to, ValueTag tag, std::uint64_t bits) {
  to.tag = tag;
  to.bits = bits;
}
KELTO_LEAF void set_int(Value* to, std::int64_t n) {
  set_fields(*to, ValueTag::integer, static_cast<std::uint64_t>(n));
}
KELTO_LEAF void set_float(Value* to, double x) {
  set_fields(*to, ValueTag::floating, std::bit_cast<std::uint64_t>(x));
}
KELTO_LEAF void set_bool(Value* to, bool b) { set_fields(*to, ValueTag::boolean, b ? 1 : 0); }

// The int an instruction carries in 16 bits, as an operand: its tag is
// known, so the operators test only the other operand's, and it stays in a
// register (a Value made on the stack and copied whole would stall the read
// that follows its two stores).
struct SmallInt {
  std::int64_t value;
};

KELTO_LEAF SmallInt small_int(std::uint16_t operand) { return {static_cast<std::int16_t>(operand)}; }

// A float's double, read from the value in memory straight into a float
// register (a read of its bits as an int first may pass through the stack).
KELTO_LEAF double float_of(const Value& v) {
  double d;
  __builtin_memcpy(&d, &v.bits, sizeof d);
  return d;
}

// A constant the instruction names that is known to be a float: its tag
// is not tested again.
struct FloatConstant {
  const Value* constant;
  double value() const { return float_of(*constant); }
};

// A float's double, or an int's as the operators widen it.
KELTO_LEAF bool number_as_double(const Value& v, double* d) {
  if (v.tag == ValueTag::floating) {
    *d = float_of(v);
    return true;
  }
  if (v.tag != ValueTag::integer) return false;
  *d = static_cast<double>(v.as_int());
  return true;
}

// x kOp y for the operators with a float form and no failure but a zero
// divisor (the handler reports it).
template <Opcode kOp>
KELTO_FAST bool double_binary(double x, double y, Value* out) {
  if constexpr (kOp == Opcode::add) set_float(out, x + y);
  if constexpr (kOp == Opcode::subtract) set_float(out, x - y);
  if constexpr (kOp == Opcode::multiply) set_float(out, x * y);
  if constexpr (kOp == Opcode::divide) {
    if (y == 0.0) return false;
    set_float(out, x / y);
  }
  return true;
}

KELTO_LEAF bool both_int(const Value& a, const Value& b) {
  return a.tag == ValueTag::integer && b.tag == ValueTag::integer;
}

// A float, or an int or float operand beside a float; the same widening the
// operators make.
KELTO_FAST bool float_pair(const Value& a, const Value& b, double* x, double* y) {
  const bool a_number = a.tag == ValueTag::floating || a.tag == ValueTag::integer;
  const bool b_number = b.tag == ValueTag::floating || b.tag == ValueTag::integer;
  if (!a_number || !b_number) return false;
  *x = a.tag == ValueTag::floating ? float_of(a) : static_cast<double>(a.as_int());
  *y = b.tag == ValueTag::floating ? float_of(b) : static_cast<double>(b.as_int());
  return true;
}

constexpr bool is_order(Opcode op) {
  return op == Opcode::compare_lt || op == Opcode::compare_le || op == Opcode::compare_gt ||
         op == Opcode::compare_ge;
}

template <Opcode kOp, typename T>
[[gnu::always_inline]] constexpr bool order_of(T x, T y) {
  if constexpr (kOp == Opcode::compare_lt) return x < y;
  if constexpr (kOp == Opcode::compare_le) return x <= y;
  if constexpr (kOp == Opcode::compare_gt) return x > y;
  return x >= y;
}

// Two ints: the exact result, false when it does not fit, the divisor is 0
// or a shift count is negative (the handler reports those).
template <Opcode kOp>
KELTO_FAST bool int_binary(std::int64_t x, std::int64_t y, Value* out) {
  std::int64_t r = 0;
  if constexpr (is_order(kOp)) {
    set_bool(out, order_of<kOp>(x, y));
    return true;
  } else if constexpr (kOp == Opcode::compare_eq || kOp == Opcode::compare_ne) {
    set_bool(out, (x == y) == (kOp == Opcode::compare_eq));
    return true;
  } else if constexpr (kOp == Opcode::divide) {
    if (y == 0) return false;
    set_float(out, static_cast<double>(x) / static_cast<double>(y));
    return true;
  } else {
    if constexpr (kOp == Opcode::add) {
      if (__builtin_add_overflow(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::subtract) {
      if (__builtin_sub_overflow(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::multiply) {
      if (__builtin_mul_overflow(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::floor_divide) {
      if (y == 0 || !floor_divide_exact(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::modulo) {
      if (y == 0) return false;
      r = floor_modulo(x, y);
    } else if constexpr (kOp == Opcode::power) {
      // A negative exponent makes a float, overflow a failure: the handler's.
      if (y < 0 || !power_exact(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::bit_and) {
      r = x & y;
    } else if constexpr (kOp == Opcode::bit_or) {
      r = x | y;
    } else if constexpr (kOp == Opcode::bit_xor) {
      r = x ^ y;
    } else if constexpr (kOp == Opcode::shift_left) {
      if (y < 0 || !shift_left_exact(x, y, &r)) return false;
    } else if constexpr (kOp == Opcode::shift_right) {
      if (y < 0) return false;
      r = shift_right(x, y);
    } else {
      static_assert(kOp == Opcode::add, "no int form for this opcode");
    }
    set_int(out, r);
    return true;
  }
}

constexpr bool has_float_form(Opcode op) {
  return op == Opcode::add || op == Opcode::subtract || op == Opcode::multiply ||
         op == Opcode::divide || op == Opcode::power || is_order(op);
}

// A float, or an int that converts to a double exactly (|i| <= 2^53), as
// the double it orders as.
KELTO_FAST bool exact_double(const Value& v, double* d) {
  constexpr std::int64_t kExact = std::int64_t{1} << 53;
  if (v.tag == ValueTag::floating) {
    *d = v.as_float();
    return true;
  }
  if (v.tag != ValueTag::integer || v.as_int() > kExact || v.as_int() < -kExact) return false;
  *d = static_cast<double>(v.as_int());
  return true;
}

// Two numbers of which one is a float (or both): IEEE arithmetic and order.
// An int beside a float orders exactly as doubles only while the int
// converts exactly (|i| <= 2^53); larger ones, like a zero divisor, are left
// to the handler.
template <Opcode kOp>
KELTO_FAST bool float_binary(const Value& a, const Value& b, Value* out) {
  if constexpr (!has_float_form(kOp)) {
    return false;
  } else if constexpr (is_order(kOp)) {
    double x = 0.0;
    double y = 0.0;
    if ((a.tag != ValueTag::floating && b.tag != ValueTag::floating) || !exact_double(a, &x) ||
        !exact_double(b, &y))
      return false;
    set_bool(out, order_of<kOp>(x, y));
    return true;
  } else {
    double x = 0.0;
    double y = 0.0;
    if (!float_pair(a, b, &x, &y)) return false;
    if constexpr (kOp == Opcode::power) {
      // The same pow() as the handler; zero to a negative power fails there.
      if (x == 0.0 && y < 0.0) return false;
      set_float(out, maths::pow(x, y));
      return true;
    } else {
      return double_binary<kOp>(x, y, out);
    }
  }
}

KELTO_LEAF bool both_float(const Value& a, const Value& b) {
  return a.tag == ValueTag::floating && b.tag == ValueTag::floating;
}

// a kOp b for the int and float cases; `out` may be either operand. Two
// floats come second only to two ints; a mix goes the general float way.
template <Opcode kOp>
KELTO_FAST bool arith(const Value& a, const Value& b, Value* out) {
  if (both_int(a, b)) return int_binary<kOp>(a.as_int(), b.as_int(), out);
  if constexpr (kOp == Opcode::add || kOp == Opcode::subtract || kOp == Opcode::multiply ||
                kOp == Opcode::divide) {
    if (both_float(a, b)) return double_binary<kOp>(float_of(a), float_of(b), out);
  }
  return float_binary<kOp>(a, b, out);
}

// The product of a multiply fused with the sum that takes it, for numbers
// only (as the multiply's own fast path): anything else is the handlers',
// so nothing is made before the sum is known to go through.
KELTO_FAST bool number_product(const Value& a, const Value& b, Value* out) {
  return arith<Opcode::multiply>(a, b, out);
}
KELTO_FAST bool number_product(const Value& a, SmallInt b, Value* out) {
  if (a.tag == ValueTag::integer) return int_binary<Opcode::multiply>(a.as_int(), b.value, out);
  if (a.tag != ValueTag::floating) return false;
  set_float(out, float_of(a) * static_cast<double>(b.value));
  return true;
}
KELTO_FAST bool number_product(const Value& a, FloatConstant b, Value* out) {
  double x = 0.0;
  return number_as_double(a, &x) && double_binary<Opcode::multiply>(x, b.value(), out);
}
KELTO_FAST bool number_product(FloatConstant a, const Value& b, Value* out) {
  double y = 0.0;
  return number_as_double(b, &y) && double_binary<Opcode::multiply>(a.value(), y, out);
}

// The str objects of two values, or false.
KELTO_FAST bool both_str(const Value& a, const Value& b, const StrObject** x, const StrObject** y) {
  const HeapObject* p = a.object();
  const HeapObject* q = b.object();
  if (!p || !q || p->kind != ObjectKind::str || q->kind != ObjectKind::str) return false;
  *x = static_cast<const StrObject*>(p);
  *y = static_cast<const StrObject*>(q);
  return true;
}

// A comparison of two ints, two numbers with a float among them, two strs
// for equality, or any two values for identity; false leaves it to the
// handler.
template <Opcode kOp>
KELTO_FAST bool test(const Value& a, const Value& b, bool* out) {
  if constexpr (kOp == Opcode::compare_is || kOp == Opcode::compare_is_not) {
    // Plain values of one tag other than bool: `is` is equal payloads.
    const bool plain = a.tag == b.tag && a.tag != ValueTag::boolean && a.tag != ValueTag::nil &&
                       a.tag != ValueTag::entity;
    *out = (plain ? a.bits == b.bits : Value::identical(a, b)) == (kOp == Opcode::compare_is);
    return true;
  } else if constexpr (kOp == Opcode::compare_eq || kOp == Opcode::compare_ne) {
    constexpr bool kEqual = kOp == Opcode::compare_eq;
    if (a.tag == b.tag && (a.tag == ValueTag::integer || a.tag == ValueTag::boolean)) {
      *out = (a.bits == b.bits) == kEqual;
      return true;
    }
    if (a.tag == ValueTag::floating && b.tag == ValueTag::floating) {
      *out = (a.as_float() == b.as_float()) == kEqual;
      return true;
    }
    const StrObject* x = nullptr;
    const StrObject* y = nullptr;
    if (!both_str(a, b, &x, &y)) return false;
    // Most unequal strs differ in length or in their first byte, which is
    // told here without a library call.
    const bool maybe = x == y || (x->length == y->length &&
                                  (x->length == 0 || x->data()[0] == y->data()[0]));
    *out = (maybe && str_equal(x, y)) == kEqual;
    return true;
  } else {
    if (both_int(a, b)) {
      *out = order_of<kOp>(a.as_int(), b.as_int());
      return true;
    }
    if (both_float(a, b)) {
      *out = order_of<kOp>(float_of(a), float_of(b));
      return true;
    }
    Value r;
    if (!float_binary<kOp>(a, b, &r)) return false;
    *out = r.as_bool();
    return true;
  }
}

// The truth of a value the loop can tell without the value protocol: the
// plain values and the lengths of strs, lists, tuples, dicts and sets.
KELTO_FAST bool truth(const Value& v, bool* out) {
  // An int, as arithmetic leaves it, is told before the table of kinds.
  if (v.tag == ValueTag::integer) {
    *out = v.bits != 0;
    return true;
  }
  switch (v.tag) {
    case ValueTag::nil: *out = false; return true;
    case ValueTag::boolean: *out = v.as_bool(); return true;
    case ValueTag::integer: *out = v.bits != 0; return true;
    case ValueTag::floating: *out = v.as_float() != 0.0; return true;
    case ValueTag::vec2: *out = true; return true;
    case ValueTag::entity: *out = v.entity_slot() != 0; return true;
    case ValueTag::ref: {
      const HeapObject* o = v.object();
      if (!o) {
        *out = false;
        return true;
      }
      switch (o->kind) {
        case ObjectKind::str: *out = static_cast<const StrObject*>(o)->length != 0; return true;
        case ObjectKind::list: *out = static_cast<const ListObject*>(o)->count != 0; return true;
        case ObjectKind::tuple: *out = static_cast<const TupleObject*>(o)->count != 0; return true;
        case ObjectKind::dict: *out = static_cast<const DictObject*>(o)->live != 0; return true;
        default: return false;
      }
    }
  }
  return false;
}

// len() of a str, list, tuple or dict; false for anything else.
KELTO_FAST bool length(const Value& v, std::int64_t* n) {
  const HeapObject* o = v.object();
  if (!o) return false;
  switch (o->kind) {
    case ObjectKind::str: *n = static_cast<const StrObject*>(o)->chars; return true;
    case ObjectKind::list: *n = static_cast<const ListObject*>(o)->count; return true;
    case ObjectKind::tuple: *n = static_cast<const TupleObject*>(o)->count; return true;
    case ObjectKind::dict: *n = static_cast<const DictObject*>(o)->live; return true;
    default: return false;
  }
}

// int() of a str of plain digits, the case builtin_int answers first.
KELTO_FAST bool int_of_digits(const Value& v, std::int64_t* n) {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::str) return false;
  const auto* s = static_cast<const StrObject*>(o);
  return plain_decimal({s->data(), s->length}, n);
}

// Appends to a frame list that has room; false leaves it to list_append.
KELTO_FAST bool append_in_place(ListObject* list, const Value& v) {
  if (list->flags != 0 || list->count == list->capacity) return false;
  copy_fields(list->items[list->count++], v);
  return true;
}

// One step over the keys of a dict or the members of a set, in entry order.
KELTO_FAST bool keys_step(const DictObject* d, std::uint64_t& position, Value* out) {
  for (; position < d->used; ++position) {
    if (d->entries[position].state != 1) continue;
    copy_fields(*out, d->entries[position++].key);
    return true;
  }
  return false;
}

// One step of a walk over a range: the next int, false at its end. Short of
// the length, start + step * position lies between start and stop, so the
// sum and product taken modulo 2^64 are exact.
KELTO_FAST bool range_step(const RangeObject* r, std::uint64_t& position, Value* out) {
  if (position >= r->length) return false;
  set_int(out, static_cast<std::int64_t>(static_cast<std::uint64_t>(r->start) +
                                         static_cast<std::uint64_t>(r->step) * position));
  ++position;
  return true;
}

// One step over items held in an array (list or tuple).
KELTO_FAST bool items_step(const Value* items, std::uint32_t count, std::uint64_t& position,
                       Value* out) {
  if (position >= count) return false;
  copy_fields(*out, items[position++]);
  return true;
}

// The index of an int among count items, negative from the end; false when
// it is no int or out of range.
KELTO_FAST bool int_item_index(std::int64_t index, std::uint32_t count, std::uint64_t* at) {
  // One unsigned compare takes the common case, a non-negative index.
  auto i = static_cast<std::uint64_t>(index);
  if (i >= count) {
    if (index >= 0 || index < -static_cast<std::int64_t>(count)) return false;
    i += count;
  }
  *at = i;
  return true;
}

KELTO_FAST bool item_index(const Value& index, std::uint32_t count, std::uint64_t* at) {
  return index.tag == ValueTag::integer && int_item_index(index.as_int(), count, at);
}

// The item of a list or tuple at an int index (negative from the end);
// false for any other value or an index out of range.
KELTO_FAST bool item_at(const Value& container, std::int64_t index, Value* out) {
  const HeapObject* o = container.object();
  if (!o) return false;
  std::uint64_t i = 0;
  if (o->kind == ObjectKind::list) {
    const auto* list = static_cast<const ListObject*>(o);
    if (!int_item_index(index, list->count, &i)) return false;
    copy_fields(*out, list->items[i]);
    return true;
  }
  if (o->kind != ObjectKind::tuple) return false;
  const auto* tuple = static_cast<const TupleObject*>(o);
  if (!int_item_index(index, tuple->count, &i)) return false;
  copy_fields(*out, tuple->items()[i]);
  return true;
}

// abs() of an int or a float, and min() or max() of two ints or floats (a
// mix when the int converts exactly): the first of equals wins, and a NaN
// beside anything orders as neither, as the builtins have it. False leaves
// the call to the builtin.
KELTO_FAST bool number_builtin(bool is_abs, bool below, const Value* args, std::uint32_t argc,
                               Value* out) {
  if (is_abs) {
    if (argc != 1) return false;
    if (args[0].tag == ValueTag::floating) {
      set_float(out, __builtin_fabs(args[0].as_float()));
      return true;
    }
    if (args[0].tag != ValueTag::integer || args[0].as_int() == INT64_MIN) return false;
    set_int(out, args[0].as_int() < 0 ? -args[0].as_int() : args[0].as_int());
    return true;
  }
  if (argc != 2) return false;
  const Value& a = args[0];
  const Value& b = args[1];
  bool second = false;
  if (both_int(a, b)) {
    second = below ? b.as_int() < a.as_int() : b.as_int() > a.as_int();
  } else {
    double x = 0.0;
    double y = 0.0;
    if (!exact_double(a, &x) || !exact_double(b, &y)) return false;
    second = below ? y < x : y > x;
  }
  copy_fields(*out, second ? b : a);
  return true;
}

// A value a container outside the frame may take or drop as it is: no
// object, or a static one (persisting and releasing leave both unchanged).
KELTO_LEAF bool plain(const Value& v) {
  return v.tag != ValueTag::ref || v.object() == nullptr || v.object()->is_static();
}

// The entry of an int key, or of a str key already hashed, when it sits in
// its first slot and is that very int or str object; null leaves the
// lookup to the dict's own walk (which also finds equal keys of other
// kinds and keys further along).
KELTO_FAST DictEntry* first_entry(const DictObject* d, const Value& key) {
  if (d->slot_count == 0) return nullptr;
  std::uint64_t hash = 0;
  if (key.tag == ValueTag::integer) {
    hash = int_hash(key.bits);
  } else {
    const HeapObject* o = key.object();
    if (!o || o->kind != ObjectKind::str) return nullptr;
    hash = static_cast<const StrObject*>(o)->hash;
    if (hash == 0) return nullptr;
  }
  const std::uint32_t s = d->slots[static_cast<std::uint32_t>(hash) & (d->slot_count - 1)];
  if (s == 0 || s == kDictTombstone) return nullptr;
  DictEntry* e = &d->entries[s - 1];
  if (e->state != 1 || e->key.tag != key.tag || e->key.bits != key.bits) return nullptr;
  return e;
}

// Where an int or str key stands in a dict, found without the dict's own
// walk. `yes`: its entry; `no`: the slot a new entry of it takes (the first
// deleted or empty one of its walk, as dict_set picks), kDictTombstone when
// the index is not made yet; `general`: the dict's own walk decides, for a
// key of another kind, an equal key of another kind (1, 1.0 and True) and
// two unequal keys of one hash, whose comparisons that walk pays for.
enum class KeyFound : std::uint8_t { yes, no, general };
struct KeyPlace {
  DictEntry* entry = nullptr;
  std::uint32_t free_slot = kDictTombstone;
  std::uint64_t hash = 0;
};

KELTO_FAST KeyFound find_key(const DictObject* d, const Value& key, KeyPlace* place) {
  std::uint64_t hash = 0;
  const StrObject* text = nullptr;
  if (key.tag == ValueTag::integer) {
    hash = int_hash(key.bits);
  } else {
    const HeapObject* o = key.object();
    if (!o || o->kind != ObjectKind::str) return KeyFound::general;
    text = static_cast<const StrObject*>(o);
    hash = str_hash(text);
  }
  place->hash = hash;
  if (d->slot_count == 0) return KeyFound::no;
  SlotWalk walk(hash, d->slot_count);
  std::uint32_t free_slot = kDictTombstone;
  for (std::uint32_t n = slot_walk_steps(d->slot_count); n != 0; --n, walk.next()) {
    const std::uint32_t s = d->slots[walk.slot];
    // One test for the two slot values that hold no entry: 0 ends the walk.
    if (s - 1 >= kDictTombstone - 1) {
      if (free_slot == kDictTombstone) free_slot = walk.slot;
      if (s == 0) break;
      continue;
    }
    DictEntry* e = &d->entries[s - 1];
    if (e->hash != hash || e->state != 1) continue;
    // The same int (unequal ints have unequal hashes) or str object.
    if (e->key.tag == key.tag && e->key.bits == key.bits) {
      place->entry = e;
      return KeyFound::yes;
    }
    const HeapObject* other = e->key.object();
    if (text && other && other->kind == ObjectKind::str &&
        str_equal(text, static_cast<const StrObject*>(other))) {
      place->entry = e;
      return KeyFound::yes;
    }
    return KeyFound::general;
  }
  place->free_slot = free_slot;
  return KeyFound::no;
}

// A new entry for a key find_key answered `no` for, in a frame dict with
// room for it; false leaves the store to dict_set (which grows the dict).
KELTO_FAST bool insert_new(DictObject* d, const KeyPlace& place, const Value& key, const Value& v) {
  if (d->flags != 0 || place.free_slot == kDictTombstone || d->used == d->capacity) return false;
  d->slots[place.free_slot] = d->used + 1;
  d->entries[d->used] = DictEntry{key, v, place.hash, 1};
  ++d->used;
  ++d->live;
  return true;
}

// Writes v over an item of a list or a value of a dict. A container outside
// the frame keeps and drops only plain values here, as persisting and
// releasing would leave them; false leaves the store to the handler.
KELTO_FAST bool store_over(const HeapObject* container, Value* slot, const Value& v) {
  if (container->flags != 0 && !(plain(v) && plain(*slot))) return false;
  copy_fields(*slot, v);
  return true;
}

// list[i] = v at an int index in range (negative from the end), and
// dict[key] = v over a key first_entry finds: false leaves the store to
// find_key and the handler.
KELTO_FAST bool store_item(const Value& container, const Value& key, const Value& v) {
  HeapObject* o = container.object();
  if (!o) return false;
  if (o->kind == ObjectKind::list) {
    auto* list = static_cast<ListObject*>(o);
    std::uint64_t i = 0;
    return item_index(key, list->count, &i) && store_over(list, &list->items[i], v);
  }
  if (o->kind != ObjectKind::dict || o->is_set()) return false;
  DictEntry* e = first_entry(static_cast<DictObject*>(o), key);
  return e && store_over(o, &e->value, v);
}

}  // namespace kelto_script::fast
