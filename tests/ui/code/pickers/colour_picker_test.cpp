// The colour picker as a person uses it: a click on a swatch opens the card
// over the literal, a palette colour rewrites the literal, further choices
// merge into one undo step, Escape puts the text back, Return keeps it, the
// keyboard walks the swatches, the opacity slider writes the fourth number
// and "Custom…" asks the shell for its colour dialog.
#include <gtest/gtest.h>

#include <string>

#include "project/settings/palettes.h"
#include "tests/ui/code/assets/asset_project.h"
#include "ui/c_interface/editors/klu_code_view.h"

namespace klu::code {
namespace {

// Drives a code view with pointer and key events and checks both the text and the elements it
// exposes. Each step follows the same path: a frame lays out the elements, an element is found by
// id, events go to its centre, and another frame shows the outcome. The project's settings name
// the kelto16 palette, and expected tuples are built from that palette instead of being written
// out. Literals are addressed as code.colour.line.column, where the column is that of the
// parenthesis or of the word Color.
struct Picking : ::testing::Test {
  testing::AssetProject project;
  testing::ViewFixture f;
  // Bound to the view inside f, so f has to be declared first.
  CodeView& v = f.view;
  Picking() {
    // The settings are stored before the view receives the project, so the palette choice is there
    // from the start.
    project.session.putFile("settings.keltoproj", testing::bytesOf(R"({"defaultPalette":"kelto16"})"));
    v.setProject(&project.session);
  }
  // The flag is set through a free function and outlives the view, so it is reset here to keep one
  // test from changing the next.
  ~Picking() override { setColourDialogAvailable(false); }

  const KLUFrame* frame() { return v.frame(v.now + 0.016); }
  // The pointer leads into the view's element list, which changes from frame to frame; look the id
  // up again, or copy the rect, before drawing more.
  const Element* element(const std::string& id) {
    for (const Element& e : v.elements)
      if (v.elements.text(e.idText) == id) return &e;
    return nullptr;
  }
  // Draws first so that the rects match the current text. A missing element gives false, which
  // lets a test stop at the click that failed.
  bool click(const std::string& id) {
    frame();
    const Element* e = element(id);
    if (!e) return false;
    const float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    return clickAt(x, y);
  }
  bool clickAt(float x, float y) {
    KLUEvent down = testing::pointer(kEventPointerDown, x, y), up = testing::pointer(kEventPointerUp, x, y);
    v.handleEvent(&down);
    v.handleEvent(&up);
    frame();
    return true;
  }
  void press(int key, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e = testing::key(key, modifiers, character);
    v.handleEvent(&e);
    frame();
  }
  // A missing element gives an empty string, so a comparison fails instead of the test crashing.
  std::string label(const std::string& id) {
    const Element* e = element(id);
    return e ? std::string(v.elements.text(e->label)) : "";
  }
  std::string value(const std::string& id) {
    const Element* e = element(id);
    return e ? std::string(v.elements.text(e->valueText)) : "";
  }
  // The index must lie within the palette; nothing checks it here.
  uint32_t kelto(int index) { return findPalette("kelto16")->colours[index]; }
  std::string tupleOf(int index, const char* alpha = "") { return formatColourTuple(kelto(index), alpha); }
};

TEST_F(Picking, AClickOnTheSwatchOpensTheCardAndAPaletteColourRewritesTheLiteral) {
  v.setText("r = Rect(8, 8, fill=(0.45, 0.7, 1.0))\n");
  ASSERT_TRUE(click("code.colour.0.20"));
  ASSERT_NE(element("code.colour"), nullptr) << "the card shows";
  EXPECT_EQ(label("code.colour"), "Colour");
  EXPECT_EQ(label("code.colour.palette.12"), "ember");
  // The card shows the colour after rounding to bytes: 0.45 * 255 is 114.75, stored as 115 (0x73)
  // and shown as 0.451. The script keeps its 0.45 until a swatch is picked.
  EXPECT_EQ(value("code.colour"), "(0.451, 0.698, 1) \xC2\xB7 #73B2FF");
  EXPECT_TRUE(testing::drawsText(*frame(), "Palette \xC2\xB7 " + std::string(findPalette("kelto16")->name)));
  ASSERT_TRUE(click("code.colour.palette.12"));
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=" + tupleOf(12) + ")\n");
  // A colour that belongs to the palette is shown by name in place of its hex code.
  EXPECT_EQ(value("code.colour"), tupleOf(12) + " \xC2\xB7 ember");
  EXPECT_TRUE(testing::drawsText(*frame(), "ember"));
  ASSERT_TRUE(click("code.colour.palette.9"));
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=" + tupleOf(9) + ")\n");
  EXPECT_NE(element("code.colour.palette.9")->flags & kElementSelected, 0u);
  press(kKeyReturn);
  EXPECT_EQ(element("code.colour"), nullptr) << "Return closes the card";
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=" + tupleOf(9) + ")\n");
  press(kKeyCharacter, kModPrimary, 'z');
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=(0.45, 0.7, 1.0))\n") << "both picks are one undo step";
}

