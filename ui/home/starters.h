// The starters catalogue: the ready-made small games a new project begins
// from, parsed from the catalogue's JSON text the shell hands over, and the
// labels the home shows for a starter's codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace klu::home {

struct Starter {
  std::string id;
  std::string title;
  std::string description;
  std::string category;
  std::string version;
  std::string license;
  std::string cover;  // "resourceName" of the first of "covers"
  std::string verb;
  std::string controls;  // "touch", "keys" or "one-button"
  std::string guide;
  std::string counterpart;  // key of the finished game in the games list
  std::string runtime = "both";
  int32_t lines = 0;
  bool goodFirst = false;
  std::vector<std::string> mechanics;
  std::vector<std::string> include;
  std::vector<std::string> screens;
  std::vector<std::string> guideSteps;
  std::string art;  // the art role list as compact JSON text
};

// Empties `out`, then one record per element that is an object with a
// non-empty string "id", in order. False (and `out` empty) for a null or
// empty text, text that is not JSON, or a root that is not an array.
bool parseStarters(const char* text, size_t length, std::vector<Starter>& out);

// The first starter with exactly that id; null when there is none.
const Starter* findStarterIn(const std::vector<Starter>& starters, const std::string& id);

// "Simple" for "StarterBlank", else the title through the text table.
std::string starterTitle(const Starter& starter);
// The label of a verb code ("walk-catch" is "walk and catch"); "" for any other code.
std::string verbLabel(const std::string& verb);
// "Touch", "Keys" or "One button"; "" for any other code.
std::string controlsLabel(const std::string& controls);
std::string goodFirstLabel();
// The mechanics the setup sheet offers as choices: "score", "health", "follow", "screens".
bool isOptionalMechanic(const std::string& id);

}  // namespace klu::home
