// The sprite pane as a person uses it: its layout in each size and look,
// keys, clicks, the pen and finger, tile picking, the textures it serves,
// its layout key, menus and the draw-list goldens of each face.
#include "ui/sprite/sprite_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "project/app_settings/app_settings.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"

namespace klu::sprite {
namespace {

using testing::PaneDriver;

using testing::kBlue;
using testing::kRed;

using testing::elementNamed;

// Writes each menu row as a mark and its label: "+" for enabled, "-" for disabled, then "*" if
// checked. The checked, enabled row "8 px" becomes "+*8 px", and a disabled row without a label is
// just "-".
std::vector<std::string> menuLabels(const KLUFrame* f) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < f->menuRowCount; ++i) {
    const MenuRow& r = f->menuRows[i];
    out.push_back(std::string(r.flags & kMenuRowEnabled ? "+" : "-") + (r.flags & kMenuRowChecked ? "*" : "") +
                  r.label);
  }
  return out;
}

// The two panes sit on either side of the limit: 519 still gets the narrow column, 520 the wide
// one.
TEST(SpritePane, SideColumnNarrowsBelow520) {
  PaneDriver narrow(519, 500), wide(520, 500);
  EXPECT_EQ(narrow.view.sidePanel.width(), 150);
  EXPECT_EQ(wide.view.sidePanel.width(), 176);
  EXPECT_EQ(wide.view.editBar.width(), 0);  // never on a desktop
}

TEST(SpritePane, EditBarFollowsTheCanvasWidthOnTouch) {
  struct Case {
    float width, bar;
    int buttons;
  };
  // The widths sit at the limits. 248 is the full bar's 232 plus 16, and 247 falls back to the
  // short bar. 107 is one less than the short bar's 92 plus 16, so there is no bar at all.
  for (const Case c : {Case{247, 92, 2}, Case{248, 232, 5}, Case{107, 0, 0}}) {
    PaneDriver pane(c.width, 700, true);
    Insets tray{1, 600, 600, 1, 0};
    pane.view.setInsets(&tray);
    pane.frame();
    EXPECT_EQ(pane.view.editBar.width(), c.bar) << c.width;
    int buttons = 0;
    // The comparison adds 1 for each button of group 25 and 0 for other elements.
    for (const Element& e : pane.view.elements) buttons += e.group == 25 && e.kind == kRoleButton;
    EXPECT_EQ(buttons, c.buttons) << c.width;
  }
}

TEST(SpritePane, NoFileShowsOnlyTheNewImageButton) {
  PaneDriver pane;
  pane.view.noFile = true;
  // noFile is set directly, so the view has to be told before the next frame lays out its elements
  // anew.
  pane.view.changed();
  pane.frame();
  int own = 0;
  for (const Element& e : pane.view.elements) own += e.group != 20;
  EXPECT_EQ(own, 1);
  ASSERT_NE(elementNamed(pane.view, "sprite.new"), nullptr);
  const char* reason = nullptr;
  // The answers differ: 0 comes with a reason to show, while edit.copy gets -1.
  EXPECT_EQ(pane.view.commandState("file.export-sprite", &reason), 0);
  EXPECT_STREQ(reason, "No image to export");
  EXPECT_EQ(pane.view.commandState("edit.copy", &reason), -1);
}

TEST(SpritePane, HexColoursAsTyped) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t colour;
  };
  // Three digits are doubled, so "#abc" reads as aabbcc, and six digits get the alpha ff. Spaces
  // around the text are skipped. In the last case reading ends at the inner space, so "dd" does
  // not become the alpha.
  const Case cases[] = {{"#abc", true, 0xAABBCCFFu},     {"89ABCDEF", true, 0x89ABCDEFu}, {"  #a1b2c3  ", true, 0xA1B2C3FFu},
                        {"12345", false, 0},             {"12G456", false, 0},            {"#", false, 0},
                        {"aabbcc dd", true, 0xAABBCCFFu}};
  for (const Case& c : cases) {
    // The 7 is a marker: a text that is refused must leave the caller's colour untouched.
    uint32_t colour = 7;
    EXPECT_EQ(parseHexColour(c.text, &colour), c.ok) << c.text;
    EXPECT_EQ(colour, c.ok ? c.colour : 7u) << c.text;
  }
  PaneDriver pane;
  pane.view.textInputPurpose = kTextColour;
  pane.view.onTextInput("#123", 0);
  EXPECT_EQ(pane.view.document.colour, 0x112233FFu);
  // The purpose is set again for the second input. Had the cancelled text been taken, the colour
  // would be 0x445566FF.
  pane.view.textInputPurpose = kTextColour;
  pane.view.onTextInput("#456", 2);  // cancelled
  EXPECT_EQ(pane.view.document.colour, 0x112233FFu);
}

