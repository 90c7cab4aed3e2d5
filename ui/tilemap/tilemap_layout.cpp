// The pane's element list: header buttons, the tool column (or the tool
// tray's grid), the map, the Tiles panel with its tileset and tag swatches.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/l10n/l10n.h"
#include "ui/paint/painter.h"
#include "ui/theme/ui_fonts.h"
#include "ui/tilemap/tilemap_view.h"

namespace klu::tilemap {

namespace {

// The label the things layer gives a tool row, null when it keeps its own.
const char* thingsLabel(const ToolRow& row) {
  // Rows with action 10 use their value as the index here, so it must stay within 0 to 5, as
  // toolTable keeps it. Pencil becomes Place, Eraser becomes Remove and Eyedropper becomes Pick;
  // the null entries fall back to the row's own label in toolLabel.
  if (row.action != 10) return nullptr;
  static const char* const kLabels[6] = {"Place", "Remove", nullptr, nullptr, "Pick", nullptr};
  return kLabels[row.value];
}

// Picks the English label first and translates it afterwards, then appends the shortcut, giving
// for example "Pencil (B)". A row whose shortcut is 0 gets the bare label, and text longer than
// size is cut by snprintf.
void toolLabel(const ToolRow& row, bool things, char* out, size_t size) {
  const char* own = things ? thingsLabel(row) : nullptr;
  const char* label = tilemapText(own ? own : row.label);
  if (row.shortcut) {
    std::snprintf(out, size, "%s (%c)", label, row.shortcut);
  } else {
    std::snprintf(out, size, "%s", label);
  }
}

}  // namespace

// Places the nine toolTable rows in one of two shapes: a single column when there is no tray, or a
// grid when the tray shows its tools page. With a tray on another page or closed, no button is
// added and toolPanelRect stays empty.
void TilemapView::layoutTools(float m) {
  const TilemapDocument& d = document;
  toolPanelRect = Rect{};
  // The buttons need this index as their parent, so the group is added before its size is known.
  // Its right and bottom are placeholders until the end of the method.
  const int group = addElement(-1, kRoleGroup, "tilemap.tools", tilemapText("Tools"), {m, headerHeight + m, m, m}, 0, 0,
                               0, 0, 0);
  const float pad = toolPanelPadding(touch), gap = toolButtonGap(touch), side = uiMetrics(touch)[6];
  auto add = [&](int i, const Rect& r) {
    const ToolRow& row = toolTable[i];
    char label[96];
    const bool things = d.thingsLayer;
    toolLabel(row, things, label, sizeof label);
    bool selected = false, disabled = false;
    if (row.action == 10) {
      selected = d.tool == row.value;
      // Fill and Rectangle are disabled on the things layer. With an empty palette the other tools
      // go too, except the Eyedropper (value 4).
      disabled = things && (row.value == 2 || row.value == 3 || (palette.empty() && row.value != 4));
    }
    if (row.action == 11) {
      selected = d.tagMode && !things;
      disabled = things;
    }
    if (row.action == 12) {
      // Tag mode forces the tags to show, so the switch reads as on and is locked while tag mode
      // applies. On the things layer it can be changed again.
      selected = d.showTags || d.tagMode;
      disabled = d.tagMode && !things;
    }
    if (row.action == 25) {
      selected = d.showNames && things;
      disabled = !things;
    }
    uint32_t flags = (disabled ? kElementDisabled : 0u) | (selected ? uint32_t(kElementSelected | kElementChecked) : 0u);
    // Action 10 rows are alternatives that compare their value with the current tool; the rest
    // switch on and off independently, hence the toggle flag.
    if (row.action != 10) flags |= kElementToggle;
    addElement(group, row.action == 10 ? 9 : 8, row.id, label, r, 21, row.action, row.value, flags,
               row.action == 10 ? 1 : 2);
  };
  if (!insets.hasTray) {
    float y = headerHeight + m + pad;
    for (int i = 0; i < 9; ++i) {
      // Extra space splits the column into Pencil to Fill, Rectangle, Eyedropper with Select, and
      // the three toggles. These indices follow the order of toolTable, so reordering the table
      // moves the breaks.
      if (i == 3 || i == 4 || i == 6) y += gap + 5;
      add(i, {m + pad, y, m + pad + side, y + side});
      y += side + gap;
    }
    // After the loop y lies one gap below the last button, so taking the gap off leaves just the
    // padding.
    toolPanelRect = {m, headerHeight + m, m + 2 * pad + side, y + pad - gap};
  } else if (toolTray) {
    const float top = insets.handleBottom;
    // A column needs at least 72 plus an 8 gap, and the margins take the rest: a width of 360
    // gives floor(344 / 80) = 4 columns, each floor(312 / 4) = 78 wide. Below a width of 256 the
    // minimum of three columns makes the buttons narrower than 72.
    const int n = std::clamp(int(std::floor((width - 16) / 80)), 3, 9);
    const float w = std::min(112.0f, std::floor((width - 24 - 8 * (n - 1)) / n));
    for (int i = 0; i < 9; ++i) {
      const float x = 12 + float(i % n) * (w + 8), y = top + 12 + 72 * float(i / n);
      // A button that would not fit whole is left out. Later ones are never higher up, so the loop
      // can stop here.
      if (y + 64 > height - 4) break;
      add(i, {x, y, x + w, y + 64});
    }
    toolPanelRect = {0, top, width, height};
  }
  elements[group].rect.right = toolPanelRect.right;
  elements[group].rect.bottom = toolPanelRect.bottom;
}

// Needs sidePanelRect from layout. In the sidebar the swatches go under the tileset; in the tray
// the two sit side by side, split at 55% of the width, and the swatches start again from the
// panel's top.
void TilemapView::layoutTilesPanel() {
  const TilemapDocument& d = document;
  tilesetRect = Rect{};
  tilesSplit = 0;
  const float px = touch ? 14 : 12, py = touch ? 32 : 22;
  const float left = sidePanelRect.left + px, right = sidePanelRect.right - px, top = sidePanelRect.top + px + py;
  const bool tray = insets.hasTray;
  const float a = tray ? std::round(0.55f * width) : right;
  tilesSplit = a;
  const float m0 = uiMetrics(touch)[0];
  float swatchTop = 0;
  if (!d.tilesetImage || d.tilesetWidth < 1) {
    // The painter is here just to measure the button's label, so its commands go into a local
    // buffer that is dropped with this block.
    CommandBuffer scratch;
    scratch.init(allocator);
    Painter p(&scratch, theme, measure, touch);
    const char* label = tilemapText("Choose a Tileset…");
    const float w = std::min(std::ceil(p.buttonWidth(1, label, false, false)), a - left);
    const float y = top + (touch ? 64 : 48) - 8;
    addElement(-1, kRoleButton, "tilemap.chooseTileset", label, {left, y, left + w, y + m0}, 22, 19, 0, 8, 1);
    swatchTop = tray ? sidePanelRect.top + (touch ? 14 : 12) : top + (touch ? 64 : 48) + m0 + 4;
  } else {
    float s = 1;
    const float room = a - left, tw = float(d.tilesetWidth), th = float(d.tilesetHeight);
    // Prefers a whole scale so that pixels stay even. With room for 196, a tileset 64 wide gets 3
    // (192 fits, 256 does not), one 128 wide stays at 1, and one 256 wide shrinks to about 0.77.
    if (4 * tw <= room) {
      s = 4;
    } else if (3 * tw <= room) {
      s = 3;
    } else if (2 * tw <= room) {
      s = 2;
    } else if (tw > room) {
      s = room / tw;
    }
    const float available =
        tray ? 0.6f * (sidePanelRect.bottom - top) : sidePanelRect.bottom - top - (touch ? 56 : 46);
    // Height can lower the scale further, even to a fraction: 64 rows of pixels at scale 3 need
    // 192, so 150 available gives about 2.34. With 40 or less available, the scale from the width
    // stands.
    if (available < s * th && available > 40) s = available / th;
    tilesetScale = s;
    tilesetRect = {left, top, left + s * tw, top + s * th};
    const int e = addElement(-1, kRoleGroup, "tilemap.tiles", tilemapText("Tiles"), tilesetRect, 22, 15, 0, 0, 1);
    const L10nArg args[4] = {{"x", true, "", d.stampColumn},
                             {"y", true, "", d.stampRow},
                             {"columns", true, "", d.stampWidth},
                             {"rows", true, "", d.stampHeight}};
    char value[160];
    l10n_format(value, sizeof value, tilemapText("tile ({x}, {y}), {columns} × {rows}"), args, 4);
    elements.setText(e, value);
    swatchTop = tray ? sidePanelRect.top + (touch ? 14 : 12) : tilesetRect.bottom + (touch ? 56 : 46);
  }
  const float x0 = tray ? a + 24 : left;
  const float y = swatchTop + (touch ? 28 : 22);
  const float side = touch ? 36 : 24, pitch = touch ? 44 : 30;
  // The last swatch in a row needs no gap after it, so one gap is added to the room: (196 + 6) /
  // 30 gives 6 per row, and 16 swatches fill rows of 6, 6 and 4. At least four go in a row,
  // however narrow the panel.
  const int perRow = std::max(4, int(std::floor((right - x0 + (touch ? 8 : 6)) / pitch)));
  for (int t = 0; t < 16; ++t) {
    char id[32], label[48];
    std::snprintf(id, sizeof id, "tilemap.tag.%u", unsigned(t));
    if (t == 0) {
      std::snprintf(label, sizeof label, "%s", tilemapText("No Tag"));
    } else {
      const L10nArg arg{"number", true, "", t};
      l10n_format(label, sizeof label, tilemapText("Tag {number}"), &arg, 1);
    }
    const float sx = x0 + float(t % perRow) * pitch, sy = y + float(t / perRow) * pitch;
    const bool selected = d.tagMode && t == d.currentTag;
    addElement(-1, 9, id, label, {sx, sy, sx + side, sy + side}, 22, 16, t, selected ? kElementSelected : 0u, 1);
  }
}

// Works from the outside in: header, side panel, tools, then the canvas in the space they leave.
// Both exits store lastLayoutKey, which refresh compares to decide whether a new layout is due.
void TilemapView::layout() {
  const float* M = uiMetrics(touch);
  const float W = width, H = height;
  headerHeight = M[14];
  imageWidth = document.cellWidth * document.columns;
  imageHeight = document.cellHeight * document.rows;
  float right = 0, leftLimit = 0;
  if (noFile) {
    layoutPaneHeader(title(), &right, &leftLimit);
    canvasArea = {0, headerHeight, W, H};
    // Clears the areas an earlier map may have left, as this branch returns before they are set
    // again.
    sidePanelRect = toolPanelRect = tilesetRect = Rect{};
    CommandBuffer scratch;
    scratch.init(allocator);
    Painter p(&scratch, theme, measure, touch);
    Rect button{};
    // The card is run into a scratch buffer to learn where its button lands; the element is added
    // only if that rectangle has some width.
    p.messageCard(canvasArea.left, canvasArea.top, canvasArea.right, canvasArea.bottom, 15, tilemapText("No Tilemap"),
                  tilemapText("A level is a grid of tiles from one of your images."), tilemapText("New Tilemap…"),
                  ElementState{}, &button, 0);
    if (button.left < button.right) {
      addElement(-1, kRoleButton, "tilemap.new", tilemapText("New Tilemap…"), button, 22, 18, 0, 0, 1);
    }
    lastLayoutKey = layoutKey();
    return;
  }
  // Sidebar, or the tray's pages.
  const float side = W >= 560 ? (touch ? 260 : 220) : (touch ? 200 : 170);
  sidePanelRect = {W - side, headerHeight, W, H};
  toolTray = false;
  if (insets.hasTray) {
    // With a tray there is no sidebar. Its first section holds the tools and its second the tiles
    // or things, and either is laid out only while the handle's bottom is above the pane's bottom.
    sidePanelRect = Rect{};
    if (insets.handleBottom < H) {
      toolTray = insets.selectedSection == 0;
      if (insets.selectedSection == 1) sidePanelRect = {0, insets.handleBottom, W, H};
    }
  }
  // Header.
  layoutPaneHeader(title(), &right, &leftLimit);
  const float s = M[0];
  addToolElement(14, 0, "tilemap.settings", tilemapText("Map Settings"), right - s, right, 0, 9);
  addToolElement(13, 0, "tilemap.grid", tilemapText("Grid"), right - 2 * s - 2, right - s - 2,
                 kElementToggle | (showGrid ? kElementChecked : 0u), 2);
  {
    CommandBuffer scratch;
    scratch.init(allocator);
    Painter p(&scratch, theme, measure, touch);
    const char* labels[2] = {tilemapText("Tiles"), tilemapText("Things")};
    Rect segments[2];
    const float end = right - 2 * s - 10;
    // The segments are measured from zero here and shifted by x when their elements are added.
    const float w = p.segmentsWidth(0, 0, labels, 2, segments, 0);
    const float x = end - w, top = std::floor((headerHeight - M[4]) / 2);
    // The layer switch is dropped when the header has no room for it beside what ends at
    // leftLimit.
    if (x > leftLimit + 8) {
      const int group = addElement(-1, kRoleGroup, "tilemap.layer", tilemapText("Layer"), {x, top, end, top + M[4]},
                                   20, 0, 0, 0, 0);
      static const char* const kIds[2] = {"tilemap.layer.tiles", "tilemap.layer.things"};
      for (int i = 0; i < 2; ++i) {
        const bool on = document.thingsLayer == i;
        addElement(group, 9, kIds[i], labels[i],
                   {x + segments[i].left, top, x + segments[i].right, top + M[4]}, 20, 24, i,
                   on ? uint32_t(kElementToggle | kElementChecked | kElementSelected) : uint32_t(kElementToggle), 1);
      }
    }
  }
  // Tools and the map.
  const float m = touch ? 8 : 6;
  // Must run before canvasArea is set, because without a tray the map starts to the right of
  // toolPanelRect.
  layoutTools(m);
  if (insets.hasTray) {
    canvasArea = {0, headerHeight, W, insets.trayTop};
  } else {
    canvasArea = {m + toolPanelRect.right, headerHeight, sidePanelRect.left, H};
  }
  const int canvas = addElement(-1, kRoleDocument, "tilemap.canvas", badge.c_str()[0] ? badge.c_str() : title(),
                                canvasArea, 0, 17, 0, 0, 0);
  const L10nArg args[3] = {{"columns", true, "", document.columns},
                           {"rows", true, "", document.rows},
                           {"size", true, "", document.cellWidth}};
  char value[160];
  l10n_format(value, sizeof value, tilemapText("{columns} × {rows} cells of {size} px"), args, 3);
  elements.setText(canvas, value);
  if (sidePanelRect.left < sidePanelRect.right) {
    if (document.thingsLayer) {
      const float px = touch ? 14 : 12, py = touch ? 32 : 22;
      // The things panel takes the place of the tileset, so the old tileset area must not linger.
      tilesetRect = Rect{};
      tilesSplit = 0;
      layoutThingsPanel(sidePanelRect.left + px, sidePanelRect.right - px, sidePanelRect.top + px + py + 4);
    } else {
      layoutTilesPanel();
    }
  }
  layoutEditBar();
  if (resizeSheetOpen) layoutResizeSheet();
  if (newKindOpen) layoutNewKindSheet();
  lastLayoutKey = layoutKey();
}

}  // namespace klu::tilemap
