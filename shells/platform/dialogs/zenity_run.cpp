#include "shells/platform/dialogs/zenity_run.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace klshell {

bool zenityAvailable() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty() && access((folder + "/zenity").c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

ProgramRun runZenity(const std::vector<std::string>& argv, const std::atomic<bool>* stop) {
  ProgramOptions o;
  o.timeoutMs = -1;  // the person takes the time they need
  o.stop = stop;
  // util-linux's setpriv asks the kernel to end the dialog when the thread
  // that started it ends (with Kelto killed, too), then becomes zenity.
  std::vector<std::string> tied = {"setpriv", "--pdeathsig", "TERM", "--"};
  tied.insert(tied.end(), argv.begin(), argv.end());
  ProgramRun run = runProgram(tied, o);
  // Without setpriv the dialog runs untied.
  if (!run.started) run = runProgram(argv, o);
  return run;
}

}  // namespace klshell
