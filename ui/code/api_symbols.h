// The engine's API as the code editor offers it, derived from the engine
// names table: its modules and object types with their members, the
// top-level names, and the members reachable after a dotted engine path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace klu::code {

inline constexpr uint8_t kApiCallable = 0;
inline constexpr uint8_t kApiField = 1;
inline constexpr uint8_t kApiModule = 2;
inline constexpr uint8_t kApiType = 3;
inline constexpr uint8_t kApiConstant = 4;

struct ApiMember {
  std::string name;
  uint8_t kind = kApiCallable;  // callable or field
  std::string insertText;       // "spawn(", "random()" or "x"
  std::string summary;          // English, possibly empty
};

struct ApiModule {
  std::string name;  // "World", "Entity"
  std::vector<ApiMember> members;
};

struct ApiTopLevel {
  std::string name;
  uint8_t kind = kApiModule;  // module, type or constant
  std::string insertText;
  std::string summary;
};

// Built once; constant afterwards.
const std::vector<ApiModule>& apiModuleIndex();
const std::vector<ApiTopLevel>& apiTopLevelIndex();
const ApiModule* findApiModule(std::string_view name);

// What the engine offers after `path` and a dot ("world", "input.keyboard",
// "Entity" for an entity's members); empty when the path names nothing with members.
std::vector<ApiMember> engineMembersAt(std::string_view path);

}  // namespace klu::code
