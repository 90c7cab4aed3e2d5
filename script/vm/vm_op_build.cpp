// The opcodes that build values from the operand stack: list, tuple, dict,
// set, Vector2 and slice displays, f-string texts, and the filling of a
// container under construction by comprehensions and argument spreading.
#include <string>
#include <string_view>

#include "script/builtins/int_text.h"
#include "script/builtins/number_ops.h"
#include "script/builtins/text/str_objects.h"
#include "script/builtins/value_format.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {
namespace {

// A float that a 32-bit float holds exactly.
bool fits_float32(const Value& v) {
  // An int fails the is_float test and a NaN never equals itself, so both give false. 0.5 survives
  // the narrowing and passes; 0.1 changes when narrowed and does not.
  return v.is_float() && static_cast<double>(narrow_to_float32(v.as_float())) == v.as_float();
}

// The words of None and the bools, as f-string pieces show them.
std::string_view plain_word(const Value& v) {
  if (v.is_none()) return "None";
  return v.as_bool() ? "True" : "False";
}

// The length and code points of the pieces' texts when every piece needs
// no description (a str, an int, a bool or None); false for any other.
bool measure_plain(const Value* pieces, std::uint32_t n, std::uint64_t* length,
                   std::uint64_t* chars) {
  // Only a str's bytes may hold more than one byte a code point.
  std::uint64_t bytes = 0;
  std::uint64_t continuations = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Value& v = pieces[i];
    if (v.is_ref()) {
      // A ref to an object of another kind ends the measuring, and build_string then describes the
      // pieces instead.
      const StrObject* s = as_str_object(v);
      if (!s) return false;
      bytes += s->length;
      // The bytes beyond one per code point are summed here and taken off at the end: a str of 5
      // bytes and 4 code points adds 5 to bytes and 1 here, which leaves 4 chars.
      continuations += s->length - s->chars;
    } else if (v.is_int()) {
      // This must agree with what write_decimal writes, since the new str is sized by the sum
      // before any text is written.
      bytes += decimal_length(v.as_int());
    } else if (v.is_none() || v.is_bool()) {
      bytes += plain_word(v).size();
    } else {
      return false;
    }
  }
  *length = bytes;
  *chars = bytes - continuations;
  // The two results are set only on this path; after a false return they hold what the caller put
  // there.
  return true;
}

// Writes the texts of pieces that measure_plain took.
void write_plain(const Value* pieces, std::uint32_t n, char* dest) {
  // The branches follow those of measure_plain, so the bytes written add up to the length it gave.
  // Nothing here checks the room left in dest.
  for (std::uint32_t i = 0; i < n; ++i) {
    const Value& v = pieces[i];
    if (v.is_ref()) {
      // The cast needs no test of the object's kind, because measure_plain has already refused any
      // ref that is not a str.
      const auto* s = reinterpret_cast<const StrObject*>(static_cast<std::uintptr_t>(v.bits));
      copy_text(dest, s->data(), s->length);
      dest += s->length;
    } else if (v.is_int()) {
      dest = write_decimal(dest, v.as_int());
    } else {
      const std::string_view word = plain_word(v);
      copy_text(dest, word.data(), word.size());
      dest += word.size();
    }
  }
}

}  // namespace

// False means that a store failed. A target that is neither a list nor a set, a plain dict
// included, takes nothing and still gives true. A set keeps its members as keys with an empty
// Value beside them.
bool VM::fill_container(const Value& target, const Value& v) {
  if (ListObject* list = as_list_object(target)) return list_store(list, v);
  if (DictObject* dict = as_dict_object(target); dict && dict->is_set()) return dict_store(dict, v, Value{});
  return true;
}

