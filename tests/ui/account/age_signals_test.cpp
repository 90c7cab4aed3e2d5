// The age signals through their C entries: regions and consent ages, the
// person's statement, the blocked rule and the kept state text.
#include <gtest/gtest.h>

#include <string>

#include "ui/account/age_signals.h"
#include "ui/c_interface/account/klu_age.h"

namespace {

// Drives one process-wide age state through its C entries. A region sets the consent age, a
// statement is kept as a verdict with the age it was made for, and the blocked answer is worked
// out from what is kept and the region in force. The entries take no handle, so the fixture resets
// the state on both sides of a test; otherwise a region or statement would carry over into the
// next one. The kept text is both what the tests read back and what they feed to restore.
class AgeSignals : public ::testing::Test {
 protected:
  void SetUp() override { klu_age_reset(); }
  void TearDown() override { klu_age_reset(); }
};

TEST_F(AgeSignals, RegionsAreNormalisedAndFixTheConsentAge) {
  struct Case {
    const char* code;
    const char* region;
    int age;
  };
  // Three-letter codes shorten to two (deu to DE, fra to FR), but USA stays as it is. One letter,
  // four letters, a digit, a non-ASCII letter, empty text and null all give the empty region,
  // which takes 16, the highest age in the table.
  for (const Case& c : {Case{"de", "DE", 16}, Case{"DE", "DE", 16}, Case{"deu", "DE", 16}, Case{"DEU", "DE", 16},
                        Case{"USA", "USA", 13}, Case{"us", "US", 13}, Case{"D", "", 16}, Case{"D1", "", 16},
                        Case{"DEUT", "", 16}, Case{"fra", "FR", 15}, Case{"At", "AT", 14}, Case{"", "", 16},
                        Case{nullptr, "", 16}, Case{"\xC3\x84T", "", 16}}) {
    SCOPED_TRACE(c.code ? c.code : "null");
    klu_age_set_country(c.code);
    EXPECT_STREQ(klu_age_country(), c.region);
    EXPECT_EQ(klu_age_consent_age(), c.age);
  }
}

TEST_F(AgeSignals, DeclaringOverIsRecordedOnce) {
  klu_age_set_country("DE");
  EXPECT_EQ(klu_age_declare(1), 1);
  EXPECT_STREQ(klu_age_state_text(), "box=over@16;country=DE");
  const int revision = klu_age_revision();
  EXPECT_EQ(klu_age_declare(1), 1);
  EXPECT_EQ(klu_age_revision(), revision);
  EXPECT_EQ(klu_age_blocked(), 0);
}

TEST_F(AgeSignals, YoungerThanThirteenIsBlockedEverywhere) {
  klu_age_set_country("DK");
  EXPECT_EQ(klu_age_declare(0), 0);
  EXPECT_STREQ(klu_age_state_text(), "box=younger@13;country=DK");
  // The statement was made in DK for age 13, and no region here has a lower consent age, so it
  // blocks in all of them and a later "over" is refused without moving the revision.
  for (const char* region : {"DK", "DE", "FR", "USA", ""}) {
    SCOPED_TRACE(region);
    klu_age_set_country(region);
    EXPECT_EQ(klu_age_blocked(), 1);
    const int revision = klu_age_revision();
    EXPECT_EQ(klu_age_declare(1), 0);
    EXPECT_EQ(klu_age_revision(), revision);
  }
}

TEST_F(AgeSignals, YoungerThanSixteenIsAskedAgainWhereConsentComesEarlier) {
  klu_age_set_country("DE");
  EXPECT_EQ(klu_age_declare(0), 0);
  EXPECT_EQ(klu_age_blocked(), 1);
  // Being younger than 16 does not settle whether the person is 13, so DK lifts the block and
  // accepts a new answer, which replaces younger@16 with over@13.
  klu_age_set_country("DK");
  EXPECT_EQ(klu_age_blocked(), 0);
  EXPECT_EQ(klu_age_declare(1), 1);
  EXPECT_STREQ(klu_age_state_text(), "box=over@13;country=DK");
}

TEST_F(AgeSignals, StatementsReadOnlyInTheirOneForm) {
  for (const char* part : {"box=older@16", "box=over@0", "box=over@100", "box=over@16x", "box=over", "box=over@",
                           "box=@16", "box=Over@16", "box=over@-1"}) {
    SCOPED_TRACE(part);
    klu_age_restore(part);
    EXPECT_STREQ(klu_age_state_text(), "");
  }
  // 1 and 99 are the ends of the accepted range; 0 and 100 are refused above.
  EXPECT_EQ(age_parse_statement("younger@99").verdict, 1);
  EXPECT_EQ(age_parse_statement("over@1").age, 1);
}

TEST_F(AgeSignals, OnlyTheAppleSignalCounts) {
  klu_age_restore("signal=google:younger@13");
  EXPECT_STREQ(klu_age_state_text(), "");
  EXPECT_EQ(klu_age_blocked(), 0);
  klu_age_restore("signal=apple:younger@13;country=se");
  EXPECT_STREQ(klu_age_state_text(), "signal=apple:younger@13;country=SE");
  for (const char* region : {"SE", "DE", "ZZ", ""}) {
    klu_age_set_country(region);
    EXPECT_EQ(klu_age_blocked(), 1) << region;
  }
}

TEST_F(AgeSignals, RestoringReplacesTheWholeStateAndMovesTheRevision) {
  // Empty, unknown and malformed parts are skipped, and of two box parts the later one wins.
  klu_age_restore("box=over@16;;junk;other=1;country=DEU;box=younger@15");
  EXPECT_STREQ(klu_age_state_text(), "box=younger@15;country=DE");
  EXPECT_STREQ(klu_age_country(), "DE");
  const int revision = klu_age_revision();
  klu_age_restore("");
  EXPECT_GT(klu_age_revision(), revision);
  EXPECT_STREQ(klu_age_state_text(), "");
  EXPECT_STREQ(klu_age_country(), "");
  klu_age_restore(nullptr);
  EXPECT_STREQ(klu_age_state_text(), "");
  // The region moves the revision only when it changes.
  klu_age_set_country("fr");
  const int afterRegion = klu_age_revision();
  klu_age_set_country("FRA");
  EXPECT_EQ(klu_age_revision(), afterRegion);
}

}  // namespace
