// The engine functions a script's calls run straight from the VM's stack:
// math, random, world, draw, the constructors of plain builtin values and
// e.has.
// Each reads its arguments in place and writes its result over the callee,
// reading them as the general call's module code does (the same tables and
// readers), so results agree; a call it would refuse is left to the general
// call, which reports it.
#include <algorithm>
#include <cstring>

#include "engine/host/engine_host.h"
#include "engine/host/host_name_tables.h"
#include "engine/host/host_values.h"
#include "script/vm/heap/object_placement.h"

namespace kelto_script {

namespace {

NativeCall positional_call(const Value* args, uint32_t argc) {
  NativeCall call;
  call.args.positional = args;
  call.args.count = argc;
  return call;
}

NativeCall call_of(const VM::CallArgs& args) {
  NativeCall call;
  call.args = args;
  return call;
}

// The constructors whose values are made from their arguments alone: no
// asset is loaded and nothing is warned about.
constexpr std::string_view kPlainConstructors[] = {
    "Rect", "Circle", "Line", "Triangle", "Polyline", "Camera",
};

bool is_plain_constructor(std::string_view name) {
  for (std::string_view plain : kPlainConstructors)
    if (plain == name) return true;
  return false;
}

}  // namespace

// A friend of the host: the direct functions count their calls as
// dispatch_builtin does and make values in the VM's frame memory.
struct DirectNatives {
  static bool unary_math(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    (void)argc;
    *out = Value::from_float(EngineHost::unary_math(row.code)(number_value(args[0])));
    return counted(host);
  }
  static bool binary_math(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    (void)argc;
    *out = Value::from_float(EngineHost::binary_math(row.code)(number_value(args[0]), number_value(args[1])));
    return counted(host);
  }
  static bool math(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    auto& engine = static_cast<EngineHost&>(host);
    std::string message;
    return engine.run_math(row.code, positional_call(args, argc), out, &message) && counted(host);
  }

  // Vectors and colours: their components from the numbers in place, in
  // a value object of the row's type.
  template <uint32_t N, bool Whole, int Fallback>
  static bool components(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    float c[N];
    number_components(args, argc, N, Whole, static_cast<float>(Fallback), c);
    EngineValueObject* e = place_engine_value(static_cast<EngineHost&>(host).vm_->heap(), row.row, 4 * N, false);
    if (!e) return false;
    std::memcpy(e->data(), c, sizeof c);
    *out = Value::from_object(e);
    return counted(host);
  }
  static bool constructor(Host& host, const DirectRow& row, const VM::CallArgs& args, Value* out) {
    auto& engine = static_cast<EngineHost&>(host);
    std::string message;
    return engine.run_constructor_code(row.code, name_of(engine, row), call_of(args), out, &message) &&
           counted(host);
  }
  // The draw module's functions: they queue draw commands and answer None.
  static bool draw(Host& host, const DirectRow& row, const VM::CallArgs& args, Value* out) {
    auto& engine = static_cast<EngineHost&>(host);
    std::string message;
    if (!engine.run_draw(name_of(engine, row), call_of(args), &message)) return false;
    *out = Value{};
    return counted(host);
  }
  // A function of positional arguments through its keyword form.
  template <DirectKeywordNative F>
  static bool positional(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    return F(host, row, positional_call(args, argc).args, out);
  }
  // The random module's functions, which draw only once nothing can refuse
  // the call; the result goes over the callee only then.
  static bool random(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    auto& engine = static_cast<EngineHost&>(host);
    Value result;
    std::string message;
    if (!engine.run_random(name_of(engine, row), positional_call(args, argc), &result, &message)) return false;
    *out = result;
    return counted(host);
  }

  // The world module's functions, called with no component names (which
  // the general call reads, and may warn about).
  static bool world(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    auto& engine = static_cast<EngineHost&>(host);
    Value result;
    std::string message;
    if (!engine.run_world(row.code, positional_call(args, argc), &result, &message)) return false;
    // In the halves it was written in, so the copy need not wait for them.
    Value::store_halves(out, result.tag, result.bits);
    return counted(host);
  }

