// The for-loop opcodes (get_iter, for_iter_next) and the unpacking of a
// value into assignment targets.
#include <string>

#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {
namespace {

// Steps for-loops and spreads one value over several assignment targets. get_iter leaves an
// iterator on the stack, and for_iter_next has advance step it, then pushes the item above it or,
// at the end, drops the iterator and jumps. Natives are stepped by native_step, which keeps its
// place in the iterator's position. Both unpacking opcodes get their items from unpack_items and
// push them last one first, so that the first target's value ends on top.
constexpr const char* kNotIterable = "value is not iterable";

// The first two outcomes let the program go on, with an item or past the loop; for_iter_next turns
// the other two into a type failure and a memory failure.
enum class Step { yielded, exhausted, not_iterable, out_of_memory };

// A native is walked by the host's count and the VM's element reader; an
// element that reads as None ends the walk.
Step native_step(VM& vm, IteratorObject* iterator, NativeObject* native, Value* out) {
  std::uint32_t length = 0;
  // The length is asked for again at each step, so a change in the host's count during the loop
  // takes effect at the next item.
  if (!vm.native_length(native, &length)) return Step::not_iterable;
  if (iterator->position >= length) return Step::exhausted;
  *out = vm.native_child(native, static_cast<std::int32_t>(iterator->position));
  // Moves on even when the element read as None. With a length of 3, positions 0, 1 and 2 are read
  // and position 3 ends the walk.
  ++iterator->position;
  return out->is_none() ? Step::exhausted : Step::yielded;
}

// The VM's own iterator_next is tried first, and native_step is used only when that reports a
// value it cannot walk.
Step advance(VM& vm, const Value& top, Value* out) {
  IteratorObject* iterator = static_cast<IteratorObject*>(object_of_kind(top, ObjectKind::iterator));
  if (!iterator) return Step::not_iterable;
  bool not_iterable = false;
  if (vm.iterator_next(iterator, out, &not_iterable)) return Step::yielded;
  // A plain false can mean the end or a stall, and only iterator_stalled tells them apart. Without
  // this question a loop that ran out of memory would look finished.
  if (!not_iterable) return vm.iterator_stalled(iterator) ? Step::out_of_memory : Step::exhausted;
  HeapObject* native = object_of_kind(iterator->iterated, ObjectKind::native);
  if (!native) return Step::not_iterable;
  return native_step(vm, iterator, static_cast<NativeObject*>(native), out);
}

// The items of an unpacked value; a list or tuple is read in place, other
// values are collected into `storage`.
bool unpack_items(VM& vm, const Value& v, std::vector<Value>& storage, const Value** items,
                  std::uint32_t* count, VM::Failure* failure) {
  // Here `items` points into the value itself and `storage` stays empty. On the other path it
  // points into `storage`, which must therefore outlive its use by the caller.
  if (Value::sequence_items(v, items, count)) return true;
  if (!vm.collect_items(v, storage, failure)) {
    // Running out of memory or nesting keeps its own failure.
    if (failure->kind == kFailType) {
      fail_with(vm, failure, kFailType,
                "cannot unpack non-iterable " + vm.describe_value(v) + " object");
    }
    return false;
  }
  // The count is 32 bits wide, and a larger size would wrap in the cast below.
  if (storage.size() > UINT32_MAX) return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
  *items = storage.data();
  *count = static_cast<std::uint32_t>(storage.size());
  return true;
}

}  // namespace

bool VM::op_iterate(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::get_iter: {
      const Value v = pop();
      // An iterator is passed on as it is, so a loop over one that is partly used goes on from its
      // current position.
      if (object_of_kind(v, ObjectKind::iterator)) {
        push(v);
        return true;
      }
      // Whether v can be walked is not tested here; for_iter_next reports it when it first steps
      // the iterator.
      IteratorObject* iterator = new_iterator_object(v, false);
      if (!iterator) return fail_with(*this, failure, kFailMemory, kFrameBudgetExhausted);
      push(Value::from_object(iterator));
      return true;
    }
    case Opcode::for_iter_next: {
      Value item;
      switch (advance(*this, top(), &item)) {
        // The iterator stays below the item. The loop body must leave the stack as it found it,
        // since the next step expects the iterator on top again.
        case Step::yielded: push(item); return true;
        case Step::exhausted:
          // The iterator is dropped before the jump, so the code after the loop does not meet it.
          pop();
          jump_by(jump_offset(operand));
          return true;
        case Step::not_iterable: return fail_with(*this, failure, kFailType, kNotIterable);
        case Step::out_of_memory: return fail_with(*this, failure, kFailMemory, kFrameBudgetExhausted);
      }
      return false;
    }
    case Opcode::unpack_sequence: {
      const std::uint32_t n = operand & 0xFFu;
      const Value v = pop();
      // A Vector2 going to two targets needs no collecting. y is pushed first, which leaves x on
      // top for the first target.
      if (n == 2 && v.is_vec2()) {
        push(Value::from_float32(v.vec_y()));
        push(Value::from_float32(v.vec_x()));
        return true;
      }
      std::vector<Value> storage;
      const Value* items = nullptr;
      std::uint32_t count = 0;
      if (!unpack_items(*this, v, storage, &items, &count, failure)) return false;
      if (count < n) {
        return fail_with(*this, failure, kFailValue,
                         "not enough values to unpack (expected " + std::to_string(n) + ", got " +
                             std::to_string(count) + ")");
      }
      if (count > n) {
        return fail_with(*this, failure, kFailValue,
                         "too many values to unpack (expected " + std::to_string(n) + ")");
      }
      // Copied first: the items may live in the stack's own storage.
      const std::vector<Value> taken(items, items + count);
      // count equals n by now. The items 1, 2, 3 are pushed as 3, 2, 1, so the first target finds
      // 1 on top.
      for (std::uint32_t i = count; i > 0; --i) push(taken[i - 1]);
      return true;
    }
    case Opcode::unpack_star: {
      // The low byte counts the targets before the starred one and the next byte those after it:
      // `a, *b, c` has 1 and 1.
      const std::uint32_t before = operand & 0xFFu;
      const std::uint32_t after = (operand >> 8) & 0xFFu;
      const Value v = pop();
      std::vector<Value> storage;
      const Value* items = nullptr;
      std::uint32_t count = 0;
      if (!unpack_items(*this, v, storage, &items, &count, failure)) return false;
      // Exactly before + after items are enough; the starred target then gets an empty list.
      if (count < before + after) {
        return fail_with(*this, failure, kFailValue,
                         "not enough values to unpack (expected at least " +
                             std::to_string(before + after) + ", got " + std::to_string(count) + ")");
      }
      const std::vector<Value> taken(items, items + count);
      const std::uint32_t middle = count - before - after;
      ListObject* list = new_list_object(middle, false);
      if (!list || list->capacity < middle) {
        return fail_with(*this, failure, kFailMemory, kFrameBudgetExhausted);
      }
      // With 1 target before, 1 after and the items 1 to 5, middle is 3 and the list takes 2, 3
      // and 4.
      std::copy(taken.begin() + before, taken.begin() + before + middle, list->items);
      list->count = middle;
      // Targets are served from the top, so the trailing items go down first, then the list, then
      // the leading items. In the same example 5 is pushed, then [2, 3, 4], then 1.
      for (std::uint32_t i = 0; i < after; ++i) push(taken[count - 1 - i]);
      push(Value::from_object(list));
      for (std::uint32_t i = before; i > 0; --i) push(taken[i - 1]);
      return true;
    }
    default: return fail_with(*this, failure, kFailType, kNotIterable);
  }
}

}  // namespace kelto_script
