// CPython's symtable as the oracle for which names a function keeps in its
// own slots and how many values it captures from enclosing functions: the
// compiled functions must agree with it, function by function.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

// Each entry is one whole module. The describer drops empty texts, so an empty entry would leave
// its output one line short and fail the count check. An entry must also compile here without
// diagnostics.
const char* const kPrograms[] = {
    "def add(a, b=2, c=3):\n  return a + b + c\n",
    "def outer():\n  def inner():\n    return count\n  count = 5\n  return inner\n",
    "def walk(n):\n  def step(k):\n    return step(k - 1) + n\n  return step\n",
    "score = 0\ndef bump():\n  global score\n  score = score + 1\n  other = 2\n",
    "def shadow():\n  x = score\n  score = 1\n  return x\n",
    "def f(k):\n  return lambda: lambda: k\n",
    "def f(speed):\n  return lambda step=1: speed * step\n",
    "def f(rows):\n  total = 0\n  for a, (b, *c) in rows:\n    total += a\n  return total\n",
    "def f(xs):\n  ys = [x * y for x in xs for y in xs if x]\n  return [lambda: x for x in ys]\n",
    "def f(n):\n  def g():\n    def h():\n      return n + m\n    return h\n  m = 1\n  return g\n",
    "def f(a):\n  if a:\n    b = 1\n  elif a > 2:\n    c = 2\n  else:\n    while a:\n      d = 3\n  return b\n",
    "def f():\n  x = 1\n  def g():\n    x = 2\n    return x\n  return g\n",
    "def f(x):\n  def g(y):\n    return lambda z: x + y + z\n  return g\n",
    "def f(e):\n  e.hp = 1\n  e[0] = 2\n  return e\n",
};

// "name locals... | captures" per function, functions in source order and
// comprehension scopes looked through.
const char* const kPythonScopeDescriber =
    "import symtable, sys\n"
    "texts = open(sys.argv[1], encoding='utf-8').read().split('\\0')\n"
    "def walk(table, out):\n"
    "    for child in table.get_children():\n"
    "        comprehension = ('listcomp', 'setcomp', 'dictcomp', 'genexpr')\n"
    "        if child.get_type() == 'function' and child.get_name() not in comprehension:\n"
    "            name = '<lambda>' if child.get_name() == 'lambda' else child.get_name()\n"
    "            out.append(name + ''.join(' ' + n for n in sorted(child.get_locals())) + ' | ' +\n"
    "                       str(len(child.get_frees())))\n"
    "        walk(child, out)\n"
    "for text in texts:\n"
    "    if text:\n"
    "        out = []\n"
    "        walk(symtable.symtable(text, 'm', 'exec'), out)\n"
    "        print(';'.join(out))\n";

// Builds the same text as the Python describer, so the two can be compared as strings. The first
// program gives "add a b c | 0", and a lambda in a lambda that reads k gives "f k | 0;<lambda> |
// 1;<lambda> | 1".
std::string describe(const Program& program) {
  std::vector<std::string> out;
  // Index 0 is the module body, which the Python side does not list either. The others are taken
  // in index order, which has to be the order in which symtable walks the source.
  for (std::size_t f = 1; f < program.functions.size(); ++f) {
    const FunctionCode& function = program.functions[f];
    // The set sorts the names as sorted() does in the describer.
    std::set<std::string> locals;
    // Temporaries take slots too but have no counterpart among CPython's locals.
    for (std::uint32_t name : function.local_names)
      if (program.names[name] != "<temp>") locals.insert(program.names[name]);
    // The capture count is read from the instruction that makes the function: the low 16 bits of
    // its operand are the function index and the top byte is the number of captures. An operand of
    // 3 | 1 << 24 means function 3 with one capture. A function that no instruction makes keeps 0.
    std::size_t captured = 0;
    for (const FunctionCode& maker : program.functions)
      for (const testing::Instruction& i : testing::instructions(maker))
        if (i.op == Opcode::make_function && (i.operand & 0xFFFF) == f) captured = i.operand >> 24;
    std::string line = program.names[function.name];
    for (const std::string& local : locals) line += " " + local;
    out.push_back(line + " | " + std::to_string(captured));
  }
  std::string joined;
  for (const std::string& line : out) joined += (joined.empty() ? "" : ";") + line;
  return joined;
}

TEST(CompilerScopePython, LocalsAndCapturesMatchCPython) {
  // A missing interpreter fails the test instead of skipping it, so a build without python3 does
  // not pass unnoticed. The macro also returns from the test, so no command is put together
  // without an interpreter.
  if (std::string(KELTO_PYTHON3).empty()) {
    GTEST_FAIL() << "python3 was not found when the tests were configured; scopes are not "
                    "checked against CPython";
  }
  // The process id keeps test processes running at the same time from writing to the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kelto_scopes_" + std::to_string(::getpid()));
  {
    // The inner block closes the stream, so the text is flushed to disk before Python opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    // A zero byte ends each program, because newlines occur inside them. The last one leaves an
    // empty text after the split, which the describer passes over.
    for (const char* program : kPrograms) out << program << '\0';
  }
  ::setenv("KELTO_DESCRIBER", kPythonScopeDescriber, 1);
  // The script travels in an environment variable. The shell expands it inside double quotes
  // without reading the result again, so its quotes and backslashes reach Python unchanged.
  const std::string command =
      std::string(KELTO_PYTHON3) + " -c \"$KELTO_DESCRIBER\" '" + file.string() + "'";
  std::vector<std::string> expected;
  // If the command cannot start or Python stops early, expected stays short and the size check
  // below reports it.
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    // One description has to fit in the buffer with its newline; a longer one would arrive as two
    // entries.
    char line[8192];
    while (std::fgets(line, sizeof line, pipe)) {
      std::string text(line);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      expected.push_back(text);
    }
    ::pclose(pipe);
  }
  // pclose has waited for Python to end by now, so the file is no longer being read.
  std::filesystem::remove(file);
  // This must stop the test before the loop, which uses one index for both lists.
  ASSERT_EQ(expected.size(), std::size(kPrograms)) << "python3 did not describe every program";
  for (std::size_t i = 0; i < std::size(kPrograms); ++i) {
    SCOPED_TRACE(kPrograms[i]);
    testing::Package package;
    Program program = testing::compile_one(package, "m", kPrograms[i]);
    ASSERT_TRUE(program.diagnostics.empty());
    EXPECT_EQ(describe(program), expected[i]);
  }
}

}  // namespace
}  // namespace kelto_script
