/*
 * Chooses, supplies and closes the stream a mode reports to, and sends the core's own output to
 * standard error so that it does not mix with a report on standard output.
 */
#include "shells/desktop/base/mode_output.h"

#include <cstring>
#include <string_view>

#include "shells/platform/processes/process_facts.h"
#include "support/core_output.h"

namespace klshell {

FILE* openModeOutput(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--log") != 0) continue;
    // A log that cannot be opened does not end the search: a later "--log" is tried, then standard
    // output.
    if (FILE* f = std::fopen(argv[i + 1], "w")) return f;
  }
  if (standardOutputIsOpen()) return stdout;
  return nullptr;
}

FILE* openModeOutputOrNull(int argc, char** argv) {
  FILE* out = openModeOutput(argc, argv);
  return out != nullptr ? out : std::fopen("/dev/null", "w");
}

void closeModeOutput(FILE* out) {
  if (out == nullptr) return;
  std::fflush(out);
  // stdout belongs to the whole process, so it is flushed but left open.
  if (out != stdout) std::fclose(out);
}

void keepCoreOutputOffStandardOutput() {
  klu::setCoreOutputSink([](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  });
}

void writeModeRefusal(FILE* out, const char* mode) {
  if (out != nullptr) std::fprintf(out, "FAIL %s: not a mode this kelto has, or its arguments are missing\n", mode);
}

}  // namespace klshell
