// The compile entry: the order of work over a package, the names table, the
// diagnostics, the module bodies and the finishing of each function.
#include "script/compiler/compiler.h"

#include <algorithm>

#include "script/checker/checker_names.h"
#include "script/syntax/allocation_failure.h"
#include "script/syntax/tune_declaration.h"
#include "script/compiler/verifier.h"

namespace kelto_script {

namespace {

// Turns the syntax trees of a package into one Program. Work over the whole package comes first:
// prepare records the known names and finds components, and collect_tunes lists the tunes. Then
// each module that has a tree becomes a function holding its top-level code, and a Program without
// diagnostics goes to the verifier. The names table and the diagnostics grow across modules, while
// the top-level names and aliases are refilled for each one. Both free entry points do this under
// a memory guard and drop partial results when it fails.
constexpr std::uint64_t kCompileArenaBlock = 0x40000;
constexpr std::uint64_t kComponentArenaBlock = 4096;

// Names an assignment or def binds at a module's top level.
template <typename Visit>
void for_each_top_level_binding(const ModuleNode& module, Visit visit) {
  // Only the module's own statement list is walked, so a name bound inside a nested block is not
  // visited. A name bound twice is visited twice, which the callers absorb by inserting into a set
  // or map.
  for (const Node* statement : module.statements) {
    if (!statement) continue;
    if (statement->kind == NodeKind::assignment) {
      for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
        if (target && target->kind == NodeKind::name)
          visit(static_cast<const NameNode*>(target)->name);
    } else if (statement->kind == NodeKind::function) {
      visit(static_cast<const FunctionNode*>(statement)->name);
    }
  }
}

}  // namespace

Compiler::Compiler(SymbolTable& symbol_table, BlockArena& parse_arena)
    : symbols(symbol_table), arena(parse_arena) {}

Compiler::~Compiler() = default;

// Equal text gives the same index: the first name gets 0, the next new one 1. name_lookup must
// stay in step with program.names, so names are added only through here. Because run moves the
// Program out and leaves name_lookup filled, a Compiler serves for one run.
std::uint32_t Compiler::name_index(std::string_view text) {
  auto found = name_lookup.find(text);
  if (found != name_lookup.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(program.names.size());
  program.names.emplace_back(text);
  name_lookup.emplace(std::string(text), index);
  return index;
}

// Module "main" and name "speed" share the names table entry "main.speed", so equal names in two
// modules stay apart.
std::uint32_t Compiler::global_index(std::string_view module_name, std::string_view name) {
  std::string text;
  text.reserve(module_name.size() + 1 + name.size());
  text.append(module_name).append(".").append(name);
  return name_index(text);
}

// The diagnostic is filed under module_index, so a pass over modules has to set that before it
// reports.
void Compiler::report(DiagnosticCode code, const SourceSpan& span, std::string_view detail) {
  Diagnostic d;
  d.code = code;
  d.span = span;
  d.text = detail;
  d.module = module_index;
  program.diagnostics.push_back(d);
}

// Must run while `current` is still the enclosing function, since both the parent link and the
// module name are taken from it.
void Compiler::new_function_state(FunctionState& state, std::uint32_t function_index) {
  state.parent = current;
  state.function_index = function_index;
  state.module_level = false;
  state.module_name = current ? current->module_name : std::string();
}

void Compiler::finish_function(FunctionState& state, std::uint32_t name,
                               std::uint32_t param_count, std::uint32_t first_line) {
  FunctionCode& function = program.functions[state.function_index];
  // Named locals take the first slots and temporaries follow: 3 locals and at most 2 temporaries
  // at once make 5 slots. local_names is filled in the same order, one entry per slot.
  const std::size_t slots = state.local_order.size() + state.max_temps;
  if (slots > 255) {
    // The slot count is kept in one byte.
    report(diagnostic_code::too_many_locals, position, {});
  }
  function.name = name;
  function.param_count = static_cast<std::uint8_t>(std::min<std::uint32_t>(param_count, 255));
  function.local_count = static_cast<std::uint8_t>(std::min<std::size_t>(slots, 255));
  function.code = std::move(state.code);
  function.lines = std::move(state.lines);
  function.first_line = first_line;
  function.module = name_index(state.module_name);
  function.local_names.clear();
  for (std::uint32_t symbol : state.local_order)
    function.local_names.push_back(name_index(symbols.text(symbol)));
  for (std::uint32_t i = 0; i < state.max_temps; ++i)
    function.local_names.push_back(name_index("<temp>"));
  // Measured only now because the measurement is handed the function with its code already moved
  // in. If it fails, the depth tracked while emitting stands in, limited to 16 bits: 0 becomes 1,
  // 7 stays 7 and 70000 becomes 65535. Either way max_stack is at least 1.
  std::uint16_t measured = 0;
  if (measure_max_stack(program, function, measured).ok()) {
    function.max_stack = measured == 0 ? 1 : measured;
  } else {
    const std::int32_t own = std::clamp<std::int32_t>(state.max_depth, 0, 0xFFFF);
    function.max_stack = static_cast<std::uint16_t>(own < 2 ? 1 : own);
  }
}

void Compiler::prepare(const std::vector<PackageModule>& modules) {
  for (std::string_view name : engine_type_names()) bare_names.insert(symbols.intern(name));
  for (std::string_view name : builtin_names()) bare_names.insert(symbols.intern(name));
  for (std::string_view name : engine_module_names()) engine_modules.insert(symbols.intern(name));
  dunder_name = symbols.intern("__name__");
  for (const PackageModule& module : modules) module_names.insert(symbols.intern(module.name));
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    for_each_top_level_binding(*module.module, [&](std::uint32_t symbol) {
      // emplace keeps the first entry, so when two modules bind the same name, the earlier one in
      // the vector owns it.
      top_level_owner.emplace(symbol, module.name);
    });
  }
  module_prepass(modules);
}

void Compiler::collect_tunes(const std::vector<PackageModule>& modules) {
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    for (const Node* statement : module.module->statements) {
      if (!statement) continue;
      TuneDeclaration declaration;
      DiagnosticCode code = 0;
      SourceSpan at;
      // The code and span of a refused declaration are dropped here, so such a statement yields no
      // tune and no diagnostic from this pass.
      if (read_tune_call(statement, symbols, declaration, code, at) != kValidTuneDeclaration)
        continue;
      TuneLayout tune;
      tune.global_name = global_index(module.name, symbols.text(declaration.name_id));
      tune.kind = declaration.is_switch ? 1 : 0;
      tune.low = declaration.low;
      tune.high = declaration.high;
      program.tunes.push_back(tune);
    }
  }
}

