/*
 * Turns the project's asset catalogue into completion items for parameters that take an asset
 * name, and reads colours written as calls. assetCompletions maps the parameter's kind to a
 * catalogue kind and lists the matching assets, or the animations of one image, passing each
 * through makeAssetCompletion so they share one form. colourFromCallText stands apart and works on
 * text alone.
 */
#include "ui/code/assist/asset_completions.h"

#include <charconv>

#include "ui/code/api_signature.h"
#include "ui/code/assets/asset_summary.h"

namespace klu::code {

namespace {

// The catalogue kind of an asset parameter; -1 for the others.
int catalogueKindOf(uint8_t parameterKind) {
  switch (parameterKind) {
    case kPickerImage: return AssetCatalogue::kSprite;
    case kPickerSound: return AssetCatalogue::kSound;
    case kPickerMusic: return AssetCatalogue::kMusic;
    case kPickerFont: return AssetCatalogue::kFont;
    case kPickerTilemap: return AssetCatalogue::kTilemap;
    default: return -1;
  }
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

// The mask has bits 6, 7 and 11 to 14 set, one for each accepted kind, so it must follow any
// renumbering of the picker kinds. The bound is tested first, which keeps the shift within the
// mask's width.
bool isAssetParameter(uint8_t kind) { return kind < 15 && ((0x78C0u >> kind) & 1u); }

// Resets the item before reading the name, so the name must not refer to a field of that same
// item. The kind is stored one higher, leaving 0 to mean no asset.
void makeAssetCompletion(CompletionItem& out, const std::string& name, int catalogueKind, std::string&& hint) {
  out = CompletionItem{};
  out.label = out.insertText = "\"" + name + "\"";
  out.kind = kItemString;
  out.hint = std::move(hint);
  out.assetKind = uint8_t(catalogueKind + 1);
  out.assetName = name;
}

std::vector<CompletionItem> assetCompletions(uint8_t parameterKind, const AssetCatalogue& catalogue,
                                             const std::string& imageName) {
  std::vector<CompletionItem> out;
  if (parameterKind == kPickerAnimation) {
    const AssetCatalogue::Entry* image = imageName.empty() ? nullptr : catalogue.find(AssetCatalogue::kSprite, imageName);
    // An animation can only be listed for a known image, so an empty or unknown image name gives
    // an empty list.
    if (!image) return out;
    for (const AssetCatalogue::Animation& a : image->animations) {
      CompletionItem item;
      makeAssetCompletion(item, a.name, AssetCatalogue::kSprite, animationSummary(a));
      // The item inserts the animation's name but belongs to the image, so the name set by
      // makeAssetCompletion is replaced.
      item.assetName = image->name;
      item.animationName = a.name;
      out.push_back(std::move(item));
    }
    return out;
  }
  const int kind = catalogueKindOf(parameterKind);
  if (kind < 0) return out;
  const AssetCatalogue::Entry* builtIn = nullptr;
  for (const AssetCatalogue::Entry* e : catalogue.assetsOfKind(uint8_t(kind))) {
    if (e->builtIn) {
      builtIn = e;
      continue;
    }
    CompletionItem item;
    // Fonts show a sample of their lettering instead.
    makeAssetCompletion(item, e->name, kind, kind == AssetCatalogue::kFont ? std::string() : assetSummary(*e));
    out.push_back(std::move(item));
  }
  // The program's own font comes last.
  if (builtIn) {
    CompletionItem item;
    makeAssetCompletion(item, builtIn->name, kind, assetSummary(*builtIn));
    out.push_back(std::move(item));
  }
  return out;
}

// Reads three or four numbers from 0 to 1 in brackets, with or without the leading word, into
// 0xRRGGBBAA. Text it cannot read gives 0, and so does a colour whose four parts are all 0.
uint32_t colourFromCallText(std::string_view text) {
  text = trimBlanks(text);
  if (text.size() >= 5 && text.substr(0, 5) == "Color") text = trimBlanks(text.substr(5));
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return 0;
  std::string_view inside = text.substr(1, text.size() - 2);
  if (trimBlanks(inside).empty()) return 0;
  double values[4] = {0, 0, 0, 1};
  int parts = 0;
  while (true) {
    const size_t comma = inside.find(',');
    const std::string_view part = trimBlanks(inside.substr(0, comma));
    // Rejects a fifth number as well as an empty part, such as the one after a trailing comma.
    if (parts == 4 || part.empty()) return 0;
    double v = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The number must fill the whole part, so "0.5f" or a variable's name makes the call
    // unreadable.
    if (error != std::errc() || end != part.data() + part.size() || v < 0 || v > 1) return 0;
    values[parts++] = v;
    if (comma == std::string_view::npos) break;
    inside = inside.substr(comma + 1);
  }
  if (parts < 3) return 0;
  uint32_t colour = 0;
  // Rounds each part to a byte, red first: (1, 0.5, 0) gives 255, 128 and 0, and the default alpha
  // of 1 completes it to 0xFF8000FF.
  for (double v : values) colour = colour << 8 | uint32_t(v * 255 + 0.5);
  return colour;
}

}  // namespace klu::code
