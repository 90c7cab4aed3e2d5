// The checker's walk over a module body: every statement and expression once,
// in source order, with the scopes, loop and def depths, the statement rules
// (return, break, continue, exceptions, components) and tune() settings.
#include "script/checker/check_nodes.h"
#include "script/checker/checker.h"
#include "script/syntax/tune_declaration.h"

namespace kelto_script {

namespace {

bool is_none_literal(const Node* node) {
  return node && node->kind == NodeKind::literal &&
         static_cast<const LiteralNode*>(node)->value().is_none();
}

}  // namespace

// Works in two passes over the module body. The first collects the declared settings, the second
// looks for plain assignments to them, so an assignment standing above the declaration is reported
// too.
void Checker::read_tune_settings(const NodeList& body) {
  for (const Node* statement : body) {
    if (!statement) continue;
    TuneDeclaration declaration;
    DiagnosticCode code = diagnostic_code::none;
    SourceSpan position;
    const int found = read_tune_call(statement, symbols_, declaration, code, position);
    if (found == kNotTuneDeclaration) continue;
    // Recorded before the fault test, so a faulty declaration counts as seen and check_statement
    // does not report it a second time as misplaced.
    tune_statements_.insert(statement);
    const std::uint32_t name = setting_name(statement);
    if (found == kFaultyTuneDeclaration) {
      report(code, position, symbols_.text(name));
      continue;
    }
    // The insert fails when the name is already a setting, so a second declaration of the same
    // name is reported as an assignment to it.
    if (!settings_.insert(declaration.name_id).second)
      report(diagnostic_code::setting_assigned, statement->span, symbols_.text(name));
  }
  if (settings_.empty()) return;
  for (const Node* statement : body) {
    // The declarations themselves are passed over, as each would otherwise count as an assignment
    // to its own setting.
    if (!statement || tune_statements_.count(statement)) continue;
    if (statement->kind == NodeKind::assignment) {
      for (const Node* target : static_cast<const AssignmentNode*>(statement)->targets)
        check_setting_assignment(target);
    } else if (statement->kind == NodeKind::augmented_assignment) {
      check_setting_assignment(static_cast<const AugmentedAssignmentNode*>(statement)->target);
    }
  }
}

// Takes the name from the statement and not from the TuneDeclaration, so a report on a faulty
// declaration can still name its setting. Gives kNoSymbol unless exactly one plain name is
// declared.
std::uint32_t Checker::setting_name(const Node* statement) const {
  if (statement->kind == NodeKind::expression_statement) {
    const Node* expression = static_cast<const ExpressionStatementNode*>(statement)->expression;
    return is_plain_name(expression) ? name_of(expression) : kNoSymbol;
  }
  if (statement->kind == NodeKind::assignment) {
    const auto& assignment = *static_cast<const AssignmentNode*>(statement);
    if (assignment.targets.count == 1 && is_plain_name(assignment.targets[0]))
      return name_of(assignment.targets[0]);
  }
  return kNoSymbol;
}

// Follows unpacking down to the names it binds: in `a, (b, *c) = v` the names a, b and c are each
// tested. An attribute or subscript target does not rebind a setting's name and falls to the
// default.
void Checker::check_setting_assignment(const Node* target) {
  if (!target) return;
  switch (target->kind) {
    case NodeKind::name:
      if (settings_.count(name_of(target)))
        report(diagnostic_code::setting_assigned, target->span, symbols_.text(name_of(target)));
      return;
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(target)->items)
        check_setting_assignment(item);
      return;
    case NodeKind::starred:
      check_setting_assignment(static_cast<const StarredNode*>(target)->operand);
      return;
    default:
      return;
  }
}

void Checker::check_block(const NodeList& body, Scope& scope) {
  for (const Node* statement : body)
    if (statement) check_statement(statement, scope);
}

