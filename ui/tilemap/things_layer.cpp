// The things layer: switching to it, the palette of kinds and images, the
// pointer gestures that place, remove, pick, select and move things, its
// keys and commands, the things drawn on the map and the Things panel.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "project/assets/asset_kinds.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"
#include "ui/view/hash_bytes.h"

namespace klu::tilemap {

namespace {

enum ThingTool : uint8_t { kPaint = 0, kErase = 1, kPick = 4, kSelectThings = 5 };

int roundHalfAway(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFF); }

uint64_t hashText(uint64_t h, const std::string& s) { return fnv1a64(std::string_view(s.c_str(), s.size() + 1), h); }

void dashedRect(CommandBuffer* list, float x0, float y0, float x1, float y1, uint32_t colour) {
  const float xs[5] = {x0, x1, x1, x0, x0}, ys[5] = {y0, y0, y1, y1, y0};
  for (int edge = 0; edge < 4; ++edge) {
    const float ax = xs[edge], ay = ys[edge], bx = xs[edge + 1], by = ys[edge + 1];
    const float length = std::fabs(bx - ax) + std::fabs(by - ay);
    if (length <= 0) continue;
    const float ux = (bx - ax) / length, uy = (by - ay) / length;
    for (float t = 0; t < length; t += 6) {
      const float e = std::min(t + 3, length);
      list->line(ax + ux * t, ay + uy * t, ax + ux * e, ay + uy * e, 1, colour);
    }
  }
}

}  // namespace

void TilemapView::refreshPalette() {
  const TilemapDocument& d = document;
  uint64_t h = kFnv1aOffsetBasis;
  h = hashValue(h, session ? session->revision() : 0u);
  h = hashValue(h, uint32_t(session ? 1 : 0));
  h = hashText(h, d.image);
  h = hashValue(h, d.cellWidth);
  h = hashValue(h, d.cellHeight);
  for (const ThingKind& k : d.kinds) {
    h = hashText(h, k.name);
    h = hashText(h, k.sprite);
    h = hashValue(h, k.frame);
  }
  if (h == paletteKey) return;
  paletteKey = h;
  palette.clear();
  if (session) {
    for (const std::string& name : imageNames(session->filePaths())) {
      if (name.find('/') != std::string::npos || name == d.image) continue;
      palette.push_back({name, name, -1, false});
    }
  }
  for (const ThingKind& k : d.kinds) palette.push_back({k.name, k.sprite, k.frame, true});
  ++document.generation;
  relayout = 1;
}

void TilemapView::setThingsLayer(bool on) {
  TilemapDocument& d = document;
  if (dragMode != TilemapDrag::None || bool(d.thingsLayer) == on) return;
  if (on) {
    d.dropFloating();
    d.tagMode = 0;
    if (d.tool == 2 || d.tool == 3) d.tool = kPaint;
    refreshPalette();
    if (d.currentKind.empty() && !palette.empty()) d.currentKind = palette.front().name;
  } else {
    d.cancelPasteThings();
  }
  d.thingsLayer = on ? 1 : 0;
  blockedCell = {-1, -1};
  ++d.generation;
  refresh();
}

