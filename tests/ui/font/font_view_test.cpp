// The font editor pane: pixel strokes on the selected glyph as one undo
// step, a cancelled stroke, tools and arrow keys, the character chips, the
// steppers, the size menu, the Try it text, the status line, the layout's
// elements and the shell's font functions.
#include "ui/font/font_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/ui/sprite/sprite_view_fixture.h"
#include "tests/ui/test_support/canvas_event.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/editors/klu_font.h"
#include "ui/c_interface/editors/klu_sprite.h"
#include "ui/c_interface/klu_views.h"

namespace klu::font {
namespace {

using sprite::testing::elementNamed;

// An 8 x 8 atlas: 'A' at (1, 1) of 5 x 5, 'B' at (1, 6)... kept inside the
// atlas, and a space.
constexpr const char* kFont =
    R"({"name":"pixel","lineHeight":7,"baseline":6,"size":8,"atlasWidth":16,"atlasHeight":8,)"
    R"("glyphs":{"65":{"x":1,"y":1,"w":5,"h":5,"xoff":0,"yoff":1,"advance":6},)"
    R"("66":{"x":8,"y":1,"w":5,"h":5,"xoff":0,"yoff":1,"advance":6},)"
    R"("32":{"x":0,"y":0,"w":0,"h":0,"xoff":0,"yoff":0,"advance":3}}})";

// Drives the pane both directly and through the C functions. The handle points at the same view,
// so a stroke made by events can be undone through the shell's calls and checked in the document.
struct Pane {
  FontView view;
  KLUView handle{&view, 0};
  double clock = 0;

