// The entry of every builtin call a script makes: bound names go straight to
// their module, everything else takes the general path, which routes by
// name and receiver; and the script's log.
#include <cstdio>

#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"

namespace kelto_script {

namespace {

bool not_in_engine(std::string_view name, std::string* message) {
  *message = std::string(name) + " is not part of the engine yet";
  return false;
}

}  // namespace

bool EngineHost::dispatch_builtin(const NativeIds& ids, std::int32_t row, const NativeCall& call,
                                  Value* out, std::string* message) {
  ++builtin_calls_;
  if (row < 0 || static_cast<size_t>(row) >= bindings_.size())
    return call_builtin({}, ids, -1, call, out, message);
  const std::string_view name = names_.rows()[static_cast<size_t>(row)].name;
  const BuiltinBinding binding = bindings_[static_cast<size_t>(row)];
  if (call.receiver.is_entity() || binding.module == BuiltinModule::none ||
      static_cast<uint8_t>(binding.module) > static_cast<uint8_t>(BuiltinModule::structs))
    return call_builtin(name, ids, row, call, out, message);
  switch (binding.module) {
    case BuiltinModule::world:
      return run_world(binding.code, call, out, message);
    case BuiltinModule::math:
      return run_math(binding.code, call, out, message);
    case BuiltinModule::draw:
      return run_draw(name, call, message);
    case BuiltinModule::storage:
      return run_storage(name, call, out, message);
    case BuiltinModule::random:
      return run_random(name, call, out, message);
    case BuiltinModule::structs:
      return run_struct(name, call, out, message);
    default:
      return not_in_engine(name, message);
  }
}

bool EngineHost::call_builtin(std::string_view name, const NativeIds& ids, std::int32_t row,
                              const NativeCall& call, Value* out, std::string* message) {
  if (const NamedCode* world = find_named(kWorldFunctions, name))
    return run_world(static_cast<uint8_t>(world->code), call, out, message);
  if (row >= 0 && static_cast<size_t>(row) < names_.rows().size()) {
    const uint8_t owner = names_.rows()[static_cast<size_t>(row)].owner;
    CallOutcome outcome = CallOutcome::passed_on;
    if (owner == kScopeGridMap) outcome = run_map_method(name, ids, call, out, message);
    else if (owner == kScopeMesh) outcome = run_mesh_method(name, ids, call, out, message);
    else if (owner == kScopeCamera) outcome = run_camera_method(name, ids, call, out, message);
    if (outcome != CallOutcome::passed_on) return outcome == CallOutcome::succeeded;
    // Only cancel is served for a tween or animation list; other names fail
    // with the VM's own wording.
    if (owner == kScopeTweens || owner == kScopeAnimations) {
      const CallOutcome outcome = run_list_cancel(owner, name, ids, call, out, message);
      return outcome == CallOutcome::succeeded;
    }
  }
  if (call.receiver.is_entity()) {
    const CallOutcome outcome = run_entity_method(name, ids, call, out, message);
    if (outcome != CallOutcome::passed_on) return outcome == CallOutcome::succeeded;
    *message = std::string(name) + " is not an entity method yet";
    return false;
  }
  if (name == "log") return log_value(call, out);
  if (name.starts_with("net.")) {
    const CallOutcome outcome = run_net(name, call, out, message);
    if (outcome != CallOutcome::passed_on) return outcome == CallOutcome::succeeded;
  }
  return not_in_engine(name, message);
}

bool EngineHost::log_value(const NativeCall& call, Value* out) {
  const Value value = call.args.count > 0 ? call.args.positional[0] : Value{};
  const std::string text = vm_ ? vm_->value_text(value) : std::string();
  world_.log(kLogScript, text, 0);
  std::fputs("Python VM says: ", stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputs("\n\n\n", stdout);
  std::fflush(stdout);
  *out = Value{};
  return true;
}

}  // namespace kelto_script