TEST(SpritePane, ShortcutKeys) {
  PaneDriver pane;
  // One red pixel at the left end of a row of four makes a horizontal flip visible: it moves from
  // index 0 to index 3.
  pane.load(4, 2, {kRed, 0, 0, 0, 0, 0, 0, 0});
  SpriteDocument& d = pane.view.document;
  d.colour = kRed;
  d.backgroundColour = kBlue;
  pane.key(kKeyCharacter, 'x');
  EXPECT_EQ(d.colour, kBlue);
  // The capital letter swaps as well, so after two swaps both colours are back where they began.
  pane.key(kKeyCharacter, 'X');
  EXPECT_EQ(d.colour, kRed);
  EXPECT_EQ(d.backgroundColour, kBlue);
  // Without Shift the key is not taken and the picture stays as it was, which leaves the shortcut
  // to whoever handles the key next.
  EXPECT_FALSE(pane.key(kKeyCharacter, 'h', kModPrimary));
  EXPECT_EQ(pane.pixels()[0], kRed);
  EXPECT_TRUE(pane.key(kKeyCharacter, 'H', kModPrimary | kModShift));
  EXPECT_EQ(pane.pixels()[3], kRed);
  // Undo brings the pixel back to index 0, and the same key with Shift redoes the flip.
  pane.key(kKeyCharacter, 'z', kModPrimary);
  EXPECT_EQ(pane.pixels()[0], kRed);
  pane.key(kKeyCharacter, 'z', kModPrimary | kModShift);
  EXPECT_EQ(pane.pixels()[3], kRed);
  pane.key(kKeyCharacter, 'e');
  EXPECT_EQ(pane.view.tool, kToolEraser);
  EXPECT_FALSE(pane.key(kKeyCharacter, 'q'));
}

// Builds up a stroke, picked tiles, floating pixels and a selection at once, then checks that each
// Escape removes one of them, in that order.
TEST(SpritePane, EscapeTakesBackOneThingAtATime) {
  PaneDriver pane;
  pane.load(32, 24);
  SpriteView& v = pane.view;
  v.document.setSelection(makeRectSelection({0, 0, 4, 4}, 32, 24));
  v.selectTool(kToolMove);
  pane.send(kEventPointerDown, 1, 1);  // lifts the selection
  ASSERT_TRUE(bool(v.document.floating.pixels));
  pane.send(kEventPointerUp, 1, 1);
  v.selectTool(kToolTileSelect);
  pane.send(kEventPointerDown, 9, 9);
  pane.send(kEventPointerUp, 9, 9);
  ASSERT_EQ(v.selectedTiles.size(), 1u);
  v.selectTool(kToolSelect);
  pane.send(kEventPointerDown, 20, 20);  // a marquee from outside the floating pixels drops them
  // The marquee press has just dropped the floating pixels. Lifting again by hand gives a running
  // stroke and floating pixels together, the state the first Escape has to sort out.
  v.document.liftSelection();
  ASSERT_TRUE(v.stroke.active);
  pane.key(kKeyEscape);
  EXPECT_FALSE(v.stroke.active);
  EXPECT_EQ(v.selectedTiles.size(), 1u);
  pane.key(kKeyEscape);
  EXPECT_TRUE(v.selectedTiles.empty());
  EXPECT_TRUE(bool(v.document.floating.pixels));
  pane.key(kKeyEscape);
  // Dropping the floating pixels keeps the selection, which takes an Escape of its own.
  EXPECT_FALSE(bool(v.document.floating.pixels));
  EXPECT_FALSE(v.document.selection.empty());
  pane.key(kKeyEscape);
  EXPECT_TRUE(v.document.selection.empty());
}

