// MS-DOS date and time of an instant, as ZIP headers carry it: UTC, the year
// held within the 1980..2099 the format can express.
#pragma once

#include <cstdint>

namespace klu {

void dosDateTime(int64_t unixSeconds, uint16_t* date, uint16_t* time);

}  // namespace klu