  // The font is loaded without a source font or any other optional data, which is why the size
  // menu and the character chips turn out disabled in the tests below. The closing frame lays out
  // the elements that clicks need.
  Pane() {
    view.attach(9, nullptr);
    view.setSystemDark(0);
    view.setSize(900, 640);
    EXPECT_EQ(klu_view_font_load(&handle, kFont, int(std::strlen(kFont)), nullptr, 0, nullptr, 0, nullptr), 1);
    frame();
  }
  const KLUFrame* frame() {
    // Each frame is a sixtieth of a second later than the last, so time moves forward as it would
    // on screen.
    clock += 1.0 / 60;
    return view.frame(clock);
  }
  // The position is an atlas pixel; the helper turns it into a point of the view at the current
  // zoom and offset.
  void send(int32_t type, int x, int y) {
    const KLUEvent e = test::canvasEvent(view, type, x, y);
    view.handleEvent(&e);
  }
  // The first point presses and the others drag. With release false the stroke stays open, so a
  // test can look at it or cancel it. The list must not be empty, as the release reads its last
  // point.
  void drag(const std::vector<std::pair<int, int>>& points, bool release = true) {
    for (size_t i = 0; i < points.size(); ++i)
      send(i == 0 ? kEventPointerDown : kEventPointerDrag, points[i].first, points[i].second);
    if (release) send(kEventPointerUp, points.back().first, points.back().second);
  }
  bool key(int32_t code, int character = 0, uint32_t modifiers = 0) {
    KLUEvent e{};
    e.type = kEventKeyDown;
    e.keyCode = code;
    e.character = character;
    e.modifiers = modifiers;
    return view.handleEvent(&e);
  }
  // Answers false when the element was not clicked. The frame afterwards renews the layout, so the
  // next lookup sees the edit.
  bool click(const char* id) {
    if (!test::clickElement(view, id)) return false;
    frame();
    return true;
  }
  // Lists the pixels whose low byte, the alpha, is not zero. They come row by row from the top,
  // whatever way the stroke went, so expected lists must be in that order too.
  std::vector<std::pair<int, int>> painted() const {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < view.document.imageHeight; ++y)
      for (int x = 0; x < view.document.imageWidth; ++x)
        if (view.document.pixel(x, y) & 255) out.push_back({x, y});
    return out;
  }
};

using Points = std::vector<std::pair<int, int>>;

TEST(FontView, AStrokeIsOneUndoStepOfBresenhamPixels) {
  Pane p;
  ASSERT_EQ(p.view.selectedCodePoint, 65u);
  ASSERT_GT(p.view.zoom, 0);
  const int32_t revision = p.view.document.revision;
  // From (1, 1) to (4, 2) the line rises one row over three columns: 1.33 at column 2 rounds to
  // row 1 and 1.67 at column 3 rounds to row 2. Two events thus fill four pixels without a gap.
  p.drag({{1, 1}, {4, 2}}, false);
  EXPECT_EQ(klu_view_editing(&p.handle), 1);
  EXPECT_EQ(p.view.document.revision, revision);  // painted live, not yet an edit
  p.send(kEventPointerUp, 4, 2);
  EXPECT_EQ(klu_view_editing(&p.handle), 0);
  EXPECT_EQ(p.painted(), (Points{{1, 1}, {2, 1}, {3, 2}, {4, 2}}));
  EXPECT_NE(klu_view_generation(&p.handle), revision);
  EXPECT_EQ(p.view.document.undoStack.size(), 1u);
  // Command 0 undoes, and one call clears all four pixels because the stroke was stored as one
  // step.
  EXPECT_EQ(klu_view_canvas_command(&p.handle, 0), 1);
  EXPECT_TRUE(p.painted().empty());
  EXPECT_EQ(klu_view_canvas_command(&p.handle, 5), 0);
  EXPECT_EQ(klu_view_canvas_command(&p.handle, 21), 1);
}

// The edit state reads as bits: 1 when there is something to undo, 2 when there is something to
// redo. Action 0 undoes and 1 redoes; each answers 1 only if it changed something, and 2 is no
// action here.
TEST(FontView, TheShellsUndoAndRedoAnswerWhatTheStacksHold) {
  Pane p;
  EXPECT_EQ(klu_view_edit_state(&p.handle), 0);
  EXPECT_EQ(klu_view_edit_action(&p.handle, 0), 0);
  p.drag({{1, 1}, {2, 1}}, false);
  p.send(kEventPointerUp, 2, 1);
  EXPECT_EQ(klu_view_edit_state(&p.handle), 1);
  EXPECT_EQ(klu_view_edit_action(&p.handle, 2), 0);
  EXPECT_EQ(klu_view_edit_action(&p.handle, 0), 1);
  EXPECT_TRUE(p.painted().empty());
  EXPECT_EQ(klu_view_edit_state(&p.handle), 2);
  // The undo stack is empty now, so a second undo is refused and the step waiting for redo is
  // kept, as the next call shows.
  EXPECT_EQ(klu_view_edit_action(&p.handle, 0), 0);
  EXPECT_EQ(klu_view_edit_action(&p.handle, 1), 1);
  EXPECT_EQ(p.painted(), (Points{{1, 1}, {2, 1}}));
  EXPECT_EQ(klu_view_edit_state(&p.handle), 1);
}

TEST(FontView, PixelsOutsideTheGlyphAndACancelledStrokeLeaveNothing) {
  Pane p;
  // A's box covers columns 1 to 5, so column 0 lies outside it. The stroke changes no pixel and
  // therefore leaves no undo step behind.
  p.drag({{0, 0}, {0, 7}});  // left of the box
  EXPECT_TRUE(p.painted().empty());
  EXPECT_TRUE(p.view.document.undoStack.empty());
  // Columns 2 to 5 are inside the box, whose last column is 5, so four pixels show before the
  // cancel takes them back.
  p.drag({{2, 2}, {5, 2}}, false);
  EXPECT_EQ(p.painted().size(), 4u);
  p.send(kEventPointerCancel, 5, 2);
  EXPECT_TRUE(p.painted().empty());
  EXPECT_TRUE(p.view.document.undoStack.empty());
}

// A stroke keeps one change for each pixel, with the colour from before the stroke. If the eraser
// had taken the pencil's colour as the old one, undo would paint a pixel that was empty to begin
// with.
TEST(FontView, PencilThenEraserOnOnePixelKeepsTheOldColour) {
  Pane p;
  p.drag({{3, 3}}, false);
  // The tool may change while the button is down; the stroke goes on with the new one.
  p.key(kKeyCharacter, 'e');
  EXPECT_TRUE(p.view.eraser);
  p.send(kEventPointerDrag, 3, 3);
  ASSERT_EQ(p.view.stroke.changes.size(), 1u);
  EXPECT_EQ(p.view.stroke.changes[0].oldColour, 0u);
  EXPECT_EQ(p.view.stroke.changes[0].newColour, 0u);
  p.send(kEventPointerUp, 3, 3);
  EXPECT_TRUE(p.painted().empty());
  EXPECT_EQ(p.view.document.undoStack.size(), 1u);  // still one step, as the stroke was made
}

TEST(FontView, ToolKeysAndUndoDuringAStroke) {
  Pane p;
  p.key(kKeyCharacter, 'e');
  EXPECT_TRUE(p.view.eraser);
  p.key(kKeyCharacter, 'P');  // a capital P is not the pencil
  EXPECT_TRUE(p.view.eraser);
  p.key(kKeyCharacter, 'p');
  EXPECT_FALSE(p.view.eraser);
  p.drag({{1, 1}});
  p.drag({{2, 2}}, false);
  p.key(kKeyCharacter, 'z', kModPrimary);  // drops the stroke, then undoes the first
  EXPECT_FALSE(p.view.stroke.active);
  EXPECT_TRUE(p.painted().empty());
  // Redo brings back only the first stroke. The open one was dropped before it became an undo
  // step, so there is nothing of it to restore.
  p.key(kKeyCharacter, 'Z', kModPrimary | kModShift);
  EXPECT_EQ(p.painted(), (Points{{1, 1}}));
}

TEST(FontView, ArrowKeysWalkTheGridAndStopAtItsEnds) {
  Pane p;
  // The grid runs by code point, not by the file's order: the space comes first here although the
  // file lists it last. The selection starts on 65, in the middle.
  ASSERT_EQ(p.view.gridCodePoints, (std::vector<uint32_t>{32, 65, 66}));
  p.key(kKeyRight);
  EXPECT_EQ(p.view.selectedCodePoint, 66u);
  p.frame();
  p.key(kKeyRight);
  EXPECT_EQ(p.view.selectedCodePoint, 66u);
  // No frame lies between these two presses, so the selection has to move with the event itself
  // and not with the next layout.
  p.key(kKeyLeft);
  p.key(kKeyLeft);
  EXPECT_EQ(p.view.selectedCodePoint, 32u);
  p.key(kKeyDown);  // one row only
  EXPECT_EQ(p.view.selectedCodePoint, 32u);
  ASSERT_TRUE(p.click("font.glyph.66"));
  EXPECT_EQ(p.view.selectedCodePoint, 66u);
  EXPECT_TRUE(elementNamed(p.view, "font.glyph.66")->flags & kElementSelected);
  // A space has nothing to show as a label, so it is given by name.
  EXPECT_STREQ(p.view.elements.text(elementNamed(p.view, "font.glyph.32")->label), "Space");
}

TEST(FontView, StepperButtonsEditTheMetrics) {
  Pane p;
  // The steppers move by one: the advance from 6 to 7, the line height from 7 to 6.
  ASSERT_TRUE(p.click("font.advance.up"));
  EXPECT_EQ(p.view.document.glyphs.at(65).advance, 7);
  ASSERT_TRUE(p.click("font.line-height.down"));
  EXPECT_EQ(p.view.document.lineHeight, 6);
  // The accessibility decrease on an up button lowers the value.
  const Element* up = elementNamed(p.view, "font.top.up");
  ASSERT_NE(up, nullptr);
  // The top stepper edits the glyph's yoff, which goes from 1 to 0 although the element is the up
  // button.
  p.view.onAction(*up, 64);
  EXPECT_EQ(p.view.document.glyphs.at(65).yoff, 0);
  // The line height is 6 here, so five clicks reach the lower limit of 1 and the other five change
  // nothing.
  for (int i = 0; i < 10; ++i) p.click("font.line-height.down");
  EXPECT_EQ(p.view.document.lineHeight, 1);
  // A step that keeps the value records nothing.
  const size_t steps = p.view.document.undoStack.size();
  p.click("font.line-height.down");
  EXPECT_EQ(p.view.document.undoStack.size(), steps);
}

// Element rectangles of the panel are in the panel's own scrolled content, while events are in
// view coordinates. The test sends a press by hand to check that the view adds the scroll itself
// when it looks for the element.
TEST(FontView, ThePanelsButtonsAreHitWhereTheScrolledPanelShowsThem) {
  Pane p;
  p.view.setSize(900, 300);  // the panel is taller than the view
  p.frame();
  ASSERT_GT(p.view.contentHeight, p.view.height);
  const Element* up = elementNamed(p.view, "font.advance.up");
  ASSERT_NE(up, nullptr);
  ASSERT_GT(up->rect.bottom, p.view.height);  // below the view until scrolled
  // Places the button about 150 units below the top of a 300 unit view, well inside what is shown.
  p.view.scrollTo(up->rect.top - 150);
  p.frame();
  const float scroll = p.view.scrollY;
  ASSERT_GT(scroll, 0);
  up = elementNamed(p.view, "font.advance.up");
  KLUEvent e{};
  e.type = kEventPointerDown;
  e.x = (up->rect.left + up->rect.right) / 2;
  // Only y is moved by the scroll, as the panel scrolls vertically. Without the subtraction the
  // press would land below the button.
  e.y = (up->rect.top + up->rect.bottom) / 2 - scroll;
  e.clickCount = 1;
  p.view.handleEvent(&e);
  e.type = kEventPointerUp;
  p.view.handleEvent(&e);
  EXPECT_EQ(p.view.document.glyphs.at(65).advance, 7);
  // The glyph grid on the left does not move with the panel.
  ASSERT_TRUE(p.click("font.glyph.66"));
  EXPECT_EQ(p.view.selectedCodePoint, 66u);
}

TEST(FontView, CharacterChipsWithoutASourceAreDisabledAndTheLastSetStays) {
  Pane p;
  EXPECT_TRUE(elementNamed(p.view, "font.characters.ascii")->flags & kElementDisabled);
  EXPECT_TRUE(elementNamed(p.view, "font.size")->flags & kElementDisabled);
  EXPECT_TRUE(elementNamed(p.view, "font.smooth")->flags & kElementDisabled);
  const Element* ascii = elementNamed(p.view, "font.characters.ascii");
  // Calling the action directly goes past the disabled flag, so this checks the rule in the action
  // itself: ascii is the only set, and switching it off would leave the font without characters.
  p.view.onAction(*ascii, 1);
  EXPECT_EQ(p.view.document.characters, (std::vector<std::string>{"ascii"}));
  // Toggling a set in: the names go sorted and joined to the rebuild.
  p.view.document.characters = {"latin_extended", "ascii"};
  p.view.onAction(*elementNamed(p.view, "font.characters.from_scripts"), 1);
  EXPECT_EQ(p.view.document.charactersText(), "ascii,from_scripts,latin_extended");
}

TEST(FontView, SizeMenuTryItAndStatus) {
  Pane p;
  p.view.onMenuCommand(0);
  // Command 15 is one past the command that picks 32 and leaves the size alone.
  p.view.onMenuCommand(15);
  EXPECT_EQ(p.view.document.size, 8);
  p.view.onMenuCommand(14);
  EXPECT_EQ(p.view.document.size, 32);
  ASSERT_TRUE(p.click("font.try"));
  // With 2 the text does not reach the sample; with 0 it replaces the sample, even when it is
  // empty.
  p.view.onTextInput("HELLO", 2);
  EXPECT_EQ(p.view.sampleText, "SCORE 004200 · Game Over!");
  p.view.onTextInput("", 0);
  EXPECT_EQ(p.view.sampleText, "");
  // The space counts as a glyph though it has no pixels.
  EXPECT_NE(p.view.statusText().find("3 glyphs"), std::string::npos);
  EXPECT_NE(p.view.statusText().find("16 × 8 atlas"), std::string::npos);
}

TEST(FontView, TheShellsFunctionsAnswerOnlyTheFontEditor) {
  Pane p;
  // The name is what the code example on the pane puts in its font argument, so the example has to
  // follow it after a frame.
  klu_view_set_document_name(&p.handle, "pixel");
  p.frame();
  bool codeShown = false;
  for (const FontTextRun& r : p.view.textRuns) codeShown = codeShown || r.text == "Text(\"Score: 0\", font=\"pixel\")";
  EXPECT_TRUE(codeShown);
  // A null buffer of size 0 asks only how many bytes there are.
  const unsigned jsonSize = klu_view_font_json(&p.handle, nullptr, 0);
  ASSERT_GT(jsonSize, 0u);
  EXPECT_GT(klu_view_font_atlas_png(&p.handle, nullptr, 0), 0u);
  // The font came without a source, so the size is 0 and the texts are empty strings, not null
  // pointers.
  EXPECT_EQ(klu_view_font_source(&p.handle, nullptr, 0), 0u);
  EXPECT_STREQ(klu_view_font_source_name(&p.handle), "");
  EXPECT_STREQ(klu_view_font_source_type(&p.handle), "");
  EXPECT_EQ(klu_view_choose_font_file(&p.handle, "x.ttf", reinterpret_cast<const uint8_t*>("nope"), 4), 0);
  // The length is in bytes: the accented letter takes two in UTF-8, which makes 11 for ten
  // characters.
  klu_view_set_script(&p.handle, "main.py", "print('é')", 11);
  EXPECT_EQ(p.view.document.scriptTexts.size(), 1u);
  // Null text removes the script of that name instead of keeping an empty one.
  klu_view_set_script(&p.handle, "main.py", nullptr, 0);
  EXPECT_TRUE(p.view.document.scriptTexts.empty());
  // A handle without a view and a null handle are both answered with the empty result, so the
  // shell can ask whatever pane it has.
  KLUView none{nullptr, 0};
  EXPECT_EQ(klu_view_font_json(&none, nullptr, 0), 0u);
  EXPECT_STREQ(klu_view_font_source_name(nullptr), "");
  EXPECT_STREQ(klu_view_font_source_type(nullptr), "");
  EXPECT_EQ(klu_view_font_load(nullptr, kFont, 3, nullptr, 0, nullptr, 0, nullptr), 0);
}

// The boxes come from the file and cannot be taken as sizes to allocate. 270000 squared is about
// 73 billion pixels, and 2000000000 plus 2000000000 does not fit in a signed 32-bit integer, so
// both the size and the sum of position and width have to be limited.
TEST(FontView, GlyphBoxesAFileClaimsTooLargeKeepTheGridSmallAndItsMiddleShown) {
  // One box wider than any atlas, one far outside it, and one small glyph.
  static const char kHuge[] =
      R"({"lineHeight":10,"baseline":8,"glyphs":{)"
      R"("65":{"x":0,"y":0,"w":270000,"h":270000,"advance":3},)"
      R"("66":{"x":2000000000,"y":2000000000,"w":2000000000,"h":5,"advance":3},)"
      R"("67":{"x":0,"y":0,"w":2,"h":2,"advance":3}}})";
  FontView view;
  KLUView handle{&view, 0};
  view.attach(9, nullptr);
  view.setSize(900, 640);
  ASSERT_EQ(klu_view_font_load(&handle, kHuge, int(std::strlen(kHuge)), nullptr, 0, nullptr, 0, nullptr), 1);
  view.frame(1.0 / 60);
  // All three glyphs stay in the grid; only the size of their cells is held down.
  ASSERT_EQ(view.gridCodePoints.size(), 3u);
  EXPECT_LE(view.gridCell, 128);
  // The image is made here directly, so its limits are checked even if the frame did not need it.
  view.refreshGridImage();
  EXPECT_LE(size_t(view.gridImage.width) * size_t(view.gridImage.height), size_t(16) * 1024 * 1024);
  // The stored pixels must match the limited size, or drawing would read past their end.
  EXPECT_EQ(view.gridImage.pixels.size(), size_t(view.gridImage.width) * size_t(view.gridImage.height));
}

}  // namespace
}  // namespace klu::font
