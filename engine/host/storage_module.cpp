// The script module storage: typed values kept under text keys in the
// World's stored values, which the session writes back to the project when
// they are marked changed.
#include <string>

#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"

namespace kelto_script {

bool EngineHost::run_storage(std::string_view name, const NativeCall& call, Value* out,
                             std::string* message) {
  *out = Value{};
  auto& values = world_.storedValues();
  // Handled before the key is read, since clear takes no arguments.
  if (name == "storage.clear") {
    values.clear();
    world_.markStoredValuesChanged();
    return true;
  }
  const std::string_view key = str_text(call_positional(call, 0));
  if (name == "storage.save") {
    const Value& v = call_positional(call, 1);
    // Filled completely before the map is touched, so a value of a refused type leaves the old
    // entry under that key as it was.
    StoredValue stored;
    if (v.is_bool()) {
      stored.kind = StoredValue::Bool;
      stored.boolValue = v.as_bool();
    } else if (v.is_int()) {
      stored.kind = StoredValue::Int;
      stored.intValue = v.as_int();
    } else if (v.is_float()) {
      stored.kind = StoredValue::Float;
      stored.floatValue = v.as_float();
    } else if (str_object(v)) {
      stored.kind = StoredValue::String;
      // The text is copied into the entry, which therefore does not depend on the script's str
      // staying alive.
      stored.stringValue = std::string(str_text(v));
    } else {
      return call_failed(message, "storage.save: value must be int, float, str or bool");
    }
    // An existing entry is replaced whole, kind included, so a key that held an int can hold a str
    // afterwards.
    values.insert_or_assign(std::string(key), std::move(stored));
    world_.markStoredValuesChanged();
    return true;
  }
  if (name == "storage.load") {
    const auto found = values.find(std::string(key));
    // A missing key is not a failure: the second argument comes back as the default.
    if (found == values.end()) {
      *out = call_positional(call, 1);
      return true;
    }
    const StoredValue& stored = found->second;
    switch (stored.kind) {
      case StoredValue::Int: *out = Value::from_int(stored.intValue); return true;
      case StoredValue::Float: *out = Value::from_float(stored.floatValue); return true;
      case StoredValue::Bool: *out = Value::from_bool(stored.boolValue); return true;
      case StoredValue::String:
        // Text is the one kind that needs a new script object, so it is the one load that can fail
        // for lack of memory.
        if (!make_str(stored.stringValue, out)) return call_failed(message, kFrameBudgetExhausted);
        return true;
    }
    return true;
  }
  if (name == "storage.has") {
    *out = Value::from_bool(values.contains(std::string(key)));
    return true;
  }
  if (name == "storage.delete") {
    // Deleting a key that is not there succeeds as well, and still marks the values as changed.
    values.erase(std::string(key));
    world_.markStoredValuesChanged();
    return true;
  }
  return unknown_engine_name(name, message);
}

}  // namespace kelto_script
