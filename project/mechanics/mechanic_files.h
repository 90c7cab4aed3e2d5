// What a project gets of a registered mechanic: each of its files in the
// person's language, the digest that tells an edited module from one only
// translated or tuned, and its entry in the "mechanics" list of
// settings.keltoproj.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/mechanics/mechanic_record.h"

namespace klu::mechanics {

// The bytes the project gets for the file at `path` of the mechanic's
// archive: a script with its comments and docstrings in the language of
// `languageCode` (null, "" or "en": as stored); empty when there is no such
// file.
std::vector<uint8_t> projectFileBytes(const Mechanic& mechanic, const std::string& path, const char* languageCode);

// "sha256:" and the hex digest of the module text with every translated
// comment and docstring put back into English and every top-level tune()
// value elided.
std::string moduleDigest(const Mechanic& mechanic, std::string_view moduleText);

// The compact JSON object that adding the mechanic appends to "mechanics".
std::string projectEntryJson(const Mechanic& mechanic);

}  // namespace klu::mechanics
