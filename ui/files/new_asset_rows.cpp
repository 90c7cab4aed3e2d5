// The New Asset sheet's rows for the chosen kind: an image's size with its
// presets, background and palette; a tilemap's cell size and grid; a
// font's source, built in or a TrueType or OpenType file the person picks;
// and the drawing of the sheet's content with them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/assets/asset_kinds.h"
#include "project/assets/new_asset.h"
#include "project/settings/palettes.h"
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

// Builds, draws and updates the rows of a sheet that depend on the chosen kind of asset.
// layoutKindRows() turns the request into elements and texts, and drawControls() paints them. A
// click goes to onRowAction(), which mostly uses the element's tag as an index, writes the choice
// into the request and asks for a new layout. Numbers, menu picks and font files come in through
// methods of their own and end up in the same request. The order of the tables here therefore has
// to match the tags.
constexpr int32_t kPresets[6] = {8, 16, 32, 64, 128, 256};
// A segment's tag is its index here, so the ids in layoutKindRows() must list the same sizes in
// the same order.
constexpr int32_t kCellSizes[6] = {8, 12, 16, 18, 24, 32};
constexpr const char* kBackgroundIds[3] = {"transparent", "black", "white"};
constexpr const char* kBackgroundLabels[3] = {"Transparent", "Black", "White"};
// The index is the field number used as tag, in activeField and by takeNumber(). Width and height,
// and columns and rows, must stay neighbours because they are laid out in pairs.
constexpr const char* kFieldIds[5] = {"newAsset.name", "newAsset.width", "newAsset.height", "newAsset.columns",
                                      "newAsset.rows"};
constexpr const char* kFieldLabels[5] = {"Name", "Width", "Height", "Columns", "Rows"};
constexpr uint8_t kKindSymbols[6] = {3, 4, 8, 6, 10, 7};
constexpr int kKindFont = 2, kKindImage = 3, kKindTilemap = 5;

// The commands whose elements drawControls() gathers into one control. A segment action missing
// here would be flushed at each element and drawn in pieces.
bool isSegment(int action) {
  return action == kNewAssetBackground || action == kNewAssetCell || action == kNewAssetFontSource;
}

}  // namespace

