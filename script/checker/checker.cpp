// The checker's entry, its name tables, the order of its passes and the
// package facts the pre-pass gathers: exports, def signatures, module-named
// names, components and dict attributes.
#include "script/checker/checker.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "script/checker/check_nodes.h"
#include "script/checker/checker_names.h"
#include "script/compiler/compiler.h"
#include "script/syntax/allocation_failure.h"

namespace kelto_script {

namespace {

template <std::size_t N>
void intern_all(SymbolTable& symbols, const std::array<std::string_view, N>& names,
                Checker::NameSet& out) {
  for (std::string_view name : names) {
    const std::uint32_t id = symbols.intern(name);
    // Ids equal to kNoSymbol are left out; otherwise a node that carries no name would test as a
    // member of the set.
    if (id != kNoSymbol) out.insert(id);
  }
}

}  // namespace

// Runs the checker under ran_within_memory, so running out of memory becomes a diagnostic for the
// caller. On failure the result is built afresh with one error counted.
CheckResult check(const std::vector<PackageModule>& modules, SymbolTable& symbols,
                  const CheckOptions& options) {
  CheckResult result;
  if (ran_within_memory([&] {
        Checker checker(symbols);
        result = checker.run(modules, options);
      }))
    return result;
  result = CheckResult{};
  result.diagnostics = out_of_memory_diagnostics();
  result.errors = 1;
  return result;
}

CheckResult check(const std::vector<PackageModule>& modules, SymbolTable& symbols) {
  return check(modules, symbols, CheckOptions{});
}

// The tables are interned before the single names are looked up, so a name that a table holds has
// an id here even if the package never writes it.
Checker::Checker(SymbolTable& symbols) : symbols_(symbols) {
  intern_all(symbols_, kEngineTypeNames, engine_names_);
  intern_all(symbols_, kBuiltinNames, builtins_);
  intern_all(symbols_, kUnavailableModuleNames, unavailable_);
  intern_all(symbols_, kScalarFieldTypeNames, field_types_);
  intern_all(symbols_, kEngineModuleNames, engine_modules_);
  kelto_id_ = symbols_.intern("kelto");
  math_id_ = symbols_.intern("math");
  tune_id_ = symbols_.intern("tune");
  print_id_ = symbols_.find("print");
  storage_id_ = symbols_.find("storage");
  net_id_ = symbols_.find("net");
  world_id_ = symbols_.find("world");
  // Looked up, not added: a package that never writes them has no use of them.
  get_id_ = symbols_.find("get");
  dunder_name_id_ = symbols_.find("__name__");
}

// Holds the diagnostic with the current module's others until list_module_diagnostics moves them
// to the result. The counters go up on each call, so the error and warning totals count reports
// made.
void Checker::report(DiagnosticCode code, const SourceSpan& span, std::string_view text) {
  Diagnostic d;
  d.code = code;
  d.span = span;
  d.text = text;
  d.module = module_index_;
  last_listed_ = module_diagnostics_.add(d);
  if (is_warning(code)) ++result_.warnings;
  else ++result_.errors;
}

std::string Checker::joined(std::string_view a, std::string_view separator, std::string_view b) {
  std::string out;
  out.reserve(a.size() + separator.size() + b.size());
  out.append(a).append(separator).append(b);
  return out;
}

// Returns the symbol table's copy of the joined text. The joined string itself ends with this
// call, and a view of it would dangle.
std::string_view Checker::intern_joined(std::string_view a, std::string_view separator,
                                        std::string_view b) {
  return symbols_.text(symbols_.intern(joined(a, separator, b)));
}

// Gathers facts from the whole package before checking a single module, so a module can use one
// that comes later in the list. expand_star_ is off while prepass fills the exports and on once
// they are complete.
CheckResult Checker::run(const std::vector<PackageModule>& modules, const CheckOptions& options) {
  prepass(modules);
  expand_star_ = true;
  target_version_ = options.target_version;
  for (std::size_t i = 0; i < modules.size(); ++i) {
    if (!modules[i].module) continue;
    // Diagnostics carry a 16-bit module index; later modules share the last.
    check_module(modules[i], static_cast<std::uint16_t>(std::min<std::size_t>(i, 0xFFFF)),
                 options);
  }
  list_module_diagnostics();
  // The result is moved out, so a Checker is good for one run.
  return std::move(result_);
}

// Moves the held diagnostics to the end of the result and marks them with the current module's
// index, so it has to run before module_index_ changes.
void Checker::list_module_diagnostics() {
  std::vector<Diagnostic> listed = module_diagnostics_.take(symbols_);
  for (Diagnostic& d : listed) d.module = module_index_;
  result_.diagnostics.insert(result_.diagnostics.end(), listed.begin(), listed.end());
}

// Counts the diagnostics already listed and those still held: with 5 listed and 2 held it gives 6.
// At least one must exist, or the subtraction wraps around.
std::uint32_t Checker::last_report_position() const {
  return static_cast<std::uint32_t>(result_.diagnostics.size() + module_diagnostics_.size() - 1);
}

// Takes one module through its passes. Bindings are collected before the walk so that a def can
// use a module name assigned below it, and the diagnostics are listed before clear_module resets
// the module's state.
void Checker::check_module(const PackageModule& module, std::uint16_t index,
                           const CheckOptions& options) {
  module_name_ = module.name;
  module_id_ = symbols_.intern(module.name);
  module_index_ = index;
  const NodeList& body = module.module->statements;
  check_top_level_imports(body);
  Scope scope;
  scope.kind = ScopeKind::module;
  collect_bindings(body, scope);
  warn_hidden_modules(scope, body, nullptr, kNoSymbol);
  mechanic_ = std::find(options.mechanic_modules.begin(), options.mechanic_modules.end(),
                        module.name) != options.mechanic_modules.end();
  // Must come before check_block, which reports a tune annotation as misplaced when its statement
  // is not in tune_statements_.
  read_tune_settings(body);
  loop_depth_ = 0;
  function_depth_ = 0;
  check_block(body, scope);
  // Runs after the walk but before the listing, so that anything it reports is filed under this
  // module.
  if (mechanic_) prepare_mechanic(*module.module);
  list_module_diagnostics();
  clear_module();
}

// Resets what belongs to a single module. Package-wide facts such as exports_, signatures_ and
// components_ have to survive, as the modules still to come rely on them.
void Checker::clear_module() {
  module_name_.clear();
  module_id_ = kNoSymbol;
  mechanic_ = false;
  tune_statements_.clear();
  settings_.clear();
  own_names_.clear();
  string_constants_.clear();
  engine_aliases_.clear();
  mechanic_locals_.clear();
  key_prefix_ = {};
}

// Collects the facts that checks in one module need about the others. The steps build on each
// other: the later ones read sets that the earlier ones fill for the whole package.
void Checker::prepass(const std::vector<PackageModule>& modules) {
  expand_star_ = false;
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    const std::uint32_t id = symbols_.intern(module.name);
    Scope scope;
    collect_bindings(module.module->statements, scope);
    // A repeated module name keeps its first position, while its exports and signatures are
    // replaced by those of the later module. Positions count from 0 in the order modules are first
    // met.
    if (!exports_.count(id)) {
      module_position_.emplace(id, static_cast<std::uint32_t>(module_order_.size()));
      module_order_.push_back(id);
    }
    exports_[id] = std::move(scope.bound);
    std::unordered_map<unsigned, Signature>& signatures = signatures_[id];
    signatures.clear();
    collect_signatures(module.module->statements, signatures);
  }
  collect_module_facts(modules);
  collect_components(modules);
  // Needs a loop of its own after collect_module_facts: an attribute may be assigned a dict name
  // defined in a module later in the list, so dict_names_ must be complete.
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    collect_dict_attributes(module.module->statements);
  }
  collect_compiled_names(modules);
}

