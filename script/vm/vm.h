// VM stage: runs a verified Program over values, the heap and the frame arena,
// reaching the engine only through its Host; builtins are called from here.
//
// One running instance of a compiled script program: its globals, constants,
// operand stack, locals, call frames, heap and printed lines, and the only
// way into script code (call, call_by_name, run_modules).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "script/vm/call_binding.h"
#include "script/vm/engine_names.h"
#include "script/vm/heap/heap.h"
#include "script/vm/heap/heap_objects.h"
#include "script/compiler/opcode.h"
#include "script/compiler/program.h"
#include "script/vm/quick/quick_code.h"
#include "script/vm/heap/scratch_blocks.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/values/value.h"
#include "script/vm/values/value_stack.h"
#include "script/vm/values/value_walk.h"

namespace kelto_script {

class Host;
struct DirectRow;
struct MethodRow;
struct RunResult;

// An engine names row followed by its four handle fields, or five times -1
// for a plain engine global.
using NativeIds = std::array<std::int32_t, 5>;
inline constexpr NativeIds kNoNativeIds = {-1, -1, -1, -1, -1};

// Call frames the VM makes room for: the deepest call and one more.
inline constexpr std::size_t kMaxCallDepthRoom = 129;

// A frame's pc when the quick loop called out of it and left its place to
// be read off `resume` (the quick instruction after the call).
inline constexpr std::uint32_t kPcAtResume = 0xFFFFFFFFu;

// One active call. Its locals stand on the operand stack right above its
// callee slot (the arguments bound where they were pushed), its own
// operands above them; a return leaves the value in the callee slot.
struct CallFrame {
  FunctionObject* closure = nullptr;  // null for calls made by name
  std::uint32_t ip = 0;           // next instruction
  std::uint32_t pc = 0;           // the instruction being run, or kPcAtResume
  const QuickCode* quick = nullptr;   // the function's form for the loop, made of its code
  // Where the quick loop goes on in this frame when the call it made
  // returns; set by the quick loop before each call it makes.
  const QuickInstr* resume = nullptr;
  // The first local, in the stack above the callee slot; moved with it.
  Value* locals = nullptr;

  // The function's bytecode, which its quick form was made of.
  const FunctionCode& function() const { return *quick->function; }
};

// Where a frame stands: its pc, and its pc and next instruction written
// back, for a frame the quick loop called out of (a call covers one
// bytecode instruction, the one before `resume`).
inline std::uint32_t frame_pc(const CallFrame& frame) {
  if (frame.pc != kPcAtResume) return frame.pc;
  return frame.quick->start[static_cast<std::size_t>(frame.resume - frame.quick->code.data()) - 1];
}
inline void settle_frame(CallFrame& frame) {
  if (frame.pc != kPcAtResume) return;
  const auto next = static_cast<std::size_t>(frame.resume - frame.quick->code.data());
  frame.pc = frame.quick->start[next - 1];
  frame.ip = frame.quick->start[next];
}

// The call stack: room for the deepest call made once, so frames never
// move and a push or a pop is a pointer step.
class FrameStack {
 public:
  FrameStack() = default;
  FrameStack(const FrameStack&) = delete;
  FrameStack& operator=(const FrameStack&) = delete;

  CallFrame* data() { return frames_; }
  const CallFrame* data() const { return frames_; }
  CallFrame* begin() { return frames_; }
  CallFrame* end() { return top_; }
  const CallFrame* begin() const { return frames_; }
  const CallFrame* end() const { return top_; }
  std::size_t size() const { return static_cast<std::size_t>(top_ - frames_); }
  bool empty() const { return top_ == frames_; }
  CallFrame& operator[](std::size_t i) { return frames_[i]; }
  const CallFrame& operator[](std::size_t i) const { return frames_[i]; }
  CallFrame& back() { return top_[-1]; }
  const CallFrame& back() const { return top_[-1]; }

  // The caller keeps the depth within its room (kMaxCallDepth).
  void push_back(const CallFrame& frame) { *top_++ = frame; }
  // The new top, its fields left as they were: the caller sets them all.
  CallFrame& push_uninitialised() { return *top_++; }
  void pop_back() { --top_; }
  // The frames below `end` are the stack: a pop or push of the loop's own.
  void end_at(CallFrame* end) { top_ = end; }
  void resize(std::size_t n) { top_ = frames_ + n; }
  // The end no call may push past: the frames of the deepest calls fill it.
  const CallFrame* full() const { return full_; }

