// The new-project request: the setup sheet's choices written as one compact
// JSON text that travels with the home's create event and from which the
// project is made and its settings stamped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/home/starters.h"

namespace klu::home {

struct NewProjectSetup {
  std::string name;
  std::string starter;  // the chosen starter's id
  uint32_t screenIndex = 0xFFFFFFFFu;  // a screen preset; 13 custom; all bits while none was chosen
  int32_t width = 0;
  int32_t height = 0;
  std::string palette;
  std::vector<std::string> include;
  std::string style;  // empty when none was chosen
  uint32_t seed = 0;
};

// {"name":..,"starter":..,"screen":..,"sceneSize":{..},"palette":..,"include":[..]}
// with "art" after the include list when the starter has art roles, unless
// no style was chosen and the palette is the default "kelto16".
std::string newProjectRequest(const NewProjectSetup& setup, const Starter* starter);

}  // namespace klu::home
