// Where the project settings view (or the asset packs view) opens next:
// "credits", or "pack:" and a pack id. Another view leaves it just before it
// asks the shell for that view; the view takes it when it is made.
#pragma once

#include <string>

namespace klu::projectSettings {

void openAt(const std::string& target);
// The target left, emptied by the call; empty when none was left.
std::string takeOpenTarget();

}  // namespace klu::projectSettings
