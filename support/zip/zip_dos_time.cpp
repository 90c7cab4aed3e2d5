#include "support/zip/zip_dos_time.h"

#include <algorithm>

#include "support/l10n/localised_dates.h"

namespace klu {

void dosDateTime(int64_t unixSeconds, uint16_t* date, uint16_t* time) {
  // A time before 1970 falls on the day before, as the civil date does.
  int64_t secondOfDay = unixSeconds % 86400;
  if (secondOfDay < 0) secondOfDay += 86400;
  const CivilDate civil = civilDateOfUnixSeconds(unixSeconds);
  const int64_t year = std::clamp<int64_t>(civil.year, 1980, 2099);
  *date = uint16_t(((year - 1980) << 9) | (civil.month << 5) | civil.day);
  const int64_t hour = secondOfDay / 3600, minute = secondOfDay / 60 % 60, second = secondOfDay % 60;
  *time = uint16_t((hour << 11) | (minute << 5) | (second / 2));
}

}  // namespace klu