 private:
  CallFrame frames_[kMaxCallDepthRoom];
  CallFrame* top_ = frames_;
  // Kept beside the top, so that a call compares the two as they stand.
  const CallFrame* const full_ = frames_ + (kMaxCallDepthRoom - 1);
};

// One frame of a failure's traceback.
struct TraceEntry {
  std::string function;
  std::string module;  // empty when the index is out of range
  std::int32_t line = 0;
  std::vector<std::pair<std::string, std::string>> locals;  // (name, value text), slot order
  std::int32_t column = 0;  // of the instruction the frame was at
};

struct SourceLocation {
  std::uint32_t pc = 0;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

// One active call frame described for the runtime and the session.
struct FrameInfo {
  std::string function;
  std::string source;
  std::int32_t line = 0;
};

// Limits that keep a script from hanging or exhausting the program; both
// are generous by default.
struct VMLimits {
  // Instructions one outermost call may run before it fails; work inside
  // builtins is charged to it as well.
  std::uint64_t instruction_budget = 200'000'000;
  // Bytes of the frame arena and the kept objects together; texts made of
  // values stop at what is left. Filling it costs its pages' first touch,
  // which must stay well within a second even where page faults are dear.
  std::uint64_t frame_bytes = 64ull << 20;
};

// The failure kinds (Python's exception words by failure_kind_name).
inline constexpr std::uint8_t kFailNone = 0;
inline constexpr std::uint8_t kFailType = 1;
inline constexpr std::uint8_t kFailName = 2;
inline constexpr std::uint8_t kFailIndex = 3;
inline constexpr std::uint8_t kFailKey = 4;
inline constexpr std::uint8_t kFailValue = 5;
inline constexpr std::uint8_t kFailAttribute = 6;
inline constexpr std::uint8_t kFailZeroDivision = 7;
inline constexpr std::uint8_t kFailNotCallable = 8;
inline constexpr std::uint8_t kFailArguments = 9;
inline constexpr std::uint8_t kFailAssertion = 10;
inline constexpr std::uint8_t kFailError = 11;
inline constexpr std::uint8_t kFailRecursion = 12;
inline constexpr std::uint8_t kFailMemory = 13;
inline constexpr std::uint8_t kFailNotImplemented = 14;
inline constexpr std::uint8_t kFailOverflow = 15;

inline constexpr std::uint32_t kMaxCallDepth = 128;
static_assert(kMaxCallDepthRoom == kMaxCallDepth + 1);
inline constexpr std::uint32_t kBuiltinCount = 40;
inline constexpr std::uint32_t kNoString = 0xFFFFFFFFu;
inline constexpr std::uint16_t kMethodNotLookedUp = 0xFFFE;
inline constexpr std::uint16_t kNoMethod = 0xFFFF;
inline constexpr const char* kFrameBudgetExhausted = "frame budget exhausted";
// Bytes one frame may print, and the line that says the rest was dropped.
inline constexpr std::size_t kPrintedBytesPerFrame = 1 << 20;
inline constexpr const char* kPrintedOutputCut =
    "(printed output cut: a frame may print at most 1 MB; the rest of this frame's output is dropped)";
// Steps a builtin call pays for being called, beyond its own work.
inline constexpr std::uint64_t kBuiltinCallSteps = 8;
// Bytes a builtin copies or writes for one step of the budget.
inline constexpr std::uint64_t kBytesPerStep = 16;
// Bytes a substring search scans for one step: a search tries the needle
// at every place, several times the cost of a copy.
inline constexpr std::uint64_t kSearchedBytesPerStep = 1;
// Steps for one item a builtin reads in place or collects: an item is 16
// bytes, and a list larger than the caches streams them from memory at the
// time of a few instructions each.
inline constexpr std::uint64_t kStepsPerItemRead = 2;
// Steps for one item a builtin compares with a value (count, index, in):
// a comparison goes through the value protocol, not a bare load.
inline constexpr std::uint64_t kStepsPerItemCompared = 8;
// Bytes of a value's text that a failure message or a traceback local quotes.
inline constexpr std::size_t kQuotedTextBytes = 200;
// Cuts a text a failure message quotes after kQuotedTextBytes, with "…".
void cut_quoted_text(std::string& text);

const char* failure_kind_name(std::uint8_t kind);
const char* tune_result_text(int result);
// "nil", "bool", ... "ref" by tag; "?" for any other.
const char* tag_word(ValueTag tag);
// The line-table entry that covers pc; the function's first line before any.
SourceLocation location_of(const FunctionCode& function, std::uint32_t pc);
// An int in decimal, "-" before a negative one.
std::string decimal_text(std::int64_t n);

// The engine names rows of the engine value types the VM makes and tests;
// -1 when the table lacks the name.
struct EngineTypeIds {
  std::int32_t button = -1;
  std::int32_t tile_hit = -1;
  std::int32_t float_buffer = -1;
  std::int32_t int_buffer = -1;
  std::int32_t color = -1;
  std::int32_t vector2 = -1;
  std::int32_t vector2i = -1;
  std::int32_t vector3 = -1;
  std::int32_t vector3i = -1;
  std::int32_t vector4 = -1;
  std::int32_t vector4i = -1;
};

// The components of an engine vector or colour value.
struct VectorView {
  unsigned char* data = nullptr;  // 32-bit floats or ints
  std::uint32_t components = 0;
  std::int32_t type = -1;
  bool integer = false;
  bool colour = false;
};

class VM {
 public:
  struct Failure {
    std::uint8_t kind = kFailNone;
    std::string message;
    std::vector<TraceEntry> trace;  // innermost frame first
  };

  // The arguments of a builtin, method or native call: views of Values the
  // caller keeps alive for the call.
  struct CallArgs {
    const Value* positional = nullptr;
    std::uint32_t count = 0;
    const std::string* keyword_names = nullptr;
    const Value* keyword_values = nullptr;
    std::uint32_t keyword_count = 0;

    // The first keyword whose name has exactly these bytes, or null.
    const Value* find_keyword(std::string_view name) const {
      for (std::uint32_t i = 0; i < keyword_count; ++i)
        if (keyword_names[i] == name) return &keyword_values[i];
      return nullptr;
    }
  };

  // Runs before every instruction while set; answering true stops the run
  // there, and the result comes back interrupted.
  using StepObserver = bool (*)(void* user, const VM& vm);
  // Sees one module value: a global whose name holds a "." (module.name);
  // name and value are valid during the call only.
  using ModuleValueVisitor = void (*)(void* user, const std::string& name, const Value& value);

  // The program must outlive the VM. The runtime passes 0x100000 bytes.
  VM(const Program& program, std::uint64_t block_size, VMLimits limits = {});
  ~VM();
  VM(const VM&) = delete;
  VM& operator=(const VM&) = delete;

  const Program& program() const { return *program_; }
  // Whoever is handed the host may change the world, so handing it out
  // ends every component row a view keeps (host_epoch_).
  Host* host() const {
    ++host_epoch_;
    return host_;
  }
  bool has_host() const { return host_ != nullptr; }
  void set_host(Host* host);
  const EngineNames& engine_names() const { return engine_names_; }
  const EngineTypeIds& engine_types() const { return engine_types_; }
  const VMLimits& limits() const { return limits_; }
  void set_limits(const VMLimits& limits);
  void set_step_observer(StepObserver observer, void* user);

