// The thumbnails of tiles written as tuples of plain numbers, drawn in a gap
// before the tuple, and the buttons over them that open the tile picker.
#include <cstdio>

#include "ui/code/code_chars.h"
#include "ui/code/code_view.h"
#include "ui/code/pickers/paren_end.h"
#include "ui/theme/theme_colours.h"

namespace klu::code {

// Shows a small picture of the tile before each tile tuple written in plain numbers.
// tileChipsOfLine finds the tuples of one line, reserving a gap and recording a chip for each.
// drawTileChips paints thumbnails from that shared list, and layoutTileElements places the buttons
// over them. openTileChip refreshes the list, puts the caret inside the tuple and calls
// openTilePicker, which finds its argument from the caret.
void CodeView::tileChipsOfLine(int lineIndex, std::vector<InlineGap>& gaps, IntConstants& constants,
                               bool& constantsRead) {
  const std::string& line = buffer.lines.lines()[size_t(lineIndex)];
  if (line.size() < 4) return;
  for (size_t at = line.find("tile"); at != std::string::npos; at = line.find("tile", at + 1)) {
    // With the check after the word, this accepts "tile" only as a whole word, not inside
    // "subtile" or "tilemap".
    if (at > 0 && isWordChar(line[at - 1])) continue;
    size_t i = at + 4;
    if (i >= line.size() || isWordChar(line[i])) continue;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != '=' || (i + 1 < line.size() && line[i + 1] == '=')) continue;
    ++i;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i >= line.size() || line[i] != '(') continue;
    const int c = int(i);
    const int e = closingParenEnd(line, c);
    // For an unclosed tuple closingParenEnd never stops after a ')', so tuples still being typed
    // get no chip.
    if (e <= c || line[size_t(e - 1)] != ')') continue;
    // Collecting constants walks the whole script, so it waits for the first candidate, and the
    // flag lets later calls given the same variables reuse the result.
    if (!constantsRead) {
      constants = collectIntConstants(buffer.lines);
      constantsRead = true;
    }
    TileArgument argument;
    // Asks from just inside the '(' and requires the argument found to start at that same '('.
    // Otherwise the tuple is not itself the call's tile argument.
    if (!tileArgumentAt({lineIndex, c + 1}, argument) || argument.valueStart != TextPos{lineIndex, c}) continue;
    const TileTuple tuple = parseTileTuple(std::string_view(line).substr(size_t(c), size_t(e - c)), argument.kind, constants);
    if (!tuple.allLiteral()) continue;
    // A cell counts in tiles and needs a size to become pixels: the grid map's own if known, else
    // one from the picture's grid, else 16.
    int size = 16;
    const AssetCatalogue::Entry* picture =
        argument.asset.empty() ? nullptr : assetCatalogue.find(AssetCatalogue::kSprite, argument.asset);
    if (argument.kind == kTileCell && argument.tileSize > 0) size = argument.tileSize;
    else if (picture) size = tileSizeOr16(picture->gridSize, nullptr);
    tileChips.push_back({lineIndex, c, argument.kind, tileRectOf(tuple, argument.kind, size), argument.asset});
    // drawTileChips works out the same width to centre the thumbnail, so the two must change
    // together.
    gaps.push_back({c, 2 * buffer.layout.advance});
  }
}

void CodeView::drawTileChips(CommandBuffer& list, int firstLine, int lastLine) {
  const float s = touch ? 16 : 14;
  const float gap = 2 * buffer.layout.advance;
  for (const TileChip& chip : tileChips) {
    if (chip.line < firstLine || chip.line > lastLine) continue;
    const Rect r = chipRect(chip.line, chip.column);
    if (r.width() <= 0 || gap <= 0) continue;
    const float x0 = r.left + (gap - s) / 2, y0 = r.top + (buffer.layout.lineHeight - s) / 2;
    // Drawn first, so the checker shows when there is no picture and around a tile that does not
    // fill the square.
    list.image(x0, y0, x0 + s, y0 + s, checkerImage(s, s));
    const AssetCatalogue::Entry* picture =
        chip.asset.empty() ? nullptr : assetCatalogue.find(AssetCatalogue::kSprite, chip.asset);
    const int w = chip.rect.width, h = chip.rect.height;
    if (picture && w > 0 && h > 0) {
      if (const unsigned id = tileImage(*picture, chip.rect.x, chip.rect.y, w, h)) {
        // The longer side fills the square and the other is centred: a 32 by 16 tile in a 14
        // square is drawn 14 by 7, 3.5 down from the top.
        const float k = s / float(std::max(w, h));
        const float dw = float(w) * k, dh = float(h) * k;
        const float px = x0 + (s - dw) / 2, py = y0 + (s - dh) / 2;
        list.image(px, py, px + dw, py + dh, id);
      }
    }
    list.rectMarked(x0 - 0.5f, y0 - 0.5f, x0 + s + 0.5f, y0 + s + 0.5f, 2, theme[kSeparator]);
  }
}

bool CodeView::openTileChip(int line) {
  refreshInlineChips();
  for (const TileChip& chip : tileChips) {
    if (chip.line != line) continue;
    buffer.moveCaret({line, chip.column + 1}, false);
    caretMoved();
    // Flags of 0 leave the arrow keys with the code view, since tilePickerKey takes them only when
    // bit 0 is set.
    return openTilePicker(0);
  }
  return false;
}

void CodeView::layoutTileElements() {
  const float bottom = visibleHeight(), top = topBandHeight();
  for (const TileChip& chip : tileChips) {
    const Rect r = chipRect(chip.line, chip.column);
    if (r.width() <= 0 || r.top >= bottom || r.bottom <= top || r.right < kGutterWidth) continue;
    char id[32];
    std::snprintf(id, sizeof id, "code.tile.%d", chip.line);
    // The id holds only the line number, so a line gets one button however many chips it has.
    if (elements.indexOf(elementId(id)) >= 0) continue;
    const AssetCatalogue::Entry* picture =
        chip.asset.empty() ? nullptr : assetCatalogue.find(AssetCatalogue::kSprite, chip.asset);
    const int size = chip.kind == kTileCell ? chip.rect.width : (picture ? tileSizeOr16(picture->gridSize, nullptr) : 0);
    const std::string label = tileChipLabel(chip.asset, chip.rect, size);
    const int e = elements.add(-1, kRoleButton, id, label.c_str(), r.left, r.top, r.right, r.bottom, kActionPress);
    elements[uint32_t(e)].command = 24;
    elements[uint32_t(e)].tag = chip.line;
    elements[uint32_t(e)].group = kGroupPopups;
    elements[uint32_t(e)].scrolls = 0;
  }
  if (tilePicker.open) layoutTilePickerElements(elements);
}

}  // namespace klu::code
