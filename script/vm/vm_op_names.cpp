// The opcodes that read, write and delete named places: constants, locals,
// script and engine globals, captured variables, attributes and the
// components of entities. Subscripts are in vm_op_subscript.cpp.
#include <string>
#include <string_view>

#include "script/syntax/diagnostic.h"
#include "script/vm/host.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {
namespace {

// Moves values between the VM's stack and named places, one opcode per call. VM::op_name decodes
// the operand, handles constants and locals on the spot and passes the remaining opcodes to the
// helpers here, or to op_subscript for indexing. Operands are popped before the work and a result
// is pushed once it is known, so a failed load leaves no value behind. Script globals are looked
// up before the engine's name table, and the host answers for engine values and for entities. A
// false return reports its reason through the Failure argument.
constexpr const char* kDeadEntityComponent = "using a component of an entity that isn't there";

// A name nothing answers, as its author wrote it (a global of the running
// module without the module's name) and in the editor's words.
std::string not_defined(const VM& vm, std::string_view name) {
  // The prefix goes only when a dot follows it: in module "game", "game.speed" is reported as
  // "speed", while "gamepad.x" stays whole. With no frame running there is no module to compare
  // with and the name is left as it is.
  if (!vm.frames().empty()) {
    const std::string& module = vm.string_at(vm.frames().back().function().module);
    if (name.size() > module.size() && name.starts_with(module) && name[module.size()] == '.')
      name.remove_prefix(module.size() + 1);
  }
  return diagnostic_message(diagnostic_code::name_not_defined, name);
}

// A script global hides an engine name of the same spelling, because its slot is tried first and
// the engine table is searched only when there is none.
bool load_global(VM& vm, std::uint32_t index, VM::Failure* failure) {
  if (const Value* global = vm.global_slot(index)) {
    vm.push(*global);
    return true;
  }
  const std::string& name = vm.string_at(index);
  const int row = vm.engine_names().find(name);
  if (row < 0) return fail_with(vm, failure, kFailName, not_defined(vm, name));
  const EngineName& entry = vm.engine_names().rows()[static_cast<std::size_t>(row)];
  // A row of another kind or scope becomes a native object that is remembered under this index. A
  // global engine value is not remembered, so it is read from the host again at each load.
  if (entry.kind != kEngineValue || entry.value_type != kScopeGlobal) {
    const Value native = vm.intern_native(row, -1, -1, -1, -1);
    if (native.is_none()) {
      return fail_with(vm, failure, kFailMemory, "out of memory resolving '" + name + "'");
    }
    vm.remember_native(index, native);
    vm.push(native);
    return true;
  }
  std::string message;
  Value v;
  if (vm.host() && vm.host()->read_global(kNoNativeIds, row, &v, &message)) {
    vm.push(v);
    return true;
  }
  // Covers both having no host at all and a host that refused without giving a reason.
  if (message.empty()) message = name + " is not available";
  return fail_with(vm, failure, kFailNotImplemented, std::move(message));
}

// An existing script global takes the value whatever its name looks like. Only a name without a
// slot goes on to the choice between creating a script global and writing to the engine.
bool store_global(VM& vm, std::uint32_t index, const Value& v, VM::Failure* failure) {
  if (Value* slot = vm.global_slot(index)) {
    return vm.store_in_global(slot, v) || fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
  }
  // A dotted name of a script module stays a script global; other dotted
  // names that are not globals yet are the engine's.
  const std::string& name = vm.string_at(index);
  // All three conditions must hold. A name without a dot, a name that is_function_prefix accepts,
  // or any name while there is no host creates a script global instead.
  const bool engine_global =
      vm.host() && name.find('.') != std::string::npos && !vm.is_function_prefix(name);
  if (!engine_global) {
    return vm.set_global(name, v) || fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
  }
  const int row = vm.engine_names().find(name);
  if (row < 0) return fail_with(vm, failure, kFailAttribute, "cannot set '" + name + "'");
  // Must follow the test for a negative row, which would otherwise be used as an index. Read-only
  // names are refused here, before the host is asked.
  if ((vm.engine_names().rows()[static_cast<std::size_t>(row)].flags & kWritable) == 0) {
    return fail_with(vm, failure, kFailAttribute, name + " is read-only");
  }
  std::string message;
  if (vm.host()->write_global(kNoNativeIds, row, v, &message)) return true;
  if (message.empty()) message = "cannot set '" + name + "'";
  return fail_with(vm, failure, kFailAttribute, std::move(message));
}

bool load_upvalue(VM& vm, std::uint32_t i, VM::Failure* failure) {
  const FunctionObject* closure = vm.top_frame().closure;
  // A frame without a closure and an index past its captures fail alike, so captures() is read
  // only within capture_count.
  if (!closure || i >= closure->capture_count) {
    return fail_with(vm, failure, kFailName, "captured variable is missing");
  }
  vm.push(closure->captures()[i]);
  return true;
}

// Deleting writes nil over the attribute through the host; there is no separate removal. On an
// entity that is gone it prints a notice and still succeeds, so the script runs on.
bool delete_attribute(VM& vm, const std::string& name, const Value& object,
                      VM::Failure* failure) {
  if (!object.is_entity()) {
    return fail_with(vm, failure, kFailType,
                     "cannot delete '" + name + "' from " + vm.value_text(object));
  }
  Host* host = vm.host();
  if (!host) return fail_with(vm, failure, kFailNotImplemented, kNoEngine);
  if (host->is_alive(object.entity_handle())) {
    host->assign_builtin(object.entity_handle(), name, Value{});
  } else {
    vm.print_gone_entity("deleting '" + name + "' from an entity that isn't there", object.entity_handle());
  }
  return true;
}

// The component opcodes on an entity.
bool entity_component(VM& vm, Opcode op, const Value& entity, std::uint32_t component,
                      std::uint32_t field, VM::Failure* failure) {
  Host* host = vm.host();
  if (!host) {
    // component_op has popped the entity, but the value to store is still on the stack; it is
    // dropped so that each path of a store consumes both.
    if (op == Opcode::store_field) vm.pop();
    return fail_with(vm, failure, kFailNotImplemented, kNoEngine);
  }
  const std::uint64_t handle = entity.entity_handle();
  if (!host->is_alive(handle)) {
    // Asking whether a component exists is a fair question about a gone entity, so it answers
    // false without printing a notice.
    if (op == Opcode::has_component) {
      vm.push(Value::from_bool(false));
      return true;
    }
    vm.print_gone_entity(kDeadEntityComponent, handle);
    // Leaves the stack as deep as a live entity would: a store consumes its value, a load yields
    // nil.
    if (op == Opcode::store_field) {
      vm.pop();
    } else {
      vm.push(Value{});
    }
    return true;
  }
  switch (op) {
    case Opcode::has_component:
      vm.push(Value::from_bool(host->has_component(handle, component)));
      return true;
    case Opcode::load_component: {
      if (!host->has_component(handle, component)) {
        const auto& layouts = vm.program().components;
        // A component number past the program's layouts has no name to look up, so kNoString
        // stands in and the message can still be built.
        const std::string& name = vm.string_at(component < layouts.size() ? layouts[component].name
                                                                           : kNoString);
        return fail_with(vm, failure, kFailAttribute, "entity has no " + name);
      }
      // The result is a view made from the handle and component number, not a copy of the fields
      // made here.
      ComponentObject* view = vm.new_component_object(handle, static_cast<std::uint16_t>(component), false);
      if (!view) return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
      vm.push(Value::from_object(view));
      return true;
    }
    case Opcode::load_field: {
      Value v;
      if (!host->component_field(handle, component, field, &v)) {
        return fail_with(vm, failure, kFailAttribute, "no such component field");
      }
      vm.push(v);
      return true;
    }
    // This is store_field, the one component opcode without a case of its own above.
    default: {
      const Value v = vm.pop();
      if (host->write_field(handle, component, field, v)) return true;
      std::string message;
      // As through a view: a number out of range overflows, any other
      // refused value is of the wrong kind.
      if (host->take_pending(&message))
        return fail_with(vm, failure, v.is_number() ? kFailOverflow : kFailType, std::move(message));
      return fail_with(vm, failure, kFailType, "cannot store that in this component field");
    }
  }
}

// The component opcodes on a value that is not an entity: attribute reads
// and writes of the component's and field's names.
bool other_component(VM& vm, Opcode op, const Value& object, std::uint32_t component,
                     std::uint32_t field, VM::Failure* failure) {
  if (op == Opcode::has_component) {
    if (!vm.host()) return fail_with(vm, failure, kFailNotImplemented, kNoEngine);
    return fail_with(vm, failure, kFailType, vm.value_text(object) + " is not an entity");
  }
  const auto& layouts = vm.program().components;
  const ComponentLayout* layout = component < layouts.size() ? &layouts[component] : nullptr;
  const std::string component_name = vm.string_at(layout ? layout->name : kNoString);
  const std::string field_name =
      vm.string_at(layout && field < layout->fields.size() ? layout->fields[field].name : kNoString);
  // Popped before the lookups, so the value has left the stack even when one of them fails.
  const Value stored = op == Opcode::store_field ? vm.pop() : Value{};
  Value part;
  bool ok = vm.get_attribute(object, component_name, &part, failure);
  if (ok && op == Opcode::load_field) ok = vm.get_attribute(part, field_name, &part, failure);
  if (ok && op == Opcode::store_field) ok = vm.set_attribute(part, field_name, stored, failure);
  if (!ok) {
    // Kind and message are copied out first, because fail_with reports into the same Failure they
    // are read from.
    const std::uint8_t kind = failure->kind;
    const std::string message = failure->message + " (" + vm.value_text(object) +
                                " is not an entity, so '" + component_name +
                                "' is not its component)";
    return fail_with(vm, failure, kind, message);
  }
  if (op != Opcode::store_field) vm.push(part);
  return true;
}

// The low 16 bits hold the component and the next 8 the field: 0x00020005 means field 2 of
// component 5. The object is on top of the stack; for store_field the value lies below it and is
// left for the chosen helper to pop.
bool component_op(VM& vm, Opcode op, std::uint32_t operand, VM::Failure* failure) {
  const std::uint32_t component = operand & 0xFFFFu;
  const std::uint32_t field = (operand >> 16) & 0xFFu;
  const Value object = vm.pop();
  if (object.is_entity()) return entity_component(vm, op, object, component, field, failure);
  return other_component(vm, op, object, component, field, failure);
}

}  // namespace