TEST(SpritePane, AltClickPicksTheColourUnderThePointer) {
  PaneDriver pane;
  pane.load(2, 1, {kBlue, 0});
  pane.view.document.colour = kRed;
  // One point makes drag() a press and a release on the same pixel.
  pane.drag({{1, 0}}, kModAlt);
  EXPECT_EQ(pane.view.document.colour, kRed);  // transparent picks nothing
  pane.drag({{0, 0}}, kModAlt);
  EXPECT_EQ(pane.view.document.colour, kBlue);
  // The pixel clicked with Alt is still transparent, so picking did not draw with the pencil as
  // well.
  EXPECT_EQ(pane.pixels()[1], 0u);
}

// The driver starts with kPencilOnly at 0, so a value left by an earlier test cannot be what makes
// the finger pan. The pen has to draw first, and the finger's press must then leave pixel (8, 8)
// empty and move the view instead.
TEST(SpritePane, AfterAPenAFingerPans) {
  PaneDriver pane;
  pane.load(16, 16);
  KLUEvent pen = pane.at(kEventPointerDown, 2, 2);
  pen.pointerKind = 2;
  pane.view.handleEvent(&pen);
  pen.type = kEventPointerUp;
  pane.view.handleEvent(&pen);
  EXPECT_NE(pane.pixels()[2 * 16 + 2], 0u);
  // Taken after the pen stroke, so that the difference below comes from the finger alone.
  const float panBefore = pane.view.panX;
  KLUEvent finger = pane.at(kEventPointerDown, 8, 8);
  finger.pointerKind = kPointerTouch;
  pane.view.onInput(&finger);
  finger.type = kEventPointerDrag;
  finger.x += 40;
  pane.view.onInput(&finger);
  finger.type = kEventPointerUp;
  pane.view.onInput(&finger);
  EXPECT_EQ(pane.pixels()[8 * 16 + 8], 0u);
  EXPECT_NE(pane.view.panX, panBefore);
}

TEST(SpritePane, TileSelectPicksCellsRowByRow) {
  PaneDriver pane;
  pane.load(32, 24);
  pane.view.selectTool(kToolTileSelect);
  // Cells of 8 make 4 columns and 3 rows here. The press at (25, 9) is column 3, row 1, and the
  // release at (10, 19) is column 1, row 2. Columns 1 to 3 of rows 1 and 2 are cells 5 to 7 and 9
  // to 11, listed in ascending order although the drag ran leftwards.
  pane.drag({{3 * 8 + 1, 8 + 1}, {8 + 2, 2 * 8 + 3}});
  EXPECT_EQ(pane.view.selectedTiles, (std::vector<uint32_t>{5, 6, 7, 9, 10, 11}));
  EXPECT_FALSE(pane.view.tileDragging);
  // The first click replaces the six cells with cell 0 alone, and the second finds it as the only
  // one picked.
  pane.drag({{4, 4}});
  pane.drag({{4, 4}});
  EXPECT_TRUE(pane.view.selectedTiles.empty());  // pressing the only picked cell again clears it
  pane.view.document.gridSize = 0;
  // With grid size 0 the cells still measure 8, so (17, 9) is column 2, row 1: 1 * 4 + 2 = 6.
  pane.drag({{17, 9}});
  EXPECT_EQ(pane.view.selectedTiles, (std::vector<uint32_t>{6}));  // cells of 8 pixels
}

TEST(SpritePane, CellTexturesFollowTheGrid) {
  PaneDriver pane;
  pane.load(16, 16);
  pane.view.document.gridSize = 0;
  EXPECT_EQ(pane.view.texture(kTextureCellBase), nullptr);
  // Cells of one pixel make 16 * 16 = 256 textures, so 255 is the last valid index and 256 lies
  // just past the end.
  pane.view.document.gridSize = 1;
  EXPECT_NE(pane.view.texture(kTextureCellBase + 255), nullptr);
  EXPECT_EQ(pane.view.texture(kTextureCellBase + 256), nullptr);
  // The largest grid that fits: the whole picture is cell 0.
  pane.view.document.gridSize = 16;
  EXPECT_NE(pane.view.texture(kTextureCellBase), nullptr);
  pane.view.document.gridSize = 17;  // a grid larger than the picture, as a file may name it
  EXPECT_EQ(pane.view.texture(kTextureCellBase), nullptr);
  pane.view.document.gridSize = 65535;
  EXPECT_EQ(pane.view.texture(kTextureCellBase), nullptr);
  pane.view.document.gridSize = 8;
  // With cells of 8, pixel (9, 1) lies in cell 1 at its local place (1, 1). Its bytes start at (1
  // * 8 + 1) * 4 = 36, with the alpha at 39.
  pane.view.document.setPixel(9, 1, kRed);
  pane.view.document.recountCells();
  const KLUImage* cell = pane.view.texture(kTextureCellBase + 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->width, 8);
  EXPECT_EQ(cell->pixels[(1 * 8 + 1) * 4], 0xFF);  // red, as RGBA bytes
  EXPECT_EQ(cell->pixels[(1 * 8 + 1) * 4 + 3], 0xFF);
}

