#include "shells/desktop/selftest/inspector/mode_watchdog.h"

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace klshell {

void deadlineThread(const Deadline* deadline) {
  std::this_thread::sleep_for(std::chrono::milliseconds(deadline->milliseconds));
  if (deadline->out != nullptr) {
    std::fprintf(deadline->out, "FAIL %s: still running after %lu s, stopped (the deadline)\n", deadline->mode,
                 static_cast<unsigned long>(deadline->milliseconds / 1000));
    std::fflush(deadline->out);
  }
  // Nothing is unwound: the mode's thread may hold anything at this moment.
  std::_Exit(3);
}

void armDeadline(Deadline& deadline, FILE* out, const char* mode, uint32_t milliseconds) {
  deadline.out = out;
  deadline.milliseconds = milliseconds;
  deadline.mode = mode;
  try {
    std::thread(deadlineThread, &deadline).detach();
  } catch (const std::system_error&) {
    // No thread: the mode runs without a deadline.
  }
}

}  // namespace klshell
