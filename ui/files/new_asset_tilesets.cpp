// The New Asset sheet's tileset cards for a new tilemap: the project's own
// pictures and the packs' by group, Kelto's Tiles drawn in the project's art
// style last, and a note of what Create does with the chosen one.
#include <algorithm>
#include <cmath>
#include <string>

#include "project/art/art_styles.h"
#include "project/packs/pack_registry.h"
#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {

// Formats into a 256-byte buffer and then cuts the result to `most` bytes. Card lines pass 159 and
// the note passes 255, which is as much as the buffer holds beside its terminator.
std::string filled(const char* text, const L10nArg* args, unsigned count, size_t most) {
  char buffer[256];
  l10n_format(buffer, sizeof buffer, text, args, count);
  std::string out = buffer;
  if (out.size() > most) out.resize(most);
  return out;
}

// The hash of the singular English text is the lookup key, so rewording it changes the key. A
// negative count picks its plural form as 0, because the cast to an unsigned type would otherwise
// make it a huge number.
std::string tileCountText(int32_t count) {
  const char* one = "{count} tile";
  const std::string n = std::to_string(count);
  const L10nArg arg{"count", false, n.c_str(), 0};
  return filled(l10n_lookup_plural(fnv1a64(one), one, "{count} tiles", uint64_t(std::max(count, 0))), &arg, 1, 159);
}

const char* generatedName() { return tr("Kelto’s Tiles"); }

// An empty group means the project's own pictures. A pack that isn't found, or has no title, shows
// the group's id instead.
std::string groupHeading(const std::string& group) {
  if (group.empty()) return tr("In this project");
  const packs::Pack* pack = packs::findPack(group);
  return pack && !pack->title.empty() ? pack->title : group;
}

// The file name built here must match `noteFile` in layoutTilesetCards, since drawTilesetNote
// searches the wrapped lines for that exact text.
std::string noteText(const NewAssetSheet& s) {
  const std::string file = (s.request.generateTileset ? s.generatedPlan.name : s.request.tileset) + ".png";
  const L10nArg arg{"file", false, file.c_str(), 0};
  return filled(s.request.generateTileset ? tr("Create also adds {file}, in the project’s art style, yours to redraw.")
                                          : tr("The map uses {file} as it is. Nothing else is added."),
                &arg, 1, 255);
}

}  // namespace

