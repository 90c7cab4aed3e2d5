// Script components in the World's stores: the layouts of the declared
// components, field reads and writes by index and by name, whole components
// from dicts and bools, and the rule by which a script number becomes a
// 32-bit engine int.
#include <cstddef>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "engine/host/script_name_hash.h"
#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"

namespace kelto_script {

namespace {

constexpr const char* kInt32Range = ": the engine stores ints in 32 bits (-2147483648 to 2147483647)";

// The World's field kind of a declared kind, or -1 for one it cannot store.
int stored_kind(FieldType declared) {
  // The -1 makes build_layouts report the field as a problem and give it no place in the row.
  switch (declared) {
    case FieldType::integer: return static_cast<int>(kFieldInt);
    case FieldType::floating: return static_cast<int>(kFieldFloat);
    case FieldType::string: return static_cast<int>(kFieldStr);
    case FieldType::boolean: return static_cast<int>(kFieldBool);
    case FieldType::entity: return static_cast<int>(kFieldEntity);
    default: return -1;
  }
}

// A field named by the text, truncated to 31 bytes, hashed in 32 bits.
ComponentField make_field(std::string_view name, uint32_t kind, uint32_t offset) {
  ComponentField f;
  // The hash covers the whole name, not the 31 bytes kept, so long names with the same beginning
  // can still hash differently.
  f.nameHash = static_cast<uint32_t>(script_name_hash(name));
  f.kind = kind;
  f.offset = offset;
  f.width = fieldWidth(kind);
  const size_t n = std::min(name.size(), sizeof(f.name) - 1);
  std::memcpy(f.name, name.data(), n);
  return f;
}

// Sets share the dict object kind, so they are ruled out explicitly. set_component then refuses a
// set, since it is no bool either.
const DictObject* as_dict(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->kind == ObjectKind::dict && !o->is_set() ? static_cast<const DictObject*>(o)
                                                          : nullptr;
}

// The field kind a dict entry's value gives a component made from the dict.
uint32_t kind_of_value(const Value& v) {
  // The first dict fixes the kind for good: {"hp": 3} makes an int field, {"hp": 3.0} a float one.
  // Whatever matches no test also becomes a float field.
  if (v.is_bool()) return kFieldBool;
  if (v.is_int()) return kFieldInt;
  if (v.is_entity()) return kFieldEntity;
  if (str_object(v)) return kFieldStr;
  return kFieldFloat;
}

// Fields are packed one after another without padding, so a value may not be aligned for its type.
// Copying the bytes avoids both misaligned access and aliasing trouble, here and in the helpers
// below.
int32_t read_i32(const uint8_t* p) {
  int32_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}
void write_i32(uint8_t* p, int32_t n) { std::memcpy(p, &n, sizeof n); }
float read_f32(const uint8_t* p) {
  float x;
  std::memcpy(&x, p, sizeof x);
  return x;
}
void write_f32(uint8_t* p, float x) { std::memcpy(p, &x, sizeof x); }
uint64_t read_u64(const uint8_t* p) {
  uint64_t n;
  std::memcpy(&n, p, sizeof n);
  return n;
}
void write_u64(uint8_t* p, uint64_t n) { std::memcpy(p, &n, sizeof n); }

}  // namespace

bool EngineHost::build_layouts(std::vector<std::string>& problems) { return build_layouts(&problems); }

// Works in two passes: lay out each component and add its pool, then look up all the pools. A
// problem does not stop the work, so one call gathers them all; problems may be null when only the
// result matters.
bool EngineHost::build_layouts(std::vector<std::string>* problems) {
  bool ok = true;
  if (!program_) return ok;
  const auto& components = program_->components;
  component_hashes_.assign(components.size(), 0);
  stores_.assign(components.size(), {});
  for (size_t c = 0; c < components.size(); ++c) {
    const std::string name(program_name(components[c].name));
    const uint64_t hash = script_name_hash(name);
    component_hashes_[c] = hash;
    std::vector<ComponentField> fields;
    // Maps a declared field's index to its index among the stored fields. With an int, an
    // unstorable field and a float, slots becomes 0, -1, 1.
    std::vector<int16_t>& slots = stores_[c].slots;
    uint64_t offset = 0;
    for (const FieldLayout& declared : components[c].fields) {
      const std::string field(program_name(declared.name));
      const int kind = stored_kind(declared.type);
      if (kind < 0) {
        // The placeholder keeps slots as long as the declared list; without it the later fields
        // would be found under the wrong index.
        slots.push_back(-1);
        if (problems)
          problems->push_back(name + "." + field + " : " +
                              field_type_name(static_cast<std::uint8_t>(declared.type)));
        ok = false;
        continue;
      }
      slots.push_back(static_cast<int16_t>(fields.size()));
      fields.push_back(make_field(field, static_cast<uint32_t>(kind), static_cast<uint32_t>(offset)));
      offset += fieldWidth(static_cast<uint32_t>(kind));
    }
    // A component that is too wide gets no pool from here, but its entry in stores_ remains, so
    // component indexes stay in step with the program.
    if (offset > kComponentRowLimit) {
      if (problems) problems->push_back(name + " : exceeds the engine's 256-byte limit");
      ok = false;
      continue;
    }
    world_.addPool(hash, ComponentPool(name, std::move(fields)));
  }
  // The stores keep raw pointers to pools, so these are taken only after the last addPool of this
  // function.
  for (size_t c = 0; c < components.size(); ++c) find_store(static_cast<uint32_t>(c));
  return ok;
}

void EngineHost::find_store(uint32_t component) {
  DeclaredStore& store = stores_[component];
  store.pool = world_.pool(component_hashes_[component]);
  // Both tables are reset to the declared field count before the early return, so nothing stays
  // from an earlier pool and their sizes hold even without one.
  store.fields.assign(store.slots.size(), {});
  store.float_offsets.assign(store.slots.size(), -1);
  if (!store.pool) return;
  const std::vector<ComponentField>& stored = store.pool->fields();
  const auto& declared = program_->components[component].fields;
  for (size_t f = 0; f < store.slots.size(); ++f) {
    const int16_t slot = store.slots[f];
    // A store made from a dict before the layout could be laid out may
    // hold other kinds under the names.
    if (slot < 0 || static_cast<size_t>(slot) >= stored.size()) continue;
    const ComponentField& held = stored[static_cast<size_t>(slot)];
    // A field of another kind gets no place, so access by index fails for it rather than reading
    // the bytes as the wrong type. Access by name still works, as it goes by the stored kind.
    if (static_cast<int>(held.kind) != stored_kind(declared[f].type)) continue;
    store.fields[f] = {static_cast<int32_t>(held.offset), declared[f].type};
    // float_offsets lets a reader of raw rows fetch floats without further checks, so an offset
    // enters only if the whole float lies inside the row: offset 8 fits a 12-byte row, as 8 + 4 is
    // 12. All others stay -1.
    if (declared[f].type == FieldType::floating && held.offset + sizeof(float) <= store.pool->rowSize())
      store.float_offsets[f] = static_cast<int32_t>(held.offset);
  }
}

// A store returned from here has a non-null pool, and callers use store->pool without testing it.
EngineHost::DeclaredStore* EngineHost::declared_store(uint32_t component) {
  if (component >= stores_.size()) return nullptr;
  DeclaredStore& store = stores_[component];
  if (!store.pool) [[unlikely]] return missing_store(component);
  return &store;
}

EngineHost::DeclaredStore* EngineHost::missing_store(uint32_t component) {
  // Looked up anew on every miss, because component_from_dict or set_component may have added a
  // pool under this name since the last try.
  find_store(component);
  DeclaredStore& store = stores_[component];
  return store.pool ? &store : nullptr;
}

// Ints in range and bools are taken directly, and the rest go through a double that is cut toward
// zero: 3.9 gives 3 and -3.9 gives -3. On failure out is untouched and the reason is left in
// pending_error_.
bool EngineHost::to_int32(const Value& value, std::string_view description, int32_t* out) {
  constexpr int64_t low = std::numeric_limits<int32_t>::min();
  constexpr int64_t high = std::numeric_limits<int32_t>::max();
  if (value.is_int() && value.as_int() >= low && value.as_int() <= high) {
    *out = static_cast<int32_t>(value.as_int());
    return true;
  }
  if (value.is_bool()) {
    *out = value.as_bool() ? 1 : 0;
    return true;
  }
  const double x = Value::as_number(value);
  // 2^63 bounds the conversion to a 64-bit int; NaN fails both tests.
  if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) {
    // The range is tested after the cut, so 2147483647.5 still fits, as 2147483647, while
    // 2147483648 is refused. An int that failed the first test also lands here and is refused.
    const int64_t n = static_cast<int64_t>(x);
    if (n >= low && n <= high) {
      *out = static_cast<int32_t>(n);
      return true;
    }
  }
  // Only an int is quoted by its digits; a float is called "this number".
  pending_error_ = (value.is_int() ? decimal_text(value.as_int()) : std::string("this number")) +
                   std::string(" does not fit ").append(description) + kInt32Range;
  return false;
}

