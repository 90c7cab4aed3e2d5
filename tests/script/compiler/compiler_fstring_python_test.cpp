// CPython as the oracle for how f-strings split into pieces: literal texts,
// replacement fields with their conversion and format specification (also
// specifications that hold fields of their own). The compiled pieces are read
// back from the instructions and compared with CPython's ast for each sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/script/builtins/builtin_test_support.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

// Field expressions are plain names and there are no backslashes, so both
// sides see the same texts.
const char* const kSamples[] = {
    "f'abc'",           "f'{x}'",           "f'{x!r}'",         "f'{x!s}'",
    "f'{x!a}'",         "f'n={n:>4}'",      "f'{x=}'",          "f'{x = }'",
    "f'{x=:>5}'",       "f'{x=!s}'",        "f'{x:{w}}'",       "f'{x:>{w}.{p}f}'",
    "f'{{}}'",          "f'{{x}}'",         "f'a{x}b{y}c'",     "f'{x}{y}'",
    "f'{x!r:^10}'",     "f'{ x }'",         "f'{x:%Y-%m-%d}'",  "f'a}}b'",
    "f'{x:=^10}'",      "f'{x!s:{w}}'",     "f'{ x = }'",       "f'[{x:>{w}}]'",
    "f\"{x!r} and {y}\"", "f'{x:{w}{p}}'",  "f'{x}}}'",         "f'{{{x}'",
};

// One piece per word: Ctext for literal text, Fname|conversion|spec for a
// field, the spec being Stext or D[pieces] (a nested specification).
const char* const kPythonDescriber =
    "import ast, sys\n"
    "def piece(v):\n"
    "    if isinstance(v, ast.Constant):\n"
    "        return 'C' + v.value\n"
    "    conv = {-1: '', 115: 's', 114: 'r', 97: 'r'}[v.conversion]\n"
    "    spec = ''\n"
    "    if v.format_spec is not None:\n"
    "        parts = v.format_spec.values\n"
    "        if all(isinstance(p, ast.Constant) for p in parts):\n"
    "            spec = 'S' + ''.join(p.value for p in parts)\n"
    "        else:\n"
    "            spec = 'D[' + ','.join(piece(p) for p in parts) + ']'\n"
    "    return 'F' + ast.unparse(v.value) + '|' + conv + '|' + spec\n"
    "for line in open(sys.argv[1], encoding='utf-8').read().split('\\n'):\n"
    "    if line:\n"
    "        tree = ast.parse(line, mode='eval').body\n"
    "        print(' '.join(piece(v) for v in tree.values))\n";

// Runs the code of `v = f'...'` on symbolic values: literal texts, fields
// (name, conversion, specification) and joined lists of pieces.
class PieceReader {
 public:
  PieceReader(const Program& program, const FunctionCode& function)
      : program_(program), code_(testing::instructions(function)) {}

  std::string read() {
    std::vector<Symbolic> stack;
    for (const testing::Instruction& i : code_) {
      switch (i.op) {
        case Opcode::load_const:
          stack.push_back(Symbolic::piece("C" + text_of(i.operand)));
          break;
        case Opcode::load_global: {
          std::string name = program_.names[i.operand];
          if (name.rfind("main.", 0) == 0) name = name.substr(5);
          stack.push_back(Symbolic::piece("F" + name));
          break;
        }
        case Opcode::convert_value:
          stack.back().conversion = i.operand == 2 ? "s" : "r";
          break;
        case Opcode::format_value:
          stack.back().spec = "S" + text_of(i.operand);
          break;
        case Opcode::format_dynamic: {
          Symbolic spec = stack.back();
          stack.pop_back();
          stack.back().spec = "D[" + join(spec.pieces(), ",") + "]";
          break;
        }
        case Opcode::build_string: {
          Symbolic joined;
          joined.joined = true;
          for (std::size_t k = stack.size() - i.operand; k < stack.size(); ++k)
            for (const std::string& piece : stack[k].pieces()) joined.parts.push_back(piece);
          stack.resize(stack.size() - i.operand);
          stack.push_back(joined);
          break;
        }
        case Opcode::store_global: {
          std::vector<std::string> pieces = stack.back().pieces();
          if (pieces.size() == 1 && pieces[0] == "C") pieces.clear();
          return join(pieces, " ");
        }
        default:
          return std::string("unexpected ") + opcode_name(i.op);
      }
    }
    return "no store";
  }

