// The kelto program: everything it does starts in klshell::runEntry.
#include "shells/desktop/entry/entry.h"

int main(int argc, char** argv) { return klshell::runEntry(argc, argv); }
