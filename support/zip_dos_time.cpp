// Days since 1970-01-01 to a proleptic Gregorian civil date, over eras of 400 years.
#include "support/zip_dos_time.h"

#include <algorithm>

namespace klu {
namespace {

struct CivilDate {
  int64_t year;
  unsigned month;  // 1..12
  unsigned day;    // 1..31
};

// Years are counted from 1 March, so the leap day comes last and one formula gives the month
// lengths. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306, month 10 from March,
// which is 1 January 1970.
CivilDate civilFromDays(int64_t days) {
  days += 719468;  // from 1970-01-01 to 0000-03-01
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const unsigned day = unsigned(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const unsigned month = unsigned(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

void dosDateTime(int64_t unixSeconds, uint16_t* date, uint16_t* time) {
  // Floor division, so that a time before 1970 falls on the day before.
  int64_t days = unixSeconds / 86400;
  int64_t secondOfDay = unixSeconds % 86400;
  if (secondOfDay < 0) {
    --days;
    secondOfDay += 86400;
  }
  const CivilDate civil = civilFromDays(days);
  // The DOS year field is seven bits counted from 1980, and the clamp keeps the difference within
  // 0..119. Only the year is replaced: time 0 is written as 1 January 1980.
  const int64_t year = std::clamp<int64_t>(civil.year, 1980, 2099);
  *date = uint16_t(((year - 1980) << 9) | (civil.month << 5) | civil.day);
  const int64_t hour = secondOfDay / 3600, minute = secondOfDay / 60 % 60, second = secondOfDay % 60;
  *time = uint16_t((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace klu
