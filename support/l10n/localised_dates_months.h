// The English month names in calendar order; each is translated under the
// FNV-1a hash of its English name.
#pragma once

inline constexpr const char* kEnglishMonthNames[12] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
