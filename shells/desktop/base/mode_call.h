// What a command-line mode is handed: the arguments as the program got them
// and the stream it reports to. Every mode's entry has this one shape, so the
// mode table can name modes of every stage.
#pragma once

#include <cstdio>

namespace klshell {

struct ModeCall {
  int argc;
  char** argv;
  FILE* out;  // never null for report streams
};

using ModeEntry = int (*)(const ModeCall& call);

}  // namespace klshell
