/*
 * Counts and prints the outcome of each check, and supplies the path, JSON and file helpers the
 * checks rely on. The counters move before the stream is looked at, so exitCode holds even without
 * a report stream. jsonKeyPaths turns a document into a set of key paths and missingKeys compares
 * two such sets, so a lost member is found whatever the values are.
 */
#include "shells/desktop/selftest/self_test_checks.h"

#include <cstdarg>
#include <vector>

#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {

void Checks::check(const char* name, bool ok, const std::string& detail) {
  ++count;
  if (!ok) ++failures;
  if (out == nullptr) return;
  std::fprintf(out, "%s %s%s%s\n", ok ? "ok  " : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
  // Every line is out before the next check starts, so a crash shows where.
  std::fflush(out);
}

void Checks::line(const char* format, ...) {
  if (out == nullptr) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fputc('\n', out);
  std::fflush(out);
}

std::string siblingPath(const std::string& path, const char* suffix) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  // In "a.b/out" the dot is at 1 and the slash at 3, so there is no extension and the suffix goes
  // after the whole path.
  const bool extension = dot != std::string::npos && (slash == std::string::npos || slash < dot);
  return (extension ? path.substr(0, dot) : path) + suffix;
}

void jsonKeyPaths(std::set<std::string>& paths, const std::string& text, bool& parsed) {
  paths.clear();
  JsonValue value;
  parsed = parseJson(text.data(), text.size(), value);
  if (parsed) collectJsonPaths(value, paths, std::string());
}

std::string missingKeys(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::string missing;
  for (const std::string& path : before) {
    if (after.count(path) != 0) continue;
    if (!missing.empty()) missing += ", ";
    missing += path;
  }
  return missing;
}

std::string folderOfPath(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // For "/x" the slash is at 0; cutting there would give an empty string, not the root.
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool copyFileOver(const std::string& from, const std::string& to) {
  std::vector<uint8_t> bytes;
  return readWholeFile(from, bytes) && writeFileSafely(to, bytes.data(), bytes.size(), nullptr);
}

}  // namespace klshell