  // ---- Calls ----
  RunResult call(std::uint32_t function, const std::vector<Value>& args, FunctionObject* closure);
  RunResult call(std::uint32_t function, const Value* args, std::uint32_t count,
                 FunctionObject* closure);
  RunResult call_by_name(std::string_view name, const std::vector<Value>& args);
  RunResult run_modules();
  // A script function called back by a builtin (sort keys, map): its value
  // into *out, or false with the failure.
  bool call_key(const Value& function, const std::vector<Value>& args, Value* out,
                Failure* failure) {
    return call_key(function, args.data(), static_cast<std::uint32_t>(args.size()), out, failure);
  }
  bool call_key(const Value& function, const Value* args, std::uint32_t count, Value* out,
                Failure* failure);
  // The result of a call that the C++ library's allocation failure ended.
  RunResult allocation_failure();
  void push_frame(std::uint32_t function, const Value* args, std::uint32_t count);
  // Runs until the call stack holds entry_depth frames again.
  RunResult dispatch(std::uint64_t entry_depth);
  // The loop's update_attr_product and update_attr_sum at ip, out of its
  // way: the instruction to go on at, or null where the kept read's way
  // must run it.
  const QuickInstr* update_attribute(const QuickInstr* ip, const Value* locals, const Value* constants);
  // The same, one bytecode instruction at a time through the handlers, with
  // the step observer asked before each: for observed runs and for code
  // that did not verify.
  void dispatch_exact(std::uint64_t entry_depth, RunResult& result);

  // ---- Failures ----
  // Kind, message and a snapshot of the call stack with each frame's locals.
  void fail(Failure* failure, std::uint8_t kind, std::string message);
  // The failure of a call that ran out of its instruction budget.
  void fail_budget(Failure* failure);
  // The one way work pays the instruction budget: `units` steps, false
  // when fewer were left (nothing is left then). Lookups that cannot report
  // pay through it too: whoever checks next (the loop, a builtin's item
  // loop, a walk) fails once nothing is left.
  bool pay_steps(std::uint64_t units) const {
    const bool paid = units <= steps_left_;
    steps_left_ = paid ? steps_left_ - units : 0;
    return paid;
  }
  // Work done inside a builtin, paid as above; false, with the budget's
  // failure, once it is spent.
  bool charge(std::uint64_t units, Failure* failure);
  // The same for bytes searched, copied or written (kBytesPerStep a step).
  bool charge_bytes(std::uint64_t bytes, Failure* failure) {
    return charge(bytes / kBytesPerStep, failure);
  }
  bool steps_spent() const { return steps_left_ == 0; }
  // A container store that failed: the budget's failure when the steps ran
  // out on the way, else "frame budget exhausted".
  bool fail_store(Failure* failure);
  // A problem that does not stop the script: the message and the call
  // stack, as one console line through the host.
  void print_traceback(std::string_view message);
  // The same for a warning about an entity that isn't there, which says so
  // when the entity was destroyed earlier in this frame.
  void print_gone_entity(std::string message, std::uint64_t entity);

  // ---- Globals and tune settings ----
  Value get_global(std::string_view name) const;
  bool has_global(std::string_view name) const;
  // Stores a persistent copy of the value and releases the old one; false,
  // with the old value kept, when the budget cannot hold the copy.
  bool set_global(std::string_view name, const Value& value);
  // Unbinds a global and releases its value; false when there is none.
  bool delete_global(std::string_view name);
  // The global's slot, or null; for the name opcodes.
  Value* find_global(std::string_view name);
  // The slot of the global named by a program string, or null, remembered
  // for that string so the loop finds it again without hashing the name.
  Value* global_slot(std::uint32_t name);
  // Stores a persistent copy of the value in a global's slot and releases
  // the old one (set_global once the slot is found); false, with the slot
  // unchanged, when the value cannot be kept.
  bool store_in_global(Value* slot, const Value& value);
  // Remembers the engine function or module a program string names, once a
  // read of that name found no global, for the loop to read again at once;
  // forgotten once a global is made (a global of the name comes first).
  void remember_native(std::uint32_t name, const Value& native);
  int set_tune(std::string_view name, const Value& value);
  // The module values in the globals' own order, built-in functions, types
  // and methods left out.
  void for_each_module_value(ModuleValueVisitor visitor, void* user) const;

  // ---- Display texts ----
  // Every text made of values stays within the budget: past the room left
  // it is cut (one byte over, so that no str can be made of it).
  std::string value_text(const Value& v);
  std::string value_repr(const Value& v);
  // The bytes a text of values may still take: the budget's room and one.
  std::size_t text_room() const;
  // Appends the value's text (its repr when quoted) to out, which stops
  // growing at `limit` bytes.
  void append_value_text(std::string& out, const Value& v, bool quoted, std::size_t limit);
  // The texts that failure messages and traceback locals quote: cut after
  // kQuotedTextBytes with "…".
  std::string quoted_text(const Value& v);
  std::string quoted_repr(const Value& v);
  // The value walks that write text stop once out passes the current limit.
  bool text_full(const std::string& out) const { return out.size() > text_limit_; }
  // A text buffer kept between formattings so that they need not allocate;
  // lent to one at a time through BorrowedText (value_format.h).
  std::string& text_scratch() { return text_scratch_; }

