// The one check of an archive entry's name that every caller writing an
// archive's entries to disk applies first: the name must stay a relative path
// inside the target folder on every system the program runs on.
#pragma once

#include <string_view>

namespace klu {

// True for a relative path of '/'-separated segments (a single trailing '/'
// marks a directory) in valid UTF-8. False for an empty name, an absolute
// path, a drive letter or any ':', a backslash, a NUL or other control byte,
// the characters Windows forbids in names (< > " | ? *), an empty, "." or
// ".." segment, a segment ending in '.' or ' ' (Windows drops those, so
// ".. " would climb), and the Windows device names (CON, NUL, COM1, ...,
// with or without an extension).
bool isSafeArchiveEntryName(std::string_view name);
// A name Windows keeps for a device, whatever its extension and letter case
// ("nul", "Con.txt", "com1.tar.gz").
bool isWindowsDeviceName(std::string_view segment);

}  // namespace klu