// The clearing keeps one module's names out of the next. Imports are handled ahead of the body, so
// one low in the module is processed before the statements above it.
void Compiler::fill_module_scope(const ModuleNode& module) {
  module_top_level.clear();
  aliases.clear();
  for_each_top_level_binding(module, [&](std::uint32_t symbol) { module_top_level.insert(symbol); });
  for (const Node* statement : module.statements)
    if (statement && statement->kind == NodeKind::import_statement)
      compile_import(*static_cast<const ImportNode*>(statement));
}

void Compiler::compile_module(const PackageModule& module, std::uint16_t index) {
  const auto function_index = static_cast<std::uint32_t>(program.functions.size());
  // The slot is reserved before the body is compiled, and it is held by index because functions
  // added meanwhile may move the vector's storage.
  program.functions.emplace_back();
  FunctionState state;
  state.function_index = function_index;
  state.module_level = true;
  state.module_name = module.name;
  current = &state;
  module_index = index;
  fill_module_scope(*module.module);
  compile_block(module.module->statements);
  emit(Opcode::return_nil);
  // finish_function reports too many locals at `position`, which still points at the last compiled
  // node, so it is set to the module's start.
  position = SourceSpan{0, 1, 1, 0};
  finish_function(state, name_index(module.name), 0, 1);
  // `state` lives on this stack frame, so the pointer must not outlast the call.
  current = nullptr;
  program.module_functions.push_back(function_index);
  if (module.name == "main") program.entry_function = function_index;
}

Program Compiler::run(const std::vector<PackageModule>& modules) {
  prepare(modules);
  collect_tunes(modules);
  bool has_main = false;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (!modules[i].module) continue;
    // Modules without a tree still use up their index, so a diagnostic's module number matches the
    // caller's vector.
    compile_module(modules[i], static_cast<std::uint16_t>(std::min<std::size_t>(i, 0xFFFF)));
    has_main = has_main || modules[i].name == "main";
  }
  // Without a module named "main", the last compiled module becomes the entry.
  if (!has_main && !program.module_functions.empty())
    program.entry_function = program.module_functions.back();
  Program out = std::move(program);
  if (out.diagnostics.empty()) {
    const VerifyError error = verify_program(out);
    if (!error.ok()) {
      Diagnostic d;
      const bool memory = error.code == static_cast<std::uint8_t>(VerifyErrorCode::out_of_memory);
      d.code = memory ? diagnostic_code::out_of_memory : diagnostic_code::not_compiled_yet;
      d.span = SourceSpan{0, 1, 1, 0};
      if (!memory) d.text = verify_error_text(error.code);
      d.module = 0;
      out.diagnostics.push_back(d);
    }
  }
  return out;
}

Program compile(const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  // One arena per thread, kept between calls, for the trees of f-string fields.
  thread_local BlockArena compile_arena(kCompileArenaBlock, true);
  // Trees left by the previous call on this thread end here, so nothing returned may point into
  // the arena.
  compile_arena.reset();
  Program program;
  if (ran_within_memory([&] {
        Compiler compiler(symbols, compile_arena);
        program = compiler.run(modules);
      }))
    return program;
  compile_arena.reset();
  program = Program{};
  program.diagnostics = out_of_memory_diagnostics();
  return program;
}

std::map<std::string, std::vector<std::string>> compile_components(
    const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  std::map<std::string, std::vector<std::string>> out;
  // Out of memory, no component is known.
  if (ran_within_memory([&] {
        BlockArena private_arena(kComponentArenaBlock, true);
        Compiler compiler(symbols, private_arena);
        // No module body is compiled, and diagnostics from this pass are not passed on.
        compiler.prepare(modules);
        const Program& program = compiler.program_so_far();
        for (const ComponentLayout& component : program.components) {
          // The lookup creates the entry, so a component without fields is still listed.
          std::vector<std::string>& fields = out[program.names[component.name]];
          for (const FieldLayout& field : component.fields)
            fields.push_back(program.names[field.name]);
        }
      }))
    return out;
  return {};
}

}  // namespace kelto_script
