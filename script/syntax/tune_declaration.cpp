// The tune() setting recogniser: checks one top-level statement in a fixed
// order of steps, the first failing step giving the diagnostic.
#include "script/syntax/tune_declaration.h"

namespace kelto_script {

namespace {

// Compares interned ids rather than text. A null node answers false, so callers may pass a callee
// unchecked.
bool is_name(const Node* node, std::uint32_t id) {
  return node && node->kind == NodeKind::name && static_cast<const NameNode*>(node)->name == id;
}

// Expects an int or a float; read_tune_call passes only values that literal_number has filled in.
double as_double(const Value& v) {
  return v.is_int() ? static_cast<double>(v.as_int()) : v.as_float();
}

// The statement's annotation and value; false when it is neither an
// annotated assignment nor an annotated expression statement.
bool annotated_parts(const Node* statement, const Node*& annotation, const Node*& value) {
  if (!statement) return false;
  if (statement->kind == NodeKind::assignment) {
    const auto* a = static_cast<const AssignmentNode*>(statement);
    annotation = a->annotation;
    value = a->value;
    // Both outputs may already be written when this is false, so the caller reads them only after
    // true. Even then the value may be null.
    return annotation != nullptr;
  }
  if (statement->kind == NodeKind::expression_statement) {
    annotation = static_cast<const ExpressionStatementNode*>(statement)->annotation;
    value = nullptr;
    return annotation != nullptr;
  }
  return false;
}

// Sets both outputs and returns the faulty result, so each failing check in read_tune_call is a
// single return.
int faulty(DiagnosticCode which, const SourceSpan& where, DiagnosticCode& code,
           SourceSpan& position) {
  code = which;
  position = where;
  return kFaultyTuneDeclaration;
}

}  // namespace

bool literal_number(const Node* expression, Value& value) {
  // Signs are counted rather than recursed into, so any depth is cheap.
  bool negate = false;
  // Only the parity of the minus signs matters: `-+-5` flips negate twice and gives 5. A null
  // operand ends the loop and is rejected below.
  while (expression && expression->kind == NodeKind::unary) {
    const auto* u = static_cast<const UnaryNode*>(expression);
    if (u->op == UnaryOp::negative) {
      negate = !negate;
    } else if (u->op != UnaryOp::positive) {
      return false;
    }
    expression = u->operand;
  }
  if (!expression || expression->kind != NodeKind::literal) return false;
  const Value literal = static_cast<const LiteralNode*>(expression)->value();
  if (literal.is_int()) {
    // Negated by subtraction from 0 in 64-bit arithmetic, wrapping.
    const std::uint64_t bits = static_cast<std::uint64_t>(literal.as_int());
    // Unsigned because negating the lowest 64-bit int in signed arithmetic would be undefined;
    // here it wraps back to itself.
    value = Value::from_int(static_cast<std::int64_t>(negate ? 0u - bits : bits));
    return true;
  }
  if (literal.is_float()) {
    value = Value::from_float(negate ? -literal.as_float() : literal.as_float());
    return true;
  }
  return false;
}

bool is_tune_annotation(const Node* expression, const SymbolTable& symbols) {
  if (!expression) return false;
  const std::uint32_t tune = symbols.find("tune");
  // Without this test, a name node holding kNoSymbol would match.
  if (tune == kNoSymbol) return false;
  if (is_name(expression, tune)) return true;
  return expression->kind == NodeKind::call &&
         is_name(static_cast<const CallNode*>(expression)->callee, tune);
}

int read_tune_call(const Node* statement, const SymbolTable& symbols,
                   TuneDeclaration& declaration, DiagnosticCode& code,
                   SourceSpan& position) {
  const Node* annotation = nullptr;
  const Node* value = nullptr;
  if (!annotated_parts(statement, annotation, value)) return kNotTuneDeclaration;
  // From here on the statement counts as a tune line, so every failure is reported as faulty and
  // no longer as "not a declaration".
  if (!is_tune_annotation(annotation, symbols)) return kNotTuneDeclaration;

  using namespace diagnostic_code;
  // A line such as `SPEED: tune(1, 6)` has no value. This must come before the cast to
  // AssignmentNode below.
  if (statement->kind == NodeKind::expression_statement) {
    return faulty(tune_bad_value, statement->span, code, position);
  }
  const auto* assignment = static_cast<const AssignmentNode*>(statement);
  if (assignment->targets.count != 1 || !assignment->targets[0] ||
      assignment->targets[0]->kind != NodeKind::name) {
    return faulty(tune_misplaced, statement->span, code, position);
  }
  // A bare `tune` passes is_tune_annotation but is no call, so it stops here, before the cast.
  if (annotation->kind != NodeKind::call) {
    return faulty(tune_bad_arguments, annotation->span, code, position);
  }
  const auto* call = static_cast<const CallNode*>(annotation);
  const std::uint32_t step_id = symbols.find("step");
  const Node* step = nullptr;
  for (const KeywordArg& keyword : call->keywords) {
    // Rejects any keyword but `step`, and a second `step`. If "step" was never interned, no
    // keyword can be it.
    if (step_id == kNoSymbol || keyword.name != step_id || step) {
      return faulty(tune_bad_arguments, call->span, code, position);
    }
    // A keyword whose value failed to parse still counts as given.
    step = keyword.value ? keyword.value : call;
  }
  const SourceSpan& value_span = value ? value->span : statement->span;

  // Filled locally and copied out only on success, so a faulty line leaves the caller's
  // declaration untouched.
  TuneDeclaration d;
  d.name_id = static_cast<const NameNode*>(assignment->targets[0])->name;
  d.position = statement->span;
  if (call->args.count == 0) {
    if (step) return faulty(tune_bad_arguments, call->span, code, position);
    // The literal is read directly because literal_number refuses a bool.
    if (!value || value->kind != NodeKind::literal ||
        !static_cast<const LiteralNode*>(value)->value().is_bool()) {
      return faulty(tune_switch_not_bool, value_span, code, position);
    }
    d.is_switch = true;
    d.low = 0;
    d.high = 1;
    d.step = 1;
    d.whole = true;
    d.default_value = static_cast<const LiteralNode*>(value)->value();
    declaration = d;
    return kValidTuneDeclaration;
  }
  if (call->args.count != 2) return faulty(tune_bad_arguments, call->span, code, position);
  Value low;
  Value high;
  if (!literal_number(call->args[0], low) || !literal_number(call->args[1], high)) {
    return faulty(tune_bad_arguments, call->span, code, position);
  }
  d.low = as_double(low);
  d.high = as_double(high);
  // Equal limits fail too, as in `tune(3, 3)`. The negated form also makes a NaN fail, as in the
  // checks below.
  if (!(d.low < d.high)) return faulty(tune_limits_reversed, call->span, code, position);
  Value chosen;
  // literal_number comes first: it rejects a null value and fills `chosen` for the comparisons.
  // Both limits are allowed, so `tune(1, 6)` accepts 1 and 6 but not 7.
  if (!literal_number(value, chosen) || !(as_double(chosen) >= d.low) ||
      !(as_double(chosen) <= d.high)) {
    return faulty(tune_bad_value, value_span, code, position);
  }
  bool whole = low.is_int() && high.is_int() && chosen.is_int();
  if (step) {
    Value s;
    // The step may equal the whole range: for `tune(1, 6)` 5 passes and 6 fails. A step whose
    // value failed to parse is the call node here, which is no literal, so it fails as a bad step.
    if (!literal_number(step, s) || !(as_double(s) > 0) || !(as_double(s) <= d.high - d.low)) {
      return faulty(tune_bad_step, step->span, code, position);
    }
    d.step = as_double(s);
    whole = whole && s.is_int();
  } else {
    // A step may be left out only when all numbers are ints: `tune(1, 6) = 2` gets step 1, while
    // `tune(1, 6) = 2.0` is faulty.
    if (!whole) return faulty(tune_bad_step, call->span, code, position);
    d.step = 1;
  }
  d.is_switch = false;
  d.whole = whole;
  // Keeps its own type: `tune(0.5, 6, step=0.5) = 2` stores the int 2 although `whole` is false.
  d.default_value = chosen;
  declaration = d;
  return kValidTuneDeclaration;
}

}  // namespace kelto_script
