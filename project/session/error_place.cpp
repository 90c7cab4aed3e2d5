/*
 * Builds the place of a script error and sets it into the on-screen text and the log line, both
 * through errorPlace, leaving out unknown parts with their separators.
 */
#include "project/session/error_place.h"

namespace klu::game {

std::string errorPlace(const std::string& module, int32_t line) {
  const std::string at = line > 0 ? "line " + std::to_string(line) : std::string();
  if (module.empty()) return at;
  return module + ".py" + (at.empty() ? std::string() : " " + at);
}

std::string errorShownText(const std::string& message, const std::string& module, int32_t line, uint32_t frame) {
  const std::string place = errorPlace(module, line);
  return message + "\n" + (place.empty() ? std::string() : place + ", ") + "frame " + std::to_string(frame);
}

std::string errorLogLine(const std::string& message, const std::string& module, int32_t line, uint32_t frame) {
  const std::string place = errorPlace(module, line);
  return "the game stopped at frame " + std::to_string(frame) + ": " + (place.empty() ? std::string() : place + ": ") +
         message;
}

}  // namespace klu::game
