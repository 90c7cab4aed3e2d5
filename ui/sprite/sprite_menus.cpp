// The sprite pane's menus: canvas, layer, frame and animation menus at the
// pointer, and the Image Settings, palette and speed menus under their
// buttons. Chosen rows come back through onMenuCommand.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "project/settings/palettes.h"
#include "support/l10n/l10n.h"
#include "ui/commands/shortcuts.h"
#include "ui/sprite/sprite_view.h"

namespace klu::sprite {

namespace {

// Rows whose texts live in the builder until the menu is posted; a row's
// shortcut follows its label after a tab, spelled for the view's platform.
struct MenuBuilder {
  // The three vectors run in step: index i is one row, its text and its shortcut, so a row must be
  // pushed to all of them.
  std::vector<MenuRow> rows;
  std::vector<std::string> texts;
  std::vector<KeyChord> shortcuts;

  // Leaves the row's label null, because a later push_back may move the strings and leave earlier
  // c_str() pointers dangling. A null label becomes an empty text.
  void add(int32_t id, uint16_t flags, const char* label, KeyChord shortcut = 0, int16_t level = 0) {
    texts.push_back(label ? label : "");
    shortcuts.push_back(shortcut);
    rows.push_back({id, level, flags, nullptr});
  }
  void separator(int16_t level = 0) { add(0, kMenuRowSeparator, "", 0, level); }
  // Rows added next at level 1 belong under this one, until a row at level 0 follows.
  void submenu(const char* label) { add(0, kMenuRowSubmenu | kMenuRowEnabled, label); }
  // Appends the shortcut first and takes the pointer once the string is final. Call it once per
  // builder, since a second call would append the shortcuts again. The labels point into this
  // builder and die with it.
  void post(View& view, float x, float y) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (shortcuts[i]) texts[i] += "\t" + chordText(shortcuts[i], unsigned(view.platform));
      rows[i].label = texts[i].c_str();
    }
    view.openMenu(rows.data(), unsigned(rows.size()), x, y);
  }
};

KeyChord primary(char key, uint32_t more = 0) { return makeChord(kModPrimary | more, uint8_t(key)); }

uint16_t enabledIf(bool on) { return on ? kMenuRowEnabled : 0; }
// Unlike enabledIf, this keeps the row enabled either way, so that a choice not yet in force can
// be picked.
uint16_t checkedIf(bool on) { return on ? kMenuRowEnabled | kMenuRowChecked : kMenuRowEnabled; }

}  // namespace

// The selection decides which of the editing rows are enabled, while Paste depends on the pixel
// clipboard instead. Trim, resize, the flips and the rotations stay enabled without a selection.
void SpriteView::openCanvasMenu(float x, float y) {
  const bool sel = !document.selection.empty();
  MenuBuilder m;
  m.add(300, kMenuRowEnabled, spriteText("Select All"), primary('A'));
  m.add(302, enabledIf(sel), spriteText("Invert Selection"), primary('I', kModShift));
  m.add(301, enabledIf(sel), spriteText("Deselect"), primary('D'));
  m.separator();
  m.add(303, enabledIf(sel), spriteText("Cut"), primary('X'));
  m.add(304, enabledIf(sel), spriteText("Copy"), primary('C'));
  m.add(305, enabledIf(bool(pixelClipboard().pixels)), spriteText("Paste"), primary('V'));
  m.add(306, enabledIf(sel), spriteText("Delete"), makeChord(0, namedKeyValue(kKeyBackspace)));
  // Uses the same key as Delete, told apart by the primary modifier.
  m.add(307, enabledIf(sel), spriteText("Fill with Colour"), makeChord(kModPrimary, namedKeyValue(kKeyBackspace)));
  m.separator();
  m.add(308, enabledIf(sel), spriteText("Crop to Selection"), primary('C', kModShift));
  m.add(314, kMenuRowEnabled, spriteText("Trim to Content"), primary('T', kModShift));
  m.add(317, kMenuRowEnabled, spriteText("Resize Image…"));
  m.separator();
  m.add(309, kMenuRowEnabled, spriteText("Flip Horizontal"), primary('H', kModShift));
  m.add(310, kMenuRowEnabled, spriteText("Flip Vertical"), primary('V', kModShift));
  m.add(311, kMenuRowEnabled, spriteText("Rotate 90° Clockwise"), primary(']'));
  m.add(312, kMenuRowEnabled, spriteText("Rotate 90° Counterclockwise"), primary('['));
  m.add(313, kMenuRowEnabled, spriteText("Rotate 180°"));
  // These rows are added only while pixels are floating, rather than shown disabled.
  if (document.floating.pixels) {
    m.separator();
    m.add(315, kMenuRowEnabled, spriteText("Apply Move"), makeChord(0, namedKeyValue(kKeyReturn)));
    m.add(316, kMenuRowEnabled, spriteText("Cancel Move"), makeChord(0, namedKeyValue(kKeyEscape)));
  }
  m.post(*this, x, y);
}