bool TilemapView::onThingsPointer(const KLUEvent* e) {
  TilemapDocument& d = document;
  int32_t row = 0, column = 0;
  cellAtPoint(e->x, e->y, &row, &column);
  switch (e->type) {
    case kEventPointerDown:
      if (e->pointerKind > kPointerTouch) penSeen = true;
      if (e->pointerKind == kPointerTouch && (penSeen || settings::value(settings::kPencilOnly))) {
        beginPan(e);
        return true;
      }
      updateOrigin();
      cellAtPoint(e->x, e->y, &row, &column);
      blockedCell = {-1, -1};
      pressCell = {row, column};
      moveOffset = {};
      pressX = e->x;
      pressY = e->y;
      keepSelectionOnRelease = false;
      addToSelection = e->modifiers & kModShift;
      clickCount = e->clickCount > 0 ? e->clickCount : 1;
      if (d.pasting) {
        d.movePasteThings(row, column);
        dragMode = TilemapDrag::ThingMove;
      } else if (e->pointerKind == kPointerTouch) {
        dragMode = TilemapDrag::TouchPending;
      } else {
        beginThingsGesture(row, column);
      }
      break;
    case kEventPointerDrag:
      if (panDragging) return panMove(e);
      trackHover(e->x, e->y);
      if (dragMode == TilemapDrag::TouchPending) {
        if (row == pressCell.row && column == pressCell.column) return true;
        beginThingsGesture(pressCell.row, pressCell.column);
      }
      switch (dragMode) {
        case TilemapDrag::ThingMove:
          if (d.pasting) {
            d.movePasteThings(row, column);
          } else {
            moveOffset = {row - pressCell.row, column - pressCell.column};
          }
          ++d.generation;
          break;
        case TilemapDrag::ThingBox:
          selectionBox = {std::min(pressCell.row, row), std::min(pressCell.column, column),
                          std::max(pressCell.row, row), std::max(pressCell.column, column)};
          break;
        case TilemapDrag::ThingStroke: {
          if (row == lastPaintedCell.row && column == lastPaintedCell.column) break;
          const int dr = row - lastPaintedCell.row, dc = column - lastPaintedCell.column;
          const int n = std::max(std::abs(dr), std::abs(dc));
          for (int i = 1; i <= n; ++i) {
            const int r = lastPaintedCell.row + roundHalfAway(double(dr) * i / n);
            const int c = lastPaintedCell.column + roundHalfAway(double(dc) * i / n);
            if (strokeTool == kErase) {
              d.removeThing(r, c);
            } else {
              d.placeThing(r, c);
            }
          }
          lastPaintedCell = {row, column};
          break;
        }
        default:
          return false;
      }
      break;
    case kEventPointerUp:
      if (panDragging) return panMove(e);
      if (dragMode == TilemapDrag::None) return false;
      if (dragMode == TilemapDrag::TouchPending) {
        beginThingsGesture(pressCell.row, pressCell.column);
        if (dragMode == TilemapDrag::TouchPending) dragMode = TilemapDrag::None;
      }
      endThingsGesture(e->modifiers & kModAlt);
      return true;
    case kEventPointerCancel: {
      const bool panned = panDragging && panMove(e);
      if (dragMode == TilemapDrag::None) return panned;
      if (dragMode == TilemapDrag::ThingStroke) d.cancelEdit();
      dragMode = TilemapDrag::None;
      moveOffset = {};
      selectionBox = CellSelection{};
      ++d.generation;
      break;
    }
    default:
      return false;
  }
  refresh();
  return true;
}

void TilemapView::beginThingsGesture(int32_t row, int32_t column) {
  TilemapDocument& d = document;
  switch (d.tool) {
    case kPaint:
    case kErase:
      d.beginEdit();
      dragMode = TilemapDrag::ThingStroke;
      strokeTool = d.tool;
      lastPaintedCell = {row, column};
      if (d.tool == kErase) {
        d.removeThing(row, column);
      } else {
        d.placeThing(row, column);
      }
      break;
    case kPick:
      d.pickKind(row, column);
      if (dragMode == TilemapDrag::TouchPending) dragMode = TilemapDrag::None;
      break;
    case kSelectThings:
      if (d.thingAt(row, column)) {
        const bool selected = d.isThingSelected(row, column);
        if (addToSelection || !selected) d.selectThing(row, column, addToSelection);
        keepSelectionOnRelease = addToSelection && selected;
        dragMode = TilemapDrag::ThingMove;
        if (clickCount >= 2 && !addToSelection) d.selectThing(row, column, false);
      } else {
        dragMode = TilemapDrag::ThingBox;
        selectionBox = {row, column, row, column};
      }
      break;
    default:
      break;
  }
}

