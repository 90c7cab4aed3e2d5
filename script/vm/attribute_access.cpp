// Reading and writing object.name: the x and y of a Vector2, an entity's own
// attributes, methods and components, the fields of a component view, the
// components of engine vectors and colours, the members of native engine
// objects, and the few attributes of ordinary values.
#include "script/vm/attribute_access.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "script/builtins/builtin_checks.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/host.h"
#include "script/builtins/methods/methods.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {

int component_field_index(const std::vector<std::string>& names,
                          const std::vector<FieldLayout>& fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::uint32_t at = fields[i].name;
    if (at < names.size() && names[at] == name) return static_cast<int>(i);
  }
  return -1;
}

int method_id_of(std::string_view name) {
  const std::uint16_t id = find_method_id(name);
  return id == kNoMethod ? -1 : id;
}

namespace {


// What a rule of the object read decided: a result, a failure, or nothing,
// so the next rule is tried.
enum class Read { done, failed, next };

Read failed(VM& vm, VM::Failure* failure, std::uint8_t kind, std::string message) {
  vm.fail(failure, kind, std::move(message));
  return Read::failed;
}

const EngineName* row_of(const VM& vm, std::int32_t row) {
  const auto& rows = vm.engine_names().rows();
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(row)];
}

// "<row>.<name>" for the messages about a native's members.
// A button object names its device row (a1) and its button (a0): it reads
// as "input.keyboard.space", not as its type row.
std::string member_text(const VM& vm, const NativeObject* native, std::string_view name) {
  const EngineName* entry = row_of(vm, native->id);
  std::string text(entry ? entry->name : std::string_view("?"));
  const EngineName* device = native->id == vm.engine_types().button ? row_of(vm, native->a1) : nullptr;
  if (device) {
    const std::uint8_t scope = device->value_type;
    const std::string_view button = scope == kScopeKeyboard ? key_name(native->a0)
                                    : scope == kScopeMouse  ? mouse_button_name(native->a0)
                                                            : gamepad_button_name(native->a0);
    text = std::string(device->name);
    if (scope == kScopeGamepad) text += "[" + decimal_text(native->a2) + "]";
    text += '.';
    text += button;
  }
  text += '.';
  text += name;
  return text;
}

NativeIds ids_of(const NativeObject* native) {
  return {native->id, native->a0, native->a1, native->a2, native->a3};
}

// The position of a one-letter component name of an engine vector or colour
// within its component count; -1 for any other name.
int vector_letter(const VectorView& view, std::string_view name) {
  if (name.size() != 1) return -1;
  const std::string_view letters = view.colour ? "rgba" : "xyzw";
  const std::size_t at = letters.find(name[0]);
  if (at == std::string_view::npos || at >= view.components) return -1;
  return static_cast<int>(at);
}