const FieldLayout* EngineHost::declared_field(uint32_t component, uint32_t field) const {
  if (!program_ || component >= program_->components.size()) return nullptr;
  const auto& fields = program_->components[component].fields;
  return field < fields.size() ? &fields[field] : nullptr;
}

uint8_t* EngineHost::field_address(Entity e, uint32_t component, uint32_t field,
                                   FieldType* declared) {
  DeclaredStore* store = declared_store(component);
  if (!store || field >= store->fields.size()) return nullptr;
  const StoredField& place = store->fields[field];
  // Null covers an unknown component, one without a pool, a field that has no place and an entity
  // without a row. declared is set only on success, so its value means nothing when the result is
  // null.
  uint8_t* row = place.offset >= 0 ? store->pool->rowBytes(e) : nullptr;
  if (!row) return nullptr;
  *declared = place.type;
  return row + place.offset;
}

uint8_t* EngineHost::field_address_named(Entity e, std::string_view component,
                                         std::string_view field, uint32_t* kind) {
  // Looks up the pool by hash alone, so it also reaches components made from dicts, which have no
  // declared index. The kind it reports is the stored one.
  ComponentPool* pool = world_.pool(script_name_hash(component));
  if (!pool || !pool->has(e)) return nullptr;
  const ComponentField* f = pool->findField(field);
  if (!f) return nullptr;
  *kind = f->kind;
  return pool->fieldBytes(e, *f);
}

