// The call opcodes: one path that binds the stacked arguments to a script
// function's parameters, a builtin, a value method or a native engine call,
// after call_spread and call_method have laid the stack out as a plain call.
#include <algorithm>
#include <cstring>
#include <string>

#include "script/vm/host.h"
#include "script/builtins/methods/methods.h"
#include "script/builtins/methods/methods_call.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// Counts from the low byte up: for the operand 0x00020103, byte 0 is 3, byte 1 is 1 and byte 2 is
// 2. An argument count read this way is at most 255.
std::uint8_t byte_of(std::uint32_t operand, int k) {
  return static_cast<std::uint8_t>(operand >> (8 * k));
}

// Arguments copied off the operand stack: a native call may call back into
// the VM, which may grow (and move) the stack while the call reads them.
// The usual few fit in place, so a call makes no allocation.
class CopiedArgs {
 public:
  // Reads the top n values and leaves them on the stack; the caller must have at least n there and
  // cuts them off itself.
  CopiedArgs(const ValueStack& stack, std::uint32_t n) {
    const Value* first = stack.end() - n;
    if (n <= kInPlace) {
      // Raw room: Values are trivially copyable, so the copy makes them;
      // one fixed-size copy per value stays inline, where a copy of n
      // values would be a library call.
      for (std::uint32_t i = 0; i < n; ++i)
        std::memcpy(static_cast<void*>(in_place_ + i * sizeof(Value)), first + i, sizeof(Value));
      values_ = reinterpret_cast<const Value*>(in_place_);
    } else {
      // More than eight values go to the heap, and the vector owns them for as long as this object
      // lives.
      spilled_.assign(first, first + n);
      values_ = spilled_.data();
    }
  }
  // values_ may point into this object's own bytes, so a copied object would read from the one it
  // was copied from.
  CopiedArgs(const CopiedArgs&) = delete;
  CopiedArgs& operator=(const CopiedArgs&) = delete;

  // A borrowed view: it holds while this object and the names list live. The keyword values stand
  // right behind the positional ones, so with argc 2 and kwc 1 the keyword's value is the third
  // one copied.
  VM::CallArgs view(std::uint32_t argc, std::uint32_t kwc, const std::string* names) const {
    VM::CallArgs args;
    args.positional = values_;
    args.count = argc;
    args.keyword_names = names;
    args.keyword_values = values_ + argc;
    args.keyword_count = kwc;
    return args;
  }

 private:
  static constexpr std::uint32_t kInPlace = 8;
  alignas(Value) unsigned char in_place_[kInPlace * sizeof(Value)];
  std::vector<Value> spilled_;
  const Value* values_ = nullptr;
};

}  // namespace

// Records the failure a second time so that its traceback is made from the frames standing now;
// frames of a callback that has since been cut back drop out of it.
bool fail_at_caller(VM& vm, VM::Failure* failure) {
  std::string message = std::move(failure->message);
  vm.fail(failure, failure->kind, std::move(message));
  return false;
}

// True means one of two things: the result already stands where the callee was, or a script
// function's frame was pushed and its body has yet to run. False means that the failure is
// recorded.
bool VM::op_call(Opcode op, std::uint32_t operand, Failure* failure) {
  switch (op) {
    case Opcode::call:
      return call_stacked(byte_of(operand, 0), 0, nullptr, failure);
    case Opcode::call_keyword: {
      // The operand 0x00050102 reads as two positional arguments, one keyword, and names list 5.
      const std::uint32_t argc = byte_of(operand, 0);
      const std::uint32_t kwc = byte_of(operand, 1);
      const std::vector<std::string>& names = keyword_names(operand >> 16);
      // The binding reads names[0] to names[kwc - 1] without a check of its own, so a shorter list
      // has to stop here.
      if (names.size() < kwc) {
        fail(failure, kFailType, "keyword names do not match the call");
        return false;
      }
      return call_stacked(argc, kwc, names.data(), failure);
    }
    case Opcode::call_spread: {
      std::uint32_t argc = 0;
      std::uint32_t kwc = 0;
      const std::string* names = nullptr;
      // The length before this call is the mark to cut back to, on failure as well. The min keeps
      // the resize from adding empty lists should the scratch be shorter than the mark by then.
      const std::size_t scratch = loop_scratch_.size();
      const bool ok = spread_arguments(operand, &argc, &kwc, &names, failure) &&
                      call_stacked(argc, kwc, names, failure);
      // The names are read while the call binds its arguments; a loop of
      // spread calls must not keep every list until the end of frame.
      loop_scratch_.resize(std::min(loop_scratch_.size(), scratch));
      return ok;
    }
    case Opcode::call_method: {
      // The name's index takes the low 16 bits and the count the third byte: 0x00020007 calls name
      // 7 with two arguments.
      const std::uint32_t argc = byte_of(operand, 2);
      bool handled = false;
      // When handled comes back true the call has been made and its result pushed; calling
      // call_stacked as well would take that result for part of a new call.
      if (!resolve_method(operand & 0xFFFFu, argc, failure, &handled)) return false;
      return handled || call_stacked(argc, 0, nullptr, failure);
    }
    default:
      return op_unavailable(op, operand, failure);
  }
}

