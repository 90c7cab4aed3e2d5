// Compiler stage: checked syntax trees become one bytecode Program, which the
// verifier accepts before the VM may run it.
//
// The compiler from the syntax trees of a package's modules to one bytecode
// Program: the entry points, the compiler object with its per-function state,
// and the operations its statement, expression and name code share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/checker/compile_package.h"
#include "script/compiler/constant_table.h"
#include "script/syntax/diagnostic.h"
#include "script/compiler/opcode.h"
#include "script/compiler/program.h"
#include "script/syntax/source_span.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"

namespace kelto_script {

// Compiles the modules in the vector's order. The Program's diagnostics say
// whether it may run; one without them has passed the verifier.
Program compile(const std::vector<PackageModule>& modules, SymbolTable& symbols);

// Every explicit and implicit component of the package with its field names
// in field order.
std::map<std::string, std::vector<std::string>> compile_components(
    const std::vector<PackageModule>& modules, SymbolTable& symbols);

class Compiler {
 public:
  // Heterogeneous lookup by string_view in the names map.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // The instruction of a binary operator (also for augmented assignment).
  static Opcode binary_opcode(BinaryOp op);

  struct LoopState {
    std::vector<std::uint32_t> breaks;
    std::vector<std::uint32_t> continues;
    std::uint32_t start = 0;
    std::int32_t break_depth = 0;
    std::int32_t continue_depth = 0;
  };

  struct Rebind {
    std::uint8_t slot = 0;
    std::vector<std::uint32_t> names;
  };

  struct NameRef {
    enum Kind : std::uint8_t { local = 0, upvalue = 1, global = 2, module = 3 };
    Kind kind = global;
    std::uint8_t slot = 0;  // local slot or upvalue index
    std::uint32_t index = 0;  // names index of a global or module
  };

  struct FunctionState {
    FunctionState* parent = nullptr;
    std::uint32_t function_index = 0;
    std::vector<std::uint8_t> code;
    std::vector<LineEntry> lines;
    std::unordered_map<std::uint32_t, std::uint8_t> locals;
    std::vector<std::uint32_t> local_order;  // symbol of each named slot
    std::unordered_set<std::uint32_t> declared_globals;
    std::vector<std::uint32_t> upvalues;
    std::vector<LoopState> loops;
    std::int32_t depth = 0;
    std::int32_t max_depth = 0;
    std::uint32_t temps_in_use = 0;
    std::uint32_t max_temps = 0;
    bool module_level = false;
    std::string module_name;
    std::unordered_map<std::uint32_t, std::uint32_t> binding_counts;
    std::vector<Rebind> rebinds;
    std::unordered_map<std::uint32_t, std::uint8_t> scoped_locals;
  };

  // Where byte 0 of an f-string's text (or of a piece of it) lies in the
  // module source.
  struct FieldPlace {
    std::uint32_t offset = 0;
    std::uint32_t line = 1;
    std::uint32_t column = 1;
  };

  Compiler(SymbolTable& symbols, BlockArena& arena);
  ~Compiler();
  Compiler(const Compiler&) = delete;
  Compiler& operator=(const Compiler&) = delete;

  Program run(const std::vector<PackageModule>& modules);
  // Only the package pre-passes that find names and components.
  void prepare(const std::vector<PackageModule>& modules);
  const Program& program_so_far() const { return program; }

  // Compile entry, names table and diagnostics.
  std::uint32_t name_index(std::string_view text);
  std::uint32_t global_index(std::string_view module_name, std::string_view name);
  void report(DiagnosticCode code, const SourceSpan& span, std::string_view detail);
  void finish_function(FunctionState& state, std::uint32_t name, std::uint32_t param_count,
                       std::uint32_t first_line);

