// Reading and writing object.name: plain values, Vector2s, engine vectors and
// colours, native engine objects, entities with their own attributes, tag
// components and script components, and component views by name and index.
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/attribute_access.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/host.h"
#include "script/vm/vm.h"
#include "tests/script/builtins/builtin_test_support.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/script/vm/test_host.h"

namespace kelto_script::testing {
namespace {

// The test host with what attribute access asks of an engine: an own
// attribute "x" per entity, field-less (tag) components, script components
// with fields by name, engine globals and the range message of int fields.
class AttributeHost : public TestHost {
 public:
  // The program is kept by reference and must outlive the host. It is needed to turn the component
  // and field indexes the VM passes into the names that key the maps below.
  AttributeHost(VM& vm, const Program& program) : TestHost(vm), program_(program) {}

  // A slot is the low 32 bits of an entity handle, which is what the casts to uint32_t in the
  // overrides extract.
  std::map<std::uint32_t, Value> own_x;  // by slot
  std::set<std::string> tag_names;       // registered components without fields
  // A tag needs its name in tag_names as well: a pair here whose name is not registered there is
  // not reported by has_component_row.
  std::set<std::pair<std::uint32_t, std::string>> tags;
  // Script components by (slot, component name): their fields by name.
  std::map<std::pair<std::uint32_t, std::string>, std::map<std::string, Value>> components;
  // What read_global answers, by member row name; an absent name fails with
  // global_message.
  std::map<std::string, Value> globals;
  // Reads and writes use this differently. A read hands it out only when the name is absent from
  // globals, while a write is refused whenever it is not empty, so a test must clear it before
  // expecting writes to succeed.
  std::string global_message;
  // One logged call. It is recorded before the outcome is decided, so refused calls count too; for
  // reads the value stays None.
  struct GlobalAccess {
    NativeIds ids;
    std::int32_t member;
    Value value;
  };
  std::vector<GlobalAccess> reads;
  std::vector<GlobalAccess> writes;
  // When not empty, set_component fails with this text whatever the value is.
  std::string set_component_refusal;

  // Only the entity goes. Its rows in own_x, tags and components stay behind, so a test can tell a
  // liveness check from data that merely happens to be absent.
  void destroy(std::uint64_t entity) { entities.erase(static_cast<std::uint32_t>(entity)); }

  // False means that the entity has no such attribute of its own, which leaves the VM free to try
  // components; out is written only on success.
  bool builtin_attribute(std::uint64_t entity, std::string_view name, Value* out) override {
    auto it = own_x.find(static_cast<std::uint32_t>(entity));
    if (name != "x" || it == own_x.end() || !is_alive(entity)) return false;
    *out = it->second;
    return true;
  }
  // The row is created on the first write, so an entity needs no earlier "x" to be assigned one.
  bool assign_builtin(std::uint64_t entity, std::string_view name,
                             const Value& value) override {
    if (name != "x" || !is_alive(entity)) return false;
    own_x[static_cast<std::uint32_t>(entity)] = value;
    return true;
  }
  // Two answers in one: the result says whether the name is a registered tag, and *out whether
  // this entity carries it. A registered tag that is not carried thus reads as False, while an
  // unregistered name can end as a missing attribute. Liveness is not looked at here.
  bool has_component_row(std::uint64_t entity, std::string_view name, bool* out) override {
    if (!tag_names.count(std::string(name))) return false;
    *out = tags.count({static_cast<std::uint32_t>(entity), std::string(name)}) != 0;
    return true;
  }
  bool has_component_named(std::uint64_t entity, std::string_view name) override {
    return is_alive(entity) && fields_of(entity, name) != nullptr;
  }
  // The same question as has_component_named, asked with the program's component index, which is
  // first turned into a name.
  bool has_component(std::uint64_t entity, std::uint32_t component) override {
    return is_alive(entity) && fields_of(entity, component_name(component)) != nullptr;
  }
  // A bool adds or removes a tag, a dict writes fields, and other values are refused without a
  // message, leaving the wording to the caller. Liveness is not checked, so a call for a gone
  // entity would leave a visible trace in tags or components.
  bool set_component(std::uint64_t entity, std::string_view name, const Value& value,
                     std::string* message) override {
    if (!set_component_refusal.empty()) {
      *message = set_component_refusal;
      return false;
    }
    const auto key = std::make_pair(static_cast<std::uint32_t>(entity), std::string(name));
    if (value.is_bool()) {
      // Assigning False registers the name as well, so a later read gives False and not an
      // attribute error.
      tag_names.insert(std::string(name));
      if (value.as_bool()) tags.insert(key);
      else tags.erase(key);
      return true;
    }
    // Sets share the dict object type, so they have to be turned away separately.
    const DictObject* d = as_dict_object(value);
    if (!d || d->is_set()) return false;
    // Indexing creates the component even for an empty dict. Fields already there but not named in
    // the dict keep their values, because the loop only merges.
    auto& fields = components[key];
    // used bounds the entry slots, not the live entries, so the state check below must skip slots
    // that are not in use. Keys that are not strings are skipped as well.
    for (std::uint32_t i = 0; i < d->used; ++i) {
      const DictEntry& entry = d->entries[i];
      const ByteView key_text = value_as_str(entry.key);
      if (entry.state != 1 || !key_text.data) continue;
      fields[std::string(key_text.data, key_text.length)] = entry.value;
    }
    return true;
  }
  bool get_field(std::uint64_t entity, std::string_view component, std::string_view field,
                 Value* out) override {
    auto* fields = is_alive(entity) ? fields_of(entity, component) : nullptr;
    // With no fields there is no map to take an iterator from, so a default one stands in. The
    // test of fields on the next line comes first and keeps that iterator from being compared.
    auto it = fields ? fields->find(std::string(field)) : decltype(fields->end()){};
    if (!fields || it == fields->end()) return false;
    *out = it->second;
    return true;
  }
  // Only a field that already exists can be written; a new name is refused and not added. The
  // wording handed to store differs from write_field's, so an overflow message shows which route
  // the write took.
  bool set_field(std::uint64_t entity, std::string_view component, std::string_view field,
                 const Value& value) override {
    auto* fields = is_alive(entity) ? fields_of(entity, component) : nullptr;
    if (!fields) return false;
    auto it = fields->find(std::string(field));
    return it != fields->end() && store(it->second, value, "' (an int field)");
  }
  // An index out of range becomes an empty name, which then fails the lookup like an unknown
  // field.
  bool component_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                       Value* out) override {
    return get_field(entity, component_name(component), field_name(component, field), out);
  }
  // False has two meanings here: no such field, or a value that does not fit. In the second case
  // store has left a message, which the caller collects through take_pending.
  bool write_field(std::uint64_t entity, std::uint32_t component, std::uint32_t field,
                   const Value& value) override {
    auto* fields = is_alive(entity) ? fields_of(entity, component_name(component)) : nullptr;
    if (!fields) return false;
    auto it = fields->find(field_name(component, field));
    return it != fields->end() && store(it->second, value, "an int component field");
  }
  // Hands over the message left by a refused store once; a second call returns false. The clear is
  // needed because a moved-from string has no guaranteed content.
  bool take_pending(std::string* out) override {
    if (pending_.empty()) return false;
    *out = std::move(pending_);
    pending_.clear();
    return true;
  }
  // The log entry comes before the lookup, so tests can check which ids and member were asked for
  // even when the read fails.
  bool read_global(const NativeIds& ids, std::int32_t member, Value* out,
                   std::string* message) override {
    reads.push_back({ids, member, Value{}});
    auto it = globals.find(row_name(member));
    if (it == globals.end()) {
      *message = global_message;
      return false;
    }
    *out = it->second;
    return true;
  }
  // A successful write lands in globals under the member's row name, where a later read_global of
  // that member finds it.
  bool write_global(const NativeIds& ids, std::int32_t member, const Value& value,
                    std::string* message) override {
    writes.push_back({ids, member, value});
    if (!global_message.empty()) {
      *message = global_message;
      return false;
    }
    globals[row_name(member)] = value;
    return true;
  }

