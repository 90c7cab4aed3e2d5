// The refusal messages of a mechanic's addition, in English; each is looked
// up in the current language before its {placeholders} are filled.
#pragma once

#include <array>

namespace klu::mechanics {

// Indexed by AddStatus; status 1 has a second wording for a missing
// requirement, kept at the end.
inline constexpr std::array<const char*, 13> kAddMessages = {
    "",
    "This mechanic isn't in this version of Kelto.",
    "{title}'s files aren't here yet.",
    "{title} is already in this project.",
    "{title} can't be added: this project has a file called {file} already. Rename your file, then add it.",
    "{title} can't be added: {other} already decides when this game is paused, and only one mechanic can.",
    "{title} needs the asset pack {pack}. Add the pack to this project first.",
    "{title} needs a {function}() in {file}, which it calls. Add one, then add {title}.",
    "{title} can't be added: its component {component} has {fields}, and {place}'s {component} has {other}. "
    "Rename one of them, or give them the same fields.",
    "{title} needs {name}, which this version of Kelto doesn't have. Update Kelto to add it.",
    "{title} is written for a newer Kelto Script than this version of Kelto has. Update Kelto to add it.",
    "{title} can't be added: with it, {file} doesn't compile (line {line}: {message}).",
    "{title} needs {other}, which this version of Kelto doesn't have.",
};

inline constexpr unsigned kRequirementUnavailable = 12;

}  // namespace klu::mechanics
