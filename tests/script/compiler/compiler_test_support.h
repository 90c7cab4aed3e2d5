// Helpers the compiler tests share: a package made from source texts, and
// the instructions of a compiled function as (opcode, operand) records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/syntax/block_arena.h"
#include "script/compiler/compiler.h"
#include "script/compiler/opcode.h"
#include "script/syntax/parser.h"
#include "script/compiler/program.h"
#include "script/syntax/symbol_table.h"
#include "script/compiler/verifier.h"

namespace kelto_script::testing {

// Owns what the trees and the diagnostics' texts point into.
struct Package {
  SymbolTable symbols{16384};
  BlockArena arena{262144, true};
  std::vector<std::string> sources;
  std::vector<PackageModule> modules;
  std::vector<Diagnostic> parse_diagnostics;

  void add(std::string name, std::string source) {
    sources.push_back(std::move(source));
    ParseResult parsed = parse(sources.back(), symbols, arena);
    for (const Diagnostic& d : parsed.diagnostics) parse_diagnostics.push_back(d);
    modules.push_back(PackageModule{std::move(name), parsed.module});
  }

  Program compile() { return kelto_script::compile(modules, symbols); }
};

inline Program compile_one(Package& package, std::string name, std::string source) {
  package.add(std::move(name), std::move(source));
  return package.compile();
}

struct Instruction {
  Opcode op = Opcode::nop;
  std::uint32_t operand = 0;
  std::uint32_t offset = 0;
};

inline std::vector<Instruction> instructions(const FunctionCode& function) {
  std::vector<Instruction> out;
  std::size_t at = 0;
  while (at < function.code.size()) {
    const std::uint8_t op = function.code[at];
    const std::uint8_t size = opcode_operand_size(op);
    if (at + 1 + size > function.code.size()) break;
    out.push_back(Instruction{static_cast<Opcode>(op),
                              assemble_operand(&function.code[at + 1], size),
                              static_cast<std::uint32_t>(at)});
    at += 1 + size;
  }
  return out;
}

// An opcode's byte, for hand-assembled code.
constexpr std::uint8_t op(Opcode o) { return opcode_byte(o); }

// The opcodes of a function in order, for comparing shapes.
inline std::vector<Opcode> opcodes(const FunctionCode& function) {
  std::vector<Opcode> out;
  for (const Instruction& i : instructions(function)) out.push_back(i.op);
  return out;
}

// "load_global player.speed", "load_local 0", "call 1": names-index operands
// are shown as their text, everything else as its number.
inline std::vector<std::string> listing(const Program& program, const FunctionCode& function) {
  std::vector<std::string> out;
  for (const Instruction& i : instructions(function)) {
    std::string line = opcode_name(i.op);
    if (opcode_operand_size(i.op) > 0) {
      const OperandShape shape = opcode_operand_shape(opcode_byte(i.op));
      line += ' ';
      if (shape == OperandShape::name && i.operand < program.names.size())
        line += program.names[i.operand];
      else if (shape == OperandShape::method && (i.operand & 0xFFFF) < program.names.size())
        line += program.names[i.operand & 0xFFFF] + " " + std::to_string(i.operand >> 16);
      else if (shape == OperandShape::jump)
        line += std::to_string(jump_offset(i.operand));
      else
        line += std::to_string(i.operand);
    }
    out.push_back(line);
  }
  return out;
}

inline bool has_code(const std::vector<Diagnostic>& diagnostics, int code) {
  for (const Diagnostic& d : diagnostics)
    if (d.code == code) return true;
  return false;
}

// The diagnostic compile() adds when its finished program fails the verifier.
inline bool is_verification_failure(const Diagnostic& d) {
  if (d.code != 43) return false;
  for (std::uint8_t code = 1; code <= 12; ++code)
    if (d.text == verify_error_text(code)) return true;
  return false;
}

}  // namespace kelto_script::testing
