// The methods of an entity's mesh: its vertex count and moving one vertex.
#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"

namespace kelto_script {

// Looks up the mesh before the name, so an entity with no mesh refuses every name, while a name
// unknown here is passed on only when there is a mesh.
CallOutcome EngineHost::run_mesh_method(std::string_view name, const NativeIds& ids, const NativeCall& call,
                                        Value* out, std::string* message) {
  MeshComponent* found = site_component(world_.meshes(), ids);
  if (!found) return call_refused(message, "entity has no mesh");
  MeshComponent& mesh = *found;
  *out = Value{};
  if (name == "count") {
    *out = Value::from_int(static_cast<int64_t>(mesh.vertices.size()));
    return CallOutcome::succeeded;
  }
  if (name != "set_vertex") return CallOutcome::passed_on;
  const Value& index = call_positional(call, 0);
  // A mesh of n vertices accepts 0 to n - 1, so an empty mesh refuses every index.
  if (!index.is_int() || index.as_int() < 0 || static_cast<uint64_t>(index.as_int()) >= mesh.vertices.size())
    return call_refused(message, "vertex index out of range");
  MeshVertex& v = mesh.vertices[static_cast<size_t>(index.as_int())];
  const auto number = [&](uint32_t i) { return static_cast<float>(call_number(call, i)); };
  v.x = number(1);
  v.y = number(2);
  // The count includes the index: x and y are written regardless, five arguments add u and v, and
  // nine add r, g, b and a. With seven, the last two are ignored.
  if (call.args.count >= 5) {
    v.u = number(3);
    v.v = number(4);
  }
  if (call.args.count >= 9) {
    v.r = number(5);
    v.g = number(6);
    v.b = number(7);
    v.a = number(8);
  }
  return CallOutcome::succeeded;
}

}  // namespace kelto_script