// Lays out from y downwards and returns the y below the note box, with a gap of 14. It appends to
// `texts` and `elements`, and keeps the note's box, kind and file name for drawTilesetNote. Its
// painter has no command list, as it only measures.
float NewAssetSheet::layoutTilesetCards(float y, float left, float right) {
  const bool t = touch;
  const float rowH = uiMetrics(t)[0];
  Painter p(nullptr, theme, measure, t);
  const FontSpec small = uiFont(5, t), labelFont = uiFont(3, t), strong = uiStrongFont(t);
  const TextMetrics m5 = p.measureString(small, "Ag");
  const float lh = m5.ascent + m5.descent;
  std::string chosenName = generatedName();
  if (!request.generateTileset) chosenName = request.tileset;
  texts.push_back({4, left, p.centredBaseline(labelFont, y, y + rowH), right,
                   std::string(tr("Tileset")) + " \xC2\xB7 " + chosenName});
  y += rowH;
  const float W = right - left;
  // Adds columns until a card is at most 132 wide or there are 12. With W = 900, five columns give
  // 173, six give 143 and seven give 121, so the loop stops at seven.
  int n = t && !asCard ? 4 : 5;
  while (std::floor((W - 8 * float(n - 1)) / float(n)) > 132 && n < 12) ++n;
  const float cardW = std::max(1.f, std::floor((W - 8 * float(n - 1)) / float(n)));
  // The terms after `thumb` are the space for the two text lines. drawTilesetCard subtracts the
  // same sum to get the picture's height back, so the two must change together.
  const float thumb = std::floor(cardW * 0.72f + 0.5f), cardH = thumb + 2 + 4 + lh + 2 + lh + 4;
  // The group starts with no height, because its bottom is known only after the cards are placed.
  // It is set through the index further down.
  const int group = addContent(0, 12, "newAsset.tileset", tr("Tileset"), {left, y, right, y}, 0, 0, 0);
  elements.setText(group, chosenName.c_str());
  int column = 0;
  // While a row is open, y stays at its top and `column` counts the columns used. A heading
  // therefore has to step past that row first, also when the row is exactly full.
  auto heading = [&](const std::string& label) {
    if (column > 0) {
      y += cardH + 6;
      column = 0;
    }
    y += 2;
    texts.push_back({5, left, y + m5.ascent, right, label});
    y += lh + 6;
  };
  // Starts a new row when the card doesn't fit in the columns left. With seven columns, the eighth
  // card finds `column` at 7, and 7 + 1 > 7 moves it down.
  auto card = [&](size_t index, int span) {
    if (column + span > n) {
      y += cardH + 12;
      column = 0;
    }
    const TilesetOption& o = tilesets[index];
    const float x = left + float(column) * (cardW + 8);
    // An option without a name stands for the generated tileset. Both passes below and the choice
    // of id, label and second line depend on this.
    const bool generated = o.name.empty();
    const std::string id = std::string("newAsset.tileset.") + (generated ? "kelto" : o.name);
    // Drops the group and the one character after it from the name. A grouped option's name must
    // be at least one character longer than its group, or substr throws.
    const std::string label = generated ? generatedName() : o.group.empty() ? o.name : o.name.substr(o.group.size() + 1);
    std::string second = tileCountText(o.tiles);
    if (generated) {
      const L10nArg args[3] = {{"tiles", false, second.c_str(), 0},
                               {"style", false, tr(art::styleName(generatedPlan.style < 5 ? generatedPlan.style : 4)), 0},
                               {"palette", false, tr(findPalette(generatedPlan.palette.c_str())->name), 0}};
      // The arguments still point into `second` while the text is formatted. That holds because
      // `filled` returns a separate string before the assignment replaces the old one.
      second = filled("{tiles} \xC2\xB7 {style}, {palette}", args, 3, 159);
    }
    // `generateTileset` wins over `tileset`, so a name still held in the request doesn't mark a
    // second card as chosen.
    const bool chosen = generated ? request.generateTileset : !request.generateTileset && request.tileset == o.name;
    // A card over several columns also covers the gaps between them: two columns of 121 make 250.
    // The tag is the index into `tilesets`, from which drawTilesetCard finds the option and its
    // texture id.
    const int e = addContent(group, 9, id, label, {x, y, x + float(span) * cardW + float(span - 1) * 8, y + cardH},
                             kNewAssetTileset, int(index),
                             chosen ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
    elements.setText(e, second.c_str());
    column += span;
  };
  for (size_t i = 0; i < tilesets.size(); ++i) {
    if (tilesets[i].name.empty()) continue;
    // A heading is added where the group differs from the option just before. Options of one group
    // must therefore lie next to each other, or the heading is repeated.
    if (i == 0 || tilesets[i].group != tilesets[i - 1].group) heading(groupHeading(tilesets[i].group));
    card(i, 1);
  }
  // The second pass places the generated option after the named ones, wherever it stands in the
  // list. It takes two columns where there are two, as its second line also holds the style and
  // palette.
  for (size_t i = 0; i < tilesets.size(); ++i) {
    if (!tilesets[i].name.empty()) continue;
    heading(tr("From Kelto"));
    card(i, n > 1 ? 2 : 1);
  }
  // The last row is still open here, since a card moves y only when it wraps.
  y += cardH + 6;
  elements[group].rect.bottom = y;
  // The note box: what Create does with the chosen tileset, its file named in the strong style.
  noteGenerated = request.generateTileset;
  noteFile = (request.generateTileset ? generatedPlan.name : request.tileset) + ".png";
  const std::string note = noteText(*this);
  const float textX = left + 10 + byTouch(t, 12, 14) + 6;
  // Lines are wrapped in the small font, but the file name is drawn in the strong one. The
  // wrapping width gives up the difference, so a name 90 wide in small and 98 in strong takes 8
  // off.
  const float extra = std::max(0.f, p.measureString(strong, noteFile.c_str()).width - p.measureString(small, noteFile.c_str()).width);
  uint32_t starts[kMostNoteLines], lengths[kMostNoteLines];
  unsigned lines = wrapLines(p, small, note.c_str(), std::max(40.f, right - 10 - textX - extra), starts, lengths,
                             kMostNoteLines);
  // If wrapping yields no line, the whole note becomes one line, so the box has text and a
  // sensible height.
  if (lines == 0) {
    starts[0] = 0;
    lengths[0] = uint32_t(note.size());
    lines = 1;
  }
  float baseline = y + 8 + m5.ascent;
  for (unsigned i = 0; i < lines; ++i) {
    texts.push_back({6, textX, baseline, right - 10, note.substr(starts[i], lengths[i])});
    baseline += lh + 2;
  }
  // The last line needs no gap below it, hence the - 2. Two lines with lh = 14 give 8 + 32 - 2 + 8
  // = 46.
  noteBox = {left, y, right, y + 8 + float(lines) * (lh + 2) - 2 + 8};
  return noteBox.bottom + 14;
}

// The tag must still be a valid index into `tilesets`; otherwise nothing is drawn. The focus ring
// comes last so that the other parts don't cover it.
void NewAssetSheet::drawTilesetCard(CommandBuffer* list, const Element& e) {
  if (e.tag < 0 || size_t(e.tag) >= tilesets.size()) return;
  Painter p(list, theme, measure, touch);
  const ElementState s = elementState(e);
  const Rect& r = e.rect;
  const bool chosen = (e.flags & kElementChecked) != 0;
  if (chosen) list->rect(r.left, r.top, r.right, r.bottom, 10, theme[kAccentTint]);
  else if (s.pressed) list->rect(r.left, r.top, r.right, r.bottom, 10, theme[kFillPressed]);
  else if (s.hovered) list->rect(r.left, r.top, r.right, r.bottom, 10, theme[kFillHover]);
  const FontSpec small = uiFont(5, touch), strong = uiStrongFont(touch);
  const TextMetrics m5 = p.measureString(small, "Ag");
  const float lh = m5.ascent + m5.descent, cardW = r.right - r.left;
  const float areaH = r.bottom - r.top - (2 + 4 + lh + 2 + lh + 4);
  const float ax0 = r.left, ay0 = r.top, ax1 = r.right, ay1 = r.top + areaH;
  list->rect(ax0, ay0, ax1, ay1, 8, dark ? 0x2A2E2AFFu : 0xFFFFFFFFu);
  const uint32_t check = dark ? 0x3A3F3AFFu : 0xE6E8E2FFu;
  // Odd rows start 6 further right, so squares begin at 0, 12, 24 in the first row and at 6, 18,
  // 30 in the second. The right and bottom edges cut the squares that would stick out.
  for (float cy = ay0; cy < ay1; cy += 6)
    for (float cx = ax0 + (std::fmod((cy - ay0) / 6, 2.f) == 0 ? 0 : 6); cx < ax1; cx += 12)
      list->rect(cx, cy, std::min(cx + 6, ax1), std::min(cy + 6, ay1), 0, check);
  const TilesetOption& o = tilesets[size_t(e.tag)];
  // The pixel count has to match the size, the same condition under which `texture` answers for
  // this id.
  if (o.width > 0 && o.height > 0 && o.pixels.size() == size_t(o.width) * size_t(o.height)) {
    const float fit = std::min((cardW - 12) / float(o.width), (areaH - 12) / float(o.height));
    // Enlarges by whole steps only, so that pixels stay equal in size, but shrinks by any
    // fraction. In a 121 by 87 area, a 16 by 32 picture could grow 2.34 times and is drawn at 2.
    const float k = fit >= 1 ? std::floor(fit) : fit;
    const float dw = float(o.width) * k, dh = float(o.height) * k;
    const float px = std::floor((ax0 + ax1 - dw) / 2), py = std::floor((ay0 + ay1 - dh) / 2);
    list->image(px, py, px + dw, py + dh, kTextureTilesetBase + unsigned(e.tag));
  }
  if (chosen) {
    // Two outlines, the second one pixel further in with a radius one smaller, make a ring two
    // pixels wide.
    list->rectMarked(ax0, ay0, ax1, ay1, 8, theme[kAccent]);
    list->rectMarked(ax0 + 1, ay0 + 1, ax1 - 1, ay1 - 1, 7, theme[kAccent]);
    const float bx = ax1 - 5 - 9, by = ay0 + 5 + 9;
    list->rect(bx - 9, by - 9, bx + 9, by + 9, 9, theme[kAccent]);
    drawSymbol(list, 35, bx, by, 12, theme[kOnAccent]);
  } else {
    list->rectMarked(ax0, ay0, ax1, ay1, 8, theme[kHairline]);
  }
  char cut[256];
  const FontSpec labelFont = chosen ? strong : small;
  const float baseline = ay1 + 6 + m5.ascent;
  p.text(r.left + 6, baseline, labelFont, 0, ellipsize(p, labelFont, elements.text(e.label), cardW - 12, cut, sizeof cut),
         chosen ? theme[kAccentInk] : theme[kText]);
  p.text(r.left + 6, baseline + lh + 2, small, 0,
         ellipsize(p, small, elements.text(e.valueText), cardW - 12, cut, sizeof cut), theme[kTextSecondary]);
  if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 10);
}