// Returns true with the opcode's stack effect complete, or false with the failure reported through
// `failure`. Several cases read their operands in place and drop them only after the new object
// exists.
bool VM::op_build(Opcode op, std::uint32_t operand, Failure* failure) {
  // The display opcodes count their parts in 16 bits, so at most 65535.
  const std::uint32_t n = operand & 0xFFFFu;
  // The filling opcodes use the low byte to find their container, counted from the top after their
  // own values are popped. build_slice uses it as its number of parts.
  const std::uint32_t depth = operand & 0xFFu;
  switch (op) {
    case Opcode::build_list: {
      ListObject* list = new_list_object(n, false);
      // A list can come back with less room than asked for, and the copy below writes n values
      // without a check of its own.
      if (!list || list->capacity < n) return fail_store(failure);
      std::copy(stack().end() - n, stack().end(), list->items);
      // The copy fills the raw slots only, so the count has to be set by hand.
      list->count = n;
      stack().resize(stack().size() - n);
      push(Value::from_object(list));
      return true;
    }
    case Opcode::build_tuple: {
      TupleObject* tuple = new_tuple_of(stack().end() - n, n);
      if (!tuple) return fail_store(failure);
      stack().resize(stack().size() - n);
      push(Value::from_object(tuple));
      return true;
    }
    case Opcode::build_dict:
    case Opcode::build_set: {
      const bool is_set = op == Opcode::build_set;
      // Each dict entry takes two stack slots, key below value: 3 entries take 6 values, where a
      // set of 3 takes 3.
      const std::uint32_t taken = is_set ? n : 2 * n;
      DictObject* dict = is_set ? new_set_object(n, false) : new_dict_object(n + 1, false);
      if (!dict) return fail_store(failure);
      const Value* values = stack().data() + stack().size() - taken;
      for (std::uint32_t i = 0; i < n; ++i) {
        // Entries are stored from the lowest slot up, in the order they were pushed. For a dict, i
        // = 1 reads its key from values[2] and its value from values[3].
        const bool stored = is_set ? dict_set(dict, values[i], Value{})
                                   : dict_set(dict, values[2 * i], values[2 * i + 1]);
        if (!stored) return fail_store(failure);
      }
      // The operands leave the stack only after the last store, as `values` points into it.
      stack().resize(stack().size() - taken);
      push(Value::from_object(dict));
      return true;
    }
    case Opcode::build_vec2: {
      // y was pushed last, so it comes off first.
      const Value y = pop();
      const Value x = pop();
      // Both parts must survive narrowing. (0.5, 0.25) becomes a Vector2, while (0.1, 0.25) and
      // the ints (1, 2) become tuples.
      if (fits_float32(x) && fits_float32(y)) {
        push(Value::from_vector2(narrow_to_float32(x.as_float()), narrow_to_float32(y.as_float())));
        return true;
      }
      // The tuple keeps x and y as they were, so no precision or int type is lost.
      const Value pair[2] = {x, y};
      TupleObject* tuple = new_tuple_of(pair, 2);
      if (!tuple) return fail_store(failure);
      push(Value::from_object(tuple));
      return true;
    }
    case Opcode::build_slice: {
      Value parts[3];
      // Parts come off last one first. With a depth of 2, parts[1] is filled, then parts[0], and
      // parts[2] stays a default Value. The cap of 3 keeps the index inside the array.
      for (std::uint32_t i = depth < 3 ? depth : 3; i > 0; --i) parts[i - 1] = pop();
      SliceObject* slice = new_slice_object(parts[0], parts[1], parts[2], false);
      if (!slice) return fail_store(failure);
      push(Value::from_object(slice));
      return true;
    }
    case Opcode::build_string: {
      const Value* pieces = stack().data() + stack().size() - n;
      std::uint64_t length = 0;
      std::uint64_t chars = 0;
      // With no pieces at all both sums are 0 and this path is taken too.
      if (measure_plain(pieces, n, &length, &chars)) {
        // Strs and ints are written straight into the new str.
        const auto write = [&](char* dest) {
          // The pieces are read from the stack while the new str is being filled, so they must
          // still be there when make_written_str calls this.
          write_plain(pieces, n, dest);
          return static_cast<std::uint32_t>(chars);
        };
        Value str;
        if (!make_written_str(*this, length, write, &str, failure)) return false;
        // Cut only now that the texts are written; on failure above, the pieces are still on the
        // stack.
        stack().end_at(stack().end() - n);
        push(str);
        return true;
      }
      // Other pieces are described into one reused buffer.
      BorrowedText scratch(text_scratch_);
      std::string& text = scratch.text();
      const std::size_t limit = text_room();
      for (auto it = stack().end() - n; it != stack().end(); ++it) append_value_text(text, *it, false, limit);
      // By now the buffer holds the whole text, so the pieces can go before the str is made.
      stack().resize(stack().size() - n);
      Value str;
      if (!make_str(text.data(), text.size(), &str, failure)) return false;
      push(str);
      return true;
    }
    case Opcode::format_value:
    case Opcode::format_dynamic:
    // The operand goes on whole, because op_format reads it differently for each of the three.
    case Opcode::convert_value: return op_format(op, operand, failure);
    case Opcode::list_append:
    case Opcode::set_add: {
      const Value v = pop();
      // The container is looked up after the pop and stays on the stack for the next item.
      return fill_container(peek(depth), v) || fail_store(failure);
    }
    case Opcode::dict_insert: {
      const Value value = pop();
      const Value key = pop();
      DictObject* dict = as_dict_object(peek(depth));
      // If the value at that depth is no dict, the pair is dropped and the opcode still succeeds.
      if (dict && !dict_store(dict, key, value)) return fail_store(failure);
      return true;
    }
    case Opcode::list_extend: {
      const Value v = pop();
      std::vector<Value> items;
      // All items are gathered before the first one is stored, so the walk cannot be disturbed by
      // the target growing, even if both are the same list.
      if (!collect_items(v, items, failure)) {
        // Only a type failure is reworded for the call syntax; others, such as memory, keep their
        // own kind and text.
        if (failure->kind == kFailType) {
          fail(failure, kFailType,
               "argument after * must be an iterable, not " + describe_value(v));
        }
        return false;
      }
      const Value target = peek(depth);
      for (const Value& item : items) {
        // A failure midway leaves the items already stored in the target.
        if (!fill_container(target, item)) return fail_store(failure);
      }
      return true;
    }
    case Opcode::dict_merge: {
      const Value v = pop();
      const DictObject* source = as_dict_object(v);
      // Sets are DictObjects as well, so the cast alone would let a set through as a mapping.
      if (!source || source->is_set()) {
        return fail_with(*this, failure, kFailType,
                         "argument after ** must be a mapping, not " + describe_value(v));
      }
      DictObject* target = as_dict_object(peek(depth));
      if (!target) return true;
      for (std::uint32_t i = 0; i < source->used; ++i) {
        const DictEntry& entry = source->entries[i];
        // Entries below `used` in any other state are skipped. The rest are stored in the source's
        // entry order.
        if (entry.state == 1 && !dict_store(target, entry.key, entry.value)) {
          return fail_store(failure);
        }
      }
      return true;
    }
    default: return fail_with(*this, failure, kFailType, "unsupported build operation");
  }
}

}  // namespace kelto_script