// Adds one row of choices and returns the y of the segments, which is lower down than the y passed
// in when the label had to go above them; callers add the row height to it. chosen may be -1 for
// no choice. count must not exceed 8, the size of the arrays here and in drawControls().
float NewAssetSheet::addSegments(const char* row, const char* prefix, const char* const* ids,
                                 const char* const* labels, unsigned count, int action, int chosen, float y,
                                 float left, float right, float x) {
  const bool t = touch;
  const float rowHeight = uiMetrics(t)[0], segmentHeight = byTouch(t, 24, 36);
  Painter p(nullptr, theme, measure, t);
  const FontSpec labelFont = uiFont(3, t);
  Rect segments[8];
  float sx = x;
  const size_t label = texts.size();
  addRowLabel(tr(row), left, y, x - 8);
  // This first call, at 0, only finds the width, with 0.5 of slack; the later call sets the final
  // rectangles.
  if (p.segmentsWidth(0, 0, labels, count, segments, 0) > right - x + 0.5f) {
    // Too wide beside its label: the label keeps its line, the segments go under it across the sheet.
    const TextMetrics m = p.measureString(labelFont, "Ag");
    texts[label].baseline = y + m.ascent;
    texts[label].limit = right;
    y += std::ceil(m.ascent + m.descent) + 4;
    sx = left;
  }
  p.segmentsWidth(sx, y + (rowHeight - segmentHeight) / 2, labels, count, segments, right - sx);
  for (unsigned i = 0; i < count && i < 8; ++i) {
    // The label carries the row's name as well, as in "Cell Size: 16"; drawControls() cuts it off
    // again for display.
    addContent(0, 9, std::string(prefix) + "." + ids[i], std::string(tr(row)) + ": " + labels[i], segments[i], action,
               int(i), int(i) == chosen ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
  }
  return y;
}

// Adds the rows for an image, a tilemap or a font and returns the y below them, trailing gap
// included. For another kind y comes back unchanged.
float NewAssetSheet::layoutKindRows(float y, float left, float right, float x) {
  const bool t = touch;
  const float rowHeight = uiMetrics(t)[0], fieldHeight = uiMetrics(t)[11], gap = byTouch(t, 10, 12);
  Painter p(nullptr, theme, measure, t);
  const FontSpec small = uiFont(5, t);
  // Two number fields with a "×" between them and a unit after them.
  auto numbers = [&](const char* row, int first, int32_t a, int32_t b, const char* unit) {
    const float field = byTouch(t, 64, 84), top = y + (rowHeight - fieldHeight) / 2;
    addRowLabel(tr(row), left, y, x - 8);
    for (int i = 0; i < 2; ++i) {
      const float fx = x + float(i) * (field + 24);
      const int e = addContent(0, kRoleTextField, kFieldIds[first + i], tr(kFieldLabels[first + i]),
                               {fx, top, fx + field, top + fieldHeight}, kNewAssetField, first + i, 0);
      elements.setText(e, std::to_string(i == 0 ? a : b).c_str());
      if (activeField == first + i) elements[e].flags |= 0x20;
    }
    const float baseline = p.centredBaseline(small, y, y + rowHeight);
    texts.push_back({3, x + field + 6, baseline, x + field + 20, "×"});
    texts.push_back({1, x + 2 * field + 30, baseline, right, tr(unit)});
  };
  if (request.kind == kKindImage) {
    numbers("Size", 1, request.width, request.height, "px");
    y += rowHeight + 6;
    const float bw = byTouch(t, 40, 52), bh = byTouch(t, 22, 36);
    for (int i = 0; i < 6; ++i) {
      const float bx = x + float(i) * (bw + 6);
      // Presets that would pass the right edge are left out. With buttons 40 wide the sixth needs
      // room up to x + 270.
      if (bx + bw > right) break;
      char id[32], label[32];
      std::snprintf(id, sizeof id, "newAsset.size.%d", kPresets[i]);
      std::snprintf(label, sizeof label, "%d × %d", kPresets[i], kPresets[i]);
      // Selected only when both sides match, so a 16 by 32 image lights none.
      addContent(0, kRoleButton, id, label, {bx, y, bx + bw, y + bh}, kNewAssetPreset, i,
                 request.width == kPresets[i] && request.height == kPresets[i] ? uint32_t(kElementSelected) : 0u);
    }
    y += bh + gap + 4;
    const char* labels[3] = {tr(kBackgroundLabels[0]), tr(kBackgroundLabels[1]), tr(kBackgroundLabels[2])};
    y = addSegments("Background", "newAsset.background", kBackgroundIds, labels, 3, kNewAssetBackground,
                    request.background, y, left, right, x);
    y += rowHeight + gap;
    const char* palette = tr(findPalette(request.palette.c_str())->name);
    const float w = std::min(p.dropDownWidth(palette), right - x), h = uiMetrics(t)[0];
    addRowLabel(tr("Palette"), left, y, x - 8);
    const int e = addContent(0, kRoleButton, "newAsset.palette", tr("Palette"),
                             {x, y + (rowHeight - h) / 2, x + w, y + (rowHeight + h) / 2}, kNewAssetPalette, 0, 0x08);
    elements.setText(e, palette);
    y += gap + rowHeight;
  } else if (request.kind == kKindTilemap) {
    y = layoutTilesetCards(y, left, right);
    const char* ids[6] = {"8", "12", "16", "18", "24", "32"};
    // Stays -1 when the size is not in the table, and then no segment is selected.
    int chosen = -1;
    for (int i = 0; i < 6; ++i)
      if (kCellSizes[i] == request.cellSize) chosen = i;
    y = addSegments("Cell Size", "newAsset.cell", ids, ids, 6, kNewAssetCell, chosen, y, left, right, x);
    y += rowHeight + gap;
    numbers("Grid", 3, request.columns, request.rows, "cells");
    y += gap + rowHeight;
  } else if (request.kind == kKindFont) {
    const char* ids[2] = {"builtin", "file"};
    const char* labels[2] = {tr("Kelto’s Font"), tr("A Font File")};
    // The order sets the tags: onRowAction() takes 1 to mean the file.
    y = addSegments("Made From", "newAsset.font", ids, labels, 2, kNewAssetFontSource, fontFromFile ? 1 : 0, y, left,
                    right, x);
    y += rowHeight + gap;
    if (fontFromFile) {
      const float bw = std::ceil(p.buttonWidth(1, tr("Choose a File…"), false, false)), bh = uiMetrics(t)[0];
      addContent(0, kRoleButton, "newAsset.chooseFile", tr("Choose a File…"), {x, y, x + bw, y + bh},
                 kNewAssetChooseFile, 0, 0);
      if (!fontFileName.empty())
        texts.push_back({1, x + bw + 10, p.centredBaseline(small, y, y + bh), right, fontFileName});
      y += bh + 6;
      y = addNote(tr("A TrueType or OpenType file. It is kept in the project, so the font can be made again."), x, y,
                  right, 1);
    } else {
      y = addNote(tr("An 8-pixel font for every letter on a keyboard; change it in the Font pane."), x, y, right, 1);
    }
    y += gap;
  }
  return y;
}

// Paints the texts first and then the elements in order. Neighbouring segments with the same
// command are collected and painted together by flush(); the others are painted as they come.
void NewAssetSheet::drawControls(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const FontSpec labelFont = uiFont(3, touch), small = uiFont(5, touch), strong = uiStrongFont(touch);
  if (noteBox.right > noteBox.left) drawTilesetNote(list);
  for (const NewAssetText& item : texts) {
    if (item.kind == 6) continue;  // drawn with the note box
    const bool label = item.kind == 0 || item.kind == 4;
    p.stringFitted(item.x, item.baseline, label ? labelFont : small, item.text.c_str(), item.limit,
                   theme[item.kind == 2 ? kDanger : kTextSecondary]);
  }
  // The segments of one row are drawn as one control.
  const Element* first = nullptr;
  const char* labels[8];
  // Keeps the cut strings alive while labels points at them during the drawing.
  std::string parts[8];
  int count = 0, selected = -1, hovered = -1, pressed = -1, focused = -1;
  // Draws the collected row from its first element's corner and clears the state for the next. The
  // width up to the sheet's edge must agree with what addSegments() had, or the drawn segments and
  // their click areas would part.
  auto flush = [&] {
    if (!first) return;
    for (int i = 0; i < count; ++i) labels[i] = parts[i].c_str();
    p.segmented(first->rect.left, first->rect.top, labels, unsigned(count), selected, hovered, pressed, false, focused,
                sheetRect.right - byTouch(touch, 20, 24) - first->rect.left);
    first = nullptr;
    count = 0;
    selected = hovered = pressed = focused = -1;
  };
  for (const Element& e : elements) {
    const ElementState s = elementState(e);
    const Rect& r = e.rect;
    // A row ends at the first element with another command, so two segment rows in succession stay
    // apart only if their commands differ.
    if (first && (!isSegment(e.command) || e.command != first->command)) flush();
    switch (e.command) {
      case kNewAssetKind: {
        const bool on = (e.flags & kElementChecked) != 0;
        const uint32_t fill = on ? theme[kAccentTint] : s.pressed ? theme[kFillPressed] : s.hovered ? theme[kFillHover]
                                                                                              : theme[kFill];
        list->rect(r.left, r.top, r.right, r.bottom, 12, fill);
        if (on) list->rectMarked(r.left, r.top, r.right, r.bottom, 12, theme[kAccent]);
        const float icon = byTouch(touch, 26, 30);
        const float middle = (r.left + r.right) / 2;
        const TextMetrics lm = p.measureString(strong, "Ag"), sm = p.measureString(small, "Ag");
        // Icon, name and description are centred as one block: an icon of 26 with lines of 16 and
        // 13 makes 26 + 8 + 16 + 2 + 13 = 65.
        const float block = icon + 8 + lm.ascent + lm.descent + 2 + sm.ascent + sm.descent;
        const float top = std::floor(r.top + (r.bottom - r.top - block) / 2);
        const uint32_t ink = on ? theme[kAccentInk] : theme[kText];
        drawSymbol(list, kKindSymbols[e.tag >= 0 && e.tag < 6 ? e.tag : 0], middle, top + icon / 2, icon,
                   on ? theme[kAccent] : theme[kTextSecondary]);
        char cut[160];
        const float room = r.right - r.left - 12;
        // cut is used again for the description, so the name is drawn before that.
        const char* name = ellipsize(p, strong, elements.text(e.label), room, cut, sizeof cut);
        const float labelBaseline = top + icon + 8 + lm.ascent;
        list->text(middle - p.measureString(strong, name).width / 2, labelBaseline, strong, 0, name, ink);
        const char* description = ellipsize(p, small, elements.text(e.valueText), room, cut, sizeof cut);
        list->text(middle - p.measureString(small, description).width / 2,
                   labelBaseline + lm.descent + 2 + sm.ascent, small, 0, description, theme[kTextSecondary]);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 12);
        break;
      }
      case kNewAssetField: {
        ElementState f = s;
        f.selected = activeField == e.tag;
        const bool editing = activeField == e.tag;
        // The Name field shows the kind's name while it is empty.
        const char* placeholder = e.tag == 0 ? tr(assetKindLabel(unsigned(request.kind))) : "";
        p.textField(r.left, r.top, r.right, editing ? "" : elements.text(e.valueText), placeholder, nullptr, f);
        break;
      }
      case kNewAssetPreset: {
        const bool on = (e.flags & kElementSelected) != 0;
        if (on) {
          list->rect(r.left, r.top, r.right, r.bottom, 8, theme[kAccent]);
        } else {
          p.controlFill(r.left, r.top, r.right, r.bottom, 8, true, s);
        }
        char number[16];
        std::snprintf(number, sizeof number, "%d", kPresets[e.tag >= 0 && e.tag < 6 ? e.tag : 0]);
        const float w = p.measureString(strong, number).width;
        list->text(std::floor((r.left + r.right - w) / 2), p.centredBaseline(strong, r.top, r.bottom), strong, 0, number,
                   theme[on ? kOnAccent : kText]);
        if (s.focused) p.focusRing(r.left, r.top, r.right, r.bottom, 8);
        break;
      }
      case kNewAssetBackground:
      case kNewAssetCell:
      case kNewAssetFontSource: {
        if (!first) first = &e;
        const std::string label = elements.text(e.label);
        // The part after the first ": " is shown, so "Cell Size: 16" becomes "16"; a row's name
        // must not contain that pair itself.
        const size_t colon = label.find(": ");
        parts[count] = colon == std::string::npos ? label : label.substr(colon + 2);
        if (e.flags & kElementChecked) selected = count;
        if (s.hovered) hovered = count;
        if (s.pressed) pressed = count;
        if (s.focused) focused = count;
        ++count;
        break;
      }
      case kNewAssetPalette:
        p.dropDown(r.left, r.top, r.right, r.bottom, elements.text(e.valueText), s);
        break;
      case kNewAssetTileset:
        drawTilesetCard(list, e);
        break;
      case kNewAssetChooseFile:
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, s, false);
        break;
      default:
        break;
    }
  }
  // A segment row that comes last has no later element to end it.
  flush();
}