  // Emitting.
  void emit(Opcode op);
  void emit_u8(Opcode op, std::uint8_t operand);
  void emit_u16(Opcode op, std::uint16_t operand);
  void emit_u16_u8(Opcode op, std::uint16_t field16, std::uint8_t field8);
  void emit_u8_u8(Opcode op, std::uint8_t first, std::uint8_t second);
  void emit_call_keyword(std::uint8_t positional, std::uint8_t keywords, std::uint16_t names);
  void emit_rebind(std::uint8_t closure_slot, std::uint8_t upvalue, std::uint8_t source_slot);
  // A forward jump with operand 0; gives the offset of its operand.
  std::uint32_t emit_jump(Opcode op);
  void patch_jump(std::uint32_t operand_at, std::uint32_t target, const SourceSpan& span);
  void emit_loop(Opcode op, std::uint32_t start, const SourceSpan& span);
  void note_position(const Node* node);
  std::uint32_t code_size() const;

  // Constants.
  std::uint16_t add_constant(const Constant& c, const SourceSpan& span);
  std::uint16_t int_constant(std::int64_t value, const SourceSpan& span);
  std::uint16_t float_constant(double value, const SourceSpan& span);
  std::uint16_t string_constant(std::string_view text, const SourceSpan& span);
  bool fold_constant(const Node* node, Constant& out);
  void emit_load_string(std::string_view text, const SourceSpan& span);

  // Names, locals and captures.
  NameRef resolve_name(std::uint32_t symbol);
  void load_name(std::uint32_t symbol, const SourceSpan& span);
  void store_name(std::uint32_t symbol, const SourceSpan& span);
  bool is_module_name(const Node* node) const;
  std::int32_t component_index(std::uint32_t symbol) const;
  std::int64_t find_name_index(std::string_view text) const;
  std::uint8_t allocate_temp(const SourceSpan& span);
  void release_temp();
  void declare_parameter(std::uint32_t symbol, const SourceSpan& span);
  void declare_locals(const NodeList& statements, FunctionState& state, const SourceSpan& span);
  void declare_target(const Node* target, FunctionState& state, const SourceSpan& span);
  void emit_make_function(std::uint32_t function_index, const SourceSpan& span);
  // Emits an instruction carrying a names index, or reports 39 and emits
  // `fallback` when the index does not fit 16 bits.
  void emit_named(Opcode op, std::uint32_t index, const SourceSpan& span, Opcode fallback);
  bool fits_u16_index(std::uint32_t index, const SourceSpan& span);

  // Statements.
  void compile_block(const NodeList& statements);
  void compile_statement(const Node* node);

  // Expressions.
  void compile_expression(const Node* node);
  void compile_comprehension(const Node* node);
  void compile_fstring(const Node* node);
  void compile_store(const Node* target, const SourceSpan& span);

 private:
  struct PendingField {
    std::uint32_t symbol = kNoSymbol;
    std::uint8_t type = 0;
    bool type_known = false;
  };
  struct PendingComponent {
    std::vector<PendingField> fields;
    bool assigned_dict = false;
    bool refused = false;
  };

  void module_prepass(const std::vector<PackageModule>& modules);
  void collect_explicit_components(const std::vector<PackageModule>& modules);
  void collect_implicit_components(const std::vector<PackageModule>& modules);
  void scan_implicit(const Node* node);
  void note_dict_assignment(std::uint32_t component, const DictNode& dict);
  bool read_field_type(const Node* annotation, FieldLayout& out);
  void collect_tunes(const std::vector<PackageModule>& modules);
  void compile_module(const PackageModule& module, std::uint16_t index);
  void fill_module_scope(const ModuleNode& module);

  // Statement kinds with more than a line of code.
  // One link of a chain of branches (if/elif, a if b else c if ...).
  struct BranchLink {
    const Node* node = nullptr;  // null past the chain's last link
    const Node* test = nullptr;
    bool has_else = false;
  };
  // Such a chain compiles as a loop: each link's test jumps past its body
  // when false, and every body but the last jumps to the chain's end.
  // `rest` answers a link's next one, or compiles its last else itself.
  void compile_branch_chain(BranchLink link, const std::function<void(const Node*)>& body,
                            const std::function<BranchLink(const Node*)>& rest);
  void compile_if(const IfNode& node);
  LoopState compile_loop_body(const NodeList& body, std::uint32_t start, std::int32_t break_depth,
                              std::int32_t continue_depth, std::uint32_t to_exit,
                              const SourceSpan& span);
  void compile_while(const WhileNode& node);
  void compile_for(const ForNode& node);
  void compile_loop_exit(bool is_break);
  void compile_function(const FunctionNode& node);
  void compile_del(const DelNode& node);
  void compile_import(const ImportNode& node);
  void patch_all(const std::vector<std::uint32_t>& jumps, std::uint32_t target,
                 const SourceSpan& span);

