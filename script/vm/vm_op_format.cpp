// The f-string field opcodes: a field formatted by its spec text, by a spec
// computed at run time, or converted to its repr or display text.
#include <string>
#include <string_view>

#include "script/builtins/text/text_out.h"
#include "script/builtins/value_format.h"
#include "script/vm/vm.h"

namespace kelto_script {

bool VM::op_format(Opcode op, std::uint32_t operand, Failure* failure) {
  if (op != Opcode::format_value && op != Opcode::format_dynamic) {
    const std::string text = (operand & 0xFFu) == 1 ? value_repr(top()) : value_text(top());
    Value str;
    if (!make_str(text.data(), text.size(), &str, failure)) return false;
    top() = str;
    return true;
  }
  TextOut text(text_scratch_);
  std::string error;
  if (op == Opcode::format_value) {
    const std::uint32_t constant = operand & 0xFFFFu;
    const std::string_view spec =
        constant < constants().size() ? str_bytes(constants()[constant]) : std::string_view();
    // A refused spec shows the value's own text, but a field too large for
    // the frame fails as any text past the budget does.
    if (!append_format_spec(*this, top(), spec, text, error)) {
      if (format_refusal_kind(error) == kFailMemory) {
        fail(failure, kFailMemory, std::move(error));
        return false;
      }
      text.append(value_text(top()));
    }
  } else {
    const Value spec_value = pop();
    if (!append_format_spec(*this, top(), str_bytes(spec_value), text, error)) {
      const std::uint8_t kind = format_refusal_kind(error);
      fail(failure, kind, std::move(error));
      return false;
    }
  }
  Value str;
  if (!make_str(text.view().data(), text.size(), &str, failure)) return false;
  top() = str;
  return true;
}

}  // namespace kelto_script
