// What the code editor's assistance says about a project asset in one line:
// a picture's size with its animations or grid, a sound's length, a music
// file's format, a font's size, a tilemap's size in tiles; and one
// animation's frames and speed. Localised, with the language's decimal mark.
#pragma once

#include <string>

#include "project/catalogue/asset_catalogue.h"

namespace klu::code {

// Empty when the entry's kind or data gives nothing to say.
std::string assetSummary(const AssetCatalogue::Entry& entry);
// "%.*f", with a decimal comma in German, Spanish and French.
std::string formatDecimal(double value, int decimals);
// "4 frames · 12 fps"
std::string animationSummary(const AssetCatalogue::Animation& animation);

}  // namespace klu::code
