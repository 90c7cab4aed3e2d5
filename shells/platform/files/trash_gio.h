// The freedesktop trash through GIO: a file or folder moved there can be
// restored by the person from their file manager.
#pragma once

#include <string>

namespace klshell {

// True when GIO moved the path to the trash; otherwise false with GIO's
// reason in `error` (which may be null). Nothing is deleted without the trash.
bool trashPath(const std::string& path, std::string* error);

}  // namespace klshell
