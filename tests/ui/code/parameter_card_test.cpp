// The parameter card as typing a call brings it up: the signature wrapped
// inside the card around the current parameter, the parameter's default,
// the link to a script function's line, and where the card goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "code_view_support.h"
#include "project/app_settings/app_settings.h"
#include "ui/code/code_theme.h"
#include "ui/theme/theme_colours.h"
#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Joins the pieces with one space each, so "jump(" and "e," read "jump( e," here, though the card
// sets no gap after the bracket.
std::string lineText(const std::vector<SignaturePiece>& line) {
  std::string out;
  for (const SignaturePiece& p : line) out += (out.empty() ? "" : " ") + p.text;
  return out;
}

struct Card : ::testing::Test {
  testing::ViewFixture f{false, 640, 480};
  // The call is typed at the start of the last line. A text that ends in a newline has an empty
  // line there, which keeps the call outside the function defined above it.
  void typed(const std::string& before, const std::string& text) {
    f.view.setText(before);
    f.view.goToLine(f.view.buffer.lines.lineCount() - 1, 0);
    testing::type(f.view, text);
    f.view.frame(f.view.now + 0.016);
  }
};

TEST_F(Card, ALongSignatureWrapsInsideTheCard) {
  typed("\n\n\n\n", "world.spawn(");
  ASSERT_TRUE(f.view.parameterCardVisible());
  ParameterCard card = f.view.buildParameterCard();
  EXPECT_LE(card.width, 460);
  ASSERT_LE(card.lines.size(), 3u);
  // Without a measuring hook a byte is 7 points wide; every line fits the card.
  const float room = card.width - 26;
  // Works out each line's width again from its pieces. Lines after the first begin 14 points in,
  // and pieces stand 7 apart, except that the first parameter follows the function's name
  // directly. "jump(", "e," and "power=1.5)" take 35 + 14 + 7 + 70 = 126 points.
  for (size_t n = 0; n < card.lines.size(); ++n) {
    float x = n == 0 ? 0 : 14;
    for (size_t i = 0; i < card.lines[n].size(); ++i)
      x += (i == 0 || (n == 0 && i == 1) ? 0 : 7) + 7 * float(card.lines[n][i].text.size());
    EXPECT_LE(x, room) << lineText(card.lines[n]);
  }
  const Rect r = f.view.parameterCardRect();
  EXPECT_LE(r.right, f.view.width - 4);
  // The last argument is given by keyword, so the card has to follow the name "sound" to its
  // parameter.
  testing::type(f.view, "name=\"a\", sprite=\"b\", text=\"c\", x=1, y=2, parent=None, layer=1, sound=");
  f.view.frame(f.view.now + 0.016);
  card = f.view.buildParameterCard();
  EXPECT_EQ(card.name, "sound");
  // The piece must carry the index of the active parameter as well as the right text, since the
  // index is what marks it as current.
  bool marked = false;
  for (const auto& line : card.lines)
    for (const SignaturePiece& p : line) marked = marked || (p.parameter == f.view.activeParameter && p.text == "sound=None,");
  EXPECT_TRUE(marked);
}

TEST(NarrowCard, ShowsAWindowAroundTheCurrentParameter) {
  // 300 points wide: the whole signature takes more than three lines.
  testing::ViewFixture f{false, 300, 480};
  f.view.setText("\n\n\n\n");
  f.view.goToLine(4, 0);
  testing::type(f.view, "world.spawn(name=\"a\", sprite=\"b\", text=\"c\", x=1, y=2, parent=None, layer=1, sound=");
  f.view.frame(f.view.now + 0.016);
  const ParameterCard card = f.view.buildParameterCard();
  ASSERT_LE(card.lines.size(), 3u);
  // The second piece is read below, so a shorter line has to stop the test here.
  ASSERT_GE(card.lines.front().size(), 2u);
  EXPECT_EQ(card.lines.front().front().text, "spawn(");
  // The function's name stays in front, and the ellipsis stands for the parameters left out before
  // the window.
  EXPECT_EQ(card.lines.front()[1].text, "\xE2\x80\xA6,") << lineText(card.lines.front());
  bool marked = false;
  for (const auto& line : card.lines)
    for (const SignaturePiece& p : line) marked = marked || (p.parameter == f.view.activeParameter && p.text == "sound=None,");
  EXPECT_TRUE(marked);
}

