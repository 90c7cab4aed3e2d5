// The methods of FloatBuffer and IntBuffer values: appending one number and
// clearing the count (the slots keep their bytes).
#include <cstring>

#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "engine/host/value_objects.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

// Both methods copy the BufferHeader out of the object's bytes, change its count and copy it back,
// so a refused append leaves the stored header as it was. Names or receivers that do not fit are
// passed on for the caller to route further.
CallOutcome EngineHost::run_buffer_method(std::string_view name, const NativeCall& call, Value* out,
                                          std::string* message) {
  if (name != "append" && name != "clear") return CallOutcome::passed_on;
  const std::string_view type = value_type_name(call.receiver);
  auto* buffer = static_cast<EngineValueObject*>(call.receiver.object());
  BufferView view;
  if (!buffer || buffer->kind != ObjectKind::engine_value || !buffer_view(buffer, &view))
    return CallOutcome::passed_on;
  BufferHeader header;
  std::memcpy(&header, buffer->data(), sizeof header);
  *out = Value{};
  if (name == "clear") {
    header.count = 0;
  } else {
    // Checked before the slot address is formed: with room for 4 and a count of 4, the next slot
    // would lie past the last one.
    if (view.count >= view.room) {
      *message = std::string(type) + " is full";
      return CallOutcome::failed;
    }
    header.count = view.count;
    const Value& v = call_positional(call, 0);
    unsigned char* slot = view.slots + 4 * size_t{header.count};
    if (type == "IntBuffer") {
      // An int keeps its low 32 bits, so 4294967297 is stored as 1 and -1 as 0xFFFFFFFF; a value
      // that is not an int is stored as 0.
      const uint32_t bits = v.is_int() ? static_cast<uint32_t>(static_cast<uint64_t>(v.as_int())) : 0;
      std::memcpy(slot, &bits, 4);
    } else {
      const float number = number_as_float32(v);
      std::memcpy(slot, &number, 4);
    }
    ++header.count;
  }
  std::memcpy(buffer->data(), &header, sizeof header);
  return CallOutcome::succeeded;
}

}  // namespace kelto_script