// Records a signature only for a name that one top-level def binds and nothing else at module
// level rebinds. For other names the def in force at a call is uncertain, so they are left out and
// their calls go unchecked.
void Checker::collect_signatures(const NodeList& body,
                                 std::unordered_map<unsigned, Signature>& out) {
  NameSet dropped;
  for (const Node* statement : body) {
    if (!statement) continue;
    if (statement->kind != NodeKind::function) {
      Scope scope;
      // Binding into a throwaway scope tells which names the statement sets, so `f = other` beside
      // `def f` removes f.
      bind_statement(statement, scope);
      dropped.insert(scope.bound.begin(), scope.bound.end());
      continue;
    }
    const auto& def = *static_cast<const FunctionNode*>(statement);
    if (out.count(def.name)) {
      dropped.insert(def.name);
      continue;
    }
    Signature signature;
    bool seen_default = false;
    std::string text;
    for (const Param& param : def.params) {
      signature.params.push_back(param.name);
      if (param.default_value) seen_default = true;
      // Counts the parameters ahead of the first default: `def f(a, b, c=1)` has 2 required and
      // the text "a, b, c".
      if (!seen_default) ++signature.required;
      if (!text.empty()) text.append(", ");
      text.append(symbols_.text(param.name));
    }
    signature.params_text = symbols_.text(symbols_.intern(text));
    out.emplace(def.name, std::move(signature));
  }
  // A function that declares a name global may rebind it at run time, so its def can no longer be
  // relied on.
  for_each_statement(body, [&dropped](const Node* node) {
    if (node->kind != NodeKind::global_statement) return;
    for (std::uint32_t name : static_cast<const GlobalNode*>(node)->names) dropped.insert(name);
  });
  // Erased only at the end, because a rebinding can stand before the def as well as after it.
  for (std::uint32_t name : dropped) out.erase(name);
}

