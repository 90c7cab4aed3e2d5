// The command-line modes: which first argument (and count of arguments)
// reaches which entry, and which stream each one reports to. A mode that this
// build does not have answers with one line and exit code 2.
#pragma once

#include <cstdint>
#include <cstdio>

#include "shells/desktop/base/mode_call.h"

namespace klshell {

// The rule on argc a row needs to match.
enum class ArgCount : uint8_t { any, exactly2, atLeast3, moreThan3, atLeast4, atLeast5 };

// Where a mode's report goes.
enum class ModeStream : uint8_t {
  report,          // the mode output (with the null device in its place), closed after
  reportKept,      // the same, not closed after the mode
  standardOutput,  // always standard output, flushed and not closed
  none,            // no report stream is opened
};

struct ModeRow {
  const char* argument;
  bool prefix;          // the first argument starts with `argument`
  const char* second;   // argv[2] must equal this, when not null
  ArgCount count;
  ModeStream stream;
  ModeEntry entry;      // null: not available in this build
};

// The first argument makes a test mode: the language is "en" unless one was asked for.
bool isTestMode(int argc, char** argv);
// Whether a row is named by this first argument, whatever follows it.
bool namesMode(const char* first);
// The first row that matches argv, or null.
const ModeRow* findMode(int argc, char** argv);
// All rows, in the order they are tried.
const ModeRow* modeRows(unsigned* count);

}  // namespace klshell
