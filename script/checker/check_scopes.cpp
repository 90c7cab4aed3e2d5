// The checker's scopes: which names a block binds, where a name is bound,
// how a name that is read resolves, the rules for `M.x` on a module of the
// package, and the warnings for bindings that hide a module.
#include <algorithm>

#include "script/checker/checker.h"
#include "script/checker/check_imports.h"

namespace kelto_script {

namespace {

// The name node with `name` inside an assignment target, or null.
const Node* name_in_target(const Node* target, std::uint32_t name) {
  if (!target) return nullptr;
  switch (target->kind) {
    case NodeKind::name:
      return static_cast<const NameNode*>(target)->name == name ? target : nullptr;
    case NodeKind::tuple:
    case NodeKind::list:
      // Items are searched depth first in source order, so for `(a, [b, a])` the first `a` is
      // returned.
      for (const Node* item : static_cast<const SequenceNode*>(target)->items)
        if (const Node* found = name_in_target(item, name)) return found;
      return nullptr;
    case NodeKind::starred:
      return name_in_target(static_cast<const StarredNode*>(target)->operand, name);
    // Other targets, such as `a.b = 1`, change an object and bind no name.
    default:
      return nullptr;
  }
}

}  // namespace

// Adds to the scope without clearing it. Bodies of if, while, for and try recurse with the same
// scope, because those blocks open none of their own.
void Checker::collect_bindings(const NodeList& body, Scope& scope) {
  for (const Node* statement : body)
    if (statement) bind_statement(statement, scope);
}

void Checker::bind_statement(const Node* statement, Scope& scope) {
  switch (statement->kind) {
    case NodeKind::assignment:
      for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
        add_target_names(target, scope);
      return;
    case NodeKind::augmented_assignment:
      add_target_names(static_cast<const AugmentedAssignmentNode*>(statement)->target, scope);
      return;
    case NodeKind::if_statement:
      // An elif chain is walked as a loop.
      for (const IfNode* node = static_cast<const IfNode*>(statement); node;) {
        collect_bindings(node->body, scope);
        const IfNode* elif = elif_of(*node);
        // Only the last arm has a real else body. On earlier arms orelse holds the next elif,
        // which the loop visits itself, so walking it here would collect those names twice and
        // recurse once per arm.
        if (!elif) collect_bindings(node->orelse, scope);
        node = elif;
      }
      return;
    case NodeKind::while_statement: {
      const auto& node = *static_cast<const WhileNode*>(statement);
      collect_bindings(node.body, scope);
      collect_bindings(node.orelse, scope);
      return;
    }
    case NodeKind::for_statement: {
      const auto& node = *static_cast<const ForNode*>(statement);
      add_target_names(node.target, scope);
      collect_bindings(node.body, scope);
      collect_bindings(node.orelse, scope);
      return;
    }
    case NodeKind::function:
      // Only the function's name is bound here. Its parameters and body belong to a scope of their
      // own and are not entered.
      scope.bound.insert(static_cast<const FunctionNode*>(statement)->name);
      return;
    case NodeKind::component:
      scope.bound.insert(static_cast<const ComponentNode*>(statement)->name);
      return;
    case NodeKind::global_statement:
      // Global names go into a separate set and are not removed from bound: `global x` followed by
      // `x = 1` leaves x in both. Code that needs true locals has to consult globals as well.
      for (std::uint32_t name : static_cast<const GlobalNode*>(statement)->names)
        scope.globals.insert(name);
      return;
    case NodeKind::import_statement:
      for (const ImportName& imported : static_cast<const ImportNode*>(statement)->names) {
        if (imported.alias != kNoSymbol) {
          scope.bound.insert(imported.alias);
        } else if (imported.name != kNoSymbol) {
          // Never interned means never read, so nothing needs it bound.
          const std::uint32_t first =
              symbols_.find(first_component(symbols_.text(imported.name)));
          // `import a.b` without an alias makes only `a` readable, so that is the name bound.
          if (first != kNoSymbol) scope.bound.insert(first);
        }
      }
      return;
    case NodeKind::from_import: {
      const auto& node = *static_cast<const FromImportNode*>(statement);
      // Star names are added only while expand_star_ is set and the module has an entry in
      // exports_; otherwise a star import adds no names of its own.
      if (expand_star_ && node.star) {
        auto exported = exports_.find(node.module);
        if (exported != exports_.end())
          scope.bound.insert(exported->second.begin(), exported->second.end());
      }
      for (const ImportName& imported : node.names) {
        const std::uint32_t name = imported.alias != kNoSymbol ? imported.alias : imported.name;
        if (name != kNoSymbol) scope.bound.insert(name);
      }
      return;
    }
    case NodeKind::try_statement: {
      const auto& node = *static_cast<const TryNode*>(statement);
      collect_bindings(node.body, scope);
      for (const ExceptHandler& handler : node.handlers) {
        // The name in an except clause lands in the surrounding scope, just like an assignment
        // there.
        if (handler.name != kNoSymbol) scope.bound.insert(handler.name);
        collect_bindings(handler.body, scope);
      }
      collect_bindings(node.orelse, scope);
      collect_bindings(node.finalbody, scope);
      return;
    }
    default:
      return;
  }
}

void Checker::add_target_names(const Node* target, Scope& scope) {
  if (!target) return;
  switch (target->kind) {
    case NodeKind::name: {
      const std::uint32_t name = static_cast<const NameNode*>(target)->name;
      if (name != kNoSymbol) scope.bound.insert(name);
      return;
    }
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(target)->items)
        add_target_names(item, scope);
      return;
    case NodeKind::starred:
      add_target_names(static_cast<const StarredNode*>(target)->operand, scope);
      return;
    default:
      return;
  }
}

