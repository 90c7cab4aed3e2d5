// mimeapps.list as another program may have left it, from arbitrary bytes:
// setting Kelto's default twice gives what setting it once gave, and taking
// it away leaves no line of the type naming kelto.desktop in the two
// sections Kelto writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "shells/platform/files/file_association_xdg.h"

namespace {

bool namesUsInOurSections(const std::string& text, const std::string& type) {
  std::stringstream in(text);
  std::string line, section;
  while (std::getline(in, line)) {
    size_t a = line.find_first_not_of(" \t");
    std::string t = a == std::string::npos ? std::string() : line.substr(a);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.pop_back();
    if (!t.empty() && t[0] == '[') {
      section = t;
      continue;
    }
    if ((section == "[Default Applications]" || section == "[Added Associations]") &&
        t.compare(0, type.size() + 1, type + "=") == 0) {
      std::stringstream ids(t.substr(type.size() + 1));
      std::string id;
      while (std::getline(ids, id, ';')) {
        size_t b = id.find_first_not_of(" \t"), e = id.find_last_not_of(" \t\r");
        if (b != std::string::npos && id.substr(b, e - b + 1) == "kelto.desktop") return true;
      }
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string type = "application/x-kelto-project";
  const std::string once = klshell::mimeAppsWith(text, type, "kelto.desktop", true);
  const std::string twice = klshell::mimeAppsWith(once, type, "kelto.desktop", true);
  if (once != twice) abort();
  const std::string gone = klshell::mimeAppsWith(once, type, "kelto.desktop", false);
  if (namesUsInOurSections(gone, type)) abort();
  return 0;
}
