// Running outside programs (python3, sha256sum) as oracles for what the
// support library computes: temporary files in, standard output back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace klu::testing {

// A fresh directory that is removed, with its files, when this goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes the bytes to the named file in the directory; returns its path.
  std::string write(std::string_view name, const void* data, size_t size) const;
  std::string write(std::string_view name, std::string_view text) const {
    return write(name, text.data(), text.size());
  }

 private:
  std::string path_;
};

// The bytes of the file at the path; empty when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

// The command's standard output, or nothing when it did not run or exited
// with a status other than 0.
std::optional<std::string> runCommand(const std::string& command);

// The path of python3 the tests were configured with; empty when missing.
std::string python3();

// Runs python3 on the script with the arguments (quoted for the shell).
std::optional<std::string> runPython(const TempDir& dir, std::string_view script,
                                     const std::vector<std::string>& args);

}  // namespace klu::testing
