// The run log: merged repeats, error lines, the line limit, sources, the
// console's clearing and where a script error is placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/mechanics/mechanic_files.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::ConsoleLine;
using klu::game::Session;
using project_test::putText;

// The lines of the newest record. There must be one, after a start or a log call, because back()
// on an empty list is undefined.
const auto& lines(const Session& s) { return s.runRecords().back().lines; }

// Runs the project to its end or for the given number of frames.
void run(Session& s, int frames) {
  s.start(0);
  // The first update only starts the clock; the loop below then moves it on by one frame per call.
  s.update(0);
  // The time is i / 30 s, one step of the game, since dividing and multiplying by 32 cancels
  // exactly. The added microsecond keeps rounding from leaving a call just short of its step. The
  // loop also ends once a script error takes the run out of state 1.
  for (int i = 1; i <= frames && s.runState() == 1; ++i) s.update(i / 32.0 * 32.0 / 30.0 + 1e-6);
}

// Frame 0 runs start() and not update(), so the prints come from frames 1 to 4 and 6 to 8: one
// line with four repeats and one with three.
TEST(RunLog, APrintEveryFrameIsOneLineThatCountsItsRepeats) {
  Session s;
  putText(s, "main.py",
          "def update():\n"
          "    if time.frame != 5:\n"
          "        print('hi')\n");
  run(s, 8);
  ASSERT_EQ(lines(s).size(), 2u);
  const ConsoleLine& first = lines(s)[0];
  EXPECT_EQ(first.text, "hi");
  EXPECT_EQ(first.source, "main");
  EXPECT_EQ(first.line, 3);
  EXPECT_EQ(first.firstFrame, 1u);
  EXPECT_EQ(first.lastFrame, 4u);
  EXPECT_EQ(first.repeatCount, 4u);
  // Frame 5 printed nothing, so frame 6 starts a new line.
  EXPECT_EQ(lines(s)[1].firstFrame, 6u);
  EXPECT_EQ(lines(s)[1].repeatCount, 3u);
}

TEST(RunLog, ErrorLinesAreNeverMergedAndTheNewest2000Stay) {
  Session s;
  // Both calls have the same arguments, so only their error level keeps them apart. No run was
  // started: the first call also has to open a record to hold the line.
  s.log(2, "boom", "main", 3, 0, "");
  s.log(2, "boom", "main", 3, 0, "");
  ASSERT_EQ(s.runRecords().size(), 1u);
  EXPECT_EQ(s.runRecords()[0].endKind, klu::game::kRunStopped);  // a record outside a run is closed
  EXPECT_EQ(lines(s).size(), 2u);
  EXPECT_EQ(s.runRecords()[0].errorCount, 2u);
  for (int i = 0; i < 2000; ++i) s.log(0, "line " + std::to_string(i), "", 0, 0, "");
  EXPECT_EQ(lines(s).size(), 2000u);
  EXPECT_EQ(lines(s).front().text, "line 0");
  EXPECT_EQ(lines(s).back().text, "line 1999");
}

// A full record drops its oldest line for each new one: the lines it keeps
// stay where they are, so a frame of prints costs the same however long the
// log is.
TEST(RunLog, AFullRecordDropsItsOldestLineWithoutMovingTheOthers) {
  Session s;
  for (int i = 0; i < 2000; ++i) s.log(0, "line " + std::to_string(i), "", 0, 0, "");
  // Taken while the record is exactly full, so places[k] is the address of line k. The first 500
  // lines are dropped below; their pointers must not be followed afterwards, and the test only
  // compares addresses.
  std::vector<const ConsoleLine*> places;
  for (size_t i = 0; i < lines(s).size(); ++i) places.push_back(&lines(s)[i]);
  for (int i = 2000; i < 2500; ++i) s.log(0, "line " + std::to_string(i), "", 0, 0, "");
  ASSERT_EQ(lines(s).size(), 2000u);
  EXPECT_EQ(lines(s).front().text, "line 500");
  EXPECT_EQ(lines(s).back().text, "line 2499");
  size_t i = 0;
  for (const ConsoleLine& line : lines(s)) {
    EXPECT_EQ(line.text, "line " + std::to_string(500 + i));
    // Lines 500 to 1999 were kept and never moved.
    if (500 + i < 2000) {
      EXPECT_EQ(&line, places[500 + i]) << i;
    }
    ++i;
  }
  // The iterator has to visit as many lines as size() reports.
  EXPECT_EQ(i, 2000u);
}

