// The project's assets offered for an argument whose parameter takes an
// asset name (a picture, an animation of one, a sound, music, a font, a
// tilemap), as quoted names; and a colour argument written as a call text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "ui/code/assist/completion_item.h"

namespace klu::code {

// True for the value kinds image, animation, sound, music, font and tilemap.
bool isAssetParameter(uint8_t kind);

void makeAssetCompletion(CompletionItem& out, const std::string& name, int catalogueKind, std::string&& hint);

// The catalogue is refreshed by the caller. The image name serves the
// animation kind only: the picture named by the call's image argument.
std::vector<CompletionItem> assetCompletions(uint8_t parameterKind, const AssetCatalogue& catalogue,
                                             const std::string& imageName);

// 0xRRGGBBAA of "Color(r, g, b[, a])" or "(r, g, b[, a])" with values 0 to 1; 0 otherwise.
uint32_t colourFromCallText(std::string_view text);

}  // namespace klu::code
