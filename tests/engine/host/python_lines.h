// python3 as an outside oracle for the engine's script modules: a program
// run from a temporary file, its standard output split into lines.
#pragma once

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kelto_script::testing {

// Nothing when python3 is missing or the program fails.
inline std::optional<std::vector<std::string>> python_lines(const std::string& program) {
  const std::string python = KELTO_PYTHON3;
  if (python.empty()) return std::nullopt;
  // One file a process: ctest runs the tests that use it side by side.
  const std::string path = ::testing::TempDir() + "kelto_engine_oracle_" + std::to_string(getpid()) + ".py";
  std::ofstream(path) << program;
  FILE* pipe = popen((python + " " + path).c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  std::remove(path.c_str());
  if (status != 0) return std::nullopt;
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < output.size(); ++i)
    if (output[i] == '\n') {
      lines.push_back(output.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

}  // namespace kelto_script::testing