  // Expression kinds with more than a line of code.
  void compile_literal(const LiteralNode& node);
  void compile_tuple(const SequenceNode& node);
  bool check_display_count(std::uint32_t count, const SourceSpan& span);
  void compile_items(const NodeList& items);
  void compile_dict(const DictNode& node);
  // Attributes, calls and subscripts (compile_trailers.cpp).
  struct TrailerStep {
    enum Form : std::uint8_t { whole, field_load, component_load, attribute, has, call, subscript };
    const Node* node = nullptr;
    // Compiled before the link's own code; not for a link compiled whole.
    const Node* object = nullptr;
    Form form = whole;
    std::uint32_t start = 0;  // where a call's callee code begins
    std::int32_t component = -1;
    std::int32_t field = -1;
  };
  void compile_trailers(const Node* outer);
  TrailerStep begin_trailer(const Node* node);
  void finish_trailer(const TrailerStep& step);
  bool field_of(const AttributeNode& node, std::int32_t& component, std::int32_t& field) const;
  void emit_field(std::int32_t component, std::int32_t field, bool store, const SourceSpan& span);
  bool compile_field_store(const AttributeNode& node, const SourceSpan& span);
  void compile_module_member(const AttributeNode& node);
  void compile_subscript(const SubscriptNode& node, Opcode op);
  void compile_compare(const CompareNode& node);
  void compile_boolop(const BoolOpNode& node);
  void compile_conditional(const ConditionalNode& node);
  void compile_lambda(const LambdaNode& node);
  // The component index `e.has(C)` tests, or -1 for any other call.
  std::int32_t has_component_test(const CallNode& node) const;
  // The rest of a call once its callee's code, from `start`, is emitted.
  void finish_call(const CallNode& node, std::uint32_t start);
  void compile_spread_call(const CallNode& node);
  bool take_back_load_attr(std::uint32_t start, std::uint16_t& name);
  void compile_store_sequence(const NodeList& items, const SourceSpan& span);

  // f-strings.
  // `decode`: the literal text's backslash escapes are decoded (not in an
  // rf-string nor in a format specification).
  void compile_fstring_text(std::string_view text, const SourceSpan& span, const FieldPlace& place,
                            bool decode);
  // Pushes the value of one replacement field; true when it is a plain
  // field (no conversion, no format).
  bool compile_fstring_field(std::string_view field, std::string_view expression,
                             char conversion, std::string_view spec, const SourceSpan& span,
                             const FieldPlace& place);

  void new_function_state(FunctionState& state, std::uint32_t function_index);

  std::unordered_map<std::uint32_t, PendingComponent> pending_components;
  std::unordered_map<std::uint32_t, const DictNode*> dict_assignments;
  SymbolTable& symbols;
  BlockArena& arena;
  Program program;
  std::uint16_t module_index = 0;
  std::unordered_map<std::string, std::uint32_t, TextHash, std::equal_to<>> name_lookup;
  std::unordered_set<std::uint32_t> module_names;
  std::unordered_map<std::uint32_t, std::string> top_level_owner;
  std::unordered_set<std::uint32_t> module_top_level;
  std::unordered_map<std::uint32_t, std::string> aliases;
  std::unordered_set<std::uint32_t> bare_names;
  std::unordered_map<std::uint32_t, std::int32_t> component_lookup;
  std::unordered_set<std::uint32_t> engine_modules;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> captures;
  std::unordered_map<std::uint32_t, std::vector<const Node*>> defaults;
  FunctionState* current = nullptr;

  ConstantTable constant_table;
  std::uint32_t fstring_depth = 0;  // format specifications being compiled
  std::uint32_t dunder_name = kNoSymbol;
  // The span of the node being compiled, for diagnostics of the constant
  // table that have no node of their own.
  SourceSpan position;
};

}  // namespace kelto_script