// Truncated toward zero and kept within 64 bits; NaN reads as 0.
std::int64_t truncated_int(double x) {
  if (std::isnan(x)) return 0;
  const double t = std::trunc(x);
  if (t >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (t <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(t);
}

// A double as the nearest 32-bit float; beyond the float range it becomes
// an infinity of its sign, as the hardware conversion gives.
float narrowed(double x) {
  if (x > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (x < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);
}

// A new bound engine method (its id an engine names row).
bool bind_engine_method(VM& vm, const Value& receiver, int row, Value* out,
                        VM::Failure* failure) {
  MethodObject* m = vm.new_method_object(receiver, static_cast<std::uint16_t>(row), false);
  if (!m) return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
  m->flag = 1;
  *out = Value::from_object(m);
  return true;
}

// The console line that names a missing field; the entity is its source.
void print_missing_field(Host* host, std::uint64_t entity, std::string_view component,
                         std::string_view name) {
  if (!host) return;
  host->print_from(entity, "No field '" + std::string(name) + "' in component '" +
                               std::string(component) + "'.");
}

// The component's name and layout behind a view by index (null layout when
// the index is outside the program's component table).
const ComponentLayout* layout_of(const VM& vm, const ComponentObject* view) {
  const auto& layouts = vm.program().components;
  return view->component < layouts.size() ? &layouts[view->component] : nullptr;
}

// ---- Reading ----

bool read_entity(VM& vm, const Value& entity, const std::string& name, Value* out,
                 VM::Failure* failure) {
  Host* host = vm.host();
  if (!host) return fail_with(vm, failure, kFailNotImplemented, kNoEngine);
  const std::uint64_t handle = entity.entity_handle();
  const int method_row = vm.engine_names().find_in(kScopeEntity, name);
  const EngineName* method = row_of(vm, method_row);
  const bool is_method = method && method->kind == kEngineFunction;
  if (!host->is_alive(handle)) {
    // Methods resolve even on a gone entity; anything else reads None.
    if (!is_method) {
      vm.print_gone_entity("reading '" + name + "' on an entity that isn't there", handle);
      *out = Value{};
      return true;
    }
  } else {
    Value own;
    if (host->builtin_attribute(handle, name, &own)) {
      *out = own;
      return true;
    }
  }
  if (is_method) return bind_engine_method(vm, entity, method_row, out, failure);
  bool carried = false;
  if (host->has_component_row(handle, name, &carried)) {
    *out = Value::from_bool(carried);
    return true;
  }
  if (!host->has_component_named(handle, name)) {
    return fail_with(vm, failure, kFailAttribute, "entity has no attribute '" + name + "'");
  }
  ComponentObject* view = vm.new_component_object(handle, 0, false);
  if (!view) return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
  view->flag = 1;
  view->word = vm.find_string(name);
  *out = Value::from_object(view);
  return true;
}

Read read_native(VM& vm, const NativeObject* native, const std::string& name, Value* out,
                 VM::Failure* failure) {
  const std::int32_t row = native->id;
  const EngineNames& names = vm.engine_names();
  const int member = names.member(row, name);
  const auto not_found = [&] {
    return failed(vm, failure, kFailAttribute,
                  "the engine has no '" + member_text(vm, native, name) + "'");
  };
  if (member < 0) {
    const EngineName* entry = row_of(vm, row);
    const std::uint8_t scope = entry ? entry->value_type : kScopeGlobal;
    int button = -1;
    if (scope == kScopeGamepad) button = gamepad_button_index(name);
    if (scope == kScopeMouse) button = mouse_button_index(name);
    if (scope == kScopeKeyboard) button = key_index(name);
    if (button < 0 || vm.engine_types().button < 0) return not_found();
    const Value pressed = vm.derived_native(native, vm.engine_types().button, button, row, native->a0, -1);
    if (pressed.is_none()) return not_found();
    *out = pressed;
    return Read::done;
  }
  const EngineName& entry = names.rows()[static_cast<std::size_t>(member)];
  if (entry.kind == kEngineValue && entry.value_type == kScopeGlobal) {
    std::string message;
    Value v;
    Host* host = vm.host();
    if (host && host->read_global(ids_of(native), member, &v, &message)) {
      *out = v;
      return Read::done;
    }
    if (message.empty()) return not_found();
    return failed(vm, failure, kFailAttribute, std::move(message));
  }
  // A method, or a member that is an engine object itself: a native that
  // remembers its parent row.
  const Value child = vm.derived_native(native, member, native->a0, row, native->a2, native->a3);
  if (child.is_none()) return not_found();
  *out = child;
  return Read::done;
}

Read read_component_field(VM& vm, const ComponentObject* view, const std::string& name,
                          Value* out, VM::Failure* failure) {
  Host* host = vm.host();
  Value v;
  if (view->flag != 0) {
    const std::string& component = vm.string_at(view->word);
    if (host && host->get_field(view->entity, component, name, &v)) {
      *out = v;
      return Read::done;
    }
    print_missing_field(host, view->entity, component, name);
    return failed(vm, failure, kFailAttribute, "no field '" + name + "' on " + component);
  }
  const ComponentLayout* layout = layout_of(vm, view);
  const int field =
      layout ? component_field_index(vm.program().names, layout->fields, name) : -1;
  if (field >= 0 && host &&
      host->component_field(view->entity, view->component, static_cast<std::uint32_t>(field),
                            &v)) {
    *out = v;
    return Read::done;
  }
  print_missing_field(host, view->entity, vm.string_at(layout ? layout->name : kNoString), name);
  return failed(vm, failure, kFailAttribute, "no field '" + name + "' on this component");
}

Read read_object(VM& vm, const Value& object, const std::string& name, Value* out,
                 VM::Failure* failure) {
  HeapObject* o = object.object();
  VectorView view;
  if (vm.vector_view(object, &view)) {
    const int at = vector_letter(view, name);
    if (at >= 0) {
      float f = 0.0f;
      std::memcpy(&f, view.data + 4 * at, 4);
      *out = view.integer ? Value::from_int(truncated_int(f)) : Value::from_float32(f);
      return Read::done;
    }
  }
  switch (o->kind) {
    case ObjectKind::engine_value: {
      const EngineName* type = row_of(vm, static_cast<EngineValueObject*>(o)->type);
      if (!type || type->value_type == kScopeGlobal) break;
      const int row = vm.engine_names().find_in(type->value_type, name);
      if (row < 0) break;
      return bind_engine_method(vm, object, row, out, failure) ? Read::done : Read::failed;
    }
    case ObjectKind::list:
      if (name != "count") break;
      *out = Value::from_int(static_cast<ListObject*>(o)->count);
      return Read::done;
    case ObjectKind::tuple: {
      const auto* tuple = static_cast<TupleObject*>(o);
      if (name == "count") {
        *out = Value::from_int(tuple->count);
        return Read::done;
      }
      if (tuple->count == 2 && (name == "x" || name == "y")) {
        *out = tuple->items()[name == "x" ? 0 : 1];
        return Read::done;
      }
      break;
    }
    case ObjectKind::native:
      return read_native(vm, static_cast<NativeObject*>(o), name, out, failure);
    case ObjectKind::component:
      return read_component_field(vm, static_cast<ComponentObject*>(o), name, out, failure);
    default: break;
  }
  return Read::next;
}

// The attributes every value may have: a builtin's __name__ and the methods
// of strs and containers as bound methods.
bool read_value(VM& vm, const Value& object, const std::string& name, Value* out,
                VM::Failure* failure) {
  if (builtin_name_attribute(vm, object, name, out)) return true;
  HeapObject* o = object.object();
  if (o && (o->kind == ObjectKind::str || o->kind == ObjectKind::list ||
            o->kind == ObjectKind::dict || o->kind == ObjectKind::tuple)) {
    const int id = method_id_of(name);
    if (id >= 0 && has_method(o, static_cast<std::uint16_t>(id))) {
      MethodObject* m = vm.new_method_object(object, static_cast<std::uint16_t>(id), false);
      if (!m) return fail_with(vm, failure, kFailMemory, kFrameBudgetExhausted);
      m->flag = 0;
      *out = Value::from_object(m);
      return true;
    }
  }
  // A probe (hasattr, getattr with a default) reads only the refusal's kind.
  if (vm.probing()) return fail_with(vm, failure, kFailAttribute, std::string());
  return fail_with(vm, failure, kFailAttribute,
                   vm.describe_value(object) + " object has no attribute '" + name + "'");
}

// ---- Writing ----

bool write_entity(VM& vm, const Value& entity, const std::string& name, const Value& value,
                  VM::Failure* failure) {
  Host* host = vm.host();
  if (!host) return fail_with(vm, failure, kFailNotImplemented, kNoEngine);
  const std::uint64_t handle = entity.entity_handle();
  if (!host->is_alive(handle)) {
    vm.print_gone_entity("setting '" + name + "' on an entity that isn't there", handle);
    return true;
  }
  if (host->assign_builtin(handle, name, value)) return true;
  std::string refusal;
  if (value.is_bool() || as_dict_object(value)) {
    if (host->set_component(handle, name, value, &refusal)) return true;
  }
  // Only numbers (alone or in a dict) can break the engine's 32-bit rule;
  // any other refusal the host explains is a bad value.
  std::string pending;
  if (host->take_pending(&pending)) {
    const bool numeric = value.is_number() || as_dict_object(value);
    return fail_with(vm, failure, numeric ? kFailOverflow : kFailValue, std::move(pending));
  }
  if (refusal.empty()) refusal = "cannot set '" + name + "' on an entity";
  return fail_with(vm, failure, kFailAttribute, std::move(refusal));
}

bool write_native(VM& vm, const NativeObject* native, const std::string& name, const Value& value,
                  VM::Failure* failure) {
  const int member = vm.engine_names().member(native->id, name);
  const std::string member_name = member_text(vm, native, name);
  const std::string refused = "cannot set '" + member_name + "'";
  if (member < 0) return fail_with(vm, failure, kFailAttribute, refused);
  if ((vm.engine_names().rows()[static_cast<std::size_t>(member)].flags & kWritable) == 0) {
    return fail_with(vm, failure, kFailAttribute, member_name + " is read-only");
  }
  std::string message;
  Host* host = vm.host();
  if (host && host->write_global(ids_of(native), member, value, &message)) return true;
  return fail_with(vm, failure, kFailAttribute, message.empty() ? refused : std::move(message));
}

bool write_component_field(VM& vm, const ComponentObject* view, const std::string& name,
                           const Value& value, VM::Failure* failure) {
  Host* host = vm.host();
  std::string component;
  std::string missing;
  if (view->flag != 0) {
    component = vm.string_at(view->word);
    if (host && host->set_field(view->entity, component, name, value)) return true;
    missing = "no field '" + name + "' on " + component;
  } else {
    const ComponentLayout* layout = layout_of(vm, view);
    component = vm.string_at(layout ? layout->name : kNoString);
    const int field =
        layout ? component_field_index(vm.program().names, layout->fields, name) : -1;
    if (field >= 0 && host &&
        host->write_field(view->entity, view->component, static_cast<std::uint32_t>(field),
                          value)) {
      return true;
    }
    missing = "no field '" + name + "' on this component";
  }
  if (!host) return fail_with(vm, failure, kFailAttribute, std::move(missing));
  // A number out of the field's range is an overflow, a value of the wrong
  // kind a type error; neither is a missing field.
  std::string pending;
  if (host->take_pending(&pending))
    return fail_with(vm, failure, value.is_number() ? kFailOverflow : kFailType, std::move(pending));
  print_missing_field(host, view->entity, component, name);
  return fail_with(vm, failure, kFailAttribute, std::move(missing));
}

}  // namespace

bool VM::get_attribute(const Value& object, const std::string& name, Value* out,
                       Failure* failure) {
  if (object.is_vec2()) {
    if (name == "x" || name == "y") {
      *out = Value::from_float32(name == "x" ? object.vec_x() : object.vec_y());
      return true;
    }
    return fail_with(*this, failure, kFailAttribute, "a Vector2 has no attribute '" + name + "'");
  }
  if (object.is_entity()) return read_entity(*this, object, name, out, failure);
  if (object.object()) {
    const Read read = read_object(*this, object, name, out, failure);
    if (read != Read::next) return read == Read::done;
  }
  return read_value(*this, object, name, out, failure);
}

bool VM::probe_attribute(const Value& object, const std::string& name, Value* out,
                         Failure* failure) {
  // A probe costs about as much as a few hundred instructions, found or not;
  // the loop's next check fails once the budget is spent.
  constexpr std::uint64_t kProbeSteps = 256;
  pay_steps(kProbeSteps);
  const bool outer = probing_;
  probing_ = true;
  const bool found = get_attribute(object, name, out, failure);
  probing_ = outer;
  return found;
}

bool VM::set_attribute(const Value& object, const std::string& name, const Value& value,
                       Failure* failure) {
  if (object.is_entity()) return write_entity(*this, object, name, value, failure);
  if (HeapObject* o = object.object()) {
    VectorView view;
    const int at = vector_view(object, &view) ? vector_letter(view, name) : -1;
    if (at >= 0) {
      double x = Value::as_number(value);
      if (view.integer) x = std::trunc(x);
      const float f = narrowed(x);
      std::memcpy(view.data + 4 * at, &f, 4);
      return true;
    }
    if (o->kind == ObjectKind::native) {
      return write_native(*this, static_cast<NativeObject*>(o), name, value, failure);
    }
    if (o->kind == ObjectKind::component) {
      return write_component_field(*this, static_cast<ComponentObject*>(o), name, value, failure);
    }
  }
  return fail_with(*this, failure, kFailAttribute,
                   "cannot set '" + name + "' on " + quoted_text(object));
}

}  // namespace kelto_script
