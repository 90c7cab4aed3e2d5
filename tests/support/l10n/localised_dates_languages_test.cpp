// Every language writes its own calendar dates and ages: Japanese, Korean and
// Chinese the year first and without plural forms.
#include <gtest/gtest.h>

#include <string>

#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates.h"

namespace {

// Runs the date and age formatters in six languages, then checks English again. Each case's code
// is turned into an index and set as the process-wide language, which the formatters read.
// dateText and ageText supply the buffer and return its contents as a string. The last step sets
// language 0, both for its own checks and for the tests that follow.
constexpr double kSecondsInADay = 86400;

std::string dateText(double seconds) {
  char buffer[64];
  l10n_format_date(seconds, buffer, sizeof buffer);
  return buffer;
}

// Places the event at time 0 and the present the given number of whole days later, so no time of
// day affects the count.
std::string ageText(int days) {
  char buffer[64];
  l10n_format_days_ago(0, days * kSecondsInADay, buffer, sizeof buffer);
  return buffer;
}

TEST(LocalisedDatesInEveryLanguage, DatesAndAgesReadInTheLanguage) {
  struct Case {
    const char* code;
    const char* date;  // 14 March 2024
    const char* ages[6];  // 0, 1, 3, 21, 90 and 800 days
  };
  const Case cases[] = {
      {"fr", "14 mars 2024", {"aujourd’hui", "hier", "il y a 3 jours", "il y a 3 semaines", "il y a 3 mois", "il y a 2 ans"}},
      {"de", "14. März 2024", {"heute", "gestern", "vor 3 Tagen", "vor 3 Wochen", "vor 3 Monaten", "vor 2 Jahren"}},
      {"es", "14 de marzo de 2024", {"hoy", "ayer", "hace 3 días", "hace 3 semanas", "hace 3 meses", "hace 2 años"}},
      {"ja", "2024年3月14日", {"今日", "昨日", "3 日前", "3 週間前", "3 か月前", "2 年前"}},
      {"ko", "2024년 3월 14일", {"오늘", "어제", "3일 전", "3주 전", "3개월 전", "2년 전"}},
      {"zh-Hans", "2024年3月14日", {"今天", "昨天", "3 天前", "3 周前", "3 个月前", "2 年前"}},
  };
  const double march14 = 1710374400;  // 2024-03-14 00:00 UTC
  // One value for each form of the text: 21 / 7 gives 3 weeks, 90 / 30 gives 3 months, and 800 /
  // 365 rounds down to 2 years.
  const int days[6] = {0, 1, 3, 21, 90, 800};
  for (const Case& c : cases) {
    l10n_set_language(static_cast<unsigned>(l10n_find_language(c.code)));
    EXPECT_EQ(dateText(march14), c.date) << c.code;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ageText(days[i]), c.ages[i]) << c.code << ", " << days[i] << " days";
  }
  l10n_set_language(0);
  EXPECT_EQ(dateText(march14), "14 March 2024");
  EXPECT_EQ(ageText(3), "3 days ago");
}

}  // namespace