// Notes, per module, the top-level defs and assigned names that share a name with a module of the
// package. It also gathers names assigned a dict literal; these go into one set for the package,
// so a name counts in every module once it is found in one.
void Checker::collect_module_facts(const std::vector<PackageModule>& modules) {
  for (const PackageModule& module : modules) {
    if (!module.module) continue;
    NameSet& named = module_named_[symbols_.intern(module.name)];
    for (const Node* statement : module.module->statements) {
      if (!statement) continue;
      if (statement->kind == NodeKind::function) {
        const std::uint32_t name = static_cast<const FunctionNode*>(statement)->name;
        if (is_package_module(name)) named.insert(name);
        continue;
      }
      if (statement->kind != NodeKind::assignment) continue;
      const auto& assignment = *static_cast<const AssignmentNode*>(statement);
      for (const Node* target : assignment.targets) {
        if (!target || target->kind != NodeKind::name) continue;
        const std::uint32_t name = static_cast<const NameNode*>(target)->name;
        if (is_package_module(name)) named.insert(name);
      }
      if (assignment.targets.count == 1 && assignment.targets[0] &&
          assignment.targets[0]->kind == NodeKind::name && assignment.value &&
          assignment.value->kind == NodeKind::dict)
        dict_names_.insert(static_cast<const NameNode*>(assignment.targets[0])->name);
    }
  }
}

void Checker::collect_components(const std::vector<PackageModule>& modules) {
  // The compiler's own component pass, so that checker and program agree on
  // which components exist.
  const std::map<std::string, std::vector<std::string>> found =
      compile_components(modules, symbols_);
  for (const auto& [name, fields] : found) {
    const std::uint32_t id = symbols_.intern(name);
    if (id == kNoSymbol) continue;
    // The entry is created even when the component has no fields, so that a lookup by name still
    // finds it.
    NameSet& set = components_[id];
    for (const std::string& field : fields) {
      const std::uint32_t field_id = symbols_.intern(field);
      if (field_id != kNoSymbol) set.insert(field_id);
    }
  }
}

// Records attribute names that are given a dict, either directly as in `e.stats = {}` or through a
// recorded name as in `e.stats = DEFAULTS`. is_component_like reads the set later.
void Checker::collect_dict_attributes(const NodeList& body) {
  for_each_statement(body, [this](const Node* node) {
    if (node->kind != NodeKind::assignment) return;
    const auto& assignment = *static_cast<const AssignmentNode*>(node);
    const Node* value = assignment.value;
    if (!value) return;
    const bool dict = value->kind == NodeKind::dict ||
                      (value->kind == NodeKind::name &&
                       dict_names_.count(static_cast<const NameNode*>(value)->name));
    if (!dict) return;
    for (const Node* target : assignment.targets)
      if (target && target->kind == NodeKind::attribute)
        dict_attributes_.insert(static_cast<const AttributeNode*>(target)->attribute);
  });
}

// Packs the three parts into one text with bars between them, such as "move|speed|x, y"; the 2 in
// the reserve is for the bars. Interning it gives a view that outlives the local string.
std::string_view Checker::call_detail(std::string_view call, std::string_view item,
                                      std::string_view params) {
  std::string joined;
  joined.reserve(call.size() + item.size() + params.size() + 2);
  joined.append(call).append("|").append(item).append("|").append(params);
  return symbols_.text(symbols_.intern(joined));
}

