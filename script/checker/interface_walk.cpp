/*
 * Walks the tree of one module to find the engine names it uses, the storage keys it names and the
 * components implied by assigning dicts to attributes. walk_interface runs one InterfaceWalk over
 * the top-level statements, and visit_node hands each node to the method that learns from it. A
 * reference counts as the engine's only when no enclosing function or lambda scope and no
 * top-level name binds its root. That test depends on scopes_ being pushed and popped exactly
 * around each body. Findings from all statements gather in the same walk object and reach the
 * interface at the end.
 */
#include "script/checker/interface_walk.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "script/checker/checker_names.h"
#include "script/vm/engine_names.h"

namespace kelto_script {

namespace {

using Scope = std::unordered_set<std::uint32_t>;

// Calls whose name tells the type of a component field's value.
constexpr std::array<std::string_view, 13> kTypedCallNames = {
    "int",     "str",      "bool",    "list",     "dict",    "float",    "Color",
    "Vector2", "Vector3",  "Vector4", "Vector2i", "Vector3i", "Vector4i",
};

// The root node is kept beside the text because scope checks compare symbol ids, not spellings. It
// points into the tree and is not owned.
struct DottedName {
  std::string text;
  const NameNode* root = nullptr;
};

// "world.player.x" for a chain of attributes over a name; nothing for any
// other expression (a call or a subscript in the chain).
std::optional<DottedName> dotted_name(const Node* node, const SymbolTable& symbols) {
  // Long chains are walked in a loop: from the last attribute down to the root.
  std::vector<std::uint32_t> attributes;
  // Collects from the outside in: `world.player.x` pushes x, then player, and stops at world. The
  // names are therefore appended in reverse below.
  while (node && node->kind == NodeKind::attribute) {
    const auto* attribute = static_cast<const AttributeNode*>(node);
    attributes.push_back(attribute->attribute);
    node = attribute->object;
  }
  if (!node || node->kind != NodeKind::name) return std::nullopt;
  const auto* root = static_cast<const NameNode*>(node);
  DottedName out{std::string(symbols.text(root->name)), root};
  for (auto it = attributes.rbegin(); it != attributes.rend(); ++it) {
    out.text += '.';
    out.text += symbols.text(*it);
  }
  return out;
}

// Unpacking is followed to any depth, so `a, (b, *c) = value` adds a, b and c. Targets such as
// `a.x` change an object and bind no name, so they add nothing.
void add_bound_names(const Node* target, Scope& scope) {
  if (!target) return;
  switch (target->kind) {
    case NodeKind::name:
      scope.insert(static_cast<const NameNode*>(target)->name);
      break;
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(target)->items) add_bound_names(item, scope);
      break;
    case NodeKind::starred:
      add_bound_names(static_cast<const StarredNode*>(target)->operand, scope);
      break;
    default:
      break;
  }
}

// One node of add_locals' walk; true to go into its children.
bool add_node_locals(const Node* node, Scope& scope) {
  switch (node->kind) {
    case NodeKind::lambda:
      return false;
    case NodeKind::function:
      // The def's own name is bound in the surrounding body, while its parameters and locals
      // belong to the scope visit_function builds for it.
      scope.insert(static_cast<const FunctionNode*>(node)->name);
      return false;
    case NodeKind::assignment:
      for (const Node* target : static_cast<const AssignmentNode*>(node)->targets)
        add_bound_names(target, scope);
      break;
    case NodeKind::augmented_assignment:
      add_bound_names(static_cast<const AugmentedAssignmentNode*>(node)->target, scope);
      break;
    case NodeKind::for_statement:
      add_bound_names(static_cast<const ForNode*>(node)->target, scope);
      break;
    default:
      break;
  }
  // Going on into the children finds bindings nested inside other statements, such as an
  // assignment in the body of a for loop.
  return true;
}

// The names a function body binds, not looking into nested defs and lambdas.
void add_locals(const Node* root, Scope& scope) {
  walk_tree(root, [&scope](const Node* node) { return add_node_locals(node, scope); });
}

// Judges by the form of the expression alone, without evaluating it: `-5` takes the type of its
// operand and gives "int", `not x` gives "bool", and `Vector2(0, 0)` gives "Vector2". A call
// through an attribute, a plain name or a missing value gives "any".
std::string type_word(const Node* value, const SymbolTable& symbols) {
  if (!value) return "any";
  switch (value->kind) {
    case NodeKind::unary: {
      const auto* unary = static_cast<const UnaryNode*>(value);
      if (unary->op == UnaryOp::logical_not) return "bool";
      return type_word(unary->operand, symbols);
    }
    case NodeKind::literal: {
      const Value literal = static_cast<const LiteralNode*>(value)->value();
      if (literal.is_float()) return "float";
      if (literal.is_int()) return "int";
      if (literal.is_bool()) return "bool";
      return "any";
    }
    case NodeKind::string:
    case NodeKind::fstring:
      return "str";
    case NodeKind::call: {
      const Node* callee = static_cast<const CallNode*>(value)->callee;
      if (!callee || callee->kind != NodeKind::name) return "any";
      const std::string_view name = symbols.text(static_cast<const NameNode*>(callee)->name);
      const bool typed = std::find(kTypedCallNames.begin(), kTypedCallNames.end(), name) != kTypedCallNames.end();
      return typed ? std::string(name) : "any";
    }
    case NodeKind::list:
      return "list";
    case NodeKind::dict:
      return "dict";
    default:
      return "any";
  }
}

// An inferred component with an index of its fields by name.
struct InferredComponent {
  // The index below stores positions in this component's field list, not pointers, because the
  // list may move its elements as it grows.
  ModuleInterface::Component component;
  std::unordered_map<std::string, std::size_t> field_index;