  // ---- Objects (null when memory runs out) ----
  StrObject* new_str_object(const char* data, std::uint32_t length, bool persistent);
  BytesObject* new_bytes_object(const void* data, std::uint32_t length, bool persistent);
  ListObject* new_list_object(std::uint32_t capacity, bool persistent);
  TupleObject* new_tuple_object(std::uint32_t count, bool persistent);
  // A frame tuple of copies of `count` values, which are not cleared first.
  TupleObject* new_tuple_of(const Value* items, std::uint32_t count);
  // A frame tuple of `count` items left for the caller to write, every one,
  // before anything else may look: a query's thousands are written once.
  TupleObject* new_tuple_to_fill(std::uint32_t count);
  DictObject* new_dict_object(std::uint32_t capacity, bool persistent);
  DictObject* new_set_object(std::uint32_t capacity, bool persistent);
  FunctionObject* new_function_object(std::uint32_t function, std::uint16_t captures,
                                      std::uint16_t defaults, bool persistent);
  RangeObject* new_range_object(std::int64_t start, std::int64_t stop, std::int64_t step,
                                bool persistent);
  IteratorObject* new_iterator_object(const Value& iterated, bool persistent);
  BuiltinObject* new_builtin_object(std::uint32_t builtin, bool persistent);
  SliceObject* new_slice_object(const Value& start, const Value& stop, const Value& step,
                                bool persistent);
  ComponentObject* new_component_object(std::uint64_t entity, std::uint16_t component,
                                        bool persistent);
  NativeObject* new_native_object(std::uint32_t name, bool persistent);
  MethodObject* new_method_object(const Value& receiver, std::uint16_t method, bool persistent);
  EngineValueObject* new_engine_value_object(std::int32_t type, std::uint32_t length,
                                             bool persistent);
  StrObject* new_static_str(const char* data, std::uint32_t length);
  StrObject* make_int_text(std::uint32_t n);
  TupleObject* new_static_tuple(std::uint32_t count);

  // ---- Containers (values stored as given; see dict_store) ----
  bool list_append(ListObject* list, const Value& v);
  bool dict_set(DictObject* dict, const Value& key, const Value& value);
  bool dict_get(const DictObject* dict, const Value& key, Value* out) const;
  bool dict_remove(DictObject* dict, const Value& key, Value* key_out, Value* value_out);
  void dict_clear(DictObject* dict);
  bool dict_resize(DictObject* dict, std::uint32_t capacity);
  // The store of a script into a dict or set (value None for a set): for a
  // persistent container the value is persisted and, only when the key is
  // new, the key too; a replaced value is released. Inline: a
  // comprehension stores every item through it.
  bool dict_store(DictObject* dict, const Value& key, const Value& value) {
    return dict->persistent() ? dict_store_kept(dict, key, value) : dict_set(dict, key, value);
  }
  bool dict_store_kept(DictObject* dict, const Value& key, const Value& value);
  // Appends to a list, persisting the value first when the list is persistent.
  bool list_store(ListObject* list, const Value& v);
  // The store of a comprehension or an argument spread into the list or set
  // being filled (list_store, or dict_store with None); nothing for any other
  // target. False when memory runs out.
  bool fill_container(const Value& target, const Value& v);
  bool iterator_next(IteratorObject* iterator, Value* out, bool* not_iterable);
  // After iterator_next gave nothing: whether the step stopped short of the
  // end, as a str's does when its character cannot be made (out of memory).
  bool iterator_stalled(const IteratorObject* iterator) const;

  // ---- Lifetime ----
  // The persistent copy of a value, one copy per object it holds (so its
  // sharing and cycles are kept); None when the copy ran past the budget,
  // which the next memory failure reported, or keep_refused, then names
  // instead.
  Value persist(const Value& v);
  bool kept_whole() const { return keep_refusal_ == WalkEnd::done; }
  // Reports why the last persist gave None; false when it did not.
  bool keep_refused(Failure* failure);
  // persist, whole or not at all: false (nothing kept) when the value cannot
  // be kept or the budget refused a piece of the copy.
  bool persist_whole(const Value& v, Value* kept);
  void release(const Value& v);
  void drain_releases();
  void free_object(HeapObject* object);
  // The runtime's end of frame: frame objects are gone, queued objects freed,
  // the loop scratch emptied.
  void end_frame();
  Heap& heap() { return heap_; }

  // ---- Value protocol (defined with the value protocol) ----
  bool truthy(const Value& v);
  int compare_order(const Value& a, const Value& b, Failure* failure);
  // Python's == for the operators: values that hold themselves and cannot
  // be told apart fail, as does a walk past the instruction budget.
  bool equal_values(const Value& a, const Value& b, bool* equal, Failure* failure);
  // The instruction budget as walks over values pay it, one unit per
  // container entered; walk_ended turns how a walk ended into the failure.
  WalkBudget walk_budget();
  bool walk_ended(WalkEnd end, Failure* failure);
  // The blocks the walks' work stacks reuse; the quick loop's walks, which
  // see the VM const, take them too.
  ScratchBlocks* walk_scratch() const { return &scratch_blocks_; }
  // The items of an iterable, within the budget's room and paid per item.
  bool collect_items(const Value& v, std::vector<Value>& items, Failure* failure);
  // collect_items without the copy for a list or tuple, whose own items are
  // seen in place (capped and paid the same); any other iterable is
  // collected into the empty `held` and seen there. The view lasts while
  // no script code runs.
  bool view_items(const Value& v, std::vector<Value>& held, std::span<const Value>* items,
                  Failure* failure);
  // Items a builtin holds in collections while it collects more (zip, map):
  // they count against the room of the next collection.
  std::uint64_t& items_held() { return items_held_; }
  bool call_value(const Value& callee, const Value* args, std::uint32_t count, Value* out,
                  Failure* failure);
  bool make_str(const char* data, std::size_t length, Value* out, Failure* failure);
  // Defined with the number operations.
  bool all_keys_in(const DictObject* a, const DictObject* b) const;

  // ---- The % operator with a str on the left (defined with that formatting) ----
  bool format_percent(const Value& format, const Value& args, Value* out, Failure* failure);

  // ---- Sorting (defined with the sort) ----
  // Orders the items by compare_order, through key (null or None: the items
  // themselves), in reverse when asked; equal keys keep their input order.
  // On failure the items are as they were.
  bool sort_values(std::vector<Value>& items, const Value* key, bool reverse, Failure* failure);

