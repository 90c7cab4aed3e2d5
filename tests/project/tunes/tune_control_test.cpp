// One slider's values sent live at most every 0.05 seconds while the game
// runs, and the chosen value written into the source when it is let go.
#include "project/tunes/tune_control.h"

#include <gtest/gtest.h>

#include <string>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "project/tunes/tune_editing.h"
#include "tests/project/project_fixture.h"

namespace klu::tunes {
namespace {

using project_test::putText;
using project_test::textOf;

constexpr const char* kMain = "SPEED: tune(1, 9) = 2\n\ndef update():\n    pass\n";

struct Bound {
  game::Session session;
  TuneControl control;
  Bound() {
    putText(session, "main.py", kMain);
    putText(session, "settings.keltoproj", "{}");
    Group g;
    g.moduleFile = "main.py";
    g.moduleName = "main";
    g.tunes = parseTunes(kMain);
    control.bind(g, g.tunes.at(0));
  }
  double inGame() {
    double v = -1;
    session.readGlobal("main.SPEED", &v);
    return v;
  }
};

TEST(TuneControl, LiveValuesAreSentAtMostEveryFiftyMilliseconds) {
  Bound b;
  b.session.start(0);
  ASSERT_EQ(b.session.runState(), 1);
  b.control.drag(&b.session, 3, 1.00);
  EXPECT_EQ(b.inGame(), 3);
  b.control.drag(&b.session, 4, 1.02);
  b.control.drag(&b.session, 5, 1.04);
  EXPECT_EQ(b.inGame(), 3);
  EXPECT_EQ(b.control.current, 5);
  b.control.drag(&b.session, 6, 1.06);
  EXPECT_EQ(b.inGame(), 6);
  EXPECT_EQ(b.control.lastSent, 6);
  EXPECT_EQ(b.control.lastSentAt, 1.06);
  b.control.drag(&b.session, 6, 2.0);  // the value last sent: nothing
  EXPECT_EQ(b.control.lastSentAt, 1.06);
  EXPECT_TRUE(b.control.commit(&b.session, true));
  EXPECT_EQ(textOf(b.session.fileBytes("main.py")), "SPEED: tune(1, 9) = 6\n\ndef update():\n    pass\n");
  EXPECT_TRUE(b.control.tuneName.empty());
  EXPECT_FALSE(b.control.commit(&b.session, true));  // no longer bound
  // The value reached the game live: the edit asks for no reload.
  EXPECT_EQ(b.session.runFlags() & 1, 0);
  // A change of code before it still does.
  putText(b.session, "main.py", std::string(kMain) + "x = 1\n");
  ASSERT_TRUE(writeValue(b.session, "main.py", "SPEED", 4));
  EXPECT_EQ(b.session.runFlags() & 1, 1);
}

TEST(TuneControl, CancellingPutsTheBoundValueBackAndWritesNothing) {
  Bound b;
  b.session.start(0);
  b.control.drag(&b.session, 7, 0.5);
  ASSERT_EQ(b.inGame(), 7);
  EXPECT_FALSE(b.control.commit(&b.session, false));
  EXPECT_EQ(b.inGame(), 2);
  EXPECT_EQ(textOf(b.session.fileBytes("main.py")), kMain);
}

TEST(TuneControl, APausedGameGetsNothingButTheSourceIsWritten) {
  Bound b;
  b.session.start(0);
  b.session.setPaused(true);
  b.control.drag(&b.session, 8, 0.5);
  EXPECT_EQ(b.control.lastSentAt, -1);
  EXPECT_TRUE(b.control.commit(&b.session, true));
  EXPECT_NE(textOf(b.session.fileBytes("main.py")).find("= 8"), std::string::npos);
  TuneControl never;
  EXPECT_FALSE(never.commit(&b.session, true));
  EXPECT_FALSE(never.commit(nullptr, true));
}

}  // namespace
}  // namespace klu::tunes