// Draws from what layoutTilesetCards left behind, so a layout must have run since the choice last
// changed.
void NewAssetSheet::drawTilesetNote(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const Rect& r = noteBox;
  const FontSpec small = uiFont(5, touch), strong = uiStrongFont(touch);
  const float mark = byTouch(touch, 12, 14);
  list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kFill]);
  const float mx = r.left + 10 + mark / 2, my = r.top + 8 + mark / 2;
  if (noteGenerated) {
    drawSymbol(list, 37, mx, my, mark, theme[kAccent]);
  } else {
    list->rect(mx - mark / 2, my - 3, mx + mark / 2, my - 1, 1, theme[kTextSecondary]);
    list->rect(mx - mark / 2, my + 1, mx + mark / 2, my + 3, 1, theme[kTextSecondary]);
  }
  for (const NewAssetText& line : texts) {
    if (line.kind != 6) continue;
    // The file's name stands out where it lies whole on the line.
    const size_t at = noteFile.empty() ? std::string::npos : line.text.find(noteFile);
    // The name isn't on this line, or is broken across two, so the line stays in the small font.
    if (at == std::string::npos) {
      list->text(line.x, line.baseline, small, 0, line.text.c_str(), theme[kText]);
      continue;
    }
    // Splits the line at the name's first occurrence. Each piece starts where the one before ends,
    // measured in the font that piece was drawn in.
    const std::string before = line.text.substr(0, at), after = line.text.substr(at + noteFile.size());
    float x = line.x;
    list->text(x, line.baseline, small, 0, before.c_str(), theme[kText]);
    x += p.measureString(small, before.c_str()).width;
    list->text(x, line.baseline, strong, 0, noteFile.c_str(), theme[kText]);
    x += p.measureString(strong, noteFile.c_str()).width;
    list->text(x, line.baseline, small, 0, after.c_str(), theme[kText]);
  }
}

const KLUImage* NewAssetSheet::texture(unsigned id) {
  // The lower bound is tested first, because the unsigned subtraction would wrap round for a
  // smaller id.
  if (id < kTextureTilesetBase || id - kTextureTilesetBase >= tilesets.size()) return nullptr;
  const TilesetOption& o = tilesets[id - kTextureTilesetBase];
  if (o.pixels.empty() || o.pixels.size() != size_t(o.width) * size_t(o.height)) return nullptr;
  return thumbnails.answer(id, int32_t(tilesetsGeneration), o.pixels.data(), o.pixels.data(), o.width, o.height);
}

}  // namespace klu
