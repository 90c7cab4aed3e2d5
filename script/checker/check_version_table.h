// The rows of the version feature table: each use the checker notices with
// the language version that first has it.
#pragma once

#include <array>

#include "script/checker/check_versions.h"

namespace kelto_script {

inline constexpr std::array<VersionFeature, 11> kVersionFeatures = {{
    {"world.near", "26.8"},
    {"Rect(pivot=)", "26.8"},
    {"Sound(pitch=)", "26.8"},
    {".sound.pitch", "26.8"},
    {".map.rows", "26.8"},
    {".map.columns", "26.8"},
    {".map.get", "26.8"},
    {".map.things", "26.8"},
    {"world.get() is None", "26.8"},
    {"own name over module", "26.8"},
    {"attribute over component", "26.8"},
}};

}  // namespace kelto_script