// A run's lines are bounded in bytes as well as in number: long lines drop
// the oldest once they fill the bound, and the newest line is always kept.
TEST(RunLog, ARecordKeepsItsLinesWithinItsBytes) {
  Session s;
  const std::string megabyte(size_t(1) << 20, 'x');
  // The number in front makes the texts differ, so they cannot merge as repeats, and it shows
  // which line is the newest.
  for (int i = 0; i < 40; ++i) s.log(0, std::to_string(i) + megabyte, "main", 2, 0, "");
  EXPECT_LE(lines(s).bytes(), klu::game::kMaxRunBytes);
  EXPECT_GE(lines(s).size(), 3u);
  EXPECT_EQ(lines(s).back().text.substr(0, 2), "39");
  // Adds up the text sizes independently, so the bound does not rest on what bytes() reports.
  size_t held = 0;
  for (const ConsoleLine& line : lines(s)) held += line.text.size();
  EXPECT_LE(held, klu::game::kMaxRunBytes);
  // This line alone is twice the bound. All older lines have to go, yet it stays, and at its full
  // length.
  const std::string huge(klu::game::kMaxRunBytes * 2, 'y');
  s.log(0, huge, "main", 3, 0, "");
  ASSERT_EQ(lines(s).size(), 1u);
  EXPECT_EQ(lines(s).back().text.size(), huge.size());
  // Once a newer line exists, the oversized one is the oldest and still over the bound, so it is
  // dropped and "after" stands alone.
  s.log(0, "after", "main", 4, 0, "");
  ASSERT_EQ(lines(s).size(), 1u);
  EXPECT_EQ(lines(s).back().text, "after");
}

TEST(RunLog, EngineLinesComeThroughWithTheirModuleAndWording) {
  Session s;
  putText(s, "main.py",
          "def start():\n"
          "    e = world.spawn()\n"
          "    world.destroy(e)\n"
          "    log('from log')\n"
          "    e.x = 3\n");
  run(s, 1);
  bool logged = false, complaint = false;
  for (const ConsoleLine& line : lines(s)) {
    if (line.text == "from log") {
      logged = line.level == klu::game::kLineInfo && line.source == "main" && line.line == 4;
    } else if (line.level == klu::game::kLineWarning) {
      // The warning must contain a curly opening quote and fit on one line; the test does not pin
      // its exact words.
      complaint = line.text.find("\u201c") != std::string::npos && line.text.find('\n') == std::string::npos;
    }
  }
  EXPECT_TRUE(logged);
  EXPECT_TRUE(complaint) << (lines(s).empty() ? "" : lines(s).back().text);
}

TEST(RunLog, ClearingKeepsARunningRecordAndDropsClosedOnes) {
  Session s;
  const uint32_t counter = s.consoleCounter();
  // There is no record yet, and clearing still has to move the counter on.
  s.clearConsole();
  EXPECT_EQ(s.consoleCounter(), counter + 1);
  putText(s, "main.py", "def update():\n    print(time.frame)\n");
  run(s, 3);
  const int32_t number = s.runRecords().back().number;
  s.clearConsole();
  ASSERT_EQ(s.runRecords().size(), 1u);
  EXPECT_EQ(s.runRecords()[0].number, number);
  EXPECT_TRUE(lines(s).empty());
  // The record was emptied but is still open, so prints from later frames must land in it.
  s.update(10);
  EXPECT_FALSE(lines(s).empty());
  // Stopping closes the record, and then clearing removes the record itself and not just its
  // lines.
  s.stop();
  s.clearConsole();
  EXPECT_TRUE(s.runRecords().empty());
}

// A script, and where its error must be reported. A null helper means that main.py is the only
// module; an empty innerFile with innerLine 0 means that no second place is expected.
struct Placement {
  const char* name;
  const char* main;
  const char* helper;
  const char* kind;
  const char* file;
  const char* function;
  int line;
  const char* detail;
  const char* innerFile;
  int innerLine;
};

