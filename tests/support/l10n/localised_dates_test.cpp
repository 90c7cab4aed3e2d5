// Localised dates: calendar dates for every representable time (python3's
// datetime as the oracle within its years) and the relative day texts.
#include "support/l10n/localised_dates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/l10n/l10n.h"
#include "tests/support/outside_oracle.h"

namespace {

// Checks calendar dates and relative day texts, with the expected strings in English. Two helpers
// format into a local buffer of 64 bytes and return a string; their size must be from 1 to 64, as
// 0 would leave the buffer without a terminator, so tests of size 0 call the functions directly.
// Dates in years 1 to 9999 are compared with Python's datetime, and those beyond with fixed texts.
// The last test changes the process-wide language and puts it back, because the others rely on
// English.
std::string formatDate(double seconds, unsigned size = 64) {
  char buffer[64];
  l10n_format_date(seconds, buffer, size);
  return buffer;
}

std::string formatDaysAgo(double then, double now, unsigned size = 64) {
  char buffer[64];
  l10n_format_days_ago(then, now, buffer, size);
  return buffer;
}

constexpr double kDay = 86400;

}  // namespace

TEST(LocalisedDates, UnixTimeZeroIsTheFirstOfJanuary1970) {
  EXPECT_EQ(formatDate(0), "1 January 1970");
}

// Rounding down would turn -0.5 into -1 and give 31 December 1969. Truncation makes it 0, so the
// date stays in 1970.
TEST(LocalisedDates, SecondsAreTruncatedTowardZero) {
  EXPECT_EQ(formatDate(-0.5), "1 January 1970");
  EXPECT_EQ(formatDate(-1), "31 December 1969");
  EXPECT_EQ(formatDate(kDay - 0.25), "1 January 1970");
}

TEST(LocalisedDates, DatesMatchPythonDatetimeAcrossItsYears) {
  // A missing interpreter fails the test instead of skipping it, so the comparison cannot drop out
  // unnoticed.
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found: no datetime oracle";
  // Fixed times on both sides of day changes, such as 0 and -1, along with the first and last
  // second of the years datetime covers. The loop below adds steps of 3700 days and 4321 seconds,
  // so the time of day shifts along with the date.
  std::vector<int64_t> times = {
      0,           -1,          951782400,   951868800,    4107542399,  4107542400,
      -2208988800, -2203891200, 253402300799, -62135596800, 1709164800, 68169600,
      -11644473600,
  };
  // A spread over years 1 to 9999, leap days and century years among them.
  for (int64_t t = -62135596800; t < 253402300799; t += 8640000 * 37 + 4321) times.push_back(t);
  std::string args;
  for (int64_t t : times) args += std::to_string(t) + "\n";
  klu::testing::TempDir dir;
  const std::string input = dir.write("times.txt", args);
  // One run handles all the times and prints a line for each in input order, which is what lets
  // the loop below pair them up. Adding a timedelta to a fixed epoch keeps local time zones out of
  // it and works for negative seconds.
  const auto out = klu::testing::runPython(dir,
      "import sys, datetime\n"
      "epoch = datetime.datetime(1970, 1, 1)\n"
      "for line in open(sys.argv[1]):\n"
      "    d = epoch + datetime.timedelta(seconds=int(line))\n"
      "    print(f'{d.day} {d.strftime(\"%B\")} {d.year}')\n",
      {input});
  ASSERT_TRUE(out.has_value());
  std::istringstream expected(*out);
  for (int64_t t : times) {
    std::string line;
    // Fatal, so output that ends early stops here instead of comparing the remaining times with
    // empty lines.
    ASSERT_TRUE(std::getline(expected, line));
    EXPECT_EQ(formatDate(static_cast<double>(t)), line) << "at " << t;
  }
}

