// Find in Project: a text searched for in the names of the project's files
// and in its top-level scripts and pages, with the per-line results, the
// limits that keep the list bounded, the summary, and Replace All over the
// spans that were found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/text/text_lines.h"

namespace klu::game {
class Session;
}

namespace klu {

inline constexpr size_t kFindLineLimit = 2000;
inline constexpr size_t kFindNameLimit = 200;

struct FindLineResult {
  int32_t line = 0;  // from 0
  std::string text;  // without its leading spaces and tabs
  int32_t trimmed = 0;
  std::vector<code::TextRange> matches;  // byte offsets in the whole line
};

struct FindFileResult {
  std::string path;
  std::vector<FindLineResult> lines;
  int32_t matchCount = 0;
  std::string searched;  // the bytes searched, so that a later change is seen
};

struct FindOptions {
  std::string query;
  bool matchCase = false;
  bool wholeWords = false;
};

struct FindResults {
  std::vector<FindFileResult> files;
  std::vector<std::string> names;
  uint32_t total = 0;
  bool cut = false;
};

// The key the results of these options on this session are valid for.
uint64_t findSearchKey(const game::Session* session, const FindOptions& options);
void runProjectSearch(const game::Session* session, const FindOptions& options, FindResults& out);
// "{results} in {files}{names}" or "No results", translated.
std::string findSummary(const FindResults& results);

// Replaces the matches of the files the results list, as one undoable step
// of the asset registry. A file whose bytes changed since the search is
// searched again rather than patched at its old offsets; files that no
// longer match are left alone. Returns the number of files changed.
int replaceInProject(game::Session* session, const FindOptions& options, const FindResults& seen,
                     const std::string& replacement);

}  // namespace klu