  // A field met again keeps its type when the types agree, takes the new
  // one over "any", and becomes "any" when two concrete types disagree.
  void merge_field(std::string name, std::string type) {
    // The name is copied into the index here, so it is still intact for the move into the field
    // list. When the field is already known, emplace leaves its old position in place.
    auto [it, added] = field_index.emplace(name, component.fields.size());
    if (added) {
      component.fields.push_back({std::move(name), std::move(type)});
      return;
    }
    std::string& known = component.fields[it->second].type;
    if (known == "any")
      known = std::move(type);
    else if (type != "any" && type != known)
      known = "any";
  }
};

// Holds the state of one walk over one module. The symbol table and the top-level facts are kept
// by reference and must outlive it.
class InterfaceWalk {
 public:
  InterfaceWalk(const SymbolTable& symbols, const InterfaceTopLevel& top)
      : symbols_(symbols), top_(top) {
    // The vector is a temporary, but its views point at static literals, so the set may keep them.
    for (std::string_view root : engine_type_names()) engine_roots_.insert(root);
  }

  void visit(const Node* node);

  // Components keep the order in which they were first met, while the two sets below come out
  // sorted and without duplicates.
  std::vector<InferredComponent> inferred;
  std::set<std::string> storage;
  std::set<std::string> uses;

 private:
  // One node of visit's walk; true to go into its children.
  bool visit_node(const Node* node);
  void visit_function(const FunctionNode& function);
  void visit_lambda(const LambdaNode& lambda);
  bool is_free_engine_root(const NameNode& root) const;
  void note_engine_use(const DottedName& dotted);
  void note_storage_key(const CallNode& call);
  void infer_components(const AssignmentNode& assignment);
  InferredComponent& inferred_component(const std::string& name);