bool EngineHost::make_str(std::string_view text, Value* out) {
  StrObject* s = vm_ ? vm_->new_str_object(text.data(), static_cast<uint32_t>(text.size()), false)
                     : nullptr;
  // Fails without a VM or when the VM gives no object; out is then left as it was.
  if (!s) return false;
  *out = Value::from_object(s);
  return true;
}

// The stores hold only live entities: destroying one takes it out of all.
bool EngineHost::has_component(std::uint64_t entity, std::uint32_t component) {
  DeclaredStore* store = declared_store(component);
  return store && store->pool->has(Entity::fromBits(entity));
}

bool EngineHost::component_row(std::uint64_t entity, std::uint32_t component, ComponentRow* out) {
  *out = ComponentRow{};
  DeclaredStore* store = declared_store(component);
  if (!store || !store->pool->carries(Entity::fromBits(entity), &out->bytes)) return false;
  // Borrowed from the store, not copied. find_store refills this table, so the pointer should not
  // be kept across a new lookup of the store.
  out->float_offsets = store->float_offsets.data();
  // An entity can carry a component and have no row bytes. That still returns true, but with no
  // fields, so the caller does not index into a null row.
  out->fields = out->bytes ? static_cast<uint32_t>(store->float_offsets.size()) : 0;
  return true;
}

