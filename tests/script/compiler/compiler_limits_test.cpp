// The compiler at the edges of the bytecode's operand sizes: every count and
// index past its limit becomes a diagnostic instead of wrapping, and the
// faults the compiler guards against (captured names in del, the outermost
// iterable of a comprehension, f-string field positions).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using testing::Package;
using testing::compile_one;
using testing::has_code;
using testing::listing;
using ::testing::ElementsAre;

// The separator goes between pieces and not after the last one, so repeat("1", 3, ", ") gives "1,
// 1, 1". A count of 0 gives an empty string.
std::string repeat(const std::string& piece, int count, const std::string& separator = "") {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += separator;
    out += piece;
  }
  return out;
}

// The separator can carry text that belongs to each item. numbered("p", 3, "=0, ") gives "p0=0,
// p1=0, p2", and the caller appends the final "=0" because nothing follows the last number.
std::string numbered(const std::string& prefix, int count, const std::string& separator) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += separator;
    out += prefix + std::to_string(i);
  }
  return out;
}

// A function with `count` named locals l0, l1, ...
std::string function_with_locals(int count) {
  // A count of 0 would leave the def without a body, so callers pass at least 1.
  std::string out = "def f():\n";
  for (int i = 0; i < count; ++i) out += "  l" + std::to_string(i) + " = 0\n";
  return out;
}

// Three sizes around the limit: 255 locals fit, 256 break the one-byte slot count, and 257 also
// bring a local whose index no longer fits a byte.
TEST(CompilerLimits, LocalSlots) {
  {
    Package package;
    Program p = compile_one(package, "m", function_with_locals(255));
    EXPECT_TRUE(p.diagnostics.empty());
    // Function 0 is the module body, so f is function 1.
    EXPECT_EQ(p.functions[1].local_count, 255);
  }
  {
    // The slot count of a function is one byte, so 256 slots cannot be told.
    Package package;
    Program p = compile_one(package, "m", function_with_locals(256));
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 38);
  }
  {
    Package package;
    Program p = compile_one(package, "m", function_with_locals(257));
    // At least one is asked for, not exactly one, because what follows the first report is left
    // open here.
    ASSERT_GE(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 38);
    // l256 is the 257th local. Its index 256 is the first past 255, so the report names that
    // variable.
    EXPECT_EQ(p.diagnostics[0].text, "l256");
  }
}

// Each parameter has a default, so defaults and local slots reach 256 together. Both limits are
// reported under code 38, which is why the text has to be checked as well.
TEST(CompilerLimits, DefaultsOfALambda) {
  const std::string params255 = numbered("p", 255, "=0, ") + "=0";
  const std::string params256 = numbered("p", 256, "=0, ") + "=0";
  {
    Package package;
    Program p = compile_one(package, "m", "f = lambda " + params255 + ": 0\n");
    // Rules out code 38 alone; diagnostics with other codes would not fail this half.
    EXPECT_FALSE(has_code(p.diagnostics, 38));
  }
  {
    Package package;
    Program p = compile_one(package, "m", "f = lambda " + params256 + ": 0\n");
    ASSERT_TRUE(has_code(p.diagnostics, 38));
    // A report of code 38 could come from the 256 slots alone, so the loop looks for the one whose
    // text speaks of defaults.
    bool named = false;
    for (const Diagnostic& d : p.diagnostics)
      named = named || d.text == "function has too many defaults or captures";
    EXPECT_TRUE(named);
  }
}

// The limit of 255 holds for positional arguments, keyword arguments and method calls alike, and
// each overrun must give a single report of code 41.
TEST(CompilerLimits, ArgumentCounts) {
  const std::string args255 = repeat("1", 255, ", ");
  const std::string args256 = repeat("1", 256, ", ");
  const std::string keywords256 = numbered("k", 256, "=1, ") + "=1";
  {
    Package package;
    Program p = compile_one(package, "m", "f(" + args255 + ")\n");
    EXPECT_TRUE(p.diagnostics.empty());
  }
  // Each call overruns in one way: 256 positional arguments, 256 keywords with distinct names,
  // then 256 arguments to a method.
  for (const std::string& call : {"f(" + args256 + ")\n", "f(" + keywords256 + ")\n",
                                  "o.m(" + args256 + ")\n"}) {
    Package package;
    Program p = compile_one(package, "m", call);
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 41);
  }
}