// Returns true when the command belongs to these rows. The palette and file buttons return before
// the new layout is asked for, because their answer comes later through onMenuCommand() or
// fontFileChosen().
bool NewAssetSheet::onRowAction(const Element& e) {
  switch (e.command) {
    case kNewAssetPreset:
      if (e.tag >= 0 && e.tag < 6) request.width = request.height = kPresets[e.tag];
      break;
    case kNewAssetBackground:
      if (e.tag >= 0 && e.tag < 3) request.background = uint8_t(e.tag);
      break;
    case kNewAssetPalette: {
      int count = 0;
      const Palette* palettes = builtinPalettes(&count);
      std::vector<MenuRow> rows;
      for (int i = 0; i < count; ++i) {
        const bool current = request.palette == palettes[i].id;
        // Menu rows count from 1, and onMenuCommand() takes that 1 off again.
        rows.push_back({i + 1, 0, uint16_t(current ? 3 : 1), tr(palettes[i].name)});
      }
      paletteMenuOpen = true;
      // The scroll offset is taken off because the element's rectangle is in content coordinates.
      openMenu(rows.data(), unsigned(rows.size()), e.rect.left, e.rect.bottom - scrollY);
      return true;
    }
    case kNewAssetTileset:
      if (e.tag < 0 || size_t(e.tag) >= tilesets.size()) return true;
      if (tilesets[size_t(e.tag)].name.empty()) chooseGeneratedTileset();
      else chooseTileset(tilesets[size_t(e.tag)].name);
      break;
    case kNewAssetCell:
      if (e.tag >= 0 && e.tag < 6) request.cellSize = kCellSizes[e.tag];
      break;
    case kNewAssetFontSource:
      fontFromFile = e.tag == 1;
      validate();
      // Switching to a file asks for one at once unless bytes were taken earlier; those stay in
      // the request when the person switches back and forth.
      if (fontFromFile && request.fontSource.empty()) postRequest(1, "font", "");
      break;
    case kNewAssetChooseFile:
      postRequest(1, "font", "");
      return true;
    default:
      return false;
  }
  relayout = redraw = 1;
  return true;
}

