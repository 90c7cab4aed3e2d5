// The files pane's rows and Find in Project over a project made of the
// input: a settings file, a script and a query, split at the first two NULs;
// a replace then runs over what was found and is undone.
#include <cstddef>
#include <cstdint>
#include <string>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "ui/files/files_rows.h"
#include "ui/files/find_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t a = input.find('\0');
  size_t b = a == std::string::npos ? std::string::npos : input.find('\0', a + 1);
  std::string settings = input.substr(0, a);
  std::string script = a == std::string::npos ? "" : input.substr(a + 1, b == std::string::npos ? b : b - a - 1);
  std::string query = b == std::string::npos ? "x" : input.substr(b + 1, 32);
  klu::game::Session session;
  session.putText("settings.keltoproj", settings);
  session.putText("main.py", script);
  session.putText("README.md", script);
  session.putText("pack/" + query.substr(0, 8) + ".png", "x");
  klu::FilesTree tree;
  klu::buildFilesTree(&session, {"assets"}, tree);
  for (bool matchCase : {false, true}) {
    klu::FindOptions options{query, matchCase, !matchCase};
    klu::FindResults results;
    klu::runProjectSearch(&session, options, results);
    klu::findSummary(results);
    if (klu::replaceInProject(&session, options, results, "y") > 0) session.assets()->undo();
  }
  return 0;
}
