// Showing files selected in the desktop's file manager through its D-Bus
// interface (org.freedesktop.FileManager1 on the session bus).
#pragma once

#include <string>
#include <vector>

namespace klshell {

inline constexpr const char* kFileManagerName = "org.freedesktop.FileManager1";
inline constexpr const char* kFileManagerPath = "/org/freedesktop/FileManager1";

// ShowItems with these file URIs; false without a session bus, without a
// file manager that answers, or when it answered with an error.
bool fileManagerShowItems(const std::vector<std::string>& uris, int timeoutMs = 5000);

}  // namespace klshell