void TilemapView::endThingsGesture(bool allowSwap) {
  TilemapDocument& d = document;
  int32_t r = -1, c = -1;
  if (dragMode == TilemapDrag::ThingMove) {
    if (d.pasting) {
      if (!d.commitPasteThings(&r, &c)) blockedCell = {r, c};
    } else if ((moveOffset.row || moveOffset.column) && !keepSelectionOnRelease) {
      if (!d.moveSelectedThings(moveOffset.row, moveOffset.column, allowSwap, &r, &c)) blockedCell = {r, c};
    }
  } else if (dragMode == TilemapDrag::ThingBox) {
    const CellSelection& b = selectionBox;
    if (b.row0 == b.row1 && b.column0 == b.column1 && !d.thingAt(b.row0, b.column0)) {
      if (!addToSelection) d.clearThingSelection();
    } else {
      d.selectThingsInRect(b.row0, b.column0, b.row1, b.column1, addToSelection);
    }
  } else if (dragMode == TilemapDrag::ThingStroke) {
    d.commitStep();
  }
  dragMode = TilemapDrag::None;
  moveOffset = {};
  selectionBox = CellSelection{};
  keepSelectionOnRelease = false;
  ++d.generation;
  refresh();
}

bool TilemapView::onThingsKey(const KLUEvent* e) {
  TilemapDocument& d = document;
  if (e->keyCode == kKeyCharacter) {
    int c = e->character;
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    switch (c) {
      case 'b':
        setTool(kPaint);
        return true;
      case 'e':
        setTool(kErase);
        return true;
      case 'i':
        setTool(kPick);
        return true;
      case 'm':
        setTool(kSelectThings);
        return true;
      case 'g':
      case 'u':
        return true;
      case 'l':
        setThingsLayer(false);
        return true;
      case 't':
        setThingsLayer(false);
        d.tagMode = 1;
        refresh();
        return true;
      case 'n':
        d.showNames = !d.showNames;
        ++d.generation;
        refresh();
        return true;
      default:
        return false;
    }
  }
  switch (e->keyCode) {
    case kKeyLeft:
    case kKeyRight:
    case kKeyUp:
    case kKeyDown: {
      const int dr = e->keyCode == kKeyUp ? -1 : e->keyCode == kKeyDown ? 1 : 0;
      const int dc = e->keyCode == kKeyLeft ? -1 : e->keyCode == kKeyRight ? 1 : 0;
      if (d.pasting) {
        d.movePasteThings(d.pasteRow + dr, d.pasteColumn + dc);
      } else {
        if (d.selectedThings.empty()) return false;
        int32_t r = -1, c = -1;
        blockedCell = d.moveSelectedThings(dr, dc, e->modifiers & kModAlt, &r, &c) ? CellPoint{-1, -1} : CellPoint{r, c};
      }
      refresh();
      return true;
    }
    case kKeyBackspace:
    case kKeyDelete:
      if (d.selectedThings.empty()) return false;
      return canvasCommand(5);
    case kKeyEscape:
      if (dragMode != TilemapDrag::None) {
        if (dragMode == TilemapDrag::ThingStroke) d.cancelEdit();
        dragMode = TilemapDrag::None;
        moveOffset = {};
        selectionBox = CellSelection{};
        refresh();
        return true;
      }
      if (d.pasting || !d.selectedThings.empty()) return canvasCommand(18);
      return View::onInput(e);
    case kKeyReturn:
      if (d.pasting) return canvasCommand(17);
      return View::onInput(e);
    default:
      return View::onInput(e);
  }
}

bool TilemapView::thingsCommand(unsigned code) {
  TilemapDocument& d = document;
  int32_t r = -1, c = -1;
  switch (code) {
    case 2:
      d.cancelPasteThings();
      d.selectAllThings();
      break;
    case 3:
      d.cancelPasteThings();
      d.clearThingSelection();
      break;
    case 5:
      d.removeSelectedThings();
      break;
    case 7:
      d.copySelectedThings();
      break;
    case 8:
      d.cutSelectedThings();
      break;
    case 9: {
      const ThingClipboard& clip = thingClipboard();
      const bool over = hovering && d.cellWidth > 0 && d.cellHeight > 0;
      if (d.beginPasteThings(over ? hoverRow / d.cellHeight : clip.pasteRow,
                             over ? hoverColumn / d.cellWidth : clip.pasteColumn)) {
        d.tool = kSelectThings;
      }
      break;
    }
    case 17:
      if (!d.commitPasteThings(&r, &c)) blockedCell = {r, c};
      break;
    case 18:
      if (d.pasting) {
        d.cancelPasteThings();
      } else {
        d.clearThingSelection();
      }
      break;
    default:
      return false;
  }
  refresh();
  return true;
}

