#include "shells/desktop/entry/entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/entry/interactive_run.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/base/mode_output.h"
#include "shells/desktop/entry/mode_table.h"
#include "shells/desktop/entry/usage_text.h"
#include "shells/desktop/entry/option_reading.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/platform/services/local_socket.h"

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

bool isHelp(const char* a) { return std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0; }

// What the program prints and does for --help and --version; -1 when neither was asked.
int answerHelpOrVersion(int argc, char** argv, bool windowRun) {
  const int last = windowRun ? argc : std::min(argc, 2);
  for (int i = 1; i < last; ++i) {
    if (isHelp(argv[i]) || std::strcmp(argv[i], "--version") == 0) {
      const std::string text = isHelp(argv[i]) ? usageText() : versionText();
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int runEntry(int argc, char** argv) {
  // The libraries beneath the window find a runtime folder of the person's own, quietly.
  ensureRuntimeFolder();
  // Asked for help or the version, the program answers and does nothing else.
  if (const int answered = answerHelpOrVersion(argc, argv, false); answered >= 0) return answered;
  EnvLookup env = processEnvironment();
  bool testMode = isTestMode(argc, argv);
  bool languageGiven = !requestedLanguage(argc, argv, env).empty();
  applyLanguage(startLanguage(argc, argv, testMode, env));
  // A test sees only the packs it brings, never the person's downloads.
  if (testMode) setPacksFolder("");

  if (const ModeRow* row = findMode(argc, argv)) return runModeRow(*row, argc, argv, languageGiven);
  // A mode named without the arguments it needs refuses, whether or not it is a test's.
  const bool modeNamed = argc >= 2 && (testMode || namesMode(argv[1]));
  if (!modeNamed || std::strcmp(argv[1], "--selftest") == 0) {
    if (const int answered = answerHelpOrVersion(argc, argv, true); answered >= 0) return answered;
    if (const std::string missing = missingOptionValue(argc, argv); !missing.empty()) {
      std::fprintf(stderr, "%s\n", missing.c_str());
      return 2;
    }
    return runInteractive(argc, argv, languageGiven, env);
  }
  FILE* out = openModeOutput(argc, argv);
  if (out != nullptr) {
    writeModeRefusal(out, argv[1]);
    closeModeOutput(out);
  }
  return 2;
}

}  // namespace klshell
