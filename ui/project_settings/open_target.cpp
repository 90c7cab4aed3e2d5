/*
 * Keeps one string for the whole program; a later openAt replaces an untaken target, and taking
 * clears it.
 */
#include "ui/project_settings/open_target.h"

#include <utility>

namespace klu::projectSettings {

namespace {

std::string& slot() {
  static std::string target;
  return target;
}

}  // namespace

void openAt(const std::string& target) { slot() = target; }

std::string takeOpenTarget() { return std::exchange(slot(), std::string()); }

}  // namespace klu::projectSettings
