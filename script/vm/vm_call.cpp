// Calls into script code from outside the loop (the runtime, the mechanics'
// hooks, builtins that call back), frames, and the failure records with
// their tracebacks.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "script/vm/host.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// "main.update" for a function of a module; a module's own body by its name.
std::string qualified_name(const VM& vm, const FunctionCode& code) {
  const std::string& name = vm.string_at(code.name);
  const std::string& module = vm.string_at(code.module);
  if (module.empty() || name == module || name.find('.') != std::string::npos) return name;
  return module + "." + name;
}

RunResult early_failure(std::uint8_t kind, std::string message) {
  RunResult result;
  result.failure.kind = kind;
  result.failure.message = std::move(message);
  return result;
}

// Runs the frames above `depth`. The C++ library's allocation failures (a
// text, a vector past what the system gives) end the call as the script's
// MemoryError; the program goes on. The result is made in the caller's
// place, not moved there.
RunResult guarded_dispatch(VM& vm, std::uint64_t depth) {
  try {
    return vm.dispatch(depth);
  } catch (const std::bad_alloc&) {
    return vm.allocation_failure();
  } catch (const std::length_error&) {
    return vm.allocation_failure();
  }
}

}  // namespace

RunResult VM::call(std::uint32_t function, const Value* args, std::uint32_t count,
                   FunctionObject* closure) {
  if (function >= program_->functions.size()) return early_failure(kFailName, "no such function");
  if (frames_.size() >= kMaxCallDepth)
    return early_failure(kFailRecursion, "maximum call depth exceeded");
  const FunctionCode& code = program_->functions[function];
  // Parameters left out take the function's defaults, as in a call made by
  // script code (builtins call back sort keys and map functions this way).
  const std::uint32_t defaults = closure ? closure->default_count : 0;
  const std::uint32_t first_default = code.param_count > defaults ? code.param_count - defaults : 0;
  if (count < first_default) return early_failure(kFailArguments, "missing arguments");

  const std::size_t depth = frames_.size();
  const std::size_t stack_depth = stack_.size();
  const bool outermost = depth == 0;
  if (outermost) {
    // Every hook call the runtime makes gets the whole budget afresh.
    steps_left_ = limits_.instruction_budget;
    budget_function_ = function;
    interrupted_ = false;
    keep_refusal_ = WalkEnd::done;
  }
  push_frame(function, args, count);
  frames_.back().closure = closure;
  Value* params = frame_locals();
  for (std::size_t i = std::max<std::size_t>(count, first_default); i < code.param_count; ++i)
    params[i] = closure->defaults()[i - first_default];
  RunResult result = guarded_dispatch(*this, depth);
  if (outermost) flush_print();
  // A failed or stopped call leaves nothing behind, so a game that fails
  // every frame does not grow the VM.
  if (!result.ok()) cut_back(depth, stack_depth);
  return result;
}

RunResult VM::allocation_failure() {
  // Whatever a walk had set for itself is left as it was when it threw.
  text_limit_ = SIZE_MAX;
  probing_ = false;
  items_held_ = 0;
  RunResult result;
  result.failure.kind = kFailMemory;
  result.failure.message = kFrameBudgetExhausted;
  return result;
}

RunResult VM::call_by_name(std::string_view name, const std::vector<Value>& args) {
  const FunctionObject* f = as_function_object(get_global(name));
  if (!f) return early_failure(kFailName, std::string(name) + " is not a function");
  return call(f->function, args, nullptr);
}

RunResult VM::run_modules() {
  RunResult result;
  for (std::uint32_t f : program_->module_functions) {
    result = call(f, {}, nullptr);
    if (!result.ok()) break;
  }
  return result;
}

bool VM::call_key(const Value& function, const Value* args, std::uint32_t count, Value* out,
                  Failure* failure) {
  FunctionObject* f = as_function_object(function);
  if (!f) {
    fail(failure, kFailNotCallable, quoted_text(function) + " is not callable");
    return false;
  }
  RunResult result = call(f->function, args, count, f);
  if (result.interrupted) {
    // The loop that called here sees the flag and stops as well.
    interrupted_ = true;
    *failure = Failure{};
    return false;
  }
  if (result.failure.kind != kFailNone) {
    *failure = std::move(result.failure);
    return false;
  }
  *out = result.value;
  return true;
}

