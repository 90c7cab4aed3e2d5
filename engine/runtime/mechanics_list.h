// The project's list of mechanics as settings.keltoproj names them: one
// record per runnable entry with its module, requirements and hooks, read
// leniently with a short English problem line for every fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct JsonValue;

namespace klu::mechanics {

// The hooks one mechanic declares; update is 0 none, 1 early, 2 late.
struct Hooks {
  bool start = false;
  uint8_t update = 0;
  bool on_hit_tile = false;
  bool on_hit_body = false;
  bool pauses = false;
  std::string gate;  // empty when the mechanic has none
};

inline constexpr uint8_t kUpdateNone = 0;
inline constexpr uint8_t kUpdateEarly = 1;
inline constexpr uint8_t kUpdateLate = 2;

struct ProjectMechanic {
  std::string id;      // never empty
  std::string module;  // an identifier other than "main"
  // "requires" and "auto" are C++ keywords, hence these two names.
  std::vector<std::string> requirements;
  Hooks hooks;
  bool automatic = true;  // the engine calls the hooks by itself
};

// An ASCII letter or "_" first, then ASCII letters, digits or "_".
bool isIdentifier(std::string_view text);

// The mechanics of the settings text in file order; problems (may be null)
// gets one line per fault, in the order found.
std::vector<ProjectMechanic> readProjectMechanics(const char* text, size_t length,
                                                  std::vector<std::string>* problems);

std::vector<std::string> moduleNames(const std::vector<ProjectMechanic>& mechanics);

// Fills hooks (at their defaults) from an entry's "hooks" value.
void readHooks(const JsonValue& value, std::string_view module, Hooks& hooks,
               std::vector<std::string>* problems);

}  // namespace klu::mechanics
