// Attributes, calls and subscripts. A run of them (a.b(c)[0].d) is compiled
// as a loop: down the run to what it stands on, then each link's own code
// from the innermost out. The component and module forms of attribute access.
#include "script/compiler/compiler.h"

namespace kelto_script {

// Works in two passes so that a long run does not recurse link by link. For `a.b(c)[0].d` the
// first pass collects .d, [0], the call and .b, then `a` is compiled, and the second pass emits in
// reverse: .b, the call, [0], .d.
void Compiler::compile_trailers(const Node* outer) {
  std::vector<TrailerStep> steps;
  const Node* node = outer;
  bool whole = false;
  while (!whole && is_trailer(node)) {
    note_position(node);
    steps.push_back(begin_trailer(node));
    whole = steps.back().form == TrailerStep::whole;
    node = steps.back().object;
  }
  // Skipped when the innermost link was a module member, since begin_trailer has already emitted
  // the load of it.
  if (!whole) compile_expression(node);
  for (auto step = steps.rbegin(); step != steps.rend(); ++step) finish_trailer(*step);
}

// Chooses the form of one link and names the node to descend to. It emits code only for a module
// member, which ends the run.
Compiler::TrailerStep Compiler::begin_trailer(const Node* node) {
  TrailerStep step;
  step.node = node;
  if (node->kind == NodeKind::attribute) {
    const auto& attribute = *static_cast<const AttributeNode*>(node);
    if (field_of(attribute, step.component, step.field)) {
      step.form = TrailerStep::field_load;
      // A field load covers two attribute nodes: for `x.c.f`, with c a component and f its field,
      // the descent continues at x.
      step.object = static_cast<const AttributeNode*>(attribute.object)->object;
    } else if (is_module_name(attribute.object)) {
      compile_module_member(attribute);
      step.form = TrailerStep::whole;
    } else {
      // An attribute spelled like a component is loaded as that component; any other name becomes
      // an ordinary attribute load.
      step.component = component_index(attribute.attribute);
      step.form = step.component >= 0 ? TrailerStep::component_load : TrailerStep::attribute;
      step.object = attribute.object;
    }
  } else if (node->kind == NodeKind::call) {
    const auto& call = *static_cast<const CallNode*>(node);
    step.component = has_component_test(call);
    if (step.component >= 0) {
      step.form = TrailerStep::has;
      // The call and its callee attribute fold into one instruction, so the descent goes straight
      // to the object being tested.
      step.object = static_cast<const AttributeNode*>(call.callee)->object;
    } else {
      step.form = TrailerStep::call;
      // Taken on the way down, before the callee's code is emitted, so it marks where that code
      // begins; finish_call receives it.
      step.start = code_size();
      step.object = call.callee;
    }
  } else {
    step.form = TrailerStep::subscript;
    step.object = static_cast<const SubscriptNode*>(node)->object;
  }
  return step;
}

// Runs with the link's object, or the callee of a call, already on the stack, and leaves the
// link's result in its place.
void Compiler::finish_trailer(const TrailerStep& step) {
  const SourceSpan& span = step.node->span;
  switch (step.form) {
    case TrailerStep::whole:
      return;
    case TrailerStep::field_load:
      emit_field(step.component, step.field, false, span);
      return;
    case TrailerStep::component_load:
      if (step.component > 0xFFFF)
        report(diagnostic_code::too_many_constants, span, {});
      else
        emit_u16(Opcode::load_component, static_cast<std::uint16_t>(step.component));
      return;
    case TrailerStep::attribute:
      emit_named(Opcode::load_attr,
                 name_index(symbols.text(static_cast<const AttributeNode*>(step.node)->attribute)),
                 span, Opcode::nop);
      return;
    case TrailerStep::has:
      emit_u16(Opcode::has_component, static_cast<std::uint16_t>(step.component));
      return;
    case TrailerStep::call:
      finish_call(*static_cast<const CallNode*>(step.node), step.start);
      return;
    case TrailerStep::subscript:
      // The index is compiled here and not on the way down, because the object has to be pushed
      // before it.
      compile_expression(static_cast<const SubscriptNode*>(step.node)->index);
      emit(Opcode::load_index);
      return;
  }
}

// Matches `x.c.f` where c is a component and f one of its fields. `component` may be written even
// when the result is false, so the outputs hold a match only after true.
bool Compiler::field_of(const AttributeNode& node, std::int32_t& component,
                        std::int32_t& field) const {
  if (!node.object || node.object->kind != NodeKind::attribute) return false;
  const auto* inner = static_cast<const AttributeNode*>(node.object);
  // In `m.c.f` with m a module, c is a member of that module, not a component of an object.
  if (is_module_name(inner->object)) return false;
  component = component_index(inner->attribute);
  if (component < 0) return false;
  const std::int64_t name = find_name_index(symbols.text(node.attribute));
  // Fields are looked up by name index, so a text that has no index yet cannot match one.
  if (name < 0) return false;
  field = program.components[component].field_index(static_cast<std::uint32_t>(name));
  return field >= 0;
}

void Compiler::emit_field(std::int32_t component, std::int32_t field, bool store,
                          const SourceSpan& span) {
  // A refused store pops the object and the value it would have consumed. A refused load emits
  // nothing, since the object already fills the place of the result.
  if (component > 0xFFFF || field > 0xFF) {
    // Component and field indices are 16-bit and 8-bit operands.
    report(diagnostic_code::too_many_constants, span, {});
    if (store) {
      emit(Opcode::pop);
      emit(Opcode::pop);
    }
    return;
  }
  emit_u16_u8(store ? Opcode::store_field : Opcode::load_field,
              static_cast<std::uint16_t>(component), static_cast<std::uint8_t>(field));
}

bool Compiler::compile_field_store(const AttributeNode& node, const SourceSpan& span) {
  std::int32_t component = -1;
  std::int32_t field = -1;
  if (!field_of(node, component, field)) return false;
  // Compiles x of `x.c.f`; the component itself is never loaded, as store_field names it by
  // operand.
  compile_expression(static_cast<const AttributeNode*>(node.object)->object);
  emit_field(component, field, true, span);
  return true;
}

// Loading, storing and deleting an item all push the object, then the index.
void Compiler::compile_subscript(const SubscriptNode& node, Opcode op) {
  compile_expression(node.object);
  compile_expression(node.index);
  emit(op);
}

// The caller must have checked is_module_name, because the object is cast to a name here. The
// member is read as a global of the module, with no module object loaded first.
void Compiler::compile_module_member(const AttributeNode& node) {
  const std::uint32_t symbol = static_cast<const NameNode*>(node.object)->name;
  auto aliased = aliases.find(symbol);
  // An alias is translated only if the spelling is not itself a module's name. After `import m as
  // k`, `k.f` reads the global f of m.
  const bool is_alias = aliased != aliases.end() && !module_names.count(symbol) &&
                        !engine_modules.count(symbol);
  const std::string_view module = is_alias ? std::string_view(aliased->second)
                                           : symbols.text(symbol);
  emit_named(Opcode::load_global, global_index(module, symbols.text(node.attribute)), node.span,
             Opcode::load_nil);
}

}  // namespace kelto_script
