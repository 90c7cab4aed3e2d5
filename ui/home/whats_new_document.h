// The What's New document built into the program: release entries with
// their texts in every language, stored as pieces joined once per process.
#pragma once

namespace klu::home {

extern const char* const kWhatsNewPieces[];
extern const unsigned kWhatsNewPieceCount;

}  // namespace klu::home
