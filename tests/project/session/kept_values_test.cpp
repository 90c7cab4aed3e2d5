// The module values kept beside the kept frames: following one from change
// to change, the memory budget counting them, their JSON at a kept frame,
// and a new run starting them over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "project/inspection/value_json.h"
#include "project/session/session.h"
#include "project/value_history/value_text.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::kLiveFrame;
using klu::game::Session;
using project_test::putText;

// The score goes up on every frame divisible by 4.
constexpr const char* kScoringGame =
    "score = 0\n"
    "hero = None\n"
    "def start():\n"
    "    global hero\n"
    "    hero = world.spawn(x=1, y=2, name='hero')\n"
    "def update():\n"
    "    global score\n"
    "    if time.frame % 4 == 0:\n"
    "        score += 1\n";

class KeptValues : public ::testing::Test {
 protected:
  // A test may shrink the history budget, and the settings outlive the Session, so without this
  // reset a small budget would reach the tests that run after it.
  void TearDown() override { klu::settings::resetAll(); }
};

// Plays `game` from its start until currentFrame() is `frames`. It returns void because gtest's
// ASSERT macros can only leave a void function.
void run(Session& s, const char* game, uint32_t frames) {
  putText(s, "main.py", game);
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
  while (s.currentFrame() < frames) s.step();
}

// The score starts at 0 and only grows, so -1 can stand for a frame whose value is not kept.
int64_t scoreAt(const Session& s, uint32_t frame) {
  kelto_script::Value v;
  return s.valueHistory().valueAt("main.score", frame, &v, nullptr) ? v.as_int() : -1;
}