// Drawing. Things are shown by their cell's outline and name; their pictures
// are not cut from the project's images yet.

void TilemapView::drawThings(CommandBuffer* list, float cw, float ch) {
  const TilemapDocument& d = document;
  const bool faded = !d.thingsLayer;
  const bool moving = dragMode == TilemapDrag::ThingMove && !d.pasting && (moveOffset.row || moveOffset.column);
  Painter p(list, theme, measure, touch);
  const FontSpec font = uiFont(5, touch);
  auto one = [&](const Thing& t, int32_t row, int32_t column, bool fade) {
    const float x = float(column) * cw, y = float(row) * ch;
    const uint32_t colour = withAlpha(theme[kTextSecondary], fade ? 102 : 255);
    dashedRect(list, x + 1.5f, y + 1.5f, x + cw - 1.5f, y + ch - 1.5f, colour);
    if (cw >= 28 && d.thingsLayer) {
      list->text(x + cw / 2, p.centredBaseline(font, y, y + ch), font, kDrawCentreX | kDrawCutAtClip, t.kind.c_str(),
                 colour);
    }
  };
  for (const Thing& t : d.things) {
    if (!d.inMap(t.row, t.column)) continue;
    if (moving && d.isThingSelected(t.row, t.column)) continue;
    one(t, t.row, t.column, faded);
  }
  if (moving) {
    for (const Thing& t : d.things) {
      if (d.isThingSelected(t.row, t.column)) one(t, t.row + moveOffset.row, t.column + moveOffset.column, false);
    }
  }
  if (d.pasting) {
    for (const Thing& t : d.pasteThings) one(t, t.row + d.pasteRow, t.column + d.pasteColumn, false);
  }
}

void TilemapView::drawThingsOverlay(CommandBuffer* list, float cw, float ch) {
  const TilemapDocument& d = document;
  if (!d.thingsLayer) return;
  const bool moving = dragMode == TilemapDrag::ThingMove && !d.pasting && (moveOffset.row || moveOffset.column);
  const float dot = std::clamp(0.18f * cw, 4.0f, 6.0f);
  for (const Thing& t : d.things) {
    if (!d.inMap(t.row, t.column) || t.props.empty()) continue;
    const float x = float(t.column) * cw, y = float(t.row) * ch;
    list->rect(x + cw - 2 - dot - 0.5f, y + 1.5f, x + cw - 1.5f, y + 2.5f + dot, dot / 2 + 0.5f, theme[kGround]);
    list->rect(x + cw - 2 - dot, y + 2, x + cw - 2, y + 2 + dot, dot / 2, theme[kAccent]);
  }
  for (const CellPosition& s : d.selectedThings) {
    if (!d.thingAt(s.row, s.column)) continue;
    const int32_t r = s.row + (moving ? moveOffset.row : 0), c = s.column + (moving ? moveOffset.column : 0);
    uint32_t colour = theme[kAccent];
    if (moving) {
      const bool blocked = !d.inMap(r, c) || (d.thingAt(r, c) && !d.isThingSelected(r, c));
      if (blocked) colour = theme[kDanger];
    }
    const float x = float(c) * cw, y = float(r) * ch;
    list->rectMarked(x - 1, y - 1, x + cw + 1, y + ch + 1, 0, colour);
    list->rectMarked(x, y, x + cw, y + ch, 0, colour);
  }
  if (dragMode == TilemapDrag::ThingBox && !selectionBox.empty()) {
    const CellSelection& b = selectionBox;
    const float x0 = float(b.column0) * cw, y0 = float(b.row0) * ch;
    const float x1 = float(b.column1 + 1) * cw, y1 = float(b.row1 + 1) * ch;
    list->rect(x0, y0, x1, y1, 0, withAlpha(theme[kAccent], 0x38));
    list->rectMarked(x0, y0, x1, y1, 0, theme[kAccent]);
  }
  if (d.inMap(blockedCell.row, blockedCell.column)) {
    const float x = float(blockedCell.column) * cw, y = float(blockedCell.row) * ch;
    list->rectMarked(x, y, x + cw, y + ch, 0, theme[kDanger]);
  }
}