TEST(RunLog, ScriptErrorsArePlacedInThePersonsCode) {
  const Placement cases[] = {
      {"update called by the game loop", "def update():\n    x = 1\n    y = x // 0\n", nullptr, "ZeroDivisionError",
       "main", "update", 3, "in update(), called by the game loop", "", 0},
      {"a function called by update", "def hit(n):\n    return n // 0\ndef update():\n    hit(1)\n", nullptr,
       "ZeroDivisionError", "main", "hit", 2, "in hit(), called by update()", "", 0},
      {"a module's top level", "x = 1 // 0\n", nullptr, "ZeroDivisionError", "main", "<module>", 1, "", "", 0},
      {"an unchanged mechanic called from main", "def update():\n    x = 1\n    jump.go(0)\n",
       "def go(n):\n    return 5 // n\n", "ZeroDivisionError", "main", "update", 3,
       "in update(), called by the game loop", "jump", 2},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    putText(s, "main.py", c.main);
    if (c.helper) {
      putText(s, "jump.py", c.helper);
      putText(s, "settings.keltoproj", R"({"mechanics":[{"id":"jump","module":"jump"}]})");
    }
    // The top-level case already fails inside start, so for it the loop in run takes no step.
    run(s, 3);
    ASSERT_EQ(s.runState(), 3);
    const klu::game::RunError& e = s.lastError();
    EXPECT_TRUE(e.set);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.function, c.function);
    EXPECT_EQ(e.line, c.line);
    EXPECT_GT(e.column, 0);
    EXPECT_EQ(e.innerFile, c.innerFile);
    EXPECT_EQ(e.innerLine, c.innerLine);
    // The run must halt on the frame that failed, without counting on past it.
    EXPECT_EQ(e.frame, s.currentFrame());
    ASSERT_FALSE(e.traceback.empty());
    const ConsoleLine& line = lines(s).back();
    EXPECT_EQ(line.level, klu::game::kLineError);
    // The console line repeats the message and place of lastError, so the two can be checked
    // against each other.
    EXPECT_EQ(line.text, e.message);
    EXPECT_EQ(line.source, e.file);
    EXPECT_EQ(line.line, e.line);
    EXPECT_EQ(line.detail, c.detail);
    EXPECT_EQ(s.runRecords().back().endKind, klu::game::kRunEndedByError);
    EXPECT_FALSE(s.audioRunning());
  }
}

TEST(RunLog, TheTracebackNamesEveryFrameInnermostFirst) {
  Session s;
  putText(s, "main.py", "def hit(n):\n    return n // 0\ndef update():\n    hit(1)\n");
  run(s, 3);
  ASSERT_EQ(s.lastError().traceback.size(), 2u);
  EXPECT_EQ(s.lastError().traceback[0], "hit (main:2)");
  EXPECT_EQ(s.lastError().traceback[1], "update (main:4)");
}

}  // namespace

namespace {

// A mechanic the registry knows is the person's own code once its module
// no longer has the digest it was added with.
TEST(RunLog, AChangedMechanicModuleKeepsTheErrorWhereItHappened) {
  klu::mechanics::Mechanic jump;
  jump.id = "jump";
  jump.module = "jump";
  klu::packs::insertMechanic(std::move(jump));
  const std::string added = "def go(n):\n    return 5 // n\n";
  // jump was moved from above, so the mechanic is looked up in the registry again. The digest
  // belongs to the text as added, and both cases below store this same value.
  const std::string base = klu::mechanics::moduleDigest(*klu::packs::findMechanic("jump"), added);
  struct Case {
    std::string module;
    const char* file;
  };
  // The unchanged text still matches the digest, so the error goes to the call in main. With 5
  // changed to 6 it no longer matches, and the error stays in jump.
  const Case cases[] = {{added, "main"}, {"def go(n):\n    return 6 // n\n", "jump"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Session s;
    putText(s, "main.py", "def update():\n    jump.go(0)\n");
    putText(s, "jump.py", c.module);
    putText(s, "settings.keltoproj", R"({"mechanics":[{"id":"jump","module":"jump","base":")" + base + "\"}]}");
    run(s, 3);
    ASSERT_EQ(s.runState(), 3);
    EXPECT_EQ(s.lastError().file, c.file);
  }
  // The registry is shared beyond one Session, so the mechanic is taken out again before other
  // tests run.
  klu::packs::clear();
}

}  // namespace
