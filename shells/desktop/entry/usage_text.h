// What `kelto --help` and `kelto --version` print: how the program is
// started, the window options it reads and every command-line mode this
// build has (the mode table's rows that have an entry), each with its
// arguments and what it does.
#pragma once

#include <string>
#include <string_view>

namespace klshell {

std::string usageText();
// "kelto 26.7" and a line end.
std::string versionText();
// The usage line of a mode row by its first argument (and second, for "--mcp --project"); null when none.
const char* modeUsage(const char* argument, const char* second);
// Whether `option` is one of the window options --help lists; with the value
// it takes there ("W,H" for --size, empty for none) and what it does.
bool windowOptionUsage(std::string_view option, std::string* value, std::string* text);

}  // namespace klshell