// Finds the first binding of a name in source order, to give a warning its position. Assignments
// and loops yield the name node inside the target, while a def or component yields the whole
// statement. Imports are not searched, so a name bound only by an import gives null. Function
// bodies are not entered either, matching what bind_statement collects.
const Node* Checker::binding_site(const NodeList& body, unsigned name) const {
  for (const Node* statement : body) {
    if (!statement) continue;
    const Node* found = nullptr;
    switch (statement->kind) {
      case NodeKind::assignment:
        for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
          if ((found = name_in_target(target, name))) break;
        break;
      case NodeKind::augmented_assignment:
        found = name_in_target(static_cast<const AugmentedAssignmentNode*>(statement)->target,
                               name);
        break;
      case NodeKind::if_statement:
        for (const IfNode* node = static_cast<const IfNode*>(statement); node && !found;) {
          found = binding_site(node->body, name);
          const IfNode* elif = elif_of(*node);
          // The else body is searched only once the chain has no further elif, which keeps the
          // search in source order and the chain free of recursion.
          if (!found && !elif) found = binding_site(node->orelse, name);
          node = elif;
        }
        break;
      case NodeKind::while_statement: {
        const auto& node = *static_cast<const WhileNode*>(statement);
        found = binding_site(node.body, name);
        if (!found) found = binding_site(node.orelse, name);
        break;
      }
      case NodeKind::for_statement: {
        const auto& node = *static_cast<const ForNode*>(statement);
        found = name_in_target(node.target, name);
        if (!found) found = binding_site(node.body, name);
        if (!found) found = binding_site(node.orelse, name);
        break;
      }
      case NodeKind::function:
        if (static_cast<const FunctionNode*>(statement)->name == name) found = statement;
        break;
      case NodeKind::component:
        if (static_cast<const ComponentNode*>(statement)->name == name) found = statement;
        break;
      default:
        break;
    }
    if (found) return found;
  }
  return nullptr;
}

void Checker::warn_hidden_modules(Scope& scope, const NodeList& body,
                                  const ArenaArray<Param>* params, std::uint32_t function_name) {
  // Package order, from whichever of the two sets is smaller.
  std::vector<std::uint32_t> hidden;
  // Both branches give the same list and differ only in cost. With 3 bound names and 40 modules,
  // the 3 names are looked up and then sorted into package order; with 40 names and 3 modules,
  // module_order_ is walked and needs no sort.
  if (scope.bound.size() < module_order_.size()) {
    for (std::uint32_t name : scope.bound)
      if (module_position_.count(name)) hidden.push_back(name);
    std::sort(hidden.begin(), hidden.end(), [this](std::uint32_t a, std::uint32_t b) {
      return module_position_.at(a) < module_position_.at(b);
    });
  } else {
    for (std::uint32_t module : module_order_)
      if (scope.bound.count(module)) hidden.push_back(module);
  }
  for (std::uint32_t module : hidden) {
    // A module's own name hides no other module, and a name declared global creates no local
    // binding in this scope.
    if (module == module_id_ || scope.globals.count(module)) continue;
    const SourceSpan* span = nullptr;
    // A binding in the body takes precedence over a parameter of the same name, so the warning
    // points at the body when both exist.
    if (const Node* site = binding_site(body, module)) {
      span = &site->span;
    } else if (params) {
      for (const Param& param : *params) {
        if (param.name == module) {
          span = &param.span;
          break;
        }
      }
    }
    // With no place to point at, the hidden module gets no warning. This is what happens to a name
    // that only an import binds.
    if (!span) continue;
    report(diagnostic_code::module_hidden, *span,
           intern_joined(symbols_.text(module), "|", symbols_.text(function_name)));
  }
}