// Expects the callee, the list of items and, when bit 0 of flags is set, the keyword dict on top.
// For [1, 2] and {"x": 3} the stack becomes callee, 1, 2, 3, with argc 2, kwc 1 and the name "x".
bool VM::spread_arguments(std::uint32_t flags, std::uint32_t* argc, std::uint32_t* kwc,
                          const std::string** names, Failure* failure) {
  Value keywords;
  if ((flags & 1u) != 0) keywords = pop();
  const Value items = pop();
  const ListObject* list = as_list_object(items);
  if (list) {
    for (std::uint32_t i = 0; i < list->count; ++i) push(list->items[i]);
    *argc = list->count;
  }
  const DictObject* dict = as_dict_object(keywords);
  // Without a dict, kwc and names keep the zero and null op_call gave them, and nothing is
  // charged.
  if (!dict) return true;
  // Kept by the VM until the call has bound its arguments (op_call drops it).
  std::vector<std::string>& list_of_names = loop_scratch_.emplace_back();
  // `used` also counts entries no longer live, which the state test skips. Name and value are
  // added in the same step, so names[k] belongs to the k-th keyword value.
  for (std::uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& e = dict->entries[i];
    if (e.state != 1) continue;
    const ByteView key = value_as_str(e.key);
    if (!as_str_object(e.key)) {
      fail(failure, kFailType, "keywords must be strings");
      return false;
    }
    list_of_names.emplace_back(key.data, key.length);
    push(e.value);
  }
  *kwc = static_cast<std::uint32_t>(list_of_names.size());
  *names = list_of_names.data();
  // The names are copied for every call: their bytes are paid.
  std::uint64_t bytes = 0;
  // The price is one step for each keyword plus one for each full kBytesPerStep bytes of all names
  // together.
  for (const std::string& name : list_of_names) bytes += name.size();
  return charge(*kwc + bytes / kBytesPerStep, failure);
}

// Expects the callee below argc positional values and then kwc keyword values, the layout all the
// call opcodes end in.
bool VM::call_stacked(std::uint32_t argc, std::uint32_t kwc, const std::string* names,
                      Failure* failure) {
  const std::uint32_t n = argc + kwc;
  const Value callee = peek(n);
  HeapObject* o = callee.object();
  // A callee that is no heap object takes the str case, which has no branch here and so ends as
  // not callable.
  switch (o ? o->kind : ObjectKind::str) {
    case ObjectKind::function:
      if (o) return call_script_function(static_cast<FunctionObject*>(o), argc, kwc, names, failure);
      break;
    case ObjectKind::builtin:
    case ObjectKind::method: {
      if (!o) break;
      // With a flag set, `method` is a row of the engine's names; with flag 0 it is the id of a
      // value method. The two number ranges must not be mixed.
      if (o->kind == ObjectKind::method && static_cast<MethodObject*>(o)->flag != 0) {
        const auto* m = static_cast<MethodObject*>(o);
        const NativeIds ids = {m->method, -1, -1, -1, -1};
        return call_native(m->method, ids, m->receiver, argc, kwc, names, failure);
      }
      const auto* m = static_cast<MethodObject*>(o);
      if (o->kind == ObjectKind::builtin)
        return call_copied(static_cast<std::uint16_t>(static_cast<BuiltinObject*>(o)->builtin),
                           nullptr, argc, kwc, names, failure);
      // Copied first: the method object may be reused by a call made inside.
      const Value receiver = m->receiver;
      return call_copied(m->method, &receiver, argc, kwc, names, failure);
    }
    case ObjectKind::native:
      if (o) return call_native_object(*static_cast<NativeObject*>(o), argc, kwc, names, failure);
      break;
    default:
      break;
  }
  return fail_not_callable(n, failure);
}