 private:
  struct Symbolic {
    static Symbolic piece(std::string head) {
      Symbolic s;
      s.head = std::move(head);
      return s;
    }

    std::string head;  // "Ctext" or "Fname"; empty for a joined list
    std::vector<std::string> parts;
    bool joined = false;
    std::string conversion;
    std::string spec;

    std::vector<std::string> pieces() const {
      if (joined) return parts;
      if (head[0] == 'C') return {head};
      return {head + "|" + conversion + "|" + spec};
    }
  };

  static std::string join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k) out += (k ? separator : "") + items[k];
    return out;
  }

  std::string text_of(std::uint32_t constant) const {
    return program_.names[program_.constants[constant].text];
  }

  const Program& program_;
  std::vector<testing::Instruction> code_;
};

TEST(CompilerFStringPython, PiecesMatchCPython) {
  if (std::string(KELTO_PYTHON3).empty()) {
    GTEST_FAIL() << "python3 was not found when the tests were configured; f-string pieces "
                    "are not checked against CPython";
  }
  const std::filesystem::path samples =
      std::filesystem::temp_directory_path() / ("kelto_fstrings_" + std::to_string(::getpid()));
  {
    std::ofstream out(samples, std::ios::binary);
    for (const char* sample : kSamples) out << sample << "\n";
  }
  const std::string command = std::string(KELTO_PYTHON3) + " -c \"$KELTO_DESCRIBER\" '" +
                              samples.string() + "'";
  ::setenv("KELTO_DESCRIBER", kPythonDescriber, 1);
  std::vector<std::string> expected;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      expected.push_back(text);
    }
    ::pclose(pipe);
  }
  std::filesystem::remove(samples);
  ASSERT_EQ(expected.size(), std::size(kSamples)) << "python3 did not describe every sample";
  for (std::size_t i = 0; i < std::size(kSamples); ++i) {
    SCOPED_TRACE(kSamples[i]);
    testing::Package package;
    Program program = testing::compile_one(package, "main", std::string("v = ") + kSamples[i] + "\n");
    ASSERT_TRUE(program.diagnostics.empty());
    EXPECT_EQ(PieceReader(program, program.functions[0]).read(), expected[i]);
  }
}

// The literal text's escapes decode as a plain string's do: \n is a line
// end, \x7b a brace that opens no field; a backslash before a brace stays,
// and so do an rf-string's.
TEST(CompilerFStringPython, LiteralEscapesDecodeAsPythons) {
  ASSERT_FALSE(std::string(KELTO_PYTHON3).empty());
  testing::expect_python_agrees({
      R"(f'{a}\n{b}')",        R"(f'tab\there')",     R"(f"caf\xe9")",
      R"(f'\x7b{a}\x7d')",      R"(f'\{a}')",          R"(f'\\{a}')",
      R"(rf'a\n{a}\t')",        R"(f'it\'s {a}\\')",   R"(f'{{\n}}')",
      R"(f'\0\a\b\f\r\v')",     R"(f"\"{b!r}\"")",     R"(f'{a:>4}\n{b=}\n')",
      R"(f'\x41\x4A{a}\x6a')",  R"(Rf'\x41{a}')",      R"(f'''one\ntwo {a}''')",
  },
                                "a = 1\nb = 'q'\n");
}

// Decoded escapes take fewer bytes than their source; a field's place still
// counts the source's own.
TEST(CompilerFStringPython, FieldPlacesCountTheEscapesAsWritten) {
  testing::Package package;
  Program p = testing::compile_one(package, "m", "\n  \nv = f'\\t\\x41{(*a, b)}'\n");
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].code, 43);
  EXPECT_EQ(p.diagnostics[0].span.line, 3u);
  EXPECT_EQ(p.diagnostics[0].span.column, 15u);
  EXPECT_EQ(p.diagnostics[0].span.offset, 18u);
}

}  // namespace
}  // namespace kelto_script