// Looks at bound names only. Unlike binding_scope, it does not count a scope that merely declares
// the name global.
bool Checker::bound_in_chain(std::uint32_t name, const Scope& scope) const {
  for (const Scope* s = &scope; s; s = s->enclosing)
    if (s->bound.count(name)) return true;
  return false;
}

// Returns the innermost scope that binds the name or declares it global. For a `global x` inside a
// def that is the def's scope, not the module's, so the caller must check globals before treating
// the name as local.
const Checker::Scope* Checker::binding_scope(std::uint32_t name, const Scope& scope) const {
  for (const Scope* s = &scope; s; s = s->enclosing)
    if (s->bound.count(name) || s->globals.count(name)) return s;
  return nullptr;
}

void Checker::resolve_name(const NameNode& node, Scope& scope) {
  const std::uint32_t name = node.name;
  if (name == kNoSymbol) return;
  if (const Scope* owner = binding_scope(name, scope)) {
    // A true local needs no further check. Names of the module scope and names declared global go
    // on, since both mean the module's own name, which may match an entry in module_named_ and so
    // count as a feature use.
    if (owner->kind != ScopeKind::module && !owner->globals.count(name)) return;
    auto named = module_named_.find(module_id_);
    if (named != module_named_.end() && named->second.count(name))
      use_feature("own name over module", node.span,
                  joined(module_name_, ".", symbols_.text(name)));
    return;
  }
  // The order of these tests matters: bindings come first, so a script may rebind a builtin or
  // engine name without it counting as an engine use.
  if (builtins_.count(name) || (name == dunder_name_id_)) return;
  if (engine_names_.count(name)) {
    // A package module that shares an engine name is not counted as a use of the engine feature.
    if (!is_package_module(name)) use_feature(std::string(symbols_.text(name)), node.span, {});
    return;
  }
  if (is_package_module(name)) return;
  // Reached only when nothing binds the name, so a script's own variable of this name resolves
  // normally.
  if (name == tune_id_) {
    report(diagnostic_code::tune_misplaced, node.span, symbols_.text(name));
    return;
  }
  report(diagnostic_code::name_not_defined, node.span, symbols_.text(name));
}

// Returns false when the object is not a plain, unhidden package module, leaving the attribute
// unhandled. The sibling rule compares names byte by byte and strictly: at the top level of module
// b, `c.x` is reported, while `a.x` is not. Inside a function the rule is off, because
// function_depth_ is no longer 0.
bool Checker::check_module_member(const AttributeNode& attribute, Scope& scope) {
  const Node* object = attribute.object;
  if (!object || object->kind != NodeKind::name) return false;
  const std::uint32_t module = static_cast<const NameNode*>(object)->name;
  if (!is_package_module(module) || bound_in_chain(module, scope)) return false;
  const std::string_view module_text = symbols_.text(module);
  auto named = module_named_.find(module);
  if (named != module_named_.end() && named->second.count(attribute.attribute))
    use_feature("own name over module", attribute.span,
                joined(module_text, ".", symbols_.text(attribute.attribute)));
  // A module without an exports_ entry is treated like one that lacks the member.
  auto exported = exports_.find(module);
  if (exported == exports_.end() || !exported->second.count(attribute.attribute))
    report(diagnostic_code::no_such_member, attribute.span, symbols_.text(attribute.attribute));
  // Module bodies run in name order: a top level may read only itself and
  // the modules whose names sort before it.
  if (function_depth_ == 0 && !mechanic_ && !module_name_.empty() &&
      module_text > std::string_view(module_name_))
    report(diagnostic_code::reads_later_sibling, attribute.span, module_text);
  // True means the attribute was recognised as a module member, even if problems were reported for
  // it.
  return true;
}

}  // namespace kelto_script