TEST_F(KeptValues, FollowingAValueJumpsBetweenItsChanges) {
  Session s;
  run(s, kScoringGame, 30);
  // A run to frame 30 raises the score at 4, 8, 12, 16, 20, 24 and 28. The range may reach past
  // the newest frame, here to 100.
  const std::vector<uint32_t> changes = s.valueHistory().changeFrames("main.score", 0, 100);
  ASSERT_GE(changes.size(), 6u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_EQ(changes[i] - changes[i - 1], 4u);
  // A change frame is the first one with the new value: frame 12 reads one more than frame 11.
  EXPECT_EQ(scoreAt(s, changes[2]), scoreAt(s, changes[2] - 1) + 1);

  EXPECT_EQ(s.findChange(-1), -1) << "nothing is followed yet";
  EXPECT_FALSE(s.jumpToChange(-1));
  s.followValue("main.score");
  const uint32_t last = changes.back();
  ASSERT_TRUE(s.jumpToChange(-1));
  // A backward search starts before the current frame, so a change on that very frame would be
  // passed over. Here the last change is 28 and the run stands at 30, so 28 is shown.
  EXPECT_EQ(s.shownFrame(), last == s.currentFrame() ? changes[changes.size() - 2] : last);
  EXPECT_EQ(s.runState(), 2) << "looking back pauses the game";
  const uint32_t shown = s.shownFrame();
  ASSERT_TRUE(s.jumpToChange(-1));
  EXPECT_EQ(s.shownFrame(), shown - 4);
  ASSERT_TRUE(s.jumpToChange(1));
  EXPECT_EQ(s.shownFrame(), shown);
  // Back to the oldest change, and no further.
  while (s.jumpToChange(-1)) {
  }
  // The jump that finds nothing returns false and leaves the shown frame where it was.
  EXPECT_EQ(s.shownFrame(), changes.front());
  EXPECT_EQ(s.findChange(-1), -1);
  // Forward past the last change: none.
  s.seek(last);
  // From 28 the next change would be 32, past frame 30, so both sides are true here.
  EXPECT_EQ(s.findChange(1) < 0, last + 4 > s.currentFrame());
}

TEST_F(KeptValues, AChangeAtTheCurrentFrameReturnsToLive) {
  Session s;
  run(s, kScoringGame, 24);  // frame 24 changes the score
  ASSERT_EQ(s.valueHistory().changeFrames("main.score", 24, 24), std::vector<uint32_t>{24});
  s.followValue("main.score");
  s.seek(21);
  ASSERT_EQ(s.shownFrame(), 21u);
  // The next change after 21 is 24, which is the current frame, so the jump ends at the live frame
  // instead of a kept copy of it.
  ASSERT_TRUE(s.jumpToChange(1));
  EXPECT_EQ(s.shownFrame(), kLiveFrame);
}

TEST_F(KeptValues, TheBudgetCountsTheValueHistory) {
  ASSERT_TRUE(klu::settings::set(klu::settings::kHistoryMemory, 16));
  Session s;
  // About 70 KB of new strs every frame: the kept values outgrow the budget
  // long before the kept Worlds could.
  run(s, "trail = []\n"
         "def update():\n"
         "    global trail\n"
         "    trail = [str(time.frame) * 600 for k in range(60)]\n",
      300);
  // At a three-digit frame number the trail holds 60 strs of 3 * 600 characters, 108,000 in all.
  // 16 MiB has room for about 155 such frames at best, well short of the 300-frame window.
  const uint64_t budget = uint64_t(16) << 20;
  const uint64_t values = s.valueHistory().bytes();
  EXPECT_LE(s.keptBytes() + values, budget);
  EXPECT_GT(values, s.keptBytes()) << "the values are most of the history";
  EXPECT_GT(s.oldestKept(), 1u) << "the budget, not the window, dropped frames";
  // Worlds and values are dropped together, so a frame that can still be shown also has its
  // values.
  EXPECT_EQ(s.valueHistory().oldest(), s.oldestKept());
  EXPECT_EQ(s.valueHistory().newest(), s.newestKept());
  kelto_script::Value v;
  ASSERT_TRUE(s.valueHistory().valueAt("main.trail", s.oldestKept(), &v, nullptr));
  // The trail repeats its own frame number, so the text of frame 150 would begin with ['15. This
  // shows that the value belongs to the oldest frame and not to a neighbour.
  EXPECT_EQ(klu::game::scriptValueText(v, 1).substr(0, 4), "['" + std::to_string(s.oldestKept()).substr(0, 2));
  EXPECT_FALSE(s.valueHistory().valueAt("main.trail", s.oldestKept() - 1, &v, nullptr));
}

TEST_F(KeptValues, ValuesOfAKeptFrameAsJsonAndANewRunStartsOver) {
  Session s;
  run(s, kScoringGame, 9);
  std::vector<std::string> changed;
  // Frame 8 is divisible by 4, so the score changes there while hero stays the same; `changed`
  // therefore gets one name, already in JSON quotes.
  const std::string json = klu::mcp::valuesJson(s, 8, klu::mcp::ValuesOption{true, {}}, &changed);
  EXPECT_NE(json.find("\"score\":"), std::string::npos) << json;
  EXPECT_NE(json.find("\"hero\":{\"entity\":\"hero\",\"id\":\""), std::string::npos) << json;
  EXPECT_EQ(changed, std::vector<std::string>{"\"main.score\""});
  // Frame 500 was never reached: the answer is an empty string, and the list of changes may be
  // null.
  EXPECT_EQ(klu::mcp::valuesJson(s, 500, klu::mcp::ValuesOption{true, {}}, nullptr), "");
  kelto_script::Value v;
  EXPECT_TRUE(klu::mcp::valueAtPath(s, "main.score", 8, &v));

  const int64_t before = scoreAt(s, 9);
  s.start(0);
  ASSERT_EQ(s.runState(), 1);
  // The first value of a run is where its history begins and does not count as a change, so the
  // list of changes is empty.
  EXPECT_EQ(s.valueHistory().first(), s.currentFrame()) << "the new run's first frame";
  EXPECT_NE(before, -1);
  EXPECT_TRUE(s.valueHistory().changeFrames("main.score", 0, 100).empty());
  s.stop();
  // Stopping alone leaves the old frames to look at; clearing them is what switches the value
  // history off and brings its bytes to 0.
  s.clearFrames();
  EXPECT_FALSE(s.valueHistory().on());
  EXPECT_EQ(s.valueHistory().bytes(), 0u);
}

}  // namespace