// Dispatches on the statement's kind. Nested bodies return here through check_block with the same
// scope, except for a def, whose body gets a scope of its own in check_function.
void Checker::check_statement(const Node* statement, Scope& scope) {
  switch (statement->kind) {
    case NodeKind::expression_statement: {
      const auto& node = *static_cast<const ExpressionStatementNode*>(statement);
      // An annotated name without a value. Accepted and faulty declarations were recorded by
      // read_tune_settings, so one that is not in the set stands where no setting can be declared.
      // Returning early keeps the declared name from being resolved as a use.
      if (node.annotation && is_tune_annotation(node.annotation, symbols_)) {
        if (!tune_statements_.count(statement))
          report(diagnostic_code::tune_misplaced, statement->span, {});
        return;
      }
      check_expr(node.expression, scope);
      return;
    }
    case NodeKind::assignment:
      check_assignment(*static_cast<const AssignmentNode*>(statement), scope);
      return;
    case NodeKind::augmented_assignment: {
      const auto& node = *static_cast<const AugmentedAssignmentNode*>(statement);
      check_expr(node.value, scope);
      // `x += 1` reads x before writing it, so a plain name is resolved as a use; check_target
      // alone would pass over it.
      if (is_plain_name(node.target)) check_expr(node.target, scope);
      else check_target(node.target, scope);
      return;
    }
    case NodeKind::if_statement:
      // An elif chain is walked as a loop.
      for (const IfNode* node = static_cast<const IfNode*>(statement); node;) {
        check_expr(node->test, scope);
        check_block(node->body, scope);
        const IfNode* elif = elif_of(*node);
        // The orelse of a node that has an elif is that elif, which the next turn of the loop
        // checks. Walking it here as well would report its contents twice.
        if (!elif) check_block(node->orelse, scope);
        node = elif;
      }
      return;
    case NodeKind::while_statement: {
      const auto& node = *static_cast<const WhileNode*>(statement);
      check_expr(node.test, scope);
      // Only the body counts as inside the loop. The test and the else block are checked at the
      // outer depth, so a `break` in the else block needs another loop around this one.
      ++loop_depth_;
      check_block(node.body, scope);
      --loop_depth_;
      check_block(node.orelse, scope);
      return;
    }
    case NodeKind::for_statement: {
      const auto& node = *static_cast<const ForNode*>(statement);
      // The iterable is evaluated before the target is bound, and reports follow that order.
      check_expr(node.iterable, scope);
      check_target(node.target, scope);
      ++loop_depth_;
      check_block(node.body, scope);
      --loop_depth_;
      check_block(node.orelse, scope);
      return;
    }
    case NodeKind::function:
      check_function(*static_cast<const FunctionNode*>(statement), scope);
      return;
    case NodeKind::return_statement:
      if (function_depth_ == 0)
        report(diagnostic_code::return_outside_function, statement->span, {});
      // The value is checked even when the return itself was reported. A bare `return` has a null
      // value, which check_expr accepts.
      check_expr(static_cast<const ReturnNode*>(statement)->value, scope);
      return;
    case NodeKind::break_statement:
      if (loop_depth_ == 0) report(diagnostic_code::break_outside_loop, statement->span, {});
      return;
    case NodeKind::continue_statement:
      if (loop_depth_ == 0) report(diagnostic_code::continue_outside_loop, statement->span, {});
      return;
    case NodeKind::global_statement:
    case NodeKind::import_statement:
    case NodeKind::from_import:
      check_block_import(statement, scope);
      return;
    case NodeKind::assert_statement: {
      const auto& node = *static_cast<const AssertNode*>(statement);
      check_expr(node.test, scope);
      check_expr(node.message, scope);
      return;
    }
    case NodeKind::del_statement:
      // Deleting a plain name is not a use of it, but in `del a.b[i]` both `a.b` and `i` are read,
      // and check_target resolves those.
      for (const Node* target : static_cast<const DelNode*>(statement)->targets)
        check_target(target, scope);
      return;
    case NodeKind::try_statement: {
      const auto& node = *static_cast<const TryNode*>(statement);
      report(diagnostic_code::no_exceptions, statement->span,
             symbols_.text(symbols_.intern("try")));
      // The blocks are walked although the statement is already an error, so that mistakes inside
      // them are listed in the same run.
      check_block(node.body, scope);
      for (const ExceptHandler& handler : node.handlers) check_block(handler.body, scope);
      check_block(node.orelse, scope);
      check_block(node.finalbody, scope);
      return;
    }
    case NodeKind::raise_statement: {
      const auto& node = *static_cast<const RaiseNode*>(statement);
      report(diagnostic_code::no_exceptions, statement->span,
             symbols_.text(symbols_.intern("raise")));
      check_expr(node.exception, scope);
      check_expr(node.cause, scope);
      return;
    }
    case NodeKind::component:
      check_component(*static_cast<const ComponentNode*>(statement));
      return;
    default:
      return;
  }
}

