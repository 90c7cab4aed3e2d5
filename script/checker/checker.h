// Checker stage: the parsed modules of a package are checked as a whole and
// described as module interfaces; the compiler takes the trees that passed.
//
// The checker: static analysis over a whole package of parsed Kelto Script
// modules, after parsing and before compiling. It only reports: names, calls,
// imports, statement places, components, tune() settings, mechanic rules and
// the language version the package needs.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/checker/compile_package.h"
#include "script/syntax/diagnostic.h"
#include "script/syntax/source_span.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"

namespace kelto_script {

struct CheckOptions {
  // Modules checked with the mechanic rules, exempt from the module order.
  std::vector<std::string> mechanic_modules;
  // A dotted version such as "26.7"; empty reports no newer-version uses.
  std::string target_version;
};

struct CheckResult {
  std::vector<Diagnostic> diagnostics;  // in report order
  std::int32_t errors = 0;
  std::int32_t warnings = 0;
  // The highest version a used feature needs, and the use that first needed it.
  std::string needs_version;
  std::string needs_example;
  // Positions in `diagnostics` of the unnecessary-import warnings whose import
  // the compiled program does not honour (a from-import of a name that does
  // not reach the module's value, an alias the compiler does not map): unlike
  // the other unnecessary imports they change what the script means, so they
  // are not to be hidden. Ascending.
  std::vector<std::uint32_t> unhonoured_imports;
};

// Checks the package in input order. The trees are read only; `symbols`
// gains the checker's name tables and every text its diagnostics name.
CheckResult check(const std::vector<PackageModule>& modules, SymbolTable& symbols,
                  const CheckOptions& options);
CheckResult check(const std::vector<PackageModule>& modules, SymbolTable& symbols);

class Checker {
 public:
  using NameSet = std::unordered_set<std::uint32_t>;

  enum class ScopeKind : std::uint8_t { module = 0, function = 1, lambda = 2, comprehension = 3 };

  struct Scope {
    ScopeKind kind = ScopeKind::module;
    Scope* enclosing = nullptr;
    NameSet bound;
    NameSet globals;
    NameSet maybe_none;      // may hold the None of world.get()
    NameSet component_like;  // hold a component's value
  };

  struct Signature {
    std::vector<std::uint32_t> params;
    std::int32_t required = 0;     // parameters before the first default
    std::string_view params_text;  // "a, b, speed", interned
  };

  explicit Checker(SymbolTable& symbols);
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;

  CheckResult run(const std::vector<PackageModule>& modules, const CheckOptions& options);
  void report(DiagnosticCode code, const SourceSpan& span, std::string_view text);
  // Moves the module's listed diagnostics (and the count of the rest) to
  // the result.
  void list_module_diagnostics();
  // Where the last report stands in the result once listed; only when it
  // was listed (last_listed_).
  std::uint32_t last_report_position() const;

  // Package facts and calls.
  void collect_signatures(const NodeList& body, std::unordered_map<unsigned, Signature>& out);
  std::string_view call_detail(std::string_view call, std::string_view item,
                               std::string_view params);

  // Scopes, names and modules.
  void collect_bindings(const NodeList& body, Scope& scope);
  void add_target_names(const Node* target, Scope& scope);
  const Node* binding_site(const NodeList& body, unsigned name) const;
  void warn_hidden_modules(Scope& scope, const NodeList& body, const ArenaArray<Param>* params,
                           std::uint32_t function_name);

  // The walk.
  void check_block(const NodeList& body, Scope& scope);
  void check_expr(const Node* expr, Scope& scope);
  void check_target(const Node* target, Scope& scope);
  bool is_field_type(const Node* annotation) const;
  void check_setting_assignment(const Node* target);
  bool may_be_none(const Node* expr, const Scope& scope) const;
  bool is_component_like(const Node* expr, const Scope& scope) const;
  bool is_engine_name(unsigned name, const Scope& scope) const;

  // Mechanic rules.
  void mechanic_visit(const Node* node, int depth);
  // One node of mechanic_visit's walk; true to go into its children.
  bool mechanic_node(const Node* node, int depth);

  // Version-gated features.
  void use_feature(const std::string& key, const SourceSpan& span, const std::string& text);
  void check_attribute(const Node* attribute, const Scope& scope);

 private:
  // Package passes.
  void prepass(const std::vector<PackageModule>& modules);
  void collect_module_facts(const std::vector<PackageModule>& modules);
  void collect_components(const std::vector<PackageModule>& modules);
  void collect_dict_attributes(const NodeList& body);
  void check_module(const PackageModule& module, std::uint16_t index,
                    const CheckOptions& options);
  void clear_module();

  // Calls.
  void check_call(const CallNode& call, Scope& scope);
  void check_call_arguments(const CallNode& call, const Signature& signature,
                            std::string_view call_text);

  // Names.
  void bind_statement(const Node* statement, Scope& scope);
  void resolve_name(const NameNode& name, Scope& scope);
  bool check_module_member(const AttributeNode& attribute, Scope& scope);
  bool is_package_module(std::uint32_t name) const { return exports_.count(name) != 0; }
  bool bound_in_chain(std::uint32_t name, const Scope& scope) const;
  const Scope* binding_scope(std::uint32_t name, const Scope& scope) const;
  static std::string joined(std::string_view a, std::string_view separator, std::string_view b);
  std::string_view intern_joined(std::string_view a, std::string_view separator,
                                 std::string_view b);

