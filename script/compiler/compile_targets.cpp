// Stores into assignment targets: names, attributes (component fields and
// engine-module members included), subscripts, and unpacking into tuple and
// list targets with at most one starred item.
#include "script/compiler/compiler.h"

namespace kelto_script {

namespace {

// The counts in the unpack instructions are one byte each.
constexpr std::uint32_t kMaxUnpack = 255;

}  // namespace

// Replaces the sequence on top of the stack by one value per target, then stores them from left to
// right, so the unpack instruction has to leave the first target's value on top. For `a, *b, c, d`
// the operands are 1 before and 2 after, and four stores follow.
void Compiler::compile_store_sequence(const NodeList& items, const SourceSpan& span) {
  const std::uint32_t n = items.count;
  std::int64_t star = -1;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!items[i] || items[i]->kind != NodeKind::starred) continue;
    if (star >= 0)
      report(diagnostic_code::not_compiled_yet, span, "multiple starred expressions in assignment");
    star = i;
  }
  if (star >= 0) {
    const auto before = static_cast<std::uint32_t>(star);
    const std::uint32_t after = n - 1 - before;
    if (before > kMaxUnpack || after > kMaxUnpack) {
      // Each side's count is one byte.
      report(diagnostic_code::not_compiled_yet, span, "unpacking into more than 255 targets");
      // Drops the value that would have been unpacked, so the stack stays balanced after the
      // error.
      emit(Opcode::pop);
      return;
    }
    emit_u8_u8(Opcode::unpack_star, static_cast<std::uint8_t>(before),
               static_cast<std::uint8_t>(after));
  } else {
    if (n > kMaxUnpack) {
      report(diagnostic_code::not_compiled_yet, span, "unpacking into more than 255 targets");
      emit(Opcode::pop);
      return;
    }
    emit_u8(Opcode::unpack_sequence, static_cast<std::uint8_t>(n));
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    const Node* item = items[i];
    // The starred item is replaced by its operand; the unpack already gathered the values meant
    // for it.
    if (static_cast<std::int64_t>(i) == star)
      item = static_cast<const StarredNode*>(item)->operand;
    compile_store(item, span);
  }
}

// Expects the value on top of the stack and consumes it on each path, the refused ones included.
void Compiler::compile_store(const Node* target, const SourceSpan& span) {
  if (!target) {
    emit(Opcode::pop);
    return;
  }
  switch (target->kind) {
    case NodeKind::name:
      store_name(static_cast<const NameNode*>(target)->name, span);
      return;
    case NodeKind::attribute: {
      const auto* attribute = static_cast<const AttributeNode*>(target);
      // Tried first, because a component field has its own instruction with both indexes built in.
      if (compile_field_store(*attribute, span)) return;
      const std::string_view text = symbols.text(attribute->attribute);
      const Node* object = attribute->object;
      if (object && object->kind == NodeKind::name) {
        const std::uint32_t symbol = static_cast<const NameNode*>(object)->name;
        // A member of an engine module is a global, so no object is loaded; a local of the same
        // name hides the module.
        if (engine_modules.count(symbol) && !current->locals.count(symbol)) {
          emit_named(Opcode::store_global, global_index(symbols.text(symbol), text), span,
                     Opcode::pop);
          return;
        }
      }
      // The object is pushed above the value, the order store_attr works on. The fallback below
      // needs two pops for the same reason, one for each.
      compile_expression(object);
      if (fits_u16_index(name_index(text), span)) {
        emit_u16(Opcode::store_attr, static_cast<std::uint16_t>(name_index(text)));
      } else {
        emit(Opcode::pop);
        emit(Opcode::pop);
      }
      return;
    }
    case NodeKind::subscript:
      compile_subscript(*static_cast<const SubscriptNode*>(target), Opcode::store_index);
      return;
    case NodeKind::tuple:
    case NodeKind::list:
      compile_store_sequence(static_cast<const SequenceNode*>(target)->items, span);
      return;
    default:
      report(diagnostic_code::not_compiled_yet, span, "assignment target");
      emit(Opcode::pop);
      return;
  }
}

}  // namespace kelto_script
