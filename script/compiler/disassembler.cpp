/*
 * Turns compiled functions, single constants and whole programs into text. The append_ helpers
 * write at the end of a caller's string, so a listing grows from left to right and the public
 * functions mostly choose the order of the pieces. For code, append_code walks the bytes and
 * assembles each operand, and describe_operand splits it into the numbers as encoded and the thing
 * they refer to. Indices into the program's tables are compared with the table's size first, and a
 * bad one becomes a marker in the text, so a malformed program can still be listed.
 */
#include "script/compiler/disassembler.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "script/compiler/opcode.h"

namespace kelto_script {

namespace {

// Instruction text is padded so that the references line up.
constexpr std::size_t kReferenceColumn = 34;

// Tuples that hold tuples are shown this deep and this long; a malformed
// table may even make a tuple hold itself, many times over.
constexpr int kTupleDepthLimit = 8;
// Counted in characters, and needed besides the depth limit: a tuple holding itself ten times
// would otherwise expand to 10^8 items at eight levels.
constexpr std::size_t kConstantTextLimit = 2048;

void append_number(std::string& out, std::int64_t n) {
  // A 64-bit integer needs at most 20 characters, sign included, so the conversion fits and ec can
  // go unread.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

void append_unsigned(std::string& out, std::uint64_t n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, end);
}

// Fixed width, zero-padded, lower-case hexadecimal.
void append_hex(std::string& out, std::uint64_t n, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Writes the highest digit first: 0x1F with two digits gives '1' at shift 4 and 'f' at shift 0.
  // Bits above the requested digits are dropped.
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(kDigits[(n >> shift) & 0xF]);
}

void append_offset(std::string& out, std::uint64_t offset) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, offset);
  // Pads to four digits but never cuts: 12 becomes "0012" and 12345 keeps its five digits.
  for (auto width = end - buf; width < 4; ++width) out.push_back('0');
  out.append(buf, end);
}

// Shortest text that reads back to the same double; whole numbers keep ".0".
void append_float(std::string& out, double x) {
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  const std::string_view text(buf, static_cast<std::size_t>(end - buf));
  out.append(text);
  // The letters catch exponents, nan and inf, which take no suffix: 3 becomes "3.0", while 1e+20,
  // inf and 0.5 stay as they are.
  if (text.find_first_of(".eninf") == std::string_view::npos) out.append(".0");
}