bool VM::op_name(Opcode op, std::uint32_t operand, Failure* failure) {
  const std::uint32_t index = operand & 0xFFFFu;
  const std::uint32_t slot = operand & 0xFFu;
  switch (op) {
    case Opcode::load_const:
      // A constant index past the table yields nil instead of a failure.
      push(index < constants().size() ? constants()[index] : Value{});
      return true;
    case Opcode::load_small_int:
      // The low byte is read as signed, giving -128 to 127: 0x05 pushes 5 and 0xFF pushes -1.
      push(Value::from_int(static_cast<std::int8_t>(operand & 0xFFu)));
      return true;
    case Opcode::load_nil: push(Value{}); return true;
    case Opcode::load_true: push(Value::from_bool(true)); return true;
    case Opcode::load_false: push(Value::from_bool(false)); return true;
    case Opcode::load_local: push(frame_locals()[slot]); return true;
    case Opcode::store_local: frame_locals()[slot] = pop(); return true;
    // The slot itself remains and holds nil, so loading a deleted local gives nil and not an
    // undefined name.
    case Opcode::delete_local: frame_locals()[slot] = Value{}; return true;
    case Opcode::load_global: return load_global(*this, index, failure);
    case Opcode::store_global: return store_global(*this, index, pop(), failure);
    case Opcode::delete_global: delete_global(string_at(index)); return true;
    case Opcode::load_upvalue: return load_upvalue(*this, slot, failure);
    case Opcode::store_upvalue:
      return fail_with(*this, failure, kFailNotImplemented,
                       "assigning to a captured variable needs 'nonlocal', which Kelto Script "
                       "does not have");
    case Opcode::load_attr: {
      const Value object = pop();
      Value v;
      if (!get_attribute(object, string_at(index), &v, failure)) return false;
      push(v);
      return true;
    }
    case Opcode::store_attr: {
      // The object was pushed last, so it comes off before the value; swapping these two lines
      // would swap their roles.
      const Value object = pop();
      const Value v = pop();
      return set_attribute(object, string_at(index), v, failure);
    }
    case Opcode::delete_attr: return delete_attribute(*this, string_at(index), pop(), failure);
    case Opcode::load_component:
    case Opcode::load_field:
    case Opcode::store_field:
    case Opcode::has_component: return component_op(*this, op, operand, failure);
    case Opcode::load_index:
    case Opcode::store_index:
    case Opcode::delete_index: return op_subscript(op, failure);
    default: return fail_with(*this, failure, kFailName, "unsupported name operation");
  }
}

}  // namespace kelto_script