// Checks the value, then the targets, and last updates what the scope knows of the assigned name:
// whether it may be None and whether it holds something component-like. may_be_none and
// is_component_like read these facts back for later statements, so they follow source order and
// the latest assignment decides.
void Checker::check_assignment(const AssignmentNode& node, Scope& scope) {
  if (node.annotation && is_tune_annotation(node.annotation, symbols_) &&
      !tune_statements_.count(&node))
    report(diagnostic_code::tune_misplaced, node.span, {});
  check_expr(node.value, scope);
  for (const Node* target : node.targets) check_target(target, scope);
  // Facts are tracked for a single plain name only; `a = b = v` and `a, b = v` end here.
  if (node.targets.count != 1 || !is_plain_name(node.targets[0])) return;
  const std::uint32_t name = name_of(node.targets[0]);
  // A name declared global here is bound in the module's scope, so a fact stored in this scope
  // would be attached to the wrong owner.
  if (scope.globals.count(name)) return;
  // Judged before the name forgets what it held: `x = x` keeps its facts.
  const bool none = may_be_none(node.value, scope);
  // Only an attribute read passes this fact on: `p = e.body` can set it, while `q = p` leaves q
  // without it.
  const bool component = node.value && node.value->kind == NodeKind::attribute &&
                         is_component_like(node.value, scope);
  // Both facts are dropped first, so after `x = world.get(i)` a later `x = 5` no longer leaves x
  // as possibly None.
  scope.maybe_none.erase(name);
  scope.component_like.erase(name);
  if (none) scope.maybe_none.insert(name);
  if (component) scope.component_like.insert(name);
}

// Checks a def in a new function scope linked to the enclosing one. The bindings of the whole body
// are collected before the walk, so a name assigned further down is already local at its first
// use.
void Checker::check_function(const FunctionNode& node, Scope& scope) {
  Scope inner;
  inner.kind = ScopeKind::function;
  inner.enclosing = &scope;
  for (const Param& param : node.params) {
    if (param.name != kNoSymbol) inner.bound.insert(param.name);
    // Default values are evaluated where the def stands, so they are checked in the enclosing
    // scope and cannot see the parameters.
    check_expr(param.default_value, scope);
  }
  collect_bindings(node.body, inner);
  warn_hidden_modules(inner, node.body, &node.params, node.name);
  const std::int32_t loops = loop_depth_;
  // A loop around the def does not reach into its body, so the depth starts again at zero and is
  // put back afterwards. function_depth_ is counted up instead, which keeps `return` valid in the
  // outer def after a nested one ends.
  loop_depth_ = 0;
  ++function_depth_;
  check_block(node.body, inner);
  --function_depth_;
  loop_depth_ = loops;
}

// The first declaration of a name is kept and later ones are reported. clear_module leaves
// component_declarations_ alone, so a repeat in another module of the package is found as well.
void Checker::check_component(const ComponentNode& node) {
  if (component_declarations_.count(node.name))
    report(diagnostic_code::duplicate_component, node.span, symbols_.text(node.name));
  else
    component_declarations_.emplace(node.name, node.span);
  for (std::uint32_t i = 0; i < node.fields.count; ++i) {
    const ComponentField& field = node.fields[i];
    // Each field is compared with the ones before it and reported at most once: three fields named
    // `x` give two reports, on the second and the third.
    for (std::uint32_t j = 0; j < i; ++j) {
      if (node.fields[j].name == field.name) {
        report(diagnostic_code::duplicate_field, field.span, symbols_.text(field.name));
        break;
      }
    }
    if (!is_field_type(field.annotation))
      report(diagnostic_code::bad_field_type, field.span, symbols_.text(field.name));
  }
}

// A field holds what the engine stores in a component's row: one of the
// scalar types, never a vector, a list or a dict, which would pass here and
// fail only when the game runs.
bool Checker::is_field_type(const Node* annotation) const {
  return annotation && annotation->kind == NodeKind::name &&
         field_types_.count(name_of(annotation)) != 0;
}

// Checks what a target reads on the way to the place it writes. A plain name is only bound, so
// nothing is resolved, but in `a.b[i] = v` the object `a.b` and the index `i` are ordinary uses.
void Checker::check_target(const Node* target, Scope& scope) {
  if (!target) return;
  switch (target->kind) {
    case NodeKind::name:
      return;
    case NodeKind::attribute:
      check_attribute(target, scope);
      check_expr(static_cast<const AttributeNode*>(target)->object, scope);
      return;
    case NodeKind::subscript: {
      const auto& node = *static_cast<const SubscriptNode*>(target);
      check_expr(node.object, scope);
      check_expr(node.index, scope);
      return;
    }
    case NodeKind::tuple:
    case NodeKind::list:
      for (const Node* item : static_cast<const SequenceNode*>(target)->items)
        check_target(item, scope);
      return;
    case NodeKind::starred:
      check_target(static_cast<const StarredNode*>(target)->operand, scope);
      return;
    default:
      check_expr(target, scope);
      return;
  }
}

