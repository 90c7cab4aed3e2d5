// The bytecode verifier on arbitrary bytes as a function's code, in both
// modes and as a whole program's entry, and the disassembler on the same
// bytes: neither may crash, and the two modes agree on what they accept.
// The input's first four bytes are the parameter count, the local count and
// the declared largest stack depth (little-endian); the rest is the code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "script/compiler/disassembler.h"
#include "script/compiler/opcode.h"
#include "script/compiler/program.h"
#include "script/compiler/verifier.h"

namespace {

using namespace kelto_script;

// Small tables for the operands to index: a few of each constant kind,
// names, a component with fields and a second function to make.
Program tables() {
  Program program;
  program.names = {"main", "main.x", "speed", "<temp>", "Position", "x", "y", "k"};
  Constant c;
  program.constants.push_back(c);
  c.kind = ConstantKind::integer;
  c.int_value = 7;
  program.constants.push_back(c);
  c = Constant{};
  c.kind = ConstantKind::string;
  c.text = 2;
  program.constants.push_back(c);
  c = Constant{};
  c.kind = ConstantKind::tuple;
  c.items = {2};
  program.constants.push_back(c);
  ComponentLayout position;
  position.name = 4;
  position.fields = {FieldLayout{5, FieldType::floating}, FieldLayout{6, FieldType::floating}};
  program.components.push_back(position);
  FunctionCode helper;
  helper.name = 2;
  helper.local_count = 1;
  helper.param_count = 1;
  helper.max_stack = 1;
  helper.code = {static_cast<std::uint8_t>(Opcode::return_nil)};
  helper.local_names = {2};
  program.functions.push_back(helper);
  program.module_functions = {0};
  return program;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static const Program base = tables();
  Program program = base;
  FunctionCode function;
  function.param_count = data[0];
  function.local_count = data[1];
  function.max_stack = static_cast<std::uint16_t>(data[2] | (data[3] << 8));
  function.code.assign(data + 4, data + size);
  function.local_names.assign(function.local_count, 3);
  function.lines.push_back(LineEntry{0, 1, 1});
  program.functions.insert(program.functions.begin(), function);
  program.entry_function = 0;

  const FunctionCode& code = program.functions[0];
  const VerifyError checked = verify_function(program, code, 0, VerifyMode::check);
  std::uint16_t depth = 0;
  const VerifyError measured = verify_function(program, code, 0, VerifyMode::measure, &depth);
  // Whatever passes with a declared bound passes measuring, within that bound.
  if (checked.ok() && (!measured.ok() || depth > code.max_stack)) abort();
  // A measured depth is enough to pass when declared.
  if (measured.ok()) {
    FunctionCode declared = code;
    declared.max_stack = depth;
    if (!verify_function(program, declared, 0, VerifyMode::check).ok()) abort();
  }
  const VerifyError whole = verify_program(program);
  if (whole.ok() != checked.ok()) abort();
  verify_error_text(whole.code);
  disassemble_program(program);
  return 0;
}
