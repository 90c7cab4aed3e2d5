// Runs a helper program of the desktop (xclip, zenity) as a child: its
// arguments fixed by the caller, bytes to its standard input, its standard
// output read back, and a deadline after which it is killed.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace klshell {

struct ProgramRun {
  bool started = false;
  int exitCode = -1;  // 128 + the signal when one ended it
  bool timedOut = false;
  bool stopped = false;  // ended because `stop` was set
  std::string out;
};

struct ProgramOptions {
  std::string_view input;  // written to standard input, which is then closed
  bool readOutput = true;  // otherwise standard output goes to the null device
  int timeoutMs = 5000;    // -1: no deadline (a dialog waits for the person)
  // Called about every 10 ms while the child runs: a window that owns the
  // selection the child asks for must answer it meanwhile.
  void (*whileWaiting)(void* context) = nullptr;
  void* context = nullptr;
  // Set from another thread to end the child early (a dialog the window takes
  // down because the desktop asks it to end): SIGTERM, then SIGKILL.
  const std::atomic<bool>* stop = nullptr;
};

// The program is found on PATH; its standard error goes to the null device.
ProgramRun runProgram(const std::vector<std::string>& argv, const ProgramOptions& options);

}  // namespace klshell
