// Temporary files under the system's temporary folder; commands through popen.
#include "tests/support/outside_oracle.h"

#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace klu::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelto-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs the string's own writable buffer. On failure
  // `path_` stays empty, which tells the destructor there is nothing to remove.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The error_code overload reports a failed removal through its argument instead of throwing out
  // of a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(std::string_view name, const void* data, size_t size) const {
  const std::string file = path_ + "/" + std::string(name);
  std::ofstream out(file, std::ios::binary);
  out.write(static_cast<const char*>(data), std::streamsize(size));
  return file;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> runCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // The status covers a nonzero exit, death by a signal and a failed wait; in each case the output
  // already read is dropped.
  if (pclose(pipe) != 0) return std::nullopt;
  return output;
}

std::string python3() { return KELTO_PYTHON3; }

namespace {
std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}
}  // namespace

std::optional<std::string> runPython(const TempDir& dir, std::string_view script,
                                     const std::vector<std::string>& args) {
  std::string command = shellQuote(python3());
  command += ' ';
  // The name is fixed, so a second call with the same directory overwrites the first script.
  command += shellQuote(dir.write("oracle.py", script));
  for (const std::string& arg : args) {
    command += ' ';
    command += shellQuote(arg);
  }
  return runCommand(command);
}

}  // namespace klu::testing