 private:
  // Gives a pointer into the map, or null when the entity lacks the component. It does not check
  // liveness, so callers pair it with is_alive.
  std::map<std::string, Value>* fields_of(std::uint64_t entity, std::string_view component) {
    auto it = components.find({static_cast<std::uint32_t>(entity), std::string(component)});
    return it == components.end() ? nullptr : &it->second;
  }
  std::string component_name(std::uint32_t component) const {
    if (component >= program_.components.size()) return {};
    return program_.names[program_.components[component].name];
  }
  std::string field_name(std::uint32_t component, std::uint32_t field) const {
    if (component >= program_.components.size()) return {};
    const auto& fields = program_.components[component].fields;
    return field < fields.size() ? program_.names[fields[field].name] : std::string();
  }
  // The key into globals is the name as the table holds it: the full "time.dt" for a member of a
  // global, but the bare "pos" or "pressed" for a member shared through a scope. A row out of
  // range, such as -1, gives "?".
  std::string row_name(std::int32_t row) const {
    const auto& rows = kEngineNameRows;
    return row >= 0 && static_cast<std::size_t>(row) < rows.size()
               ? std::string(rows[static_cast<std::size_t>(row)].name)
               : std::string("?");
  }
  // An int field keeps ints within 32 bits; other values truncate to ints.
  bool store(Value& field, const Value& value, const std::string& field_words) {
    // The value now in the field decides its type, so a field that holds no int takes a value of
    // whatever type.
    if (!field.is_int()) {
      field = value;
      return true;
    }
    // Bools and floats come through as_number; ints are taken from as_int instead.
    double x = Value::as_number(value);
    if (value.is_int()) x = static_cast<double>(value.as_int());
    // The range is checked before truncation, so 2147483647.5 is refused although it would
    // truncate to a value that fits. The field is left unchanged.
    if (x > 2147483647.0 || x < -2147483648.0) {
      // An int is quoted in full, as in "2147483648 does not fit"; other types become "this
      // number".
      pending_ = (value.is_int() ? decimal_text(value.as_int()) : std::string("this number")) +
                 " does not fit " + field_words +
                 ": the engine stores ints in 32 bits (-2147483648 to 2147483647)";
      return false;
    }
    // The cast drops the fraction toward zero, so writing 2.7 stores 2.
    field = Value::from_int(static_cast<std::int64_t>(x));
    return true;
  }

  const Program& program_;
  std::string pending_;
};

constexpr const char* kSource =
    "component Health:\n"
    "  hp: int\n"
    "  label: str\n"
    "def read_x(e):\n"
    "    return e.x\n"
    "def write_x(e):\n"
    "    e.x = 3\n"
    "def health(e):\n"
    "    return e.Health\n"
    "def shield(e):\n"
    "    return e.Shield\n";

class AttributeAccess : public ::testing::Test {
 protected:
  // The order matters: the VM is built from the compiled program, the host from both, and the host
  // is attached before the modules run. Running them defines globals such as main.read_x that the
  // tests look up and call.
  void SetUp() override {
    program = compile_one(package, "main", kSource);
    // Warnings are let through; an error stops the set-up and shows its text.
    for (const Diagnostic& d : program.diagnostics) ASSERT_TRUE(is_warning(d.code)) << d.text;
    vm = std::make_unique<VM>(program, 0x100000);
    host = std::make_unique<AttributeHost>(*vm, program);
    vm->set_host(host.get());
    ASSERT_TRUE(vm->run_modules().ok());
  }