// Makes all its checks before it touches the stack, then turns the arguments into locals and
// pushes the frame. It does not run the body.
bool VM::call_script_function(FunctionObject* callee, std::uint32_t argc, std::uint32_t kwc,
                              const std::string* names, Failure* failure) {
  if (callee->function >= program_->functions.size()) {
    fail(failure, kFailName, "no such function");
    return false;
  }
  const FunctionCode& code = program_->functions[callee->function];
  const std::uint32_t p = code.param_count;
  // The parameter a keyword names; p when none does.
  const auto parameter = [&](const std::string& name) {
    std::uint32_t slot = 0;
    // Parameters are the first p locals. A function may carry fewer names than slots, so the size
    // is tested before the name is read.
    while (slot < p && !(slot < code.local_names.size() && string_at(code.local_names[slot]) == name))
      ++slot;
    return slot;
  };
  // Each keyword is checked before anything moves: the store further down uses parameter() as an
  // index, and a result of p would write past the parameters.
  for (std::uint32_t k = 0; k < kwc; ++k) {
    if (parameter(names[k]) < p) continue;
    // A spread dict's key can be any text.
    std::string name = names[k];
    cut_quoted_text(name);
    fail(failure, kFailArguments, "unexpected keyword argument '" + name + "'");
    return false;
  }
  if (argc > p) {
    fail(failure, kFailArguments, "too many arguments");
    return false;
  }
  // The limit is the one VM::call applies to the same frames, so script calls and callbacks from
  // builtins count together.
  if (frames_.size() >= kMaxCallDepth) {
    fail(failure, kFailRecursion, "maximum call depth exceeded");
    return false;
  }
  // The arguments become the callee's first locals where they stand; the
  // keywords' values move to their parameters, defaults fill the rest.
  const std::size_t base = stack_.size() - argc - kwc;
  // Copied before the resize and the None fill, which overwrite them. With parameters a, b, c and
  // a call f(1, c=2), the 2 stands in b's slot until it is moved to c's.
  const CopiedArgs keywords(stack_, kwc);
  const std::uint32_t slots = std::max<std::uint32_t>(code.local_count, p);
  stack_.resize(base + slots);
  // Taken after the resize, which may move the stack; base is an index for that reason.
  Value* const params = stack_.data() + base;
  for (std::uint32_t i = argc; i < slots; ++i) params[i] = Value{};
  const std::uint32_t d = callee->default_count;
  // With p 3 and d 1, first_default is 2, so a call with one argument sets params[2] from
  // defaults()[0]. Starting at the larger of argc and first_default keeps a given argument from
  // being replaced by its default.
  const std::uint32_t first_default = p > d ? p - d : 0;
  for (std::uint32_t i = std::max(argc, first_default); i < p; ++i)
    params[i] = callee->defaults()[i - first_default];
  // The copy holds keyword values alone, hence the positional count of 0. They are stored last so
  // that they replace defaults.
  const VM::CallArgs given = keywords.view(0, kwc, names);
  for (std::uint32_t k = 0; k < kwc; ++k) params[parameter(names[k])] = given.keyword_values[k];
  CallFrame frame;
  // A pointer into the stack, which move_frames shifts along with those of the other frames.
  frame.locals = params;
  frame.closure = callee;
  frame.quick = &quick_[callee->function];
  frames_.push_back(frame);
  return true;
}

bool VM::fail_not_callable(std::uint32_t depth, Failure* failure) {
  fail(failure, kFailNotCallable, quoted_text(peek(depth)) + " is not callable");
  return false;
}