  // ---- Builtins, methods and attributes (defined with those) ----
  bool call_builtin(std::uint16_t builtin, const CallArgs& args, Value* out, Failure* failure);
  bool call_method(std::uint16_t method, const Value& receiver, const CallArgs& args,
                   Value* out, Failure* failure);
  // The methods of str values (defined with the str methods): the call, the
  // frame list of new strs that split and splitlines return, and the
  // case-mapped texts.
  bool call_str_method(std::uint16_t method, const Value& receiver, const CallArgs& args,
                       Value* out, Failure* failure);
  bool make_str_list(const std::vector<std::string_view>& pieces, Value* out, Failure* failure);
  bool upper_text(std::string_view text, Value* out, Failure* failure);
  bool lower_text(std::string_view text, Value* out, Failure* failure);
  bool swapcase_text(std::string_view text, Value* out, Failure* failure);
  bool title_text(std::string_view text, Value* out, Failure* failure);
  bool get_attribute(const Value& object, const std::string& name, Value* out,
                     Failure* failure);
  bool set_attribute(const Value& object, const std::string& name, const Value& value,
                     Failure* failure);
  // get_attribute for hasattr and getattr with a default: a refusal carries
  // its kind and message but no traceback, which nobody would read.
  bool probe_attribute(const Value& object, const std::string& name, Value* out,
                       Failure* failure);
  bool probing() const { return probing_; }
  // False when a kept function cannot keep the value (fail_store says why).
  bool rebind_upvalue(std::uint8_t function_slot, std::uint8_t capture, std::uint8_t value_slot);

  // ---- Services for the loop and the engine bindings ----
  const std::vector<std::string>& keyword_names(std::uint32_t constant);
  // The same names as indices of the program's names (kNoString for one
  // that is none), which a call compares with its callee's parameters.
  const std::vector<std::uint32_t>& keyword_ids(std::uint32_t constant);
  std::uint32_t find_string(std::string_view text) const;
  bool is_function_prefix(std::string_view dotted) const;
  // The text of a program string; empty when the index is out of range.
  const std::string& string_at(std::uint32_t index) const;
  Value intern_native(std::int32_t id, std::int32_t a0, std::int32_t a1, std::int32_t a2,
                      std::int32_t a3);
  // A reference in the frame's memory, None when that is exhausted: what
  // names one entity's things is made afresh for each read, so a game that
  // makes many entities does not pile references up.
  Value frame_native(std::int32_t id, std::int32_t a0, std::int32_t a1, std::int32_t a2,
                     std::int32_t a3);
  // A reference reached from `parent`: in the frame's memory when `parent`
  // is, else interned.
  Value derived_native(const NativeObject* parent, std::int32_t id, std::int32_t a0,
                       std::int32_t a1, std::int32_t a2, std::int32_t a3);
  Value native_child(const NativeObject* native, std::int32_t i);
  bool native_length(const NativeObject* native, std::uint32_t* out);
  bool vector_view(const Value& v, VectorView* view) const;
  // A full FloatBuffer or IntBuffer (by `type`) of `count` numbers.
  Value new_number_buffer(std::int32_t type, std::uint32_t count, bool to_int,
                          const float* floats);
  Value new_tile_hit(std::int32_t a, std::int32_t b, std::int32_t c);
  // The method id cached for a program string used as a method name.
  std::uint16_t& method_id_cache(std::uint32_t name) { return method_ids_[name]; }
  // The host's attribute slot of the entity attribute a program string
  // names (Host::attribute_slot), looked up once; -1 for none or no host.
  [[gnu::always_inline]] int attribute_slot(std::uint32_t name) {
    if (name >= name_count_) return -1;
    const std::int8_t slot = attribute_slots_[name];
    return slot != kSlotNotLookedUp ? slot : look_up_attribute_slot(name);
  }
  // The field a program string names on a component view by index (flag
  // 0), as component_field_index finds it, looked up once per name and
  // component; -1 for none.
  // The engine function row a program string names as a method of a native
  // engine object (math.sin, a mesh's method), looked up once per name and
  // receiver row; -1 for none.
  int native_function(const NativeObject& native, std::uint32_t name) {
    if (name >= native_functions_.size()) return -1;
    const NativeMember cached = native_functions_[name];
    if (cached.receiver == native.id && cached.receiver >= 0) return cached.member;
    return look_up_native_function(native, name);
  }
  // The engine function of `row` run from the stack by the host's direct
  // function, its result over callee_slot; false (nothing changed) when it
  // has none or it does not answer this call. Defined in host.h.
  [[gnu::always_inline]] inline bool call_direct(std::int32_t row, Value* callee_slot,
                                                 std::uint32_t argc);
  // The same for a call of kwc keywords, named by names, after argc arguments.
  [[gnu::always_inline]] inline bool call_direct_keywords(std::int32_t row, Value* callee_slot, std::uint32_t argc,
                                                          std::uint32_t kwc, const std::string* names);
  // The engine function row a program string names as a method of an
  // entity (e.has), looked up once per name; -1 for none.
  int entity_function(std::uint32_t name) {
    if (name >= entity_functions_.size()) return -1;
    const std::int16_t cached = entity_functions_[name];
    return cached != kRowNotLookedUp ? cached : look_up_entity_function(name);
  }
  // Calls the engine function `member` of a native receiver standing below
  // its argc arguments, in place of the call's callee.
  bool call_native_member(const NativeObject& native, std::int32_t member, std::uint32_t argc,
                          Failure* failure);
  // Where a view's float field lies in its carrier's row (the row asked
  // for again once the host epoch has moved on); null when the host is to
  // answer: no row, a field of another kind, a view of a gone carrier.
  [[gnu::always_inline]] std::uint8_t* view_float_field(ComponentObject& view, int field) {
    if (view.row_epoch != host_epoch_) [[unlikely]]
      refresh_view_row(view);
    return view.row.float_at(field);
  }
  // Where an entity's float attribute of a slot lies, the entity's row
  // asked for when it is another entity's or the epoch has moved on; null
  // when the host is to answer.
  [[gnu::always_inline]] std::uint8_t* attribute_float(std::uint64_t entity, int slot) {
    if (entity != attribute_entity_ || attribute_epoch_ != host_epoch_) [[unlikely]]
      refresh_attribute_row(entity);
    return attribute_row_.float_at(slot);
  }
  // The host told of an entity's attribute written in place, unless it
  // said the entity needs no more telling. Defined in host.h.
  [[gnu::always_inline]] inline void tell_wrote_attribute(std::uint64_t entity, int slot);
  // A carrier's row of a declared component (Host::component_row), found
  // in the host's rows of every carrier where it keeps them, asked for once
  // an epoch; false for no carrier or no host.
  [[gnu::always_inline]] bool component_row_of(std::uint64_t entity, std::uint32_t component, ComponentRow* out) {
    if (component < component_rows_.size()) [[likely]] {
      const KeptComponentRows& kept = component_rows_[component];
      if (kept.epoch == host_epoch_ && kept.has) return kept.rows.row(entity, out);
    }
    return component_row_asked(entity, component, out);
  }
  // The view, made or made over, of the entity's component by index, with
  // the row the host gave for it.
  void make_view_over(ComponentObject& view, std::uint64_t entity, std::uint16_t component, const ComponentRow& row) {
    view.entity = entity;
    view.component = component;
    view.flag = 0;
    view.word = 0;
    view.row = row;
    view.row_epoch = host_epoch_;
  }
  // A new view of the entity's component, with the row the host gave for it.
  ComponentObject* new_view_with_row(std::uint64_t entity, std::uint16_t component, const ComponentRow& row) {
    ComponentObject* view = new_component_object(entity, component, false);
    if (view) make_view_over(*view, entity, component, row);
    return view;
  }
  [[gnu::always_inline]] int view_field(const ComponentObject& view, std::uint32_t name) {
    if (name >= name_count_) return -1;
    const std::uint32_t cached = view_fields_[name];
    if ((cached >> 8) == view.component + 1u) return static_cast<int>(cached & 0xFFu);
    return look_up_view_field(view, name);
  }