TEST_F(Card, ADefaultShowsBesideTheName) {
  // The comma and the space after it make the second parameter current before anything is typed
  // for it.
  typed("def jump(e, power=1.5):\n    pass\n", "jump(e, ");
  const ParameterCard card = f.view.buildParameterCard();
  ASSERT_EQ(card.lines.size(), 1u);
  EXPECT_EQ(lineText(card.lines[0]), "jump( e, power=1.5)");
  EXPECT_EQ(card.name, "power");
  EXPECT_EQ(card.note, "default 1.5");
  EXPECT_EQ(card.link, "main.py, line 1 \xE2\x80\xBA");
  EXPECT_GE(card.width, 240) << "widened to the least width";
}

TEST_F(Card, ACallWithoutParametersIsOneLineWithoutNameRow) {
  typed("def go():\n    pass\n", "go(");
  const ParameterCard card = f.view.buildParameterCard();
  ASSERT_EQ(card.lines.size(), 1u);
  EXPECT_EQ(lineText(card.lines[0]), "go()");
  // No parameter is current, so there is no name to show.
  EXPECT_EQ(card.name, "");
}

TEST_F(Card, TheLinkOpensAnotherScriptAtItsLine) {
  std::string enemies;
  for (int i = 0; i < 11; ++i) enemies += "# line\n";
  enemies += "def spawn_bat(x, y):\n    pass\n";
  f.view.setProjectFile("enemies.py", enemies.c_str());
  typed("\n\n\n", "enemies.spawn_bat(");
  ASSERT_TRUE(f.view.parameterCardVisible());
  const ParameterCard card = f.view.buildParameterCard();
  EXPECT_EQ(card.link, "enemies.py, line 12 \xE2\x80\xBA");
  f.view.frame(f.view.now + 0.016);
  const Element* link = f.view.findElement(17, 0);
  ASSERT_NE(link, nullptr);
  const float x = (link->rect.left + link->rect.right) / 2, y = (link->rect.top + link->rect.bottom) / 2;
  // Down and up at the middle of the link make one click. The request it causes is read from the
  // frame produced afterwards.
  KLUEvent down = testing::pointer(kEventPointerDown, x, y), up = testing::pointer(kEventPointerUp, x, y);
  f.view.handleEvent(&down);
  f.view.handleEvent(&up);
  const KLUFrame* frame = f.view.frame(f.view.now + 0.016);
  EXPECT_EQ(frame->sourceRequest, 1u);
  // The module is named without the ".py" that the card shows.
  EXPECT_STREQ(frame->sourceModule, "enemies");
  EXPECT_EQ(frame->sourceLine, 11);
}

TEST_F(Card, NearTheTopTheCardGoesBelowTheLine) {
  typed("", "world.spawn(");
  const Rect r = f.view.parameterCardRect();
  EXPECT_GE(r.top, f.view.lineY(0) + f.view.lineHeight());
  typed("\n\n\n\n\n\n", "world.spawn(");
  EXPECT_LE(f.view.parameterCardRect().bottom, f.view.lineY(6));
}

TEST(CardWidth, NeverWiderThanTheViewLessEight) {
  testing::ViewFixture f(false, 200, 400);
  f.view.setText("\n\n\n\n");
  f.view.goToLine(4, 0);
  testing::type(f.view, "world.spawn(");
  // 200 less 8 is 192. The view's limit outweighs the least width of 240 that a short card is
  // otherwise widened to.
  EXPECT_EQ(f.view.parameterCardRect().width(), 192);
}

