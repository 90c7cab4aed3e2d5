// The interactive run: the window options read, a performance run prepared,
// a request handed to a running instance, then the application window made
// and its loop run until the window ends it.
#pragma once

#include "shells/desktop/base/environment.h"

namespace klshell {

int runInteractive(int argc, char** argv, bool languageGiven, const EnvLookup& env);

}  // namespace klshell
