// The interpreter loop. The quick loop runs a function's quick form (one
// instruction per common run of bytecode) with the operand stack's end, the
// locals and the instruction in registers, and takes the common cases of
// each instruction itself; any other case runs the instruction's bytecode
// through the opcodes' handlers. The exact loop runs the bytecode one
// instruction at a time through the handlers, asking the step observer
// before each; it serves observed runs and code that did not verify.
#include <algorithm>
#include <cstring>

#include "script/builtins/builtin_ids.h"
#include "script/builtins/methods.h"
#include "script/builtins/methods_names.h"
#include "script/builtins/str_objects.h"
#include "script/vm/call_binding.h"
#include "script/vm/host.h"
#include "script/vm/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_fast_paths.h"

namespace kelto_script {

namespace {

// Containers a membership test of the quick loop enters before it leaves
// the rest to the handler, in the steps the walk pays for them.
constexpr std::uint64_t kQuickWalkSteps = 4096 * kStepsPerContainerEntered;

// dict_item's lookup past the key's first slot: out of line again, so that
// the first slot's hits keep dict_item small.
[[gnu::noinline]] bool dict_lookup(const VM& vm, const DictObject* dict, const Value& key, Value* out) {
  fast::KeyPlace place;
  switch (fast::find_key(dict, key, &place)) {
    case fast::KeyFound::yes:
      if (out) fast::copy_fields(*out, place.entry->value);
      return true;
    case fast::KeyFound::no: return false;
    case fast::KeyFound::general: break;
  }
  return vm.dict_get(dict, key, out);
}

// dict[key] into *out (when out is set), false when the key is not there.
// Out of line: the loop holds one call per subscript form, not the lookup
// itself.
[[gnu::noinline]] bool dict_item(const VM& vm, const DictObject* dict, const Value& key, Value* out) {
  if (const DictEntry* e = fast::first_entry(dict, key)) {
    if (out) fast::copy_fields(*out, e->value);
    return true;
  }
  return dict_lookup(vm, dict, key, out);
}

// The component view by index whose field an attribute names, with the
// field; null for any other object or a name that is no field of it.
KELTO_FAST ComponentObject* field_view(VM& vm, const Value& object, std::uint32_t name, int* field) {
  auto* view = static_cast<ComponentObject*>(object_of_kind(object, ObjectKind::component));
  if (!view || view->flag != 0 || !vm.has_host()) return nullptr;
  *field = vm.view_field(*view, name);
  return *field >= 0 ? view : nullptr;
}

// The float of an entity's or a component's row at `at`.
KELTO_FAST float float_at(const std::uint8_t* at) {
  float f;
  std::memcpy(&f, at, sizeof f);
  return f;
}

// Where a float attribute of an entity or a float field of a component
// view lies in its row, as the loop's reads find it, with the entity's
// attribute slot (-1 for a view's field); null where they go another way.
KELTO_FAST std::uint8_t* float_in_row(VM& vm, const Value& object, std::uint32_t name, int* slot) {
  if (object.tag == ValueTag::entity) {
    *slot = vm.attribute_slot(name);
    return *slot < 0 ? nullptr : vm.attribute_float(object.entity_handle(), *slot);
  }
  *slot = -1;
  // A view's row is empty without a host, so its float fields need no
  // test of one.
  auto* view = static_cast<ComponentObject*>(object_of_kind(object, ObjectKind::component));
  if (!view || view->flag != 0) return nullptr;
  const int field = vm.view_field(*view, name);
  return field >= 0 ? vm.view_float_field(*view, field) : nullptr;
}

// A float of an entity's or a component's row, widened into out as the
// host reads it.
KELTO_FAST void widen_float_at(const std::uint8_t* at, Value* out) { Value::store_float32(out, float_at(at)); }

// The float of an entity's or a component's row at `at` into *f; false
// where there is none.
KELTO_FAST bool float_from(const std::uint8_t* at, float* f) {
  if (!at) return false;
  *f = float_at(at);
  return true;
}

// A number narrowed into such a float as the host narrows it; false, with
// nothing written, for a value that is no number.
KELTO_FAST bool narrow_number_at(std::uint8_t* at, const Value& v) {
  double d;
  if (!fast::number_as_double(v, &d)) return false;
  const float f = narrow_to_float32(d);
  std::memcpy(at, &f, sizeof f);
  return true;
}

// Where a call made inside a walk, short of an instruction's start, goes
// on when it returns: the walk, from where the bytecode stands.
constexpr QuickInstr kWalkOn{QuickOp::walk_on};

// p a number of bytes on: a call adds its callee's sizes to stack
// addresses as they are kept, in bytes.
KELTO_FAST Value* bytes_on(Value* p, std::ptrdiff_t bytes) {
  return reinterpret_cast<Value*>(reinterpret_cast<char*>(p) + bytes);
}

// Two floats that 32-bit floats hold exactly are the Vector2 (x, y) makes,
// written to out; any other pair is a tuple.
KELTO_FAST bool vector_pair(const Value& x, const Value& y, Value* out) {
  if (x.tag != ValueTag::floating || y.tag != ValueTag::floating) return false;
  const float fx = narrow_to_float32(x.as_float());
  const float fy = narrow_to_float32(y.as_float());
  if (static_cast<double>(fx) != x.as_float() || static_cast<double>(fy) != y.as_float()) return false;
  fast::copy_fields(*out, Value::from_vector2(fx, fy));
  return true;
}

// The pair at x, x + 1 made in x's place; false when memory runs out.
KELTO_FAST bool make_pair(VM& vm, Value* x) {
  if (vector_pair(x[0], x[1], x)) return true;
  TupleObject* tuple = vm.new_tuple_of(x, 2);
  if (!tuple) return false;
  fast::set_fields(*x, ValueTag::ref, reinterpret_cast<std::uintptr_t>(tuple));
  return true;
}

// What making the pair (x, y) costs, paid without making it (a Vector2
// nothing, a tuple its bytes); false when making it has more to do.
KELTO_FAST bool pay_pair(Heap& heap, const Value& x, const Value& y) {
  Value v;
  return vector_pair(x, y, &v) || heap.pay_frame(sizeof(TupleObject) + 2 * sizeof(Value));
}

enum class Step { item, end, general };

// One step of the iterator on top of the stack over a range, a list, a
// tuple, a dict's keys or a str's ASCII chars: the item is written (and the
// iterator moved) only when there is one; anything else is the handler's.
KELTO_FAST Step step_iterator(const VM& vm, const Value& top, Value* item) {
  auto* iterator = static_cast<IteratorObject*>(object_of_kind(top, ObjectKind::iterator));
  const HeapObject* walked = iterator ? iterator->iterated.object() : nullptr;
  if (!walked) return Step::general;
  bool more = false;
  if (walked->kind == ObjectKind::range) {
    more = fast::range_step(static_cast<const RangeObject*>(walked), iterator->position, item);
  } else if (walked->kind == ObjectKind::list) {
    const auto* list = static_cast<const ListObject*>(walked);
    more = fast::items_step(list->items, list->count, iterator->position, item);
  } else if (walked->kind == ObjectKind::tuple) {
    const auto* tuple = static_cast<const TupleObject*>(walked);
    more = fast::items_step(tuple->items(), tuple->count, iterator->position, item);
  } else if (walked->kind == ObjectKind::dict) {
    more = fast::keys_step(static_cast<const DictObject*>(walked), iterator->position, item);
  } else if (walked->kind == ObjectKind::str) {
    // An ASCII char is one of the VM's own strs; any other is the handler's.
    const auto* text = static_cast<const StrObject*>(walked);
    more = iterator->position < text->length;
    if (more) {
      const auto c = static_cast<unsigned char>(text->data()[iterator->position]);
      if (c >= 0x80 || !vm.ascii_char(c).is_ref()) return Step::general;
      fast::copy_fields(*item, vm.ascii_char(c));
      ++iterator->position;
    }
  } else {
    return Step::general;
  }
  return more ? Step::item : Step::end;
}

enum class Stored { yes, general, out_of_memory };

// dict[key] = v past the first slot: an int or str key found or new to a
// frame dict with room, else the dict's own store. Out of line, as
// dict_item is, so the list stores beside it keep their registers.
[[gnu::noinline]] Stored store_in_dict(VM& vm, DictObject* dict, const Value& key, const Value& v) {
  fast::KeyPlace place;
  switch (fast::find_key(dict, key, &place)) {
    case fast::KeyFound::yes:
      if (fast::store_over(dict, &place.entry->value, v)) return Stored::yes;
      break;
    case fast::KeyFound::no:
      if (fast::insert_new(dict, place, key, v)) return Stored::yes;
      break;
    case fast::KeyFound::general: break;
  }
  return vm.dict_store(dict, key, v) ? Stored::yes : Stored::out_of_memory;
}

// container[key] = v: a list item or a dict entry in place, then any key of
// a dict.
KELTO_FAST Stored store_into(VM& vm, const Value& container, const Value& key, const Value& v) {
  if (fast::store_item(container, key, v)) return Stored::yes;
  DictObject* dict = as_dict_object(container);
  if (!dict || dict->is_set()) return Stored::general;
  return store_in_dict(vm, dict, key, v);
}

// Two strs joined; a str that cannot be made is the handler's to report.
// Out of line and cold, so the number forms of + keep their registers.
[[gnu::noinline, gnu::cold]] bool join_strs(VM& vm, const Value& a, const Value& b, Value* out) {
  const StrObject* x = nullptr;
  const StrObject* y = nullptr;
  if (!fast::both_str(a, b, &x, &y)) return false;
  StrObject* joined = new_joined_str(vm.heap(), x, y);
  if (!joined) return false;
  fast::set_fields(*out, ValueTag::ref, reinterpret_cast<std::uintptr_t>(joined));
  return true;
}

// The value-making operators of the fused forms: int and float arithmetic,
// and subscripts of lists, tuples and dicts.
template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, const Value& b, Value* out) {
  if constexpr (kOp == Opcode::load_index) {
    if (b.tag == ValueTag::integer && fast::item_at(a, b.as_int(), out)) return true;
    // A slice is refused by the handler even where it was stored as a key.
    const DictObject* dict = as_dict_object(a);
    return dict && !dict->is_set() && !object_of_kind(b, ObjectKind::slice) && dict_item(vm, dict, b, out);
  } else if constexpr (kOp == Opcode::add) {
    if (fast::arith<kOp>(a, b, out)) return true;
    return join_strs(vm, a, b, out);
  } else {
    return fast::arith<kOp>(a, b, out);
  }
}

// The truth-making operators: comparisons and membership.
template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, const Value& b, bool* out) {
  if constexpr (kOp == Opcode::compare_in || kOp == Opcode::compare_not_in) {
    // Long walks and values that hold themselves are the handler's, which
    // pays the instruction budget and reports.
    const DictObject* dict = as_dict_object(b);
    bool found = false;
    if (dict) {
      found = dict_item(vm, dict, a, nullptr);
    } else {
      WalkAllowance allowance{kQuickWalkSteps};
      const WalkBudget budget = allowance.budget(vm.walk_scratch());
      const WalkEnd end = contains_value(vm, b, a, &found, &budget);
      // The containers entered are paid as the handler's walk pays them, so a
      // loop of deep tests ends with its budget; the loop's next check fails once spent.
      vm.pay_steps(kQuickWalkSteps - allowance.left);
      if (end != WalkEnd::done) return false;
    }
    *out = found == (kOp == Opcode::compare_in);
    return true;
  } else {
    return fast::test<kOp>(a, b, out);
  }
}