  // Imports.
  void check_top_level_imports(const NodeList& body);
  void check_block_import(const Node* statement, const Scope& scope);
  bool from_import_honoured(const FromImportNode& node) const;
  bool import_honoured(const ImportNode& node) const;
  // A global "owner.name", or the bare global `name` when owner is kNoSymbol.
  struct CompiledRead {
    std::uint32_t owner = kNoSymbol;
    std::uint32_t name = kNoSymbol;
  };
  CompiledRead compiled_read(std::uint32_t module, std::uint32_t name) const;
  std::string compiled_global(std::uint32_t module, std::uint32_t name) const;
  // The other module of the package that a module-level read of `name`
  // reaches (its module object or one of its globals); kNoSymbol for none.
  std::uint32_t reached_module(std::uint32_t module, std::uint32_t name) const;
  std::uint32_t compiled_module_object(std::uint32_t module, std::uint32_t name) const;
  void collect_compiled_names(const std::vector<PackageModule>& modules);

  // Statements and expressions of the walk.
  void check_statement(const Node* statement, Scope& scope);
  void check_assignment(const AssignmentNode& node, Scope& scope);
  void check_function(const FunctionNode& node, Scope& scope);
  void check_component(const ComponentNode& node);
  void check_trailers(const Node* outer, Scope& scope);
  void check_compare(const CompareNode& node, Scope& scope);
  void check_lambda(const LambdaNode& node, Scope& scope);
  void check_comprehension(const NodeList& clauses, const Node* first, const Node* second,
                           Scope& scope);
  void read_tune_settings(const NodeList& body);
  std::uint32_t setting_name(const Node* statement) const;

  // Mechanic helpers.
  void prepare_mechanic(const ModuleNode& module);
  void collect_engine_aliases(const ModuleNode& module);
  bool key_has_prefix(const Node* key) const;
  bool text_has_prefix(std::string_view text) const;
  std::uint32_t engine_module_object(const Node* object) const;
  void mechanic_storage_call(const CallNode& call);
  void mechanic_function_locals(const NodeList& body, const ArenaArray<Param>& params);

  // Features.
  void use_keyword_features(const CallNode& call, const Scope& scope);
  // The pieces joined in a buffer kept across calls: keys are built for
  // every attribute, and few of them name a feature.
  const std::string& feature_key(std::initializer_list<std::string_view> pieces);
  std::string feature_key_;

  SymbolTable& symbols_;
  CheckResult result_;
  std::string target_version_;

  // Name tables.
  NameSet engine_names_;
  NameSet builtins_;
  NameSet unavailable_;
  NameSet field_types_;  // the scalar field types, the ones a row stores
  NameSet engine_modules_;
  std::uint32_t kelto_id_ = kNoSymbol;
  std::uint32_t math_id_ = kNoSymbol;
  std::uint32_t tune_id_ = kNoSymbol;
  std::uint32_t print_id_ = kNoSymbol;
  std::uint32_t storage_id_ = kNoSymbol;
  std::uint32_t net_id_ = kNoSymbol;
  std::uint32_t world_id_ = kNoSymbol;
  std::uint32_t get_id_ = kNoSymbol;
  std::uint32_t dunder_name_id_ = kNoSymbol;

  // Package facts.
  std::unordered_map<std::uint32_t, NameSet> exports_;
  std::unordered_map<std::uint32_t, std::unordered_map<unsigned, Signature>> signatures_;
  std::unordered_map<std::uint32_t, NameSet> module_named_;
  NameSet dict_names_;
  std::unordered_map<std::uint32_t, NameSet> components_;
  NameSet dict_attributes_;
  std::vector<std::uint32_t> module_order_;  // package modules in input order, once each
  std::unordered_map<std::uint32_t, std::uint32_t> module_position_;  // in module_order_

  // What the compiled program makes of module-level names, for judging imports.
  NameSet compiled_module_names_;  // every module of the input, with a tree or not
  std::unordered_map<std::uint32_t, NameSet> plain_top_level_;
  std::unordered_map<std::uint32_t, std::uint32_t> top_level_owner_;
  std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, std::uint32_t>> aliases_;

  // Package-wide during the module pass.
  std::unordered_map<std::uint32_t, SourceSpan> component_declarations_;

  // The current module.
  std::string module_name_;
  std::uint32_t module_id_ = kNoSymbol;
  std::uint16_t module_index_ = 0;
  DiagnosticList module_diagnostics_;  // this module's, listed up to a bound
  bool last_listed_ = false;
  std::int32_t loop_depth_ = 0;
  std::int32_t function_depth_ = 0;
  std::unordered_set<const Node*> tune_statements_;
  NameSet settings_;

  // The current mechanic.
  bool mechanic_ = false;
  NameSet own_names_;
  std::string_view key_prefix_;
  std::unordered_map<std::uint32_t, std::string_view> string_constants_;
  bool print_reported_ = false;
  // Names that hold the engine's storage or net module by assignment.
  std::unordered_map<std::uint32_t, std::uint32_t> engine_aliases_;
  // The bindings of each def and lambda body the visit is inside.
  std::vector<NameSet> mechanic_locals_;

  bool expand_star_ = false;
};

}  // namespace kelto_script
