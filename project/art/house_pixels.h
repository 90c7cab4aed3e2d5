// The house sprites' pixel art: for each house sprite its sheet, one
// character per pixel ("0"-"9" and "a"-"f" the art colour slots, anything
// else transparent), drawn by tools/draw-house-sprites.
#pragma once

namespace klu::art {

// The sheet of the house sprite of exactly that name; null for none.
const char* housePixels(const char* name);

}  // namespace klu::art
