// Runs /usr/bin/python3 as the outside oracle of the value operation tests:
// a script reads its cases from standard input and prints one answer a line.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelto_script::testing {

inline bool python_available() { return std::strlen(KELTO_PYTHON3) != 0; }

// A file under the temporary folder, removed when this goes out of scope.
class TempFile {
 public:
  explicit TempFile(const std::string& contents) {
    char pattern[] = "/tmp/kelto-vmops-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
    std::ofstream(path_, std::ios::binary) << contents;
  }
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Lines printed by the script fed with input; nullopt when python fails.
inline std::optional<std::vector<std::string>> run_python(const std::string& script,
                                                          const std::string& input) {
  TempFile program(script);
  TempFile cases(input);
  if (program.path().empty() || cases.path().empty()) return std::nullopt;
  const std::string command = std::string(KELTO_PYTHON3) + " " + program.path() + " < " +
                              cases.path();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Our line k against python's line k, naming input line k (the expression) on a mismatch.
inline void expect_lines_as_python(const std::vector<std::string>& ours,
                                   const std::optional<std::vector<std::string>>& python,
                                   const std::string& input) {
  ASSERT_TRUE(python.has_value());
  ASSERT_EQ(python->size(), ours.size());
  std::size_t start = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const std::size_t end = input.find('\n', start);
    EXPECT_EQ(ours[k], (*python)[k]) << input.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace kelto_script::testing
