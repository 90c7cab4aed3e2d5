// The "art" section of a new-project request, read before anything of the
// project is written: whether art was asked for, and whether the section is
// one the art steps could take at all.
#pragma once

namespace klu::game {

// True with `present` false when the request has no art (no request, not a
// JSON object, no "art" or "art" null); true with it set when "art" is an
// object with a known style, a whole seed from 0 to 4294967295 and "roles";
// false for any other "art".
bool readNewProjectArtSection(const char* request, bool* present);

}  // namespace klu::game