  // The repr of what the read gives, or "<Kind>: <message>".
  std::string read(const Value& object, const std::string& name) {
    Value out;
    VM::Failure failure;
    if (!vm->get_attribute(object, name, &out, &failure)) return outcome_of(failure);
    // A successful read must also leave the failure untouched, so this check runs for each read
    // that goes through the helper.
    EXPECT_EQ(failure.kind, kFailNone);
    return vm->value_repr(out);
  }
  // "ok", or "<Kind>: <message>".
  std::string write(const Value& object, const std::string& name, const Value& value) {
    VM::Failure failure;
    if (!vm->set_attribute(object, name, value, &failure)) return outcome_of(failure);
    return "ok";
  }
  static std::string outcome_of(const VM::Failure& failure) {
    return std::string(failure_kind_name(failure.kind)) + ": " + failure.message;
  }
  // Strings are made by the VM, so this can only be used after SetUp.
  Value str(std::string_view text) {
    Value v;
    VM::Failure failure;
    EXPECT_TRUE(vm->make_str(text.data(), text.size(), &v, &failure));
    return v;
  }
  Value list(std::initializer_list<Value> items) {
    ListObject* l = vm->new_list_object(static_cast<std::uint32_t>(items.size()), false);
    for (const Value& v : items) EXPECT_TRUE(vm->list_append(l, v));
    return Value::from_object(l);
  }
  // The tuple is created at its final length and filled in place, unlike the list, which starts
  // with room reserved and is appended to.
  Value tuple(std::initializer_list<Value> items) {
    TupleObject* t = vm->new_tuple_object(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return Value::from_object(t);
  }
  Value dict_of(std::initializer_list<std::pair<const char*, Value>> pairs) {
    DictObject* d = vm->new_dict_object(static_cast<std::uint32_t>(pairs.size()), false);
    for (const auto& [k, v] : pairs) EXPECT_TRUE(vm->dict_set(d, str(k), v));
    return Value::from_object(d);
  }
  // A set is a dict object whose entries have None as their value, hence dict_set. Duplicate items
  // would collapse into one.
  Value set_of(std::initializer_list<Value> items) {
    DictObject* s = vm->new_set_object(static_cast<std::uint32_t>(items.size()), false);
    for (const Value& v : items) EXPECT_TRUE(vm->dict_set(s, v, Value{}));
    return Value::from_object(s);
  }
  // The block is sized by the number of floats given, four bytes each, and not by the type. This
  // lets a test build a value that is too short for its type.
  Value engine_value(std::int32_t type, std::initializer_list<float> components) {
    EngineValueObject* e = vm->new_engine_value_object(
        type, static_cast<std::uint32_t>(components.size() * 4), false);
    std::uint32_t i = 0;
    for (float f : components) std::memcpy(e->data() + 4 * i++, &f, 4);
    return Value::from_object(e);
  }
  // Reads the stored float directly, past get_attribute. Tests need this to see whether a fraction
  // was dropped on writing or only on reading.
  float component_at(const Value& v, std::uint32_t i) {
    float f = 0.0f;
    std::memcpy(&f, static_cast<EngineValueObject*>(v.object())->data() + 4 * i, 4);
    return f;
  }
  // The global engine object named `name`, as a script's load of it gives.
  Value engine_global(std::string_view name) {
    // A negative row means that the table lacks the name; the check reports which one.
    const int row = vm->engine_names().find(name);
    EXPECT_GE(row, 0) << name;
    // The four -1 arguments mean that this object has no button, parent or position attached.
    return vm->intern_native(row, -1, -1, -1, -1);
  }
  int row(std::string_view name) { return vm->engine_names().find(name); }
  // The tests check the result for null before using it where the kind is in question.
  NativeObject* native(const Value& v) {
    return static_cast<NativeObject*>(object_of_kind(v, ObjectKind::native));
  }
  // The components map is filled directly, without set_component, so the entity carries Health
  // from the start with hp as an int field and label as a string.
  Value entity_with_health(std::int64_t hp) {
    const std::uint64_t e = host->spawn();
    host->components[{static_cast<std::uint32_t>(e), "Health"}] = {
        {"hp", Value::from_int(hp)}, {"label", str("ok")}};
    return Value::from_entity(e);
  }

  // Members are destroyed in reverse order, so the host goes first, then the VM and then the
  // program that both were built from. Keep this order when adding members.
  Package package;
  Program program;
  std::unique_ptr<VM> vm;
  std::unique_ptr<AttributeHost> host;
};

// One row of a read table: what labels the case in a failure, and outcome is compared with the
// text that read() returns, be it a repr or an error.
struct ReadCase {
  const char* what;
  Value object;
  const char* name;
  const char* outcome;
};

TEST_F(AttributeAccess, ReadsOfPlainValuesAndContainers) {
  const Value print = vm->get_global("print");
  const Value function = vm->get_global("main.read_x");
  // 0.1f widened exactly would print as 0.10000000149011612, so the "0.1" row shows that the read
  // goes through the shortest decimal of the float. The x and y rows show letters working on a
  // two-item tuple but not on a triple or a two-item list, and count giving a length, not a
  // method.
  const ReadCase cases[] = {
      {"vector y", Value::from_vector2(1, 2), "y", "2.0"},
      {"vector x widened shortest", Value::from_vector2(0.1f, 0), "x", "0.1"},
      {"vector z", Value::from_vector2(1, 2), "z", "AttributeError: a Vector2 has no attribute 'z'"},
      {"int", Value::from_int(5), "foo", "AttributeError: int object has no attribute 'foo'"},
      {"None", Value{}, "foo", "AttributeError: nil object has no attribute 'foo'"},
      {"bool", Value::from_bool(true), "real", "AttributeError: bool object has no attribute 'real'"},
      {"float", Value::from_float(1.5), "x", "AttributeError: float object has no attribute 'x'"},
      {"list count", list({Value::from_int(1), Value::from_int(2), Value::from_int(3)}), "count",
       "3"},
      {"tuple count", tuple({Value::from_int(4)}), "count", "1"},
      {"pair x", tuple({Value::from_int(4), Value::from_int(5)}), "x", "4"},
      {"pair y", tuple({Value::from_int(4), str("five")}), "y", "'five'"},
      {"triple x", tuple({Value::from_int(4), Value::from_int(5), Value::from_int(6)}), "x",
       "AttributeError: tuple object has no attribute 'x'"},
      {"list x", list({Value::from_int(4), Value::from_int(5)}), "x",
       "AttributeError: list object has no attribute 'x'"},
      {"str method", str("abc"), "upper", "<method upper>"},
      {"list method", list({}), "append", "<method append>"},
      {"dict method", dict_of({}), "keys", "<method keys>"},
      {"set method", set_of({}), "add", "<method add>"},
      {"tuple method", tuple({}), "index", "<method index>"},
      {"list lacks get", list({}), "get", "AttributeError: list object has no attribute 'get'"},
      {"set lacks keys", set_of({}), "keys", "AttributeError: set object has no attribute 'keys'"},
      {"str lacks append", str("a"), "append",
       "AttributeError: str object has no attribute 'append'"},
      {"method names match exactly", str("a"), "Upper",
       "AttributeError: str object has no attribute 'Upper'"},
      {"builtin name", print, "__name__", "'print'"},
      {"builtin other", print, "__doc__", "AttributeError: builtin object has no attribute '__doc__'"},
      {"function", function, "__name__",
       "AttributeError: function object has no attribute '__name__'"},
      {"range", Value::from_object(vm->new_range_object(0, 3, 1, false)), "start",
       "AttributeError: range object has no attribute 'start'"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.object, c.name), c.outcome);
  }
}

TEST_F(AttributeAccess, BoundValueMethodsCallWithTheirReceiver) {
  Value upper;
  VM::Failure failure;
  // The method is fetched and called in separate steps, so the receiver has to travel inside the
  // method value; the call passes no arguments.
  ASSERT_TRUE(vm->get_attribute(str("abc"), "upper", &upper, &failure));
  Value result;
  ASSERT_TRUE(vm->call_value(upper, nullptr, 0, &result, &failure)) << failure.message;
  EXPECT_EQ(vm->value_repr(result), "'ABC'");

  const Value items = list({Value::from_int(1)});
  Value append;
  ASSERT_TRUE(vm->get_attribute(items, "append", &append, &failure));
  const Value two = Value::from_int(2);
  ASSERT_TRUE(vm->call_value(append, &two, 1, &result, &failure)) << failure.message;
  // The original list has grown, so the bound method holds the list itself and not a copy.
  EXPECT_EQ(vm->value_repr(items), "[1, 2]");
}

TEST_F(AttributeAccess, EngineVectorsAndColoursReadTheirLetters) {
  const EngineTypeIds& types = vm->engine_types();
  // The block holds -2.9 as a float. An integer vector converts on reading and truncates toward
  // zero, so y is -2, not -3.
  const Value v3i = engine_value(types.vector3i, {1, -2.9f, 3});
  const Value v3 = engine_value(types.vector3, {0.5f, 1, 2});
  const Value v4 = engine_value(types.vector4, {1, 2, 3, 4});
  const Value colour = engine_value(types.color, {0.25f, 0.5f, 0.75f, 1});
  const ReadCase cases[] = {
      {"integer y truncates", v3i, "y", "-2"},
      {"integer z", v3i, "z", "3"},
      {"float x", v3, "x", "0.5"},
      {"float w beyond count", v3, "w",
       "AttributeError: Vector3 object has no attribute 'w'"},
      {"vector4 w", v4, "w", "4.0"},
      {"colour r", colour, "r", "0.25"},
      {"colour a", colour, "a", "1.0"},
      {"colour has no x", colour, "x", "AttributeError: Color object has no attribute 'x'"},
      {"two letters", v4, "xy", "AttributeError: Vector4 object has no attribute 'xy'"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(read(c.object, c.name), c.outcome);
  }
  // A block too short for its type has no letters.
  const Value short_block = engine_value(types.vector3, {1, 2});
  // Two floats make 8 bytes where a Vector3 needs 12. Even x is refused, although its own bytes
  // are present.
  EXPECT_EQ(read(short_block, "x"), "AttributeError: Vector3 object has no attribute 'x'");
}

TEST_F(AttributeAccess, EngineVectorWritesStoreNumbersAsFloats) {
  const EngineTypeIds& types = vm->engine_types();
  const Value v3i = engine_value(types.vector3i, {0, 0, 0});
  // Integer vectors still store floats, but the fraction is dropped on writing: component_at sees
  // 2.0 and not 2.9.
  EXPECT_EQ(write(v3i, "x", Value::from_float(2.9)), "ok");
  EXPECT_EQ(read(v3i, "x"), "2");
  EXPECT_EQ(component_at(v3i, 0), 2.0f);
  // Truncation goes toward zero for negative numbers too, giving -2 where rounding down would give
  // -3.
  EXPECT_EQ(write(v3i, "y", Value::from_float(-2.9)), "ok");
  EXPECT_EQ(component_at(v3i, 1), -2.0f);

  const Value colour = engine_value(types.color, {0, 0, 0, 0});
  EXPECT_EQ(write(colour, "g", Value::from_float(0.5)), "ok");
  // True counts as the number 1, which the check of component 3 below confirms.
  EXPECT_EQ(write(colour, "a", Value::from_bool(true)), "ok");
  EXPECT_EQ(write(colour, "b", Value::from_int(3)), "ok");
  EXPECT_EQ(component_at(colour, 1), 0.5f);
  EXPECT_EQ(component_at(colour, 2), 3.0f);
  EXPECT_EQ(component_at(colour, 3), 1.0f);
  // A value that is not a number stores 0; one beyond the float range an infinity.
  EXPECT_EQ(write(colour, "g", str("red")), "ok");
  EXPECT_EQ(component_at(colour, 1), 0.0f);
  EXPECT_EQ(write(colour, "r", Value::from_float(1e300)), "ok");
  EXPECT_EQ(component_at(colour, 0), std::numeric_limits<float>::infinity());

  // The failure message contains the vector's current value, so the text is taken after the writes
  // above have changed it.
  const std::string v3i_text = vm->value_text(v3i);
  EXPECT_EQ(write(v3i, "w", Value::from_int(1)), "AttributeError: cannot set 'w' on " + v3i_text);
  EXPECT_EQ(write(colour, "x", Value::from_int(1)),
            "AttributeError: cannot set 'x' on " + vm->value_text(colour));
}

TEST_F(AttributeAccess, WritesOnOtherValuesFailWithTheirText) {
  const Value v = Value::from_vector2(1, 2);
  // A Vector2 can be read by letter but not written, unlike the engine vectors, which are heap
  // objects and can change in place.
  EXPECT_EQ(write(v, "x", Value::from_int(5)),
            "AttributeError: cannot set 'x' on " + vm->value_text(v));
  EXPECT_EQ(write(Value{}, "a", Value::from_int(5)), "AttributeError: cannot set 'a' on None");
  EXPECT_EQ(write(Value::from_int(7), "a", Value::from_int(5)),
            "AttributeError: cannot set 'a' on 7");
  EXPECT_EQ(write(list({}), "count", Value::from_int(5)),
            "AttributeError: cannot set 'count' on []");
}

TEST_F(AttributeAccess, EngineValuesWithMethodsGiveBoundEngineMethods) {
  const Value buffer = vm->new_number_buffer(vm->engine_types().float_buffer, 0, false, nullptr);
  Value out;
  VM::Failure failure;
  ASSERT_TRUE(vm->get_attribute(buffer, "append", &out, &failure)) << failure.message;
  const auto* m = static_cast<MethodObject*>(object_of_kind(out, ObjectKind::method));
  ASSERT_NE(m, nullptr);
  // Here flag 1 goes with a method number that is a row of the engine name table, looked up in the
  // buffer's own scope. The same word "append" on a list has its own number in method_id_of.
  EXPECT_EQ(m->flag, 1);
  EXPECT_EQ(m->method, vm->engine_names().find_in(kScopeFloatBuffer, "append"));
  EXPECT_TRUE(Value::identical(m->receiver, buffer));
  EXPECT_EQ(read(buffer, "nothing"), "AttributeError: FloatBuffer object has no attribute 'nothing'");
}

TEST_F(AttributeAccess, NativeMembersReadThroughTheHost) {
  host->globals["time.dt"] = Value::from_float(1.0 / 30);
  const Value time = engine_global("time");
  EXPECT_EQ(read(time, "dt"), vm->value_repr(Value::from_float(1.0 / 30)));
  // Exactly one host call for one read, carrying the member's row apart from the ids of the object
  // it was read from.
  ASSERT_EQ(host->reads.size(), 1u);
  EXPECT_EQ(host->reads[0].member, row("time.dt"));
  EXPECT_EQ(host->reads[0].ids, (NativeIds{row("time"), -1, -1, -1, -1}));

  EXPECT_EQ(read(time, "nothing"), "AttributeError: the engine has no 'time.nothing'");
  // A refused read passes on the host's message, or names the member.
  host->global_message = "entity no longer exists";
  // The table knows time.fps, so the read reaches the host, which has no value for it. The host's
  // text is used when it gives one; the second read, with the text cleared, falls back to naming
  // the member.
  EXPECT_EQ(read(time, "fps"), "AttributeError: entity no longer exists");
  host->global_message.clear();
  EXPECT_EQ(read(time, "fps"), "AttributeError: the engine has no 'time.fps'");

  // A member that is an engine object gives a native remembering its parent.
  Value mouse_value;
  VM::Failure failure;
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "mouse", &mouse_value, &failure));
  const NativeObject* mouse = native(mouse_value);
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(mouse->id, row("input.mouse"));
  // a1 holds the row of the parent object, which is what lets later messages spell out the path
  // from "input" down.
  EXPECT_EQ(mouse->a1, row("input"));
  // The same member twice is the same object.
  Value again;
  // Natives are interned: the same row and arguments give the same object, so scripts can compare
  // them by identity.
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "mouse", &again, &failure));
  EXPECT_TRUE(Value::identical(again, mouse_value));

  host->globals["pos"] = Value::from_vector2(3, 4);
  EXPECT_EQ(read(mouse_value, "pos"), vm->value_repr(Value::from_vector2(3, 4)));
  // "pos" is a bare row name, so the first id is what tells the host which object the member
  // belongs to.
  EXPECT_EQ(host->reads.back().ids[0], row("input.mouse"));
  EXPECT_EQ(read(mouse_value, "nothing"), "AttributeError: the engine has no 'input.mouse.nothing'");
}

