// The byte form of a map's things inside a GridMap value: written by the
// GridMap constructor after the cells, read back when the value is given to
// an entity. Integers are little-endian; fields follow one another packed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/world/components.h"

namespace kelto_script {

void append_thing(std::vector<uint8_t>& out, const MapThing& thing);
// Decodes one thing and moves the cursor past it; false, the cursor where
// it stood, when fewer bytes remain than a field needs or a property's type
// is unknown.
bool read_thing(const uint8_t*& cursor, const uint8_t* end, MapThing& out);

}  // namespace kelto_script
