// What's New: version numbers, the entries chosen for a platform and a
// language, and the seen version across a start-up check.
#include "ui/home/whats_new.h"

#include <gtest/gtest.h>

#include "project/app_settings/app_settings.h"

namespace klu::home {
namespace {

// The platform numbers that whatsNewEntries takes as its first argument.
constexpr unsigned kMac = 0, kWindows = 1, kIpad = 2;

// Each part gets two decimal digits, and missing parts count as 0: 26.6.1 is 26 * 10000 + 6 * 100
// + 1 = 260601. A part of 100 would run into its neighbour and is refused, as are letters, a
// fourth part and an empty text.
TEST(WhatsNew, VersionNumbers) {
  const struct {
    const char* text;
    bool valid;
    uint32_t number;
  } cases[] = {{"26.7", true, 260700}, {"26.6.1", true, 260601}, {"26", true, 260000}, {"26.x", false, 0},
               {"26.7.1.2", false, 0}, {"26.100", false, 0},    {"", false, 0},      {"26.99.99", true, 269999}};
  for (const auto& c : cases) {
    uint32_t n = 0;
    EXPECT_EQ(versionNumber(c.text, n), c.valid) << c.text;
    // The number is compared for valid texts alone; nothing is promised about it after a failure.
    if (c.valid) {
      EXPECT_EQ(n, c.number) << c.text;
    }
  }
}

TEST(WhatsNew, EntriesNewerThanTheProgramAreNotShown) {
  // No check is passed here, so there is no seen mark to compare with. The latest release still
  // counts as new and the one before it doesn't.
  const auto entries = whatsNewEntries(kWindows, "en", nullptr);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].version, "26.7");
  EXPECT_EQ(entries[0].title, "A new Kelto, rebuilt from the ground up");
  EXPECT_EQ(entries[0].still, "first-run");
  EXPECT_EQ(entries[0].help, (std::vector<std::string>{"getting-started", "kelto-script", "exporting#instant-share"}));
  EXPECT_TRUE(entries[0].notice);
  EXPECT_TRUE(entries[0].isNew);
  EXPECT_EQ(entries[1].version, "26.6.1");
  EXPECT_FALSE(entries[1].notice);
  EXPECT_FALSE(entries[1].isNew);
  EXPECT_TRUE(entries[1].alt.empty());
  // Markdown marks are gone from the lines.
  EXPECT_EQ(entries[0].lines[0].find("**"), std::string::npos);
  EXPECT_NE(entries[0].lines[0].find("Kelto Script"), std::string::npos);
}

TEST(WhatsNew, LinesForOtherPlatformsAreDropped) {
  const auto windows = whatsNewEntries(kWindows, "en", nullptr);
  const auto ipad = whatsNewEntries(kIpad, "en", nullptr);
  const auto mac = whatsNewEntries(kMac, "en", nullptr);
  // 9 is none of the platforms above. It gets two lines for 26.6.1, as Windows does, while the
  // iPad has a third that names it.
  const auto web = whatsNewEntries(9, "en", nullptr);
  EXPECT_EQ(windows[1].lines.size(), 2u);
  ASSERT_EQ(ipad[1].lines.size(), 3u);
  EXPECT_NE(ipad[1].lines[0].find("iPad"), std::string::npos);
  EXPECT_NE(mac[1].lines[0].find("Mac"), std::string::npos);
  EXPECT_EQ(web[1].lines.size(), 2u);
}