// The flag is read and cleared first, so only the pick that follows the palette menu changes the
// palette. A row outside 1 to count leaves it as it was.
void NewAssetSheet::onMenuCommand(int row) {
  const bool palette = paletteMenuOpen;
  paletteMenuOpen = false;
  int count = 0;
  const Palette* palettes = builtinPalettes(&count);
  if (palette && row >= 1 && row <= count) request.palette = palettes[row - 1].id;
  relayout = redraw = 1;
}

// Leaves the request alone when the text does not begin with a number, and otherwise clamps to 1
// up to the limit for images or tilemaps. "64px" gives 64, "0" and "-5" give 1. strtoll saturates
// on overflow and the clamp runs before the cast to 32 bits, so a huge number ends at the limit.
// Field 0, the name, has no target.
void NewAssetSheet::takeNumber(int field, const char* text) {
  char* end = nullptr;
  const long long value = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || end == text) return;
  const int32_t most = field <= 2 ? kNewImageMaxSide : kNewTilemapMaxSide;
  const int32_t v = int32_t(std::min<long long>(std::max<long long>(value, 1), most));
  int32_t* targets[5] = {nullptr, &request.width, &request.height, &request.columns, &request.rows};
  if (field >= 1 && field <= 4) *targets[field] = v;
}

// Takes a font file only if an asset can be made from it. The request is written after the trial
// has succeeded, so a refused file returns false and leaves an earlier one in place.
bool NewAssetSheet::fontFileChosen(const char* path, const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return false;
  const std::string name = path ? path : "";
  const size_t dot = name.rfind('.'), slash = name.rfind('/');
  // A dot before the last slash belongs to a folder, so "fonts.v2/pixel" has no extension.
  std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot + 1);
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  // Another or missing extension is treated as "ttf"; the trial below decides whether the bytes
  // work.
  if (extension != "ttf" && extension != "otf") extension = "ttf";
  // The same making Create runs, so a file taken here is one Create can make.
  NewAssetRequest trial;
  trial.kind = kKindFont;
  trial.name = "font";
  trial.fontSource.assign(bytes, bytes + length);
  trial.fontSourceType = extension;
  if (newAssetFiles(trial).empty()) return false;
  request.fontSource = std::move(trial.fontSource);
  request.fontSourceType = extension;
  fontFileName = slash == std::string::npos ? name : name.substr(slash + 1);
  fontFromFile = true;
  validate();
  redraw = relayout = 1;
  return true;
}

}  // namespace klu