// While a stroke runs, only the composite's generation moves on. The layer's own texture keeps its
// generation until the release commits the stroke.
TEST(SpritePane, LayerTexturesHoldDuringAStroke) {
  PaneDriver pane;
  pane.load(16, 16);
  const unsigned layerTexture = kTextureLayerBase + pane.view.document.layers[0].id;
  const int32_t before = pane.view.texture(layerTexture)->generation;
  pane.send(kEventPointerDown, 1, 1);
  // Read after the press, which may itself have changed the composite, so the check below is about
  // the drag.
  const int32_t composite = pane.view.texture(kTextureComposite)->generation;
  pane.send(kEventPointerDrag, 5, 1);
  EXPECT_EQ(pane.view.texture(layerTexture)->generation, before);
  EXPECT_NE(pane.view.texture(kTextureComposite)->generation, composite);
  pane.send(kEventPointerUp, 5, 1);
  EXPECT_NE(pane.view.texture(layerTexture)->generation, before);
}

// The key must hold still while a stroke is drawn, or each move of the pointer would count as a
// layout change. The release and a new layer name do change it.
TEST(SpritePane, LayoutKeyMovesWithNamesNotPixels) {
  PaneDriver pane;
  pane.load(16, 16);
  pane.send(kEventPointerDown, 1, 1);
  // Taken with the stroke already running, so the press itself is not part of the comparison.
  const uint64_t key = pane.view.layoutKey();
  pane.send(kEventPointerDrag, 3, 1);
  pane.send(kEventPointerDrag, 3, 4);
  EXPECT_EQ(pane.view.layoutKey(), key);
  pane.send(kEventPointerUp, 3, 4);
  const uint64_t committed = pane.view.layoutKey();
  EXPECT_NE(committed, key);
  pane.view.document.renameLayer(0, "Ink");
  EXPECT_NE(pane.view.layoutKey(), committed);
}

TEST(SpritePane, SecondaryPressDuringAStrokeOpensNothing) {
  PaneDriver pane;
  pane.load(16, 16);
  pane.send(kEventPointerDown, 1, 1);
  // The press is refused while the stroke runs, and no menu rows appear. After the release the
  // same press opens the menu.
  EXPECT_FALSE(pane.send(kEventSecondaryPress, 4, 4));
  EXPECT_EQ(pane.frame()->menuRowCount, 0u);
  pane.send(kEventPointerUp, 1, 1);
  EXPECT_TRUE(pane.send(kEventSecondaryPress, 4, 4));
  const std::vector<std::string> rows = menuLabels(pane.frame());
  ASSERT_FALSE(rows.empty());
  // Shortcuts after a tab, spelled for this platform.
  EXPECT_EQ(rows[0], "+Select All\tCtrl+A");
  EXPECT_EQ(rows[1], "-Invert Selection\tCtrl+Shift+I");
  // Finds a row by its label and returns the shortcut behind the tab. Comparing from index 1 skips
  // the "+" or "-", so a checked row, which has a "*" there, is not found. For
  // "+Delete\tBackspace" the shortcut starts at 6 + 2 = 8.
  const auto row = [&](const std::string& label) {
    for (const std::string& r : rows)
      if (r.compare(1, label.size() + 1, label + "\t") == 0) return r.substr(label.size() + 2);
    return std::string("(no row)");
  };
  EXPECT_EQ(row("Flip Horizontal"), "Ctrl+Shift+H");
  EXPECT_EQ(row("Delete"), "Backspace");
  EXPECT_EQ(row("Fill with Colour"), "Ctrl+Backspace");
  EXPECT_EQ(row("Rotate 90° Clockwise"), "Ctrl+]");
}