TEST_F(AttributeAccess, ButtonNamesGiveButtonNatives) {
  // All buttons share this one row as their id. Which button it is, and on which device, is held
  // in a0 to a3.
  const int button_row = vm->engine_types().button;
  ASSERT_GE(button_row, 0);
  VM::Failure failure;
  Value mouse;
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "mouse", &mouse, &failure));
  Value left;
  ASSERT_TRUE(vm->get_attribute(mouse, "right", &left, &failure)) << failure.message;
  const NativeObject* button = native(left);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->id, button_row);
  // a0 is the button's index within its kind of device and a1 the row of that device. The mouse
  // has no position in a list, so a2 is -1.
  EXPECT_EQ(button->a0, mouse_button_index("right"));
  EXPECT_EQ(button->a1, row("input.mouse"));
  EXPECT_EQ(button->a2, -1);
  EXPECT_EQ(button->a3, -1);

  Value keyboard;
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "keyboard", &keyboard, &failure));
  Value space;
  ASSERT_TRUE(vm->get_attribute(keyboard, "space", &space, &failure)) << failure.message;
  // left holds the button read as "right", which is why the last check of this test expects
  // input.mouse.right in the message.
  EXPECT_EQ(native(space)->a0, key_index("space"));
  // Key names match by exact case, so "Space" is treated as an unknown member and not as the key.
  EXPECT_EQ(read(keyboard, "Space"), "AttributeError: the engine has no 'input.keyboard.Space'");

  // The second gamepad's "a" remembers the gamepad's position.
  Value gamepads;
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "gamepads", &gamepads, &failure));
  // Children count from 0, so 1 is the second gamepad. Its position reaches the button as a2 and
  // shows up again as [1] in the error text below.
  const Value second = vm->native_child(native(gamepads), 1);
  Value a;
  ASSERT_TRUE(vm->get_attribute(second, "a", &a, &failure)) << failure.message;
  EXPECT_EQ(native(a)->a0, gamepad_button_index("a"));
  EXPECT_EQ(native(a)->a1, row("input.gamepads"));
  EXPECT_EQ(native(a)->a2, 1);
  // A button's own members read through the host with its arguments.
  host->globals["pressed"] = Value::from_bool(true);
  EXPECT_EQ(read(a, "pressed"), "True");
  // The order of the ids is the button row followed by a0 to a3, so the host gets the key, the
  // device and the gamepad's position in one call.
  EXPECT_EQ(host->reads.back().ids,
            (NativeIds{button_row, gamepad_button_index("a"), row("input.gamepads"), 1, -1}));
  // Key names are not mouse button names.
  EXPECT_EQ(read(mouse, "space"), "AttributeError: the engine has no 'input.mouse.space'");
  // A button that the host does not answer is named by its device and key.
  EXPECT_EQ(read(space, "pressd"), "AttributeError: the engine has no 'input.keyboard.space.pressd'");
  // The path is rebuilt from the arguments: a1 gives input.gamepads, a2 gives [1] and a0 gives the
  // letter.
  EXPECT_EQ(read(a, "hold"), "AttributeError: the engine has no 'input.gamepads[1].a.hold'");
  EXPECT_EQ(read(left, "down"), "AttributeError: the engine has no 'input.mouse.right.down'");
}

