// What the person changed since a project arrived: every tracked file of
// the origin record and of the project as changed, new, removed or
// unchanged, side files folded into their assets, with line counts for
// scripts. Read by the settings view's Origin page and by publishing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/origin/origin_record.h"
#include "project/session/file_map.h"

namespace klu {

enum class OriginFileState : uint8_t { Changed = 0, New = 1, Removed = 2, Unchanged = 3 };

struct OriginFileChange {
  std::string name;
  OriginFileState state = OriginFileState::Unchanged;
  bool isScript = false;
  int32_t linesAdded = -1;    // -1 when not counted
  int32_t linesRemoved = -1;
};

struct OriginComparison {
  std::vector<OriginFileChange> files;  // by state, scripts first, then name
  int32_t counts[4] = {0, 0, 0, 0};     // indexed by the state's value

  const OriginFileChange* find(const std::string& name) const;
};

OriginComparison compareWithOrigin(const Origin& origin, const game::FileMap& files);

}  // namespace klu