// Escapes quotes, backslashes and control characters, so a name holding a line break still takes
// one line and its closing quote cannot be mistaken.
void append_quoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char ch : text) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and so less than
    // 0x20. As unsigned values they pass through unescaped, and UTF-8 text stays readable.
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (b < 0x20 || b == 0x7F) {
          out.append("\\x");
          append_hex(out, b, 2);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

// Marks an index outside its table: "<bad name 12>".
void append_bad(std::string& out, const char* table, std::uint64_t index) {
  out.append("<bad ").append(table).push_back(' ');
  append_unsigned(out, index);
  out.push_back('>');
}

void append_name(std::string& out, const Program& program, std::uint64_t index) {
  if (index < program.names.size()) {
    append_quoted(out, program.names[index]);
  } else {
    append_bad(out, "name", index);
  }
}

// The name of entry `index` of a table of records, each naming itself by a
// names index.
template <typename Entries, typename NameOf>
void append_entry_name(std::string& out, const Program& program, const Entries& entries,
                       std::uint64_t index, const char* table, NameOf name_of) {
  // Two indices are checked in turn: this one against the table, then the entry's own names index
  // in append_name. A valid function whose name index is bad therefore shows "<bad name 70>", not
  // "<bad function ...>".
  if (index < entries.size()) {
    append_name(out, program, name_of(entries[index]));
  } else {
    append_bad(out, table, index);
  }
}

// Appends the constant's text; `stop_at` is the output size past which a
// tuple's remaining items are cut to "...".
void append_constant(std::string& out, const Program& program, std::uint64_t index, int depth,
                     std::size_t stop_at) {
  // This runs for nested items too, since a tuple's items are themselves indices into the constant
  // table.
  if (index >= program.constants.size()) {
    append_bad(out, "constant", index);
    return;
  }
  const Constant& c = program.constants[index];
  switch (c.kind) {
    case ConstantKind::none: out.append("None"); return;
    case ConstantKind::boolean: out.append(c.flag != 0 ? "True" : "False"); return;
    case ConstantKind::integer:
      out.append("int ");
      append_number(out, c.int_value);
      return;
    case ConstantKind::floating:
      out.append("float ");
      append_float(out, c.float_value);
      return;
    case ConstantKind::packed:
      out.append("packed ");
      append_float(out, c.float_value);
      out.append(" 0x");
      append_hex(out, c.extra, 8);
      return;
    case ConstantKind::string:
      out.append("str ");
      // A string constant holds a names index, not characters, so a bad one shows as "str <bad
      // name 12>".
      append_name(out, program, c.text);
      return;
    case ConstantKind::tuple:
      out.append("tuple (");
      // The outermost tuple has depth 0, so eight nested levels show their items and a ninth
      // prints as "tuple (...)", even when it is empty.
      if (depth >= kTupleDepthLimit) {
        out.append("...");
      } else {
        for (std::size_t i = 0; i < c.items.size(); ++i) {
          if (i > 0) out.append(", ");
          // Tested between items, so one long string can run past the limit before the cut.
          // stop_at goes down the recursion unchanged, so once it is passed, each enclosing tuple
          // is also cut at its next item.
          if (out.size() > stop_at) {
            out.append("...");
            break;
          }
          append_constant(out, program, c.items[i], depth + 1, stop_at);
        }
      }
      out.push_back(')');
      return;
  }
  // Reached only when kind holds a value that none of the cases names; the raw number is shown.
  out.append("<kind ");
  append_unsigned(out, static_cast<std::uint8_t>(c.kind));
  out.push_back('>');
}

void append_constant(std::string& out, const Program& program, std::uint64_t index) {
  // Adding the current size leaves text already in `out` uncounted, so a constant gets the same
  // allowance wherever it stands in a listing.
  append_constant(out, program, index, 0, out.size() + kConstantTextLimit);
}

void append_local(std::string& out, const Program& program, const FunctionCode& function,
                  std::uint64_t slot) {
  // The entries of local_names are already names indices, so the lambda returns them as they are.
  append_entry_name(out, program, function.local_names, slot, "local",
                    [](std::uint32_t name) { return name; });
}

void append_component(std::string& out, const Program& program, std::uint64_t index) {
  append_entry_name(out, program, program.components, index, "component",
                    [](const ComponentLayout& c) { return c.name; });
}

void append_field(std::string& out, const Program& program, std::uint64_t component,
                  std::uint64_t field) {
  append_component(out, program, component);
  out.push_back('.');
  // Without the component there is no field list to look in, so both halves are marked: "<bad
  // component 9>.<bad field 2>". Returning here also keeps the lookup below from indexing past
  // components.
  if (component >= program.components.size()) {
    append_bad(out, "field", field);
    return;
  }
  append_entry_name(out, program, program.components[component].fields, field, "field",
                    [](const FieldLayout& f) { return f.name; });
}

void append_function_name(std::string& out, const Program& program, std::uint64_t index) {
  append_entry_name(out, program, program.functions, index, "function",
                    [](const FunctionCode& f) { return f.name; });
}

// The operand fields of an instruction, in encoding order, and what they
// refer to (empty when nothing).
void describe_operand(const Program& program, const FunctionCode& function, std::size_t at,
                      std::uint8_t op, std::uint32_t n, std::string& fields, std::string& refers) {
  // The operand bytes sit in n little-endian, absent ones as zero. Bytes 05 00 02 make n 0x020005,
  // so low16 is 5 and b2 is 2.
  const auto b0 = static_cast<std::uint64_t>(operand_byte(n, 0));
  const auto b1 = static_cast<std::uint64_t>(operand_byte(n, 1));
  const auto b2 = static_cast<std::uint64_t>(operand_byte(n, 2));
  const auto b3 = static_cast<std::uint64_t>(operand_byte(n, 3));
  const std::uint64_t low16 = n & 0xFFFFu;
  // Puts a space before every number but the first, which it recognises by `fields` being empty;
  // the caller must therefore pass in an empty string.
  auto field = [&fields](std::uint64_t v) {
    if (!fields.empty()) fields.push_back(' ');
    append_unsigned(fields, v);
  };
  switch (opcode_operand_shape(op)) {
    case OperandShape::none: return;
    case OperandShape::small_int:
      // The byte is read as two's complement, so 0xFF shows as -1.
      append_number(fields, static_cast<std::int8_t>(b0));
      return;
    case OperandShape::constant:
      field(n);
      append_constant(refers, program, n);
      return;
    case OperandShape::local:
      field(n);
      append_local(refers, program, function, n);
      return;
    case OperandShape::name:
      field(n);
      append_name(refers, program, n);
      return;
    case OperandShape::upvalue:
    case OperandShape::byte:
    case OperandShape::count16: field(n); return;
    case OperandShape::jump: {
      const std::int32_t delta = jump_offset(n);
      // to_chars writes a minus sign but never a plus, so forward jumps get theirs here.
      if (delta >= 0) fields.push_back('+');
      append_number(fields, delta);
      // A jump is three bytes long, the opcode and a two-byte offset, and the offset counts from
      // the byte after them: at 6 with +0 the target is 9. The target is not compared with the
      // length of the code.
      const std::int64_t target = static_cast<std::int64_t>(at) + 3 + delta;
      refers.append("-> ");
      // append_offset takes an unsigned value, so a target before the start is written as a plain
      // signed number: a jump at 0 by -5 gives -2.
      if (target < 0) {
        append_number(refers, target);
      } else {
        append_offset(refers, static_cast<std::uint64_t>(target));
      }
      return;
    }
    case OperandShape::component:
      field(n);
      append_component(refers, program, n);
      return;
    case OperandShape::component_field:
      field(low16);
      field(b2);
      append_field(refers, program, low16, b2);
      return;
    case OperandShape::method:
      field(low16);
      field(b2);
      append_name(refers, program, low16);
      return;
    case OperandShape::keyword_call:
      field(b0);
      field(b1);
      // The upper two bytes form one constant index, so operand bytes 01 02 03 00 show as "1 2 3"
      // and refer to constant 3.
      field(n >> 16);
      append_constant(refers, program, n >> 16);
      return;
    case OperandShape::make_function:
      field(low16);
      field(b2);
      field(b3);
      append_function_name(refers, program, low16);
      return;
    case OperandShape::make_closure:
      field(low16);
      field(b2);
      append_function_name(refers, program, low16);
      return;
    case OperandShape::rebind:
      field(b0);
      field(b1);
      field(b2);
      // b0 and b2 are both looked up among this function's locals; b1 appears only as a number.
      append_local(refers, program, function, b0);
      refers.append(" <- ");
      append_local(refers, program, function, b2);
      return;
    case OperandShape::byte_pair:
      field(b0);
      field(b1);
      return;
  }
}

// Has to walk from the first byte, since only the opcode tells how long an instruction is. Each
// line is built in its own string so that its width can be measured for the padding.
void append_code(std::string& out, const Program& program, const FunctionCode& function) {
  const std::vector<std::uint8_t>& code = function.code;
  std::size_t at = 0;
  while (at < code.size()) {
    std::string line = "    ";
    append_offset(line, at);
    line.push_back(' ');
    const std::uint8_t op = code[at];
    // This test must come before the name lookup, because the opcode table has a row at
    // kOpcodeCount itself, named "<count>". Only the one byte is skipped, so decoding resumes at
    // the next byte whatever that was meant to be.
    if (op >= kOpcodeCount) {
      line.append("<invalid 0x");
      append_hex(line, op, 2);
      line.push_back('>');
      out.append(line).push_back('\n');
      ++at;
      continue;
    }
    line.append(opcode_name(op));
    const std::uint8_t size = opcode_operand_size(op);
    // `at` is below code.size(), so the subtraction cannot wrap. When the code ends right after an
    // opcode that needs two operand bytes, 0 < 2 holds and the listing of this code stops there.
    if (code.size() - at - 1 < size) {
      out.append(line).append(" <truncated>\n");
      return;
    }
    std::string fields;
    std::string refers;
    describe_operand(program, function, at, op, assemble_operand(&code[at + 1], size), fields,
                     refers);
    if (!fields.empty()) line.append(" ").append(fields);
    if (!refers.empty()) {
      // The size test also keeps the unsigned subtraction from wrapping; a line already past the
      // column just gets the separator.
      if (line.size() < kReferenceColumn) line.append(kReferenceColumn - line.size(), ' ');
      line.append(" ; ").append(refers);
    }
    out.append(line).push_back('\n');
    // Steps over the opcode and its operand: a load_const at 2 has two operand bytes, so the next
    // instruction is at 5.
    at += size + 1u;
  }
}

void append_function(std::string& out, const Program& program, const FunctionCode& function) {
  // The caller has just written "function" or "function 2", and this space joins the name to
  // either.
  out.append(" ");
  append_name(out, program, function.name);
  out.append(" module ");
  append_name(out, program, function.module);
  out.append(" first_line ");
  append_unsigned(out, function.first_line);
  out.append("\n  params ");
  append_unsigned(out, function.param_count);
  out.append(" locals ");
  append_unsigned(out, function.local_count);
  out.append(" max_stack ");
  append_unsigned(out, function.max_stack);
  out.append(" code ");
  append_unsigned(out, function.code.size());
  out.append(" bytes\n  locals\n");
  // The rows follow local_names, not local_count, so the count printed above need not match the
  // number of rows.
  for (std::size_t slot = 0; slot < function.local_names.size(); ++slot) {
    out.append("    ");
    append_unsigned(out, slot);
    out.push_back(' ');
    append_name(out, program, function.local_names[slot]);
    out.push_back('\n');
  }
  out.append("  code\n");
  append_code(out, program, function);
  out.append("  lines\n");
  // Entries appear in stored order, neither sorted nor matched against the instruction offsets.
  for (const LineEntry& entry : function.lines) {
    out.append("    ");
    append_offset(out, entry.offset);
    out.push_back(' ');
    append_unsigned(out, entry.line);
    out.push_back(':');
    append_unsigned(out, entry.column);
    out.push_back('\n');
  }
}

// "name int", "name list[str]", "name dict[str, int]".
void append_field_layout(std::string& out, const Program& program, const FieldLayout& field) {
  append_name(out, program, field.name);
  out.push_back(' ');
  out.append(field_type_name(field.type));
  // Only lists and dicts show further types; for the others, key_type and element_type are
  // ignored.
  if (field.type == FieldType::list) {
    out.append("[").append(field_type_name(field.element_type)).append("]");
  } else if (field.type == FieldType::dict) {
    out.append("[").append(field_type_name(field.key_type)).append(", ");
    out.append(field_type_name(field.element_type)).append("]");
  }
}

void append_table_heading(std::string& out, const char* title, std::size_t count) {
  out.append(title).append(" (");
  append_unsigned(out, count);
  out.append(")\n");
}

}  // namespace