TEST_F(AttributeAccess, NativeMemberWritesGoToTheHostWhenWritable) {
  VM::Failure failure;
  Value bloom;
  ASSERT_TRUE(vm->get_attribute(engine_global("render"), "bloom", &bloom, &failure));
  EXPECT_EQ(write(bloom, "intensity", Value::from_float(0.5)), "ok");
  ASSERT_EQ(host->writes.size(), 1u);
  // The member row comes from a scope for render effects and does not name the bloom. The effect
  // itself is identified by ids[0], checked next.
  EXPECT_EQ(host->writes[0].member, vm->engine_names().find_in(kScopeRenderEffect, "intensity"));
  EXPECT_EQ(host->writes[0].ids[0], row("render.bloom"));
  EXPECT_EQ(vm->value_repr(host->writes[0].value), "0.5");

  // Refused by the VM from the name table: the host never hears of it, as the write count further
  // down shows.
  EXPECT_EQ(write(engine_global("time"), "dt", Value::from_int(1)),
            "AttributeError: time.dt is read-only");
  Value mouse;
  ASSERT_TRUE(vm->get_attribute(engine_global("input"), "mouse", &mouse, &failure));
  EXPECT_EQ(write(mouse, "nothing", Value::from_int(1)),
            "AttributeError: cannot set 'input.mouse.nothing'");
  host->global_message = "unknown render effect";
  EXPECT_EQ(write(bloom, "enabled", Value::from_bool(false)),
            "AttributeError: unknown render effect");
  host->global_message.clear();
  // The two logged writes are intensity and the refused enabled. The read-only and the unknown
  // member added none.
  EXPECT_EQ(host->writes.size(), 2u);

  // Without a host a writable member cannot be set.
  vm->set_host(nullptr);
  // The same write succeeded at the top of this test, so only the detached host makes the
  // difference.
  EXPECT_EQ(write(bloom, "intensity", Value::from_int(1)),
            "AttributeError: cannot set 'render.bloom.intensity'");
  EXPECT_EQ(read(engine_global("time"), "dt"), "AttributeError: the engine has no 'time.dt'");
}