  // ---- Printed lines ----
  // Appends printed text; past kPrintedBytesPerFrame in one frame the line
  // kPrintedOutputCut ends the output until the next end of frame.
  void print_text(std::string_view text);
  // Bytes this frame may still print.
  std::size_t print_room() const;
  void reset_print_bound();
  void flush_print();
  const std::vector<std::string>& printed_lines() const { return printed_lines_; }
  // Low half: the module's string index; high half: the source line.
  const std::vector<std::uint64_t>& printed_locations() const { return printed_locations_; }
  void clear_printed_lines();

  // ---- Descriptions ----
  std::string describe_value(const Value& v) const;
  FrameInfo describe_frame(const CallFrame& frame) const;
  std::vector<FrameInfo> stack_trace() const;
  std::string engine_type_name(const Value& v) const;
  std::string function_signature(const Value& v) const;

  // ---- State the opcode handlers work on ----
  ValueStack& stack() { return stack_; }
  const FrameStack& frames() const { return frames_; }
  CallFrame& top_frame() { return frames_.back(); }
  Value* frame_locals() { return frames_.back().locals; }
  const std::vector<Value>& constants() const { return constants_; }
  // The one-char strs of the ASCII characters, made with the VM: a walk
  // over a str hands these out rather than a new str per char. None where
  // one could not be made.
  const Value& ascii_char(unsigned char c) const { return ascii_chars_[c & 0x7F]; }
  // The decimal str of an int from 0 to kIntTexts - 1, made the first time
  // it is asked for and kept with the VM as the one-char strs are: str() of
  // such an int hands it out rather than a new str. Null for any other int
  // or when it could not be made.
  static constexpr std::uint32_t kIntTexts = 1024;
  StrObject* int_text(std::int64_t n) {
    if (static_cast<std::uint64_t>(n) >= kIntTexts) return nullptr;
    StrObject* s = int_texts_[n];
    return s ? s : make_int_text(static_cast<std::uint32_t>(n));
  }
  // Keyword-name lists the loop makes, kept until the end of frame.
  std::deque<std::vector<std::string>>& loop_scratch() { return loop_scratch_; }

  void push(const Value& v) { stack_.push_back(v); }
  Value pop() {
    const Value v = stack_.back();
    stack_.pop_back();
    return v;
  }
  Value& top() { return stack_.back(); }
  // 0 is the top.
  Value& peek(std::size_t depth) { return stack_[stack_.size() - 1 - depth]; }

  // ---- Opcode handlers ----
  // The operator groups are defined in the vm_op_* files. Each runs one instruction whose opcode and little-endian operand are
  // given (the instruction pointer already stands after it): it pops its
  // operands and pushes its result, or fills `failure` through fail() and
  // answers false.
  using OpcodeHandler = bool (VM::*)(Opcode op, std::uint32_t operand, Failure* failure);
  // Arithmetic, bitwise and unary operators (add .. shift_right, negate, invert).
  bool op_arithmetic(Opcode op, std::uint32_t operand, Failure* failure);
  // compare_eq .. compare_not_in.
  bool op_compare(Opcode op, std::uint32_t operand, Failure* failure);
  // get_iter, for_iter_next (jumps with jump_by at the end), unpack_sequence, unpack_star.
  bool op_iterate(Opcode op, std::uint32_t operand, Failure* failure);
  // build_*, format_value, format_dynamic, convert_value, list_append, set_add,
  // dict_insert, list_extend, dict_merge.
  bool op_build(Opcode op, std::uint32_t operand, Failure* failure);
  // format_value, format_dynamic and convert_value, which op_build hands on
  // (defined in vm_op_format.cpp).
  bool op_format(Opcode op, std::uint32_t operand, Failure* failure);
  // load_*/store_*/delete_* of constants, locals, globals, upvalues,
  // attributes, subscripts and components, and has_component.
  bool op_name(Opcode op, std::uint32_t operand, Failure* failure);
  // load_index, store_index and delete_index, which op_name hands on
  // (defined in vm_op_subscript.cpp).
  bool op_subscript(Opcode op, Failure* failure);
  // Moves the running frame's instruction pointer by a jump offset.
  void jump_by(std::int32_t offset) {
    frames_.back().ip = static_cast<std::uint32_t>(static_cast<std::int64_t>(frames_.back().ip) + offset);
  }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const;
  };
  // A native engine object is named by all five of its ids; a key packed
  // into fewer bits would hand one entity's object to another.
  struct NativeKey {
    std::int32_t ids[5];
    bool operator==(const NativeKey&) const = default;
  };
  struct NativeKeyHash {
    std::size_t operator()(const NativeKey& key) const;
  };

