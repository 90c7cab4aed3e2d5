/*
 * Fills a FileAssociation from the arguments and the environment, applies or removes it, and
 * reports the outcome on one line. Both modes build the record through associationFor, so equal
 * arguments lead to the same root. Each also asks isRegistered once its change succeeded, so the
 * exit code tells what is in place and not just what the call returned.
 */
#include "shells/desktop/entry/association_mode.h"

#include <cstring>

#include "shells/desktop/base/paths.h"
#include "shells/platform/processes/process_facts.h"

namespace klshell {

FileAssociation associationFor(int argc, char** argv, const EnvLookup& env) {
  FileAssociation a;
  a.exePath = executablePath();
  // A trailing --association-root without a folder is passed over, as the loop stops one short of
  // the end; given twice, the last one wins.
  for (int i = 2; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--association-root") == 0) a.root = normalPath(argv[i + 1]);
  if (a.root.empty()) {
    const std::string data = envText(env, "XDG_DATA_HOME");
    const std::string home = homeFolder(env);
    // With neither XDG_DATA_HOME nor a home folder the root stays empty.
    a.root = !data.empty() ? data : home.empty() ? std::string() : home + "/.local/share";
  }
  return a;
}

int runRegisterEntry(const ModeCall& call) {
  const FileAssociation a = associationFor(call.argc, call.argv, processEnvironment());
  std::string command;
  // The desktop's caches are brought up to date for the person's own data folder and for a test root alike.
  const bool ok = a.registerAssociation(true) && a.isRegistered(&command);
  if (ok) std::fprintf(call.out, "Kelto opens %s files: %s\n", a.extension.c_str(), command.c_str());
  else std::fprintf(call.out, "Kelto could not be made the program for %s files under %s.\n", a.extension.c_str(), a.root.c_str());
  return ok ? 0 : 1;
}

int runUnregisterEntry(const ModeCall& call) {
  const FileAssociation a = associationFor(call.argc, call.argv, processEnvironment());
  const bool ok = a.unregisterAssociation(true) && !a.isRegistered(nullptr);
  if (ok) std::fprintf(call.out, "Kelto no longer opens %s files.\n", a.extension.c_str());
  else std::fprintf(call.out, "The association of %s files could not be removed under %s.\n", a.extension.c_str(), a.root.c_str());
  return ok ? 0 : 1;
}

}  // namespace klshell