TEST_F(AttributeAccess, EntityAttributesMethodsAndComponents) {
  const Value e = entity_with_health(10);
  host->own_x[e.entity_slot()] = Value::from_float(12.5);
  // Both names are registered but only Frozen is carried, which separates False for a known tag
  // from the error for an unknown name such as Missing.
  host->tag_names.insert("Frozen");
  host->tag_names.insert("Burning");
  host->tags.insert({e.entity_slot(), "Frozen"});
  EXPECT_EQ(read(e, "x"), "12.5");
  EXPECT_EQ(read(e, "Frozen"), "True");
  EXPECT_EQ(read(e, "Burning"), "False");
  EXPECT_EQ(read(e, "Missing"), "AttributeError: entity has no attribute 'Missing'");
  EXPECT_EQ(read(e, "has"), "<method has>");
  EXPECT_EQ(read(e, "cancel"), "<method cancel>");

  // A data component the entity carries, read by name, is a view of it.
  host->components[{e.entity_slot(), "Shield"}] = {{"power", Value::from_int(4)}};
  Value view;
  VM::Failure failure;
  ASSERT_TRUE(vm->get_attribute(e, "Shield", &view, &failure));
  const auto* c = static_cast<ComponentObject*>(object_of_kind(view, ObjectKind::component));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->entity, e.entity_handle());
  // Flag 1 marks a view found by name: word then refers to a string of the VM and not to a
  // component of the program. Shield is not declared in the source, so it has no index.
  EXPECT_EQ(c->flag, 1);
  EXPECT_EQ(vm->string_at(c->word), "Shield");
  EXPECT_EQ(read(view, "power"), "4");
  EXPECT_TRUE(host->console.empty());
  // A missing field is reported twice: as a failure to the caller and as a console line that names
  // the entity's slot and the component.
  EXPECT_EQ(read(view, "speed"), "AttributeError: no field 'speed' on Shield");
  ASSERT_EQ(host->console.size(), 1u);
  EXPECT_EQ(host->console[0], "<" + std::to_string(e.entity_slot()) +
                                  "> No field 'speed' in component 'Shield'.");

  // power already holds an int, so the host's store truncates 2.7 to 2.
  EXPECT_EQ(write(view, "power", Value::from_float(2.7)), "ok");
  EXPECT_EQ(read(view, "power"), "2");
  EXPECT_EQ(write(view, "speed", Value::from_int(1)), "AttributeError: no field 'speed' on Shield");
  EXPECT_EQ(host->console.size(), 2u);
  host->console.clear();
  // 1 << 31 is 2147483648, one more than the largest 32-bit int. The host's pending message turns
  // the refusal into an OverflowError instead of a missing field.
  EXPECT_EQ(write(view, "power", Value::from_int(std::int64_t{1} << 31)),
            "OverflowError: 2147483648 does not fit ' (an int field): the engine stores ints in "
            "32 bits (-2147483648 to 2147483647)");
  // An overflow fails without the console line that a missing field prints, and leaves the old
  // value in place.
  EXPECT_TRUE(host->console.empty());
  EXPECT_EQ(read(view, "power"), "2");
}