// The forms with an int of the instruction on the right: ints, floats
// beside it and items at it here; anything else as with the int in a Value.
template <Opcode kOp>
[[gnu::noinline]] bool operate_boxed(VM& vm, const Value& a, std::int64_t b, Value* out) {
  const Value right = Value::from_int(b);
  return operate<kOp>(vm, a, right, out);
}

// The truth, or -1 for the handler's; a result by pointer would keep the
// caller's truth in memory.
template <Opcode kOp>
[[gnu::noinline]] int test_boxed(const VM& vm, const Value& a, std::int64_t b) {
  const Value right = Value::from_int(b);
  bool t = false;
  if (!test<kOp>(vm, a, right, &t)) return -1;
  return t ? 1 : 0;
}

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, fast::SmallInt b, Value* out) {
  if constexpr (kOp == Opcode::load_index) {
    if (fast::item_at(a, b.value, out)) return true;
  } else {
    if (a.tag == ValueTag::integer) return fast::int_binary<kOp>(a.as_int(), b.value, out);
    if constexpr (kOp == Opcode::add || kOp == Opcode::subtract || kOp == Opcode::multiply) {
      if (a.tag == ValueTag::floating) {
        const double x = fast::float_of(a);
        const auto y = static_cast<double>(b.value);
        if constexpr (kOp == Opcode::add) fast::set_float(out, x + y);
        if constexpr (kOp == Opcode::subtract) fast::set_float(out, x - y);
        if constexpr (kOp == Opcode::multiply) fast::set_float(out, x * y);
        return true;
      }
    }
  }
  return operate_boxed<kOp>(vm, a, b.value, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, fast::SmallInt b, bool* out) {
  constexpr bool kEquality = kOp == Opcode::compare_eq || kOp == Opcode::compare_ne;
  if constexpr (kEquality || fast::is_order(kOp)) {
    // The int converts to a double exactly, so a float orders against it as doubles do.
    if (a.tag == ValueTag::integer) {
      if constexpr (kEquality) *out = (a.as_int() == b.value) == (kOp == Opcode::compare_eq);
      else *out = fast::order_of<kOp>(a.as_int(), b.value);
      return true;
    }
    if (a.tag == ValueTag::floating) {
      const double x = fast::float_of(a);
      const auto y = static_cast<double>(b.value);
      if constexpr (kEquality) *out = (x == y) == (kOp == Opcode::compare_eq);
      else *out = fast::order_of<kOp>(x, y);
      return true;
    }
  }
  const int t = test_boxed<kOp>(vm, a, b.value);
  if (t < 0) return false;
  *out = t != 0;
  return true;
}

// The forms with a float constant on one side: a float or an int on the
// other is worked out here, as float_binary would; anything else, and the
// operators with no float form here, as with the constant's Value.
template <Opcode kOp>
constexpr bool kFloatConstantForm = kOp == Opcode::add || kOp == Opcode::subtract ||
                                    kOp == Opcode::multiply || kOp == Opcode::divide;

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, const Value& a, fast::FloatConstant b, Value* out) {
  if constexpr (kFloatConstantForm<kOp>) {
    double x = 0.0;
    if (fast::number_as_double(a, &x)) return fast::double_binary<kOp>(x, b.value(), out);
  }
  return operate<kOp>(vm, a, *b.constant, out);
}

template <Opcode kOp>
KELTO_FAST bool operate(VM& vm, fast::FloatConstant a, const Value& b, Value* out) {
  if constexpr (kFloatConstantForm<kOp>) {
    double y = 0.0;
    if (fast::number_as_double(b, &y)) return fast::double_binary<kOp>(a.value(), y, out);
  }
  return operate<kOp>(vm, *a.constant, b, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, const Value& a, fast::FloatConstant b, bool* out) {
  return test<kOp>(vm, a, *b.constant, out);
}

template <Opcode kOp>
KELTO_FAST bool test(const VM& vm, fast::FloatConstant a, const Value& b, bool* out) {
  return test<kOp>(vm, *a.constant, b, out);
}

}  // namespace

bool VM::finish_return(const Value& value, std::uint64_t entry_depth) {
  const auto callee_slot = static_cast<std::size_t>(frames_.back().locals - stack_.data()) - 1;
  frames_.pop_back();
  stack_.resize(callee_slot);
  if (frames_.size() <= entry_depth) return true;
  stack_.push_back(value);
  settle_frame(frames_.back());
  return false;
}

void VM::dispatch_exact(std::uint64_t entry_depth, RunResult& result) {
  Failure* const failure = &result.failure;
  settle_frame(frames_.back());
  while (true) {
    CallFrame& frame = frames_.back();
    const std::vector<std::uint8_t>& code = frame.function().code;
    const std::uint32_t ip = frame.ip;
    if (ip >= code.size() || ip + 1u + opcode_operand_size(code[ip]) > code.size()) {
      if (ip < code.size()) frame.pc = ip;
      fail(failure, kFailNotImplemented, "ran off the end of a function");
      return;
    }
    const std::uint8_t op = code[ip];
    frame.pc = ip;
    if (interrupted_ || (step_observer_ && step_observer_(step_observer_user_, *this))) {
      result.interrupted = true;
      return;
    }
    if (steps_left_ == 0) {
      fail_budget(failure);
      return;
    }
    --steps_left_;
    if (op == opcode_byte(Opcode::return_) || op == opcode_byte(Opcode::return_nil)) {
      const Value value = op == opcode_byte(Opcode::return_) ? pop() : Value{};
      if (finish_return(value, entry_depth)) {
        result.value = value;
        return;
      }
      continue;
    }
    const std::uint8_t size = opcode_operand_size(op);
    frame.ip = ip + 1u + size;
    if (op >= kOpcodeCount) {
      op_unavailable(static_cast<Opcode>(op), 0, failure);
      return;
    }
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), assemble_operand(code.data() + ip + 1, size),
                                failure)) {
      if (interrupted_) {
        result.failure = Failure{};
        result.interrupted = true;
      }
      return;
    }
  }
}

