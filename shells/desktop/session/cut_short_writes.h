// What a save cut short (Kelto killed while saving) left beside a file, its
// "<name>.saving", settled when the project or the unsaved store is next
// opened: a newer copy that reads back whole was written to the end and
// only not yet moved into place, so it takes the file's place; any other
// goes, and the file stays as it was.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klshell {

// Whether the bytes read back whole as what the file's name (or path) says it
// holds (a package, a PNG, a JSON text); false for a kind that cannot tell.
bool readsBackWhole(const std::string& name, const std::vector<uint8_t>& bytes);
// Settles every "<name>.saving" of the folder; with `besideItsFileOnly`, only
// those whose "<name>" lies beside them (a person's own file so named stays).
void settleCutShortWrites(const std::string& folder, bool besideItsFileOnly);
// Settles what lies beside a project's place: its package's copy, or the
// files of its folder and of the folder's .origin.
void settleCutShortWritesOf(const std::string& place);

}  // namespace klshell
