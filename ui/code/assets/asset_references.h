// The check of the asset names a script writes in string literals: in every
// call of an engine function whose parameters take asset names, a name no
// asset has, an animation the named picture lacks, and a tile given together
// with an animation; each with the closest existing name and the kind of
// asset that could be made under the missing one. Always warnings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "script/checker/script_problems.h"

namespace klu::code {

class TextBuffer;

inline constexpr uint8_t kFindingMissingAsset = 0;
inline constexpr uint8_t kFindingMissingAnimation = 1;
inline constexpr uint8_t kFindingTileAndAnimation = 2;

struct AssetReferenceFinding {
  uint8_t kind = kFindingMissingAsset;
  TextPos start, end;  // the whole argument, quotes included
  std::string name;
  std::string imageName;  // the picture that lacks the animation
  std::string suggestion;
  std::string assetKind;  // "image", "sound-bank", "font", "tilemap" or empty
  std::string assetName;
};

// Sorted by start; equal starts in the order found.
std::vector<AssetReferenceFinding> findAssetReferences(const TextBuffer& text, const AssetCatalogue& catalogue);
// Codes -511, -510 and -509, with their messages.
std::vector<ScriptProblem> assetReferenceProblems(const TextBuffer& text, const AssetCatalogue& catalogue);
// The checker's problems with those warnings merged in, all by start.
void addAssetReferenceProblems(std::vector<ScriptProblem>& problems, const TextBuffer& text,
                               const AssetCatalogue& catalogue);

}  // namespace klu::code