// The operands of the fused operator forms, by mode: where the left and
// right operands are read and how many stack slots they take.
#define KELTO_LEFT_ss sp[-2]
#define KELTO_RIGHT_ss sp[-1]
#define KELTO_POPS_ss 2
#define KELTO_LEFT_sl sp[-1]
#define KELTO_RIGHT_sl locals[ip->b]
#define KELTO_POPS_sl 1
#define KELTO_LEFT_sk sp[-1]
#define KELTO_RIGHT_sk constants[ip->b]
#define KELTO_POPS_sk 1
#define KELTO_LEFT_ll locals[ip->a]
#define KELTO_RIGHT_ll locals[ip->b]
#define KELTO_POPS_ll 0
#define KELTO_LEFT_lk locals[ip->a]
#define KELTO_RIGHT_lk constants[ip->b]
#define KELTO_POPS_lk 0
#define KELTO_LEFT_kl constants[ip->b]
#define KELTO_RIGHT_kl locals[ip->a]
#define KELTO_POPS_kl 0
#define KELTO_LEFT_sg sp[-1]
#define KELTO_RIGHT_sg (*global_)
#define KELTO_POPS_sg 1
#define KELTO_LEFT_lg locals[ip->a]
#define KELTO_RIGHT_lg (*global_)
#define KELTO_POPS_lg 0
#define KELTO_LEFT_li locals[ip->a]
#define KELTO_RIGHT_li fast::small_int(ip->b)
#define KELTO_POPS_li 0
#define KELTO_LEFT_si sp[-1]
#define KELTO_RIGHT_si fast::small_int(ip->b)
#define KELTO_POPS_si 1
#define KELTO_LEFT_lf locals[ip->a]
#define KELTO_RIGHT_lf fast::FloatConstant{&constants[ip->b]}
#define KELTO_POPS_lf 0
#define KELTO_LEFT_fl fast::FloatConstant{&constants[ip->b]}
#define KELTO_RIGHT_fl locals[ip->a]
#define KELTO_POPS_fl 0
#define KELTO_LEFT_sf sp[-1]
#define KELTO_RIGHT_sf fast::FloatConstant{&constants[ip->b]}
#define KELTO_POPS_sf 1
// A global operand is read from its slot; a name with no global (yet, or
// an engine name) is the handler's.
#define KELTO_GLOBAL_OPERAND                     \
  const Value* const global_ = global_slots_[ip->b]; \
  if (!global_) goto generic;
#define KELTO_PREP_ss
#define KELTO_PREP_sl
#define KELTO_PREP_sk
#define KELTO_PREP_ll
#define KELTO_PREP_lk
#define KELTO_PREP_kl
#define KELTO_PREP_sg KELTO_GLOBAL_OPERAND
#define KELTO_PREP_lg KELTO_GLOBAL_OPERAND
#define KELTO_PREP_li
#define KELTO_PREP_si
#define KELTO_PREP_lf
#define KELTO_PREP_fl
#define KELTO_PREP_sf

// Where a result goes, by destination: the operands' first stack slot (or
// the top when both came from elsewhere), or a local. The operators write
// it only once they have succeeded, after reading their operands.
#define KELTO_OUT_s(mode) (sp - KELTO_POPS_##mode)
#define KELTO_OUT_l(mode) (&locals[ip->d])
#define KELTO_AFTER_s(mode) sp = sp - KELTO_POPS_##mode + 1;
#define KELTO_AFTER_l(mode) sp -= KELTO_POPS_##mode;
#define KELTO_TEST_s(t)     \
  fast::set_bool(sp, t);    \
  ++sp;                     \
  KELTO_NEXT();
#define KELTO_TEST_l(t)                \
  fast::set_bool(&locals[ip->d], t);   \
  KELTO_NEXT();
#define KELTO_TEST_jf(t)          \
  ip += (t) ? 1 : ip->c + 1;      \
  KELTO_DISPATCH();
#define KELTO_TEST_jt(t)          \
  ip += (t) ? ip->c + 1 : 1;      \
  KELTO_DISPATCH();

