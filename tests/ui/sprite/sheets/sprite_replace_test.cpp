/*
 * Drives a sprite pane and a project session together to check how a picture handed to the pane
 * takes the place of hero.png. A picture of the same size goes straight into the session, while
 * one of another size first opens a sheet that offers scaling or keeping its size. The session's
 * file and the pane's document are separate copies, so a change made in the session shows in the
 * document after the next frame, and most checks draw one first. Undoing a replacement goes
 * through the project's history and leaves the document's own undo stack alone. The last two cases
 * cover a replace request that waits for unsaved edits, and the removal of a reference layer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/ui/sprite/sprite_test_support.h"
#include "tests/ui/sprite/sprite_view_fixture.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_sprite.h"

namespace klu::sprite::testing {
namespace {

// Colours are written red, green, blue, alpha from the high byte down, so 0xFF0000FF is opaque
// red. The sides are widened to size_t before the multiplication, which keeps it out of int range.
std::vector<uint32_t> filled(int w, int h, uint32_t colour) { return std::vector<uint32_t>(size_t(w) * size_t(h), colour); }

class Replace : public ::testing::Test {
 protected:
  // The file goes into the session before the view is pointed at it, and the same bytes are then
  // loaded, so document and file agree at the start. The closing frame lays out the elements that
  // later clicks look up by name.
  void SetUp() override {
    original = pngOf(filled(16, 16, 0x3366CCFFu), 16, 16);
    session.putFile("hero.png", original);
    session.putText("main.py", "a = 1\nhero = Sprite('hero', x=2)\n");
    session.putText("lib/other.py", "Sprite('hero')\n");
    pane.view.setProject(&session);
    pane.view.setFile("hero.png");
    pane.view.loadImage(original.data(), original.size(), nullptr, 0);
    pane.frame();
  }
  // The pending request lives outside the fixture, so one left behind would reach the next test's
  // pane.
  void TearDown() override { requestReplace(""); }
  // Decodes what the session holds now, not what the pane shows. A missing or unreadable file
  // gives an empty vector and may leave w and h unset, so callers start them at 0.
  std::vector<uint32_t> fileCells(int* w, int* h) {
    std::shared_ptr<std::vector<uint32_t>> p;
    const std::vector<uint8_t>* bytes = session.fileBytes("hero.png");
    if (!bytes || !decodePng(bytes->data(), int(bytes->size()), p, w, h)) return {};
    return *p;
  }
  // A drawn text of the sheet that starts so (long lines are shortened with "…").
  bool hasText(const std::string& start) {
    // Draws a fresh frame, so the text reflects clicks made just before. rfind with position 0 can
    // match at the start only, which makes it a prefix check.
    for (const std::string& t : texts(pane.frame(), 40))
      if (t.rfind(start, 0) == 0) return true;
    return false;
  }
  game::Session session;
  std::vector<uint8_t> original;
  // Declared after the session so that it is destroyed first, since its view was given a pointer
  // to that session.
  PaneDriver pane;
};

TEST_F(Replace, APictureOfTheSameSizeReplacesAtOnceAndTheNoteUndoesIt) {
  const std::vector<uint8_t> mine = pngOf(filled(16, 16, 0xFF0000FFu), 16, 16);
  // The path is cut to its last part for the note, and 1 is the answer for a picture that was
  // taken.
  EXPECT_EQ(pane.view.takePictureFile("/home/me/mine.png", mine.data(), mine.size()), 1);
  EXPECT_FALSE(pane.view.replaceSheet.open);
  int w = 0, h = 0;
  EXPECT_EQ(fileCells(&w, &h), filled(16, 16, 0xFF0000FFu));
  EXPECT_EQ(pane.view.note.text, "hero.png replaced with mine.png");
  pane.frame();
  // The open picture follows its file without counting as an edit to save.
  EXPECT_EQ(pane.pixels(), filled(16, 16, 0xFF0000FFu));
  EXPECT_TRUE(pane.view.document.history.undoStack.empty());
  // The button belongs to the note and restores the file byte for byte, not just an equal picture.
  // The note goes with it.
  ASSERT_TRUE(pane.click("sprite.swap.undo"));
  EXPECT_EQ(*session.fileBytes("hero.png"), original);
  EXPECT_EQ(pane.pixels(), filled(16, 16, 0x3366CCFFu));
  EXPECT_TRUE(pane.view.note.text.empty());
  EXPECT_EQ(elementNamed(pane.view, "sprite.swap.note"), nullptr);
}

TEST_F(Replace, AnUndoElsewhereInTheProjectReachesTheOpenPicture) {
  pane.view.takePicture("mine.png", filled(16, 16, 0xFF0000FFu), 16, 16);
  pane.frame();
  ASSERT_EQ(pane.pixels(), filled(16, 16, 0xFF0000FFu));
  // Kept to show that following the file changes the pixels inside the same document and does not
  // count as a new one.
  const int32_t generation = pane.view.document.generation;
  ASSERT_TRUE(session.assets()->undo());  // as the files pane's Undo does
  pane.frame();
  EXPECT_EQ(pane.pixels(), filled(16, 16, 0x3366CCFFu));
  EXPECT_EQ(pane.view.document.generation, generation);
  // Bytes the editor itself handed the shell change nothing on screen, even
  // when an edit came in before the pane saw them come back.
  pane.view.document.selectAll();
  pane.view.document.deleteSelection();
  KLUView handle{&pane.view, 0};
  // The first call passes no buffer and returns the length needed. The second fills a buffer of
  // that length.
  std::vector<uint8_t> saved(klu_view_image_png(&handle, nullptr, 0));
  klu_view_image_png(&handle, reinterpret_cast<char*>(saved.data()), unsigned(saved.size()));
  session.putFile("hero.png", saved);
  // This edit comes after the save but before the frame that notices the saved bytes. If the pane
  // reloaded them there, the fill and its undo step would be lost.
  pane.view.document.clearSelection();
  pane.view.document.selectAll();
  pane.view.document.fillSelection();
  const std::vector<uint32_t> edited = pane.pixels();
  pane.frame();
  EXPECT_EQ(pane.pixels(), edited);
  EXPECT_FALSE(pane.view.document.history.undoStack.empty());
  // Bytes that are no picture leave the document as it is.
  session.putText("hero.png", "not a png");
  pane.frame();
  EXPECT_EQ(pane.pixels(), edited);
}

TEST_F(Replace, TheNoteLosesItsUndoOnceAnotherChangeCameIn) {
  pane.view.takePicture("mine.png", filled(16, 16, 0xFF0000FFu), 16, 16);
  pane.frame();
  EXPECT_NE(elementNamed(pane.view, "sprite.swap.undo"), nullptr);
  // The duplicate becomes the newest project change, so an Undo on the note would no longer stand
  // for the replacement. The note stays and loses its button.
  ASSERT_NE(session.assets()->duplicate("main.py"), "");
  // The duplicate went to the session and not through the view, so a new layout is asked for by
  // hand.
  pane.view.relayout = 1;
  pane.frame();
  EXPECT_NE(elementNamed(pane.view, "sprite.swap.note"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "sprite.swap.undo"), nullptr);
}

TEST_F(Replace, AnotherSizeOpensTheSheetWithScaleToFitChosen) {
  // 32 × 32 against the file's 16 × 16 opens the sheet instead of replacing. The preview is 16
  // wide while Scale to Fit is chosen and 32 once Keep Size is.
  pane.view.takePicture("big.png", filled(32, 32, 0x00FF00FFu), 32, 32);
  const ReplaceSheet& s = pane.view.replaceSheet;
  ASSERT_TRUE(s.open);
  EXPECT_EQ(s.fileWidth, 16);
  EXPECT_EQ(s.previewWidth, 16);
  EXPECT_FALSE(s.keepSize);
  EXPECT_FALSE(s.cutInCells);
  EXPECT_TRUE(hasText("Replace hero.png"));
  EXPECT_TRUE(hasText("The name stays: Sprite(\"hero\") in main.py draws your picture."));
  EXPECT_TRUE(hasText("Scale to Fit: made 16 × 16, nearest neighbour"));
  ASSERT_TRUE(pane.click("sprite.replace.keep"));
  EXPECT_TRUE(pane.view.replaceSheet.keepSize);
  EXPECT_EQ(pane.view.replaceSheet.previewWidth, 32);
  EXPECT_TRUE(hasText("Keep Size: hero.png becomes 32 × 32"));
  ASSERT_TRUE(pane.click("sprite.replace.apply"));
  EXPECT_FALSE(pane.view.replaceSheet.open);
  int w = 0, h = 0;
  // The cells themselves are dropped here, as the call is made for the decoded size.
  fileCells(&w, &h);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(pane.view.document.width, 32);
  EXPECT_EQ(pane.view.note.text, "hero.png replaced with big.png");
}

TEST_F(Replace, KeepSizeWarnsWhenTheCodeCutsTheFileInCells) {
  // The grid flag in the metadata beside the picture is what sets cutInCells. The warning waits
  // for Keep Size, because scaling leaves the file at 16 × 16 and its cells where they were.
  session.putText("hero.meta.json", R"({"gridEnabled":true})");
  pane.view.takePicture("big.png", filled(32, 32, 0x00FF00FFu), 32, 32);
  ASSERT_TRUE(pane.view.replaceSheet.cutInCells);
  EXPECT_FALSE(hasText("The code cuts hero.png in cells"));
  pane.click("sprite.replace.keep");
  EXPECT_TRUE(hasText("The code cuts hero.png in cells"));
}

TEST_F(Replace, EscapeAndCancelLeaveTheFileAndReturnReplaces) {
  struct Case {
    const char* what;
    bool focusCancel;
    int key;
    bool replaced;
  };
  const Case cases[] = {{"escape", false, kKeyEscape, false},
                        {"return on cancel", true, kKeyReturn, false},
                        {"return", false, kKeyReturn, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One fixture serves the three cases, so the file and the open picture go back to 16 × 16
    // first. Otherwise a picture of 32 × 32 could match the size left by an earlier case and skip
    // the sheet.
    session.putFile("hero.png", original);
    pane.view.fileChanged(original, nullptr);
    pane.view.takePicture("big.png", filled(32, 32, 0x00FF00FFu), 32, 32);
    pane.frame();
    // Focus is set by element id, which exists only after the frame above has laid out the sheet.
    if (c.focusCancel) pane.view.focusId = elementNamed(pane.view, "sprite.replace.cancel")->id;
    pane.key(c.key);
    pane.frame();
    EXPECT_FALSE(pane.view.replaceSheet.open);
    // True when the bytes changed, so one comparison covers both the kept and the replaced file.
    EXPECT_EQ(*session.fileBytes("hero.png") != original, c.replaced);
  }
}

TEST_F(Replace, WhatThePictureEntriesTake) {
  KLUView handle{&pane.view, 0};
  // Begins like a GIF but holds no picture. The answer 2 asks the caller to decode it and come
  // back with pixels, 1 means taken and 0 refused.
  const std::vector<uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  // Holds 16 × 16 pixels of four bytes, 1024 in total. A row 4097 wide would need 16388, so that
  // case relies on the width being refused before the pixels are read.
  const std::vector<uint8_t> rgba(4 * 16 * 16, 0xFF);
  struct Case {
    const char* what;
    int answer;
    int expected;
  };
  // The calls run while this table is built, from top to bottom, and all work on the same view.
  // The loop below only compares the answers.
  const Case cases[] = {
      {"a picture to decode", klu_view_image_place_png(&handle, "/x/shot.gif", junk.data(), int(junk.size())), 2},
      {"no known kind", klu_view_image_place_png(&handle, "shot", junk.data(), int(junk.size())), 2},
      {"a sound", klu_view_image_place_png(&handle, "beep.wav", junk.data(), int(junk.size())), 0},
      {"no bytes", klu_view_image_place_png(&handle, "a.png", nullptr, 4), 0},
      {"too wide", klu_view_image_place_pixels(&handle, "a.png", rgba.data(), 4097, 1), 0},
      {"no height", klu_view_image_place_pixels(&handle, "a.png", rgba.data(), 16, 0), 0},
      {"decoded pixels", klu_view_image_place_pixels(&handle, "/x/shot.gif", rgba.data(), 16, 16), 1},
      {"no view", klu_view_image_place_pixels(nullptr, "a.png", rgba.data(), 16, 16), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.answer, c.expected);
  }
  // The single accepted call left its note, and the refused call after it did not overwrite it.
  EXPECT_EQ(pane.view.note.text, "hero.png replaced with shot.gif");
}

TEST_F(Replace, TheFilesPaneRequestWaitsUntilThePaneShowsTheFile) {
  requestReplace("hero.png");
  pane.view.document.clearSelection();
  pane.view.document.selectAll();
  pane.view.document.deleteSelection();  // an unsaved edit: the pane no longer shows the file
  pane.frame();
  EXPECT_EQ(pendingReplace(), "hero.png");
  EXPECT_NE(pane.frame()->shellRequestKind, 1);
  // Command 0 undoes the deletion, so the document matches the file again. The next frame uses the
  // request up and passes it to the shell as a request for an image.
  pane.view.canvasCommand(0);
  const KLUFrame* f = pane.frame();
  EXPECT_TRUE(pendingReplace().empty());
  EXPECT_EQ(f->shellRequestKind, 1);
  EXPECT_STREQ(f->shellRequestText, "image");
}

TEST_F(Replace, RemovingTheReferenceCountsTheCellsLeftEmpty) {
  struct Case {
    const char* what;
    // With cells 16 wide, x 3 falls in the left cell and x 20 in the right one.
    std::vector<std::pair<int, int>> drawn;  // pixels drawn over the reference
    const char* note;
  };
  const Case cases[] = {
      {"nothing drawn", {}, "Reference removed · 2 cells are empty in the game now"},
      {"one cell drawn", {{3, 3}}, "Reference removed · 1 cell is empty in the game now"},
      {"both drawn", {{3, 3}, {20, 3}}, "Reference removed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A sheet of 32 × 16 in cells of 16 × 16 has two cells. The note counts those with nothing
    // drawn over the reference: 2, then 1, then none, where the count is left out.
    const std::vector<uint8_t> sheet = pngOf(filled(32, 16, 0x3366CCFFu), 32, 16);
    // Loading again gives each case a picture without the layers and strokes of the case before.
    pane.view.loadImage(sheet.data(), sheet.size(), nullptr, 0);
    ASSERT_TRUE(pane.view.document.makeReference(16, 16));
    pane.view.selectTool(kToolPencil);
    pane.frame();
    ASSERT_NE(elementNamed(pane.view, "sprite.reference.caption"), nullptr);
    for (const auto& [x, y] : c.drawn) pane.drag({{x, y}});
    ASSERT_TRUE(pane.click("sprite.reference.remove"));
    EXPECT_EQ(pane.view.document.referenceLayerIndex(), -1);
    EXPECT_EQ(pane.view.note.text, c.note);
    pane.frame();
    EXPECT_EQ(elementNamed(pane.view, "sprite.reference.caption"), nullptr);
    EXPECT_EQ(elementNamed(pane.view, "sprite.swap.undo"), nullptr);  // the editor's Undo takes it back
    // Removing the reference is an edit of the document, so the canvas undo brings the layer back.
    // Its index is -1 while there is none.
    pane.view.canvasCommand(0);
    EXPECT_GE(pane.view.document.referenceLayerIndex(), 0);
  }
}

}  // namespace
}  // namespace klu::sprite::testing