bool EngineHost::component_rows(std::uint32_t component, ComponentRows* out) {
  *out = ComponentRows{};
  DeclaredStore* store = declared_store(component);
  if (!store) return false;
  using Entry = EntityRowMap::Entry;
  // The entries are handed out as plain bytes, so a reader depends on this exact shape: 12 bytes
  // each, generation at 4, row at 8. A change to Entry must fail the build here instead of
  // misreading rows.
  static_assert(sizeof(Entry) == 12 && offsetof(Entry, generation) == 4 && offsetof(Entry, row) == 8);
  ComponentPool& pool = *store->pool;
  // These pointers look straight into the pool and nothing is copied. The view does not follow
  // later changes, so it has to be fetched again after them.
  out->positions = pool.index().positionData();
  out->slots = static_cast<uint32_t>(pool.index().positionCount());
  out->entries = reinterpret_cast<const uint8_t*>(pool.index().entryData());
  out->bytes = pool.bytes();
  out->row_size = pool.rowSize();
  out->byte_count = pool.data().size();
  out->float_offsets = store->float_offsets.data();
  out->fields = static_cast<uint32_t>(store->float_offsets.size());
  return true;
}

bool EngineHost::component_field(std::uint64_t entity, std::uint32_t component,
                                 std::uint32_t field, Value* out) {
  FieldType declared = FieldType::integer;
  const uint8_t* p = field_address(Entity::fromBits(entity), component, field, &declared);
  if (!p) return false;
  // Floats here, the rest in their own function: the fields games read
  // most take no more than they need.
  if (declared != FieldType::floating) return field_value(p, declared, out);
  Value::store_float32(out, read_f32(p));
  return true;
}

// The caller has already found p, so false means the string could not be made or the kind is not
// stored. Bools take a whole 32-bit int in the row, and any nonzero one reads as true.
bool EngineHost::field_value(const uint8_t* p, FieldType declared, Value* out) {
  switch (declared) {
    case FieldType::integer: *out = Value::from_int(read_i32(p)); return true;
    case FieldType::floating: Value::store_float32(out, read_f32(p)); return true;
    case FieldType::boolean: *out = Value::from_bool(read_i32(p) != 0); return true;
    case FieldType::string: return make_str(strFieldText(p), out);
    case FieldType::entity: *out = Value::from_entity(read_u64(p)); return true;
    default: return false;
  }
}

bool EngineHost::write_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                             const Value& value) {
  FieldType declared = FieldType::integer;
  // A null p is passed on rather than refused, because the slower function may still add the
  // component and find the field then.
  uint8_t* p = field_address(Entity::fromBits(entity), component, field, &declared);
  // A number into a float field here, every other write in its own function.
  if (!p || declared != FieldType::floating || !value.is_number())
    return write_field_value(entity, component, field, value, p, declared);
  write_f32(p, narrow_to_float32(number_value(value)));
  return true;
}

bool EngineHost::write_field_value(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                                   const Value& value, uint8_t* p, FieldType declared) {
  const Entity e = Entity::fromBits(entity);
  if (!p) {
    // A live entity without the component gets a zeroed one to write into.
    DeclaredStore* store = declared_store(component);
    // If the entity already has the component, the null p means the field itself has no place, and
    // adding a row would not help. Dead entities are refused too, so no row is made for them.
    if (!store || !is_alive(entity) || store->pool->has(e)) return false;
    store->pool->add(e, {});
    // Besides the new address this fills in declared, which still holds the caller's initial value
    // because the first lookup failed.
    p = field_address(e, component, field, &declared);
    if (!p) return false;
  }
  switch (declared) {
    case FieldType::integer: {
      int32_t n = 0;
      // A non-null p proves that both indexes are valid, so the result of declared_field is used
      // unchecked. set_field differs here: it stores 0 instead of refusing.
      if (!value.is_number()) return refuse_value(value, program_name(declared_field(component, field)->name), "int");
      if (!to_int32(value, "an int component field", &n)) return false;
      write_i32(p, n);
      return true;
    }
    case FieldType::floating:
      if (!value.is_number())
        return refuse_value(value, program_name(declared_field(component, field)->name), "float");
      write_f32(p, narrow_to_float32(number_value(value)));
      return true;
    case FieldType::boolean:
      write_i32(p, truth(value) ? 1 : 0);
      return true;
    case FieldType::string:
      setStrFieldText(p, str_text(value));
      return true;
    case FieldType::entity:
      // The refusal leaves no text in pending_error_, unlike the int and float cases.
      if (!value.is_entity()) return false;
      write_u64(p, value.entity_handle());
      return true;
    default:
      return false;
  }
}

