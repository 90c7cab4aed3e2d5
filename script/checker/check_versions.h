// Language versions: the features that need a given version of Kelto Script,
// and the comparison of dotted version texts that the checker and the
// project's version stamp use.
#pragma once

#include <cstddef>
#include <string_view>

namespace kelto_script {

struct VersionFeature {
  std::string_view key;      // the use, such as "world.near" or "Rect(pivot=)"
  std::string_view version;  // a dotted decimal number
};

// The feature table; `count`, when not null, receives its number of rows.
const VersionFeature* version_features(std::size_t* count);

// The version of the row keyed `key`; empty when no row has that key.
std::string_view feature_version(std::string_view key);

// -1, 0 or 1 as `a` is lower than, equal to or higher than `b`. Missing
// components count as 0 and anything after a component's digits is ignored.
int compare_versions(std::string_view a, std::string_view b);

}  // namespace kelto_script
