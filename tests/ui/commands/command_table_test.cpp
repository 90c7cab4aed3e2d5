/*
 * Checks that the rows of the command table are well formed and that lookups by id, platform,
 * placement and key give what the rows promise. An id is turned into a row by commandIndex, and
 * availability, placements and menu labels are then asked for by that row and a platform number: 0
 * for the Mac, 1 for Windows, 2 for the iPad and 3 for the web. The account switch and the
 * language outlast a test, so the tests that depend on either run in a fixture that resets them.
 */
#include "ui/commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/l10n/l10n.h"
#include "ui/account/account_feature.h"
#include "ui/commands/shortcuts.h"

namespace klu {
namespace {

struct AccountOn : ::testing::Test {
  void SetUp() override { account_set_feature(-1); }
  void TearDown() override {
    account_set_feature(-1);
    l10n_set_language(0);
  }
};

TEST(CommandTable, HoldsEightyThreeRowsWithUniqueIdsAndParsingShortcuts) {
  ASSERT_EQ(commandCount(), 83u);
  std::set<std::string> ids;
  for (unsigned row = 0; row < commandCount(); ++row) {
    const CommandInfo& c = commandAt(row);
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(ids.insert(c.id).second);
    EXPECT_EQ(commandIndex(c.id), static_cast<int>(row));
    EXPECT_LE(c.target, 2);
    EXPECT_GE(c.scope, 1);
    EXPECT_LE(c.scope, 3);
    for (unsigned p = 0; p < kPlatformCount; ++p) {
      Growable<KeyChord> chords;
      const char* error = nullptr;
      EXPECT_TRUE(parseShortcut(c.platforms[p].shortcut, p, &chords, &error)) << p << " " << (error ? error : "");
      // A command that is not available on a platform must not claim a menu place there.
      if (c.platforms[p].availability != 1) {
        EXPECT_STREQ(c.platforms[p].placements, "");
      }
    }
  }
  EXPECT_STREQ(commandAt(0).id, "app.about");
  EXPECT_STREQ(commandAt(82).id, "help.read-me");
  // A row past the end reads as the first row instead of failing, so a bad row cannot be told from
  // commandAt's result; the sign of an unknown id is commandIndex's -1.
  EXPECT_STREQ(commandAt(500).id, "app.about");
  EXPECT_EQ(commandIndex("file.nothing"), -1);
  EXPECT_EQ(commandIndex(nullptr), -1);
}

TEST_F(AccountOn, AvailabilityPerPlatform) {
  struct Case {
    const char* id;
    bool mac, windows, ipad, web;
  };
  const Case cases[] = {
      {"file.unpack", false, false, false, false},    {"file.export-web", false, true, false, false},
      {"app.hide", true, false, false, false},        {"app.install", false, false, false, true},
      {"app.check-updates", false, true, false, false}, {"workspace.save-new", false, false, false, false},
      {"file.save", true, true, true, true},           {"file.publish", true, true, true, true},
      {"file.share", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    unsigned row = static_cast<unsigned>(commandIndex(c.id));
    EXPECT_EQ(commandAvailable(row, 0), c.mac);
    EXPECT_EQ(commandAvailable(row, 1), c.windows);
    EXPECT_EQ(commandAvailable(row, 2), c.ipad);
    EXPECT_EQ(commandAvailable(row, 3), c.web);
    EXPECT_FALSE(commandAvailable(row, 4));
  }
  // 83 is one past the last row. Here such a row is simply unavailable, with no fallback to row 0.
  EXPECT_FALSE(commandAvailable(83, 1));
}

TEST_F(AccountOn, TheAccountSwitchChoosesPublishingOrSharing) {
  EXPECT_STREQ(shareCommandId(), "file.publish");
  EXPECT_STREQ(commandHiddenBy("file.share"), "account");
  EXPECT_EQ(commandHiddenBy("file.publish"), nullptr);
  KeyChord ctrlShiftP = makeChord(8 | 1, 'P');
  EXPECT_EQ(commandForKey(1, 2, ctrlShiftP), commandIndex("file.publish"));
  account_set_feature(0);
  EXPECT_STREQ(shareCommandId(), "file.share");
  EXPECT_STREQ(commandHiddenBy("file.publish"), "account");
  for (unsigned p = 0; p < 4; ++p) EXPECT_FALSE(commandAvailable(commandIndex("file.publish"), p));
  // Hiding a command also frees its key: Ctrl+Shift+P now finds nothing, and file.share does not
  // inherit it.
  EXPECT_EQ(commandForKey(1, 2, ctrlShiftP), -1);
  EXPECT_EQ(commandHiddenBy("file.save"), nullptr);
}

TEST_F(AccountOn, PlacementsByPlatform) {
  unsigned settings = commandIndex("app.settings");
  EXPECT_TRUE(commandPlacedIn(settings, 1, "Edit"));
  EXPECT_TRUE(commandPlacedIn(settings, 1, "⋯"));
  // Placements are matched entry by entry: neither two entries joined nor the start of one counts.
  EXPECT_FALSE(commandPlacedIn(settings, 1, "Edit; ⋯"));
  EXPECT_FALSE(commandPlacedIn(settings, 1, "Ed"));
  EXPECT_TRUE(commandPlacedIn(settings, 0, "Kelto"));
  EXPECT_FALSE(commandPlacedIn(settings, 4, "Kelto"));
  EXPECT_FALSE(commandPlacedIn(settings, 0, nullptr));
  unsigned projectSettings = commandIndex("file.project-settings");
  EXPECT_TRUE(commandPlacedIn(projectSettings, 1, "title menu"));
  EXPECT_TRUE(commandPlacedIn(projectSettings, 3, "⋯"));
  EXPECT_FALSE(commandPlacedIn(projectSettings, 1, "⋯"));
  EXPECT_TRUE(commandPlacedIn(commandIndex("file.export-sprite"), 1, "File › Export"));
  EXPECT_FALSE(commandPlacedIn(commandIndex("app.quit"), 2, "File"));
}

TEST_F(AccountOn, LabelsAndOverridesGoThroughTheirCommandKeys) {
  unsigned quit = commandIndex("app.quit");
  EXPECT_STREQ(commandMenuLabel(quit, 1), "Exit");
  EXPECT_STREQ(commandMenuLabel(quit, 0), "Quit Kelto");
  EXPECT_STREQ(commandMenuLabel(commandIndex("file.show-in-finder"), 2), "Show in Files");
  EXPECT_STREQ(commandMenuLabel(quit, 4), "");
  EXPECT_STREQ(commandLabel(500), "");
  // Labels follow the language at the time of the call, so the same rows now read in German.
  // TearDown returns to language 0.
  l10n_set_language(static_cast<unsigned>(l10n_find_language("de")));
  EXPECT_STREQ(commandMenuLabel(quit, 1), "Beenden");        // under cmd.app.quit.windows
  EXPECT_STREQ(commandMenuLabel(quit, 0), "Kelto beenden");  // under cmd.app.quit
  EXPECT_STREQ(commandLabel(commandIndex("file.save")), "Speichern");
}

}  // namespace
}  // namespace klu
