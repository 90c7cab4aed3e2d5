// One running method call as the method bodies see it, and the rows of the
// per-kind tables that give each method its argument counts and body.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/builtins/methods/methods_names.h"
#include "script/vm/vm.h"

namespace kelto_script {

struct MethodCall {
  VM& vm;
  const Value& receiver;
  HeapObject* self;
  const VM::CallArgs& args;
  Value* out;
  VM::Failure* failure;
  std::uint16_t method;
  // The receiver is not in the frame arena: what it stores is persisted
  // first, and what it drops is released.
  bool keep;

  const Value& arg(std::uint32_t i) const { return args.positional[i]; }
  bool fail(std::uint8_t kind, std::string message) const {
    vm.fail(failure, kind, std::move(message));
    return false;
  }
  bool fail_memory() const { return vm.fail_store(failure); }
  // The value as the receiver holds it: kept whole when the receiver is
  // kept; false when the budget cannot hold the copy.
  bool stored(const Value& v, Value* kept) const {
    if (!keep) {
      *kept = v;
      return true;
    }
    return vm.persist_whole(v, kept);
  }
  void dropped(const Value& v) const {
    if (keep) vm.release(v);
  }
};

using MethodBody = bool (*)(MethodCall& call);

inline constexpr std::uint32_t kAnyCount = 0xFFFFFFFFu;

struct MethodRow {
  std::uint16_t method;
  std::uint32_t minimum;
  std::uint32_t maximum;
  MethodBody body;
};

// Where each method id's row sits in a row table (kNoRow: not there), made
// when the program is compiled, so a call finds its row without a search.
inline constexpr std::uint8_t kNoRow = 0xFF;
using RowIndex = std::array<std::uint8_t, kMethodNameCount>;

template <std::size_t N>
constexpr RowIndex make_row_index(const MethodRow (&rows)[N]) {
  static_assert(N < kNoRow);
  RowIndex index{};
  for (std::uint8_t& at : index) at = kNoRow;
  for (std::size_t i = 0; i < N; ++i) index[rows[i].method] = static_cast<std::uint8_t>(i);
  return index;
}

template <std::size_t N>
const MethodRow* indexed_row(const MethodRow (&rows)[N], const RowIndex& index,
                             std::uint16_t method) {
  if (method >= kMethodNameCount || index[method] == kNoRow) return nullptr;
  return &rows[index[method]];
}
// The count check's TypeError for a call outside the row's counts, with the
// receiver's type word; false.
bool fail_method_count(MethodCall& call, const MethodRow& row);

// The steps of a list's, tuple's, dict's or set's method that goes through
// all its items or entries (a sort pays its comparisons itself); 0 for the
// others.
std::uint64_t container_method_work(const HeapObject* self, std::uint16_t method);

// Runs a method whose row was found for the receiver, with its arguments
// checked by count (keywords are the caller's to check first). Inline, so
// that the call opcode's path to the body is one function.
inline bool run_value_method(VM& vm, const MethodRow& row, std::uint16_t method,
                             const Value& receiver, const VM::CallArgs& args, Value* out,
                             VM::Failure* failure) {
  HeapObject* self = receiver.object();
  *out = Value{};
  // A str method pays for the bytes it may go through; startswith and
  // endswith look at the affix's bytes only. A str stores nothing in itself.
  const bool is_str = self->kind == ObjectKind::str;
  const std::uint64_t work =
      !is_str ? container_method_work(self, method)
      : method == method_id::startswith || method == method_id::endswith
          ? 0
          : static_cast<const StrObject*>(self)->length / kSearchedBytesPerStep;
  // A budget that cannot pay is left empty, so the charge fails and says so.
  if (!vm.pay_steps(work)) return vm.charge(work, failure);
  // Every object outside the frame arena is persistent or static, and says
  // so in its flags: no walk over the arena's blocks is needed.
  const bool keep = !is_str && (self->flags & (kObjectPersistent | kObjectStatic)) != 0;
  MethodCall call{vm, receiver, self, args, out, failure, method, keep};
  if (args.count < row.minimum || args.count > row.maximum) return fail_method_count(call, row);
  return row.body(call);
}

// The method rows of each kind; null when the kind lacks the method.
const MethodRow* list_method_row(std::uint16_t method);
const MethodRow* tuple_method_row(std::uint16_t method);
const MethodRow* dict_method_row(std::uint16_t method);
const MethodRow* set_method_row(std::uint16_t method);
// The rows of the str methods, in three tables: searching and testing,
// splitting and joining, and texts made anew (stripping, padding,
// replacing, case); null when the table lacks the method.
const MethodRow* str_search_row(std::uint16_t method);
// The row of a str method from whichever table holds it.
const MethodRow* str_method_row(std::uint16_t method);
const MethodRow* str_split_row(std::uint16_t method);
const MethodRow* str_text_row(std::uint16_t method);

// Whether a new text of that many bytes can be a str of this frame: it
// stays within a str's 32-bit length and the frame's remaining budget, so a
// script cannot make the VM build a text it could never keep.
inline bool text_fits(VM& vm, std::uint64_t bytes) {
  return bytes <= UINT32_MAX && bytes <= vm.heap().room();
}

// The receiver's text in a str method.
inline std::string_view receiver_text(const MethodCall& call) {
  const auto* s = static_cast<const StrObject*>(call.self);
  return {s->data(), s->length};
}
inline const StrObject* receiver_str(const MethodCall& call) {
  return static_cast<const StrObject*>(call.self);
}

// The items of a list or tuple (null and 0 for any other value).
struct ItemView {
  const Value* items = nullptr;
  std::uint32_t count = 0;
};
ItemView sequence_view(const HeapObject* object);

// index and count of lists and tuples, over the call's receiver.
bool sequence_index(MethodCall& call, const char* missing);
bool sequence_count(MethodCall& call);

// The clear of dicts and sets: a kept container's live keys and values are
// released, then it is emptied with its capacity kept.
bool clear_entries(MethodCall& call);

// A new frame set of the values (MemoryError when it cannot be made).
bool make_set_of(MethodCall& call, const std::vector<Value>& items, Value* out);

}  // namespace kelto_script
