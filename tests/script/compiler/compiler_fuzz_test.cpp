// Random programs from a small grammar of the language, and cut-down copies
// of the test sources: the compiler must never crash, and every program it
// accepts must pass the verifier (a wrong stack depth anywhere shows up as a
// verification failure).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

// Feeds the compiler generated, cut, very long and jumbled sources, none of which may crash it or
// lead to a verification failure. Generator writes modules from a seeded random engine, while the
// other tests derive their texts from golden sources, repeated pieces or a list of tokens. All of
// them end in expect_sound, which compiles the text as main and accepts ordinary diagnostics, so
// the sources needn't be valid programs.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : random_(seed) {}

  // The component comes first so that e.Position.x and e.has(Position), which the grammar writes
  // later, refer to something declared.
  std::string module() {
    std::string out = "component Position:\n  x: float\n  y: float\n";
    const int count = pick(4, 12);
    for (int i = 0; i < count; ++i) out += statement(0, 2, false, false);
    return out;
  }

 private:
  // Both ends are included. Each call advances the engine, and C++ doesn't fix the order in which
  // the operands of + are evaluated, so one seed can give different modules with different
  // compilers.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }
  // The reference points into the list, which callers pass as a temporary, so the element must be
  // copied within the same expression. The list can't be empty, as pick(0, -1) is no valid range.
  template <typename T>
  const T& one_of(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(pick(0, static_cast<int>(items.size()) - 1))];
  }

  // The pool is small on purpose of collisions: the same names get assigned, read, deleted,
  // captured and used as parameters.
  std::string name() { return one_of<std::string>({"a", "b", "c", "x", "y", "speed", "world", "e", "print"}); }

  // Choices 5 and 6 both fall to the default, so two atoms in seven are names.
  std::string atom() {
    switch (pick(0, 6)) {
      case 0: return std::to_string(pick(-200, 200000));
      case 1: return std::to_string(pick(0, 99)) + ".5";
      case 2: return "'s" + std::to_string(pick(0, 9)) + "'";
      case 3: return one_of<std::string>({"True", "False", "None"});
      case 4: return "f'v={" + name() + "!r:>4} {" + name() + "=}'";
      default: return name();
    }
  }

  // Each nested call gets one level less and level 0 gives an atom, which is what ends the
  // recursion. Most compound forms bring their own brackets, so they keep their shape inside
  // another expression.
  std::string expression(int depth) {
    if (depth <= 0) return atom();
    const int d = depth - 1;
    switch (pick(0, 19)) {
      case 0: return "(" + expression(d) + " + " + expression(d) + ")";
      case 1: return "(" + expression(d) + " < " + expression(d) + " <= " + expression(d) + ")";
      case 2: return "(" + expression(d) + " and " + expression(d) + " or " + expression(d) + ")";
      case 3: return "(" + expression(d) + " if " + expression(d) + " else " + expression(d) + ")";
      case 4: return "[" + expression(d) + ", " + expression(d) + "]";
      case 5: return "(" + expression(d) + ", " + expression(d) + ", " + expression(d) + ")";
      case 6: return "{" + expression(d) + ": " + expression(d) + ", **" + name() + "}";
      case 7: return "[" + expression(d) + " for x in " + expression(d) + " if " + expression(d) + "]";
      case 8: return "{k: v for k, v in " + expression(d) + " for y in k}";
      case 9: return "{" + expression(d) + " for a in " + name() + "}";
      case 10: return name() + "(" + expression(d) + ", k=" + expression(d) + ")";
      case 11: return name() + ".go(" + expression(d) + ")";
      case 12: return name() + "(*" + expression(d) + ", **" + name() + ")";
      case 13: return expression(d) + "[" + expression(d) + ":]";
      case 14: return "(lambda p, q=" + expression(d) + ": p + q + " + name() + ")";
      case 15: return "e.Position.x";
      case 16: return "e.has(Position)";
      case 17: return "(not " + expression(d) + ")";
      case 18: return "sum(x * y for x in a for y in b)";
      default: return "-" + expression(d);
    }
  }

  // Assignments, for loops and del all draw from these forms, whether or not the compiler accepts
  // each one there.
  std::string target() {
    switch (pick(0, 5)) {
      case 0: return name() + ", *" + name();
      case 1: return "(" + name() + ", " + name() + "), " + name();
      case 2: return name() + ".attr";
      case 3: return name() + "[" + expression(1) + "]";
      case 4: return "e.Position.y";
      default: return name();
    }
  }

  std::string block(int indent, int depth, bool in_loop, bool in_def) {
    std::string out;
    // At least one statement, since a block without a body would be a syntax error.
    const int count = pick(1, 3);
    for (int i = 0; i < count; ++i) out += statement(indent, depth, in_loop, in_def);
    return out;
  }

  std::string statement(int indent, int depth, bool in_loop, bool in_def) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const int inner = indent + 2;
    const int d = depth - 1;
    // At depth 0 only the one-line kinds 0 to 3 remain, so nesting ends. Modules start at depth 2,
    // which allows a compound statement inside another but no third level.
    const int kind = depth <= 0 ? pick(0, 3) : pick(0, 13);
    switch (kind) {
      case 0: return pad + target() + " = " + expression(2) + "\n";
      case 1: return pad + name() + " += " + expression(2) + "\n";
      case 2: return pad + expression(2) + "\n";
      case 3:
        // break and continue are written only inside a loop and return only inside a function;
        // elsewhere this kind becomes pass.
        if (in_loop && chance(50)) return pad + one_of<std::string>({"break", "continue"}) + "\n";
        if (in_def) return pad + "return " + expression(1) + "\n";
        return pad + "pass\n";
      case 4:
        return pad + "if " + expression(2) + ":\n" + block(inner, d, in_loop, in_def) + pad +
               "elif " + expression(1) + ":\n" + block(inner, d, in_loop, in_def) + pad +
               "else:\n" + block(inner, d, in_loop, in_def);
      case 5:
        // The else block gets the outer in_loop, because a break there belongs to the enclosing
        // loop and not to this one.
        return pad + "while " + expression(1) + ":\n" + block(inner, d, true, in_def) + pad +
               "else:\n" + block(inner, d, in_loop, in_def);
      case 6:
        return pad + "for " + target() + " in " + expression(1) + ":\n" +
               block(inner, d, true, in_def);
      case 7:
        // The body starts with in_loop false even inside a loop, as break can't leave a function.
        return pad + "def f" + std::to_string(pick(0, 3)) + "(a, b=" + expression(1) + "):\n" +
               block(inner, d, false, true);
      case 8: return pad + "assert " + expression(1) + ", " + expression(1) + "\n";
      case 9: return pad + "del " + target() + "\n";
      case 10:
        // h captures n before n is assigned again, so the variable has to be shared between the
        // two functions.
        return pad + "def g():\n" + pad + "  n = 1\n" + pad + "  def h():\n" + pad +
               "    return n + " + name() + "\n" + pad + "  n = 2\n" + pad + "  return h\n";
      case 11: return pad + "global " + name() + "\n";
      case 12: return pad + "s = f'{" + expression(1) + "}-{" + name() + ":{" + name() + "}}'\n";
      default: return pad + "x = [y for y in " + expression(2) + "]\n";
    }
  }

  std::mt19937 random_;
};