TEST(SpritePane, MenuIdsBeyondTheTableChangeNothing) {
  PaneDriver pane;
  pane.load(16, 16);
  // The document's generation and the layout key together show that an unknown id touched neither
  // the picture nor the layout.
  const int32_t g = pane.view.document.generation;
  const uint64_t key = pane.view.layoutKey();
  pane.view.onMenuCommand(9000);
  pane.view.onMenuCommand(135);
  EXPECT_EQ(pane.view.document.generation, g);
  EXPECT_EQ(pane.view.layoutKey(), key);
  pane.view.onMenuCommand(148);  // grid size 8, grid on
  EXPECT_TRUE(pane.view.document.gridEnabled);
  pane.view.onMenuCommand(221);
  EXPECT_EQ(pane.view.document.gridColor, "red");
}

TEST(SpritePane, ViewMenuOffersGridSizesThatFit) {
  PaneDriver pane;
  pane.load(16, 12);
  const Element* settingsButton = elementNamed(pane.view, "sprite.settings");
  ASSERT_NE(settingsButton, nullptr);
  pane.view.onAction(*settingsButton, 1);
  std::vector<std::string> sizes;
  // Looks for " px" with its space, which leaves just the size rows of the menu.
  for (const std::string& r : menuLabels(pane.frame()))
    if (r.find(" px") != std::string::npos) sizes.push_back(r);
  // In a 16 x 12 picture 16 is still offered, though it is more than the height. The star marks
  // the current size, 8.
  EXPECT_EQ(sizes, (std::vector<std::string>{"+4 px", "+*8 px", "+16 px"}));
}

TEST(SpritePane, LayerAndFrameMenusDisableWhatCannotBeDone) {
  PaneDriver pane;
  pane.load(16, 16);
  pane.view.openLayerMenu(0, 10, 10);
  std::vector<std::string> rows = menuLabels(pane.frame());
  EXPECT_EQ(rows.front(), "+Rename…");
  // With a single layer there is nothing to flatten it with, and the last layer cannot be deleted.
  EXPECT_EQ(rows[4], "-Flatten");
  EXPECT_EQ(rows[7], "+*100 %");
  EXPECT_EQ(rows.back(), "-Delete Layer");
  pane.view.document.setLayerOpacity(0, 0.6f);
  pane.view.openLayerMenu(0, 10, 10);
  rows = menuLabels(pane.frame());
  // An opacity of 60 % matches none of the four rows 7 to 10, so none may carry the check mark.
  for (int i = 7; i <= 10; ++i) EXPECT_EQ(rows[size_t(i)].find('*'), std::string::npos) << rows[size_t(i)];
  pane.view.document.setGridSize(8);
  pane.view.document.addAnimation("walk");
  pane.view.document.appendFrames({0, 1});
  // Frame 1 is the last of two, so it can move left but not right.
  pane.view.openFrameMenu(1, 10, 10);
  EXPECT_EQ(menuLabels(pane.frame()), (std::vector<std::string>{"+Move Left", "-Move Right", "-", "+Remove Frame"}));
}

TEST(SpritePane, ToolColumnsFollowTheHeight) {
  struct Case {
    float height;
    int columns;
  };
  // The heights come in pairs around each limit: 478 holds one column and 477 needs two, 358 holds
  // two and 357 needs three. The eleven buttons are there at each of these heights.
  for (const Case c : {Case{900, 1}, Case{478, 1}, Case{477, 2}, Case{358, 2}, Case{357, 3}, Case{267, 4}}) {
    PaneDriver pane(800, c.height);
    std::vector<float> lefts;
    int buttons = 0;
    for (const Element& e : pane.view.elements) {
      if (e.command != 10) continue;
      ++buttons;
      // Buttons in one column share a left edge, so the number of different left edges is the
      // number of columns.
      if (std::find(lefts.begin(), lefts.end(), e.rect.left) == lefts.end()) lefts.push_back(e.rect.left);
    }
    EXPECT_EQ(int(lefts.size()), c.columns) << c.height;
    EXPECT_EQ(buttons, 11) << c.height;
  }
  // At this height some buttons no longer fit and are left out, but the Pencil must still be there
  // with its label and marks.
  PaneDriver tiny(800, 200);
  int shown = 0;
  for (const Element& e : tiny.view.elements) shown += e.command == 10;
  EXPECT_LT(shown, 11);
  const Element* wand = elementNamed(tiny.view, "sprite.tool.Pencil");
  ASSERT_NE(wand, nullptr);
  EXPECT_STREQ(tiny.view.elements.text(wand->label), "Pencil (B)");
  EXPECT_EQ(wand->flags, kElementSelected | kElementChecked);
}

