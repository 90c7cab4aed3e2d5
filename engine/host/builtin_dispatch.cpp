// The entry of every builtin call a script makes: bound names go straight to
// their module, everything else takes the general path, which routes by
// name and receiver; and the script's log.

#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"
#include "support/core_output.h"

namespace kelto_script {

namespace {

// The module whose prefix starts the name, for names that reach the general
// path unbound.
BuiltinModule module_of_prefix(std::string_view name) {
  // The dot belongs to the prefix, so a plain name such as "drawing" does not count as part of a
  // module.
  if (name.starts_with("draw.")) return BuiltinModule::draw;
  if (name.starts_with("storage.")) return BuiltinModule::storage;
  if (name.starts_with("random.")) return BuiltinModule::random;
  if (name.starts_with("struct.")) return BuiltinModule::structs;
  return BuiltinModule::none;
}

// A taken call's result; null when the handler passed it on.
const bool* taken(CallOutcome outcome) {
  // The results are static because the caller receives a pointer to them. The pointer carries
  // three outcomes: null to keep routing, or an address whose bool is the call's final answer.
  static const bool kSucceeded = true;
  static const bool kFailed = false;
  if (outcome == CallOutcome::passed_on) return nullptr;
  return outcome == CallOutcome::succeeded ? &kSucceeded : &kFailed;
}

// An entity method the host does not serve; always false.
bool no_entity_method(std::string_view name, std::string* message) {
  *message = "entities have no method '" + std::string(name) + "'";
  return false;
}

}  // namespace

bool EngineHost::not_in_engine_message(std::string_view name, std::string* message) {
  return unknown_engine_name(name, message);
}

// The row indexes both the names table and bindings_, so the two must stay in the same order. A
// bound row skips the string comparisons of call_builtin; whatever cannot be decided from the row
// is handed to it.
bool EngineHost::dispatch_builtin(const NativeIds& ids, std::int32_t row, const NativeCall& call,
                                  Value* out, std::string* message) {
  // Counted here and not in call_builtin, so a call that falls through to the general path still
  // counts once.
  ++builtin_calls_;
  // The sign is tested before the cast, which would turn -1 into a huge index. Such a call
  // continues without a row and with an empty name.
  if (row < 0 || static_cast<size_t>(row) >= bindings_.size())
    return call_builtin({}, ids, -1, call, out, message);
  const std::string_view name = names_.rows()[static_cast<size_t>(row)].name;
  const BuiltinBinding binding = bindings_[static_cast<size_t>(row)];
  if (call.receiver.is_entity() && names_.rows()[static_cast<size_t>(row)].owner == kScopeEntity) {
    // An entity's own method, without the routing by name that leads there.
    if (const bool* r = taken(run_entity_method(name, ids, call, out, message))) return *r;
    return no_entity_method(name, message);
  }
  // An entity receiver with a row of another owner, such as a camera method, must take the general
  // path, because only there is the owner used to pick the component's handler.
  if (call.receiver.is_entity() || binding.module == BuiltinModule::none)
    return call_builtin(name, ids, row, call, out, message);
  // Constructors, world and math functions are selected by the binding's code; the other modules
  // take the name and select by it themselves.
  switch (binding.module) {
    case BuiltinModule::constructor: return run_constructor_code(binding.code, name, call, out, message);
    case BuiltinModule::world: return run_world(binding.code, call, out, message);
    case BuiltinModule::math: return run_math(binding.code, call, out, message);
    case BuiltinModule::draw: return run_draw(name, call, message);
    case BuiltinModule::storage: return run_storage(name, call, out, message);
    case BuiltinModule::random: return run_random(name, call, out, message);
    case BuiltinModule::structs: return run_struct(name, call, out, message);
    case BuiltinModule::none: break;
  }
  return call_builtin(name, ids, row, call, out, message);
}

// Tries the handlers in a fixed order, and the first to take the call decides it. World functions
// come first, whatever the receiver; then handlers chosen by the row's owner or the receiver's
// type, then plain names, module prefixes and math. Moving a step can change which handler gets a
// name that two of them know.
bool EngineHost::call_builtin(std::string_view name, const NativeIds& ids, std::int32_t row,
                              const NativeCall& call, Value* out, std::string* message) {
  if (const NamedCode* world = find_named(kWorldFunctions, name))
    return run_world(static_cast<uint8_t>(world->code), call, out, message);
  // The row is checked again because dispatch_builtin passes -1 for a call without a usable row;
  // such a call counts as global.
  const bool has_row = row >= 0 && static_cast<size_t>(row) < names_.rows().size();
  const uint8_t kind = has_row ? names_.rows()[static_cast<size_t>(row)].owner : kScopeGlobal;
  if (kind == kScopeGridMap)
    if (const bool* r = taken(run_map_method(name, ids, call, out, message))) return *r;
  // Buffers are recognised by the receiver's type and not by the row's owner, so their methods
  // work without a row. A name other than append or clear goes on to the steps below.
  const std::string_view receiver_type = value_type_name(call.receiver);
  if (receiver_type == "FloatBuffer" || receiver_type == "IntBuffer")
    if (const bool* r = taken(run_buffer_method(name, call, out, message))) return *r;
  if (has_row) {
    // The component methods are tried before the entity branch, since their receiver may be the
    // entity itself.
    if (kind == kScopeMesh)
      if (const bool* r = taken(run_mesh_method(name, ids, call, out, message))) return *r;
    if (kind == kScopeCamera)
      if (const bool* r = taken(run_camera_method(name, ids, call, out, message))) return *r;
    if (kind == kScopeTweens || kind == kScopeAnimations) {
      if (const bool* r = taken(run_list_cancel(kind, name, ids, call, out, message))) return *r;
      // The VM reports the call in its own words.
      return false;
    }
  }
  // Both ways out of this branch return, so the log, the constructors and the modules below are
  // never reached with an entity as receiver.
  if (call.receiver.is_entity()) {
    if (const bool* r = taken(run_entity_method(name, ids, call, out, message))) return *r;
    return no_entity_method(name, message);
  }
  if (name == "log") return log_value(call, out);
  if (const bool* r = taken(run_constructor(name, call, out, message))) return *r;
  switch (module_of_prefix(name)) {
    case BuiltinModule::draw: return run_draw(name, call, message);
    case BuiltinModule::storage: return run_storage(name, call, out, message);
    case BuiltinModule::random: return run_random(name, call, out, message);
    case BuiltinModule::structs: return run_struct(name, call, out, message);
    default: break;
  }
  // Unlike the modules above, net may pass a call on, and then the call ends here with its own
  // message instead of trying the math names.
  if (name.starts_with("net.")) {
    if (const bool* r = taken(run_net(name, call, out, message))) return *r;
    *message = std::string(name) + " is not available";
    return false;
  }
  if (const NamedCode* math = find_named(kMathFunctions, name))
    return run_math(static_cast<uint8_t>(math->code), call, out, message);
  return not_in_engine_message(name, message);
}

bool EngineHost::log_value(const NativeCall& call, Value* out) {
  // A call without arguments logs None.
  const Value value = call.args.count > 0 ? call.args.positional[0] : Value{};
  // Turning a value into text needs the VM; without one the line is logged empty rather than the
  // call failing.
  const std::string text = vm_ ? vm_->value_text(value) : std::string();
  world_.log(kLogScript, text, 0);
  klu::writeCoreOutput("Python VM says: " + text + "\n\n\n");
  *out = Value{};
  return true;
}

}  // namespace kelto_script
