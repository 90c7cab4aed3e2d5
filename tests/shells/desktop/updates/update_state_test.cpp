// The updater's record in the prefs (updates.json): what earlier runs' files
// read as, the text written back, and the start-up rules built on it.
#include <gtest/gtest.h>

#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/updates/update_state.h"
#include "tests/shells/desktop/updates/update_fixtures.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using namespace updates;

// A config that noteLaunch acts on; the last test turns the same one off through updatesOff alone.
Config usable(const std::string& folder) {
  Config c;
  c.feedUrl = "https://updates.example.org/linux/appcast.xml";
  c.publicKey = test::Seed(1).publicKeyText();
  c.build = 2001;
  c.version = "26.8.0";
  c.folder = folder;
  return c;
}

TEST(UpdateState, StoredTextsReadMemberByMember) {
  struct Case {
    const char* stored;
    int automatic;
    int64_t lastCheck;
    int launches;
    uint64_t skipped;
  };
  // A bad member falls back alone and spoils none of the others. automatic takes only a JSON
  // boolean, so 1 and "yes" read as -1, no answer yet. Numbers lose their fraction (1.9 becomes
  // 1), negative ones and strings become 0, and launches stops at 2, so 7 reads as 2.
  const Case cases[] = {
      {"", -1, 0, 0, 0},
      {"not json", -1, 0, 0, 0},
      {"[1, 2]", -1, 0, 0, 0},
      {R"({"automatic": true, "lastCheck": 1792000030, "launches": 2, "skipped": 101})", 1, 1792000030, 2, 101},
      {R"({"automatic": false})", 0, 0, 0, 0},
      {R"({"automatic": 1, "launches": 7})", -1, 0, 2, 0},
      {R"({"automatic": "yes", "launches": -3, "lastCheck": -5, "skipped": -1})", -1, 0, 0, 0},
      {R"({"lastCheck": 1792000000.75, "launches": 1.9, "skipped": 2005.5})", -1, 1792000000, 1, 2005},
      {R"({"lastCheck": "1792000000", "launches": null})", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    klu::testing::TempDir dir;
    PrefsStore store(dir.path());
    // The empty text stands for no record at all: nothing is written before the read.
    if (*c.stored) store.write("updates", c.stored);
    const State s = readState(&store);
    EXPECT_EQ(s.automatic, c.automatic);
    EXPECT_EQ(s.lastCheck, c.lastCheck);
    EXPECT_EQ(s.launches, c.launches);
    EXPECT_EQ(s.skipped, c.skipped);
  }
  const State none = readState(nullptr);
  EXPECT_EQ(none.automatic, -1);
  writeState(nullptr, none);  // nothing to write to, nothing happens
}

TEST(UpdateState, TheRecordIsWrittenWholeAndTheAnswerOnlyOnceGiven) {
  klu::testing::TempDir dir;
  PrefsStore store(dir.path());
  const Config config = usable(dir.path() + "/installers");
  EXPECT_EQ(noteLaunch(config, &store, 1792000000), kLaunchNothing) << "the first start never asks";
  // Until an answer is given the automatic member is left out, not written as -1.
  EXPECT_EQ(test::readText(dir.path() + "/updates.json"), "{\"lastCheck\": 0, \"launches\": 1, \"skipped\": 0}\n");
  EXPECT_EQ(noteLaunch(config, &store, 1792000000), kLaunchAsk);
  EXPECT_EQ(noteLaunch(config, &store, 1792000001), kLaunchAsk) << "asked again until answered";
  setAutomatic(&store, true);
  skipVersion(&store, test::signedItem(test::Seed(1), "x", 2005, "26.9.0", "https://a.example/x"));
  // Three starts were noted yet launches is 2, where the count stops. The skipped version is kept
  // as its build, 2005.
  EXPECT_EQ(test::readText(dir.path() + "/updates.json"),
            "{\"automatic\": true, \"lastCheck\": 0, \"launches\": 2, \"skipped\": 2005}\n");
  setLastCheck(&store, 1792000000);
  // A check is due from 86400 seconds, one day, after the last one; 86399 is still too early.
  // noteLaunch leaves lastCheck alone, so these three starts are all measured from 1792000000.
  EXPECT_EQ(noteLaunch(config, &store, 1792000000 + 86399), kLaunchNothing);
  EXPECT_EQ(noteLaunch(config, &store, 1792000000 + 86400), kLaunchCheckDue);
  EXPECT_EQ(noteLaunch(config, &store, 1791999999), kLaunchCheckDue) << "a clock that went back";
  // A build that does not update itself leaves the record alone and shows no rows.
  Config off = config;
  off.updatesOff = 1;
  const std::string before = test::readText(dir.path() + "/updates.json");
  // This start is a million seconds after the last check, so with updates on a check would be due.
  EXPECT_EQ(noteLaunch(off, &store, 1793000000), kLaunchNothing);
  EXPECT_FALSE(applySettingCommand(off, &store, "updates.auto:off"));
  EXPECT_EQ(settingsSummary(off, &store), (std::pair<std::string, std::string>{}));
  EXPECT_EQ(test::readText(dir.path() + "/updates.json"), before);
  EXPECT_EQ(settingsSummary(config, &store), (std::pair<std::string, std::string>{"on", "1792000000"}));
}

}  // namespace
}  // namespace klshell
