// A new project's starter mechanics: added in order, their lines wired into
// main.py where they run, and a failed step reported, never hidden.
#include "project/setup/new_project_setup.h"

#include <gtest/gtest.h>

#include <string>

#include "project/art/art_drawing.h"
#include "project/art/art_settings.h"
#include "project/assets/asset_registry.h"
#include "project/mechanics/add_plan.h"
#include "project/session/session.h"
#include "tests/project/mechanics/mechanic_fixtures.h"
#include "tests/project/project_fixture.h"

namespace klu::game {
namespace {

using project_test::putText;
using project_test::textOf;

TEST(NewProjectSetup, DefBodiesEndBeforeTrailingBlanks) {
  struct Case {
    std::vector<std::string> lines;
    int32_t def, end;
  };
  const Case cases[] = {
      {{"x = 1", "def start():", "    a", "    b", "", "y = 2"}, 1, 4},
      {{"def start():", "x = 1"}, 0, 1},
      {{"def start():"}, 0, 1},
      {{"def start():", "    a", "  \t", ""}, 0, 2},
      {{"  def start():", "def starts():"}, -1, -1},
      {{"def start(a):", "\tb", "# top comment"}, 0, 2},
  };
  for (const Case& c : cases) {
    // Starting from 7 shows that a miss really writes -1 to both.
    int32_t def = 7, end = 7;
    findDefBody(c.lines, "start", def, end);
    EXPECT_EQ(def, c.def);
    EXPECT_EQ(end, c.end);
  }
  EXPECT_EQ(wireBlock("Jump", {"a()", "b()"}),
            (std::vector<std::string>{"    # Added by New Project: Jump", "    a()", "    b()"}));
}

// Start lines go to the end of the body of start(), and update lines to the top of the body of
// update(), ahead of what is there. Several mechanics keep the order they are given in, each under
// its own comment line. Lines whose function main.py lacks are dropped. A return still counts as
// final with a comment after it, but an assignment to a name like returned does not.
TEST(NewProjectSetup, WireLinesGoWhereTheyRun) {
  const WireLines jump{"Jump", {"jump.ready()"}, {"jump.watch()"}};
  const WireLines coins{"Coins", {"coins.place()"}, {"coins.count()"}};
  struct Case {
    const char* main;
    std::vector<WireLines> wires;
    const char* wired;
  };
  const Case cases[] = {
      {"def start():\n    a()\n    b()\n\nx = 1\n", {jump},
       "def start():\n    a()\n    b()\n    # Added by New Project: Jump\n    jump.ready()\n\nx = 1\n"},
      {"def start():\nx = 1\n", {jump}, "def start():\n    # Added by New Project: Jump\n    jump.ready()\nx = 1\n"},
      {"def update():\n    move()\n", {jump, coins},
       "def update():\n    # Added by New Project: Jump\n    jump.watch()\n    # Added by New Project: Coins\n"
       "    coins.count()\n    move()\n"},
      {"def start():\n    pass\n", {jump, coins},
       "def start():\n    pass\n    # Added by New Project: Jump\n    jump.ready()\n"
       "    # Added by New Project: Coins\n    coins.place()\n"},
      // Indented as the body is, and never after a final return.
      {"def start():\n  a()\n  if a:\n    return\n  return 1\n", {jump},
       "def start():\n  a()\n  if a:\n    return\n  # Added by New Project: Jump\n  jump.ready()\n  return 1\n"},
      {"def start():\n\treturn\n\t# done\n", {jump},
       "def start():\n\t# Added by New Project: Jump\n\tjump.ready()\n\treturn\n\t# done\n"},
      {"def start():\n    returned = 1\n", {jump},
       "def start():\n    returned = 1\n    # Added by New Project: Jump\n    jump.ready()\n"},
      // No update(): its lines are dropped, the start lines still go in.
      {"def start():\n    pass", {jump}, "def start():\n    pass\n    # Added by New Project: Jump\n    jump.ready()"},
      {"", {jump}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.main);
    EXPECT_EQ(addWireLines(c.main, c.wires), c.wired);
  }
}

// Only strings inside a list are taken: the 3 is skipped, and an update given as a bare string
// yields no lines. Wiring JSON that isn't an object gives none at all.
TEST(NewProjectSetup, WireLinesComeFromTheManifestsStrings) {
  mechanics::Mechanic m;
  m.title = "Jump";
  // The raw string needs its own delimiter because the JSON contains a closing parenthesis
  // followed by a quote, which would otherwise end it.
  m.wireJson = R"j({"start": ["a()", 3, "b()"], "update": "c()"})j";
  const WireLines w = mechanicWireLines(m);
  EXPECT_EQ(w.title, "Jump");
  EXPECT_EQ(w.start, (std::vector<std::string>{"a()", "b()"}));
  EXPECT_TRUE(w.update.empty());
  m.wireJson = "[1]";
  EXPECT_TRUE(mechanicWireLines(m).start.empty());
}

constexpr const char* kMain = "def start():\n    print('main.start')\n\n\ndef update():\n    print('main.update')\n";

TEST(NewProjectSetup, StarterMechanicsAreAddedAndWiredAsOneStep) {
  project_test::registerFixtureMechanics();
  Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", "{}");
  std::string problem = "x";
  // Physics comes with jump, so its own include is skipped with its lines.
  ASSERT_TRUE(s.unpackWithOrigin(R"({"include": ["jump", "physics"]})", "P", nullptr, nullptr, &problem));
  EXPECT_EQ(problem, "");
  EXPECT_NE(s.fileBytes("physics.py"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes("main.py")),
            "def start():\n    print('main.start')\n    # Added by New Project: Jump\n    jump.ready()\n\n\n"
            "def update():\n    # Added by New Project: Jump\n    jump.watch()\n    print('main.update')\n");
  EXPECT_EQ(s.assets()->undoGroupCount(), 1u);
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(s.fileBytes("jump.py"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes("main.py")), kMain);
}

// The project is still made, so the call returns true and only the problem text tells of the
// failure. Wiring comes after all mechanics are added, which is why stopping at the unknown one
// leaves main.py as it was.
TEST(NewProjectSetup, AFailedStepIsReported) {
  project_test::registerFixtureMechanics();
  Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", "{}");
  std::string problem;
  ASSERT_TRUE(s.unpackWithOrigin(R"({"include": ["jump", "nope"]})", "P", nullptr, nullptr, &problem));
  EXPECT_EQ(problem, "This mechanic isn't in this version of Kelto.");
  // The mechanics added before stay; main.py is not wired.
  EXPECT_NE(s.fileBytes("jump.py"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes("main.py")), kMain);
}

TEST(NewProjectSetup, WireLinesThatBreakMainAreLeftOut) {
  project_test::registerFixtureMechanics();
  // A copy of the physics fixture under a new name: id, module, file list and archive entry are
  // changed together so that they agree and its file lands as broken.py.
  mechanics::Mechanic broken = project_test::fixtureMechanic("physics");
  broken.id = "broken";
  broken.module = "broken";
  broken.title = "Broken";
  broken.files = {"broken.py"};
  broken.archiveFiles[0].name = "broken.py";  // physics.py is its only file
  // "if x" has no colon, so main.py would no longer compile with this line in it.
  broken.wireJson = R"j({"start": ["if x"], "update": ["undefined_thing()"]})j";
  project_test::registerMechanic(broken);
  Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", "{}");
  std::string error;
  // False here reports the lines left out and doesn't mean the setup was taken back: both
  // mechanics stay, and the wiring of each is judged on its own.
  EXPECT_FALSE(addStarterMechanics(s, {"broken", "jump"}, &error));
  EXPECT_EQ(error, "The lines Broken adds to main.py don't fit there, so they were left out.");
  // Jump's lines still went in.
  EXPECT_NE(textOf(s.fileBytes("main.py")).find("jump.ready()"), std::string::npos);
  EXPECT_EQ(textOf(s.fileBytes("main.py")).find("if x"), std::string::npos);
  EXPECT_NE(s.fileBytes("broken.py"), nullptr);
}

// Indentation is put before an entry once, so text after a line break inside it would land at
// column 0, outside start(). The result here would still be valid Python, so a syntax check alone
// would let the print run at the top level.
TEST(NewProjectSetup, ALineHoldingALineBreakIsLeftOut) {
  project_test::registerFixtureMechanics();
  mechanics::Mechanic jump = project_test::fixtureMechanic("jump");
  jump.wireJson = R"j({"start": ["jump.ready()\nprint('top level')"]})j";
  project_test::registerMechanic(jump);
  Session s;
  putText(s, "main.py", "def start():\n    pass\n");
  std::string error;
  EXPECT_FALSE(addStarterMechanics(s, {"jump"}, &error));
  EXPECT_EQ(error, "The lines Jump adds to main.py don't fit there, so they were left out.");
  EXPECT_EQ(textOf(s.fileBytes("main.py")), "def start():\n    pass\n");
}

TEST(NewProjectSetup, ArtAskedForAndNotMadeIsReported) {
  Session s;
  putText(s, "main.py", kMain);
  NewProjectSetup setup;
  // Stands in for the real art steps: this one says the request asks for art, and applyArt below
  // then fails to make it.
  setup.readArt = [](const char*, bool* present) {
    *present = true;
    return true;
  };
  setup.applyArt = [](Session*, const char*, const char*) { return false; };
  s.setNewProjectSetup(setup);
  std::string problem;
  // Failing to make the art doesn't undo the project, so the call succeeds and the caller has to
  // look at the problem text as well.
  ASSERT_TRUE(s.unpackWithOrigin(R"({"art": {}})", "P", nullptr, nullptr, &problem));
  EXPECT_EQ(problem, "The art for this project couldn't be made.");
}

// The art section is checked before the first write, so a refused request leaves the revision
// unmoved and no settings file. A seed must be a whole number that fits 32 bits: 4294967295
// passes, while 4294967296, -1 and 4.5 are refused. Roles may be a list or an object holding one,
// but not empty, and a null art section counts as asking for none.
TEST(NewProjectSetup, ABadArtSectionFailsBeforeAnythingIsWritten) {
  struct Case {
    const char* request;
    bool made;
  };
  const Case cases[] = {
      {R"({"palette": "nes"})", true},
      {R"({"art": null})", true},
      {R"({"art": {"style": "pixel", "seed": 0, "roles": [{"role": "coin"}]}})", true},
      {R"({"art": {"style": "flat", "seed": 4294967295, "roles": {"roles": [{"role": "coin"}]}}})", true},
      {R"({"art": {"style": "pixel", "seed": 0, "roles": []}})", false},
      {R"({"art": {"style": "flat", "roles": {"roles": []}}})", false},
      {R"({"art": {"style": "pixel", "roles": [{"role": "blob", "kind": "foe"}]}})", false},
      {R"({"art": {"style": "flat", "roles": [{"role": "Blob"}]}})", false},
      {R"({"art": {"style": "pixel", "seed": 4.5, "roles": [{"role": "coin"}]}})", false},
      {R"({"art": {"style": "pixel", "seed": -1, "roles": [{"role": "coin"}]}})", false},
      {R"({"art": {"style": "pixel", "seed": 4294967296, "roles": [{"role": "coin"}]}})", false},
      {R"({"art": {"style": "oil", "roles": [{"role": "coin"}]}})", false},
      {R"({"art": {"style": "pixel"}})", false},
      {R"({"art": "pixel"})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    Session s;
    putText(s, "main.py", kMain);
    const uint32_t revision = s.revision();
    // The old text must be cleared even when the request is refused; in that case only the false
    // result signals the failure.
    std::string problem = "stale";
    EXPECT_EQ(s.unpackWithOrigin(c.request, "P", nullptr, nullptr, &problem), c.made);
    if (c.made) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(s.revision(), revision);
      EXPECT_EQ(s.fileBytes("settings.keltoproj"), nullptr);
    }
  }
}

// The request names two palettes, and the top-level pico8 wins over the nes inside the art
// section, both in the pictures and in the recorded settings.
TEST(NewProjectSetup, ANewProjectsArtIsDrawnCreditedAndRecordedAsOneStep) {
  Session s;
  putText(s, "main.py", kMain);
  putText(s, "settings.keltoproj", R"({"title":"Shooter"})");
  const char* request =
      R"({"name":"Mine","palette":"pico8","art":{"style":"pixel","seed":4,"palette":"nes",)"
      R"("roles":[{"role":"ship"},{"role":"bug"},{"role":"blaster","set":"shot"}]}})";
  const char* origin = R"({"kind":"starter","id":"StarterShooter"})";
  std::string problem = "stale";
  // Counted before the setup so that the check at the end measures only the groups the setup adds.
  const size_t groups = s.assets()->undoGroupCount();
  ASSERT_TRUE(s.unpackWithOrigin(request, "P", "2026-01-02T03:04:05Z", origin, &problem));
  EXPECT_EQ(problem, "");
  // The pictures are the house pixel art in the request's top-level palette.
  art::RoleList roles;
  const std::string json = R"([{"role":"ship"},{"role":"bug"},{"role":"blaster","set":"shot"}])";
  ASSERT_TRUE(art::parseRoles(json.data(), json.size(), roles, nullptr));
  std::vector<art::Picture> pictures;
  // Draws the same roles again with the same style, palette and seed. The byte comparison below
  // relies on drawing and encoding being repeatable, so anything random beyond the seed would
  // break it.
  ASSERT_TRUE(roles.draw(art::kStylePixel, "pico8", 4, pictures));
  for (const art::Picture& p : pictures) {
    SCOPED_TRACE(p.file);
    ASSERT_NE(s.fileBytes(p.file), nullptr);
    EXPECT_EQ(*s.fileBytes(p.file), art::encodePicture(p));
  }
  art::ArtSettings a;
  ASSERT_TRUE(s.artSettings(a));
  EXPECT_EQ(a.style, int(art::kStylePixel));
  EXPECT_EQ(a.palette, "pico8");
  EXPECT_EQ(a.seed, 4u);
  ASSERT_EQ(a.files.size(), 3u);
  // blaster.png comes first although its role was asked for last, so the recorded files don't
  // follow the request's order.
  EXPECT_EQ(a.files[0].first, "blaster.png");
  // The bytes in the project still match what was recorded when the picture was made.
  EXPECT_EQ(a.fileState("ship.png", s.fileBytes("ship.png")), art::kUnchanged);
  EXPECT_EQ(a.roles.roles.size(), 3u);
  const std::string settings = textOf(s.fileBytes("settings.keltoproj"));
  EXPECT_NE(settings.find(R"("origin")"), std::string::npos);
  // The picture counts among the files the project started with.
  EXPECT_NE(settings.find(R"("blaster.png" : "sha256:)"), settings.rfind(R"("blaster.png" : "sha256:)"));
  // Credited to the house art family, the house sprite's file named.
  const std::string credits = textOf(s.fileBytes(".credits.json"));
  // The blaster role draws from the set named shot, so the credit has to name shot.png even though
  // the project's file is blaster.png.
  EXPECT_NE(credits.find("The house art family"), std::string::npos);
  EXPECT_NE(credits.find("shot.png"), std::string::npos);
  EXPECT_NE(credits.find("Tolvane"), std::string::npos);
  EXPECT_NE(credits.find("CC0-1.0"), std::string::npos);
  // One undo takes the whole setup back.
  ASSERT_EQ(s.assets()->undoGroupCount(), groups + 1);
  ASSERT_TRUE(s.assets()->undo());
  EXPECT_EQ(s.fileBytes("ship.png"), nullptr);
}

}  // namespace
}  // namespace klu::game
