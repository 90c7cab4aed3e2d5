// Running an outside oracle (sox, python3) on bytes we wrote: the bytes go
// to a temporary file, and the tool's standard output comes back as text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace fixtures {

// The file's path, or "" when it cannot be written. The process id keeps
// tests that run side by side off each other's files.
inline std::string writeTempFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && written ? path : "";
}

// False when the command cannot start or exits with a failure.
inline bool commandOutput(const std::string& command, std::string& text) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, p)) text += buffer;
  return pclose(p) == 0;
}

}  // namespace fixtures