bool EngineHost::get_field(std::uint64_t entity, std::string_view component,
                           std::string_view field, Value* out) {
  if (!is_alive(entity)) return false;
  uint32_t kind = kFieldInt;
  // The kind comes from the pool, not from the program's declarations, so the switch below fits
  // whatever layout the pool was made with.
  const uint8_t* p = field_address_named(Entity::fromBits(entity), component, field, &kind);
  if (!p) return false;
  switch (kind) {
    case kFieldInt: *out = Value::from_int(read_i32(p)); return true;
    case kFieldFloat: Value::store_float32(out, read_f32(p)); return true;
    case kFieldStr: return make_str(strFieldText(p), out);
    case kFieldBool: *out = Value::from_bool(read_i32(p) != 0); return true;
    case kFieldEntity: *out = Value::from_entity(read_u64(p)); return true;
    default: return false;
  }
}

bool EngineHost::set_field(std::uint64_t entity, std::string_view component,
                           std::string_view field, const Value& value) {
  if (!is_alive(entity)) return false;
  uint32_t kind = kFieldInt;
  // Unlike write_field, access by name does not add a missing component: an entity without it
  // gives false.
  uint8_t* p = field_address_named(Entity::fromBits(entity), component, field, &kind);
  if (!p) return false;
  switch (kind) {
    case kFieldInt: {
      // Named access stores what is no int or float (a bool among them) as 0.
      int32_t n = 0;
      if ((value.is_int() || value.is_float()) &&
          !to_int32(value, std::string("'").append(field) + "' (an int field)", &n)) {
        return false;
      }
      write_i32(p, n);
      return true;
    }
    case kFieldFloat:
      write_f32(p, narrow_to_float32(number_value(value)));
      return true;
    case kFieldStr:
      setStrFieldText(p, str_text(value));
      return true;
    case kFieldBool:
      write_i32(p, truth(value) ? 1 : 0);
      return true;
    case kFieldEntity:
      if (!value.is_entity()) return false;
      write_u64(p, value.entity_handle());
      return true;
    default:
      return false;
  }
}

bool EngineHost::refuse_value(const Value& value, std::string_view field, std::string_view kind) {
  // Reads, for a field hp and no VM, "cannot store a script value in 'hp' (int fields take a
  // number)". The constant false lets a caller return this call directly.
  pending_error_ = "cannot store a " + (vm_ ? vm_->describe_value(value) : std::string("script")) + " value in '" +
                   std::string(field) + "' (" + std::string(kind) + " fields take a number)";
  return false;
}

bool EngineHost::has_component_named(std::uint64_t entity, std::string_view component) {
  if (!is_alive(entity)) return false;
  const ComponentPool* pool = world_.pool(script_name_hash(component));
  return pool && pool->has(Entity::fromBits(entity));
}

bool EngineHost::has_component_row(std::uint64_t entity, std::string_view component, bool* out) {
  // Only a component without fields reads as whether the entity carries
  // it; one with fields reads as its view, whose fields the VM then finds.
  const ComponentPool* pool = world_.pool(script_name_hash(component));
  // False means the question is not answered here, not that the entity lacks the component; that
  // answer goes into out.
  if (!pool || !pool->fields().empty()) return false;
  *out = pool->has(Entity::fromBits(entity));
  return true;
}