// "de-AT" finds the German text through "de". inEnglish marks a fallback the reader didn't ask
// for: it is set for "pt", which has no text here, but not for "en-GB" or an empty code.
TEST(WhatsNew, LanguagesFallBackByTheirLanguagePartThenToEnglish) {
  const struct {
    const char* code;
    bool inEnglish;
    const char* title;
  } cases[] = {{"de-AT", false, "Ein neues Kelto, von Grund auf neu gebaut"},
               {"pt", true, "A new Kelto, rebuilt from the ground up"},
               {"en-GB", false, "A new Kelto, rebuilt from the ground up"},
               {"zh", false, "\xE4\xBB\x8E\xE9\x9B\xB6\xE9\x87\x8D\xE5\xBB\xBA\xE7\x9A\x84\xE5\x85\xA8\xE6\x96\xB0 Kelto"},
               {"", false, "A new Kelto, rebuilt from the ground up"}};
  for (const auto& c : cases) {
    const auto entries = whatsNewEntries(kWindows, c.code, nullptr);
    // Stops the test before entries[0] is read from an empty list.
    ASSERT_FALSE(entries.empty()) << c.code;
    EXPECT_EQ(entries[0].inEnglish, c.inEnglish) << c.code;
    EXPECT_EQ(entries[0].title, c.title) << c.code;
  }
}

TEST(WhatsNew, EntriesAboveTheSeenMarkAreNew) {
  WhatsNewCheck check;
  check.ran = true;
  // The mark equals the older entry's number. An entry must lie above the mark to be new, so
  // 26.6.1 isn't and 26.7 (260700) is.
  check.seenMark = 260601;
  const auto entries = whatsNewEntries(kWindows, "en", &check);
  EXPECT_TRUE(entries[0].isNew);
  EXPECT_FALSE(entries[1].isNew);
}

// One start-up: the version stored before it, whether the person has used the program before, the
// version then offered (0 for none), and what is stored right after the check, before the offer is
// taken.
struct SeenCase {
  int32_t stored;
  bool returning;
  uint32_t pending;
  int32_t storedAfter;
};

// The check compares the stored version with the program's own and leaves an offer in pending.
// Taking or dismissing the offer is what stores the version as seen.
TEST(WhatsNew, TheCheckOffersAnUpdateOnce) {
  const SeenCase cases[] = {
      {0, false, 0, 260700},            // a first launch is shown no news
      {0, true, 260700, 0},             // a returning person with nothing stored
      {260601, true, 260700, 260601},   // the last release seen was 26.6.1
      {260700, true, 0, 260700},        // seen already
      {270000, true, 0, 270000},        // a newer build ran before: never lowered
  };
  for (const SeenCase& c : cases) {
    SCOPED_TRACE(c.stored);
    settings::set(settings::kWhatsNewSeen, c.stored);
    WhatsNewCheck check;
    checkWhatsNew(check, c.returning);
    EXPECT_EQ(check.pending, c.pending);
    // While an offer is pending the stored version stays as it was, so news that was never taken
    // can be offered at the next start. A first launch stores 260700 at once.
    EXPECT_EQ(settings::value(settings::kWhatsNewSeen), c.storedAfter);
    checkWhatsNew(check, c.returning);  // runs once
    EXPECT_EQ(check.pending, c.pending);
    // Taking succeeds once if something was pending; a second call finds nothing.
    EXPECT_EQ(takeWhatsNew(check), c.pending != 0);
    EXPECT_FALSE(takeWhatsNew(check));
    // After an offer was taken 260700 is stored. Without one the value is unchanged, so the 270000
    // of a newer build survives.
    EXPECT_EQ(settings::value(settings::kWhatsNewSeen), c.pending ? 260700 : c.storedAfter);
  }
  settings::set(settings::kWhatsNewSeen, 260601);
  WhatsNewCheck check;
  checkWhatsNew(check, true);
  // Dismissing stores the version as seen just as taking does, so the same news isn't offered
  // again.
  dismissWhatsNew(check);
  EXPECT_EQ(check.pending, 0u);
  EXPECT_EQ(settings::value(settings::kWhatsNewSeen), 260700);
  // The setting outlives this test, so it goes back to 0, the value for nothing stored.
  settings::set(settings::kWhatsNewSeen, 0);
}

}  // namespace
}  // namespace klu::home