// An index past the table yields "<bad constant N>" as the whole text.
std::string describe_constant(const Program& program, std::uint32_t index) {
  std::string out;
  append_constant(out, program, index);
  return out;
}

std::string disassemble_function(const Program& program, const FunctionCode& function) {
  std::string out = "function";
  append_function(out, program, function);
  return out;
}

std::string disassemble_program(const Program& program) {
  std::string out = "program\n  entry_function ";
  append_unsigned(out, program.entry_function);
  out.append("\n  module_functions");
  // Each index brings its own leading space, so an empty list leaves no space at the end of the
  // line.
  for (std::uint32_t f : program.module_functions) {
    out.push_back(' ');
    append_unsigned(out, f);
  }
  out.append("\n  reserved ");
  append_unsigned(out, program.reserved);
  out.push_back('\n');

  append_table_heading(out, "constants", program.constants.size());
  for (std::size_t i = 0; i < program.constants.size(); ++i) {
    out.append("  ");
    append_unsigned(out, i);
    out.push_back(' ');
    // A tuple's row spells out its items, although these have rows of their own in the same table.
    append_constant(out, program, i);
    out.push_back('\n');
  }
  append_table_heading(out, "names", program.names.size());
  for (std::size_t i = 0; i < program.names.size(); ++i) {
    out.append("  ");
    append_unsigned(out, i);
    out.push_back(' ');
    append_quoted(out, program.names[i]);
    out.push_back('\n');
  }
  append_table_heading(out, "components", program.components.size());
  for (std::size_t i = 0; i < program.components.size(); ++i) {
    const ComponentLayout& component = program.components[i];
    out.append("  ");
    append_unsigned(out, i);
    out.push_back(' ');
    append_name(out, program, component.name);
    out.push_back('\n');
    for (std::size_t f = 0; f < component.fields.size(); ++f) {
      out.append("    ");
      append_unsigned(out, f);
      out.push_back(' ');
      append_field_layout(out, program, component.fields[f]);
      out.push_back('\n');
    }
  }
  append_table_heading(out, "tunes", program.tunes.size());
  for (std::size_t i = 0; i < program.tunes.size(); ++i) {
    const TuneLayout& tune = program.tunes[i];
    out.append("  ");
    append_unsigned(out, i);
    out.push_back(' ');
    append_name(out, program, tune.global_name);
    // Kind 1 reads as a switch and any other value as a number.
    out.append(tune.kind == 1 ? " switch " : " number ");
    append_float(out, tune.low);
    out.push_back(' ');
    append_float(out, tune.high);
    out.push_back('\n');
  }
  append_table_heading(out, "diagnostics", program.diagnostics.size());
  for (const Diagnostic& d : program.diagnostics) {
    out.append("  ");
    append_number(out, d.code);
    out.append(" module ");
    append_unsigned(out, d.module);
    out.append(" at ");
    append_unsigned(out, d.span.line);
    out.push_back(':');
    append_unsigned(out, d.span.column);
    // An empty text is left out together with its quotes and the space before them.
    if (!d.text.empty()) {
      out.push_back(' ');
      append_quoted(out, d.text);
    }
    out.push_back('\n');
  }
  for (std::size_t i = 0; i < program.functions.size(); ++i) {
    out.append("function ");
    // This index is the number that the operands of make_function and make_closure show.
    append_unsigned(out, i);
    append_function(out, program, program.functions[i]);
  }
  return out;
}

}  // namespace kelto_script