  static std::string_view name_of(const EngineHost& engine, const DirectRow& row) {
    return engine.names_.rows()[static_cast<size_t>(row.row)].name;
  }

  // e.has(name), its receiver in the callee's slot.
  static bool has(Host& host, const DirectRow& row, const Value* args, uint32_t argc, Value* out) {
    (void)row, (void)argc;
    if (!out->is_entity()) return false;
    *out = Value::from_bool(static_cast<EngineHost&>(host).entity_has(out->entity_handle(), args[0]));
    return counted(host);
  }

  static bool counted(Host& host) {
    ++static_cast<EngineHost&>(host).builtin_calls_;
    return true;
  }

  // The most arguments a direct call of a world function takes: those
  // before its component names; -1 for spawn, whose keywords make the
  // entity.
  static int world_arguments(uint8_t code) {
    switch (code) {
      case kWorldDestroy: return 1;
      case kWorldAll: return 0;
      case kWorldNear: return 3;
      case kWorldPick: return 2;
      case kWorldGet: return 1;
      default: return -1;
    }
  }

  // The direct function of a bound row, or null.
  static DirectNative of(const EngineName& row, const BuiltinBinding& binding) {
    if (row.owner == kScopeEntity) return row.name == "has" ? &has : nullptr;
    if (binding.module == BuiltinModule::math) {
      const bool one = row.min_args == 1 && row.max_args == 1;
      const bool two = row.min_args == 2 && row.max_args == 2;
      if (one && EngineHost::unary_math(binding.code)) return &unary_math;
      if (two && EngineHost::binary_math(binding.code)) return &binary_math;
      return &math;
    }
    if (binding.module == BuiltinModule::random) return &random;
    if (binding.module == BuiltinModule::draw) return &positional<&draw>;
    if (binding.module == BuiltinModule::world) return world_arguments(binding.code) >= 0 ? &world : nullptr;
    if (binding.module != BuiltinModule::constructor) return nullptr;
    static constexpr struct {
      std::string_view name;
      DirectNative run;
    } kNumbers[] = {
        {"Vector2", &components<2, false, 0>}, {"Vector2i", &components<2, true, 0>},
        {"Vector3", &components<3, false, 0>}, {"Vector3i", &components<3, true, 0>},
        {"Vector4", &components<4, false, 0>}, {"Vector4i", &components<4, true, 0>},
        {"Color", &components<4, false, 1>},
    };
    for (const auto& numbers : kNumbers)
      if (numbers.name == row.name) return numbers.run;
    return is_plain_constructor(row.name) ? &positional<&constructor> : nullptr;
  }
  // The keyword form of a bound row's direct function: for those whose
  // module code reads keywords from the same arguments; null for the rest.
  static DirectKeywordNative with_keywords(const EngineName& row, const BuiltinBinding& binding) {
    if (binding.module == BuiltinModule::draw) return &draw;
    const bool plain = binding.module == BuiltinModule::constructor && is_plain_constructor(row.name);
    return plain ? &constructor : nullptr;
  }
};

void EngineHost::bind_direct_natives() {
  const auto& rows = names_.rows();
  direct_rows_.assign(rows.size(), DirectRow{});
  for (size_t i = 0; i < rows.size(); ++i) {
    const EngineName& row = rows[i];
    const DirectNative run = DirectNatives::of(row, bindings_[i]);
    if (!run) continue;
    const bool any = (row.flags & kAnyArgs) != 0;
    uint8_t most = any ? uint8_t{255} : row.max_args;
    if (bindings_[i].module == BuiltinModule::world)
      most = std::min(most, static_cast<uint8_t>(DirectNatives::world_arguments(bindings_[i].code)));
    // A constructor makes a value of its type's own row.
    const bool constructor = bindings_[i].module == BuiltinModule::constructor;
    const int type = constructor ? names_.find(row.name) : static_cast<int>(i);
    direct_rows_[i] = {run, DirectNatives::with_keywords(row, bindings_[i]), any ? uint8_t{0} : row.min_args, most,
                       bindings_[i].code, static_cast<int16_t>(type)};
  }
}

}  // namespace kelto_script
