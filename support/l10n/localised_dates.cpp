// Localised calendar dates and relative day counts, through the localisation's
// lookups and placeholder filler.
#include "support/l10n/localised_dates.h"

#include <cmath>
#include <cstring>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "support/l10n/localised_dates_months.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Times come from files and clocks: NaN and values beyond the 64-bit range
// must not reach an undefined conversion.
int64_t truncateToInt64(double seconds) {
  if (std::isnan(seconds)) return 0;
  // The bound is 2^63, which a double holds exactly, whereas INT64_MAX would round up to it. The
  // lower bound itself fits, hence the strict comparison below.
  if (seconds >= 9223372036854775808.0) return INT64_MAX;
  if (seconds < -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(seconds);
}

int32_t truncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return INT32_MAX;
  // Truncation drops the fraction, so values down to just above -2147483649 still convert to
  // INT32_MIN.
  if (value <= -2147483649.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Division in C++ rounds toward zero; this rounds down. One second before 1970 gives day -1 rather
// than day 0, and so 31 December 1969.
int64_t floorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Copies as snprintf("%s") does: cut to size - 1 bytes and terminated.
void copyCut(const char* text, char* buffer, unsigned size) {
  // Returning on size 0 also keeps size - 1 below from wrapping to a huge length.
  if (size == 0 || !buffer) return;
  const size_t length = std::strlen(text);
  const size_t kept = length < size - 1u ? length : size - 1u;
  std::memcpy(buffer, text, kept);
  buffer[kept] = '\0';
}

struct AgeRow {
  int32_t lastDay;  // the row serves ages up to this many days
  const char* one;
  const char* other;
  int32_t daysPerUnit;
};

// Ordered by lastDay, since the first row that reaches the age is taken. The INT32_MAX row ends
// that search for any age.
constexpr AgeRow kAgeRows[] = {
    {13, "{count} day ago", "{count} days ago", 1},
    {59, "{count} week ago", "{count} weeks ago", 7},
    {729, "{count} month ago", "{count} months ago", 30},
    {INT32_MAX, "{count} year ago", "{count} years ago", 365},
};

}  // namespace

namespace klu {

CivilDate civilDateOfUnixSeconds(int64_t seconds) {
  // Days since 1970 shifted to an era count from 0000-03-01, so that leap
  // days fall at the end of each counted year.
  const int64_t z = floorDiv(seconds, kSecondsPerDay) + 719468;
  // An era is 400 years, or 146097 days. Second 0 gives z = 719468, era 4, dayOfEra 135080,
  // yearOfEra 369, dayOfYear 306 and shiftedMonth 10, which comes out as 1 January 1970.
  const int64_t era = floorDiv(z, 146097);
  const int64_t dayOfEra = z - era * 146097;
  // The corrections take out the leap days passed so far, so that dividing by 365 gives a year
  // from 0 to 399, even on the era's last day.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Counted from March, month lengths repeat in groups of five that total 153 days; 0 is March and
  // 11 is February.
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  const unsigned month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  // January and February close a year counted from March, so they belong to the next calendar
  // year.
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace klu

void l10n_format_date(double unixSeconds, char* buffer, unsigned size) {
  const klu::CivilDate date = klu::civilDateOfUnixSeconds(truncateToInt64(unixSeconds));
  const char* englishMonth = kEnglishMonthNames[(date.month - 1) % 12];
  const char* month = l10n_text(englishMonth);
  // Matched by name, so a translated template may put day, month and year in its own order.
  const L10nArg args[] = {
      {"day", true, "", static_cast<int64_t>(date.day)},
      {"month", false, month ? month : "", 0},
      {"year", true, "", date.year},
  };
  static L10nCachedText dateTemplate;
  const char* templateText =
      l10n_cached_lookup(dateTemplate, klu::fnv1a64("{day} {month} {year}"), "{day} {month} {year}");
  l10n_format(buffer, size, templateText, args, 3);
}

void l10n_format_days_ago(double thenSeconds, double nowSeconds, char* buffer, unsigned size) {
  const double perDay = static_cast<double>(kSecondsPerDay);
  // Each time is floored to its UTC day before subtracting, so 23:00 to 01:00 the next morning
  // counts as one day although two hours passed.
  const int32_t days =
      truncateToInt32(std::floor(nowSeconds / perDay) - std::floor(thenSeconds / perDay));
  // Also takes times in the future, and NaN, which truncateToInt32 turns into 0.
  if (days <= 0) {
    static L10nCachedText today;
    copyCut(l10n_cached_lookup(today, klu::fnv1a64("today"), "today"), buffer, size);
    return;
  }
  if (days == 1) {
    static L10nCachedText yesterday;
    copyCut(l10n_cached_lookup(yesterday, klu::fnv1a64("yesterday"), "yesterday"), buffer, size);
    return;
  }
  const AgeRow* row = kAgeRows;
  while (days > row->lastDay) ++row;
  // Whole units, rounded down: 13 stays 13 days, 14 becomes 2 weeks, 60 becomes 2 months and 730
  // becomes 2 years. The row limits keep the count at 2 or more.
  const int32_t count = days / row->daysPerUnit;
  const char* templateText = l10n_lookup_plural(klu::fnv1a64(row->one), row->one, row->other,
                                                static_cast<uint64_t>(count));
  const L10nArg arg = {"count", true, "", count};
  l10n_format(buffer, size, templateText, &arg, 1);
}