// The Things panel: the palette's tiles and, with a selection, Delete.

void TilemapView::layoutThingsPanel(float x0, float x1, float top) {
  refreshPalette();
  const float W = x1 - x0, g = touch ? 6 : 4, c = touch ? 16 : 14;
  const float s = std::floor((W - 3 * g) / 4), t = s + c;
  float y = top;
  if (!palette.empty()) {
    const int group = addElement(-1, kRoleGroup, "tilemap.things", tilemapText("Things"), {x0, top, x1, top}, 22, 0, 0,
                                 0, 1);
    for (size_t i = 0; i < palette.size(); ++i) {
      char id[160];
      std::snprintf(id, sizeof id, "tilemap.thing.%s", palette[i].name.c_str());
      const float x = x0 + float(i % 4) * (s + g), ey = top + float(i / 4) * (t + g);
      const bool on = palette[i].name == document.currentKind;
      addElement(group, 9, id, palette[i].name.c_str(), {x, ey, x + s, ey + t}, 22, 26, int(i),
                 on ? uint32_t(kElementToggle | kElementChecked | kElementSelected) : uint32_t(kElementToggle), 1);
    }
    y = top + std::ceil(float(palette.size()) / 4) * (t + g) + 4;
    elements[group].rect.bottom = y;
  }
  if (!document.selectedThings.empty()) {
    CommandBuffer scratch;
    scratch.init(allocator);
    Painter p(&scratch, theme, measure, touch);
    const char* label = tilemapText("Delete");
    const float dy = y + (touch ? 76 : 62), h = uiMetrics(touch)[0];
    addElement(-1, kRoleButton, "tilemap.things.delete", label,
               {x0, dy, x0 + std::ceil(p.buttonWidth(1, label, false, false)), dy + h}, 22, 28, 0, 0, 1);
  }
}

void TilemapView::drawThingsPanel(CommandBuffer* list) {
  Painter p(list, theme, measure, touch);
  const float pad = touch ? 14 : 12, hh = touch ? 32 : 22;
  const float left = sidePanelRect.left + pad, top = sidePanelRect.top + pad;
  const FontSpec strong = uiStrongFont(touch), small = uiFont(5, touch);
  p.text(left, p.centredBaseline(strong, top, top + hh), strong, 0, tilemapText("Things"), theme[kTextSecondary]);
  for (const Element& e : elements) {
    const Rect& b = e.rect;
    const ElementState s = elementState(e);
    if (e.command == 26) {
      p.controlFill(b.left, b.top, b.right, b.bottom, 6, true, s);
      const float side = b.width();
      dashedRect(list, b.left + 6, b.top + 6, b.right - 6, b.top + side - 6, theme[kTextTertiary]);
      p.stringFitted(b.left + 4, b.bottom - 4, small, elements.text(e.label), b.right - 4,
                     theme[s.selected ? kAccentInk : kTextSecondary]);
    } else if (e.command == 28) {
      p.button(b.left, b.top, b.right, b.bottom, 1, tilemapText("Delete"), 0, s, false);
      char summary[96];
      const L10nArg arg{"count", true, "", int64_t(document.selectedThings.size())};
      l10n_format(summary, sizeof summary,
                  document.selectedThings.size() == 1 ? tilemapText("1 thing selected")
                                                      : tilemapText("{count} things selected"),
                  &arg, 1);
      drawStatus(list, b.left, b.top - (touch ? 60 : 48), sidePanelRect.right - pad - b.left, 5, summary,
                 theme[kTextSecondary], 0);
    }
  }
}

}  // namespace klu::tilemap
