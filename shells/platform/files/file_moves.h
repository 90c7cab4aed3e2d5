// Moving a file or folder to a new name without ever replacing what is
// there: a rename onto a name that exists fails and changes nothing.
#pragma once

#include <string>

namespace klshell {

bool moveWithoutReplacing(const std::string& from, const std::string& to);

}  // namespace klshell
