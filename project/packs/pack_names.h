// The name form of pack ids and link aliases: they become folder names in a
// project, so only lower-case letters, digits, "-", "_" and interior single
// dots are allowed, wherever the name comes from.
#pragma once

#include <string_view>

namespace klu::packs {

inline constexpr size_t kPackIdMaxLength = 128;

bool isSafePackId(std::string_view id);

}  // namespace klu::packs