TEST_F(Picking, EscapeRestoresTheTextOfTheOpeningExactly) {
  // The uneven spacing matters: a tuple written anew from the colour would lose it.
  v.setText("e.color = ( 1,0,  0 )\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  ASSERT_TRUE(click("code.colour.palette.3"));
  ASSERT_TRUE(click("code.colour.palette.4"));
  press(kKeyEscape);
  EXPECT_EQ(v.text(), "e.color = ( 1,0,  0 )\n");
  EXPECT_EQ(element("code.colour"), nullptr);
  EXPECT_TRUE(v.buffer.history.redoStack.empty()) << "nothing is left to redo";
}

TEST_F(Picking, EscapeAfterAnotherEditWritesTheOriginalBack) {
  v.setText("e.color = (1, 0, 0)\nx = 1\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  ASSERT_TRUE(click("code.colour.palette.3"));
  // An edit of another line while the card stays open.
  v.buffer.replace({{1, 4}, {1, 5}}, "2");
  // The caret goes back inside the literal because the card closes once the caret leaves it.
  v.buffer.moveCaret({0, 11}, false);
  // The last edit is now the one on the second line, so undoing a single step would take back the
  // wrong text. The literal alone is restored, and x = 2 stays.
  press(kKeyEscape);
  EXPECT_EQ(v.text(), "e.color = (1, 0, 0)\nx = 2\n");
}

TEST_F(Picking, TheFourthComponentStaysAsWrittenAndAnEmptyLiteralGetsOne) {
  v.setText("c = Color(1, 0, 0, 0.5)\n");
  ASSERT_TRUE(click("code.colour.0.4"));
  ASSERT_TRUE(click("code.colour.palette.5"));
  // The fourth number survives as the text 0.5, while the three before it are replaced.
  EXPECT_EQ(v.text(), "c = Color" + tupleOf(5, "0.5") + "\n");
  press(kKeyReturn);
  testing::setMarked(v, "c = Color(|)\n");
  press(kKeyReturn, kModAlt);  // Show Picker
  ASSERT_NE(element("code.colour"), nullptr);
  EXPECT_EQ(value("code.colour"), "( \xE2\x80\xA6 ) \xC2\xB7 Pick a colour");
  // Without any colour yet there is no opacity to change; the first pick then writes 1 as the
  // fourth number.
  EXPECT_NE(element("code.colour.opacity")->flags & kElementDisabled, 0u);
  ASSERT_TRUE(click("code.colour.palette.0"));
  EXPECT_EQ(v.text(), "c = Color" + tupleOf(0, "1") + "\n");
}

TEST_F(Picking, TypingAColourAttributeOpensThePickerAndMovingAwayClosesIt) {
  testing::setMarked(v, "e.color = |\n");
  testing::type(v, "(");
  frame();
  ASSERT_NE(element("code.colour"), nullptr);
  EXPECT_EQ(v.completions.size(), 0u);
  ASSERT_TRUE(click("code.colour.palette.2"));
  // The pick replaces the lone parenthesis with a complete tuple, closing parenthesis included.
  EXPECT_EQ(v.text(), "e.color = " + tupleOf(2, "1") + "\n");
  press(kKeyDown);  // the caret leaves the literal
  EXPECT_EQ(element("code.colour"), nullptr);
  EXPECT_EQ(v.text(), "e.color = " + tupleOf(2, "1") + "\n");
  testing::setMarked(v, "c = Color|\n");
  testing::type(v, "(");
  frame();
  EXPECT_EQ(element("code.colour"), nullptr) << "Color( opens nothing by itself";
}

TEST_F(Picking, TheArrowKeysWalkTheSwatchesWhenOpenedFromTheKeyboard) {
  // Both colours occur once, so they keep the order of the text: red is used.0 and blue is used.1.
  testing::setMarked(v, "e.color = (|1, 0, 0)\ne.color = (0, 0, 1)\n");
  press(kKeyReturn, kModAlt);
  ASSERT_NE(element("code.colour"), nullptr);
  auto selected = [&](const char* id) { return (element(id)->flags & kElementSelected) != 0; };
  EXPECT_TRUE(selected("code.colour.used.0")) << "the literal's own colour, used in the project";
  press(kKeyRight);
  EXPECT_TRUE(selected("code.colour.used.1"));
  // Moving the selection writes at once. Red is now gone from the script, yet its swatch can still
  // be walked over while the card is open.
  EXPECT_EQ(v.text(), "e.color = (0, 0, 1)\ne.color = (0, 0, 1)\n");
  press(kKeyLeft);
  press(kKeyLeft);
  // From used.1 the first step left reaches used.0 and the second crosses into the palette's last
  // swatch.
  EXPECT_TRUE(selected("code.colour.palette.15"));
  press(kKeyUp);
  // The palette has rows of eight, so up from 15 is 7.
  EXPECT_TRUE(selected("code.colour.palette.7"));
  press(kKeyDown);
  press(kKeyDown);  // from the palette's last row into the project's colours, clamped to the last
  EXPECT_TRUE(selected("code.colour.used.1"));
  press(kKeyUp);  // up into the palette's last row, same column
  // used.1 is in column 1, and the palette's last row starts at 8, hence 9.
  EXPECT_TRUE(selected("code.colour.palette.9"));
  EXPECT_EQ(v.text(), "e.color = " + tupleOf(9) + "\ne.color = (0, 0, 1)\n");
}

TEST_F(Picking, ThePaletteOfTheProjectIsOfferedWithTheColoursItAlreadyUses) {
  v.setProjectFile("enemy.py", "e.color = (0, 0, 1)\nfill = (0, 0, 1)\n");
  v.setText("a.color = (1, 0, 0)\nb = Color(0, 1, 0)\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  // Blue leads with two uses from the other file. Red and green tie at one and follow in the order
  // of the open text.
  EXPECT_EQ(label("code.colour.used.0"), "#0000FF, used 2 times");
  EXPECT_EQ(label("code.colour.used.1"), "#FF0000, used 1 time");
  EXPECT_EQ(label("code.colour.used.2"), "#00FF00, used 1 time");
  EXPECT_TRUE(testing::drawsText(*frame(), "In This Project"));
  ASSERT_TRUE(click("code.colour.used.0"));
  EXPECT_EQ(v.text(), "a.color = (0, 0, 1)\nb = Color(0, 1, 0)\n");
}

TEST_F(Picking, TheOpacitySliderWritesTheFourthComponent) {
  v.setText("e.color = (1, 0, 0)\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  // Copied, as the rect is needed after the text has changed.
  const Rect track = element("code.colour.opacity")->rect;
  const float y = (track.top + track.bottom) / 2;
  KLUEvent down = testing::pointer(kEventPointerDown, track.left + track.width() / 4, y);
  v.handleEvent(&down);
  // Checked before another frame is drawn: the press itself writes the text.
  EXPECT_EQ(v.text(), "e.color = (1, 0, 0, 0.25)\n");
  KLUEvent drag = testing::pointer(kEventPointerDrag, track.right + 50, y);
  v.handleEvent(&drag);
  KLUEvent up = testing::pointer(kEventPointerUp, track.right + 50, y);
  v.handleEvent(&up);
  frame();
  EXPECT_EQ(v.text(), "e.color = (1, 0, 0, 1)\n") << "past the end is 1";
  EXPECT_EQ(value("code.colour.opacity"), "1");
  press(kKeyEscape);
  // Escape also removes the fourth number that the slider added.
  EXPECT_EQ(v.text(), "e.color = (1, 0, 0)\n");
}

TEST_F(Picking, APressOutsideTheCardClosesItAndPlacesTheCaret) {
  v.setText("e.color = (1, 0, 0)\nx = 1\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  const Rect card = element("code.colour")->rect;
  clickAt(card.right - 12, card.bottom - 40);  // the card's own empty space
  EXPECT_NE(element("code.colour"), nullptr);
  // The click on the swatch put the caret just after the parenthesis, and the press inside the
  // card did not move it.
  EXPECT_EQ(v.buffer.caret, (TextPos{0, 11}));
  // The next press is 10 from the view's right edge and has to miss the card to mean anything.
  ASSERT_LT(card.right, v.width - 20);
  clickAt(v.width - 10, v.lineY(1) + 4);
  EXPECT_EQ(element("code.colour"), nullptr);
  // A press right of the text lands at the end of the line, column 5 of "x = 1".
  EXPECT_EQ(v.buffer.caret, (TextPos{1, 5}));
  EXPECT_EQ(v.text(), "e.color = (1, 0, 0)\nx = 1\n");
}

TEST_F(Picking, CustomAsksTheShellForItsColourDialogAndWritesTheAnswer) {
  v.setText("e.color = (1, 0, 0, 0.5)\n");
  ASSERT_TRUE(click("code.colour.0.10"));
  EXPECT_EQ(element("code.colour.custom"), nullptr) << "no dialog, no link";
  press(kKeyEscape);
  klu_set_colour_dialog_available(1);
  ASSERT_TRUE(click("code.colour.0.10"));
  const Element* custom = element("code.colour.custom");
  ASSERT_NE(custom, nullptr);
  const float cx = (custom->rect.left + custom->rect.right) / 2, cy = (custom->rect.top + custom->rect.bottom) / 2;
  // The events are sent by hand because click() discards the frame it draws, and the request is
  // read from the first frame after the press.
  KLUEvent down = testing::pointer(kEventPointerDown, cx, cy), up = testing::pointer(kEventPointerUp, cx, cy);
  v.handleEvent(&down);
  v.handleEvent(&up);
  const KLUFrame* f = v.frame(v.now + 0.016);
  ASSERT_EQ(f->shellRequestKind, kRequestColour);
  // The dialog gets the opacity as a byte: 0.5 becomes 128, or 80 in hex.
  EXPECT_STREQ(f->shellRequestText, "#FF000080");
  const int id = int(f->shellRequest);
  EXPECT_FALSE(v.colourChosen(id + 1, 0x00FF00FFu, 0)) << "a stale id";
  EXPECT_TRUE(v.colourChosen(id, 0x00FF00FFu, 0));
  // The answer carries full alpha, yet the literal keeps the 0.5 it was written with.
  EXPECT_EQ(v.text(), "e.color = (0, 1, 0, 0.5)\n");
  v.colourCancelled(id);
  // Once the request is over, its id no longer changes the text.
  EXPECT_FALSE(v.colourChosen(id, 0x0000FFFFu, 0));
}

// The same view as a touch screen shows it.
struct TouchPicking : Picking {
  // Runs after the base constructor, so the project is already set when the view turns to touch.
  TouchPicking() { v.setTouch(true); }
};

TEST_F(TouchPicking, ATapOnAColourWritesItAndDoneKeepsTheText) {
  v.setText("r = Rect(8, 8, fill=(0.45, 0.7, 1.0))\n");
  ASSERT_TRUE(click("code.colour.0.20"));
  ASSERT_NE(element("code.colour"), nullptr) << "the card shows";
  ASSERT_NE(element("code.colour.done"), nullptr) << "a touch card has Done";
  EXPECT_GE(element("code.colour.palette.12")->rect.height(), 40.0f) << "swatches a finger can hit";
  ASSERT_TRUE(click("code.colour.palette.12"));
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=" + tupleOf(12) + ")\n");
  ASSERT_TRUE(click("code.colour.done"));
  EXPECT_EQ(element("code.colour"), nullptr) << "Done closes the card";
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=" + tupleOf(12) + ")\n");
  // Done ends the edit as Return does: one undo brings back the text from before the card opened.
  press(kKeyCharacter, kModPrimary, 'z');
  EXPECT_EQ(v.text(), "r = Rect(8, 8, fill=(0.45, 0.7, 1.0))\n");
}

// The counterpart of the touch test, with the same literal, so that the button stays tied to touch
// mode.
TEST_F(Picking, TheDesktopCardHasNoDoneButton) {
  v.setText("r = Rect(8, 8, fill=(0.45, 0.7, 1.0))\n");
  ASSERT_TRUE(click("code.colour.0.20"));
  ASSERT_NE(element("code.colour"), nullptr);
  EXPECT_EQ(element("code.colour.done"), nullptr);
}

}  // namespace
}  // namespace klu::code