// A failed ASSERT returns only from this helper, so the calling loop goes on with its next source.
// The message holds the whole source because generated text is stored nowhere else.
void expect_sound(const std::string& source, const std::string& label) {
  testing::Package package;
  package.add("main", source);
  Program program = package.compile();
  for (const Diagnostic& d : program.diagnostics)
    ASSERT_FALSE(testing::is_verification_failure(d)) << label << ": " << d.text << "\n" << source;
}

TEST(CompilerFuzz, RandomProgramsVerify) {
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    Generator generator(seed);
    expect_sound(generator.module(), "seed " + std::to_string(seed));
  }
}

std::vector<std::string> test_sources() {
  std::vector<std::string> out;
  const std::filesystem::path dir = std::filesystem::path(KELTO_TEST_DATA_DIR) / "golden";
  // Without an error_code the iterator throws when the folder is missing, so the test fails
  // instead of passing over nothing.
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("compile_", 0) != 0 || entry.path().extension() != ".ks") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out.push_back(text.str());
  }
  return out;
}

TEST(CompilerFuzz, CutSourcesNeverBreakTheCompiler) {
  const std::vector<std::string> sources = test_sources();
  ASSERT_FALSE(sources.empty());
  // One engine serves all files, so the cuts a file gets also depend on the order in which the
  // folder lists them.
  std::mt19937 random(7);
  for (const std::string& source : sources) {
    // Every prefix at a line end, and random cuts inside lines.
    for (std::size_t at = source.find('\n'); at != std::string::npos;
         at = source.find('\n', at + 1))
      expect_sound(source.substr(0, at + 1), "prefix");
    for (int i = 0; i < 40; ++i) {
      // The end of the text is a valid place to cut: erase removes nothing there, and elsewhere it
      // stops at the end if fewer characters are left.
      const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, source.size())(random);
      const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 12)(random);
      std::string mutated = source;
      mutated.erase(cut, length);
      expect_sound(mutated, "cut");
    }
  }
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