void VM::push_frame(std::uint32_t function, const Value* args, std::uint32_t count) {
  const FunctionCode& code = program_->functions[function];
  // A hand-made function may claim more parameters than local slots.
  const std::uint32_t slots = std::max<std::uint32_t>(code.local_count, code.param_count);
  const std::uint32_t n = std::min<std::uint32_t>(count, code.param_count);
  // Arguments a builtin hands on from the stack itself move with it.
  const bool on_stack = n > 0 && args >= stack_.begin() && args < stack_.end();
  const std::size_t args_at = on_stack ? static_cast<std::size_t>(args - stack_.begin()) : 0;
  // The callee slot, then the locals: the few slots of a call are written
  // one by one, the rest None.
  stack_.reserve_room(std::size_t{slots} + 1);
  if (on_stack) args = stack_.begin() + args_at;
  Value* const callee_slot = stack_.end();
  *callee_slot = Value{};
  Value* const window = callee_slot + 1;
  for (std::uint32_t i = 0; i < n; ++i) window[i] = args[i];
  for (std::uint32_t i = n; i < slots; ++i) window[i] = Value{};
  stack_.end_at(window + slots);
  CallFrame frame;
  frame.locals = window;
  frame.quick = &quick_[function];
  frames_.push_back(frame);
}

void VM::move_frames(std::ptrdiff_t by) {
  for (CallFrame& frame : frames_)
    frame.locals = reinterpret_cast<Value*>(reinterpret_cast<std::uintptr_t>(frame.locals) + static_cast<std::uintptr_t>(by));
}

void VM::cut_back(std::size_t frames, std::size_t stack) {
  if (frames_.size() > frames) frames_.resize(frames);
  if (stack_.size() > stack) stack_.resize(stack);
}

void VM::fail(Failure* failure, std::uint8_t kind, std::string message) {
  // A store that failed because its value could not be kept says so.
  if (kind == kFailMemory && keep_refused(failure)) return;
  failure->kind = kind;
  failure->message = std::move(message);
  failure->trace.clear();
  if (probing_) return;
  failure->trace.reserve(frames_.size());
  for (std::size_t i = frames_.size(); i-- > 0;) {
    const CallFrame& frame = frames_[i];
    const FunctionCode& code = frame.function();
    TraceEntry entry;
    entry.function = string_at(code.name);
    entry.module = string_at(code.module);
    const SourceLocation at = location_of(code, frame_pc(frame));
    entry.line = static_cast<std::int32_t>(at.line);
    entry.column = static_cast<std::int32_t>(at.column);
    for (std::uint32_t slot = 0; slot < code.local_count; ++slot) {
      const std::string& name =
          slot < code.local_names.size() ? string_at(code.local_names[slot]) : std::string("?");
      if (name == "<temp>") continue;
      const std::size_t at = static_cast<std::size_t>(frame.locals - stack_.data()) + slot;
      const Value v = at < stack_.size() ? stack_[at] : Value{};
      entry.locals.emplace_back(slot < code.local_names.size() ? name : "?", quoted_text(v));
    }
    failure->trace.push_back(std::move(entry));
  }
}

void VM::fail_budget(Failure* failure) {
  // Builtins called from outside any call (the engine's own) pay too.
  const std::string name = budget_function_ < program_->functions.size()
                               ? qualified_name(*this, program_->functions[budget_function_])
                               : std::string("a call");
  fail(failure, kFailError,
       name + " did not finish within " +
           decimal_text(static_cast<std::int64_t>(limits_.instruction_budget)) + " instructions");
}

bool VM::charge(std::uint64_t units, Failure* failure) {
  if (pay_steps(units)) return true;
  fail_budget(failure);
  return false;
}

bool VM::fail_store(Failure* failure) {
  // A value that could not be kept says why before anything else.
  if (keep_refused(failure)) return false;
  if (steps_spent()) fail_budget(failure);
  else fail(failure, kFailMemory, kFrameBudgetExhausted);
  return false;
}

void VM::print_gone_entity(std::string message, std::uint64_t entity) {
  if (host_ && host_->destroyed_this_frame(entity)) message += kDestroyedThisFrame;
  print_traceback(message);
}

void VM::print_traceback(std::string_view message) {
  if (!host_) return;
  std::string text(message);
  for (std::size_t i = frames_.size(); i-- > 0;) {
    const CallFrame& frame = frames_[i];
    text += "\n  in ";
    text += string_at(frame.function().name);
    text += ", line ";
    text += decimal_text(location_of(frame.function(), frame_pc(frame)).line);
  }
  host_->print(text);
}

}  // namespace kelto_script
