// The New Asset sheet's rows for the chosen kind: an image's size with its
// presets, background and palette; a tilemap's cell size and grid; a
// font's source, built in or a TrueType or OpenType file the person picks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "project/assets/new_asset.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/files/files_texts.h"
#include "ui/files/new_asset_sheet.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

using files::byTouch;
using files::tr;

namespace {

constexpr int32_t kPresets[6] = {8, 16, 32, 64, 128, 256};
constexpr int32_t kCellSizes[6] = {8, 12, 16, 18, 24, 32};
constexpr const char* kBackgroundIds[3] = {"transparent", "black", "white"};
constexpr const char* kBackgroundLabels[3] = {"Transparent", "Black", "White"};
constexpr const char* kFieldIds[5] = {"newAsset.name", "newAsset.width", "newAsset.height", "newAsset.columns",
                                      "newAsset.rows"};
constexpr const char* kFieldLabels[5] = {"Name", "Width", "Height", "Columns", "Rows"};
constexpr int kKindFont = 2, kKindImage = 3, kKindTilemap = 5;

std::string joined(const char* row, const char* option) { return std::string(tr(row)) + ": " + option; }

}  // namespace

float NewAssetSheet::layoutKindRows(float y, float left, float right) {
  const bool t = touch;
  const float rowH = byTouch(t, 28, 44), segH = byTouch(t, 24, 36), gap = byTouch(t, 10, 12);
  Painter p(nullptr, theme, measure, t);
  const FontSpec labelFont = uiFont(3, t);
  float labelColumn = 0;
  for (const char* l : {"Size", "Background", "Palette", "Cell Size", "Grid", "Made From"})
    labelColumn = std::max(labelColumn, std::ceil(p.measureString(labelFont, tr(l)).width) + 12);
  labelColumn = std::min(std::max(labelColumn, byTouch(t, 100, 120)), std::floor((right - left) * 0.4f));
  const float x = left + labelColumn;
  auto add = [&](int role, const std::string& id, const std::string& label, const Rect& r, int action, int argument,
                 uint32_t flags) {
    const int e = elements.add(-1, role, id.c_str(), label.c_str(), r.left, r.top, r.right, r.bottom, kActionPress);
    elements[e].command = action;
    elements[e].tag = argument;
    elements[e].flags |= flags;
    return e;
  };
  auto numbers = [&](int first, int32_t a, int32_t b) {
    const float field = byTouch(t, 64, 84), top = y + (rowH - uiMetrics(t)[11]) / 2, h = uiMetrics(t)[11];
    for (int i = 0; i < 2; ++i) {
      const float fx = x + float(i) * (field + 24);
      const int e = add(kRoleTextField, kFieldIds[first + i], tr(kFieldLabels[first + i]), {fx, top, fx + field, top + h},
                        kNewAssetNumber, first + i, 0);
      elements.setText(e, std::to_string(i == 0 ? a : b).c_str());
      if (activeField == first + i) elements[e].flags |= 0x20;
    }
    y += rowH + 6;
  };
  // A row of choices; too wide for the control column, it takes its own line under its label.
  auto segments = [&](const char* row, const char* prefix, const char* const* ids, const char* const* labels,
                      unsigned count, int action, int chosen) {
    Rect seg[8];
    float sx = x;
    if (p.segmentsWidth(0, 0, labels, count, seg, 0) > right - x + 0.5f) {
      y += std::ceil(p.measureString(labelFont, "Ag").ascent + p.measureString(labelFont, "Ag").descent) + 4;
      sx = left;
    }
    p.segmentsWidth(sx, y + (rowH - segH) / 2, labels, count, seg, right - sx);
    for (unsigned i = 0; i < count; ++i) {
      add(9, std::string(prefix) + "." + ids[i], joined(row, labels[i]), seg[i], action, int(i),
          int(i) == chosen ? uint32_t(kElementSelected | kElementChecked | kElementToggle) : kElementToggle);
    }
    y += rowH + gap;
  };
  if (request.kind == kKindImage) {
    numbers(1, request.width, request.height);
    const float bw = byTouch(t, 40, 52), bh = byTouch(t, 22, 36);
    for (int i = 0; i < 6; ++i) {
      const float bx = x + float(i) * (bw + 6);
      if (bx + bw > right) break;
      char id[32], label[32];
      std::snprintf(id, sizeof id, "newAsset.size.%d", kPresets[i]);
      std::snprintf(label, sizeof label, "%d × %d", kPresets[i], kPresets[i]);
      add(kRoleButton, id, label, {bx, y, bx + bw, y + bh}, kNewAssetPreset, i,
          request.width == kPresets[i] && request.height == kPresets[i] ? uint32_t(kElementSelected) : 0u);
    }
    y += bh + gap + 4;
    const char* labels[3] = {tr(kBackgroundLabels[0]), tr(kBackgroundLabels[1]), tr(kBackgroundLabels[2])};
    segments("Background", "newAsset.background", kBackgroundIds, labels, 3, kNewAssetBackground, request.background);
    const char* name = tr(findPalette(request.palette.c_str())->name);
    const float w = std::min(p.dropDownWidth(name), right - x);
    const int e = add(kRoleButton, "newAsset.palette", tr("Palette"), {x, y, x + w, y + rowH}, kNewAssetPalette, 0, 0);
    elements.setText(e, name);
    y += gap + rowH;
  } else if (request.kind == kKindTilemap) {
    y = layoutTilesetCards(y, left, right);
    const char* ids[6] = {"8", "12", "16", "18", "24", "32"};
    int chosen = -1;
    for (int i = 0; i < 6; ++i)
      if (kCellSizes[i] == request.cellSize) chosen = i;
    segments("Cell Size", "newAsset.cell", ids, ids, 6, kNewAssetCell, chosen);
    numbers(3, request.columns, request.rows);
    y += gap - 6;
  } else if (request.kind == kKindFont) {
    const char* ids[2] = {"builtin", "file"};
    const char* labels[2] = {tr("Kelto’s Font"), tr("A Font File")};
    segments("Made From", "newAsset.font", ids, labels, 2, kNewAssetFontSource, fontFromFile ? 1 : 0);
    if (fontFromFile) {
      const float bw = std::ceil(p.buttonWidth(1, tr("Choose a File…"), false, false)), bh = byTouch(t, 28, 44);
      add(kRoleButton, "newAsset.chooseFile", tr("Choose a File…"), {x, y, x + bw, y + bh}, kNewAssetChooseFile, 0, 0);
      y += bh + 6;
    }
    y += gap;
  }
  return y;
}

