// The deadline of a self-test or render mode: a watchdog thread that sleeps
// for the time allowed and then, if the process still runs, prints one line
// and ends it at once with exit code 3, so that a run that hangs still ends.
#pragma once

#include <cstdint>
#include <cstdio>

namespace klshell {

struct Deadline {
  FILE* out = nullptr;            // may be null: the process still ends
  uint32_t milliseconds = 120000;
  const char* mode = "";          // the mode's argument, UTF-8
};

// Never returns while the process lives: sleeps, prints, ends the process with 3.
void deadlineThread(const Deadline* deadline);
// Fills the mode's record (with static storage) and starts its watchdog detached;
// without a thread the mode runs with no deadline.
void armDeadline(Deadline& deadline, FILE* out, const char* mode, uint32_t milliseconds = 120000);

}  // namespace klshell
