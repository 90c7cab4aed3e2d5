// An environment made of a table, for reading options and looks as a
// process with exactly those variables would.
#pragma once

#include <map>
#include <string>

#include "shells/desktop/base/environment.h"

namespace klshell::test {

inline EnvLookup tableEnvironment(std::map<std::string, std::string> table) {
  return [table](const char* name) -> std::optional<std::string> {
    auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

// argv for the readers: the program's name first.
struct Args {
  std::vector<std::string> texts;
  std::vector<char*> pointers;
  explicit Args(std::vector<std::string> args) : texts(std::move(args)) {
    texts.insert(texts.begin(), "kelto");
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
  }
  int argc() const { return int(texts.size()); }
  char** argv() { return pointers.data(); }
};

}  // namespace klshell::test