// The layer is selected at once, before a row is chosen, which is why changed() is called at the
// end. menuTarget records which layer was meant, as the row ids do not carry it.
void SpriteView::openLayerMenu(int32_t i, float x, float y) {
  menuTarget = uint32_t(i);
  document.selectLayer(i);
  const int32_t r = document.referenceLayerIndex(), n = int32_t(document.layers.size());
  // Rounding to a whole percent lets 0.75 compare equal to 75. An index out of range gives -1 and
  // ticks nothing, as does an opacity between the four steps, such as 60.
  const int p = size_t(i) < document.layers.size() ? int(std::lround(document.layers[size_t(i)].opacity * 100)) : -1;
  MenuBuilder m;
  m.add(400, kMenuRowEnabled, spriteText("Rename…"));
  // The last index is the top of the stack, so with n = 3 layer 2 cannot move up; nor can the
  // reference layer.
  m.add(421, enabledIf(i < n - 1 && i != r), spriteText("Move Up"));
  m.add(422, enabledIf(i > 0), spriteText("Move Down"));
  m.add(423, enabledIf(i > 0), spriteText("Merge Down"));
  m.add(424, enabledIf(n > 1), spriteText("Flatten"));
  m.separator();
  m.submenu(spriteText("Opacity"));
  m.add(414, checkedIf(p == 100), "100 %", 0, 1);
  m.add(413, checkedIf(p == 75), "75 %", 0, 1);
  m.add(412, checkedIf(p == 50), "50 %", 0, 1);
  m.add(411, checkedIf(p == 25), "25 %", 0, 1);
  m.separator();
  // The reference layer gets Remove Reference in place of Delete Layer. Both need n > 1, so the
  // only layer left cannot be removed from here.
  if (i == r) {
    m.add(420, enabledIf(n > 1), spriteText("Remove Reference"));
  } else {
    m.add(401, enabledIf(n > 1), spriteText("Delete Layer"));
  }
  m.post(*this, x, y);
  changed();
}

void SpriteView::openFrameMenu(int32_t i, float x, float y) {
  menuTarget = uint32_t(i);
  // Stays -1 unless i is a frame of the current animation, which turns Move Right off. With 4
  // frames it becomes 3, so frame 3 cannot move right.
  int32_t last = -1;
  const int32_t a = document.currentAnimation;
  if (a >= 0 && size_t(a) < document.animations.size()) {
    const int32_t count = int32_t(document.animations[size_t(a)].tiles.size());
    if (i >= 0 && i < count) last = count - 1;
  }
  MenuBuilder m;
  m.add(451, enabledIf(i > 0), spriteText("Move Left"));
  m.add(452, enabledIf(i < last), spriteText("Move Right"));
  m.separator();
  m.add(450, kMenuRowEnabled, spriteText("Remove Frame"));
  m.post(*this, x, y);
}

void SpriteView::openAnimationMenu(int32_t i, float x, float y) {
  menuTarget = uint32_t(i);
  // The cast turns a negative index into a huge one, so it fails the range test and Export
  // Animation is disabled.
  const bool frames = size_t(i) < document.animations.size() && !document.animations[size_t(i)].tiles.empty();
  MenuBuilder m;
  m.add(600, kMenuRowEnabled, spriteText("Rename…"));
  m.add(602, enabledIf(frames), spriteText("Export Animation…"));
  m.separator();
  m.add(601, kMenuRowEnabled, spriteText("Delete Animation"));
  m.post(*this, x, y);
}

void SpriteView::openExportAnimationMenu(const Element& element) {
  MenuBuilder m;
  for (size_t i = 0; i < document.animations.size(); ++i) {
    const SpriteAnimation& a = document.animations[i];
    if (a.tiles.empty()) continue;
    // The id carries the document index, not the row's place: if only animation 1 of three is
    // empty, the ids are 1000 and 1002.
    m.add(1000 + int32_t(i), checkedIf(int32_t(i) == exportSheet.options.animation), a.name.c_str());
  }
  if (!m.rows.empty()) m.post(*this, element.rect.left, element.rect.bottom);
}

