/*
 * Reads the arguments of two modes and ends in a refusal either way: code 2 for a usage or option
 * error, code 1 once a folder was named. The positional arguments are taken first, then a loop
 * goes through the options, where --out replaces a folder already given.
 */
#include "shells/desktop/entry/capture_mode.h"

#include <cstring>
#include <string>

#include "shells/desktop/base/scale.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {
namespace {

constexpr const char* kAuditUsage =
    "usage: kelto --audit-walk DIR|--out DIR [CELL] [--scale S] [--check] [--hardware]\n"
    "  CELL: [--platform windows|mac|ipad|web] [--width W] [--height H] [--touch|--no-touch] [--light|--dark]\n";

bool isOption(const char* a) { return a[0] == '-'; }

}  // namespace

int runCaptureMode(const ModeCall& call) {
  int argc = call.argc;
  char** argv = call.argv;
  FILE* out = call.out;
  bool capture = std::strcmp(argv[1], "--capture") == 0;
  std::string folder;
  int i = 2;
  if (capture) {
    if (argc < 3 || isOption(argv[2])) {
      std::fputs("usage: kelto --capture SCENE.json DIR|--out DIR [--frames] [--check] [CELL] [--scale S] [--hardware]\n",
                 out);
      return 2;
    }
    // argv[2] is the scene here, so a positional folder can only be argv[3]; --audit-walk has no
    // scene and takes it from argv[2].
    i = 3;
    if (argc > 3 && !isOption(argv[3])) {
      folder = absolutePath(argv[3]);
      i = 4;
    }
  } else if (argc > 2 && !isOption(argv[2])) {
    folder = absolutePath(argv[2]);
    i = 3;
  }
  for (; i < argc; ++i) {
    std::string a = argv[i];
    bool hasValue = i + 1 < argc;
    // An option in last place has no value to check, so a closing --scale or --out is ignored.
    if (!hasValue) continue;
    if (a == "--out") {
      folder = absolutePath(argv[++i]);
    } else if (a == "--scale") {
      if (parseScale(argv[++i]) == 0) {
        std::fprintf(out, "--scale is a factor (1.5) or a percentage (150, 150%%)\n");
        return 2;
      }
    } else if (a == "--platform") {
      std::string p = argv[++i];
      if (p != "mac" && p != "windows" && p != "ipad" && p != "web") {
        std::fputs("--platform is mac, windows, ipad or web\n", out);
        return 2;
      }
    } else if (a == "--width" || a == "--height" || a == "--log" || a == "--locale") {
      // The value is stepped over so that it is not read as an option: in "--log --out x", --out
      // is the log's value and no folder is set.
      ++i;
    }
  }
  if (!folder.empty()) {
    std::fputs("FAIL capture is a development build's: this build has no repository to read scenes' files from\n", out);
    return 1;
  }
  std::fputs(kAuditUsage, out);
  return 2;
}

}  // namespace klshell