// Accepts null, which lets callers pass optional parts such as a missing assert message or a
// comprehension's absent second value without a test.
void Checker::check_expr(const Node* expr, Scope& scope) {
  if (!expr) return;
  switch (expr->kind) {
    case NodeKind::name:
      resolve_name(*static_cast<const NameNode*>(expr), scope);
      return;
    case NodeKind::attribute:
    case NodeKind::call:
    case NodeKind::subscript:
      check_trailers(expr, scope);
      return;
    case NodeKind::binary:
    case NodeKind::conditional:
      walk_chain(expr, [this, &scope](const Node* node) { check_expr(node, scope); });
      return;
    case NodeKind::slice:
    case NodeKind::unary:
    case NodeKind::starred:
    case NodeKind::tuple:
    case NodeKind::list:
    case NodeKind::set:
    case NodeKind::boolop:
      for_each_child(expr, [this, &scope](const Node* child) { check_expr(child, scope); });
      return;
    case NodeKind::dict: {
      const auto& node = *static_cast<const DictNode*>(expr);
      for (std::uint32_t i = 0; i < node.keys.count; ++i) {
        check_expr(node.keys[i], scope);
        // Each value is checked right after its key, and the bound keeps a node with fewer values
        // than keys from being read past its end.
        if (i < node.values.count) check_expr(node.values[i], scope);
      }
      return;
    }
    case NodeKind::compare:
      check_compare(*static_cast<const CompareNode*>(expr), scope);
      return;
    case NodeKind::lambda:
      check_lambda(*static_cast<const LambdaNode*>(expr), scope);
      return;
    case NodeKind::list_comprehension:
    case NodeKind::set_comprehension:
    case NodeKind::generator_expression: {
      const auto& node = *static_cast<const ComprehensionNode*>(expr);
      // These kinds have one element, so the second expression is null; a dict comprehension
      // passes its key and its value.
      check_comprehension(node.clauses, node.element, nullptr, scope);
      return;
    }
    case NodeKind::dict_comprehension: {
      const auto& node = *static_cast<const DictComprehensionNode*>(expr);
      check_comprehension(node.clauses, node.key, node.value, scope);
      return;
    }
    default:
      return;
  }
}

// A run of trailers (a.b(c)[0].d) is checked as a loop, in the order a
// recursive walk takes: each link's own checks from the outermost in, then
// what the run stands on, then the links' arguments and indices from the
// innermost out.
void Checker::check_trailers(const Node* outer, Scope& scope) {
  // For `a.b(c)[0].d` the links are .d, [0], (c) and .b, and the root is `a`. The reports then
  // come in the order .d, (c), .b, then `a`, then `c`, then 0.
  const std::vector<const Node*> links = trailer_chain(outer);
  const Node* root = trailer_object(links.back());
  for (const Node* link : links) {
    if (link->kind == NodeKind::attribute) {
      check_attribute(link, scope);
      // A member of a module of the package stands on the module's name.
      if (check_module_member(*static_cast<const AttributeNode*>(link), scope)) root = nullptr;
    } else if (link->kind == NodeKind::call) {
      check_call(*static_cast<const CallNode*>(link), scope);
      use_keyword_features(*static_cast<const CallNode*>(link), scope);
    }
  }
  check_expr(root, scope);
  // Arguments are walked from the innermost link out, and within a call the positional ones come
  // before the keywords.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    if ((*link)->kind == NodeKind::call) {
      const auto& call = *static_cast<const CallNode*>(*link);
      for (const Node* arg : call.args) check_expr(arg, scope);
      for (const KeywordArg& keyword : call.keywords) check_expr(keyword.value, scope);
    } else if ((*link)->kind == NodeKind::subscript) {
      check_expr(static_cast<const SubscriptNode*>(*link)->index, scope);
    }
  }
}

// Finds comparisons of a possibly missing world.get() result with None, which need a certain
// language version, then checks the operands as ordinary expressions.
void Checker::check_compare(const CompareNode& node, Scope& scope) {
  if (node.ops) {
    for (std::uint32_t i = 0; i < node.comparators.count; ++i) {
      const CompareOp op = node.ops[i];
      if (op != CompareOp::equal && op != CompareOp::not_equal && op != CompareOp::is &&
          op != CompareOp::is_not)
        continue;
      // In a chain each operator joins neighbours: for `a < b == None` the second operator has
      // comparators[0], that is `b`, on its left and None on its right. None may stand on either
      // side.
      const Node* left = i == 0 ? node.left : node.comparators[i - 1];
      const Node* right = node.comparators[i];
      if ((is_none_literal(left) && may_be_none(right, scope)) ||
          (is_none_literal(right) && may_be_none(left, scope)))
        use_feature("world.get() is None", node.span, {});
    }
  }
  check_expr(node.left, scope);
  for (const Node* comparator : node.comparators) check_expr(comparator, scope);
}