void SpriteView::openViewMenu(const Element& element) {
  const SpriteDocument& d = document;
  MenuBuilder m;
  m.add(130, checkedIf(d.gridEnabled), spriteText("Show Grid"));
  m.submenu(spriteText("Grid Size"));
  const int32_t largest = std::max(d.width, d.height);
  for (int s : {4, 8, 16, 24, 32, 48, 64}) {
    // Leaves out sizes larger than the longer side: a 40 × 20 picture is offered 4 to 32.
    if (s > largest) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%d px", s);
    m.add(140 + s, checkedIf(s == d.gridSize), text, 0, 1);
  }
  m.submenu(spriteText("Major Lines"));
  // Off is stored as 1 subdivision, so its id 211 follows the same 210 + k pattern as the loop
  // below.
  m.add(211, checkedIf(d.gridSubdivisions == 1), spriteText("Off"), 0, 1);
  for (int k = 2; k <= 4; ++k) {
    char text[64];
    const L10nArg a{"count", true, "", k};
    l10n_format(text, sizeof text, spriteText("Every {count}"), &a, 1);
    m.add(210 + k, checkedIf(d.gridSubdivisions == k), text, 0, 1);
  }
  m.submenu(spriteText("Grid Colour"));
  // Stored ids and translated names share an index, so their order must match; that order also
  // fixes command ids 220 to 225.
  static const char* const kIds[6] = {"white", "red", "green", "blue", "yellow", "cyan"};
  static const char* const kNames[6] = {"White", "Red", "Green", "Blue", "Yellow", "Cyan"};
  for (int c = 0; c < 6; ++c) m.add(220 + c, checkedIf(d.gridColor == kIds[c]), spriteText(kNames[c]), 0, 1);
  m.separator();
  m.submenu(spriteText("Palette"));
  int count = 0;
  const Palette* palettes = builtinPalettes(&count);
  for (int j = 0; j < count; ++j) {
    // Palette ids count up from 100 and Show Grid has 130, so there is room for 30 palettes before
    // the ids collide. openPaletteMenu uses the same ids.
    m.add(100 + j, checkedIf(d.palette == palettes[j].id), spriteText(palettes[j].name), 0, 1);
  }
  m.add(131, checkedIf(d.pixelPerfect), spriteText("Pixel-Perfect Pencil"));
  m.separator();
  m.add(132, kMenuRowEnabled, spriteText("Zoom to Fit"), primary('0'));
  // This tick is read from the application settings rather than from the document.
  m.add(133, checkedIf(settings::value(settings::kPixelSnapZoom) != 0), spriteText("Zoom in Whole Steps"));
  m.separator();
  m.add(317, kMenuRowEnabled, spriteText("Resize Image…"));
  m.add(318, kMenuRowEnabled, spriteText("Export…"));
  m.post(*this, element.rect.left, element.rect.bottom);
}

void SpriteView::openPaletteMenu(const Element& element) {
  MenuBuilder m;
  int count = 0;
  const Palette* palettes = builtinPalettes(&count);
  for (int j = 0; j < count; ++j) {
    // A palette without a name gets an empty label, and spriteText is not called with null.
    const char* name = palettes[j].name ? spriteText(palettes[j].name) : "";
    m.add(100 + j, checkedIf(document.palette == palettes[j].id), name);
  }
  m.post(*this, element.rect.left, element.rect.bottom);
}

// Each id is 500 plus the rate, so 12 fps is 512. With no current animation, or with a rate
// outside this list, no row is ticked. The menu is posted at the button's top edge, not its bottom
// edge as for the other buttons here.
void SpriteView::openFpsMenu(const Element& element) {
  const int32_t a = document.currentAnimation;
  const SpriteAnimation* current =
      a >= 0 && size_t(a) < document.animations.size() ? &document.animations[size_t(a)] : nullptr;
  MenuBuilder m;
  for (int fps : {1, 2, 4, 6, 8, 10, 12, 15, 20, 24, 30}) {
    char text[32];
    const L10nArg arg{"fps", true, "", fps};
    l10n_format(text, sizeof text, spriteText("{fps} fps"), &arg, 1);
    m.add(500 + fps, checkedIf(current && current->fps == fps), text);
  }
  m.post(*this, element.rect.left, element.rect.top);
}

}  // namespace klu::sprite