TEST_F(AttributeAccess, ComponentViewsByIndexUseTheProgramsFields) {
  const Value e = entity_with_health(10);
  const RunResult r = vm->call_by_name("main.health", {e});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  const auto* c = static_cast<ComponentObject*>(object_of_kind(r.value, ObjectKind::component));
  ASSERT_NE(c, nullptr);
  // Flag 0 marks a view by the program's component index, which the compiled e.Health produces
  // because Health is declared.
  EXPECT_EQ(c->flag, 0);
  EXPECT_EQ(read(r.value, "hp"), "10");
  EXPECT_EQ(read(r.value, "label"), "'ok'");
  // The failure says only "this component", while the console line below gives the name Health.
  EXPECT_EQ(read(r.value, "mana"), "AttributeError: no field 'mana' on this component");
  ASSERT_EQ(host->console.size(), 1u);
  EXPECT_EQ(host->console[0],
            "<" + std::to_string(e.entity_slot()) + "> No field 'mana' in component 'Health'.");

  EXPECT_EQ(write(r.value, "hp", Value::from_float(2.7)), "ok");
  EXPECT_EQ(read(r.value, "hp"), "2");
  EXPECT_EQ(write(r.value, "hp", Value::from_int(std::int64_t{1} << 31)),
            "OverflowError: 2147483648 does not fit an int component field: the engine stores "
            "ints in 32 bits (-2147483648 to 2147483647)");
  // Still one line: the refused overflow printed nothing. The write to mana then adds the second.
  EXPECT_EQ(host->console.size(), 1u);
  EXPECT_EQ(write(r.value, "mana", Value::from_int(1)),
            "AttributeError: no field 'mana' on this component");
  EXPECT_EQ(host->console.size(), 2u);

  // A field the program declares but the entity no longer has.
  host->components[{e.entity_slot(), "Health"}].erase("label");
  // The index resolves in the program, but the host no longer has the field. The entity's data
  // decides, and this read prints the third console line.
  EXPECT_EQ(read(r.value, "label"), "AttributeError: no field 'label' on this component");

  // Without a host nothing is printed.
  vm->set_host(nullptr);
  EXPECT_EQ(read(r.value, "hp"), "AttributeError: no field 'hp' on this component");
  EXPECT_EQ(write(r.value, "hp", Value::from_int(1)),
            "AttributeError: no field 'hp' on this component");
  // The three lines come from reading mana, writing mana and reading label. The two accesses
  // without a host added none.
  EXPECT_EQ(host->console.size(), 3u);
}

TEST_F(AttributeAccess, EntityWritesTryOwnAttributesThenComponents) {
  const Value e = Value::from_entity(host->spawn());
  EXPECT_EQ(write(e, "x", Value::from_int(7)), "ok");
  EXPECT_EQ(read(e, "x"), "7");

  // Frozen is not registered yet. The write is not an own attribute, so it reaches set_component,
  // which registers the tag.
  EXPECT_EQ(write(e, "Frozen", Value::from_bool(true)), "ok");
  EXPECT_EQ(read(e, "Frozen"), "True");
  EXPECT_EQ(write(e, "Frozen", Value::from_bool(false)), "ok");
  // False and not an error, because removing the tag keeps its name registered.
  EXPECT_EQ(read(e, "Frozen"), "False");

  EXPECT_EQ(write(e, "Armor", dict_of({{"level", Value::from_int(2)}})), "ok");
  EXPECT_EQ(host->components.count({e.entity_slot(), "Armor"}), 1u);
  EXPECT_EQ(vm->value_repr(host->components[{e.entity_slot(), "Armor"}]["level"]), "2");

  // The number is neither an own attribute nor something that can become a component, so the write
  // fails with the general text.
  EXPECT_EQ(write(e, "speed", Value::from_int(3)),
            "AttributeError: cannot set 'speed' on an entity");
  host->set_component_refusal = "component field names must be strings";
  // An empty dict would be accepted without the refusal set above, so the error can only come from
  // the host's message.
  EXPECT_EQ(write(e, "Armor", dict_of({})),
            "AttributeError: component field names must be strings");
  // The refusal message is only asked for with a bool, dict or set.
  EXPECT_EQ(write(e, "Armor", list({})), "AttributeError: cannot set 'Armor' on an entity");
}

