// The script names of the built-in components, in the order the component
// name suggestion offers them after the script components.
#pragma once

#include <array>
#include <string_view>

constexpr std::array<std::string_view, 9> kBuiltinComponentNames = {
    "sprite", "body", "camera", "sound", "music", "map", "text", "mesh", "shape",
};