// Without a receiver, id names a builtin, otherwise a value method. A given row takes the shorter
// way, but not when there are keywords.
bool VM::call_copied(std::uint16_t id, const Value* receiver, std::uint32_t argc,
                     std::uint32_t kwc, const std::string* names, Failure* failure,
                     const MethodRow* row) {
  const std::uint32_t n = argc + kwc;
  const CopiedArgs copy(stack_, n);
  // The arguments and the callee leave before the call, so the pushed result lands in the callee's
  // slot: callee, a, b become one value.
  stack_.end_at(stack_.end() - n - 1);
  const CallArgs args = copy.view(argc, kwc, names);
  Value out;
  const bool ok = !receiver ? call_builtin(id, args, &out, failure)
                  : row && kwc == 0
                      ? run_value_method(*this, *row, id, *receiver, args, &out, failure)
                      : call_method(id, *receiver, args, &out, failure);
  if (!ok) return fail_at_caller(*this, failure);
  push(out);
  return true;
}

// Tries the direct function on the stacked values first; when that declines, the host gets copies
// of the same values.
inline bool VM::run_native_call(std::int32_t row_id, const NativeIds& ids, const Value& receiver,
                                std::uint32_t argc, std::uint32_t kwc, const std::string* names,
                                Failure* failure) {
  const std::uint32_t n = argc + kwc;
  const auto& rows = engine_names_.rows();
  if (row_id >= 0 && static_cast<std::size_t>(row_id) < rows.size()) {
    const EngineName& row = rows[static_cast<std::size_t>(row_id)];
    // The limits apply to positional arguments; keywords are not counted. A row id outside the
    // table skips this test.
    if ((row.flags & kAnyArgs) == 0 && (argc < row.min_args || argc > row.max_args)) [[unlikely]]
      return fail_native_arguments(row_id, argc, n, failure);
  }
  // A direct function finds a method's receiver in the callee's slot.
  Value* const callee_slot = stack_.end() - n - 1;
  // A bound method object in the slot differs from its receiver, so such a call goes to the host
  // unless the receiver is None.
  const bool in_place =
      receiver.is_none() || (receiver.tag == callee_slot->tag && receiver.bits == callee_slot->bits);
  if (in_place && (kwc == 0 ? call_direct(row_id, callee_slot, argc)
                             : call_direct_keywords(row_id, callee_slot, argc, kwc, names))) {
    // Drops n values and not n + 1, because the callee's slot stays as the result.
    stack_.end_at(stack_.end() - n);
    return true;
  }
  const CopiedArgs copy(stack_, n);
  NativeCall call;
  call.receiver = receiver;
  call.args = copy.view(argc, kwc, names);
  Value out;
  std::string message;
  ++host_epoch_;
  // Without a host this fails with an empty message, which fail_native_call turns into the row's
  // name and "failed".
  const bool ok = host_ && host_->dispatch_builtin(ids, row_id, call, &out, &message);
  // The end is read again here, since a callback may have moved the stack during the call.
  stack_.end_at(stack_.end() - n - 1);
  if (!ok) [[unlikely]]
    return fail_native_call(row_id, std::move(message), failure);
  push(out);
  return true;
}

bool VM::call_native(std::int32_t row_id, const NativeIds& ids, const Value& receiver,
                     std::uint32_t argc, std::uint32_t kwc, const std::string* names,
                     Failure* failure) {
  return run_native_call(row_id, ids, receiver, argc, kwc, names, failure);
}

bool VM::call_native_object(const NativeObject& native, std::uint32_t argc, std::uint32_t kwc,
                            const std::string* names, Failure* failure) {
  const auto& rows = engine_names_.rows();
  if (native.id < 0 || static_cast<std::size_t>(native.id) >= rows.size()) [[unlikely]]
    return fail_not_callable(argc + kwc, failure);
  const EngineName& row = rows[static_cast<std::size_t>(native.id)];
  NativeIds ids = kNoNativeIds;
  if (row.owner != kScopeGlobal) ids = {native.a1, native.a0, -1, native.a2, -1};
  // None as the receiver passes the in-place test, so a direct function finds the native object
  // itself in the callee's slot.
  return run_native_call(native.id, ids, Value{}, argc, kwc, names, failure);
}

std::string VM::native_row_name(std::int32_t row_id) const {
  const auto& rows = engine_names_.rows();
  const bool known = row_id >= 0 && static_cast<std::size_t>(row_id) < rows.size();
  return known ? std::string(rows[static_cast<std::size_t>(row_id)].name) : std::string("?");
}

