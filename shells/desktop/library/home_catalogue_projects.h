// Projects the home makes from others: the origin record a project started
// from the catalogue carries, the name it gets, and a copy of a library
// project under a new project id in the projects folder.
#pragma once

#include <string>

#include "shells/desktop/library/library_catalogues.h"

namespace klshell {

// A double quote, the text with '"' and '\' escaped and bytes below 0x20 left out, a double quote.
std::string quoteJsonString(const std::string& text);
// The first entry's title (even an empty one) in the kind's list; the id when none has it.
std::string catalogueTitle(const Catalogues& catalogues, int kind, const std::string& id);
// {"id","kind","licence"?,"title","version"?} without white space, from the
// last entry with the id; empty for a kind above 2.
std::string catalogueOrigin(const Catalogues& catalogues, int kind, const std::string& id);
// A folder's settings file stands for its folder project.
std::string projectPlaceOf(const std::string& path);
// Writes a copy of the folder or package at `source` into the projects folder
// under a free name and a new project id; never opened, never made recent.
bool duplicateProject(const std::string& libraryFolder, const std::string& source, const std::string& name,
                      std::string* error);

}  // namespace klshell
