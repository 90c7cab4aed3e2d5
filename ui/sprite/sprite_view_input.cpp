// The sprite pane's input: pointer events on the canvas and its panels,
// keys, element actions, menu answers, text answers and the numbered
// canvas commands they share with the shell's Edit commands.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "project/app_settings/app_settings.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/sprite/sprite_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::sprite {

namespace {

// Routes input by state: in onInput a missing file or an open sheet takes the event first, then
// elements, then the canvas or the keys. Canvas presses become a stroke, a pan or a tile drag that
// lives across events until the release or cancel. Keys, buttons and menus meet in canvasCommand,
// while onMenuCommand and onTextInput finish earlier requests through menuTarget, textInputPurpose
// and textInputIndex. Entry points hold an EditGuard, and paths that alter the document or the
// pane end in changed(). Element commands, menu ids and canvas commands are separate numberings:
// 22 is a layer row as an element but the resize sheet as a canvas command.
bool inside(const Rect& r, float x, float y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Strips spaces from both ends, but not tabs or line breaks. Null and text made of spaces alone
// both give an empty string, so callers test for empty and never for null.
std::string trimmed(const char* text) {
  std::string s = text ? text : "";
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Gives 0 to 15 for a hex digit of either case and -1 for another character, which parseHexColour
// takes as the signal to reject the whole text.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The order is tied to menu ids 220 to 225 in onMenuCommand, so 220 is white and 225 is cyan.
// Reordering the names changes what the existing ids select.
const char* const kGridColours[6] = {"white", "red", "green", "blue", "yellow", "cyan"};

}  // namespace

// Collects the digits into one number, then picks the layout by how many there were. The result
// has red in the top byte and alpha in the lowest, and *colour is written only once the length is
// accepted.
bool parseHexColour(const char* text, uint32_t* colour) {
  if (!text) return false;
  while (*text == ' ') ++text;
  if (*text == '#') ++text;
  size_t n = 0;
  uint32_t value = 0;
  // Reading stops at the first space after the digits, and what follows it is ignored. A space
  // straight after the "#" therefore leaves no digits and fails.
  for (; text[n] && text[n] != ' '; ++n) {
    const int d = hexDigit(text[n]);
    if (d < 0) return false;
    // Digits past the eighth are counted but not shifted in, so an overlong text is rejected by
    // its length and does not push out its leading digits.
    if (n < 8) value = (value << 4) | uint32_t(d);
  }
  if (n == 8) {
    *colour = value;
  } else if (n == 6) {
    *colour = (value << 8) | 0xFF;
  } else if (n == 3) {
    // Each short digit is doubled by multiplying with 17: in "#abc" the a is 10, 10 * 17 is 170 or
    // 0xAA, and the whole becomes 0xAABBCCFF with full alpha.
    const uint32_t r = (value >> 8) & 15, g = (value >> 4) & 15, b = value & 15;
    *colour = (r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xFF;
  } else {
    return false;
  }
  return true;
}

// Maps a view position to a picture pixel using the current origin and zoom, so the origin must be
// up to date. Results may lie outside the picture; callers check or clamp. Floor matters left of
// and above the picture: 3 units left at zoom 8 gives -0.375 and so pixel -1, where plain
// truncation would give 0 and hit the first column.
void SpriteView::canvasPixel(const KLUEvent* e, int32_t* x, int32_t* y) const {
  // A zoom of zero or less is taken as 1, which avoids a division by zero.
  const float z = zoom > 0 ? zoom : 1;
  *x = int32_t(std::floor((e->x - originX) / z));
  *y = int32_t(std::floor((e->y - originY) / z));
}

// The order of the tests is the priority of the receivers. An open sheet returns before any canvas
// or element code, so nothing behind it reacts. The guard covers all these returns, including the
// handlers called from here.
bool SpriteView::onInput(const KLUEvent* e) {
  if (!e) return false;
  EditGuard guard(*this);
  // Events without a time keep the last known one, which onAction later passes to setPlaying.
  if (e->time > 0) time = e->time;
  if (noFile) return View::onInput(e);
  if (resizeSheet.open) return onResizeSheetInput(e);
  if (exportSheet.open) return onExportInput(e);
  if (copySheet.open) return onCopySheetInput(e);
  if (replaceSheet.open) return onSheetInput(e);
  if (styleSheet.open) return sheetInput(e, 76, &SpriteView::applyStyle, &SpriteView::closeStyleSheet);
  // Touch gets 6 extra units around elements when hit testing; a mouse must land on the element
  // itself.
  const float slop = touchNow() || touch ? 6 : 0;
  switch (e->type) {
    case kEventPointerDown: {
      const int hit = elements.hitTest(e->x, e->y, scrollY, slop);
      // Elements with command 38 do not take the press. It goes on to the canvas beneath, and
      // onAction accepts that command without doing anything.
      if (hit >= 0 && elements[hit].command != 38) {
        // A double click on a layer row opens its name for editing. The field is inset from both
        // ends of the row, further for touch. An index outside the layer list yields an empty
        // name.
        if (e->clickCount == 2 && elements[hit].command == 22) {
          const Element& row = elements[hit];
          const int32_t index = row.tag;
          const float a = touch ? 80 : 56, b = touch ? 50 : 34;
          const std::string name = size_t(index) < document.layers.size() ? document.layers[size_t(index)].name : "";
          askText(kTextLayerName, index, {row.rect.left + a, row.rect.top, row.rect.right - b, row.rect.bottom},
                  name.c_str(), spriteText("Layer Name"));
          return true;
        }
        return View::onInput(e);
      }
      if (inside(canvasArea, e->x, e->y)) {
        // A press on the canvas takes the focus away from whichever element had it.
        focusId = 0;
        return onCanvasPointer(e);
      }
      return View::onInput(e);
    }
    case kEventPointerDrag:
    case kEventPointerUp:
    case kEventPointerCancel:
      // A gesture that began on the canvas keeps the pointer even when it moves over a panel or
      // off the canvas. Hit testing here would lose the release and leave the stroke open.
      if (stroke.active || panDragging || tileDragging) return onCanvasPointer(e);
      return View::onInput(e);
    case kEventHover: {
      trackHover(e->x, e->y);
      // A hovered element comes before the canvas; without one, the canvas sets the pointer shape,
      // and a redraw is requested only when the shape differs.
      if (View::onInput(e) && hoverId) return true;
      if (!inside(canvasArea, e->x, e->y)) return false;
      const int32_t shape = tool == kToolMove ? 5 : 7;
      if (pointerShape != shape) {
        pointerShape = shape;
        redraw = 1;
      }
      return true;
    }
    case kEventScroll:
      // The layer list gets the wheel first, and what it does not take goes to the canvas.
      if (scrollLayerList(e)) return true;
      return onCanvasEvent(e);
    case kEventKeyDown:
      return onKey(e);
    case kEventSecondaryPress:
    case kEventLongPress:
      return onSecondaryPress(e);
    default:
      return onCanvasEvent(e);
  }
}

bool SpriteView::onSecondaryPress(const KLUEvent* e) {
  // While a stroke runs no menu opens. A long press is swallowed, since holding still in
  // mid-stroke can raise one, and a secondary press is reported as not handled.
  if (stroke.active) return e->type == kEventLongPress;
  const int hit = elements.hitTest(e->x, e->y, scrollY, touch ? 6 : 0);
  // As in onInput, command 38 counts as bare canvas.
  if (hit < 0 || elements[hit].command == 38) {
    if (!inside(canvasArea, e->x, e->y)) return false;
    openCanvasMenu(e->x, e->y);
    return true;
  }
  const Element& el = elements[hit];
  // Layer rows and their two toggles share one menu, and the element's tag carries the index of
  // the layer, animation or frame.
  switch (el.command) {
    case 22:
    case 23:
    case 24:
      openLayerMenu(el.tag, e->x, e->y);
      return true;
    case 26:
      openAnimationMenu(el.tag, e->x, e->y);
      return true;
    case 31:
      openFrameMenu(el.tag, e->x, e->y);
      return true;
    default:
      return false;
  }
}

// Runs the canvas gestures. The press decides between pan, tile drag and stroke; later events
// follow whichever flag is set. A drag or release with no gesture under way returns false.
bool SpriteView::onCanvasPointer(const KLUEvent* e) {
  int32_t x = 0, y = 0;
  switch (e->type) {
    case kEventPointerDown: {
      const bool pen = e->pointerKind > kPointerTouch;
      if (pen) penSeen = true;
      // Once a pen has touched the canvas, or with the pencil-only setting on, fingers pan and do
      // not draw. penSeen is set here and not reset in these handlers.
      if (e->pointerKind == kPointerTouch && (penSeen || settings::value(settings::kPencilOnly))) {
        beginPan(e);
        return true;
      }
      // canvasPixel reads the origin, so it is refreshed before the press is converted.
      updateOrigin();
      canvasPixel(e, &x, &y);
      // A press beside the picture is consumed without starting a stroke. Only the press is
      // checked; later drag positions go to the stroke even when outside.
      if (x < 0 || y < 0 || x >= document.width || y >= document.height) return true;
      uint8_t t = tool;
      const bool alt = e->modifiers & kModAlt, shift = e->modifiers & kModShift;
      // Alt borrows the Eyedropper for this one press and leaves the chosen tool as it is. Shift
      // with Alt on Select or Magic Wand is the exception, because there the pair means subtract.
      if (alt && !(shift && (t == kToolSelect || t == kToolMagicWand))) t = kToolEyedropper;
      // The test uses the borrowed tool, so Alt still picks colours from a read-only picture.
      // Other tools open the copy sheet at the pressed pixel before a stroke can begin.
      if (readOnly.active && !readsOnly(t)) {
        openCopySheet(x, y);
        return true;
      }
      if (!alt && t == kToolTileSelect) return tileSelectPointer(e);
      // Shift with Alt subtracts, Shift alone adds, and no Shift replaces.
      const uint8_t mode = shift && alt ? kStrokeSubtract : shift ? kStrokeAdd : kStrokeReplace;
      stroke.begin(document, t, mode, x, y);
      changed();
      return true;
    }
    case kEventPointerDrag:
      if (panDragging) return panMove(e);
      if (tileDragging) return tileSelectPointer(e);
      if (!stroke.active) return false;
      canvasPixel(e, &x, &y);
      trackHover(e->x, e->y);
      stroke.move(document, x, y);
      changed();
      return true;
    case kEventPointerUp:
      if (panDragging) return panMove(e);
      if (tileDragging) return tileSelectPointer(e);
      if (!stroke.active) return false;
      stroke.end(document);
      changed();
      return true;
    case kEventPointerCancel: {
      bool handled = false;
      // The pan is ended first without returning, so that a stroke still active is cancelled by
      // the same event.
      if (panDragging) handled = panMove(e);
      if (tileDragging) return tileSelectPointer(e);
      if (stroke.active) {
        stroke.cancel(document);
        changed();
        return true;
      }
      return handled;
    }
    default:
      return false;
  }
}

// Selects grid cells by number, counted row by row. In a picture 32 wide with a grid of 8 there
// are 4 columns, so pixel (17, 9) is column 2, row 1 and cell 1 * 4 + 2 = 6.
bool SpriteView::tileSelectPointer(const KLUEvent* e) {
  const int32_t g = document.gridSize > 0 ? document.gridSize : 8;
  // Whole cells only: a width of 37 with a grid of 8 gives 4 columns, and the clamp below assigns
  // pixels 32 to 36 to the last one. A picture smaller than one cell has nothing to select.
  const int32_t columns = document.width / g, rows = document.height / g;
  if (columns <= 0 || rows <= 0) return true;
  int32_t px = 0, py = 0;
  canvasPixel(e, &px, &py);
  const int32_t column = std::clamp(px < 0 ? -1 : px / g, 0, columns - 1);
  const int32_t row = std::clamp(py < 0 ? -1 : py / g, 0, rows - 1);
  switch (e->type) {
    case kEventPointerDown: {
      tileAnchorColumn = column;
      tileAnchorRow = row;
      const uint32_t cell = uint32_t(row * columns + column);
      // Pressing the one selected tile again clears it; any other press starts afresh with the
      // pressed tile.
      if (selectedTiles.size() == 1 && selectedTiles[0] == cell) {
        selectedTiles.clear();
      } else {
        selectedTiles.assign(1, cell);
      }
      tileDragging = true;
      break;
    }
    case kEventPointerDrag: {
      if (!tileDragging) return false;
      selectedTiles.clear();
      // The block is rebuilt from the anchor on each drag, so it can shrink as well as grow. With
      // 4 columns, an anchor at column 2, row 1 and the pointer at column 1, row 0 give cells 1,
      // 2, 5 and 6. The order is by rows whichever way the drag went, and action 48 appends frames
      // in that order.
      for (int32_t r = std::min(row, tileAnchorRow); r <= std::max(row, tileAnchorRow); ++r) {
        for (int32_t c = std::min(column, tileAnchorColumn); c <= std::max(column, tileAnchorColumn); ++c) {
          selectedTiles.push_back(uint32_t(r * columns + c));
        }
      }
      break;
    }
    case kEventPointerUp:
    case kEventPointerCancel:
      tileDragging = false;
      break;
    default:
      return false;
  }
  changed();
  redraw = 1;
  return true;
}

void SpriteView::selectTool(uint8_t t) {
  if (t >= kToolCount) return;
  // Floating pixels stay afloat among the selection tools. Another tool settles them through
  // dropFloating before it becomes current.
  if (!isSelectionTool(t) && document.floating.pixels) document.dropFloating();
  tool = t;
  changed();
}

// Handles plain keys first, then those with the primary modifier. False means the key was not
// used.
bool SpriteView::onKey(const KLUEvent* e) {
  int c = e->keyCode == kKeyCharacter ? e->character : 0;
  // Letters are folded to lower case so that Shift and Caps Lock do not change the lookup; Shift
  // is read from the modifiers instead.
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  const bool shift = e->modifiers & kModShift;
  if (!(e->modifiers & kModPrimary)) {
    if (e->modifiers & kModControl) return false;
    if (e->keyCode == kKeyCharacter) {
      if (c == 'x') {
        std::swap(document.colour, document.backgroundColour);
        changed();
        return true;
      }
      bool found = false;
      const uint8_t t = toolForKey(c, &found);
      if (!found) return false;
      selectTool(t);
      return true;
    }
    switch (e->keyCode) {
      case kKeyLeft:
      case kKeyRight:
      case kKeyUp:
      case kKeyDown: {
        // Arrows move pixels that already float. With the Move tool a plain selection is lifted
        // first, and in other cases the key is left unused.
        const bool lift = !document.selection.empty() && tool == kToolMove;
        if (!document.floating.pixels && !lift) return false;
        if (!document.floating.pixels) document.liftSelection();
        // With Shift the step is 8 pixels, so Shift and Left moves by (-8, 0).
        const int32_t step = shift ? 8 : 1;
        const int32_t dx = e->keyCode == kKeyLeft ? -step : e->keyCode == kKeyRight ? step : 0;
        const int32_t dy = e->keyCode == kKeyUp ? -step : e->keyCode == kKeyDown ? step : 0;
        document.moveFloatingBy(dx, dy);
        changed();
        return true;
      }
      case kKeyBackspace:
      case kKeyDelete:
        if (document.selection.empty()) return false;
        canvasCommand(5);
        return true;
      case kKeyEscape:
        // Escape undoes one thing per press, the most passing first: the stroke, the selected
        // tiles, the floating pixels, the selection. With none of them it goes to the base view.
        if (stroke.active) {
          stroke.cancel(document);
        } else if (!selectedTiles.empty()) {
          selectedTiles.clear();
        } else if (document.floating.pixels) {
          canvasCommand(18);
          return true;
        } else if (!document.selection.empty()) {
          document.clearSelection();
        } else {
          return View::onInput(e);
        }
        changed();
        return true;
      case kKeyReturn:
        if (document.floating.pixels) {
          canvasCommand(17);
          return true;
        }
        return View::onInput(e);
      default:
        return View::onInput(e);
    }
  }
  // Primary with Backspace fills the selection, where Backspace alone deletes it.
  if (e->keyCode == kKeyBackspace) {
    canvasCommand(6);
    return true;
  }
  if (e->keyCode != kKeyCharacter) return false;
  int number = -1;
  switch (c) {
    case '+':
    case '=':
      number = 19;
      break;
    case '-':
      number = 20;
      break;
    case '0':
      number = 21;
      break;
    case '[':
      number = 13;
      break;
    case ']':
      number = 12;
      break;
    case 'a':
      number = 2;
      break;
    case 'c':
      number = shift ? 15 : 7;
      break;
    case 'd':
      number = 3;
      break;
    case 'h':
      number = shift ? 10 : -1;
      break;
    case 'i':
      number = shift ? 4 : -1;
      break;
    case 't':
      number = shift ? 16 : -1;
      break;
    case 'v':
      number = shift ? 11 : 9;
      break;
    case 'x':
      number = 8;
      break;
    case 'z':
      number = shift ? 1 : 0;
      break;
    default:
      break;
  }
  if (number < 0) return false;
  canvasCommand(unsigned(number));
  return true;
}

// Runs one numbered command for keys, buttons and menus alike. It has its own guard, so a call
// from onKey or onAction is nested: afterEdit runs here first and again when the outer guard ends.
// Unknown numbers do nothing.
void SpriteView::canvasCommand(unsigned number) {
  EditGuard guard(*this);
  SpriteDocument& d = document;
  // These commands carry no pointer position, so zoom steps are centred on the canvas.
  const float cx = (canvasArea.left + canvasArea.right) / 2, cy = (canvasArea.top + canvasArea.bottom) / 2;
  switch (number) {
    case 0:
      // Undo during a stroke abandons that stroke and leaves the history alone.
      if (stroke.active) {
        stroke.cancel(d);
      } else {
        d.undo();
      }
      break;
    case 1:
      d.redo();
      break;
    case 2:
      d.selectAll();
      break;
    case 3:
      d.clearSelection();
      break;
    case 4:
      d.invertSelection();
      break;
    case 5:
      d.deleteSelection();
      break;
    case 6:
      d.fillSelection();
      break;
    case 7:
    case 8:
      // The note about pack pixels follows the result: it is updated when the copy or cut succeeds
      // and switched off when it does not.
      if (number == 7 ? d.copySelection() : d.cutSelection()) {
        notePackPixelsCopied();
      } else {
        packClipboardNote().active = false;
      }
      break;
    case 9:
      if (d.paste()) {
        // After a paste Move stays chosen, and any other tool gives way to Select.
        if (tool != kToolMove) tool = kToolSelect;
        notePackPixelsPasted();
      }
      break;
    case 10:
      d.flipHorizontal();
      break;
    case 11:
      d.flipVertical();
      break;
    case 12:
      d.rotate(1);
      break;
    case 13:
      d.rotate(255);
      break;
    case 14:
      d.rotate(2);
      break;
    case 15:
      d.cropToSelection();
      break;
    case 16:
      d.trimToContent();
      break;
    case 17:
      d.dropFloating();
      break;
    case 18:
      d.cancelFloating();
      break;
    case 19:
      zoomStep(1, cx, cy);
      break;
    case 20:
      zoomStep(-1, cx, cy);
      break;
    case 21:
      fitZoom();
      break;
    case 22:
      openResizeSheet();
      return;
    case 23:
      openExportSheet(255, -1);
      return;
    default:
      return;
  }
  changed();
}

// Carries out an element's command, with its tag as the index or value. Commands that open a menu
// or field, or go through canvasCommand, return directly; those that change state here break out
// to the shared changed().
bool SpriteView::onAction(const Element& el, int) {
  EditGuard guard(*this);
  if (resizeSheet.open) return onResizeSheetAction(el);
  if (exportSheet.open) return onExportAction(el);
  // Command 51 reaches the copy sheet's handler even while that sheet is closed, as do 67 to 78
  // for the art handler below.
  if (copySheet.open || el.command == 51) return onCopySheetAction(el);
  if (replaceSheet.open || styleSheet.open || (el.command >= 67 && el.command <= 78)) return onArtAction(el);
  SpriteDocument& d = document;
  const int32_t arg = el.tag;
  switch (el.command) {
    case 1:
    case 2:
      openPaneMenu(*this, el);
      return true;
    case 10:
      selectTool(uint8_t(arg));
      return true;
    case 11:
      // Marks the change as one of settings alone, as onMenuCommand does for its own setting ids.
      settingsOnly = true;
      d.setSetting(kSettingGridEnabled, d.gridEnabled ? "false" : "true");
      break;
    case 12:
      // Steps through four states, 0 to 3, and then back to 0.
      d.mirror = uint8_t((d.mirror + 1) % 4);
      break;
    case 13:
      openViewMenu(el);
      return true;
    case 14: {
      const float w = touch ? 150 : 120, h = uiMetrics(touch)[0];
      askText(kTextColour, 0, {el.rect.left, el.rect.bottom + 4, el.rect.left + w, el.rect.bottom + 4 + h},
              colourLabel(d.colour).c_str(), spriteText("Colour as Hex"));
      return true;
    }
    case 15:
    case 16:
      std::swap(d.colour, d.backgroundColour);
      break;
    case 17:
      openPaletteMenu(el);
      return true;
    case 18: {
      const Palette* p = findPalette(d.palette.c_str());
      if (arg >= 0 && uint64_t(arg) < p->count) d.colour = p->colours[arg];
      break;
    }
    case 19:
      if (arg >= 0 && size_t(arg) < d.recentColours.size()) d.colour = d.recentColours[size_t(arg)];
      break;
    case 20:
      d.colour = 0;
      break;
    case 21:
      d.addLayer();
      break;
    case 22:
      d.selectLayer(arg);
      break;
    case 23:
      d.toggleLayerVisible(arg);
      break;
    case 24:
      d.toggleLayerLocked(arg);
      break;
    case 25:
      d.selectAnimation(-1);
      break;
    case 26:
      d.selectAnimation(arg);
      // An animation with tiles opens on its first frame. The cast turns a negative index into a
      // huge one, so it fails the bounds test.
      if (size_t(arg) < d.animations.size() && !d.animations[size_t(arg)].tiles.empty()) d.selectFrame(0);
      break;
    case 27: {
      char name[64];
      // The suggested name counts one past the present number, so with two animations it is
      // "Animation 3". The animation itself is added in onTextInput once a name comes back.
      const L10nArg a{"number", true, "", int64_t(d.animations.size()) + 1};
      l10n_format(name, sizeof name, spriteText("Animation {number}"), &a, 1);
      const float w = touch ? 180 : 140;
      askText(kTextNewAnimation, 0, {el.rect.left, el.rect.top, el.rect.left + w, el.rect.bottom}, name,
              spriteText("Animation Name"));
      return true;
    }
    case 28:
      d.setPlaying(!d.playing, time);
      break;
    case 29:
      openFpsMenu(el);
      return true;
    case 30:
      d.onionSkin = !d.onionSkin;
      break;
    case 31:
      d.selectFrame(arg);
      break;
    case 32:
      d.addFrame();
      break;
    case 33:
      canvasCommand(0);
      return true;
    case 34:
      canvasCommand(1);
      return true;
    case 35:
      canvasCommand(8);
      return true;
    case 36:
      canvasCommand(7);
      return true;
    case 37:
      canvasCommand(9);
      return true;
    case 38:
      return true;
    case 48: {
      // The cells are copied to the signed type appendFrames is given, and the tile selection is
      // used up by the action.
      std::vector<int32_t> cells(selectedTiles.begin(), selectedTiles.end());
      d.appendFrames(cells);
      selectedTiles.clear();
      break;
    }
    case 49:
      isolateFrame = !isolateFrame;
      break;
    case 50:
      postRequest(6, "image", "");
      return true;
    default:
      return false;
  }
  changed();
  return true;
}

// Decodes a menu answer by ranges of ids, where the offset within a range is the chosen value.
// Commands about a layer, frame or animation take their index from menuTarget, so it must still
// hold the item the menu was opened for.
void SpriteView::onMenuCommand(int id) {
  if (id < 0 || id >= 9000) return;
  EditGuard guard(*this);
  SpriteDocument& d = document;
  settingsOnly = (id >= 100 && id <= 130) || (id >= 140 && id <= 204) || (id >= 211 && id <= 214) ||
                 (id >= 220 && id <= 225);
  // Position is the id minus 300: 300 gives command 2, select all, and 318 gives 23, export. The
  // table needs one entry for each id from 300 to 318.
  static const int kCanvasCommands[19] = {2, 3, 4, 8, 7, 9, 5, 6, 15, 10, 11, 12, 13, 14, 16, 17, 18, 22, 23};
  if (id >= 100 && id <= 129) {
    int count = 0;
    const Palette* palettes = builtinPalettes(&count);
    if (id - 100 >= count) return;
    d.setSetting(kSettingPalette, palettes[id - 100].id);
  } else if (id == 130) {
    d.setSetting(kSettingGridEnabled, d.gridEnabled ? "false" : "true");
  } else if (id == 131) {
    d.pixelPerfect = !d.pixelPerfect;
  } else if (id == 132) {
    canvasCommand(21);
    return;
  } else if (id == 133) {
    settings::set(settings::kPixelSnapZoom, settings::value(settings::kPixelSnapZoom) ? 0 : 1);
  } else if (id >= 140 && id <= 204) {
    // The id holds the size, so 156 sets a grid of 16. Choosing a size or a grid colour also turns
    // the grid on.
    d.setGridSize(id - 140);
    d.setSetting(kSettingGridEnabled, "true");
  } else if (id >= 211 && id <= 214) {
    d.setSetting(kSettingGridSubdivisions, std::to_string(id - 210));
  } else if (id >= 220 && id <= 225) {
    d.setSetting(kSettingGridColor, kGridColours[id - 220]);
    d.setSetting(kSettingGridEnabled, "true");
  } else if (id >= 300 && id <= 318) {
    canvasCommand(unsigned(kCanvasCommands[id - 300]));
    return;
  } else if (id == 400) {
    const int32_t i = int32_t(menuTarget);
    if (size_t(i) >= d.layers.size()) return;
    // A fallback place for the name field, used when no row for this layer is laid out; the loop
    // replaces it with the row's own height.
    Rect r{sidePanel.left + 40, sidePanel.top, sidePanel.right - 8, sidePanel.top + 28};
    for (const Element& e : elements) {
      if (e.command == 22 && e.tag == i) r = {sidePanel.left + 40, e.rect.top, sidePanel.right - 8, e.rect.bottom};
    }
    askText(kTextLayerName, i, r, d.layers[size_t(i)].name.c_str(), spriteText("Layer Name"));
    return;
  } else if (id == 401) {
    d.deleteLayer();
  } else if (id >= 410 && id <= 414) {
    // Ids 410 to 414 are quarters from 0 to 1, so 413 sets 0.75.
    d.setLayerOpacity(int32_t(menuTarget), float(id - 410) * 0.25f);
  } else if (id == 420) {
    // With its caption shown, the removal reports what the game now shows empty.
    if (findElement(69, 0)) {
      removeReferenceWithNote();
      return;
    }
    d.removeReference();
  } else if (id == 421) {
    // Layer 1 passes 3 here, while the matching frame command 452 passes its index plus one. The
    // two calls are given their targets differently, so one form must not be copied to the other.
    d.moveLayer(int32_t(menuTarget), int32_t(menuTarget) + 2);
  } else if (id == 422) {
    d.moveLayer(int32_t(menuTarget), int32_t(menuTarget) - 1);
  } else if (id == 423) {
    d.mergeDown();
  } else if (id == 424) {
    d.flattenLayers();
  } else if (id == 450) {
    d.removeFrame(int32_t(menuTarget));
  } else if (id == 451) {
    d.moveFrame(int32_t(menuTarget), int32_t(menuTarget) - 1);
  } else if (id == 452) {
    d.moveFrame(int32_t(menuTarget), int32_t(menuTarget) + 1);
  } else if (id >= 500 && id <= 599) {
    // The rate is the offset itself: 512 sets 12 frames per second.
    d.setAnimationFps(id - 500);
  } else if (id == 600) {
    const int32_t i = int32_t(menuTarget);
    if (size_t(i) >= d.animations.size()) return;
    Rect r{12, bottomPanel.top, 172, bottomPanel.top + 28};
    for (const Element& e : elements) {
      if (e.command == 26 && e.tag == i) r = {e.rect.left, e.rect.top, e.rect.left + 160, e.rect.bottom};
    }
    askText(kTextAnimationName, i, r, d.animations[size_t(i)].name.c_str(), spriteText("Animation Name"));
    return;
  } else if (id == 601) {
    d.deleteAnimation(int32_t(menuTarget));
  } else if (id == 602) {
    openExportSheet(kExportGif, int32_t(menuTarget));
    return;
  } else if (id >= 1000) {
    const int32_t a = id - 1000;
    if (!exportSheet.open || a == exportSheet.options.animation) return;
    SpriteExportOptions o = exportSheet.options;
    o.animation = a;
    // The old frame number belonged to the previous animation, so the choice starts again at its
    // first frame.
    o.frame = 0;
    setExportOptions(o);
    return;
  } else {
    return;
  }
  changed();
}

// Receives the answer to askText. The purpose is taken and cleared before anything else, so an
// answer is applied once and a later one without a request falls to the default case.
void SpriteView::onTextInput(const char* text, int status) {
  EditGuard guard(*this);
  const uint8_t purpose = textInputPurpose;
  textInputPurpose = kTextNone;
  redraw = 1;
  if (status == 2 || !text) return;
  const std::string t = trimmed(text);
  SpriteDocument& d = document;
  switch (purpose) {
    case kTextColour:
      // Text that is not a colour leaves the current colour unchanged.
      parseHexColour(t.c_str(), &d.colour);
      break;
    case kTextLayerName:
      d.renameLayer(textInputIndex, t);
      break;
    case kTextAnimationName:
      d.renameAnimation(textInputIndex, t);
      break;
    case kTextNewAnimation:
      // A new animation needs a name, so text that is empty after trimming adds none.
      if (!t.empty()) d.addAnimation(t);
      break;
    case kTextCopyName:
      commitCopyName(t);
      return;
    case kTextResizeWidth:
    case kTextResizeHeight: {
      int v = 0;
      // An answer that arrives after the sheet closed, or that is not a whole number, is dropped.
      if (!resizeSheet.open || !parseResizeNumber(t, &v)) return;
      const bool w = purpose == kTextResizeWidth;
      // Only the edited side is replaced; the other is taken from the sheet, and the last argument
      // says whether the width was the one typed.
      setResizeSize(w ? v : resizeSheet.width, w ? resizeSheet.height : v, w);
      return;
    }
    default:
      return;
  }
  changed();
}

}  // namespace klu::sprite
