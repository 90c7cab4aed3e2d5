// The Another Style sheet: the open picture made again in another art
// style, alone, as one undoable project change that the swap note reports.
#include <algorithm>
#include <string>

#include "project/art/art_settings.h"
#include "project/session/session.h"
#include "ui/sprite/format_text.h"
#include "ui/sprite/sprite_texts.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {

namespace {

// The drawn picture in a transparent preview of the role's size, from the
// top-left corner where both overlap.
void copyPreview(const art::Picture& drawn, int32_t w, int32_t h, std::vector<uint32_t>& out) {
  // Zero-filled first, so whatever the drawn picture does not cover stays transparent. The two
  // images can have different row lengths: the output steps by w and the source by drawn.width.
  out.assign(size_t(w) * size_t(h), 0);
  for (int32_t y = 0; y < std::min(h, drawn.height); ++y)
    for (int32_t x = 0; x < std::min(w, drawn.width); ++x)
      out[size_t(y) * size_t(w) + size_t(x)] = drawn.rgba[size_t(y) * size_t(drawn.width) + size_t(x)];
}

}  // namespace

// Styles 0 to 3 index the table, so its order must follow the style numbers; any other value reads
// as Placeholders.
const char* styleLabel(unsigned style) {
  static const char* const kLabels[4] = {"Pixel", "Generated", "1-bit", "Flat"};
  return spriteText(style < 4 ? kLabels[style] : "Placeholders");
}

// Builds the sheet in a local and stores it only once at least two styles could be drawn. The
// early returns come before the other sheets are closed, so a refused opening leaves those alone.
void SpriteView::openStyleSheet() {
  if (!session || file.empty() || readOnly.active) return;
  art::ArtSettings art;
  if (!session->artSettings(art)) return;
  const art::Role* role = art.findRole(file);
  if (!role) return;
  closeResizeSheet();
  closeReplaceSheet();
  StyleSheet s;
  s.currentStyle = art.fileStyle(file);
  s.hasChanges = art.fileState(file, session->fileBytes(file)) == art::kEdited;
  if (s.currentStyle == int32_t(art::kStyleGenerated)) s.seed = art::nextSeed(art.fileSeed(file));
  else if (art.style == int(art::kStyleGenerated)) s.seed = art.seed;
  // A seed of 0 counts as not set; the first suggested seed is used, or 1 if there are none.
  if (s.seed == 0) {
    int count = 0;
    const uint32_t* seeds = art::suggestedSeeds(&count);
    s.seed = count > 0 ? seeds[0] : 1;
  }
  s.previewWidth = role->width;
  s.previewHeight = role->height;
  for (unsigned style = 0; style < art::kStyleCount; ++style) {
    art::Picture drawn;
    // Styles that cannot be drawn are left out, so styles and previews stay in step but a tile's
    // index need not equal its style number.
    if (!art.canDrawFile(file, int(style)) ||
        !art.drawFile(file, style, style == art::kStyleGenerated ? int(s.seed) : 0, drawn))
      continue;
    s.styles.push_back(style);
    s.previews.emplace_back();
    copyPreview(drawn, s.previewWidth, s.previewHeight, s.previews.back());
  }
  styleSheet = StyleSheet{};
  if (s.styles.size() < 2) return;
  // Preselects the first style in the list that is not the current one.
  s.chosenStyle = int32_t(s.styles[0] == uint32_t(s.currentStyle) ? s.styles[1] : s.styles[0]);
  s.open = true;
  styleSheet = std::move(s);
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::closeStyleSheet() {
  if (!styleSheet.open) return;
  styleSheet = StyleSheet{};
  focusId = 0;
  redraw = relayout = 1;
}

void SpriteView::anotherSeed(int32_t tile) {
  StyleSheet& s = styleSheet;
  s.seed = art::nextSeed(s.seed);
  art::ArtSettings art;
  art::Picture drawn;
  if (session && session->artSettings(art) && tile >= 0 && size_t(tile) < s.styles.size() &&
      art.drawFile(file, art::kStyleGenerated, int(s.seed), drawn)) {
    copyPreview(drawn, s.previewWidth, s.previewHeight, s.previews[size_t(tile)]);
    // Makes the key in drawStyleSheet differ, so the new pixels are painted.
    ++s.previewGeneration;
  }
  s.chosenStyle = int32_t(art::kStyleGenerated);
  redraw = relayout = 1;
}

void SpriteView::applyStyle() {
  if (!session || !styleSheet.open) return;
  // Read before closeStyleSheet, which resets the whole struct. Styles other than Generated are
  // sent with seed 0.
  const int32_t style = styleSheet.chosenStyle;
  const bool ok = session->remakeArtFile(file, style, style == int32_t(art::kStyleGenerated) ? int(styleSheet.seed) : 0);
  closeStyleSheet();
  // On failure the sheet is already closed, and neither the note nor followFile happens.
  if (!ok) return;
  const TextArg args[2] = {{"file", file}, {"style", styleLabel(unsigned(style))}};
  showNote(formatText(spriteText("{file} made in {style}"), args, args + 2));
  followFile();
}

}  // namespace klu::sprite