  // Handlers of the loop's own opcodes.
  bool op_control(Opcode op, std::uint32_t operand, Failure* failure);
  bool op_call(Opcode op, std::uint32_t operand, Failure* failure);
  bool op_return(Opcode op, std::uint32_t operand, Failure* failure);
  bool op_function(Opcode op, std::uint32_t operand, Failure* failure);
  bool op_unavailable(Opcode op, std::uint32_t operand, Failure* failure);
  static const OpcodeHandler kHandlers[kOpcodeCount];

  // The call paths shared by the call opcodes.
  bool call_stacked(std::uint32_t argc, std::uint32_t kwc, const std::string* names,
                    Failure* failure);
  bool call_script_function(FunctionObject* callee, std::uint32_t argc, std::uint32_t kwc,
                            const std::string* names, Failure* failure);
  // A builtin (no receiver) or a value method with the callee slot and its
  // arguments on the stack: the arguments are copied out and the slots cut
  // before the call, the result pushed after it. A method whose row the
  // caller found runs straight from it.
  bool call_copied(std::uint16_t id, const Value* receiver, std::uint32_t argc,
                   std::uint32_t kwc, const std::string* names, Failure* failure,
                   const MethodRow* row = nullptr);
  // A value method called by position with the row found for it, with its
  // receiver at `slot` and its arguments above it on the stack (whose end
  // is set): it runs on the arguments where they stand, as it calls no
  // script code and pushes nothing, and its result takes the slot. Inline
  // in script/builtins/methods.h, for the interpreter loop.
  inline bool call_row_method(const MethodRow& row, std::uint16_t method,
                              const Value& receiver, Value* slot, std::uint32_t argc,
                              Failure* failure);
  // The method id of a str, list, dict or tuple receiver's method named by a
  // program string once call_method has looked the name up; kNoMethod for
  // any other receiver, name or a name not looked up yet.
  std::uint16_t value_method(const Value& receiver, std::uint32_t name) const {
    const HeapObject* o = receiver.object();
    if (!o) return kNoMethod;
    const std::uint16_t id = method_ids_[name];
    return id < kMethodNotLookedUp && has_method(o, id) ? id : kNoMethod;
  }
  // The failure of a call whose callee, `depth` below the top, is none.
  [[gnu::noinline, gnu::cold]] bool fail_not_callable(std::uint32_t depth, Failure* failure);
  // An engine function or module value standing below its arguments.
  bool call_native_object(const NativeObject& native, std::uint32_t argc, std::uint32_t kwc,
                          const std::string* names, Failure* failure);
  bool call_native(std::int32_t row, const NativeIds& ids, const Value& receiver,
                   std::uint32_t argc, std::uint32_t kwc, const std::string* names,
                   Failure* failure);
  // call_native's body, inlined into call_native_object.
  [[gnu::always_inline]] inline bool run_native_call(std::int32_t row, const NativeIds& ids,
                                                     const Value& receiver, std::uint32_t argc,
                                                     std::uint32_t kwc, const std::string* names,
                                                     Failure* failure);
  // The failures of a native call, out of its way: an argument count its
  // row refuses (the callee and its n arguments still on the stack), and a
  // call the host refused with its message (empty: "<name> failed").
  [[gnu::noinline, gnu::cold]] bool fail_native_arguments(std::int32_t row, std::uint32_t argc,
                                                          std::uint32_t n, Failure* failure);
  [[gnu::noinline, gnu::cold]] bool fail_native_call(std::int32_t row, std::string message,
                                                     Failure* failure);
  // The engine names row's name, "?" for none.
  std::string native_row_name(std::int32_t row) const;
  bool spread_arguments(std::uint32_t flags, std::uint32_t* argc, std::uint32_t* kwc,
                        const std::string** names, Failure* failure);
  bool resolve_method(std::uint32_t name, std::uint32_t argc, Failure* failure,
                      bool* handled);

  void build_constants();
  void build_quick_code();
  // Pops the running frame, cutting the locals and the stack back, and
  // pushes the returned value to its caller; true when that ends the run.
  bool finish_return(const Value& value, std::uint64_t entry_depth);
  void bind_builtins();
  WalkEnd persist_walk(const Value& v, Value* out);
  // The kept form of a value whose object (if any) holds no other values.
  Value keep_leaf(const Value& v);
  HeapObject* copy_persistent(const HeapObject* object);
  void describe_into(std::string& out, const Value& v, bool quoted);
  // The text of a value that is not a list, tuple, dict or set.
  void describe_leaf(std::string& out, const Value& v, bool quoted);
  std::uint64_t current_location() const;
  void cut_back(std::size_t frames, std::size_t stack);
  // Moves every frame's locals pointer by `by` bytes, after the stack moved.
  void move_frames(std::ptrdiff_t by);

