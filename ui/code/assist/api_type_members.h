// The members of the engine API types that a receiver in a script can stand
// for (Entity, World, Mouse ...), in a fixed order with what completion
// inserts and an English one-line summary: constant data for the member
// completions and the API catalogue's summaries.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace klu::code {

inline constexpr uint8_t kMemberMethod = 0;
inline constexpr uint8_t kMemberAttribute = 1;

struct ApiTypeMember {
  const char* name;
  uint8_t kind;  // method or attribute, also the completion item's kind
  const char* insertText;
  const char* summary;  // English; empty for most attributes
};

struct ApiType {
  const char* name;
  std::vector<ApiTypeMember> members;
};

inline constexpr size_t kApiTypeCount = 24;
extern const ApiType apiTypeMembers[kApiTypeCount];

// The row of that type name (exact case); null when none.
const ApiType* findApiType(std::string_view name);

}  // namespace klu::code
