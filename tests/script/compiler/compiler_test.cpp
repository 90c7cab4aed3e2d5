// The compiler's package entry, name resolution, statements, expressions,
// targets and components, checked on the instructions it writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "script/compiler/verifier.h"
#include "tests/script/compiler/compiler_test_support.h"

namespace kelto_script {
namespace {

using testing::Package;
using testing::compile_one;
using testing::has_code;
using testing::listing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// Goes through module_functions because function indices also count the defs and lambdas of
// earlier modules. A module number out of range throws from at().
const FunctionCode& body(const Program& program, std::size_t module = 0) {
  return program.functions[program.module_functions.at(module)];
}

// Returns the first match, so of several lambdas it finds the one with the lowest index; tests
// that need a later one index functions directly.
const FunctionCode& function_named(const Program& program, std::string_view name) {
  for (const FunctionCode& f : program.functions)
    if (program.names[f.name] == name) return f;
  // A reference has to be returned even without a match. The failure is recorded and the caller
  // goes on with function 0, so the program must have at least one function.
  ADD_FAILURE() << "no function " << name;
  return program.functions[0];
}

TEST(CompilerEntry, OnlyModuleMainIsTheEntry) {
  Package package;
  Program p = compile_one(package, "main", "x = 1\n");
  EXPECT_TRUE(p.diagnostics.empty());
  EXPECT_EQ(p.entry_function, 0u);
  EXPECT_THAT(p.module_functions, ElementsAre(0u));
  EXPECT_EQ(body(p).param_count, 0);
  EXPECT_EQ(body(p).first_line, 1u);
  EXPECT_EQ(p.names[body(p).name], "main");
  EXPECT_EQ(p.names[body(p).module], "main");
}

// With no module called main, the one added last is run, here b.
TEST(CompilerEntry, WithoutMainTheLastModuleIsTheEntry) {
  Package package;
  package.add("a", "x = 1\n");
  package.add("b", "y = 2\n");
  Program p = package.compile();
  ASSERT_EQ(p.module_functions.size(), 2u);
  EXPECT_EQ(p.entry_function, p.module_functions[1]);
}

// The entry is chosen by the name main before position counts: player comes last but does not
// become the entry.
TEST(CompilerEntry, MainFirstStaysTheEntry) {
  Package package;
  package.add("main", "x = 1\n");
  package.add("player", "y = 2\n");
  Program p = package.compile();
  EXPECT_EQ(p.entry_function, 0u);
}

TEST(CompilerEntry, PackageWithoutTreesReportsTheVerifierError) {
  // The module has a name but a null tree, so no function is made and there is nothing for a
  // function index to point at. The package must come back with one diagnostic and not as an empty
  // program that looks successful.
  Package package;
  package.modules.push_back(PackageModule{"main", nullptr});
  Program p = package.compile();
  EXPECT_TRUE(p.functions.empty());
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].code, 43);
  EXPECT_EQ(p.diagnostics[0].text, "function index is out of range");
}