TEST(CompilerLimits, BranchOffsets) {
  // Inside a function `y = 1` is 4 bytes and `y = x` 5 bytes, so the
  // jump over the body spans exactly the body's size.
  auto body = [](int small, int large) {
    // The if has no else, so the conditional jump crosses the assignments and nothing more. y is a
    // local of f and x is a global, which makes the two lines differ in size and lets the test hit
    // an odd byte count.
    return "def f(c):\n  if c:\n" + repeat("    y = 1\n", small) + repeat("    y = x\n", large);
  };
  {
    Package package;
    // 8188 * 4 + 3 * 5 = 32767, the largest distance a signed 16-bit offset can hold.
    Program p = compile_one(package, "m", body(8188, 3));  // 32767 bytes
    EXPECT_TRUE(p.diagnostics.empty());
    EXPECT_TRUE(verify_program(p).ok());
  }
  {
    Package package;
    // 8192 * 4 = 32768, one byte too far.
    Program p = compile_one(package, "m", body(8192, 0));  // 32768 bytes
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 40);
    EXPECT_EQ(p.diagnostics[0].span.line, 2u);
  }
}

// The table holds 65536 entries, so index 65535 is the last usable one. A value already stored
// must stay usable once the table is full.
TEST(CompilerLimits, ConstantTableFillsAt65536) {
  std::string source;
  // The literals run from 1000 to 66535, all different, and each takes an entry of its own. Very
  // small integers would not do, since they can be loaded by load_small_int without the table.
  for (int i = 0; i < 65536; ++i) source += "f(" + std::to_string(1000 + i) + ")\n";
  {
    Package package;
    Program p = compile_one(package, "m", source);
    EXPECT_TRUE(p.diagnostics.empty());
    EXPECT_EQ(p.constants.size(), 65536u);
  }
  {
    Package package;
    // 99999999 is new and finds no room, while 1000 is found in the table again. That is why one
    // report is expected and not two.
    Program p = compile_one(package, "m", source + "f(99999999)\nf(1000)\n");
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 39);
    EXPECT_EQ(p.diagnostics[0].span.line, 65537u);
    EXPECT_EQ(p.constants.size(), 65536u);
  }
}

TEST(CompilerLimits, NamesBeyond65536AreReported) {
  std::string source;
  // v0 to v65539 are 65540 different names, at least four more than a 16-bit index can reach.
  for (int i = 0; i < 65540; ++i) source += "v" + std::to_string(i) + " = 0\n";
  Package package;
  Program p = compile_one(package, "m", source);
  ASSERT_FALSE(p.diagnostics.empty());
  for (const Diagnostic& d : p.diagnostics) EXPECT_EQ(d.code, 39);
  // Unlike the constant table, which stops at 65536 entries, the name table goes on growing after
  // the limit is reported.
  EXPECT_GT(p.names.size(), 65536u);
}

// The counts before and after a star are limited separately, each to 255. The starred target
// itself does not count, so 255 names plus *r still compile.
TEST(CompilerLimits, UnpackCounts) {
  const std::string targets255 = numbered("a", 255, ", ");
  const std::string targets256 = numbered("a", 256, ", ");
  {
    Package package;
    Program p = compile_one(package, "m", targets255 + " = xs\n" + targets255 + ", *r = xs\n");
    EXPECT_TRUE(p.diagnostics.empty());
  }
  // 256 targets without a star, before a star and after a star; all three end in the same report.
  for (const std::string& line :
       {targets256 + " = xs\n", targets256 + ", *r = xs\n", "*r, " + targets256 + " = xs\n"}) {
    Package package;
    Program p = compile_one(package, "m", line);
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 43);
    EXPECT_EQ(p.diagnostics[0].text, "unpacking into more than 255 targets");
  }
}

TEST(CompilerLimits, DisplaysPastTheItemCountSayTheyAreTooLong) {
  for (const char* open_close : {"[]", "()", "{}"}) {
    SCOPED_TRACE(open_close);
    Package package;
    // The items are a name and not a literal, so the tuple cannot be folded into one constant and
    // really has 65536 items to build. Inside braces the bare items make a set.
    Program p = compile_one(package, "m", "v = " + std::string(1, open_close[0]) +
                                               repeat("x", 65536, ", ") + open_close[1] + "\n");
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, diagnostic_code::display_too_long);
    EXPECT_EQ(diagnostic_message_english(p.diagnostics[0].code, p.diagnostics[0].text),
              "This display is too long: a list, tuple, set or dict written out holds at most "
              "65535 items.");
  }
  // One item fewer is accepted, which fixes the limit at 65535 exactly; this side is tried with a
  // list.
  Package package;
  EXPECT_TRUE(compile_one(package, "m", "v = [" + repeat("x", 65535, ", ") + "]\n").diagnostics.empty());
}

