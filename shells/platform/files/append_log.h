// Lines appended to a log file that several processes and threads share:
// each line opened, written with one append and closed, stamped with the
// local time of day.
#pragma once

#include <string>

namespace klshell {

// Appends "HH:MM:SS.mmm " + line + "\r\n"; silent when the file can't be opened.
void appendStampedLine(const std::string& path, const std::string& line);

}  // namespace klshell
