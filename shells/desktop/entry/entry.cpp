#include "shells/desktop/entry/entry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/entry/interactive_run.h"
#include "shells/desktop/entry/language.h"
#include "shells/desktop/entry/mode_output.h"
#include "shells/desktop/entry/mode_table.h"
#include "shells/desktop/packs/pack_downloads.h"

namespace klshell {
namespace {

int runModeRow(const ModeRow& row, int argc, char** argv, bool languageGiven) {
  keepCoreOutputOffStandardOutput();
  if (row.stream == ModeStream::none && !languageGiven) applyLanguage("en");
  FILE* out = nullptr;
  switch (row.stream) {
    case ModeStream::report:
    case ModeStream::reportKept:
      out = openModeOutputOrNull(argc, argv);
      break;
    case ModeStream::standardOutput:
      out = stdout;
      break;
    case ModeStream::none:
      break;
  }
  int code = 2;
  if (row.entry != nullptr) {
    code = row.entry(ModeCall{argc, argv, out});
  } else {
    // A mode without a report stream keeps standard output for its protocol,
    // so the refusal goes to the error stream.
    std::fprintf(out != nullptr ? out : stderr, "%s is not available in this build\n", argv[1]);
  }
  if (out == nullptr) return code;
  if (row.stream == ModeStream::report) {
    closeModeOutput(out);
  } else {
    std::fflush(out);
  }
  return code;
}

}  // namespace

int runEntry(int argc, char** argv) {
  EnvLookup env = processEnvironment();
  bool testMode = isTestMode(argc, argv);
  bool languageGiven = !requestedLanguage(argc, argv, env).empty();
  applyLanguage(startLanguage(argc, argv, testMode, env));
  // A test sees only the packs it brings, never the person's downloads.
  if (testMode) setPacksFolder("");

  if (const ModeRow* row = findMode(argc, argv)) return runModeRow(*row, argc, argv, languageGiven);
  if (argc < 2 || !testMode || std::strcmp(argv[1], "--selftest") == 0) {
    return runInteractive(argc, argv, languageGiven, env);
  }
  FILE* out = openModeOutput(argc, argv);
  if (out != nullptr) {
    std::fprintf(out, "FAIL %s: not a mode this kelto has, or its arguments are missing\n", argv[1]);
    closeModeOutput(out);
  }
  return 2;
}

}  // namespace klshell
