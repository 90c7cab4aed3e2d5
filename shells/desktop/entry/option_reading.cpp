/*
 * Builds the window's options and the run's values in layers: the environment first, then the
 * arguments from left to right, so an argument overrides a variable and a later one an earlier
 * one. A performance run then replaces the project path and fills in what was left open.
 * missingOptionValue is meant to run before, as runEntry does, because the reader itself takes a
 * missing value as empty text.
 */
#include "shells/desktop/entry/option_reading.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shells/desktop/base/scale.h"
#include "shells/desktop/entry/usage_text.h"

namespace klshell {
namespace {

// Reads "%d,%d" into the two fields; a field the text does not fill keeps its value.
void readPair(const std::string& text, int32_t* a, int32_t* b) {
  // Starting from the present values keeps what the text does not fill: "800" changes the first
  // alone, "800,600" both, and empty text neither, as sscanf then returns a negative count.
  int first = *a, second = *b;
  int got = std::sscanf(text.c_str(), "%d,%d", &first, &second);
  if (got >= 1) *a = first;
  if (got >= 2) *b = second;
}

void readEnvironment(WindowOptions& o, const EnvLookup& env) {
  o.warp = isTruthy(envText(env, "KELTO_SHELL_WARP"));
  std::string scale = envText(env, "KELTO_SHELL_SCALE");
  o.scale = parseScale(scale.c_str());
  std::string theme = envText(env, "KELTO_SHELL_THEME");
  o.theme = theme == "dark" ? 2 : theme == "light" ? 1 : 0;
  o.touch = isTruthy(envText(env, "KELTO_SHELL_TOUCH"));
  // Just "0" has an effect; any other text leaves the option at its default.
  if (envText(env, "KELTO_SHELL_MICA") == "0") o.mica = false;
  std::string prefs = envText(env, "KELTO_SHELL_PREFS");
  if (!prefs.empty()) o.prefsFolder = prefs;
  // The account service's address, when it is another than the maker's.
  o.accountApiBase = envText(env, "KELTO_ACCOUNT_API");
  const std::string account = envText(env, "KELTO_ACCOUNT");
  // Three states: 0 for off, 1 for on, and -1 for unset or unknown text, which runInteractive
  // leaves alone.
  o.accountFeature = account == "off" || account == "0" ? 0 : account == "on" || account == "1" ? 1 : -1;
  readLookEnvironment(o.look, env);
}

}  // namespace

std::string missingOptionValue(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string value, text;
    if (!windowOptionUsage(argv[i], &value, &text) || value.empty()) continue;
    // A value is refused only when it starts with two dashes, so a negative position as in "--at
    // -20,40" is accepted.
    if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) {
      ++i;
      continue;
    }
    return std::string("kelto: ") + argv[i] + " takes " + value + " (" + text + ")";
  }
  return std::string();
}

WindowOptions readWindowOptions(int argc, char** argv, bool languageGiven, const EnvLookup& env, RunValues* run,
                                const std::string& tempFolder) {
  WindowOptions o;
  readEnvironment(o, env);
  o.languageGiven = languageGiven;
  o.mainWindow = true;
  int i = 1;
  // The argument after the current one, advancing past it; empty, without advancing, when none.
  auto next = [&]() -> std::string {
    if (i + 1 >= argc) return std::string();
    return argv[++i];
  };
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--at") {
      readPair(next(), &o.x, &o.y);
    } else if (a == "--size") {
      readPair(next(), &o.width, &o.height);
    } else if (a == "--dark") {
      o.theme = 2;
    } else if (a == "--light") {
      o.theme = 1;
    } else if (a == "--warp") {
      o.warp = true;
    } else if (a == "--touch") {
      o.touch = true;
    } else if (a == "--no-mica") {
      o.mica = false;
    } else if (a == "--no-activate") {
      o.activate = false;
    } else if (a == "--kit") {
      o.mainWindow = false;
    } else if (a == "--no-audio") {
      o.audio = false;
    } else if (a == "--home") {
      o.home = true;
    } else if (a == "--panes") {
      o.panes = true;
    } else if (a == "--qa-channel") {
      o.qaChannel = true;
    } else if (a == "--new-instance") {
      run->newInstance = true;
    } else if (a == "--selftest") {
      run->selfTest = true;
      // A self-test neither takes the focus nor counts as the main window, which also keeps
      // runInteractive from treating it as an interactive run.
      o.activate = false;
      o.mainWindow = false;
    } else if (a == "--scale") {
      std::string s = next();
      o.scale = parseScale(s.c_str());
    } else if (a == "--quit-after") {
      // atoi gives 0 for text that is no number, which runInteractive treats as no time limit.
      run->quitAfter = std::atoi(next().c_str());
    } else if (a == "--frames") {
      run->perf.measuredFrames = std::atoi(next().c_str());
    } else if (a == "--warmup") {
      run->perf.warmupFrames = std::atoi(next().c_str());
    } else if (a == "--library") {
      o.libraryFolder = next();
    } else if (a == "--prefs") {
      o.prefsFolder = next();
    } else if (a == "--capture-dir") {
      run->captureDir = next();
    } else if (a == "--tag") {
      run->tag = next();
    } else if (a == "--log") {
      run->logPath = next();
    } else if (a == "--perf-csv") {
      run->perf.csvPath = next();
    } else if (a == "--perf") {
      run->perf.scenario = next();
    } else if (a == "--locale") {
      // The language was applied in runEntry already; the value is consumed here so that "de" is
      // not taken for the project path.
      next();
    } else {
      uint8_t taken = 0;
      if (readLookOption(argv[i], i + 1 < argc ? argv[i + 1] : nullptr, o.look, taken)) {
        // The look option reports how many following arguments it used, and the loop steps over
        // them.
        i += taken;
      } else if (!a.empty() && a[0] != '-') {
        // With several bare arguments the last one is the project; unknown ones that start with a
        // dash are passed over.
        o.projectPath = a;
      }
    }
  }
  if (!run->perf.scenario.empty()) {
    // The run opens a copy, so the project given is never changed or deleted.
    run->perf.project = o.projectPath;
    // Joined without a separator, so tempFolder has to end with one.
    o.projectPath = tempFolder + "kelto-perf-" + run->perf.scenario + ".kelto";
    o.activate = false;
    o.audio = false;
    // Folders named by an option or the environment stay; otherwise the run gets its own and keeps
    // off the person's settings and library.
    if (o.prefsFolder.empty()) o.prefsFolder = tempFolder + "kelto-perf-prefs";
    if (o.libraryFolder.empty()) o.libraryFolder = tempFolder + "kelto-perf-library";
    // 1100 by 860 is taken to mean that no size was asked for; "--size 1100,700" is kept as given.
    if (o.width == 1100 && o.height == 860) {
      o.width = 1440;
      o.height = 900;
    }
    // x alone decides, and y is set along with it, so unplaced runs open at the same spot.
    if (o.x == kDefaultPosition) o.x = o.y = 40;
  }
  return o;
}

}  // namespace klshell
