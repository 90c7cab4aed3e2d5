// The instruction sequence of each statement kind: control flow with its
// loop records, function definitions with their captured values, del,
// assert, import, and the statements the language refuses.
#include "script/compiler/compiler.h"

namespace kelto_script {

// The table is indexed by the enumerator's value, so its order must follow BinaryOp; positions 2
// and 7 both give multiply. A value past the end yields add.
Opcode Compiler::binary_opcode(BinaryOp op) {
  static constexpr Opcode kOpcodes[] = {
      Opcode::add,          Opcode::subtract, Opcode::multiply, Opcode::divide,
      Opcode::floor_divide, Opcode::modulo,   Opcode::power,    Opcode::multiply,
      Opcode::bit_and,      Opcode::bit_or,   Opcode::bit_xor,  Opcode::shift_left,
      Opcode::shift_right,
  };
  const auto index = static_cast<std::size_t>(op);
  return index < std::size(kOpcodes) ? kOpcodes[index] : Opcode::add;
}

void Compiler::compile_block(const NodeList& statements) {
  for (const Node* statement : statements)
    if (statement) compile_statement(statement);
}

void Compiler::patch_all(const std::vector<std::uint32_t>& jumps, std::uint32_t target,
                         const SourceSpan& span) {
  for (std::uint32_t at : jumps) patch_jump(at, target, span);
}

// Leaves the stack as deep as it found it: whatever a statement pushes is stored, popped or
// consumed by its last instruction. The loop records depend on this.
void Compiler::compile_statement(const Node* node) {
  note_position(node);
  switch (node->kind) {
    case NodeKind::expression_statement:
      compile_expression(static_cast<const ExpressionStatementNode*>(node)->expression);
      emit(Opcode::pop);
      return;
    case NodeKind::assignment: {
      const auto* assignment = static_cast<const AssignmentNode*>(node);
      compile_expression(assignment->value);
      // The value is computed once and stored into the targets from left to right. Each store
      // consumes a copy, so all but the last are preceded by a dup: `a = b = c = v` emits two.
      for (std::uint32_t i = 0; i < assignment->targets.count; ++i) {
        if (i + 1 < assignment->targets.count) emit(Opcode::dup);
        compile_store(assignment->targets[i], node->span);
      }
      // With no target nothing would consume the value.
      if (assignment->targets.count == 0) emit(Opcode::pop);
      return;
    }
    case NodeKind::augmented_assignment: {
      const auto* augmented = static_cast<const AugmentedAssignmentNode*>(node);
      compile_expression(augmented->target);
      compile_expression(augmented->value);
      emit(binary_opcode(augmented->op));
      compile_store(augmented->target, node->span);
      return;
    }
    case NodeKind::if_statement:
      compile_if(*static_cast<const IfNode*>(node));
      return;
    case NodeKind::while_statement:
      compile_while(*static_cast<const WhileNode*>(node));
      return;
    case NodeKind::for_statement:
      compile_for(*static_cast<const ForNode*>(node));
      return;
    case NodeKind::break_statement:
      compile_loop_exit(true);
      return;
    case NodeKind::continue_statement:
      compile_loop_exit(false);
      return;
    case NodeKind::return_statement: {
      const Node* value = static_cast<const ReturnNode*>(node)->value;
      if (value) {
        compile_expression(value);
        emit(Opcode::return_);
      } else {
        emit(Opcode::return_nil);
      }
      return;
    }
    case NodeKind::function:
      compile_function(*static_cast<const FunctionNode*>(node));
      return;
    // These emit no code here. The names of a `global` statement were already collected by
    // declare_locals.
    case NodeKind::pass_statement:
    case NodeKind::global_statement:
    case NodeKind::from_import:
    case NodeKind::component:
      return;
    case NodeKind::import_statement:
      compile_import(*static_cast<const ImportNode*>(node));
      return;
    case NodeKind::assert_statement: {
      const auto* assertion = static_cast<const AssertNode*>(node);
      compile_expression(assertion->test);
      if (!assertion->message) {
        emit(Opcode::assert_);
        return;
      }
      // The message is evaluated only when the test fails; a true test jumps past both the message
      // and assert_message.
      const std::uint32_t over = emit_jump(Opcode::jump_if_true);
      compile_expression(assertion->message);
      emit(Opcode::assert_message);
      patch_jump(over, code_size(), node->span);
      return;
    }
    case NodeKind::del_statement:
      compile_del(*static_cast<const DelNode*>(node));
      return;
    case NodeKind::try_statement:
      // Refused with a diagnostic and no code; the blocks inside are not compiled.
      report(diagnostic_code::no_exceptions, node->span, "try");
      return;
    case NodeKind::raise_statement:
      report(diagnostic_code::no_exceptions, node->span, "raise");
      return;
    default:
      report(diagnostic_code::not_compiled_yet, node->span, node_kind_name(node->kind));
      return;
  }
}

// Compiles a chain of tests in a loop, so a long chain does not deepen the recursion. `body` emits
// the taken branch. `rest` either returns the next link or emits the final else itself and returns
// an empty link, which ends the loop. For `if a / elif b / else`, a false `a` jumps to the test of
// `b`, a false `b` jumps to the else code, and both bodies end with a jump to the common end.
void Compiler::compile_branch_chain(BranchLink link,
                                    const std::function<void(const Node*)>& body,
                                    const std::function<BranchLink(const Node*)>& rest) {
  const std::int32_t depth = current->depth;
  std::vector<std::pair<std::uint32_t, const Node*>> to_end;
  while (link.node) {
    compile_expression(link.test);
    const std::uint32_t to_else = emit_jump(Opcode::jump_if_false);
    body(link.node);
    // Without an else there is nothing to skip, so the false jump lands directly behind the body.
    if (!link.has_else) {
      patch_jump(to_else, code_size(), link.node->span);
      break;
    }
    to_end.emplace_back(emit_jump(Opcode::jump), link.node);
    patch_jump(to_else, code_size(), link.node->span);
    // Just one branch runs, so the next one has to start from the depth the chain began with, not
    // from what the previous body left.
    current->depth = depth;
    link = rest(link.node);
    note_position(link.node);
  }
  // The end is known only now, after the last branch was emitted; all the saved jumps get this
  // same target.
  for (auto it = to_end.rbegin(); it != to_end.rend(); ++it)
    patch_jump(it->first, code_size(), it->second->span);
}

void Compiler::compile_if(const IfNode& first) {
  auto link = [](const IfNode* node) { return BranchLink{node, node->test, !node->orelse.empty()}; };
  compile_branch_chain(
      link(&first),
      [this](const Node* node) { compile_block(static_cast<const IfNode*>(node)->body); },
      [this, link](const Node* node) {
        const auto& branch = *static_cast<const IfNode*>(node);
        // An elif becomes the next link; any other else block is emitted here and the chain stops.
        if (const IfNode* elif = elif_of(branch)) return link(elif);
        compile_block(branch.orelse);
        return BranchLink{};
      });
}

// The body of a while or for loop: continues jump back to the start, and the
// exit jump lands after the back jump. The caller patches the breaks after
// its else block.
Compiler::LoopState Compiler::compile_loop_body(const NodeList& body, std::uint32_t start,
                                                std::int32_t break_depth,
                                                std::int32_t continue_depth,
                                                std::uint32_t to_exit, const SourceSpan& span) {
  LoopState loop;
  loop.start = start;
  loop.break_depth = break_depth;
  loop.continue_depth = continue_depth;
  // The record has to be on the stack before the body is compiled, because break and continue add
  // their jumps to the innermost one.
  current->loops.push_back(std::move(loop));
  compile_block(body);
  // Taken back from the vector because nested loops may have moved its elements, and popped before
  // the caller compiles the else block, so a break there belongs to the enclosing loop.
  loop = std::move(current->loops.back());
  current->loops.pop_back();
  // A continue jumps forward to the back jump emitted next, which then goes to the start.
  patch_all(loop.continues, code_size(), span);
  emit_loop(Opcode::jump, start, span);
  patch_jump(to_exit, code_size(), span);
  return loop;
}

// A while loop keeps nothing on the stack between iterations, so break and continue share one
// depth. The else block runs when the test turns false; breaks are patched behind it and so skip
// it.
void Compiler::compile_while(const WhileNode& node) {
  const std::int32_t depth = current->depth;
  const std::uint32_t start = code_size();
  compile_expression(node.test);
  const std::uint32_t to_exit = emit_jump(Opcode::jump_if_false);
  LoopState loop = compile_loop_body(node.body, start, depth, depth, to_exit, node.span);
  compile_block(node.orelse);
  patch_all(loop.breaks, code_size(), node.span);
}

void Compiler::compile_for(const ForNode& node) {
  compile_expression(node.iterable);
  emit(Opcode::get_iter);
  // This depth includes the iterator, which stays on the stack for as long as the loop runs.
  const std::int32_t inside = current->depth;
  const std::uint32_t start = code_size();
  const std::uint32_t to_exit = emit_jump(Opcode::for_iter_next);
  compile_store(node.target, node.span);
  // Continue must keep the iterator and break must drop it. For a loop entered at depth 0,
  // `inside` is 1, so break_depth is 0 and continue_depth is 1.
  LoopState loop = compile_loop_body(node.body, start, inside - 1, inside, to_exit, node.span);
  // The exhausted path arrives without the iterator, at the same depth as the breaks, so both can
  // meet behind the else block.
  current->depth = inside - 1;
  compile_block(node.orelse);
  patch_all(loop.breaks, code_size(), node.span);
}

// Pops down to the depth the loop expects at the landing point, then emits a jump that is patched
// later. A break directly in a for body emits one pop, for the iterator; a continue there emits
// none.
void Compiler::compile_loop_exit(bool is_break) {
  if (current->loops.empty()) return;
  const std::int32_t target = is_break ? current->loops.back().break_depth
                                       : current->loops.back().continue_depth;
  const std::int32_t depth = current->depth;
  while (current->depth > target) emit(Opcode::pop);
  const std::uint32_t at = emit_jump(Opcode::jump);
  LoopState& loop = current->loops.back();
  (is_break ? loop.breaks : loop.continues).push_back(at);
  // The pops happen only on the path that leaves. The code that follows is compiled as if they had
  // not been emitted.
  current->depth = depth;
}

// Compiles the body in a fresh state, then returns to the enclosing one to build the function
// object and store it under its name. `current` decides which function receives the code, so the
// two switches separate what runs at the call from what runs at the definition.
void Compiler::compile_function(const FunctionNode& node) {
  // The entry is reserved before the body is compiled, so functions nested inside get higher
  // indexes. The function is referred to by index because the list may grow meanwhile.
  const auto function_index = static_cast<std::uint32_t>(program.functions.size());
  program.functions.emplace_back();
  auto state = std::make_unique<FunctionState>();
  new_function_state(*state, function_index);
  FunctionState* parent = current;
  current = state.get();
  for (const Param& param : node.params) {
    declare_parameter(param.name, param.span);
    ++state->binding_counts[param.name];
  }
  // A repeated parameter name (already an error) shares its slot, so the
  // parameters are counted by the slots they were given.
  const auto parameter_slots = static_cast<std::uint32_t>(state->local_order.size());
  // Runs after the parameters have their slots, so these come first: `def f(a, b)` with `x = 1`
  // inside gives a 0, b 1, x 2, and parameter_slots is 2.
  declare_locals(node.body, *state, node.span);
  compile_block(node.body);
  // Covers a body that runs off its end without a return statement.
  emit(Opcode::return_nil);
  position = node.span;
  finish_function(*state, name_index(symbols.text(node.name)), parameter_slots, node.span.line);
  // Complete only now: upvalues are added while the body is compiled, also on behalf of functions
  // nested inside it.
  captures[function_index] = state->upvalues;
  std::vector<const Node*>& values = defaults[function_index];
  for (const Param& param : node.params)
    if (param.default_value) values.push_back(param.default_value);
  // Defaults and captured values are evaluated where the function is defined, so the enclosing
  // state must be current again before emit_make_function.
  current = parent;
  const std::vector<std::uint32_t> captured = std::move(state->upvalues);
  state.reset();

  emit_make_function(function_index, node.span);
  if (!current->module_level && !captured.empty()) {
    // The rebind addresses the function through its local slot, so it is recorded only if that
    // slot is bound by this one definition; with a second binding the slot could hold something
    // else when a captured name changes.
    const NameRef ref = resolve_name(node.name);
    auto count = current->binding_counts.find(node.name);
    if (ref.kind == NameRef::local && count != current->binding_counts.end() &&
        count->second == 1)
      current->rebinds.push_back(Rebind{ref.slot, captured});
  }
  // Has to follow the recording of the rebind. A nested function that calls itself captures its
  // own name before the name is stored; this store then also emits the rebind that puts the
  // finished function into its captured value.
  store_name(node.name, node.span);
}

void Compiler::compile_del(const DelNode& node) {
  for (const Node* target : node.targets) {
    if (!target) continue;
    switch (target->kind) {
      case NodeKind::subscript:
        compile_subscript(*static_cast<const SubscriptNode*>(target), Opcode::delete_index);
        break;
      case NodeKind::attribute: {
        const auto* attribute = static_cast<const AttributeNode*>(target);
        compile_expression(attribute->object);
        const std::uint32_t index = name_index(symbols.text(attribute->attribute));
        // The object is popped either way.
        emit_named(Opcode::delete_attr, index, target->span, Opcode::pop);
        break;
      }
      case NodeKind::name: {
        const NameRef ref = resolve_name(static_cast<const NameNode*>(target)->name);
        if (ref.kind == NameRef::local) {
          emit_u8(Opcode::delete_local, ref.slot);
        } else if (ref.kind == NameRef::upvalue) {
          // A captured value cannot be deleted; deleting some global in its
          // place would be wrong, so the statement is refused.
          report(diagnostic_code::not_compiled_yet, target->span, "delete target");
        } else if (fits_u16_index(ref.index, target->span)) {
          // Global and module names are both deleted as globals.
          emit_u16(Opcode::delete_global, static_cast<std::uint16_t>(ref.index));
        }
        break;
      }
      default:
        report(diagnostic_code::not_compiled_yet, target->span, "delete target");
        break;
    }
  }
}

// Emits no code. For an `import m as k` with a known module m it records k, which resolve_name and
// compile_module_member then translate back to m. A later import under the same alias replaces the
// earlier entry.
void Compiler::compile_import(const ImportNode& node) {
  for (const ImportName& imported : node.names) {
    if (imported.alias == kNoSymbol || !module_names.count(imported.name)) continue;
    aliases[imported.alias] = std::string(symbols.text(imported.name));
  }
}

}  // namespace kelto_script
