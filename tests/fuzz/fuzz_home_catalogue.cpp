// The starters catalogue from arbitrary bytes: the parse never fails
// halfway (a false result leaves no starters), every kept starter has an
// id, and the model finds the first of each id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/home/home_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<klu::home::Starter> starters;
  const bool parsed = klu::home::parseStarters(reinterpret_cast<const char*>(data), size, starters);
  if (!parsed && !starters.empty()) abort();
  for (const klu::home::Starter& s : starters)
    if (s.id.empty() || s.runtime.empty() || s.lines < 0) abort();
  const std::vector<klu::home::Starter> copy = starters;
  klu::home::HomeModel model;
  model.setStarters(starters);
  for (const klu::home::Starter& s : copy) {
    const klu::home::Starter* found = model.findStarter(s.id);
    if (!found || found->id != s.id) abort();
    klu::home::verbLabel(s.verb);
    klu::home::controlsLabel(s.controls);
    klu::home::starterTitle(s);
  }
  return 0;
}