// A lambda's body is a single expression, so its parameters are the only names to bind and no
// collect_bindings call is needed. Defaults are evaluated outside, in the enclosing scope.
void Checker::check_lambda(const LambdaNode& node, Scope& scope) {
  Scope inner;
  inner.kind = ScopeKind::lambda;
  inner.enclosing = &scope;
  for (const Param& param : node.params) {
    if (param.name != kNoSymbol) inner.bound.insert(param.name);
    check_expr(param.default_value, scope);
  }
  check_expr(node.body, inner);
}

// Binds the targets of all clauses in an inner scope, then checks clauses in order and the results
// last, since an element written first still uses names bound by the clauses after it. In `[y for
// x in rows for y in x]`, `rows` is checked in the outer scope, while `x` and `y` are resolved in
// the inner one.
void Checker::check_comprehension(const NodeList& clauses, const Node* first, const Node* second,
                                  Scope& scope) {
  Scope inner;
  inner.kind = ScopeKind::comprehension;
  inner.enclosing = &scope;
  for (const Node* clause : clauses)
    if (clause && clause->kind == NodeKind::comprehension_clause)
      add_target_names(static_cast<const ComprehensionClauseNode*>(clause)->target, inner);
  bool outermost = true;
  for (const Node* clause : clauses) {
    if (!clause || clause->kind != NodeKind::comprehension_clause) continue;
    const auto& node = *static_cast<const ComprehensionClauseNode*>(clause);
    // The first iterable is evaluated before the comprehension binds anything.
    check_expr(node.iterable, outermost ? scope : inner);
    outermost = false;
    for (const Node* condition : node.conditions) check_expr(condition, inner);
  }
  check_expr(first, inner);
  check_expr(second, inner);
}

// True in two cases: a direct call of `world.get` while `world` still means the engine's name, or
// a name whose latest tracked assignment held such a value. Other expressions give false, so a
// value reached through a def or a container is not followed.
bool Checker::may_be_none(const Node* expr, const Scope& scope) const {
  if (!expr) return false;
  if (expr->kind == NodeKind::call) {
    const Node* callee = static_cast<const CallNode*>(expr)->callee;
    if (!callee || callee->kind != NodeKind::attribute) return false;
    const auto& attribute = *static_cast<const AttributeNode*>(callee);
    // get_id_ is kNoSymbol when the package never writes `get`; the second test keeps an attribute
    // without a name from matching it.
    return attribute.attribute == get_id_ && get_id_ != kNoSymbol &&
           is_plain_name(attribute.object) && name_of(attribute.object) == world_id_ &&
           is_engine_name(world_id_, scope);
  }
  if (expr->kind != NodeKind::name) return false;
  // The fact is stored with the scope that binds the name, so a use inside a nested def finds what
  // was recorded for the outer name.
  const Scope* owner = binding_scope(name_of(expr), scope);
  return owner && owner->maybe_none.count(name_of(expr));
}

// Judges an attribute by its name alone: `e.health` qualifies when some component is called
// `health`, or when some attribute of that name is assigned a dict in the package. The type of `e`
// is not known here.
bool Checker::is_component_like(const Node* expr, const Scope& scope) const {
  if (!expr) return false;
  if (expr->kind == NodeKind::attribute) {
    const auto& attribute = *static_cast<const AttributeNode*>(expr);
    if (is_plain_name(attribute.object)) {
      const std::uint32_t object = name_of(attribute.object);
      // An unbound module or engine name has members, not components, so its attributes do not
      // count. A local variable of the same name hides the module, and then the attribute is
      // judged as usual.
      if (!binding_scope(object, scope) &&
          (is_package_module(object) || engine_names_.count(object)))
        return false;
    }
    return components_.count(attribute.attribute) || dict_attributes_.count(attribute.attribute);
  }
  if (expr->kind != NodeKind::name) return false;
  const Scope* owner = binding_scope(name_of(expr), scope);
  return owner && owner->component_like.count(name_of(expr));
}

// An engine name keeps its meaning only while no module of the package and no scope in the chain
// has the same name.
bool Checker::is_engine_name(unsigned name, const Scope& scope) const {
  return engine_names_.count(name) && !is_package_module(name) && !bound_in_chain(name, scope);
}

}  // namespace kelto_script