// The caller must have checked row_id. The stack is cut by n, which includes keywords, while the
// text reports argc: "takes 1 to 3 arguments, got 4".
bool VM::fail_native_arguments(std::int32_t row_id, std::uint32_t argc, std::uint32_t n,
                               Failure* failure) {
  const EngineName& row = engine_names_.rows()[static_cast<std::size_t>(row_id)];
  stack_.resize(stack_.size() - n - 1);
  std::string message = native_row_name(row_id) + " takes " + decimal_text(row.min_args);
  if (row.min_args != row.max_args) message += " to " + decimal_text(row.max_args);
  fail(failure, kFailType, message + " arguments, got " + decimal_text(argc));
  return false;
}

bool VM::fail_native_call(std::int32_t row_id, std::string message, Failure* failure) {
  // The host's flag chooses between the two kinds; without a host it is kFailType.
  const bool value_error = host_ && host_->take_flag();
  fail(failure, value_error ? kFailValue : kFailType,
       message.empty() ? native_row_name(row_id) + " failed" : std::move(message));
  return false;
}

// Looks in order at a native object's members, the functions of an engine value's type, the
// methods of str, list, dict and tuple, and last the engine functions of the entity or global
// scope. A miss in one falls through to the next.
bool VM::resolve_method(std::uint32_t name, std::uint32_t argc, Failure* failure,
                        bool* handled) {
  *handled = false;
  // A reference into the stack, which a call may move; it is written below before any call is
  // made.
  Value& slot = peek(argc);
  const Value receiver = slot;
  const std::string& text = string_at(name);
  HeapObject* o = receiver.object();
  const auto& rows = engine_names_.rows();

  if (o && o->kind == ObjectKind::native) {
    // Called as its bound function would be, without making one.
    const auto* native = static_cast<NativeObject*>(o);
    const int member = native_function(*native, name);
    if (member >= 0) {
      *handled = true;
      return call_native_member(*native, member, argc, failure);
    }
  }
  if (o && o->kind == ObjectKind::engine_value) {
    const std::int32_t type = static_cast<EngineValueObject*>(o)->type;
    if (type >= 0 && static_cast<std::size_t>(type) < rows.size()) {
      const std::uint8_t scope = rows[static_cast<std::size_t>(type)].value_type;
      // A type whose value_type is the global scope has no functions of its own, so the search is
      // skipped.
      const int row = scope != kScopeGlobal ? engine_names_.find_in(scope, text) : -1;
      if (row >= 0) {
        *handled = true;
        return call_native(row, {row, -1, -1, -1, -1}, receiver, argc, 0, nullptr, failure);
      }
    }
  }
  if (o && (o->kind == ObjectKind::str || o->kind == ObjectKind::list ||
            o->kind == ObjectKind::dict || o->kind == ObjectKind::tuple)) {
    // The id is kept per name, so its text is looked up once. It says nothing of the receiver's
    // kind, which has_method tests each time.
    std::uint16_t& id = method_ids_[name];
    if (id == kMethodNotLookedUp) id = find_method_id(text);
    if (id != kNoMethod && has_method(o, id)) {
      // One method object serves every value method call: nothing is made.
      call_method_object_->receiver = receiver;
      call_method_object_->method = id;
      call_method_object_->flag = 0;
      // The shared method object replaces the receiver as callee, and handled stays false, so
      // op_call goes on to call_stacked.
      slot = Value::from_object(call_method_object_);
      return true;
    }
  }
  const std::uint8_t scope = receiver.is_entity() ? kScopeEntity : kScopeGlobal;
  const int row = engine_names_.find_in(scope, text);
  // Rows of other kinds can share the scope; a name that finds one of those ends in the failure
  // below.
  if (row >= 0 && rows[static_cast<std::size_t>(row)].kind == kEngineFunction) {
    *handled = true;
    return call_native(row, {row, -1, -1, -1, -1}, receiver, argc, 0, nullptr, failure);
  }
  fail(failure, kFailAttribute, quoted_text(receiver) + " has no method '" + text + "'");
  return false;
}

}  // namespace kelto_script
