// A second copy of a program whose standard output and error go to a log
// file: started with posix_spawn, its standard input the caller's, and
// ended from outside with a signal when a test says so: killed, or asked to end.
#pragma once

#include <string>
#include <vector>

namespace klshell {

// argv[0] is the program's path; the log is made anew (or emptied). The child's id, or -1
// when the log can't be made (`noLog` set) or the program doesn't start.
int startLoggedChild(const std::vector<std::string>& argv, const std::string& logPath, bool* noLog);
// Whether the child still runs (a wait of no time finds it going).
bool childRunning(int pid);
// Ends the child at once, as the system ends a process it terminates (SIGKILL).
void killChild(int pid);
// Asks the child to end, as the desktop does when its session ends (SIGTERM).
void askChildToEnd(int pid);

}  // namespace klshell