// Times beyond the 64-bit range take the date of the nearest limit, and NaN counts as 0. The first
// value becomes 2^63 as a double, one more than the largest int64_t, so it needs that limit before
// conversion. Years run on through 0 to negative numbers: the second before 1 January of year 1
// falls on 31 December 0.
TEST(LocalisedDates, EveryRepresentableTimeHasADate) {
  struct Case {
    double seconds;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {9223372036854775807.0, "4 December 292277026596"},
      {1e300, "4 December 292277026596"},
      {inf, "4 December 292277026596"},
      {-9223372036854775808.0, "27 January -292277022657"},
      {-inf, "27 January -292277022657"},
      {std::nan(""), "1 January 1970"},
      {-62135596801.0, "31 December 0"},
      {-62167219200.0, "1 January 0"},
      {-62198755200.0, "1 January -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(formatDate(c.seconds), c.expected);
  }
}

// Tests the integer function directly, without the limiting of doubles. These years do not fit in
// 32 bits.
TEST(LocalisedDates, CivilDateOfTheExtremes) {
  const klu::CivilDate last = klu::civilDateOfUnixSeconds(INT64_MAX);
  EXPECT_EQ(last.year, 292277026596);
  EXPECT_EQ(last.month, 12u);
  EXPECT_EQ(last.day, 4u);
  const klu::CivilDate first = klu::civilDateOfUnixSeconds(INT64_MIN);
  EXPECT_EQ(first.year, -292277022657);
  EXPECT_EQ(first.month, 1u);
  EXPECT_EQ(first.day, 27u);
}

TEST(LocalisedDates, ASmallBufferIsCutWithoutSplittingACharacter) {
  // Size 8 leaves 7 bytes for text and one for the terminator.
  EXPECT_EQ(formatDate(0, 8), "1 Janua");
  EXPECT_EQ(formatDate(0, 1), "");
  char untouched[2] = {'#', '#'};
  l10n_format_date(0, untouched, 0);
  EXPECT_EQ(untouched[0], '#');
  // Nothing can be checked after these two calls; they only have to return without writing through
  // the null pointer.
  l10n_format_date(0, nullptr, 16);
  l10n_format_days_ago(0, 0, nullptr, 16);
}

// The day number of both times is compared, not the hours between them. Two seconds across
// midnight make "yesterday", while 86399 seconds within one day make "today". A time in the future
// also reads "today".
TEST(LocalisedDates, DaysAgoCountsUtcMidnights) {
  const double midnight = 20000 * kDay;
  EXPECT_EQ(formatDaysAgo(midnight - 1, midnight + 1), "yesterday");
  EXPECT_EQ(formatDaysAgo(midnight, midnight + kDay - 1), "today");
  EXPECT_EQ(formatDaysAgo(midnight + 5 * kDay, midnight), "today");
  // The second before time 0 belongs to the day before. Dividing with truncation toward zero would
  // put both times in day 0 and give "today".
  EXPECT_EQ(formatDaysAgo(-1, 0), "yesterday");
}

// The unit changes at 14, 60 and 730 days, and the division rounds down: 59 / 7 gives 8 weeks, 60
// / 30 gives 2 months, 729 / 30 gives 24 months and 730 / 365 gives 2 years.
TEST(LocalisedDates, DaysAgoPicksDaysWeeksMonthsOrYears) {
  struct Case {
    int days;
    const char* expected;
  };
  const Case cases[] = {
      {0, "today"},           {1, "yesterday"},        {2, "2 days ago"},
      {13, "13 days ago"},    {14, "2 weeks ago"},     {59, "8 weeks ago"},
      {60, "2 months ago"},   {729, "24 months ago"},  {730, "2 years ago"},
      {3650, "10 years ago"},
  };
  const double now = 19000 * kDay + 3600;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(formatDaysAgo(now - c.days * kDay, now), c.expected);
  }
}

// NaN on either side counts as time 0. The huge distances end at a fixed figure, equal to
// 2147483647 days divided by 365 and rounded down, so the day count stops at the largest 32-bit
// int.
TEST(LocalisedDates, DaysAgoSurvivesTimesOutOfRange) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(formatDaysAgo(std::nan(""), 0), "today");
  EXPECT_EQ(formatDaysAgo(0, std::nan("")), "today");
  EXPECT_EQ(formatDaysAgo(inf, 0), "today");
  EXPECT_EQ(formatDaysAgo(-inf, 0), "5883516 years ago");
  EXPECT_EQ(formatDaysAgo(-1e300, 1e300), "5883516 years ago");
}

// Covers the fixed words as well as the filled template: "today" with size 3 keeps 2 bytes, and "5
// days ago" with size 4 keeps 3.
TEST(LocalisedDates, TodayAndYesterdayAreCutByBytes) {
  EXPECT_EQ(formatDaysAgo(0, 0, 3), "to");
  EXPECT_EQ(formatDaysAgo(0, kDay, 4), "yes");
  EXPECT_EQ(formatDaysAgo(0, 5 * kDay, 4), "5 d");
  char untouched[2] = {'#', '#'};
  l10n_format_days_ago(0, 0, untouched, 0);
  EXPECT_EQ(untouched[0], '#');
}

TEST(LocalisedDates, TextsFollowAChangeOfLanguage) {
  // The kept texts are looked up again under the new generation.
  const std::string english = formatDate(0);
  l10n_set_language(4);
  EXPECT_NE(formatDate(0), english);
  EXPECT_NE(formatDaysAgo(0, 3 * kDay), "3 days ago");
  // The checks before this are not fatal, so English is restored even when they fail.
  l10n_set_language(0);
  EXPECT_EQ(formatDate(0), english);
  EXPECT_EQ(formatDaysAgo(0, 3 * kDay), "3 days ago");
}
