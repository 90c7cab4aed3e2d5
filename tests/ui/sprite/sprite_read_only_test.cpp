/*
 * Drives the sprite pane over pictures in a linked pack's folder and checks that edits are refused
 * there and a copy into the project is offered instead. The fixture registers one pack, links two
 * in the settings, fills a session with pictures and opens art/hero.png. Tests then send strokes,
 * commands and keys to the pane and read the outcome from its document, its laid-out elements and
 * the session's files. The pack registry, the pending picture and the clipboard note are shared by
 * all panes, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/credits/credits.h"
#include "project/packs/pack_registry.h"
#include "project/session/session.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "tests/ui/sprite/sprite_view_fixture.h"

namespace klu::sprite::testing {
namespace {

// Each alias is the folder the pack's files appear under. lost-pack is never registered, so its
// banner has just the id to show.
constexpr const char* kSettings = R"({"packs":[{"id":"space-art","alias":"art"},{"id":"lost-pack","alias":"lost"}]})";

// A missing file reads as an empty string, the same as an empty file, so tests that care about
// absence check fileBytes for null. The result is a copy and stays valid when the file changes
// later.
std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A project linking "space-art" (registered, with its author and licence)
// under "art/" and "lost-pack" (not registered) under "lost/", with a 64 x 16
// sheet of four 16-pixel cells in each.
class ReadOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what an earlier test may have registered, so that space-art is the one known pack.
    packs::clear();
    packs::Pack pack;
    pack.id = "space-art";
    pack.title = "Space Art";
    pack.version = "2.0";
    pack.revision = 3;
    pack.provider = "Kenney";
    pack.license = "CC0";
    pack.installed = true;
    packs::insertPack(std::move(pack));
    session.putText("settings.keltoproj", kSettings);
    // Gives each pixel its own opaque colour, with x in the top byte and y in the next, so any
    // moved or flipped pixel shows in a comparison. Pixel 70 is x 6, y 1 and becomes 0x060100FF.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x000000FF | uint32_t(i % 64) << 24 | uint32_t(i / 64) << 16;
    png = pngOf(pixels, 64, 16);
    // The two mine.png files start fully transparent as paste targets; the rest share the sheet.
    // The top-level hero.png is there to occupy the name a copy would otherwise take.
    for (const char* path : {"art/hero.png", "lost/hero.png", "hero.png", "art/deep/hero.png", "mine.png",
                             "folder/mine.png"})
      session.putFile(path, path == std::string("mine.png") || path == std::string("folder/mine.png")
                                ? pngOf(std::vector<uint32_t>(64 * 16, 0), 64, 16)
                                : png);
    session.putText("art/hero.meta.json", kMeta);
    open(pane, "art/hero.png");
  }
  // These three live outside the fixture, and a leftover picture or note would change what the
  // next test's pane does.
  void TearDown() override {
    packs::clear();
    setPendingPackPicture("");
    packClipboardNote() = PackClipboardNote{};
  }
  // Points a pane at a file in the order project, file, image, then runs a frame so its elements
  // can be looked up. The metadata passed is kMeta for art/hero.png and empty for other paths,
  // whatever the session holds. A path without bytes loads no image.
  void open(PaneDriver& p, const std::string& path) {
    p.view.setProject(&session);
    p.view.setFile(path);
    const std::vector<uint8_t>* bytes = session.fileBytes(path);
    const std::string meta = path == "art/hero.png" ? kMeta : "";
    if (bytes) p.view.loadImage(bytes->data(), bytes->size(), meta.data(), meta.size());
    p.frame();
  }
  // Returns "(none)" for an absent element, so tables can state absence as an expected text. It
  // looks at the fixture's own pane, not at other PaneDrivers a test creates.
  std::string label(const char* id) {
    const Element* e = elementNamed(pane.view, id);
    return e ? pane.view.elements.text(e->label) : "(none)";
  }
  // A 16-pixel grid over the 64 by 16 sheet makes four cells in one row.
  const char* kMeta = R"({"gridSize":16})";
  game::Session session;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 16);
  std::vector<uint8_t> png;
  PaneDriver pane;
};

// Being in the alias folder itself is what counts: art/deep/hero.png, one folder further down,
// opens as an ordinary editable file, and so does a file in a folder that is no alias.
TEST_F(ReadOnly, OnlyFilesOfALinkedPackOpenReadOnly) {
  struct Case {
    const char* path;
    bool readOnly;
    const char* banner;
  };
  const Case cases[] = {
      {"art/hero.png", true, "From Space Art by Kenney · CC0. This file belongs to the pack, so it opens read-only."},
      {"lost/hero.png", true, "From lost-pack. This file belongs to the pack, so it opens read-only."},
      {"hero.png", false, "(none)"},
      {"art/deep/hero.png", false, "(none)"},
      {"folder/mine.png", false, "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    open(pane, c.path);
    EXPECT_EQ(pane.view.readOnly.active, c.readOnly);
    EXPECT_EQ(label("sprite.readonly"), c.banner);
    EXPECT_EQ(elementNamed(pane.view, "sprite.readonly.editCopy") != nullptr, c.readOnly);
    // The banner takes up height just when the file is read-only.
    EXPECT_EQ(pane.view.banner.bottom > pane.view.banner.top, c.readOnly);
  }
}

TEST_F(ReadOnly, APencilPressOffersTheFrameUnderItAndDrawsNothing) {
  const int32_t generation = pane.view.document.generation;
  pane.view.selectTool(kToolPencil);
  // The press at (20, 3) picks the frame: 20 / 16 is cell 1, which starts at x 16. The drag goes
  // on to x 30, still inside that cell.
  pane.drag({{20, 3}, {30, 5}});
  EXPECT_EQ(pane.view.document.generation, generation);
  EXPECT_EQ(pane.pixels(), pixels);
  const CopySheet& s = pane.view.copySheet;
  ASSERT_TRUE(s.open);
  EXPECT_TRUE(s.frameOffered);
  EXPECT_TRUE(s.frameOnly);
  EXPECT_EQ(std::vector<int32_t>(s.frame, s.frame + 4), (std::vector<int32_t>{16, 0, 16, 16}));
  // hero.png is taken, so the default stem is "hero 2".
  EXPECT_EQ(s.name, "hero 2 1.png");
  EXPECT_EQ(label("sprite.editCopy.what"), "The frame at (16, 0), 16 × 16");
  ASSERT_TRUE(pane.click("sprite.editCopy.sheet"));
  EXPECT_EQ(label("sprite.editCopy.what"), "The whole sheet, 64 × 16, 4 frames");
  // Switching from the frame to the whole sheet keeps the proposed name.
  EXPECT_EQ(pane.view.copySheet.name, "hero 2 1.png");
  EXPECT_EQ(label("sprite.editCopy.noPlaces"), "No script names it yet: the copy is just added.");
}

// Compares a refused change with commands that alter no picture. The counters, pixels and undo
// stack must be as before in each case; just the sheet opening and the grid flag differ.
TEST_F(ReadOnly, ChangesAreTakenBackAndSettingsStayOnScreenOnly) {
  struct Case {
    const char* what;
    int menuCommand;
    bool sheetOpens;
  };
  const Case cases[] = {
      {"flip", 309, true},          // Flip Horizontal
      {"rotate", 311, true},        // Rotate
      {"select all", 300, false},   // changes no pixel
      {"grid", 130, false},         // a view setting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(pane, "art/hero.png");
    // The cases share one pane, so a sheet opened by the case before must not count for this one.
    pane.view.closeCopySheet();
    pane.view.document.selectAnimation(-1);
    // Read after opening, since the command alone is to be measured against them.
    const int32_t generation = pane.view.document.generation, meta = pane.view.document.metaGeneration;
    const bool grid = pane.view.document.gridEnabled;
    pane.view.onMenuCommand(c.menuCommand);
    pane.frame();
    EXPECT_EQ(pane.view.copySheet.open, c.sheetOpens);
    EXPECT_EQ(pane.view.document.generation, generation);
    EXPECT_EQ(pane.view.document.metaGeneration, meta);
    EXPECT_EQ(pane.pixels(), pixels);
    EXPECT_TRUE(pane.view.document.history.undoStack.empty());
    // The grid flips on screen although metaGeneration above stayed the same, so the change is not
    // one to the file's metadata.
    EXPECT_EQ(pane.view.document.gridEnabled, c.menuCommand == 130 ? !grid : grid);
  }
}

TEST_F(ReadOnly, ARefusedEditKeepsTheSelectedAnimationAndFrame) {
  const std::string meta = R"({"gridSize":16,"animations":[{"name":"walk","fps":8,"tiles":[0,1,2]}]})";
  session.putText("art/hero.meta.json", meta);
  pane.view.loadImage(png.data(), png.size(), meta.data(), meta.size());
  pane.frame();
  ASSERT_EQ(pane.view.document.animations.size(), 1u);
  pane.view.document.selectAnimation(0);
  // Frame 2 of the animation holds tile 2, whose left edge is 2 × 16 = 32; that is the rectangle
  // expected below.
  pane.view.document.selectFrame(2);
  pane.view.canvasCommand(10);
  EXPECT_EQ(pane.view.document.currentAnimation, 0);
  EXPECT_EQ(pane.view.document.currentFrame, 2);
  EXPECT_TRUE(pane.view.copySheet.open);
  // The current frame is what the sheet offers.
  EXPECT_EQ(std::vector<int32_t>(pane.view.copySheet.frame, pane.view.copySheet.frame + 4),
            (std::vector<int32_t>{32, 0, 16, 16}));
}

// A frame is offered when one cell can be singled out. A 64-pixel grid leaves a single cell, a
// full selection covers all four, and without a point or selection there is nothing to choose by.
TEST_F(ReadOnly, WhatTheSheetOffersFollowsTheGridAndSelection) {
  struct Case {
    const char* what;
    int32_t grid;
    bool selectAll;
    bool offered;
    const char* text;
  };
  const Case cases[] = {
      {"one cell", 64, false, false, "The whole image, 64 × 16"},
      {"whole selection", 16, true, false, "The whole sheet, 64 × 16, 4 frames"},
      {"no point", 16, false, false, "The whole sheet, 64 × 16, 4 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(pane, "art/hero.png");
    pane.view.document.gridSize = c.grid;
    if (c.selectAll) pane.view.document.selectAll();
    // The pair (-1, -1) stands for no point in the picture.
    pane.view.openCopySheet(-1, -1);
    pane.frame();
    EXPECT_EQ(pane.view.copySheet.frameOffered, c.offered);
    EXPECT_EQ(elementNamed(pane.view, "sprite.editCopy.frame") != nullptr, c.offered);
    EXPECT_EQ(label("sprite.editCopy.what"), c.text);
    EXPECT_EQ(pane.view.copySheet.name, "hero 2.png");  // hero.png is taken
  }
}

TEST_F(ReadOnly, PlacesInTheScriptsAreShownAndRepointedAsOneUndo) {
  // The three places cover a path with its extension and two without, in both quote styles.
  session.putText("main.py", "a = Sprite('art/hero.png')\nb = 1\n        c = Sprite(\"art/hero\")\nd = 'art/hero'\n");
  pane.view.openCopySheet(-1, -1);
  pane.frame();
  EXPECT_EQ(label("sprite.editCopy.repoint"), "Use the copy where the game names it (3 places in main.py)");
  // One place is shown in full, so three found leave two more.
  EXPECT_EQ(label("sprite.editCopy.more"), "… and 2 more places");
  // Finding the text at position 0 makes this a prefix test; the rest of the label is left open.
  EXPECT_EQ(label("sprite.editCopy.place").rfind("main.py, line 1: ", 0), 0u);
  const std::string before = textOf(session.fileBytes("main.py"));
  ASSERT_TRUE(pane.click("sprite.editCopy.apply"));
  EXPECT_FALSE(pane.view.copySheet.open);
  const std::string after = textOf(session.fileBytes("main.py"));
  // Each name becomes the copy's name without extension, even where the old one had it, while
  // quotes and indentation stay.
  EXPECT_EQ(after, "a = Sprite('hero 2')\nb = 1\n        c = Sprite(\"hero 2\")\nd = 'hero 2'\n");
  ASSERT_NE(session.fileBytes("hero 2.png"), nullptr);
  EXPECT_EQ(*session.fileBytes("hero 2.png"), png);
  EXPECT_EQ(pane.frame()->shellRequestKind, 4);
  // A single undo must remove the new file and restore the script together.
  ASSERT_TRUE(session.assets()->undo());
  EXPECT_EQ(session.fileBytes("hero 2.png"), nullptr);
  EXPECT_EQ(textOf(session.fileBytes("main.py")), before);
}

TEST_F(ReadOnly, TurningTheToggleOffLeavesTheScripts) {
  // Both lines are identical, so the second is summed up as the same change instead of being
  // counted as another place.
  session.putText("main.py", "a = Sprite('art/hero.png')\nb = Sprite('art/hero.png')\n");
  pane.view.openCopySheet(-1, -1);
  pane.frame();
  EXPECT_EQ(label("sprite.editCopy.more"), "… and line 2, the same change");
  // With the toggle off the list of places goes away, and the copy is added without touching
  // main.py.
  ASSERT_TRUE(pane.click("sprite.editCopy.repoint"));
  EXPECT_EQ(elementNamed(pane.view, "sprite.editCopy.place"), nullptr);
  pane.view.makeCopy();
  EXPECT_NE(session.fileBytes("hero 2.png"), nullptr);
  EXPECT_EQ(textOf(session.fileBytes("main.py")), "a = Sprite('art/hero.png')\nb = Sprite('art/hero.png')\n");
}

// The table's rows build on each other: blank input keeps the ship.png typed before it, and the
// last row leaves the taken name hero.png for makeCopy to refuse.
TEST_F(ReadOnly, TheNameIsTrimmedAndARefusalStaysUntilTheFrameChoiceMoves) {
  // The point (20, 3) makes a frame available, so there is a choice between frame and sheet to
  // move later.
  pane.view.openCopySheet(20, 3);
  pane.frame();
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {{"  ship.png  ", "ship.png"}, {"   ", "ship.png"}, {"hero.png", "hero.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    pane.view.textInputPurpose = kTextCopyName;
    pane.view.onTextInput(c.typed, 0);
    EXPECT_EQ(pane.view.copySheet.name, c.name);
  }
  // A refused copy leaves the sheet open with its error, so the name can be corrected.
  pane.view.makeCopy();
  pane.frame();
  EXPECT_TRUE(pane.view.copySheet.open);
  EXPECT_EQ(label("sprite.editCopy.error"), "An asset with this name already exists.");
  ASSERT_TRUE(pane.click("sprite.editCopy.sheet"));
  EXPECT_EQ(elementNamed(pane.view, "sprite.editCopy.error"), nullptr);
  EXPECT_TRUE(pane.key(kKeyEscape));
  EXPECT_FALSE(pane.view.copySheet.open);
}

TEST_F(ReadOnly, ReturnMakesTheCopyUnlessCancelHasTheFocus) {
  pane.view.openCopySheet(-1, -1);
  pane.frame();
  const Element* cancel = elementNamed(pane.view, "sprite.editCopy.cancel");
  ASSERT_NE(cancel, nullptr);
  // Focus is placed by id, taken from the element laid out in the last frame.
  pane.view.focusId = cancel->id;
  pane.key(kKeyReturn);
  pane.frame();
  EXPECT_FALSE(pane.view.copySheet.open);
  EXPECT_EQ(session.fileBytes("hero 2.png"), nullptr);
  // Opened again, the sheet does not keep the focus on Cancel, so Return now makes the copy.
  pane.view.openCopySheet(-1, -1);
  pane.frame();
  pane.key(kKeyReturn);
  EXPECT_FALSE(pane.view.copySheet.open);
  EXPECT_NE(session.fileBytes("hero 2.png"), nullptr);
}

// The pending picture is shared between panes: the first pane showing that file takes it and
// empties it, so the second finds nothing to open.
TEST_F(ReadOnly, TheFilesPaneHandOverOpensTheSheetOnce) {
  setPendingPackPicture("art/hero.png");
  PaneDriver first;
  open(first, "art/hero.png");
  first.frame();
  EXPECT_TRUE(first.view.copySheet.open);
  EXPECT_TRUE(pendingPackPicture().empty());
  PaneDriver second;
  open(second, "art/hero.png");
  second.frame();
  EXPECT_FALSE(second.view.copySheet.open);
}

TEST_F(ReadOnly, PastedPackPixelsCreditThePackInTopLevelPicturesOnly) {
  pane.view.selectTool(kToolSelect);
  // Both corners are included, so columns 16 to 31 and rows 0 to 15 give the 16 by 16 frame
  // credited at the end.
  pane.drag({{16, 0}, {31, 15}});
  ASSERT_FALSE(pane.view.document.selection.empty());
  pane.view.canvasCommand(7);
  ASSERT_TRUE(packClipboardNote().active);
  // Copying changes no pixel, so it is allowed on a read-only picture and does not open the sheet.
  EXPECT_FALSE(pane.view.copySheet.open);

  // The folder case has to run first: the top-level paste below creates the credits, after which
  // their absence could not be checked.
  PaneDriver inFolder;
  open(inFolder, "folder/mine.png");
  inFolder.view.canvasCommand(9);
  EXPECT_EQ(session.fileBytes(kCreditsFileName), nullptr);

  PaneDriver mine;
  open(mine, "mine.png");
  mine.view.canvasCommand(9);
  const Credits credits = Credits::load(session);
  const game::AssetEntry* asset = session.assets()->findByName("mine.png");
  ASSERT_NE(asset, nullptr);
  // Credits are looked up by the asset's id, not by its file name.
  const CreditEntry* entry = credits.find(asset->id);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(entry->contains.size(), 1u);
  const CreditSource& source = entry->contains[0];
  EXPECT_EQ(source.id, "space-art");
  EXPECT_EQ(source.title, "Space Art");
  // The file is named as it is inside the pack, without the project's art/ alias.
  EXPECT_EQ(source.file, "hero.png");
  EXPECT_EQ(source.version, "2.0");
  EXPECT_EQ(source.revision, 3);
  EXPECT_TRUE(source.hasFrame);
  EXPECT_EQ(std::vector<int32_t>(source.frame, source.frame + 4), (std::vector<int32_t>{16, 0, 16, 16}));

  // A copy out of the project's own picture forgets the pack.
  mine.view.document.selectAll();
  mine.view.canvasCommand(7);
  EXPECT_FALSE(packClipboardNote().active);
}

}  // namespace
}  // namespace klu::sprite::testing