// Slots are handed out to parameters first, then to assigned names, then to temporaries. The chain
// p1 < p2 < 3 needs one temporary for its middle operand, which makes 2 + 1 + 1 = 4 slots.
TEST(CompilerEntry, FinishedFunctionsRecordSlotsAndStack) {
  Package package;
  Program p = compile_one(package, "main",
                          "def f(p1, p2):\n  local = p1 < p2 < 3\n  return local\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const FunctionCode& f = function_named(p, "f");
  EXPECT_EQ(f.param_count, 2);
  EXPECT_EQ(f.local_count, 4);
  std::vector<std::string> names;
  for (std::uint32_t n : f.local_names) names.push_back(p.names[n]);
  EXPECT_THAT(names, ElementsAre("p1", "p2", "local", "<temp>"));
  EXPECT_EQ(f.first_line, 1u);
  EXPECT_GE(f.max_stack, 1);
  EXPECT_EQ(body(p).max_stack, 1);  // even when the measured depth is 1 or 0
}

// enemy has no speed of its own, so its bare speed must not turn into enemy.speed. boss assigns
// one, so there the bare name means boss.speed. A builtin such as print keeps its plain name.
TEST(CompilerNames, ModuleGlobalsAreQualifiedAndSharedAcrossModules) {
  Package package;
  package.add("player", "speed = 3\n");
  package.add("enemy", "print(player.speed)\nprint(speed)\n");
  package.add("boss", "speed = 9\nprint(speed)\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  EXPECT_THAT(listing(p, body(p, 1)), Contains("load_global player.speed"));
  EXPECT_THAT(listing(p, body(p, 1)), Not(Contains("load_global enemy.speed")));
  EXPECT_THAT(listing(p, body(p, 2)), Contains("load_global boss.speed"));
  EXPECT_THAT(listing(p, body(p, 1)), Contains("load_global print"));
}

// Other top-level names get the module as a prefix, as in m.t. A builtin's name does not, whether
// an assignment or a def binds it.
TEST(CompilerNames, TopLevelBuiltinNamesStayBare) {
  Package package;
  Program p = compile_one(package, "m", "len = 3\ndef print(x):\n  pass\n");
  EXPECT_THAT(listing(p, body(p)), Contains("store_global len"));
  EXPECT_THAT(listing(p, body(p)), Contains("store_global print"));
}

// __name__ is compiled to a string constant: "__main__" for module main and the module's own name
// elsewhere. A parameter of that name takes precedence and is read from its slot.
TEST(CompilerNames, DunderNameIsTheModuleName) {
  Package package;
  package.add("main", "a = __name__\n");
  package.add("enemy", "b = __name__\ndef f(__name__):\n  return __name__\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  // A string constant holds an index into names and not the characters. A function without
  // load_const gives an empty string, which matches neither expected value.
  auto text_of_first_const = [&](const FunctionCode& f) {
    for (const auto& i : testing::instructions(f))
      if (i.op == Opcode::load_const) return p.names[p.constants[i.operand].text];
    return std::string();
  };
  EXPECT_EQ(text_of_first_const(body(p, 0)), "__main__");
  EXPECT_EQ(text_of_first_const(body(p, 1)), "enemy");
  EXPECT_THAT(listing(p, function_named(p, "f")), ElementsAre("load_local 0", "return", "return_nil"));
}

TEST(CompilerNames, LocalsGlobalsAndUpvalues) {
  Package package;
  Program p = compile_one(package, "m",
                          "score = 0\n"
                          "def a():\n  x = score\n  score = 1\n"
                          "def b():\n  global score\n  score = score + 1\n"
                          "def c(speed):\n  return lambda: speed\n");
  ASSERT_TRUE(p.diagnostics.empty());
  // The later assignment makes score a local of the whole function, so the first line reads slot 1
  // before anything is stored there and does not fall back to m.score. Slots follow the order of
  // binding: x is 0, score is 1.
  EXPECT_THAT(listing(p, function_named(p, "a")),
              ElementsAre("load_local 1", "store_local 0", "load_small_int 1", "store_local 1",
                          "return_nil"));
  // The global statement turns both the read and the write into accesses to m.score.
  EXPECT_THAT(listing(p, function_named(p, "b")),
              ElementsAre("load_global m.score", "load_small_int 1", "add",
                          "store_global m.score", "return_nil"));
  // The lambda ends in its return; the return_nil that closes the defs here is not added.
  EXPECT_THAT(listing(p, function_named(p, "<lambda>")), ElementsAre("load_upvalue 0", "return"));
  const auto c = listing(p, function_named(p, "c"));
  ASSERT_GE(c.size(), 2u);
  // The value to capture is pushed before the lambda is made.
  EXPECT_EQ(c[0], "load_local 0");
}

// The outer lambda does not use k itself but has to capture it, or it would have nothing to hand
// to the inner one.
TEST(CompilerNames, InnerLambdaCapturesThroughTheOuterOne) {
  Package package;
  Program p = compile_one(package, "m", "def f(k):\n  return lambda: lambda: k\n");
  ASSERT_TRUE(p.diagnostics.empty());
  // f, outer lambda, inner lambda: each lambda reads k as its upvalue 0.
  ASSERT_EQ(p.functions.size(), 4u);
  EXPECT_THAT(listing(p, p.functions[3]), ElementsAre("load_upvalue 0", "return"));
  // The operand names function 3 in its low bits and one capture in the top byte. The captured
  // value is the outer lambda's own upvalue 0, pushed just before.
  EXPECT_THAT(listing(p, p.functions[2]),
              ElementsAre("load_upvalue 0", "make_function " + std::to_string(3 | 1 << 24),
                          "return"));
}

// inner is made before count has a value, and walk captures itself before it exists. Both closures
// therefore need their captured value set again once the local has been stored.
TEST(CompilerNames, NestedDefRebindsCapturedLocals) {
  Package package;
  Program p = compile_one(package, "m",
                          "def outer():\n"
                          "  def inner():\n    return count\n"
                          "  count = 5\n"
                          "  def walk(n):\n    return walk(n - 1)\n"
                          "  return inner\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, function_named(p, "outer"));
  // inner is slot 0, count slot 1, walk slot 2.
  EXPECT_THAT(code, Contains("rebind_upvalue " + std::to_string(0 | 0 << 8 | 1 << 16)));
  // The operand packs the slot that holds the closure, the upvalue index << 8 and the source slot
  // << 16. For walk that is 2 | 0 | 2 << 16 = 131074, closure and source being the same slot; for
  // inner it is 65536, upvalue 0 from slot 1.
  EXPECT_THAT(code, Contains("rebind_upvalue " + std::to_string(2 | 0 << 8 | 2 << 16)));
}

// An attribute of world is one global with a dotted name, even though the module also assigns
// world itself. A parameter called world hides that, and the access becomes an ordinary load_attr.
TEST(CompilerNames, EngineAndPackageModuleAccess) {
  Package package;
  package.add("levels", "x = 0\n");
  package.add("main",
              "world = 1\nworld.spawn(3)\nlevels.x = 2\nworld.x = 2\n"
              "def f(world):\n  return world.spawn\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  const auto main = listing(p, body(p, 1));
  EXPECT_THAT(main, Contains("load_global world.spawn"));
  // Writing to another module's variable loads the module and stores an attribute on it, while
  // reading one is a single load_global such as levels.x.
  EXPECT_THAT(main, Contains("load_global levels"));
  EXPECT_THAT(main, Contains("store_attr x"));
  EXPECT_THAT(main, Contains("store_global world.x"));
  EXPECT_THAT(listing(p, function_named(p, "f")),
              ElementsAre("load_local 0", "load_attr spawn", "return", "return_nil"));
}

// The alias is resolved while compiling: lv.x becomes levels.x, so the instruction carries the
// module's real name.
TEST(CompilerNames, ImportAliasReadsTheModule) {
  Package package;
  package.add("levels", "x = 0\n");
  package.add("main", "import levels as lv\ny = lv.x\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  EXPECT_THAT(listing(p, body(p, 1)), Contains("load_global levels.x"));
}

// The value is computed once. With two targets one dup is enough: the first store uses up the copy
// and the last one the original, so the stack ends level. Targets are stored from left to right.
TEST(CompilerStatements, ChainedAssignmentCallsOnce) {
  Package package;
  Program p = compile_one(package, "m", "a = b = f()\n");
  EXPECT_THAT(listing(p, body(p)),
              ElementsAre("load_global m.f", "call 0", "dup", "store_global m.a",
                          "store_global m.b", "return_nil"));
}

// i() is called once to read the item and once more to store it, so its side effects happen twice
// in this statement.
TEST(CompilerStatements, AugmentedSubscriptEvaluatesTwice) {
  Package package;
  Program p = compile_one(package, "m", "x[i()] += 1\n");
  const auto code = listing(p, body(p));
  EXPECT_EQ(std::count(code.begin(), code.end(), "call 0"), 2);
}

// A running for loop keeps its iterator on the stack. break leaves without exhausting it and so
// must pop it first, or each round of the outer while would leave one more value behind.
TEST(CompilerStatements, BreakInForInsideWhilePopsTheIterator) {
  Package package;
  Program p = compile_one(package, "m",
                          "while True:\n  for x in xs:\n    break\n  else:\n    y = 1\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, body(p));
  // The loop variable's store is the last instruction before the code of break, so it serves as
  // the anchor.
  const auto brk = std::find(code.begin(), code.end(), "store_global m.x");
  ASSERT_NE(brk, code.end());
  EXPECT_EQ(*(brk + 1), "pop");
  // The space after "jump" matters: it rules out the conditional jumps, whose names start the same
  // way.
  EXPECT_EQ((brk + 2)->rfind("jump ", 0), 0u);
}

TEST(CompilerStatements, AssertWithMessageJumpsOverIt) {
  Package package;
  Program p = compile_one(package, "m", "assert ok, \"msg\"\n");
  // The jump skips the 4 bytes of load_const and assert_message, so the message is loaded when the
  // condition is false.
  EXPECT_THAT(listing(p, body(p)),
              ElementsAre("load_global m.ok", "jump_if_true 4", "load_const 0", "assert_message",
                          "return_nil"));
}

// del follows the scope of the name: a qualified global at module level, a slot number inside a
// function.
TEST(CompilerStatements, DelOfNames) {
  Package package;
  Program p = compile_one(package, "m", "x = 1\ndel x\ndef f():\n  y = 1\n  del y\n");
  ASSERT_TRUE(p.diagnostics.empty());
  EXPECT_THAT(listing(p, body(p)), Contains("delete_global m.x"));
  EXPECT_THAT(listing(p, function_named(p, "f")), Contains("delete_local 0"));
}

// x belongs to f, and h may not delete it from there. The statement is reported on its own line
// and leaves no instruction behind.
TEST(CompilerStatements, DelOfACapturedNameIsRefused) {
  Package package;
  Program p = compile_one(package, "m", "g = 1\ndef f():\n  x = 1\n  def h():\n    del x\n");
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].code, 43);
  EXPECT_EQ(p.diagnostics[0].text, "delete target");
  EXPECT_EQ(p.diagnostics[0].span.line, 5u);
  // Treating x as a global after the report would remove a different variable, so no function may
  // contain a delete_global.
  for (const FunctionCode& f : p.functions)
    EXPECT_THAT(listing(p, f), Not(Contains(::testing::StartsWith("delete_global"))));
}

// One refused statement does not stop the compiler, so raise is reported as well. The bodies of
// the try are dropped with it: x = 1 leaves no store, and the module just returns.
TEST(CompilerStatements, TryAndRaiseAreRefused) {
  Package package;
  Program p = compile_one(package, "m", "try:\n  x = 1\nexcept:\n  pass\nraise e\n");
  ASSERT_EQ(p.diagnostics.size(), 2u);
  EXPECT_EQ(p.diagnostics[0].code, 45);
  EXPECT_EQ(p.diagnostics[0].text, "try");
  EXPECT_EQ(p.diagnostics[1].text, "raise");
  EXPECT_THAT(listing(p, body(p)), ElementsAre("return_nil"));
}

// Two items make a vec2 and not a tuple, even when both are constants. Of the other forms, three
// constants fold into one table entry, while one name or no items are built at run time.
TEST(CompilerExpressions, TupleForms) {
  Package package;
  Program p = compile_one(package, "m", "t = (a, b)\nt = (a,)\nt = ()\nt = (1, 2, 3)\nt = (1, 2)\n");
  EXPECT_THAT(listing(p, body(p)),
              ElementsAre("load_global m.a", "load_global m.b", "build_vec2", "store_global m.t",
                          "load_global m.a", "build_tuple 1", "store_global m.t", "build_tuple 0",
                          "store_global m.t", "load_const 3", "store_global m.t",
                          "load_small_int 1", "load_small_int 2", "build_vec2",
                          "store_global m.t", "return_nil"));
  // 1, 2 and 3 take entries 0 to 2 and the tuple entry 3, listing its items by index. The later
  // (1, 2) is loaded as small integers and adds nothing.
  ASSERT_EQ(p.constants.size(), 4u);
  EXPECT_EQ(p.constants[3].kind, ConstantKind::tuple);
  EXPECT_THAT(p.constants[3].items, ElementsAre(0u, 1u, 2u));
}

// In Python 1, 1.0 and True compare equal, and so do 0.0 and -0.0. Sharing must therefore look at
// the kind and the sign of zero too, or a program would get the wrong one back. Module b repeats
// values from a and adds no entry.
TEST(CompilerExpressions, ConstantsAreSharedByValue) {
  Package package;
  package.add("a", "t = (1, 1.0, True)\nu = (0.0, -0.0, 0)\nv = 2.5\ns = 'print'\nprint(s)\n");
  package.add("b", "v = 2.5\ns = 'print'\nt = (1, 1.0, True)\n");
  Program p = package.compile();
  ASSERT_TRUE(p.diagnostics.empty());
  // 1, 1.0, True, tuple, 0.0, -0.0, 0, tuple, 2.5, 'print'
  EXPECT_EQ(p.constants.size(), 10u);
  // The text of the constant 'print' and the name of the global print share one entry.
  EXPECT_EQ(std::count(p.names.begin(), p.names.end(), "print"), 1);
}

// The name x keeps the first tuple from becoming a constant, so its three items are loaded and
// build_tuple stands at index 3. The second folds completely, double negation included.
TEST(CompilerExpressions, PartlyConstantTupleDoesNotFold) {
  Package package;
  Program p = compile_one(package, "m", "t = (1, x, 3)\nu = (-(-5), 0, 0)\n");
  EXPECT_THAT(listing(p, body(p))[3], "build_tuple 3");
  ASSERT_GE(p.constants.size(), 1u);
  // The 1 stays in the table although the tuple it was written in did not fold.
  EXPECT_EQ(p.constants[0].int_value, 1);
  EXPECT_EQ(p.constants.back().kind, ConstantKind::tuple);
}

// b is loaded once and kept in slot 0 for the second comparison. If a < b is false, the jump skips
// the 6 bytes of load_local, load_global and compare_lt and leaves that false value as the result.
TEST(CompilerExpressions, ComparisonChainKeepsTheMiddleInATemporary) {
  Package package;
  Program p = compile_one(package, "m", "r = a < b < c\n");
  EXPECT_THAT(listing(p, body(p)),
              ElementsAre("load_global m.a", "load_global m.b", "dup", "store_local 0",
                          "compare_lt", "jump_if_false_or_pop 6", "load_local 0",
                          "load_global m.c", "compare_lt", "store_global m.r", "return_nil"));
  // Temporaries need a slot even at module level, where named variables are globals.
  EXPECT_EQ(body(p).local_count, 1);
}

// A method called with positional arguments gets the combined call_method, whatever expression
// gives the object. That instruction carries a name and a count but no keywords, so obj.go(k=1)
// loads the attribute first. The operand of call_spread is 1 when a ** mapping is passed and 0
// otherwise.
TEST(CompilerExpressions, CallForms) {
  Package package;
  Program p = compile_one(package, "m",
                          "obj.move(1, 2)\nf(a, k=1)\nf(*xs)\nf(*a, **d)\n"
                          "(a if c else b).go()\nobj.go(k=1)\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, body(p));
  EXPECT_THAT(code, Contains("call_method move 2"));
  EXPECT_THAT(code, Contains("call_method go 0"));
  EXPECT_THAT(code, Contains("load_attr go"));
  EXPECT_THAT(code, Contains("call_spread 0"));
  EXPECT_THAT(code, Contains("call_spread 1"));
  EXPECT_THAT(code, Contains("list_extend 0"));
}

TEST(CompilerTargets, Unpacking) {
  Package package;
  Program p = compile_one(package, "m", "a, *rest, z = xs\n*head, z = xs\n(a, b), c = xs\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, body(p));
  // The low byte counts the targets before the star and the next byte those after it: a, *rest, z
  // gives 1 | 1 << 8 = 257, and *head, z gives 256.
  EXPECT_THAT(code, Contains("unpack_star " + std::to_string(1 | 1 << 8)));
  EXPECT_THAT(code, Contains("unpack_star " + std::to_string(0 | 1 << 8)));
  // (a, b), c is taken apart in two steps, the outer pair and then the inner one.
  EXPECT_EQ(std::count(code.begin(), code.end(), "unpack_sequence 2"), 2);
}

TEST(CompilerTargets, SecondStarIsReported) {
  Package package;
  package.add("m", "a, *b, *c = xs\n");
  std::vector<Diagnostic> parse = package.parse_diagnostics;
  Program p = package.compile();
  std::vector<std::string_view> texts;
  for (const Diagnostic& d : p.diagnostics) texts.push_back(d.text);
  // One mistake gives two reports, and their order is part of what is checked.
  EXPECT_THAT(texts, ElementsAre("multiple starred expressions in assignment", "assignment target"));
}

// Position is a declared component, so e.has(Position) is a direct test. p is an ordinary name, so
// e.has(p) stays a method call.
TEST(CompilerComponents, FieldAccessAndTests) {
  Package package;
  Program p = compile_one(package, "m",
                          "component Position:\n  x: float\n  y: float\n"
                          "a = e.Position.x\nb = e.Position\nc = e.has(Position)\nd = e.has(p)\n"
                          "e.Position.y = 3\n");
  ASSERT_TRUE(p.diagnostics.empty());
  const auto code = listing(p, body(p));
  EXPECT_THAT(code, Contains("load_field 0"));
  EXPECT_THAT(code, Contains("load_component 0"));
  EXPECT_THAT(code, Contains("has_component 0"));
  EXPECT_THAT(code, Contains("call_method has 1"));
  // The component index is in the low 16 bits and the field index above them, so y, the second
  // field of component 0, gives 65536.
  EXPECT_THAT(code, Contains("store_field " + std::to_string(0 | 1 << 16)));
}

// A list of lists and a dict without key and element types are refused, each report naming its
// field. The component is still laid out with the remaining fields, so c moves up to index 0.
TEST(CompilerComponents, FieldTypes) {
  Package package;
  Program p = compile_one(package, "m",
                          "component Bag:\n  a: list[list[int]]\n  b: dict\n"
                          "  c: dict[str, Vector2]\n  d: list[Color]\n");
  ASSERT_EQ(p.diagnostics.size(), 2u);
  EXPECT_EQ(p.diagnostics[0].code, 31);
  EXPECT_EQ(p.diagnostics[0].text, "a");
  EXPECT_EQ(p.diagnostics[1].text, "b");
  ASSERT_EQ(p.components.size(), 1u);
  ASSERT_EQ(p.components[0].fields.size(), 2u);
  const FieldLayout& c = p.components[0].fields[0];
  EXPECT_EQ(c.type, FieldType::dict);
  EXPECT_EQ(c.key_type, FieldType::string);
  EXPECT_EQ(c.element_type, FieldType::vector2);
  EXPECT_EQ(p.components[0].fields[1].element_type, FieldType::color);
}

// Assigning a dict to an attribute can define a component. Stats is left out because its two dicts
// disagree, Odd has a key that is no string, and the value in Loose is no constant. Mixed stays,
// since 1 and -2 are both integers, and Zed takes its fields from the dict held in base.
TEST(CompilerComponents, ImplicitComponents) {
  Package package;
  package.add("a", "base = {'hp': 3, 'name': 'x'}\ne.Stats = {'hp': 3, 'name': 'x'}\n"
                   "e.Zed = base\ne.Mixed = {'hp': 1}\n");
  package.add("b", "def f(e):\n  e.Stats = {'hp': 1.5}\n  e.Mixed = {'hp': -2}\n"
                   "  e.Odd = {1: 2}\n  e.Loose = {'a': x}\n");
  Program p = package.compile();
  std::vector<std::string> names;
  for (const ComponentLayout& c : p.components) names.push_back(p.names[c.name]);
  // The order is by name and not by first use: Zed is assigned before Mixed in module a.
  EXPECT_THAT(names, ElementsAre("Mixed", "Zed"));
  EXPECT_EQ(p.components[1].fields.size(), 2u);
  EXPECT_EQ(p.components[1].fields[1].type, FieldType::string);
  // The separate listing must find the same components and field names as the full compilation.
  auto listed = compile_components(package.modules, package.symbols);
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_THAT(listed["Zed"], ElementsAre("hp", "name"));
}

// BAD has its bounds the wrong way round and gets no layout, which leaves two. A tune without
// bounds whose value is True gets kind 1 and an upper end of 1.0.
TEST(CompilerTunes, SettingsBecomeTuneLayouts) {
  Package package;
  Program p = compile_one(package, "game",
                          "SPEED: tune(1, 6) = 2\nDEBUG: tune() = True\nBAD: tune(6, 1) = 2\n");
  ASSERT_EQ(p.tunes.size(), 2u);
  EXPECT_EQ(p.names[p.tunes[0].global_name], "game.SPEED");
  EXPECT_EQ(p.tunes[0].kind, 0);
  EXPECT_EQ(p.tunes[0].low, 1.0);
  EXPECT_EQ(p.tunes[0].high, 6.0);
  EXPECT_EQ(p.tunes[1].kind, 1);
  EXPECT_EQ(p.tunes[1].high, 1.0);
}

TEST(CompilerLines, NestedExpressionReplacesItsParentsRow) {
  Package package;
  Program p = compile_one(package, "m", "x = 1\n\ny = f(\n  2)\n");
  const FunctionCode& f = body(p);
  ASSERT_GE(f.lines.size(), 3u);
  // Offsets rise strictly, so one instruction cannot have two rows. When an inner expression
  // starts at the offset where its parent's row began, its position takes that row over.
  for (std::size_t i = 1; i < f.lines.size(); ++i) EXPECT_LT(f.lines[i - 1].offset, f.lines[i].offset);
  EXPECT_EQ(f.lines[0].line, 1u);
  EXPECT_EQ(f.lines.back().line, 4u);
}

// Puts the constructs that move the stack around into one function: break and continue in a for
// with an else, a return from inside that else, a filtered list comprehension and a dict
// comprehension that unpacks pairs.
TEST(CompilerVerification, EveryProgramHereVerifies) {
  Package clean;
  Program q = compile_one(clean, "main",
                          "def f(a, b=2):\n  for i in range(a):\n    if i > b:\n      break\n"
                          "    continue\n  else:\n    return [x * i for x in range(3) if x]\n"
                          "  return {k: v for k, v in a}\n");
  ASSERT_TRUE(q.diagnostics.empty());
  EXPECT_TRUE(verify_program(q).ok());
}

}  // namespace
}  // namespace kelto_script