TEST(CompilerLimits, ComprehensionClauseDepth) {
  {
    Package package;
    // The clauses all bind the same x, so what grows is the depth of the nesting and not the
    // number of different loop variables.
    Program p = compile_one(package, "m", "v = [x " + repeat("for x in a", 255, " ") + "]\n");
    EXPECT_TRUE(p.diagnostics.empty());
  }
  {
    Package package;
    Program p = compile_one(package, "m", "v = [x " + repeat("for x in a", 256, " ") + "]\n");
    ASSERT_EQ(p.diagnostics.size(), 1u);
    EXPECT_EQ(p.diagnostics[0].code, 43);
  }
}

TEST(CompilerLimits, LongFStringJoinsInPieces) {
  Package package;
  // The 40000 fields and the 40000 dashes between them make 80000 parts, more than the 65535 items
  // a display may hold, and yet the string must compile without a report and verify.
  Program p = compile_one(package, "m", "v = f'" + repeat("{x}-", 40000) + "'\n");
  EXPECT_TRUE(p.diagnostics.empty());
  EXPECT_TRUE(verify_program(p).ok());
}

TEST(CompilerFaults, OutermostIterableReadsTheEnclosingScope) {
  Package package;
  Program p = compile_one(package, "m", "def f(x):\n  return [x for x in x]\n");
  ASSERT_TRUE(p.diagnostics.empty());
  // Slot 0 is the parameter and slot 1 the comprehension's own x, so the iterable must be loaded
  // before slot 1 is first stored. Offsets count bytes from the end of the jump: 9 leaves the loop
  // past its closing jump, and -12 goes back over those 9 bytes and the 3 of for_iter_next. The
  // closing return_nil is written even after an explicit return.
  EXPECT_THAT(listing(p, p.functions[1]),
              ElementsAre("build_list 0", "load_local 0", "get_iter", "for_iter_next 9",
                          "store_local 1", "load_local 1", "list_append 1", "jump -12", "return",
                          "return_nil"));
}

TEST(CompilerFaults, InnerIterablesSeeTheLoopVariables) {
  Package package;
  Program p = compile_one(package, "m", "def f(x):\n  return [y for x in x for y in x]\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, p.functions[1]);
  // x is the parameter for the outer iterable and the temporary (slot 1) for
  // the inner one.
  EXPECT_EQ(code[1], "load_local 0");
  // Index 5 follows build_list, load_local 0, get_iter, for_iter_next and store_local 1, so it is
  // the load of the inner iterable.
  EXPECT_EQ(code[5], "load_local 1");
}

TEST(CompilerFaults, FStringFieldsCarryTheirModulePosition) {
  Package package;
  Program p = compile_one(package, "m",
                          "x = 1\ns = f'a{x}b {y!r}'\nt = rf\"\"\"one\n  {z}\"\"\"\n");
  ASSERT_TRUE(p.diagnostics.empty());
  std::vector<std::string> rows;
  for (const LineEntry& row : p.functions[0].lines)
    rows.push_back(std::to_string(row.line) + ":" + std::to_string(row.column));
  // x at 2:9, y at 2:14, z on the f-string's second line at column 4.
  EXPECT_THAT(rows, ::testing::IsSupersetOf({"2:9", "2:14", "4:4"}));
}

TEST(CompilerFaults, FieldErrorsPointIntoTheFString) {
  Package package;
  Program p = compile_one(package, "m", "\n  \nv = f'{(*a, b)}'\n");
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].code, 43);
  EXPECT_EQ(p.diagnostics[0].span.line, 3u);
  EXPECT_EQ(p.diagnostics[0].span.column, 9u);
  EXPECT_EQ(p.diagnostics[0].span.offset, 12u);
}

// A module that defines a builtin's name stores it under the bare name instead of player.print.
// The other module's plain print therefore reads the same global and gets the new function.
TEST(CompilerFaults, BuiltinNamesBoundByAModuleAreOneGlobal) {
  Package package;
  package.add("player", "def print(x):\n  return x\n");
  package.add("main", "print(1)\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  EXPECT_THAT(listing(p, p.functions[p.module_functions[0]]),
              ::testing::Contains("store_global print"));
  EXPECT_EQ(listing(p, p.functions[p.module_functions[1]])[0], "load_global print");
}

}  // namespace
}  // namespace kelto_script

namespace kelto_script {
namespace {

// Each "{x:" opens a field inside the format specification of the one before, so 5001 fields are
// nested. The compiler has to stop with a single report of code 42 and not one for each level.
TEST(CompilerLimits, DeeplyNestedFormatSpecifications) {
  std::string fields;
  for (int i = 0; i < 5000; ++i) fields += "{x:";
  fields += "{x}";
  for (int i = 0; i < 5000; ++i) fields += "}";
  testing::Package package;
  Program p = testing::compile_one(package, "m", "v = f'" + fields + "'\n");
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].code, 42);
}

}  // namespace
}  // namespace kelto_script
