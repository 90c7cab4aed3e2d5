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
    default:
      // The math, draw, storage, random and struct modules come with the
      // rest of the engine's bindings.
      return not_in_engine(name, message);
  }
}

bool EngineHost::call_builtin(std::string_view name, const NativeIds& ids, std::int32_t row,
                              const NativeCall& call, Value* out, std::string* message) {
  (void)ids;
  if (const NamedCode* world = find_named(kWorldFunctions, name))
    return run_world(static_cast<uint8_t>(world->code), call, out, message);
  if (row >= 0 && static_cast<size_t>(row) < names_.rows().size()) {
    const uint8_t owner = names_.rows()[static_cast<size_t>(row)].owner;
    // Only cancel is served for a tween or animation list; other names fail
    // with the VM's own wording.
    if ((owner == kScopeTweens || owner == kScopeAnimations) && name != "cancel") return false;
  }
  if (call.receiver.is_entity()) {
    *message = std::string(name) + " is not an entity method yet";
    return false;
  }
  if (name == "log") return log_value(call, out);
  if (name.starts_with("net.")) {
    *message = std::string(name) + " is not available";
    return false;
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