std::string repeated(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// Long chains that the parser may turn into deep trees: the compiler walks
// them recursively and must stay within the thread's stack.
TEST(CompilerFuzz, LongChainsCompile) {
  // Gives, for instance, a sum of 20001 operands or an if with 20000 elif branches.
  const int n = 20000;
  const std::vector<std::string> sources = {
      "v = a" + repeated(" + a", n) + "\n",
      "v = a" + repeated(".b", n) + "\n",
      "v = f" + repeated("()", n) + "\n",
      "v = " + repeated("not ", n) + "a\n",
      "v = " + repeated("-", n) + "1\n",
      "v = a" + repeated(" if b else a", n) + "\n",
      "v = a" + repeated("[0]", n) + "\n",
      "v = a" + repeated(" < a", n) + "\n",
      "v = a" + repeated(" and a", n) + "\n",
      "if a:\n  pass\n" + repeated("elif a:\n  pass\n", n),
      "v = a" + repeated(" ** a", n) + "\n",
      "v = lambda: " + repeated("lambda: ", n) + "1\n",
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 40));
    expect_sound(source, "chain");
  }
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

// Token soup: the parser recovers from nearly every line, so the trees it
// hands over are full of missing parts.
TEST(CompilerFuzz, TokenSoupNeverBreaksTheCompiler) {
  // The line breaks come with different indents, so blocks open and close at random, and one
  // f-string is left broken inside its field.
  const std::vector<std::string> vocabulary = {
      "x", "e", "Position", ".", ",", ":", "=", "+=", "(", ")", "[", "]", "{", "}", "*", "**",
      "1", "2.5", "'s'", "f'{x}'", "f'{'", "lambda", "for", "in", "if", "else", "elif",
      "while", "def", "return", "del", "global", "import", "as", "not", "and", "<", "==",
      "break", "continue", "assert", "try", "pass", "component", "\n", "\n  ", "\n    ",
      "tune", "->", "@", "yield", "None", "True"};
  std::mt19937 random(11);
  for (int program = 0; program < 400; ++program) {
    std::string source;
    const int length = std::uniform_int_distribution<int>(1, 120)(random);
    for (int i = 0; i < length; ++i) {
      source += vocabulary[std::uniform_int_distribution<std::size_t>(0, vocabulary.size() - 1)(random)];
      // Keeps neighbouring tokens from merging. It also adds a column after a line break, so the
      // three kinds indent by at least 1, 3 and 5.
      source += ' ';
    }
    expect_sound(source + "\n", "soup");
  }
}

}  // namespace
}  // namespace kelto_script