// The stack's end as it stands after an operator: the operand address an
// operator's call out (join_strs, dict_item) took is not kept for it, so the
// end stays in its register instead of a slot of the C stack.
#define KELTO_KEEP_SP() asm("" : "+r"(sp))
#define KELTO_ARITH_CASE(op, mode, dst)                                                       \
  L_##op##_##mode##_##dst : {                                                                 \
    KELTO_PREP_##mode                                                                         \
    if (!operate<Opcode::op>(*this, KELTO_LEFT_##mode, KELTO_RIGHT_##mode, KELTO_OUT_##dst(mode))) \
      goto generic;                                                                           \
    KELTO_KEEP_SP();                                                                          \
    KELTO_AFTER_##dst(mode)                                                                   \
    KELTO_NEXT();                                                                             \
  }
#define KELTO_COMPARE_CASE(op, mode, dst)                                                 \
  L_##op##_##mode##_##dst : {                                                             \
    KELTO_PREP_##mode                                                                     \
    bool t_ = false;                                                                      \
    if (!test<Opcode::op>(*this, KELTO_LEFT_##mode, KELTO_RIGHT_##mode, &t_)) goto generic; \
    sp -= KELTO_POPS_##mode;                                                              \
    KELTO_TEST_##dst(t_)                                                                  \
  }
// A product and the sum that takes it, `addend` op product written to
// `out`; the product stays in registers.
#define KELTO_SUM_OF_PRODUCT(op, mode, addend, out)                                           \
  KELTO_PREP_##mode                                                                            \
  Value product_;                                                                              \
  if (!fast::number_product(KELTO_LEFT_##mode, KELTO_RIGHT_##mode, &product_)) goto generic;    \
  if (!fast::arith<Opcode::op>(addend, product_, out)) goto generic;
// The sum's left operand the value below the multiply's stack operands,
// whose slot a pushed result takes.
#define KELTO_SUM_OUT_s(mode) (sp - KELTO_POPS_##mode - 1)
#define KELTO_SUM_OUT_l(mode) (&locals[ip->d])
#define KELTO_SUM_AFTER_s(mode) sp -= KELTO_POPS_##mode;
#define KELTO_SUM_AFTER_l(mode) sp -= KELTO_POPS_##mode + 1;
#define KELTO_PRODUCT_CASE(op, mode, dst)                                                              \
  L_##op##_product_##mode##_##dst : {                                                                  \
    KELTO_SUM_OF_PRODUCT(op, mode, sp[-1 - KELTO_POPS_##mode], KELTO_SUM_OUT_##dst(mode))              \
    KELTO_SUM_AFTER_##dst(mode)                                                                        \
    KELTO_NEXT();                                                                                      \
  }
#define KELTO_PRODUCT_CASES(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_PRODUCT_CASE, op)
// The sum's left operand the local c, read in place.
#define KELTO_LOCAL_SUM_OUT_s sp
#define KELTO_LOCAL_SUM_OUT_l (&locals[ip->d])
#define KELTO_LOCAL_SUM_AFTER_s ++sp;
#define KELTO_LOCAL_SUM_AFTER_l
#define KELTO_LOCAL_PRODUCT_CASE(op, mode, dst)                                  \
  L_##op##_local_product_##mode##_##dst : {                                      \
    KELTO_SUM_OF_PRODUCT(op, mode, locals[ip->c], KELTO_LOCAL_SUM_OUT_##dst)     \
    KELTO_LOCAL_SUM_AFTER_##dst                                                  \
    KELTO_NEXT();                                                                \
  }
#define KELTO_LOCAL_PRODUCT_CASES(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_LOCAL_PRODUCT_CASE, op)
#define KELTO_ARITH_CASES(op) KELTO_QUICK_ARITH_DSTS(KELTO_ARITH_CASE, op)
#define KELTO_COMPARE_CASES(op) KELTO_QUICK_COMPARE_DSTS(KELTO_COMPARE_CASE, op)

#define KELTO_LABEL_PLAIN(name) &&L_##name,
#define KELTO_LABEL_FUSED(op, mode, dst) &&L_##op##_##mode##_##dst,
#define KELTO_LABEL_ARITH(op) KELTO_QUICK_ARITH_DSTS(KELTO_LABEL_FUSED, op)
#define KELTO_LABEL_COMPARE(op) KELTO_QUICK_COMPARE_DSTS(KELTO_LABEL_FUSED, op)
#define KELTO_LABEL_PRODUCT_FORM(op, mode, dst) &&L_##op##_product_##mode##_##dst,
#define KELTO_LABEL_PRODUCT(op) KELTO_QUICK_PRODUCT_DSTS(KELTO_LABEL_PRODUCT_FORM, op)
#define KELTO_LABEL_LOCAL_PRODUCT_FORM(op, mode, dst) &&L_##op##_local_product_##mode##_##dst,
#define KELTO_LABEL_LOCAL_PRODUCT(op) KELTO_QUICK_LOCAL_PRODUCT_DSTS(KELTO_LABEL_LOCAL_PRODUCT_FORM, op)

// Every instruction jumps straight to the next one's label, so each jump
// is predicted on its own; sanitized builds share one jump, which keeps
// their instrumentation of the flow between the labels small.
#ifndef KELTO_SANITIZED
#define KELTO_DISPATCH() goto* labels[static_cast<std::uint16_t>(ip->op)]
#else
#define KELTO_DISPATCH() goto dispatch_next
#endif
// On a path out of line: what the hot paths read is read again from the
// loop's registers here, so that no value of theirs is kept live (or
// spilled) for the jump to it.
#define KELTO_FORGET() asm("" : "+r"(ip), "+r"(sp), "+r"(locals))
#define KELTO_NEXT() \
  ++ip;              \
  KELTO_DISPATCH()
// The index of the running instruction.
#define KELTO_INDEX() static_cast<std::uint32_t>(ip - frames_.back().quick->code.data())
// Hands the loop's state back before anything outside the loop may look:
// the stack's end, the instruction being run and the one after it.
#define KELTO_LEAVE()                               \
  stack_.end_at(sp);                                \
  frames_.back().pc = frames_.back().quick->start[KELTO_INDEX()];          \
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX() + 1]
// After a call out: the stack and the locals may have moved.
#define KELTO_RELOAD()                                  \
  sp = stack_.end();                                    \
  locals = frames_.back().locals
#define KELTO_WATCHED() (interrupted_ || step_observer_ != nullptr)
// A failed call out ends the run; when the step observer stopped a call
// made inside it, the run comes back interrupted instead.
#define KELTO_STOPPED()                 \
  do {                                  \
    if (interrupted_) {                 \
      result.failure = Failure{};       \
      result.interrupted = true;        \
    }                                   \
    return result;                      \
  } while (0)
// Goes on after a call out that leaves the frame running.
#define KELTO_RESUME()                              \
  if (KELTO_WATCHED()) goto exact;                  \
  KELTO_RELOAD();                                   \
  KELTO_NEXT()

// The VM read once into a register for the few reads of a call or a
// return, where the loop would reload its spilled `this` at each.
#define KELTO_SELF(self)     \
  VM* self = this;           \
  asm("" : "+r"(self))
// Weight taken from the budget, or a jump to `unpaid` (the budget then
// short by what it could not pay) when it cannot pay. GCC keeps the budget
// in memory across the loop, so the charge is one subtraction there and a
// jump on its borrow.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(KELTO_SANITIZED)
#define KELTO_CHARGE(steps, weight, unpaid)                                                   \
  asm goto("subq %1, %0\n\tjb %l[" #unpaid "]" : "+m"(steps) : "r"(std::uint64_t{weight}) : "cc" \
           : unpaid)
#else
#define KELTO_CHARGE(steps, weight, unpaid) \
  if (__builtin_sub_overflow((steps), (weight), &(steps))) [[unlikely]] goto unpaid
#endif
// A script call needs a frame below the depth limit (else it is the
// general path's, which reports it) and room above its callee slot for the
// callee's locals and deepest stack; else the stack grows (it may move) and
// the call instruction runs again.
#define KELTO_CALL_ROOM(called, callee_slot)                                   \
  KELTO_SELF(self_);                                                           \
  if (self_->frames_.end() >= self_->frames_.full()) [[unlikely]] goto generic; \
  if (bytes_on(callee_slot, (called).frame_bytes) > self_->stack_.limit()) [[unlikely]] { \
    grow_by = (called).frame_room;                                             \
    goto grow_for_call;                                                        \
  }
// The frame of a script call of `called`, whose parameters the loop has
// bound above callee_slot (the arguments where they were pushed), its other
// locals None, charged to the budget; the running frame is read off
// `resume` when asked for, and goes on there once the call returns.
#define KELTO_TAKE_UP_CALL(called, function, callee_slot)                            \
  {                                                                                 \
    /* Unread while the frame's pc stands: written first, while ip is at hand. */   \
    self_->frames_.end()[-1].resume = ip + 1;                                       \
    KELTO_CHARGE(self_->steps_left_, (called).weight, budget_spent);                  \
    CallFrame* const pushed_ = self_->frames_.end();                                \
    pushed_[-1].pc = kPcAtResume;                                                   \
    self_->frames_.end_at(pushed_ + 1);                                             \
    Value* const window_ = (callee_slot) + 1;                                       \
    pushed_->ip = 0;                                                                \
    pushed_->pc = 0;                                                                \
    pushed_->locals = window_;                                                      \
    pushed_->closure = (function);                                                  \
    pushed_->quick = &(called);                                                     \
    sp = bytes_on(window_, (called).slot_bytes);                                    \
    ip = (called).code.data();                                                      \
    locals = window_;                                                               \
    /* Known of the function, so the call keeps no bound of its own. */           \
    if ((called).locals_past_parameters) [[unlikely]]                               \
      for (Value* slot_ = window_ + (called).plain_arity; slot_ < sp; ++slot_)     \
        fast::set_fields(*slot_, ValueTag::nil, 0);                                 \
    KELTO_DISPATCH();                                                               \
  }

// e.x = e.x + b.vx * dt and its kin, as a whole where the attribute and
// every operand are numbers in place: what is added worked out as the
// instructions after this one would (they stand behind it, read here for
// their operands), then written where the read found the attribute, told
// of as store_kept_attr tells of it. Out of the loop, whose registers are
// all taken: here the lookups keep theirs.
const QuickInstr* VM::update_attribute(const QuickInstr* ip, const Value* locals, const Value* constants) {
  int slot = -1, unused_slot = -1;
  std::uint8_t* const at = float_in_row(*this, locals[ip->a], ip->b, &slot);
  if (!at) return nullptr;
  double added = 0.0;
  const QuickInstr* next = ip + 3;
  switch (ip->d & ~kUpdateDifference) {
    case kUpdateFieldTimesLocal: {
      const std::uint8_t* const field = float_in_row(*this, locals[ip[1].a], ip[1].b, &unused_slot);
      double by = 0.0;
      if (!field || !fast::number_as_double(locals[ip[2].b], &by)) return nullptr;
      added = widen_float32(float_at(field)) * by;
      next = ip + 4;
      break;
    }
    case kUpdateLocalTimesLocal: {
      const Value& a = locals[ip[1].a];
      const Value& b = locals[ip[1].b];
      double factor = 0.0, by = 0.0;
      // Two ints multiply exactly, as ints.
      if (!fast::number_as_double(a, &factor) || !fast::number_as_double(b, &by) ||
          (a.tag != ValueTag::floating && b.tag != ValueTag::floating))
        return nullptr;
      added = factor * by;
      break;
    }
    case kUpdateLocal:
      if (!fast::number_as_double(locals[ip[1].b], &added)) return nullptr;
      break;
    case kUpdateFloat: added = fast::float_of(constants[ip[1].b]); break;
    default: added = static_cast<double>(fast::small_int(ip[1].b).value); break;
  }
  const double x = widen_float32(float_at(at));
  const float f = narrow_to_float32((ip->d & kUpdateDifference) ? x - added : x + added);
  std::memcpy(at, &f, sizeof f);
  if (slot >= 0) tell_wrote_attribute(locals[ip->a].entity_handle(), slot);
  return next;
}

RunResult VM::dispatch(std::uint64_t entry_depth) {
  static const void* const kLabels[] = {
      KELTO_QUICK_PLAIN(KELTO_LABEL_PLAIN)
      KELTO_QUICK_ARITH_OPS(KELTO_LABEL_ARITH)
      KELTO_QUICK_COMPARE_OPS(KELTO_LABEL_COMPARE)
      KELTO_QUICK_SUM_OPS(KELTO_LABEL_PRODUCT)
      KELTO_QUICK_SUM_OPS(KELTO_LABEL_LOCAL_PRODUCT)
  };
  static_assert(sizeof kLabels / sizeof kLabels[0] == static_cast<std::size_t>(QuickOp::count));

  // Whatever ran since the last run may have changed the world.
  ++host_epoch_;
  RunResult result;
  Failure* const failure = &result.failure;
  const Value* const constants = quick_constants_.data();
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(KELTO_SANITIZED)
  register const QuickInstr* ip asm("rbx") = nullptr;
  register Value* sp asm("r12") = nullptr;
  register Value* locals asm("r13") = nullptr;
  register const void* const* labels asm("r15") = kLabels;
#else
  const QuickInstr* ip = nullptr;
  Value* sp = nullptr;
  Value* locals = nullptr;
  const void* const* const labels = kLabels;
#endif
  // The frames are never moved (their room is reserved for the deepest
  // call), so depths are compared as frame addresses: the frame whose
  // return ends this run.
  const CallFrame* const outermost = frames_.data() + entry_depth;

  // Where a walk through the handlers may stop: once past this offset, at
  // the first start of an instruction.
  std::uint32_t walk_end = 0;
  // The room a script call found missing (KELTO_CALL_ROOM).
  std::uint32_t grow_by = 0;
  // Where load_local_attr_kept found its attribute in place (null where the
  // host answered), at the epoch it read it.
  std::uint8_t* kept_at = nullptr;
  std::uint64_t kept_epoch = 0;

// Takes up the frame on top of the call stack, with the stack synced.
enter:
  if (!frames_.back().quick || !frames_.back().quick->fast || KELTO_WATCHED()) goto exact;
  stack_.reserve_room(frames_.back().quick->max_stack);
  KELTO_RELOAD();
  if (frames_.back().quick->index_of[frames_.back().ip] == kNotStart) {
    walk_end = 0;
    goto walk;
  }
  ip = frames_.back().quick->code.data() + frames_.back().quick->index_of[frames_.back().ip];
  KELTO_DISPATCH();
#ifdef KELTO_SANITIZED
dispatch_next:
  goto* kLabels[static_cast<std::uint16_t>(ip->op)];
#endif

// The instruction's bytecode through the handlers, each instruction charged
// to the budget; a call ends the walk there, and so does a jump to the start
// of an instruction. A jump elsewhere (into what a threaded jump passed
// over) walks on to the next start.
L_generic:
generic:
  KELTO_FORGET();
  walk_end = frames_.back().quick->start[KELTO_INDEX() + 1];
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX()];
walk: {
  const std::uint8_t* const bytes = frames_.back().function().code.data();
  const std::uint32_t* const index_of = frames_.back().quick->index_of.data();
  const std::size_t depth = frames_.size();
  std::uint32_t at = frames_.back().ip;
  stack_.end_at(sp);
  while (true) {
    const std::uint8_t op = bytes[at];
    const std::uint8_t size = opcode_operand_size(op);
    const std::uint32_t next = at + 1u + size;
    frames_.back().pc = at;
    frames_.back().ip = next;
    // Where a call made here goes on when it returns.
    frames_.back().resume = index_of[next] != kNotStart ? frames_.back().quick->code.data() + index_of[next] : &kWalkOn;
    if (steps_left_ == 0) {
      fail_budget(failure);
      return result;
    }
    --steps_left_;
    if (!(this->*kHandlers[op])(static_cast<Opcode>(op), assemble_operand(bytes + at + 1, size),
                                failure))
      KELTO_STOPPED();
    if (frames_.size() != depth) break;
    const bool jumped = frames_.back().ip != next;
    at = frames_.back().ip;
    if (index_of[at] != kNotStart && (jumped || at >= walk_end)) break;
  }
  if (frames_.size() != depth || KELTO_WATCHED()) goto enter;
  // Still this frame: on at the instruction the bytecode reached.
  ip = frames_.back().quick->code.data() + index_of[frames_.back().ip];
  KELTO_RELOAD();
  KELTO_DISPATCH();
}

L_ran_off:
  stack_.end_at(sp);
  if (KELTO_INDEX() > 0) frames_.back().pc = frames_.back().quick->start[KELTO_INDEX() - 1];
  frames_.back().ip = frames_.back().quick->start[KELTO_INDEX()];
  fail(failure, kFailNotImplemented, "ran off the end of a function");
  return result;

L_nop:
  KELTO_NEXT();
L_pop:
  --sp;
  KELTO_NEXT();
L_dup:
  fast::copy_fields(*sp, sp[-1]);
  ++sp;
  KELTO_NEXT();
L_load_nil:
  fast::set_fields(*sp, ValueTag::nil, 0);
  ++sp;
  KELTO_NEXT();
L_load_true:
  fast::set_bool(sp, true);
  ++sp;
  KELTO_NEXT();
L_load_false:
  fast::set_bool(sp, false);
  ++sp;
  KELTO_NEXT();
L_load_const:
  fast::copy_fields(*sp, constants[ip->b]);
  ++sp;
  KELTO_NEXT();
L_load_local:
  fast::copy_fields(*sp, locals[ip->a]);
  ++sp;
  KELTO_NEXT();
L_load_local_copy:
  fast::copy_fields(*sp, locals[ip->a]);
  fast::copy_fields(locals[ip->d], locals[ip->a]);
  ++sp;
  KELTO_NEXT();
L_move_local:
  fast::copy_fields(locals[ip->d], locals[ip->a]);
  KELTO_NEXT();
L_store_local:
  --sp;
  fast::copy_fields(locals[ip->a], *sp);
  KELTO_NEXT();
L_load_global: {
  const Value* slot = global_slots_[ip->b];
  if (!slot) {
    // An engine function or module read before, no global of its name since.
    slot = &native_slots_[ip->b];
    if (!slot->is_ref()) goto generic;
  }
  fast::copy_fields(*sp, *slot);
  ++sp;
  KELTO_NEXT();
}
L_store_global: {
  Value* slot = global_slots_[ip->b];
  if (!slot) goto generic;
  if (!store_in_global(slot, sp[-1])) goto out_of_memory;
  --sp;
  KELTO_NEXT();
}
// value, container, key: a list item at an int index in range, or any
// key of a dict; the rest is the handler's.
L_store_index_ll:
  switch (store_into(*this, locals[ip->a], locals[ip->d], sp[-1])) {
    case Stored::yes: --sp; KELTO_NEXT();
    case Stored::general: goto generic;
    case Stored::out_of_memory: goto out_of_memory;
  }
L_store_index_lk:
  switch (store_into(*this, locals[ip->a], constants[ip->b], sp[-1])) {
    case Stored::yes: --sp; KELTO_NEXT();
    case Stored::general: goto generic;
    case Stored::out_of_memory: goto out_of_memory;
  }
L_store_index:
  switch (store_into(*this, sp[-2], sp[-1], sp[-3])) {
    case Stored::yes: sp -= 3; KELTO_NEXT();
    case Stored::general: goto generic;
    case Stored::out_of_memory: goto out_of_memory;
  }
L_fill: {
  auto* list = static_cast<ListObject*>(object_of_kind(sp[-2 - ip->a], ObjectKind::list));
  if (list && fast::append_in_place(list, sp[-1])) {
    --sp;
    KELTO_NEXT();
  }
  if (!fill_container(sp[-2 - ip->a], sp[-1])) goto out_of_memory;
  --sp;
  KELTO_NEXT();
}
L_dict_insert: {
  DictObject* dict = as_dict_object(sp[-3 - ip->a]);
  if (dict && !dict_store(dict, sp[-2], sp[-1])) goto out_of_memory;
  sp -= 2;
  KELTO_NEXT();
}
L_negate:
  if (sp[-1].tag == ValueTag::integer && sp[-1].as_int() != INT64_MIN) {
    fast::set_int(&sp[-1], -sp[-1].as_int());
  } else if (sp[-1].tag == ValueTag::floating) {
    fast::set_float(&sp[-1], -sp[-1].as_float());
  } else {
    goto generic;
  }
  KELTO_NEXT();
L_unpack: {
  // A list or tuple of exactly as many items; the first goes on top.
  const std::uint32_t n = ip->a;
  const HeapObject* o = sp[-1].object();
  const Value* items = nullptr;
  if (o && o->kind == ObjectKind::tuple && static_cast<const TupleObject*>(o)->count == n) {
    items = static_cast<const TupleObject*>(o)->items();
  } else if (o && o->kind == ObjectKind::list && static_cast<const ListObject*>(o)->count == n) {
    items = static_cast<const ListObject*>(o)->items;
  } else {
    goto generic;
  }
  --sp;
  for (std::uint32_t i = n; i > 0; --i) {
    fast::copy_fields(*sp, items[i - 1]);
    ++sp;
  }
  KELTO_NEXT();
}
L_unpack_store2: {
  // A pair into two locals, the first item first.
  const HeapObject* o = sp[-1].object();
  const Value* items = nullptr;
  if (o && o->kind == ObjectKind::tuple && static_cast<const TupleObject*>(o)->count == 2) {
    items = static_cast<const TupleObject*>(o)->items();
  } else if (o && o->kind == ObjectKind::list && static_cast<const ListObject*>(o)->count == 2) {
    items = static_cast<const ListObject*>(o)->items;
  } else {
    goto generic;
  }
  --sp;
  fast::copy_fields(locals[ip->a], items[0]);
  fast::copy_fields(locals[ip->d], items[1]);
  KELTO_NEXT();
}
L_get_iter: {
  // An iterator is its own; anything else gets one, which walks it.
  if (!object_of_kind(sp[-1], ObjectKind::iterator)) {
    IteratorObject* iterator = new_iterator_object(sp[-1], false);
    if (!iterator) goto generic;
    fast::set_fields(sp[-1], ValueTag::ref, reinterpret_cast<std::uintptr_t>(iterator));
  }
  KELTO_NEXT();
}
L_build_list: {
  // A failed allocation changes nothing: the handler tries again and fails.
  const std::uint32_t n = ip->b;
  ListObject* list = new_list_object(n, false);
  if (!list || list->capacity < n) goto generic;
  sp -= n;
  for (std::uint32_t i = 0; i < n; ++i) fast::copy_fields(list->items[i], sp[i]);
  list->count = n;
  fast::set_fields(*sp, ValueTag::ref, reinterpret_cast<std::uintptr_t>(list));
  ++sp;
  KELTO_NEXT();
}
L_build_tuple: {
  const std::uint32_t n = ip->b;
  TupleObject* tuple = new_tuple_of(sp - n, n);
  if (!tuple) goto generic;
  sp -= n;
  fast::set_fields(*sp, ValueTag::ref, reinterpret_cast<std::uintptr_t>(tuple));
  ++sp;
  KELTO_NEXT();
}
L_build_vec2:
  if (!make_pair(*this, sp - 2)) goto generic;
  --sp;
  KELTO_NEXT();
L_not_: {
  bool t = false;
  if (!fast::truth(sp[-1], &t)) goto generic;
  fast::set_bool(&sp[-1], !t);
  KELTO_NEXT();
}

L_jump:
  ip += ip->c + 1;
  KELTO_DISPATCH();
// A loop's turn is where the budget is charged; a for loop's turn goes
// straight on into its next step.
#define KELTO_PAY_TURN()                          \
  KELTO_CHARGE(steps_left_, ip->b, turn_unpaid);  \
  ip += ip->c + 1
L_jump_back:
  KELTO_PAY_TURN();
  KELTO_DISPATCH();
L_for_iter_back:
  KELTO_PAY_TURN();
  goto L_for_iter;
L_for_iter_store_back:
  KELTO_PAY_TURN();
  goto L_for_iter_store;
L_jump_if_false: {
  bool t = false;
  if (!fast::truth(sp[-1], &t)) goto generic;
  --sp;
  ip += t ? 1 : ip->c + 1;
  KELTO_DISPATCH();
}
L_jump_if_true: {
  bool t = false;
  if (!fast::truth(sp[-1], &t)) goto generic;
  --sp;
  ip += t ? ip->c + 1 : 1;
  KELTO_DISPATCH();
}
L_test_local_jf: {
  bool t = false;
  if (!fast::truth(locals[ip->a], &t)) goto generic;
  ip += t ? 1 : ip->c + 1;
  KELTO_DISPATCH();
}
L_test_local_jt: {
  bool t = false;
  if (!fast::truth(locals[ip->a], &t)) goto generic;
  ip += t ? ip->c + 1 : 1;
  KELTO_DISPATCH();
}
// if i % 10 == 0: an int local's remainder by the int, against the next
// instruction's int, with that instruction's jump (on false or on true);
// anything else runs the modulo, then the test after it as it stands.
#define KELTO_REMAINDER_TEST(jump_if)                                                       \
  {                                                                                       \
    const Value& x_ = locals[ip->a];                                                      \
    const std::int64_t k_ = fast::small_int(ip->b).value;                                 \
    if (x_.tag != ValueTag::integer || k_ == 0) goto L_modulo_li_s;                       \
    const bool equal_ = floor_modulo(x_.as_int(), k_) == fast::small_int(ip[1].b).value;  \
    ip += equal_ == (jump_if) ? ip[1].c + 2 : 2;                                          \
    KELTO_DISPATCH();                                                                     \
  }
L_local_remainder_eq_jf:
  KELTO_REMAINDER_TEST(false)
L_local_remainder_eq_jt:
  KELTO_REMAINDER_TEST(true)
#undef KELTO_REMAINDER_TEST
// e.x > 320 and the like with e a local: a float of the entity's or the
// view's row, or a Vector2's, ordered against the int as it is. The float's
// widening reads back as the float and the int is a float, so the two order
// alike and no widening is made. Anything else is the handlers'.
#define KELTO_ATTR_TEST_CASE(order, holds, dst)                                      \
  L_local_attr_##order##_i_##dst : {                                                 \
    const Value& object_ = locals[ip->a];                                            \
    float f_ = 0;                                                                    \
    bool read_ = false;                                                              \
    if (object_.tag == ValueTag::entity) {                                           \
      const int slot_ = attribute_slot(ip->d);                                       \
      read_ = slot_ >= 0 && float_from(attribute_float(object_.entity_handle(), slot_), &f_); \
    } else if (object_.tag == ValueTag::vec2) {                                      \
      const std::string& name_ = string_at(ip->d);                                   \
      read_ = name_ == "x" || name_ == "y";                                          \
      f_ = name_ == "x" ? object_.vec_x() : object_.vec_y();                         \
    } else {                                                                         \
      int field_ = -1;                                                               \
      ComponentObject* const view_ = field_view(*this, object_, ip->d, &field_);     \
      read_ = view_ && float_from(view_float_field(*view_, field_), &f_);            \
    }                                                                                \
    if (!read_) goto generic;                                                        \
    const float k_ = static_cast<std::int16_t>(ip->b);                               \
    KELTO_TEST_##dst(f_ holds k_)                                                    \
  }
KELTO_ATTR_TEST_CASE(lt, <, jf)
KELTO_ATTR_TEST_CASE(le, <=, jf)
KELTO_ATTR_TEST_CASE(gt, >, jf)
KELTO_ATTR_TEST_CASE(ge, >=, jf)
KELTO_ATTR_TEST_CASE(lt, <, jt)
KELTO_ATTR_TEST_CASE(le, <=, jt)
KELTO_ATTR_TEST_CASE(gt, >, jt)
KELTO_ATTR_TEST_CASE(ge, >=, jt)
#undef KELTO_ATTR_TEST_CASE
L_jump_if_false_or_pop: {
  bool t = false;
  if (!fast::truth(sp[-1], &t)) goto generic;
  if (t) --sp;
  ip += t ? 1 : ip->c + 1;
  KELTO_DISPATCH();
}
L_jump_if_true_or_pop: {
  bool t = false;
  if (!fast::truth(sp[-1], &t)) goto generic;
  if (!t) --sp;
  ip += t ? ip->c + 1 : 1;
  KELTO_DISPATCH();
}

// A for loop's step: the item goes on the stack, or straight into the
// loop's local.
L_for_iter:
  switch (step_iterator(*this, sp[-1], sp)) {
    case Step::item: ++sp; KELTO_NEXT();
    case Step::end: break;
    case Step::general: goto generic;
  }
  --sp;
  ip += ip->c + 1;
  KELTO_DISPATCH();
L_for_iter_store:
  switch (step_iterator(*this, sp[-1], &locals[ip->a])) {
    case Step::item: KELTO_NEXT();
    case Step::end: break;
    case Step::general: goto generic;
  }
  --sp;
  ip += ip->c + 1;
  KELTO_DISPATCH();

// A script function's call with its arguments in place runs straight
// through; the other callees are out of line, so that nothing of theirs is
// kept live across it.
L_call: {
  Value* const callee_slot = bytes_on(sp, ip->c);
  HeapObject* const callee = callee_slot->object();
  if (!callee) goto generic;
  if (callee->kind != ObjectKind::function) [[unlikely]] goto call_other;
  auto* const function = static_cast<FunctionObject*>(callee);
  const QuickCode& called = *function->quick;
  // Code that does not verify has no plain arity, so no argument count
  // matches it; it and too deep a call are the general path's.
  if (ip->a != called.plain_arity) [[unlikely]] goto call_with_defaults;
  KELTO_CALL_ROOM(called, callee_slot);
  KELTO_TAKE_UP_CALL(called, function, callee_slot);
}
call_other: {
  KELTO_FORGET();
  const std::uint32_t argc = ip->a;
  Value* const callee_slot = bytes_on(sp, ip->c);
  // The call found an object there.
  auto* const callee = reinterpret_cast<HeapObject*>(static_cast<std::uintptr_t>(callee_slot->bits));
  if (callee->kind == ObjectKind::builtin) {
    const std::uint32_t builtin = static_cast<BuiltinObject*>(callee)->builtin;
    std::int64_t n = 0;
    if (argc == 1 && ((builtin == kBuiltinLen && fast::length(sp[-1], &n)) ||
                      (builtin == kBuiltinInt && fast::int_of_digits(sp[-1], &n)))) {
      sp -= 2;
      fast::set_int(sp, n);
      ++sp;
      KELTO_NEXT();
    }
    if ((builtin == kBuiltinAbs || builtin == kBuiltinMin || builtin == kBuiltinMax) &&
        fast::number_builtin(builtin == kBuiltinAbs, builtin == kBuiltinMin, callee_slot + 1, argc,
                             callee_slot)) {
      sp = callee_slot + 1;
      KELTO_NEXT();
    }
    if (builtin == kBuiltinFloat && argc == 1 && sp[-1].is_number() && pay_steps(kBuiltinCallSteps)) {
      // float() of a number, paid as the builtin's call is.
      const double x = Value::as_number(sp[-1]);
      sp -= 2;
      fast::set_float(sp, x);
      ++sp;
      KELTO_NEXT();
    }
    if (builtin == kBuiltinStr && argc == 1 && sp[-1].tag == ValueTag::integer) {
      // str() of an int: the VM's str of a small one, or its digits written
      // once; a str that cannot be made is the builtin's to report.
      const std::int64_t value = sp[-1].as_int();
      StrObject* text = int_text(value);
      if (!text) {
        const std::uint32_t length = decimal_length(value);
        text = new_blank_str(heap_, length, false);
        if (text) {
          write_decimal(text->data(), value);
          text->chars = length;
        }
      }
      if (text) {
        sp -= 2;
        fast::set_fields(*sp, ValueTag::ref, reinterpret_cast<std::uintptr_t>(text));
        ++sp;
        KELTO_NEXT();
      }
    }
    KELTO_LEAVE();
    if (!call_copied(static_cast<std::uint16_t>(static_cast<BuiltinObject*>(callee)->builtin),
                     nullptr, argc, 0, nullptr, failure))
      KELTO_STOPPED();
    KELTO_RESUME();
  }
  if (callee->kind == ObjectKind::native) {
    if (call_direct(static_cast<NativeObject*>(callee)->id, callee_slot, argc)) {
      sp = callee_slot + 1;
      KELTO_NEXT();
    }
    KELTO_LEAVE();
    if (!call_native_object(*static_cast<NativeObject*>(callee), argc, 0, nullptr, failure)) KELTO_STOPPED();
    KELTO_RESUME();
  }
  goto generic;
}
call_with_defaults: {
  KELTO_FORGET();
  // Fewer arguments than parameters: the defaults bind the rest, when there
  // are enough of them; too many is the general path's to report.
  const std::uint32_t argc = ip->a;
  Value* const callee_slot = sp - 1 - argc;
  auto* const function = static_cast<FunctionObject*>(callee_slot->object());
  const QuickCode& called = *function->quick;
  const std::uint32_t p = called.plain_arity;
  if (p == kNoPlainArity) goto generic;
  const std::uint32_t first_default = p > function->default_count ? p - function->default_count : 0;
  if (argc > p || argc < first_default) goto generic;
  KELTO_CALL_ROOM(called, callee_slot);
  Value* const window = callee_slot + 1;
  for (std::uint32_t slot = argc; slot < p; ++slot)
    fast::copy_fields(window[slot], function->defaults()[slot - first_default]);
  KELTO_TAKE_UP_CALL(called, function, callee_slot);
}
// A script function's parameters bound by name, with its defaults for
// the rest, as the site's plan binds them; engine calls, plans to make and
// anything else are out of line.
L_call_keyword: {
  const std::uint32_t argc = ip->a;
  const std::uint32_t kwc = ip->d;
  Value* const callee_slot = sp + ~static_cast<std::ptrdiff_t>(argc + kwc);
  auto* const function = static_cast<FunctionObject*>(object_of_kind(*callee_slot, ObjectKind::function));
  if (!function || ip->c < 0) [[unlikely]] goto call_keyword_other;
  const QuickCode& called = *function->quick;
  // The site binds as it did last time when the callee and its defaults
  // are the same (a plan is made only for a callee with a plain arity).
  const CallPlan& plan = call_plans_[static_cast<std::uint16_t>(ip->c)];
  if (!plan.fits(called.function, call_shape(argc, kwc, function->default_count))) [[unlikely]]
    goto call_keyword_plan;
  KELTO_CALL_ROOM(called, callee_slot);
  bind_by_plan(plan, *function, callee_slot + 1);
  KELTO_TAKE_UP_CALL(called, function, callee_slot);
}
// The names matched again and the plan kept; the call then runs again.
call_keyword_plan: {
  KELTO_FORGET();
  const std::uint32_t argc = ip->a;
  const std::uint32_t kwc = ip->d;
  const auto* const function = static_cast<const FunctionObject*>(sp[-1 - static_cast<std::ptrdiff_t>(argc + kwc)].object());
  const QuickCode& called = *function->quick;
  if (called.plain_arity == kNoPlainArity) goto generic;
  const std::vector<std::uint32_t>& names = keyword_ids(ip->b);
  if (names.size() < kwc || !make_call_plan(*called.function, *function, argc, kwc, names.data(),
                                            &call_plans_[static_cast<std::uint16_t>(ip->c)]))
    goto generic;
  goto L_call_keyword;
}
call_keyword_other: {
  KELTO_FORGET();
  const std::uint32_t argc = ip->a;
  const std::uint32_t kwc = ip->d;
  Value* const callee_slot = sp - 1 - argc - kwc;
  const HeapObject* native = object_of_kind(*callee_slot, ObjectKind::native);
  if (!native) goto generic;
  // An engine call takes its keywords by name.
  const std::vector<std::string>& names = keyword_names(ip->b);
  if (names.size() < kwc) goto generic;
  if (call_direct_keywords(static_cast<const NativeObject*>(native)->id, callee_slot, argc, kwc, names.data())) {
    sp = callee_slot + 1;
    KELTO_NEXT();
  }
  KELTO_LEAVE();
  if (!call_native_object(*static_cast<const NativeObject*>(native), argc, kwc, names.data(), failure))
    KELTO_STOPPED();
  KELTO_RESUME();
}
L_call_method:
L_call_method_pop: {
  const std::uint32_t argc = ip->a;
  // The method's result is dropped at once when the call is a statement.
  const bool drop = ip->op == QuickOp::call_method_pop;
  // Field by field: a whole-value read right behind the push's field writes
  // would wait for them to reach the cache.
  Value receiver;
  fast::copy_fields(receiver, sp[-1 - static_cast<std::int32_t>(argc)]);
  const std::uint16_t method = value_method(receiver, ip->b);
  if (method == kNoMethod) {
    if (receiver.tag == ValueTag::entity) {
      // An entity's engine method (e.has): its row found once for the name.
      Value* const callee_slot = sp - 1 - argc;
      if (call_direct(entity_function(ip->b), callee_slot, argc)) {
        sp = callee_slot + (drop ? 0 : 1);
        KELTO_NEXT();
      }
      goto generic;
    }
    // An engine function of an engine object (math.sin): its row was found
    // once for the name.
    const auto* native = static_cast<const NativeObject*>(object_of_kind(receiver, ObjectKind::native));
    const int member = native ? native_function(*native, ip->b) : -1;
    if (member < 0) goto generic;
    Value* const callee_slot = sp - 1 - argc;
    if (call_direct(member, callee_slot, argc)) {
      sp = callee_slot + (drop ? 0 : 1);
      KELTO_NEXT();
    }
    KELTO_LEAVE();
    if (drop) frames_.back().ip = frames_.back().pc + 1u + opcode_operand_size(Opcode::call_method);
    if (!call_native_member(*native, member, argc, failure)) KELTO_STOPPED();
    if (KELTO_WATCHED()) goto exact;
    KELTO_RELOAD();
    if (drop) --sp;
    KELTO_NEXT();
  }
  auto* list = static_cast<ListObject*>(object_of_kind(receiver, ObjectKind::list));
  if (method == method_id::append && argc == 1 && list && list->flags == 0) {
    // A frame list keeps the item as it is; append answers None.
    if (!fast::append_in_place(list, sp[-1]) && !list_append(list, sp[-1])) goto out_of_memory;
    if (drop) {
      sp -= 2;
      KELTO_NEXT();
    }
    --sp;
    fast::set_fields(sp[-1], ValueTag::nil, 0);
    KELTO_NEXT();
  }
  const DictObject* dict = as_dict_object(receiver);
  if (method == method_id::get && dict && !dict->is_set() && (argc == 1 || argc == 2)) {
    // dict.get(key[, default]): the found value or the default, over the receiver.
    Value* const slot = sp - 1 - argc;
    if (!dict_item(*this, dict, slot[1], slot)) {
      if (argc == 2) {
        fast::copy_fields(*slot, slot[2]);
      } else {
        fast::set_fields(*slot, ValueTag::nil, 0);
      }
    }
    sp = slot + (drop ? 0 : 1);
    KELTO_NEXT();
  }
  if (method == method_id::pop && argc == 0 && list && list->count > 0) {
    // The last item changes hands as it is, as the method's own body does.
    --list->count;
    if (drop) {
      --sp;
    } else {
      fast::copy_fields(sp[-1], list->items[list->count]);
    }
    fast::set_fields(list->items[list->count], ValueTag::nil, 0);
    KELTO_NEXT();
  }
  const MethodRow* const row = value_method_row(receiver.object(), method);
  KELTO_LEAVE();
  // Until the result is dropped, the frame stands at the pop.
  if (drop) frames_.back().ip = frames_.back().pc + 1u + opcode_operand_size(Opcode::call_method);
  if (!(row ? call_row_method(*row, method, receiver, sp - 1 - argc, argc, failure)
            : call_copied(method, &receiver, argc, 0, nullptr, failure, nullptr)))
    KELTO_STOPPED();
  if (KELTO_WATCHED()) goto exact;
  KELTO_RELOAD();
  if (drop) --sp;
  KELTO_NEXT();
}

// An entity's transform number or a field of a component view, through
// the slot its name was looked up to once, read into v; the rest is the
// handler's (at `fail`). Floats are read in place from the entity's or the
// view's row, where `kept` is left pointing; the host answers the others
// without looking at the loop's state (Host::component_field), so it is not
// handed back.
#define KELTO_READ_ATTR(object, v, fail, kept)                                                           \
  if ((object).tag == ValueTag::entity) {                                                            \
    const int slot_ = attribute_slot(ip->b);                                                         \
    if (slot_ < 0) goto fail;                                                                        \
    if (std::uint8_t* const at_ = attribute_float((object).entity_handle(), slot_)) {                \
      widen_float_at(at_, &(v));                                                                     \
      kept = at_;                                                                                    \
    } else if (!host_->read_attribute_slot((object).entity_handle(), slot_, &(v))) {                 \
      goto fail;                                                                                  \
    }                                                                                             \
  } else {                                                                                           \
    int field_ = -1;                                                                                 \
    ComponentObject* const view_ = field_view(*this, (object), ip->b, &field_);                      \
    if (!view_) goto fail;                                                                        \
    if (std::uint8_t* const at_ = view_float_field(*view_, field_)) {                                \
      widen_float_at(at_, &(v));                                                                     \
      kept = at_;                                                                                    \
    } else if (!host_->component_field(view_->entity, view_->component, static_cast<std::uint32_t>(field_), &(v))) { \
      goto fail;                                                                                  \
    }                                                                                             \
  }
// The same for a write of value; a refused value is the handler's to
// report, and it tries the write again. A number goes into a float field
// or attribute in place (the host told of the attribute, unless it said
// the entity needs no more telling); any other write may give the carrier
// its component, so the views' rows end with it.
#define KELTO_WRITE_ATTR(object, value, fail)                                                            \
  if ((object).tag == ValueTag::entity) {                                                            \
    const std::uint64_t entity_ = (object).entity_handle();                                          \
    const int slot_ = attribute_slot(ip->b);                                                         \
    if (slot_ < 0) goto fail;                                                                        \
    std::uint8_t* const at_ = attribute_float(entity_, slot_);                                       \
    if (at_ && narrow_number_at(at_, (value))) {                                                     \
      tell_wrote_attribute(entity_, slot_);                                                          \
    } else if (!host_->write_attribute_slot(entity_, slot_, (value))) {                              \
      goto fail;                                                                                     \
    }                                                                                                \
  } else {                                                                                           \
    int field_ = -1;                                                                                 \
    ComponentObject* const view_ = field_view(*this, (object), ip->b, &field_);                      \
    if (!view_) goto fail;                                                                        \
    std::uint8_t* const at_ = view_float_field(*view_, field_);                                      \
    if (!at_ || !narrow_number_at(at_, (value))) {                                                   \
      ++host_epoch_;                                                                                 \
      if (!host_->write_field(view_->entity, view_->component, static_cast<std::uint32_t>(field_), (value))) \
        goto fail;                                                                                \
    }                                                                                             \
  }
// The host writes the attribute over the object, which it read first and
// leaves in place when it does not answer.
L_load_attr: {
  [[maybe_unused]] std::uint8_t* unkept_ = nullptr;
  KELTO_READ_ATTR(sp[-1], sp[-1], generic, unkept_)
  KELTO_NEXT();
}
// The object read from its local, where it stays; the host writes the
// attribute straight into the free slot it is pushed to.
L_load_local_attr: {
  [[maybe_unused]] std::uint8_t* unkept_ = nullptr;
  KELTO_READ_ATTR(locals[ip->a], *sp, local_then_handler, unkept_)
  ++sp;
  KELTO_NEXT();
}
// The same, keeping where the attribute lies for the store that ends the
// statement (e.x = e.x + v).
L_load_local_attr_kept: {
  kept_at = nullptr;
  kept_epoch = host_epoch_;
  KELTO_READ_ATTR(locals[ip->a], *sp, local_then_handler, kept_at)
  ++sp;
  KELTO_NEXT();
}
// Only pushes ran since that read, so the local and the world are as it
// left them: a number goes where it found the attribute, told of as
// store_local_attr tells of it; anything else is store_local_attr's.
L_store_kept_attr:
  if (kept_at && kept_epoch == host_epoch_ && narrow_number_at(kept_at, sp[-1])) {
    if (locals[ip->a].tag == ValueTag::entity) {
      const std::uint64_t entity_ = locals[ip->a].entity_handle();
      tell_wrote_attribute(entity_, attribute_slot(ip->b));
    }
    --sp;
    KELTO_NEXT();
  }
  goto L_store_local_attr;
// e.x = e.x + b.vx * dt and its kin (VM::update_attribute).
L_update_attr_product:
L_update_attr_sum: {
  const QuickInstr* const next = update_attribute(ip, locals, constants);
  if (!next) goto L_load_local_attr_kept;
  ip = next;
  KELTO_DISPATCH();
}
// value, object.
L_store_attr: {
  KELTO_WRITE_ATTR(sp[-1], sp[-2], generic)
  sp -= 2;
  KELTO_NEXT();
}
// value, with the object in its local.
L_store_local_attr: {
  KELTO_WRITE_ATTR(locals[ip->a], sp[-1], local_then_handler)
  --sp;
  KELTO_NEXT();
}
// A local form the loop does not answer (a Vector2's x, a refused value):
// the local pushed as its load would, then only the attribute's own
// bytecode through the handlers.
local_then_handler: {
  fast::copy_fields(*sp, locals[ip->a]);
  ++sp;
  const std::uint32_t load = frames_.back().quick->start[KELTO_INDEX()];
  walk_end = frames_.back().quick->start[KELTO_INDEX() + 1];
  frames_.back().ip = load + 1u + opcode_operand_size(frames_.back().function().code[load]);
  goto walk;
}

// A live entity's component by index, and its fields: the host's answer
// where it has one; a gone entity or a missing component or field is the
// handler's to report.
#define KELTO_MAKE_VIEW(object, view)                                                         \
  ComponentRow row_;                                                                        \
  if ((object).tag != ValueTag::entity || !component_row_of((object).entity_handle(), ip->b, &row_)) \
    goto generic;                                                                           \
  ComponentObject* const view = new_view_with_row((object).entity_handle(), ip->b, row_);   \
  if (!view) goto generic;
L_load_component: {
  KELTO_MAKE_VIEW(sp[-1], view)
  fast::set_fields(sp[-1], ValueTag::ref, reinterpret_cast<std::uintptr_t>(view));
  KELTO_NEXT();
}
// The same where the local's view is its only reference (the translator
// proved it never leaves the function): the new view made over the old,
// paid for as a new one, so memory runs out where it would.
L_renew_local_component: {
  auto* const kept = static_cast<ComponentObject*>(object_of_kind(locals[ip->d], ObjectKind::component));
  ComponentRow row_;
  if (!kept || kept->persistent() || locals[ip->a].tag != ValueTag::entity ||
      !component_row_of(locals[ip->a].entity_handle(), ip->b, &row_) || !heap_.pay_frame(sizeof(ComponentObject)))
    goto L_move_local_component;
  make_view_over(*kept, locals[ip->a].entity_handle(), ip->b, row_);
  KELTO_NEXT();
}
// b = e.Comp with both locals.
L_move_local_component: {
  KELTO_MAKE_VIEW(locals[ip->a], view)
  fast::set_fields(locals[ip->d], ValueTag::ref, reinterpret_cast<std::uintptr_t>(view));
  KELTO_NEXT();
}
L_load_field: {
  Value* const object = sp - 1;
  if (object->tag != ValueTag::entity || !host_) goto generic;
  Value v;
  if (!host_->component_field(object->entity_handle(), ip->b, ip->a, &v)) goto generic;
  fast::copy_fields(*object, v);
  KELTO_NEXT();
}
// value, entity.
L_store_field: {
  const Value* const object = sp - 1;
  if (object->tag != ValueTag::entity || !host_) goto generic;
  // The write may give the entity its component.
  ++host_epoch_;
  if (!host_->write_field(object->entity_handle(), ip->b, ip->a, sp[-2])) goto generic;
  sp -= 2;
  KELTO_NEXT();
}
// The frame done with, its value in the callee slot: back to the caller,
// or out of the loop from the outermost frame it entered at.
#define KELTO_FINISH_CALL()                                        \
  {                                                                \
    KELTO_SELF(self_);                                             \
    CallFrame* const done_ = self_->frames_.end() - 1;             \
    self_->frames_.end_at(done_);                                  \
    sp = locals;                                                   \
    if (done_ <= outermost) {                                      \
      stack_.end_at(sp - 1);                                       \
      result.value = sp[-1];                                       \
      return result;                                               \
    }                                                              \
    /* The caller ran in this loop and said where it goes on. */   \
    ip = done_[-1].resume;                                         \
    locals = done_[-1].locals;                                     \
    KELTO_DISPATCH();                                              \
  }
// The value goes straight to the callee slot, below the locals, where the
// caller finds it.
L_return_:
  fast::copy_fields(locals[-1], sp[-1]);
  goto finish;
L_return_nil:
  fast::set_fields(locals[-1], ValueTag::nil, 0);
  goto finish;
L_return_local:
  fast::copy_fields(locals[-1], *bytes_on(locals, ip->b));
  KELTO_FINISH_CALL();
// return x, y to a caller that unpacks the pair into two locals at once
// (dx, dy = f()): the two go straight into them, the pair paid for as
// though made, so the budget and the frame's bytes come out as they would.
L_return_pair: {
  KELTO_SELF(self);
  CallFrame* const done = self->frames_.end() - 1;
  // Callers that return the pair as they get it (return f(a, b)) hand it
  // on as it is: the first caller that does anything else takes it. Their
  // own returns were paid for with the rest of their code.
  CallFrame* taker = done;
  while (taker - 1 > outermost && taker[-1].resume->op == QuickOp::return_) --taker;
  const QuickInstr* const resume = taker > outermost ? taker[-1].resume : nullptr;
  if (resume && resume->op == QuickOp::unpack_store2 && pay_pair(self->heap_, sp[-2], sp[-1])) {
    Value* const caller = taker[-1].locals;
    self->frames_.end_at(taker);
    fast::copy_fields(caller[resume->a], sp[-2]);
    fast::copy_fields(caller[resume->d], sp[-1]);
    sp = taker->locals - 1;
    locals = caller;
    ip = resume + 1;
    KELTO_DISPATCH();
  }
  if (!make_pair(*self, sp - 2)) goto generic;
  fast::copy_fields(locals[-1], sp[-2]);
  KELTO_FINISH_CALL();
}
finish:
  KELTO_FINISH_CALL();
L_walk_on:
  walk_end = 0;
  goto walk;

  KELTO_QUICK_ARITH_OPS(KELTO_ARITH_CASES)
  KELTO_QUICK_COMPARE_OPS(KELTO_COMPARE_CASES)
  KELTO_QUICK_SUM_OPS(KELTO_PRODUCT_CASES)
  KELTO_QUICK_SUM_OPS(KELTO_LOCAL_PRODUCT_CASES)

// A script call the stack had no room for: it runs again once there is.
grow_for_call:
  KELTO_FORGET();
  KELTO_LEAVE();
  stack_.reserve_room(grow_by);
  KELTO_RELOAD();
  KELTO_DISPATCH();

// A loop's turn the budget cannot pay for ends the run at the turn, the
// budget left as it was.
turn_unpaid:
  steps_left_ += ip->b;
  KELTO_LEAVE();
  fail_budget(failure);
  return result;

// A script call the budget cannot pay for ends the run there, with
// nothing left of it.
budget_spent:
  KELTO_FORGET();
  steps_left_ = 0;
  KELTO_LEAVE();
  fail_budget(failure);
  return result;

// An allocation of the running instruction failed.
out_of_memory:
  KELTO_LEAVE();
  fail_store(failure);
  return result;

// The state is in the frames and the stack: the exact loop takes over.
exact:
  dispatch_exact(entry_depth, result);
  return result;
}

}  // namespace kelto_script