TEST(SpritePane, ToolGridInATray) {
  PaneDriver pane(320, 700, true);
  Insets tray{1, 400, 400, 0, 0};
  pane.view.setInsets(&tray);
  pane.frame();
  EXPECT_TRUE(pane.view.toolGrid);
  const Element* first = elementNamed(pane.view, "sprite.tool.Pencil");
  const Element* wand = elementNamed(pane.view, "sprite.tool.Magic Wand");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(wand, nullptr);
  // Three buttons take 3 * 93 = 279 of the 296, which leaves 17 for the gaps and rounding.
  EXPECT_EQ(first->rect.width(), 93);  // 296 wide: 3 columns
  EXPECT_EQ(first->rect.left, 12);
  // Index 8 in rows of three gives 8 / 3 = 2, so the top is 400 + 12 + 144 = 556.
  EXPECT_EQ(wand->rect.top, 400 + 12 + 2 * 72);  // the ninth button: row 2
}

TEST(SpritePane, AnimationStripWithoutAnimation) {
  PaneDriver pane;
  pane.load(32, 32);
  const Element* sheet = elementNamed(pane.view, "sprite.clip.sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->flags & kElementSelected);
  // These controls stay in place without an animation and are only disabled, while the button that
  // adds a frame is absent.
  for (const char* id : {"sprite.onion", "sprite.fps", "sprite.play", "sprite.isolate"}) {
    const Element* e = elementNamed(pane.view, id);
    ASSERT_NE(e, nullptr) << id;
    EXPECT_TRUE(e->flags & kElementDisabled) << id;
  }
  EXPECT_STREQ(pane.view.elements.text(elementNamed(pane.view, "sprite.fps")->valueText), "12 fps");
  EXPECT_EQ(elementNamed(pane.view, "sprite.frame.add"), nullptr);
  pane.view.document.addAnimation("walk");
  pane.view.document.appendFrames({0});
  pane.view.changed();
  pane.frame();
  // Elements are looked up again here, because the earlier pointers belong to the layout before
  // this frame.
  EXPECT_TRUE(elementNamed(pane.view, "sprite.play")->flags & kElementDisabled);  // one frame
  EXPECT_NE(elementNamed(pane.view, "sprite.frame.0"), nullptr);
  EXPECT_NE(elementNamed(pane.view, "sprite.frame.add"), nullptr);
}

TEST(SpritePane, LayersListScrollsToTheCurrentLayer) {
  // The pane is low on purpose: ten layers must not fit in the list, or there would be nothing to
  // scroll.
  PaneDriver pane(800, 420);
  pane.load(16, 16);
  for (int i = 0; i < 9; ++i) pane.view.document.addLayer();
  pane.view.changed();
  pane.frame();
  const int32_t shown = pane.view.layerRowsShown;
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 10);
  EXPECT_EQ(pane.view.layerScroll, 0);  // the top layer is the current one
  pane.view.document.selectLayer(0);
  pane.view.changed();
  pane.frame();
  // The list shows the top layer first, so layer 0 is the tenth row and needs the largest scroll,
  // 10 - shown.
  EXPECT_EQ(pane.view.layerScroll, 10 - shown);
  pane.view.document.selectLayer(9);
  pane.view.changed();
  pane.frame();
  EXPECT_EQ(pane.view.layerScroll, 0);
  KLUEvent wheel{};
  wheel.type = kEventScroll;
  wheel.x = pane.view.layerListRect.left + 10;
  wheel.y = pane.view.layerListRect.top + 40;
  // Two and a half rows of 28 + 2: the list moves by the two whole rows.
  wheel.dy = -(28 + 2) * 2.5f;
  EXPECT_TRUE(pane.view.onInput(&wheel));
  EXPECT_EQ(pane.view.layerScroll, 2);
  wheel.dy = -1000;
  pane.view.onInput(&wheel);
  EXPECT_EQ(pane.view.layerScroll, 10 - shown);
  // At the end of the list the unused part of the wheel movement is dropped, so it cannot add to
  // the next turn.
  EXPECT_EQ(pane.view.layerWheelRemainder, 0);
}

