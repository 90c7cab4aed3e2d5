// The stored-values text a game keeps across runs ("storage.json"): one JSON
// object mapping each key to {"t": kind letter, "v": value}.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/world/components.h"

namespace klu::game {

// The entries in the table's own order, keys that are not UTF-8 last and
// only when their spelling names no other entry; keys and strings escape
// tab, line feed, carriage return, double quote and backslash with a
// backslash and every other control byte as \u00XX; UTF-8 is copied as it
// is and bytes that are not UTF-8 become U+FFFD.
std::string writeStorageJson(const std::unordered_map<std::string, StoredValue>& values);

}  // namespace klu::game