// Finds the signature behind a plain name or a `module.name` callee and hands it on. Whenever the
// target is not certain it returns without a report, since a wrong guess would flag valid code.
void Checker::check_call(const CallNode& call, Scope& scope) {
  const Node* callee = call.callee;
  if (!callee) return;
  const Signature* signature = nullptr;
  std::string call_text;
  if (callee->kind == NodeKind::name) {
    const std::uint32_t name = static_cast<const NameNode*>(callee)->name;
    // A binding in a def, lambda or comprehension around the call hides the module's def. The
    // search stops at the module scope, where the def itself is bound.
    for (const Scope* s = &scope; s && s->kind != ScopeKind::module; s = s->enclosing)
      if (s->bound.count(name) || s->globals.count(name)) return;
    auto module = signatures_.find(module_id_);
    if (module == signatures_.end()) return;
    auto found = module->second.find(name);
    if (found == module->second.end()) return;
    signature = &found->second;
    call_text = symbols_.text(name);
  } else if (callee->kind == NodeKind::attribute) {
    const auto& attribute = *static_cast<const AttributeNode*>(callee);
    if (!attribute.object || attribute.object->kind != NodeKind::name) return;
    const std::uint32_t module_name = static_cast<const NameNode*>(attribute.object)->name;
    if (!is_package_module(module_name) || bound_in_chain(module_name, scope)) return;
    auto module = signatures_.find(module_name);
    if (module == signatures_.end()) return;
    auto found = module->second.find(attribute.attribute);
    if (found == module->second.end()) return;
    signature = &found->second;
    call_text = joined(symbols_.text(module_name), ".", symbols_.text(attribute.attribute));
  } else {
    return;
  }
  // An unpacked argument stands for an unknown number of values, so neither the count nor the
  // missing parameters can be judged.
  for (const Node* arg : call.args)
    if (arg && arg->kind == NodeKind::starred) return;
  for (const KeywordArg& keyword : call.keywords)
    if (keyword.name == kNoSymbol) return;
  check_call_arguments(call, *signature, call_text);
}

// Marks each parameter as given, first by position and then by keyword, and looks for gaps last.
// For `def f(a, b, c=1)` the call `f(1, a=2)` reports `a` as given twice and then `b` as missing.
void Checker::check_call_arguments(const CallNode& call, const Signature& signature,
                                   std::string_view call_text) {
  const std::size_t n = signature.params.size();
  const std::size_t p = call.args.count;
  if (p > n) {
    // A 64-bit count has at most 20 digits, so the buffer is large enough and to_chars cannot run
    // out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, p).ptr;
    // The first argument too many has index n: with 2 parameters and 4 arguments the report points
    // at the third and names the count 4.
    const Node* extra = call.args[static_cast<std::uint32_t>(n)];
    report(diagnostic_code::wrong_value_count, extra ? extra->span : call.span,
           call_detail(call_text, std::string_view(digits, end - digits), signature.params_text));
  }
  std::vector<bool> given(n, false);
  // Bounded by n as well, because surplus arguments have no slot in `given`.
  for (std::size_t i = 0; i < std::min(p, n); ++i) given[i] = true;
  for (const KeywordArg& keyword : call.keywords) {
    const auto at = std::find(signature.params.begin(), signature.params.end(), keyword.name);
    if (at == signature.params.end()) {
      report(diagnostic_code::unknown_parameter, keyword.span,
             call_detail(call_text, symbols_.text(keyword.name), signature.params_text));
      continue;
    }
    const std::size_t index = static_cast<std::size_t>(at - signature.params.begin());
    if (given[index]) {
      report(diagnostic_code::parameter_given_twice, keyword.span,
             call_detail(call_text, symbols_.text(keyword.name), signature.params_text));
      continue;
    }
    given[index] = true;
  }
  const std::size_t required = std::min<std::size_t>(static_cast<std::size_t>(signature.required), n);
  // Only the first missing parameter is reported, so a call without arguments gives one report and
  // not one for each parameter.
  for (std::size_t i = 0; i < required; ++i) {
    if (given[i]) continue;
    report(diagnostic_code::missing_parameter, call.span,
           call_detail(call_text, symbols_.text(signature.params[i]), signature.params_text));
    return;
  }
}

}  // namespace kelto_script
