// What every self-test mode shares: the check record that prints one line a
// check into the mode's report stream and counts the failures, and the small
// helpers the checks compare paths and JSON documents with.
#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace klshell {

// One record for a whole run, handed by reference to every group of checks.
struct Checks {
  FILE* out = nullptr;  // the report stream, owned by the entry; never null in a mode
  int failures = 0;     // only a failed check adds to it
  int count = 0;        // checks made, passed or not

  // "ok  " or "FAIL", a blank, the name, then ": " and the detail when there is one.
  void check(const char* name, bool ok, const std::string& detail = std::string());
  // A line of the report that is no check (a set-up message, a note).
  void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // 0 without a failure, else 1.
  int exitCode() const { return failures == 0 ? 0 : 1; }
};

// The path with `suffix` in place of its extension: a dot counts only after
// the last separator ("out.kelto" + "-nav.kelto" gives "out-nav.kelto").
std::string siblingPath(const std::string& path, const char* suffix);
// Every member's key path of the JSON text ("a", "a.b", "list[].name"); `parsed` says
// whether the text was one JSON value. A text that is not JSON leaves the set empty.
void jsonKeyPaths(std::set<std::string>& paths, const std::string& text, bool& parsed);
// The paths of `before` missing from `after`, in byte order, joined with ", ".
std::string missingKeys(const std::set<std::string>& before, const std::set<std::string>& after);
// The folder part of a path ("." when it has none).
std::string folderOfPath(const std::string& path);
// The file's bytes written over `to`; false when either side fails.
bool copyFileOver(const std::string& from, const std::string& to);

}  // namespace klshell