TEST(CardWorkedOut, AnArgumentComputedByCodeHasNoPreview) {
  testing::ViewFixture f;
  f.view.setText("\n\n\n");
  f.view.goToLine(3, 0);
  // A plain name instead of a quoted string: its value is known only when the game runs, so the
  // card says so where a preview would be.
  testing::type(f.view, "Sprite(picture");
  const ParameterCard card = f.view.buildParameterCard();
  EXPECT_EQ(card.name, "image");
  EXPECT_EQ(card.summary, "Worked out when the game runs: no preview.");
}

}  // namespace
}  // namespace klu::code

namespace klu::code {
namespace {

// Every code theme, under the light and the dark look: the card's code-coloured
// texts (the function's name, brackets, commas) read at least as well on the
// card as its own texts in the look's colours do, as its draw commands show.
TEST(CardContrast, CodeColoursKeepTheCardsOwnContrast) {
  for (int dark = 0; dark < 2; ++dark)
    for (int setting = 1; setting <= kCodeThemeCount; ++setting) {
      // The setting is made before the view, so each round's view starts out with the theme under
      // test.
      settings::set(settings::kCodeTheme, setting);
      testing::ViewFixture f{false, 640, 480};
      f.view.setSystemDark(dark);
      SCOPED_TRACE(std::string(dark ? "dark look, " : "light look, ") + f.view.codeTheme().name);
      f.view.setText("\n\n\n\n");
      f.view.goToLine(4, 0);
      testing::type(f.view, "world.spawn(x=1, ");
      f.view.frame(f.view.now + 0.016);
      ASSERT_TRUE(f.view.parameterCardVisible());
      // The card is drawn into a list of its own, so no other text of the view gets into the
      // comparison.
      CommandBuffer list;
      f.view.drawParameterCard(list);
      const Rect r = f.view.parameterCardShown();
      // The ground is the last filled, fully opaque rectangle with the card's left, top and right
      // edges. Alpha is the low byte of a colour, so an opaque one is never 0 and 0 can mean that
      // none was found.
      uint32_t ground = 0;
      for (uint32_t i = 0; i < list.count(); ++i) {
        const DrawCommand& d = list.commands()[i];
        if (d.kind == kDrawRect && d.x0 == r.left && d.y0 == r.top && d.x1 == r.right && (d.colour & 0xff) == 0xff &&
            !(d.flags & kDrawOutline))
          ground = d.colour;
      }
      ASSERT_NE(ground, 0u) << "the card's ground";
      const uint32_t own[] = {f.view.theme[kText], f.view.theme[kTextSecondary], f.view.theme[kTextTertiary]};
      // Both start at 21, the contrast of black on white, and only go down. floor becomes the
      // lowest ratio among the texts in the look's own colours, least the lowest among all those
      // compared.
      float floor = 21, least = 21;
      int texts = 0;
      for (uint32_t i = 0; i < list.count(); ++i) {
        const DrawCommand& d = list.commands()[i];
        // Text in the accent ink counts towards neither value.
        if (d.kind != kDrawText || d.colour == f.view.theme[kAccentInk]) continue;
        const float ratio = contrastRatio(d.colour, ground);
        if (std::find(std::begin(own), std::end(own), d.colour) != std::end(own)) floor = std::min(floor, ratio);
        least = std::min(least, ratio);
        ++texts;
      }
      // Without any texts both values would still be 21 and the comparison would pass.
      ASSERT_GT(texts, 3);
      // least also takes in the own colours, so it falls below floor only when another colour
      // reads worse: with a floor of 4.6, a bracket at 4.2 fails. The 0.01 allows for rounding.
      EXPECT_GE(least + 0.01f, floor);
    }
  // The setting outlives the views, so it is put back to 0 for the tests that run later.
  settings::set(settings::kCodeTheme, 0);
}

}  // namespace
}  // namespace klu::code