// The id text is built from the layer's lasting id and the tag holds its present index. Moving the
// layer changes the tag from 1 to 0, while the same text still finds the row.
TEST(SpritePane, LayerRowIdsKeepTheLayerId) {
  PaneDriver pane;
  pane.load(16, 16);
  pane.view.document.addLayer();
  pane.view.changed();
  pane.frame();
  const uint32_t id = pane.view.document.layers[1].id;
  const std::string row = "sprite.layer." + std::to_string(id);
  ASSERT_NE(elementNamed(pane.view, row.c_str()), nullptr);
  EXPECT_EQ(elementNamed(pane.view, row.c_str())->tag, 1);
  pane.view.document.moveLayer(1, 0);
  pane.view.changed();
  pane.frame();
  EXPECT_EQ(elementNamed(pane.view, row.c_str())->tag, 0);
}

// The whole pane's draw lists, in both looks, with a picture, a selection,
// an animation and the pointer over the canvas.
std::string paneFrame(bool touch, bool dark) {
  pixelClipboard() = {};  // Paste is shown disabled
  PaneDriver pane(touch ? 700 : 800, 600, touch);
  pane.view.setSystemDark(dark);
  std::vector<uint32_t> pixels(32 * 16, 0);
  // A red diagonal: index i * 32 + i is column i of row i, down to (15, 15).
  for (int i = 0; i < 16; ++i) pixels[size_t(i * 32 + i)] = kRed;
  pane.load(32, 16, pixels);
  SpriteView& v = pane.view;
  v.document.addAnimation("walk");
  // The 32 x 16 picture has 4 * 2 = 8 cells of 8 pixels, so cells 0 to 2 exist.
  v.document.appendFrames({0, 1, 2});
  v.document.setSelection(makeRectSelection({2, 2, 6, 5}, 32, 16));
  v.document.gridEnabled = true;
  v.document.recentColours = {kRed, kBlue};
  v.changed();
  // The hover goes in after the document is set up and before the frame that is turned into text,
  // so its effect is part of the golden.
  KLUEvent hover = pane.at(kEventHover, 3, 3);
  v.handleEvent(&hover);
  return klu::test::frameText(*pane.frame());
}

TEST(SpritePane, DrawListGoldens) {
  klu::test::expectGolden("sprite_pane_desktop_light.txt", paneFrame(false, false));
  klu::test::expectGolden("sprite_pane_touch_dark.txt", paneFrame(true, true));
  klu::test::expectGolden("sprite_pane_desktop_dark.txt", paneFrame(false, true));
  klu::test::expectGolden("sprite_pane_touch_light.txt", paneFrame(true, false));
}

}  // namespace
}  // namespace klu::sprite

namespace klu::sprite {
namespace {

// Takes a rectangle instead of an id, so a test can press where an element was laid out without
// looking it up again.
KLUEvent pressAt(int32_t type, const Rect& r) {
  KLUEvent e{};
  e.type = type;
  e.x = (r.left + r.right) / 2;
  e.y = (r.top + r.bottom) / 2;
  e.clickCount = 1;
  return e;
}

TEST(SpritePane, ClickingAToolButtonPicksTheTool) {
  testing::PaneDriver pane;
  pane.load(16, 16);
  const Element* eraser = elementNamed(pane.view, "sprite.tool.Eraser");
  ASSERT_NE(eraser, nullptr);
  // A copy of the rectangle, so nothing depends on the element once the events have been handled.
  const Rect r = eraser->rect;
  KLUEvent e = pressAt(kEventPointerDown, r);
  pane.view.handleEvent(&e);
  e.type = kEventPointerUp;
  pane.view.handleEvent(&e);
  EXPECT_EQ(pane.view.tool, kToolEraser);
  // The tool changes with the release, but the buttons show it only after the next layout.
  pane.frame();
  EXPECT_TRUE(elementNamed(pane.view, "sprite.tool.Eraser")->flags & kElementSelected);
  EXPECT_FALSE(elementNamed(pane.view, "sprite.tool.Pencil")->flags & kElementSelected);
  // The swap button under the colour wells.
  pane.view.document.colour = kRed;
  pane.view.document.backgroundColour = kBlue;
  const Rect swap = elementNamed(pane.view, "sprite.backgroundColor")->rect;
  e = pressAt(kEventPointerDown, swap);
  pane.view.handleEvent(&e);
  e.type = kEventPointerUp;
  pane.view.handleEvent(&e);
  EXPECT_EQ(pane.view.document.colour, kBlue);
}

}  // namespace
}  // namespace klu::sprite