void NewAssetSheet::drawKindRows(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const FontSpec labelFont = uiFont(3, touch), small = uiFont(5, touch);
  const float margin = byTouch(touch, 16, 20);
  auto rowLabel = [&](const Rect& r, const char* text) {
    p.text(margin, p.centredBaseline(labelFont, r.top, r.bottom), labelFont, 0, text, theme[kTextSecondary]);
  };
  // The segments of one row are drawn as one control.
  const Element* first = nullptr;
  const char* labels[8];
  std::string parts[8];
  int count = 0, selected = -1, hovered = -1, pressed = -1, focused = -1;
  auto flush = [&] {
    if (!first) return;
    for (int i = 0; i < count; ++i) labels[i] = parts[i].c_str();
    p.segmented(first->rect.left, first->rect.top, labels, unsigned(count), selected, hovered, pressed, false, focused,
                width - margin - first->rect.left);
    first = nullptr;
    count = 0;
    selected = hovered = pressed = focused = -1;
  };
  for (const Element& e : elements) {
    const ElementState s = elementState(e);
    const Rect& r = e.rect;
    const bool segment = e.command == kNewAssetBackground || e.command == kNewAssetCell || e.command == kNewAssetFontSource;
    if (first && (!segment || e.command != first->command)) flush();
    switch (e.command) {
      case kNewAssetNumber: {
        ElementState f = s;
        f.selected = activeField == e.tag;
        p.textField(r.left, r.top, r.right, activeField == e.tag ? "" : elements.text(e.valueText), "", nullptr, f);
        if (e.tag == 1 || e.tag == 3) {
          rowLabel(r, tr(e.tag == 1 ? "Size" : "Grid"));
          p.text(r.right + 6, p.centredBaseline(small, r.top, r.bottom), small, 0, "×", theme[kTextSecondary]);
        } else {
          p.text(r.right + 6, p.centredBaseline(small, r.top, r.bottom), small, 0, tr(e.tag == 2 ? "px" : "cells"),
                 theme[kTextSecondary]);
        }
        break;
      }
      case kNewAssetPreset: {
        ElementState b = s;
        b.selected = (e.flags & kElementSelected) != 0;
        char number[16];
        std::snprintf(number, sizeof number, "%d", kPresets[e.tag]);
        p.button(r.left, r.top, r.right, r.bottom, 1, number, 0, b, true);
        break;
      }
      case kNewAssetBackground:
      case kNewAssetCell:
      case kNewAssetFontSource: {
        if (!first) {
          first = &e;
          rowLabel(r, tr(e.command == kNewAssetBackground ? "Background"
                         : e.command == kNewAssetCell     ? "Cell Size"
                                                          : "Made From"));
        }
        const std::string label = elements.text(e.label);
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
        rowLabel(r, tr("Palette"));
        p.dropDown(r.left, r.top, r.right, r.bottom, elements.text(e.valueText), s);
        break;
      case kNewAssetTileset:
        drawTilesetCard(list, e);
        break;
      case kNewAssetTilesetText:
        p.text(r.left, p.centredBaseline(e.tag ? small : labelFont, r.top, r.bottom), e.tag ? small : labelFont, 0,
               elements.text(e.label), theme[kTextSecondary]);
        break;
      case kNewAssetTilesetNote:
        drawTilesetNote(list, e);
        break;
      case kNewAssetChooseFile:
        p.button(r.left, r.top, r.right, r.bottom, 1, elements.text(e.label), 0, s, false);
        if (!fontFileName.empty()) {
          p.text(r.right + 10, p.centredBaseline(small, r.top, r.bottom), small, 0, fontFileName.c_str(), theme[kText]);
        }
        break;
      default:
        break;
    }
  }
  flush();
}

bool NewAssetSheet::onRowAction(const Element& e) {
  switch (e.command) {
    case kNewAssetNumber: {
      activeField = e.tag;
      Rect r = elements.screenRect(e, scrollY);
      beginTextInput(&r, elements.text(e.valueText), tr(kFieldLabels[e.tag]), 0, true);
      break;
    }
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
        rows.push_back({i + 1, 0, uint16_t(current ? 3 : 1), tr(palettes[i].name)});
      }
      openMenu(rows.data(), unsigned(rows.size()), e.rect.left, e.rect.bottom - scrollY);
      return true;
    }
    case kNewAssetCell:
      if (e.tag >= 0 && e.tag < 6) request.cellSize = kCellSizes[e.tag];
      break;
    case kNewAssetFontSource:
      fontFromFile = e.tag == 1;
      validate();
      if (fontFromFile && request.fontSource.empty()) postRequest(1, "font", "");
      break;
    case kNewAssetChooseFile:
      postRequest(1, "font", "");
      return true;
    case kNewAssetTileset:
      if (e.tag < 0 || size_t(e.tag) >= tilesets.size()) return true;
      if (tilesets[size_t(e.tag)].name.empty()) chooseGeneratedTileset();
      else chooseTileset(tilesets[size_t(e.tag)].name);
      break;
    default:
      return false;
  }
  relayout = redraw = 1;
  return true;
}

void NewAssetSheet::onMenuCommand(int row) {
  int count = 0;
  const Palette* palettes = builtinPalettes(&count);
  if (row >= 1 && row <= count) request.palette = palettes[row - 1].id;
  relayout = redraw = 1;
}

void NewAssetSheet::takeNumber(int field, const char* text) {
  char* end = nullptr;
  const long long value = text ? std::strtoll(text, &end, 10) : 0;
  if (!text || end == text) return;
  const int32_t most = field <= 2 ? kNewImageMaxSide : kNewTilemapMaxSide;
  const int32_t v = int32_t(std::min<long long>(std::max<long long>(value, 1), most));
  int32_t* targets[5] = {nullptr, &request.width, &request.height, &request.columns, &request.rows};
  if (field >= 1 && field <= 4) *targets[field] = v;
}

bool NewAssetSheet::fontFileChosen(const char* path, const uint8_t* bytes, size_t length) {
  if (!bytes || length == 0) return false;
  const std::string name = path ? path : "";
  const size_t dot = name.rfind('.'), slash = name.rfind('/');
  std::string extension = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : name.substr(dot + 1);
  for (char& c : extension) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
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
