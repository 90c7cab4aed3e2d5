// Module interface extraction: docstrings, public functions and their
// signatures, declared components, tune() settings with labels, and the code
// walk's engine uses, storage keys and inferred components.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "script/checker/module_interface.h"
#include "tests/script/small_stack.h"
#include "tests/script/syntax/parser_test_support.h"

namespace kelto_script {
namespace {

using Strings = std::vector<std::string>;

// Checks what extract_interface() takes from a module by parsing short scripts and comparing the
// record's parts. Most tests go through extract(), which demands a parse without diagnostics; a
// few call the parser directly to control the source text, the lifetime of the tree or the stack.
// Tables of cases cover the walk over the code, with components flattened to one line of text so
// that a whole list can be compared at once. Many rows fix simple scope and binding rules that
// differ from a full evaluation of the script, so they define the behaviour a change has to keep.
ModuleInterface extract(std::string_view source) {
  auto parsed = testing::parse_text(source);
  EXPECT_TRUE(parsed->result.diagnostics.empty()) << source;
  EXPECT_NE(parsed->result.module, nullptr);
  return extract_interface(parsed->result.module, parsed->source, *parsed->symbols);
}

// Gives one line per component, such as Health: hp=int max=float. A component without fields ends
// at the colon, with no space after it.
std::string fields_text(const ModuleInterface::Component& component) {
  std::string out = component.name + ":";
  for (const ModuleInterface::Field& field : component.fields) out += " " + field.name + "=" + field.type;
  return out;
}

Strings components_text(const ModuleInterface& interface) {
  Strings out;
  for (const auto& component : interface.components) out.push_back(fields_text(component));
  return out;
}

TEST(ModuleInterface, NullOrEmptyModuleGivesTheEmptyRecord) {
  SymbolTable symbols;
  // The third source holds just blank lines and a comment. It still yields a module, but one
  // without statements, and must give the same empty record as a null module.
  for (const ModuleInterface& interface :
       {extract_interface(nullptr, "", symbols), extract(""), extract("\n\n# nothing\n")}) {
    EXPECT_EQ(interface.doc, "");
    EXPECT_TRUE(interface.functions.empty());
    EXPECT_TRUE(interface.components.empty());
    EXPECT_TRUE(interface.settings.empty());
    EXPECT_TRUE(interface.storage.empty());
    EXPECT_TRUE(interface.uses.empty());
  }
}

TEST(ModuleInterface, CleansDocstrings) {
  struct Case {
    std::string_view text, cleaned;
  };
  // The first line is stripped by itself; the later lines lose the indent they share, and blank
  // lines do not count towards it. With later lines indented by 4 and 1, just 1 is removed, so b
  // keeps three spaces. Blank lines at both ends go, those in the middle stay but are emptied.
  const Case cases[] = {
      {"\n    Moves the hero.\n\n      dx: pixels\n    ", "Moves the hero.\n\n  dx: pixels"},
      {"One line.   ", "One line."},
      {" \t  \t ", ""},
      {"", ""},
      {"\n\n", ""},
      {"First.\n    Second.\n      Third.", "First.\nSecond.\n  Third."},
      {"  First.\r\n    Second.\r\n", "First.\nSecond."},
      {"a\n\tb\n\t\tc", "a\nb\n\tc"},
      {"a\n    b\n  \n    c", "a\nb\n\nc"},
      {"a\n    b\n x", "a\n   b\nx"},
      // Lines of a file saved with CR LF: a blank line's CR is no text.
      {"a\r\n    b\r\n\r\n      c\r\n", "a\nb\n\n  c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(clean_docstring(c.text), c.cleaned);
  }
}

TEST(ModuleInterface, ModuleAndFunctionDocstrings) {
  const ModuleInterface interface = extract(
      "\"\"\"\n    Moves the hero.\n\n      dx: pixels\n    \"\"\"\n"
      "def jump():\n    \"\"\"Starts a jump.\n    Returns False in mid-air.\n    \"\"\"\n    pass\n"
      "def land():\n    pass\n");
  EXPECT_EQ(interface.doc, "Moves the hero.\n\n  dx: pixels");
  ASSERT_EQ(interface.functions.size(), 2u);
  EXPECT_EQ(interface.functions[0].doc, "Starts a jump.\nReturns False in mid-air.");
  EXPECT_EQ(interface.functions[1].doc, "");
}

TEST(ModuleInterface, PublicTopLevelFunctionsWithSignatures) {
  // Functions nested in another function or in an if block are left out, as are names with a
  // leading underscore. A name defined twice is listed twice. Annotations and defaults keep their
  // source text, so the two spaces in [1,  2] survive, but the spacing around the equals sign is
  // set anew: n = 3 becomes n=3, and with an annotation it is spaced.
  const ModuleInterface interface = extract(
      "def jump(e, dx: float, dy=0, power: float = 1.5) -> bool:\n    pass\n"
      "def update():\n    def inner():\n        pass\n"
      "def _step():\n    pass\n"
      "def f(msg=\"hi\", n = 3):\n    pass\n"
      "def area(w: int, h: int) -> int:\n    pass\n"
      "def update():\n    pass\n"
      "if True:\n    def hidden():\n        pass\n"
      "def g(a: list[int] = [1,  2], b = {}) -> dict[str, int]:\n    pass\n");
  Strings signatures;
  for (const auto& function : interface.functions) signatures.push_back(function.name + " " + function.signature);
  EXPECT_EQ(signatures, (Strings{
                            "jump jump(e, dx: float, dy=0, power: float = 1.5) -> bool",
                            "update update()",
                            "f f(msg=\"hi\", n=3)",
                            "area area(w: int, h: int) -> int",
                            "update update()",
                            "g g(a: list[int] = [1,  2], b={}) -> dict[str, int]",
                        }));
}

TEST(ModuleInterface, DeclaredComponentsKeepAnnotationsAsWritten) {
  // A field's default is not part of its type text, and extra spaces before the annotation are
  // dropped.
  const ModuleInterface interface = extract(
      "component Pos:\n    x: float\n    y: float = 0\n"
      "component Bag:\n    items: list[int]\n    owner:  Entity\n");
  EXPECT_EQ(components_text(interface), (Strings{"Pos: x=float y=float", "Bag: items=list[int] owner=Entity"}));
}

TEST(ModuleInterface, SettingsFromTuneLines) {
  const ModuleInterface interface = extract(
      "SPEED: tune(1, 6) = 2  # Player speed\n"
      "MUSIC: tune() = True\n"
      "NO_ANNOTATION = tune(1, 6)\n"
      "GRAVITY: tune(0.1, 1, step=0.1) = 0.3\t#\t Pull of gravity \t\r\n"
      "LOW: tune(-10, 0) = -5 #\n"
      "def f():\n    INSIDE: tune(1, 2) = 1\n"
      "BAD: tune(6, 1) = 2  # limits the wrong way round\n");
  // SPEED, MUSIC, GRAVITY and LOW remain. NO_ANNOTATION calls tune as a value, INSIDE is not at
  // the top level, and BAD has a minimum above its maximum.
  ASSERT_EQ(interface.settings.size(), 4u);
  const auto& speed = interface.settings[0];
  EXPECT_EQ(speed.name, "SPEED");
  EXPECT_EQ(speed.kind, ModuleInterface::SettingKind::Number);
  EXPECT_EQ(speed.min, 1);
  EXPECT_EQ(speed.max, 6);
  // The line gives no step, so this is the fallback of 1.
  EXPECT_EQ(speed.step, 1);
  EXPECT_TRUE(speed.default_value.is_int());
  EXPECT_EQ(speed.default_value.as_int(), 2);
  // The label is the text of the comment on the same line, without the spaces, tabs and carriage
  // return around it; a bare # gives an empty label.
  EXPECT_EQ(speed.label, "Player speed");
  const auto& music = interface.settings[1];
  EXPECT_EQ(music.kind, ModuleInterface::SettingKind::Switch);
  // A tune() without limits has none to store, so a switch gets the fixed range 0 to 1 with step
  // 1.
  EXPECT_EQ(music.min, 0);
  EXPECT_EQ(music.max, 1);
  EXPECT_EQ(music.step, 1);
  EXPECT_TRUE(music.default_value.is_bool());
  EXPECT_TRUE(music.default_value.as_bool());
  EXPECT_EQ(music.label, "");
  const auto& gravity = interface.settings[2];
  // Exact comparison holds here because the script's 0.1 and the C++ literal must be parsed to the
  // same double.
  EXPECT_EQ(gravity.min, 0.1);
  EXPECT_EQ(gravity.step, 0.1);
  EXPECT_TRUE(gravity.default_value.is_float());
  EXPECT_EQ(gravity.default_value.as_float(), 0.3);
  EXPECT_EQ(gravity.label, "Pull of gravity");
  EXPECT_EQ(interface.settings[3].default_value.as_int(), -5);
  EXPECT_EQ(interface.settings[3].label, "");
}

TEST(ModuleInterface, SettingWithoutValueIsNoSetting) {
  // Uses the parser directly, as extract() would also require that there are no diagnostics.
  auto parsed = testing::parse_text("SPEED: tune(1, 6)\n");
  const ModuleInterface interface = extract_interface(parsed->result.module, parsed->source, *parsed->symbols);
  EXPECT_TRUE(interface.settings.empty());
}

TEST(ModuleInterface, LabelIsEmptyWhenTheSourceIsShorterThanTheTree) {
  auto parsed = testing::parse_text("SPEED: tune(1, 6) = 2  # Player speed\n");
  // The view ends after SPEED: tun, while the tree's positions refer to the full line. The setting
  // itself must still come from the tree, and the search for a label must stay within the ten
  // characters.
  const ModuleInterface interface =
      extract_interface(parsed->result.module, std::string_view(parsed->source).substr(0, 10), *parsed->symbols);
  ASSERT_EQ(interface.settings.size(), 1u);
  EXPECT_EQ(interface.settings[0].label, "");
}

// Both lists are expected sorted and without duplicates, whatever the order in the source.
struct WalkCase {
  std::string_view source;
  Strings uses;
  Strings storage;
};

template <std::size_t N>
void expect_walks(const WalkCase (&cases)[N]) {
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    const ModuleInterface interface = extract(c.source);
    EXPECT_EQ(interface.uses, c.uses);
    EXPECT_EQ(interface.storage, c.storage);
  }
}

TEST(ModuleInterfaceWalk, EngineUsesFollowScopesAndTopLevelNames) {
  // A name bound anywhere in a function, by assignment, loop, parameter, unpacking or inner def,
  // hides the engine module in that whole function; a top-level binding hides it in the whole
  // module. Parameter defaults are looked up outside the function. The recorded name includes the
  // member when it is a known one, as in world.get, and is otherwise just the module, as for
  // world.player.x. Expressions inside f-strings are not walked, and the name after except ... as
  // does not bind.
  const WalkCase cases[] = {
      {"def update():\n    world = 3\n    world.x\n", {}, {}},
      {"world.x\n", {"world"}, {}},
      {"world.player.x = 1\n", {"world"}, {}},
      {"draw = None\ndef f():\n    draw.rect(1, 2, 3, 4)\ndraw.rect(1, 2, 3, 4)\n", {}, {}},
      {"def f(r=random.random()):\n    pass\n", {"random.random"}, {}},
      {"def g(random):\n    random.random()\n", {}, {}},
      {"def g():\n    for random in x:\n        random.seed(1)\n", {}, {}},
      {"def g():\n    random += 1\n    random.seed(1)\n", {}, {}},
      {"def g():\n    (a, [random, *rest]) = x\n    random.seed(1)\n", {}, {}},
      {"def g():\n    def random():\n        pass\n    random.seed(1)\n", {}, {}},
      // A comprehension's variable binds nothing, so its target is the engine's name too.
      {"def g():\n    [random for random in x]\n    random.seed(1)\n", {"random", "random.seed"}, {}},
      {"def g():\n    f = lambda: random.seed(1)\n", {"random.seed"}, {}},
      {"f = lambda random: random.seed(1)\n", {}, {}},
      {"Vector2(1, 2)\nlog(\"x\")\ninput.keyboard.space.pressed\n",
       {"Vector2", "input.keyboard", "log"}, {}},
      {"math.pi\nmath.floor(2.5)\nmath.nothing\nstruct.pack(\"i\", 1)\n",
       {"math", "math.floor", "math.pi", "struct.pack"}, {}},
      {"e: Entity = world.get(\"hero\")\nInput.x\n", {"Input", "world.get"}, {}},
      {"f\"{world.x}\"\n", {}, {}},
      {"items[0].world\nf().draw\n", {}, {}},
      {"world.spawn().draw.rect\n", {"world.spawn"}, {}},
      {"import world\n", {}, {}},
      {"def f():\n    global draw\n    draw = 1\n    draw.rect()\n", {}, {}},
      {"def f():\n    try:\n        pass\n    except Exception as draw:\n        draw.rect()\n", {"draw.rect"}, {}},
  };
  expect_walks(cases);
}

TEST(ModuleInterfaceWalk, StorageKeysFromLiteralsAndStringConstants) {
  // A key comes from the first positional argument, either a string literal or a top-level name
  // that was given a string. For such a name the last string wins, so a, 3, b, 4 gives b, and a
  // parameter of the same name does not hide it. Computed keys and keyword arguments give no key,
  // though the call still counts as a use. If storage itself is rebound, neither is recorded.
  const WalkCase cases[] = {
      {"storage.save(\"best\", score)\n", {"storage.save"}, {"best"}},
      {"KEY = \"best\"\nstorage.load(KEY)\n", {"storage.load"}, {"best"}},
      {"KEY = \"a\"\nKEY = 3\nKEY = \"b\"\nKEY = 4\nstorage.has(KEY)\n", {"storage.has"}, {"b"}},
      {"KEY = \"best\"\ndef f(KEY):\n    storage.load(KEY)\n", {"storage.load"}, {"best"}},
      {"storage.load(prefix + \"x\")\n", {"storage.load"}, {}},
      {"KEY = \"best\"\nstorage.save(key=KEY)\n", {"storage.save"}, {}},
      {"storage.clear()\n", {"storage.clear"}, {}},
      {"storage.delete(\"z\")\nstorage.save(\"a\", 1)\nstorage.save(\"z\", 2)\n",
       {"storage.delete", "storage.save"}, {"a", "z"}},
      {"storage = {}\nstorage.save(\"best\", 1)\n", {}, {}},
      {"def f(storage):\n    storage.save(\"best\", 1)\n", {}, {}},
      {"storage.later.save(\"deep\", 1)\n", {"storage"}, {"deep"}},
      {"storage(\"x\")\n", {"storage"}, {}},
  };
  expect_walks(cases);
}

TEST(ModuleInterfaceWalk, UsesAreSortedAndDistinct) {
  const ModuleInterface interface = extract(
      "world.x\ndraw.rect(1, 2, 3, 4)\nstorage.save(\"k\", Vector2(1, 2))\ndraw.rect(0, 0, 1, 1)\nworld.y\n");
  // The order is by character code, which puts the capital V before the lowercase names. The two
  // calls of draw.rect and the two reads of world leave one entry each.
  EXPECT_EQ(interface.uses, (Strings{"Vector2", "draw.rect", "storage.save", "world"}));
}

TEST(ModuleInterfaceWalk, InfersComponentsFromDictionaryLiterals) {
  struct Case {
    std::string_view source;
    Strings components;
  };
  // Field types are merged over all assignments to the same component name. A value of unknown
  // type, such as x or None, adds nothing, but two different known types make the field any, even
  // int with float, and it stays any afterwards. Keys that are not strings are skipped, and a
  // dictionary without usable keys gives no component. A top-level name holding a dictionary is
  // followed, even if it is later reassigned. A declared component keeps its own fields.
  const Case cases[] = {
      {"e.Health = {\"hp\": 3, \"max\": 3.0, \"name\": \"orc\", \"alive\": not dead, "
       "\"pos\": Vector2(1, 2), \"tags\": [], \"speed\": -2}\n",
       {"Health: hp=int max=float name=str alive=bool pos=Vector2 tags=list speed=int"}},
      {"e.Health = {\"hp\": 3}\nother.Health = {\"hp\": 2.5}\n", {"Health: hp=any"}},
      {"e.Health = {\"hp\": 3}\nother.Health = {\"hp\": x}\n", {"Health: hp=int"}},
      {"e.Health = {\"hp\": x}\nother.Health = {\"hp\": 2.5}\nthird.Health = {\"hp\": 1}\n",
       {"Health: hp=any"}},
      {"e.Health = {\"hp\": None}\nother.Health = {\"hp\": True}\n", {"Health: hp=bool"}},
      {"a.b.Health = {\"hp\": 1}\n", {}},
      {"e.Health = make()\n", {}},
      {"e.Tag = {}\n", {}},
      {"e.Tag = {1: 2, **more}\n", {}},
      {"e.Mixed = {1: 2, \"x\": f\"{y}\", \"d\": {}, \"s\": {1}, \"t\": (1,), \"c\": Color(1, 2, 3)}\n",
       {"Mixed: x=str d=dict s=any t=any c=Color"}},
      {"e.Pos = {\"x\": 1}\ncomponent Pos:\n    x: float\n", {"Pos: x=float"}},
      {"START = {\"x\": 0}\ne.Spot = START\n", {"Spot: x=int"}},
      {"START = {\"x\": 0}\nSTART = 5\ne.Spot = START\n", {"Spot: x=int"}},
      {"def f(START):\n    e.Spot = START\nSTART = {\"x\": 0}\n", {"Spot: x=int"}},
      {"e.A = f.B = {\"v\": -1.5, \"w\": +2, \"n\": not 0, \"k\": int(x), \"z\": zip(a)}\n",
       {"A: v=float w=int n=bool k=int z=any", "B: v=float w=int n=bool k=int z=any"}},
      {"e.Twice = {\"a\": 1, \"a\": \"x\"}\n", {"Twice: a=any"}},
      {"def f():\n    e.Inner = {\"a\": []}\n    g = lambda: 0\n", {"Inner: a=list"}},
      {"e[0].Health = {\"hp\": 1}\nf().Health = {\"hp\": 1}\n", {"Health: hp=int"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source));
    EXPECT_EQ(components_text(extract(c.source)), c.components);
  }
}

TEST(ModuleInterfaceWalk, DeclaredComponentsComeBeforeInferredOnes) {
  const ModuleInterface interface = extract(
      "e.Health = {\"hp\": 1}\ncomponent Hero:\n    speed: float\ne.Armor = {\"def\": 2}\ncomponent Tag:\n    pass\n");
  // Declared components come first in source order, then the inferred ones in the order they first
  // appear: Health before Armor, so the list is not sorted by name.
  EXPECT_EQ(components_text(interface), (Strings{"Hero: speed=float", "Tag:", "Health: hp=int", "Armor: def=int"}));
}

TEST(ModuleInterfaceWalk, RecordOutlivesTreeAndSymbols) {
  ModuleInterface interface;
  {
    auto parsed = testing::parse_text("\"\"\"Doc.\"\"\"\ndef f(a=1):\n    pass\nS: tune() = False  # On\nworld.x\n");
    // The parse result, with its source, tree and symbols, is destroyed at the end of this block.
    // The checks after it hold only if the record owns its text and keeps no view into any of
    // them.
    interface = extract_interface(parsed->result.module, parsed->source, *parsed->symbols);
  }
  ModuleInterface copy = interface;
  EXPECT_EQ(copy.doc, "Doc.");
  EXPECT_EQ(copy.functions.at(0).signature, "f(a=1)");
  EXPECT_EQ(copy.settings.at(0).label, "On");
  EXPECT_EQ(copy.uses, (Strings{"world"}));
}

// Runs of trailers far longer than the nesting bound are walked whole on a
// small stack.
TEST(ModuleInterfaceWalk, LongRunsOfTrailersAreWalkedOnASmallStack) {
  // Each chain has 20000 attribute steps. A walk that recursed once per step would need stack in
  // proportion to that.
  std::string chain;
  for (int i = 0; i < 20000; ++i) chain += ".x";
  ModuleInterface interface;
  // Starts at 1, so the check for 0 below fails if the lambda did not run.
  std::size_t problems = 1;
  testing::on_small_stack([&] {
    // The three chains start from a call, from an engine name, and from a call with another call
    // and an index at the far end, so the walk has to reach the root through different kinds of
    // trailer.
    auto parsed = testing::parse_text("f()" + chain + "\nworld" + chain + "\ng()" + chain + "()[0]\n");
    problems = parsed->result.diagnostics.size();
    // Parsing, extraction and the destruction of the tree all take place inside the lambda, so the
    // small stack has to suffice for each of them.
    interface = extract_interface(parsed->result.module, parsed->source, *parsed->symbols);
  });
  EXPECT_EQ(problems, 0u);
  // The roots f and g are not engine names, which leaves world, reported without a member because
  // x is not a known one.
  EXPECT_EQ(interface.uses, (Strings{"world"}));
}

TEST(ModuleInterfaceWalk, LongAttributeChainsAndDeepNesting) {
  std::string chain = "world";
  for (int i = 0; i < 150; ++i) chain += ".x";
  // Unlike trailers, parentheses do count as nesting. 150 levels must still parse without
  // diagnostics, which extract() checks, and draw.rect in the middle must be found.
  std::string nested = "x = " + std::string(150, '(') + "draw.rect" + std::string(150, ')') + "\n";
  const ModuleInterface interface = extract(chain + "\n" + nested);
  EXPECT_EQ(interface.uses, (Strings{"draw.rect", "world"}));
}

}  // namespace
}  // namespace kelto_script