TEST_F(AttributeAccess, GoneEntitiesReadNoneAndDropWritesWithAWarning) {
  const std::uint64_t handle = host->spawn();
  const Value e = Value::from_entity(handle);
  // The value is left in place after the entity is destroyed, so the None read below comes from
  // the liveness check and not from a missing row.
  host->own_x[e.entity_slot()] = Value::from_int(1);
  host->destroy(handle);

  // Called through a script so that the warning has a place to report: it ends with the function
  // and line of the access.
  const RunResult r = vm->call_by_name("main.read_x", {e});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_TRUE(r.value.is_none());
  ASSERT_EQ(host->console.size(), 1u);
  EXPECT_EQ(host->console[0], "reading 'x' on an entity that isn't there\n  in read_x, line 5");

  // A method name binds even on a gone entity and prints nothing. The count of 2 after the next
  // read shows that only Health added a line.
  EXPECT_EQ(read(e, "has"), "<method has>");
  EXPECT_EQ(read(e, "Health"), "None");
  EXPECT_EQ(host->console.size(), 2u);

  const RunResult w = vm->call_by_name("main.write_x", {e});
  // The script carries on after the dropped write; scripts see no failure, only the console has a
  // warning.
  ASSERT_TRUE(w.ok()) << w.failure.message;
  ASSERT_EQ(host->console.size(), 3u);
  EXPECT_EQ(host->console[2],
            "setting 'x' on an entity that isn't there\n  in write_x, line 7");
  EXPECT_EQ(write(e, "Frozen", Value::from_bool(true)), "ok");
  // The host's set_component does not check liveness and would have added the tag, so an empty set
  // proves that the VM dropped the write before calling it.
  EXPECT_TRUE(host->tags.empty());
}

TEST_F(AttributeAccess, EntitiesWithoutAnEngineFailAliveOrNot) {
  const Value alive = Value::from_entity(host->spawn());
  // The shift binds tighter than the |, so this handle has 1 in its upper half and slot 99, which
  // the test never spawned.
  const Value gone = Value::from_entity(std::uint64_t{1} << 32 | 99);
  vm->set_host(nullptr);
  for (const Value& e : {alive, gone}) {
    EXPECT_EQ(read(e, "x"), "NotImplementedError: no engine is attached");
    // With a host attached, "has" binds even for a gone entity; without one, method names fail
    // like the rest.
    EXPECT_EQ(read(e, "has"), "NotImplementedError: no engine is attached");
    EXPECT_EQ(write(e, "x", Value::from_int(1)), "NotImplementedError: no engine is attached");
  }
}

TEST_F(AttributeAccess, ScriptsReadAndWriteThroughTheOpcodes) {
  const Value e = Value::from_entity(host->spawn());
  host->own_x[e.entity_slot()] = Value::from_int(4);
  RunResult r = vm->call_by_name("main.read_x", {e});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  EXPECT_EQ(vm->value_repr(r.value), "4");
  r = vm->call_by_name("main.write_x", {e});
  ASSERT_TRUE(r.ok()) << r.failure.message;
  // The value is looked up in the host's own map, which shows that the script's write arrived
  // there and replaced the 4.
  EXPECT_EQ(vm->value_repr(host->own_x[e.entity_slot()]), "3");
  // This entity has no Shield and the name is not a registered tag, so the lookup by name ends in
  // a failure that stops the script.
  r = vm->call_by_name("main.shield", {e});
  EXPECT_EQ(outcome_of(r.failure), "AttributeError: entity has no attribute 'Shield'");
  ASSERT_FALSE(r.failure.trace.empty());
  EXPECT_EQ(r.failure.trace[0].function, "shield");
}

TEST(AttributeLookups, ComponentFieldIndexMatchesNamesByBytes) {
  const std::vector<std::string> names = {"hp", "label", "Hp", "speed"};
  // Each layout holds an index into names. The 7 lies past the four names, so a search that
  // reaches it must skip it without reading names[7].
  const std::vector<FieldLayout> fields = {{0}, {1}, {3}, {7}};
  EXPECT_EQ(component_field_index(names, fields, "hp"), 0);
  // The result is the position in fields, which is 2, not the index of "speed" in names, which is
  // 3. "Hp" is in names but no field refers to it, so it gives -1.
  EXPECT_EQ(component_field_index(names, fields, "speed"), 2);
  EXPECT_EQ(component_field_index(names, fields, "Hp"), -1);
  EXPECT_EQ(component_field_index(names, fields, "hp "), -1);
  EXPECT_EQ(component_field_index(names, {}, "hp"), -1);
}

TEST(AttributeLookups, MethodIdsByExactName) {
  // The numbers are pinned, so reordering or inserting methods in the table fails here. Unknown,
  // wrongly cased and empty names give -1.
  EXPECT_EQ(method_id_of("append"), 0);
  EXPECT_EQ(method_id_of("upper"), 12);
  EXPECT_EQ(method_id_of("symmetric_difference"), 58);
  EXPECT_EQ(method_id_of("Append"), -1);
  EXPECT_EQ(method_id_of(""), -1);
}

// getattr and hasattr read attributes the way Python does for the methods
// of strs and containers, and take the default only for an AttributeError.
TEST(AttributeBuiltins, GetattrAndHasattrAgreeWithPython) {
  // The union is sorted so that the comparison does not depend on the order in which a set is
  // walked.
  expect_python_agrees({
      "getattr([], 'missing', 7)",
      "getattr(5, 'missing', 7)",
      "getattr(None, 'x', 'none')",
      "getattr('abc', 'upper')()",
      "getattr([3, 1, 2], 'index')(1)",
      "getattr({'a': 1}, 'get')('a')",
      "sorted(getattr({1, 2}, 'union')({3}))",
      "getattr(print, '__name__')",
      "hasattr('abc', 'upper')",
      "hasattr('abc', 'append')",
      "hasattr([], 'append')",
      "hasattr([], 'get')",
      "hasattr({}, 'keys')",
      "hasattr({1}, 'add')",
      "hasattr((1,), 'index')",
      "hasattr(5, 'foo')",
      "hasattr(None, 'x')",
      "hasattr(print, '__name__')",
      "hasattr(print, '__nothing__')",
  });
}

TEST(AttributeBuiltins, GetattrFailuresAndKeltoAttributes) {
  // These outcomes differ from Python and so cannot go in the list above: there a plain tuple has
  // no x, and count on a list is a method, not its length.
  expect_outcomes({
      {"getattr(5, 'foo')", "AttributeError: int object has no attribute 'foo'"},
      {"getattr((4, 5), 'x')", "4"},
      {"getattr([1, 2, 3], 'count')", "3"},
      {"hasattr((4, 5, 6), 'x')", "False"},
  });
}

}  // namespace
}  // namespace kelto_script::testing
