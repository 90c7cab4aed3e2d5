// The rules only mechanics keep: no use of another module at the top level,
// storage keys written out with the mechanic's own prefix, no net module,
// no print. Engine modules are judged as the compiled program reaches them,
// so rebinding or aliasing a module name does not escape the rules.
#include <string_view>

#include "script/checker/check_nodes.h"
#include "script/checker/checker.h"

namespace kelto_script {

void Checker::prepare_mechanic(const ModuleNode& module) {
  own_names_ = exports_[module_id_];
  key_prefix_ = symbols_.text(symbols_.intern(joined(module_name_, ".", {})));
  print_reported_ = false;
  string_constants_.clear();
  for (const Node* statement : module.statements) {
    if (!statement || statement->kind != NodeKind::assignment) continue;
    const auto& assignment = *static_cast<const AssignmentNode*>(statement);
    if (assignment.targets.count != 1 || !is_plain_name(assignment.targets[0]) ||
        !assignment.value || assignment.value->kind != NodeKind::string)
      continue;
    string_constants_[name_of(assignment.targets[0])] =
        symbols_.text(static_cast<const StringNode*>(assignment.value)->text);
  }
  collect_engine_aliases(module);
  mechanic_locals_.clear();
  for (const Node* statement : module.statements) mechanic_visit(statement, 0);
}

// Names assigned the engine's storage or net module, directly or through
// another such name, anywhere in the module: `s = storage` makes `s.save`
// the engine's storage.save in the compiled program.
void Checker::collect_engine_aliases(const ModuleNode& module) {
  engine_aliases_.clear();
  std::vector<std::pair<std::uint32_t, std::uint32_t>> copies;  // (target, value)
  for_each_statement(module.statements, [&copies](const Node* node) {
    if (node->kind != NodeKind::assignment) return;
    const auto& assignment = *static_cast<const AssignmentNode*>(node);
    if (!is_plain_name(assignment.value)) return;
    for (const Node* target : assignment.targets)
      if (is_plain_name(target)) copies.emplace_back(name_of(target), name_of(assignment.value));
  });
  bool grew = !copies.empty();
  while (grew) {
    grew = false;
    for (const auto& [target, value] : copies) {
      if (engine_aliases_.count(target)) continue;
      std::uint32_t module_id = kNoSymbol;
      if ((value == storage_id_ || value == net_id_) && !own_names_.count(value)) {
        module_id = value;
      } else if (auto found = engine_aliases_.find(value); found != engine_aliases_.end()) {
        module_id = found->second;
      }
      if (module_id == kNoSymbol) continue;
      engine_aliases_.emplace(target, module_id);
      grew = true;
    }
  }
}

// The engine module (storage or net) that `object.member` reaches in the
// compiled program, or kNoSymbol. The module's name reaches the module
// wherever it is not a local of the def around it, even when the mechanic
// binds that name at its top level.
std::uint32_t Checker::engine_module_object(const Node* object) const {
  if (!is_plain_name(object)) return kNoSymbol;
  const std::uint32_t name = name_of(object);
  if (name != kNoSymbol && (name == storage_id_ || name == net_id_)) {
    if (!own_names_.count(name)) return name;
    if (mechanic_locals_.empty() || !mechanic_locals_.back().count(name)) return name;
    return kNoSymbol;
  }
  auto found = engine_aliases_.find(name);
  return found == engine_aliases_.end() ? kNoSymbol : found->second;
}

bool Checker::text_has_prefix(std::string_view text) const {
  return text.substr(0, key_prefix_.size()) == key_prefix_;
}

bool Checker::key_has_prefix(const Node* key) const {
  if (!key) return false;
  switch (key->kind) {
    case NodeKind::string:
      return text_has_prefix(symbols_.text(static_cast<const StringNode*>(key)->text));
    case NodeKind::fstring: {
      const std::string_view text = symbols_.text(static_cast<const StringNode*>(key)->text);
      return text_has_prefix(text.substr(0, text.find('{')));
    }
    case NodeKind::name: {
      auto found = string_constants_.find(name_of(key));
      return found != string_constants_.end() && text_has_prefix(found->second);
    }
    case NodeKind::binary: {
      // The leftmost operand of a chain of + starts the text.
      const Node* left = key;
      while (left && left->kind == NodeKind::binary) {
        if (static_cast<const BinaryNode*>(left)->op != BinaryOp::add) return false;
        left = static_cast<const BinaryNode*>(left)->left;
      }
      return left && key_has_prefix(left);
    }
    default:
      return false;
  }
}

void Checker::mechanic_storage_call(const CallNode& call) {
  const auto& callee = *static_cast<const AttributeNode*>(call.callee);
  const std::string_view method = symbols_.text(callee.attribute);
  if (method == "clear") {
    report(diagnostic_code::mechanic_storage_key, call.span, key_prefix_);
    return;
  }
  if (method != "save" && method != "load" && method != "has" && method != "delete") return;
  const Node* key = call.args.empty() ? nullptr : call.args[0];
  if (!key) {
    report(diagnostic_code::mechanic_storage_key, call.span, key_prefix_);
  } else if (!key_has_prefix(key)) {
    report(diagnostic_code::mechanic_storage_key, key->span, key_prefix_);
  }
}

void Checker::mechanic_function_locals(const NodeList& body, const ArenaArray<Param>& params) {
  Scope scope;
  collect_bindings(body, scope);
  for (std::uint32_t name : scope.globals) scope.bound.erase(name);
  for (const Param& param : params) scope.bound.insert(param.name);
  mechanic_locals_.push_back(std::move(scope.bound));
}

// On an explicit stack, so chains and runs of trailers cost no C++ stack;
// only functions and lambdas, which the nesting bound counts, recurse.
void Checker::mechanic_visit(const Node* node, int depth) {
  walk_tree(node, [this, depth](const Node* other) { return mechanic_node(other, depth); });
}

bool Checker::mechanic_node(const Node* node, int depth) {
  switch (node->kind) {
    case NodeKind::name: {
      const std::uint32_t name = name_of(node);
      if (own_names_.count(name)) {
        // An own name bound by an import may still reach another module
        // when the program runs: `import main`, `import main as m`,
        // `from main import SPEED`.
        const std::uint32_t reached = depth == 0 ? reached_module(module_id_, name) : kNoSymbol;
        if (reached != kNoSymbol && is_package_module(reached))
          report(diagnostic_code::mechanic_top_level_use, node->span, symbols_.text(reached));
        break;
      }
      if (name == net_id_)
        report(diagnostic_code::mechanic_engine_part, node->span, symbols_.text(net_id_));
      if (depth == 0 && name != module_id_ && is_package_module(name))
        report(diagnostic_code::mechanic_top_level_use, node->span, symbols_.text(name));
      break;
    }
    case NodeKind::attribute: {
      // A net reached by a rebound or aliased name; the plain, unbound `net`
      // is reported as a name.
      const Node* object = static_cast<const AttributeNode*>(node)->object;
      if (engine_module_object(object) == net_id_ &&
          (name_of(object) != net_id_ || own_names_.count(net_id_)))
        report(diagnostic_code::mechanic_engine_part, object->span, symbols_.text(net_id_));
      break;
    }
    case NodeKind::call: {
      const auto& call = *static_cast<const CallNode*>(node);
      if (is_plain_name(call.callee) && name_of(call.callee) == print_id_ &&
          print_id_ != kNoSymbol && !own_names_.count(print_id_)) {
        if (!print_reported_) report(diagnostic_code::mechanic_print, node->span, {});
        print_reported_ = true;
      } else if (call.callee && call.callee->kind == NodeKind::attribute &&
                 engine_module_object(static_cast<const AttributeNode*>(call.callee)->object) ==
                     storage_id_ &&
                 storage_id_ != kNoSymbol) {
        mechanic_storage_call(call);
      }
      break;
    }
    case NodeKind::function: {
      const auto& def = *static_cast<const FunctionNode*>(node);
      for (const Param& param : def.params) mechanic_visit(param.default_value, depth);
      mechanic_function_locals(def.body, def.params);
      for (const Node* statement : def.body) mechanic_visit(statement, depth + 1);
      mechanic_locals_.pop_back();
      return false;
    }
    case NodeKind::lambda: {
      const auto& lambda = *static_cast<const LambdaNode*>(node);
      for (const Param& param : lambda.params) mechanic_visit(param.default_value, depth);
      mechanic_function_locals(NodeList{}, lambda.params);
      mechanic_visit(lambda.body, depth + 1);
      mechanic_locals_.pop_back();
      return false;
    }
    default:
      break;
  }
  return true;
}

}  // namespace kelto_script