// Runs in three steps: lay out a pool from the dict if the name has none, check every key against
// the pool, then add the row and write the values. The first dict fixes the fields, and later ones
// may name only those.
bool EngineHost::component_from_dict(Entity e, std::string_view name, const DictObject* dict,
                                     std::string* message) {
  const uint64_t hash = script_name_hash(name);
  ComponentPool* pool = world_.pool(hash);
  if (!pool) {
    std::vector<ComponentField> fields;
    uint64_t offset = 0;
    for (uint32_t i = 0; i < dict->used; ++i) {
      const DictEntry& entry = dict->entries[i];
      // Entries in another state are skipped in all three loops, so layout, check and write see
      // the same keys.
      if (entry.state != 1) continue;
      if (!str_object(entry.key)) {
        *message = "component field names must be strings";
        return false;
      }
      const uint32_t kind = kind_of_value(entry.value);
      fields.push_back(make_field(str_text(entry.key), kind, static_cast<uint32_t>(offset)));
      offset += fieldWidth(kind);
    }
    // Checked before addPool, so a dict that is too wide leaves no pool behind under the name.
    if (offset > kComponentRowLimit) {
      *message = std::string(name) + " exceeds the engine's 256-byte component limit";
      return false;
    }
    pool = &world_.addPool(hash, ComponentPool(std::string(name), std::move(fields)));
  }
  // All keys are checked before the entity is touched, so a misspelt field does not leave it with
  // a half-written component.
  for (uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& entry = dict->entries[i];
    if (entry.state != 1) continue;
    const std::string_view key = str_text(entry.key);
    if (!pool->findField(key)) {
      *message = std::string("'").append(name) + std::string("' has no field '").append(key) + "'";
      return false;
    }
  }
  // A field-less component made from an empty dict is a membership: the
  // entity carries it all the same.
  pool->add(e, {});
  for (uint32_t i = 0; i < dict->used; ++i) {
    const DictEntry& entry = dict->entries[i];
    if (entry.state != 1) continue;
    // An int that does not fit ends the loop with its reason in pending_error_, not in message.
    // Fields written before it keep their new values.
    if (set_field(e.bits(), name, str_text(entry.key), entry.value)) continue;
    // Only an int out of range explains itself; any other refusal leaves 0.
    if (!pending_error_.empty()) return false;
  }
  return true;
}

bool EngineHost::set_component(std::uint64_t entity, std::string_view component,
                               const Value& value, std::string* message) {
  // Stands in for a null message so that the code below can write to it without testing.
  std::string unused;
  if (!message) message = &unused;
  if (!is_alive(entity)) {
    *message = "entity no longer exists";
    return false;
  }
  const Entity e = Entity::fromBits(entity);
  // A dict sets fields and a bool sets membership. Any other value is refused with message left as
  // it was.
  if (const DictObject* dict = as_dict(value)) return component_from_dict(e, component, dict, message);
  if (!value.is_bool()) return false;
  const uint64_t hash = script_name_hash(component);
  ComponentPool* pool = world_.pool(hash);
  // Either bool creates the pool on first use, and without fields. A later dict for that name can
  // then only be empty, as component_from_dict finds none of its keys.
  if (!pool) pool = &world_.addPool(hash, ComponentPool(std::string(component), {}));
  if (!value.as_bool()) {
    pool->remove(e);
  } else if (!pool->has(e)) {
    // A component with fields gets its own zeroed row; membership alone
    // would share another carrier's row.
    pool->add(e, {});
  }
  return true;
}

bool EngineHost::remove_named_component(Entity e, std::string_view name) {
  ComponentPool* pool = world_.pool(script_name_hash(name));
  // Removing a component whose name has no pool is not an error; the result is true either way.
  if (pool) pool->remove(e);
  return true;
}

// Bool fields and the loop, wrap and active flags all decide truth here, so a script value counts
// the same in each of them.
bool EngineHost::truth(const Value& value) { return vm_ ? vm_->truthy(value) : Value::truthy(value); }

}  // namespace kelto_script
