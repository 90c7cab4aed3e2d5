// Dates and ages of things in the current language: a calendar date
// ("{day} {month} {year}") and a relative day count ("today", "{count} days ago").
#pragma once

#include <cstdint>

// Writes the UTC date of the time; the buffer gets at most size - 1 bytes and a NUL.
void l10n_format_date(double unixSeconds, char* buffer, unsigned size);
// Writes how many UTC midnights lie between thenSeconds and nowSeconds.
void l10n_format_days_ago(double thenSeconds, double nowSeconds, char* buffer, unsigned size);

namespace klu {

// A day of the proleptic Gregorian calendar; year 0 is 1 BC.
struct CivilDate {
  int64_t year;
  unsigned month;  // 1 to 12
  unsigned day;    // 1 to 31
};

// The UTC calendar date of a count of seconds since 1970, for every such count.
CivilDate civilDateOfUnixSeconds(int64_t seconds);

}  // namespace klu