  const Program* program_;
  Heap heap_;
  std::unordered_map<std::string, Value, TextHash, std::equal_to<>> globals_;
  // Per program string, the globals_ slot of that name once looked up (null
  // until then). Slots of a node-based map stay put while it grows; erasing
  // a global forgets them all.
  std::vector<Value*> global_slots_;
  // Per program string, see remember_native (None where nothing is), and
  // the strings remembered there.
  std::vector<Value> native_slots_;
  std::vector<std::uint32_t> remembered_natives_;
  std::vector<Value> constants_;
  // The quick pool's values (QuickPool), which quick instructions index.
  std::vector<Value> quick_constants_;
  Value ascii_chars_[128];
  StrObject* int_texts_[kIntTexts] = {};
  std::vector<QuickCode> quick_;  // per function
  const QuickCode no_quick_;      // a function object's with no function: no call is plain
  std::uint32_t quick_count_ = 0;  // quick_.size(), read by every call
  ValueStack stack_;  // operands and locals, frame by frame
  FrameStack frames_;
  std::vector<std::string> printed_lines_;
  std::vector<std::uint64_t> printed_locations_;
  std::uint64_t print_location_ = 0;
  std::string print_pending_;
  std::size_t printed_bytes_ = 0;  // this frame's, each line's record counted too
  bool print_cut_ = false;
  Host* host_ = nullptr;
  const DirectRow* direct_natives_ = nullptr;  // the host's, by engine names row
  // Goes up at every run of the loop and every handing out or call of the
  // host that may change the world's components: a view's row is good
  // while its epoch is this one.
  mutable std::uint64_t host_epoch_ = 1;
  // The attributes' row of the entity read last (attribute_float), at its epoch.
  std::uint64_t attribute_entity_ = 0;
  std::uint64_t attribute_epoch_ = 0;
  ComponentRow attribute_row_;
  // The host's rows of every entity (Host::attribute_rows), asked for once
  // an epoch; has_attribute_rows_ false where it keeps none.
  AttributeRows attribute_rows_;
  std::uint64_t attribute_rows_epoch_ = 0;
  bool has_attribute_rows_ = false;
  // The same for each declared component by index (Host::component_rows).
  struct KeptComponentRows {
    ComponentRows rows;
    std::uint64_t epoch = 0;
    bool has = false;
  };
  std::vector<KeptComponentRows> component_rows_;
  // The entity whose float written in place the host last said needs no
  // more telling (Host::wrote_attribute_slot), at its epoch.
  std::uint64_t attribute_told_entity_ = 0;
  std::uint64_t attribute_told_epoch_ = 0;
  EngineNames engine_names_;
  std::unordered_map<NativeKey, NativeObject*, NativeKeyHash> native_cache_;
  std::deque<std::vector<std::string>> loop_scratch_;
  EngineTypeIds engine_types_;
  std::vector<std::vector<std::string>> keyword_cache_;
  std::vector<std::vector<std::uint32_t>> keyword_id_cache_;
  // Per keyword call site of the quick code, the binding it made last.
  std::vector<CallPlan> call_plans_;
  std::vector<std::uint16_t> method_ids_;
  static constexpr std::int8_t kSlotNotLookedUp = -2;
  // The program's strings, which the per-string caches below hold one entry each of.
  std::uint32_t name_count_ = 0;
  std::vector<std::int8_t> attribute_slots_;  // per program string, see attribute_slot
  // Per program string: (component + 1) << 8 | field of the last view it
  // was looked up on, 0 when none.
  std::vector<std::uint32_t> view_fields_;
  struct NativeMember {
    std::int32_t receiver = -1;
    std::int32_t member = -1;
  };
  std::vector<NativeMember> native_functions_;  // per program string, see native_function
  int look_up_native_function(const NativeObject& native, std::uint32_t name);
  static constexpr std::int16_t kRowNotLookedUp = -2;
  std::vector<std::int16_t> entity_functions_;  // per program string, see entity_function
  int look_up_entity_function(std::uint32_t name);
  int look_up_attribute_slot(std::uint32_t name);
  int look_up_view_field(const ComponentObject& view, std::uint32_t name);
  [[gnu::noinline]] void refresh_view_row(ComponentObject& view);
  [[gnu::noinline]] void refresh_attribute_row(std::uint64_t entity);
  // component_row_of where the kept rows do not answer: asked for anew, or
  // the host asked for the one row.
  [[gnu::noinline]] bool component_row_asked(std::uint64_t entity, std::uint32_t component, ComponentRow* out);
  MethodObject* call_method_object_ = nullptr;  // reused by every value method call
  std::string text_scratch_;                     // formatting's text, reused
  mutable ScratchBlocks scratch_blocks_;         // sorts' arrays, deep walks' stacks
  std::size_t text_limit_ = SIZE_MAX;            // where the running text walk stops
  std::uint64_t items_held_ = 0;                 // see items_held
  bool probing_ = false;                         // fail() leaves the trace out (probe_attribute)
  VMLimits limits_;
  mutable std::uint64_t steps_left_ = 0;  // lookups pay from it through pay_steps
  std::uint32_t budget_function_ = 0;  // the outermost call's function, named when the budget runs out
  bool interrupted_ = false;           // a nested run was stopped by the step observer
  WalkEnd keep_refusal_ = WalkEnd::done;  // why the last persist gave None
  StepObserver step_observer_ = nullptr;
  void* step_observer_user_ = nullptr;
};

// The result of running or calling script code: the returned value (None on
// failure), the failure (kind 0 when none), and whether the step observer
// stopped the run before an instruction (not a failure).
struct RunResult {
  Value value;
  VM::Failure failure;
  bool interrupted = false;

  bool ok() const { return failure.kind == kFailNone && !interrupted; }
};

inline RunResult VM::call(std::uint32_t function, const std::vector<Value>& args,
                          FunctionObject* closure) {
  return call(function, args.data(), static_cast<std::uint32_t>(args.size()), closure);
}

}  // namespace kelto_script