  const SymbolTable& symbols_;
  const InterfaceTopLevel& top_;
  EngineNames engine_names_;
  std::unordered_set<std::string_view> engine_roots_;
  // One entry for each function or lambda body the walk is inside, innermost last. It is empty for
  // code outside them, where top_.names alone can hide an engine name.
  std::vector<Scope> scopes_;
  std::unordered_map<std::string, std::size_t> inferred_index_;
  // The attribute below one that is no dotted name: it is none either.
  const Node* undotted_ = nullptr;
};

// On an explicit stack, so chains and runs of trailers cost no C++ stack;
// only functions and lambdas, which the nesting bound counts, recurse.
void InterfaceWalk::visit(const Node* node) {
  walk_tree(node, [this](const Node* other) { return visit_node(other); });
}

bool InterfaceWalk::visit_node(const Node* node) {
  switch (node->kind) {
    case NodeKind::function:
      visit_function(*static_cast<const FunctionNode*>(node));
      return false;
    case NodeKind::lambda:
      visit_lambda(*static_cast<const LambdaNode*>(node));
      return false;
    case NodeKind::assignment:
      infer_components(*static_cast<const AssignmentNode*>(node));
      break;
    case NodeKind::call:
      // The walk still goes into the call afterwards, so the callee is also noted as an engine use
      // and the arguments are searched.
      note_storage_key(*static_cast<const CallNode*>(node));
      break;
    case NodeKind::name:
    case NodeKind::attribute: {
      // Below an attribute that is no dotted name, the run's other
      // attributes stand on the same root: each is looked at once.
      if (node == undotted_) {
        // For `f().a.b.c` the failed lookup at c marks b, b marks a, and a marks the call, so the
        // run is not rescanned from each attribute. A name never matches the mark, since a run
        // ending in a name is dotted, and so the cast holds.
        undotted_ = static_cast<const AttributeNode*>(node)->object;
        break;
      }
      if (std::optional<DottedName> dotted = dotted_name(node, symbols_)) {
        note_engine_use(*dotted);
        // The chain has been dealt with as a whole. Going into it would also note `world.player`
        // and `world` when the script wrote `world.player.x`.
        return false;
      }
      if (node->kind == NodeKind::attribute) undotted_ = static_cast<const AttributeNode*>(node)->object;
      break;
    }
    default:
      break;
  }
  return true;
}

// Defaults belong to the scope around the def; the body gets its own.
void InterfaceWalk::visit_function(const FunctionNode& function) {
  for (const Param& param : function.params) visit(param.default_value);
  Scope scope;
  for (const Param& param : function.params) scope.insert(param.name);
  // The whole body is scanned before any of it is visited, because a name bound anywhere in a
  // function is local throughout, as in Python. A name assigned on the last line already hides the
  // engine's on the first.
  for (const Node* statement : function.body) add_locals(statement, scope);
  scopes_.push_back(std::move(scope));
  for (const Node* statement : function.body) visit(statement);
  scopes_.pop_back();
}

// The body is a single expression rather than a list of statements, so the scope holds just the
// parameters. Defaults are visited before it is pushed, as for a def.
void InterfaceWalk::visit_lambda(const LambdaNode& lambda) {
  for (const Param& param : lambda.params) visit(param.default_value);
  Scope scope;
  for (const Param& param : lambda.params) scope.insert(param.name);
  scopes_.push_back(std::move(scope));
  visit(lambda.body);
  scopes_.pop_back();
}

// Checks every enclosing body, not just the innermost, so a nested def sees the names bound around
// it. Only the root matters: `player.world` is judged by player.
bool InterfaceWalk::is_free_engine_root(const NameNode& root) const {
  for (const Scope& scope : scopes_)
    if (scope.count(root.name)) return false;
  if (top_.names.count(root.name)) return false;
  return engine_roots_.count(symbols_.text(root.name)) != 0;
}

// The longest leading part of the reference that the engine names, or else
// its root.
void InterfaceWalk::note_engine_use(const DottedName& dotted) {
  if (!is_free_engine_root(*dotted.root)) return;
  const std::string_view text = dotted.text;
  std::string_view used = symbols_.text(dotted.root->name);
  // For `a.b.c` this tries a, then a.b, and the check after the loop tries the full text. Each hit
  // replaces the shorter one, and a miss in between does not end the search.
  for (std::size_t dot = text.find('.'); dot != std::string_view::npos; dot = text.find('.', dot + 1))
    if (engine_names_.find(text.substr(0, dot)) != -1) used = text.substr(0, dot);
  if (engine_names_.find(text) != -1) used = text;
  uses.emplace(used);
}

// Takes the first argument of a call to any name below a free `storage` root. Only a string
// literal or a name listed among the module's string constants yields a key; a key put together at
// run time is left out.
void InterfaceWalk::note_storage_key(const CallNode& call) {
  std::optional<DottedName> callee = dotted_name(call.callee, symbols_);
  if (!callee || !is_free_engine_root(*callee->root) || !callee->text.starts_with("storage."))
    return;
  if (call.args.empty() || !call.args[0]) return;
  const Node* key = call.args[0];
  if (key->kind == NodeKind::string) {
    storage.emplace(symbols_.text(static_cast<const StringNode*>(key)->text));
  } else if (key->kind == NodeKind::name) {
    auto constant = top_.string_constants.find(static_cast<const NameNode*>(key)->name);
    if (constant != top_.string_constants.end()) storage.insert(constant->second);
  }
}

// The returned reference lasts only until another component is added, since that may move the
// vector's elements. The index holds positions for the same reason.
InferredComponent& InterfaceWalk::inferred_component(const std::string& name) {
  auto [it, added] = inferred_index_.emplace(name, inferred.size());
  if (added) inferred.push_back({{name, {}}, {}});
  return inferred[it->second];
}

// From `player.health = {"hp": 10, "speed": 2.5}` this infers a component health with hp as int
// and speed as float. The dict may also be given by a name found in dict_constants.
void InterfaceWalk::infer_components(const AssignmentNode& assignment) {
  const DictNode* dict = nullptr;
  if (const Node* value = assignment.value) {
    if (value->kind == NodeKind::dict) {
      dict = static_cast<const DictNode*>(value);
    } else if (value->kind == NodeKind::name) {
      auto constant = top_.dict_constants.find(static_cast<const NameNode*>(value)->name);
      if (constant != top_.dict_constants.end()) dict = constant->second;
    }
  }
  if (!dict) return;
  for (const Node* target : assignment.targets) {
    if (!target || target->kind != NodeKind::attribute) continue;
    const auto* attribute = static_cast<const AttributeNode*>(target);
    // Longer chains are passed over: `player.health` is considered, `world.player.health` is not.
    if (attribute->object && attribute->object->kind == NodeKind::attribute) continue;
    const std::string name(symbols_.text(attribute->attribute));
    // A declared component already has its fields stated, so assignments add nothing to it.
    if (top_.declared_components.count(name)) continue;
    const std::uint32_t count = std::min(dict->keys.count, dict->values.count);
    for (std::uint32_t i = 0; i < count; ++i) {
      const Node* key = dict->keys[i];
      if (!key || key->kind != NodeKind::string) continue;
      const std::string_view field = symbols_.text(static_cast<const StringNode*>(key)->text);
      // The component is looked up for each string key rather than once before the loop, so an
      // empty dict creates no component.
      inferred_component(name).merge_field(std::string(field), type_word(dict->values[i], symbols_));
    }
  }
}

}  // namespace

void walk_interface(const ModuleNode& module, const SymbolTable& symbols,
                    const InterfaceTopLevel& top_level, ModuleInterface& out) {
  InterfaceWalk walk(symbols, top_level);
  for (const Node* statement : module.statements) walk.visit(statement);
  // Inferred components are added after those already in the interface, whereas the storage and
  // uses lists are replaced.
  for (InferredComponent& inferred : walk.inferred) out.components.push_back(std::move(inferred.component));
  out.storage.assign(walk.storage.begin(), walk.storage.end());
  out.uses.assign(walk.uses.begin(), walk.uses.end());
}

}  // namespace kelto_script
