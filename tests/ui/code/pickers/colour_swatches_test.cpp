// The swatches a person sees before the colour literals of a script: which
// literals get one, the room the text makes for it, the square drawn in the
// literal's colour and the button element over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

struct Swatch {
  std::string id, label;
  Rect rect;
};

std::vector<Swatch> swatchesOf(CodeView& v) {
  v.frame(v.now + 0.016);
  std::vector<Swatch> out;
  for (const Element& e : v.elements) {
    const std::string id(v.elements.text(e.idText));
    if (e.command == 31) out.push_back({id, std::string(v.elements.text(e.label)), e.rect});
  }
  return out;
}

// The filled squares of a colour a frame draws.
int squaresOf(const KLUFrame& frame, uint32_t colour) {
  int n = 0;
  for (uint32_t i = 0; i < frame.layerCount; ++i)
    for (uint32_t c = 0; c < frame.layers[i].commandCount; ++c) {
      const DrawCommand& d = frame.layers[i].commands[c];
      if (d.kind == kDrawRect && d.colour == colour && d.x1 - d.x0 == 11 && d.y1 - d.y0 == 11) ++n;
    }
  return n;
}

TEST(ColourSwatches, ShowBeforeTheLiteralsThePickerCanEdit) {
  struct Case {
    const char* line;
    std::vector<std::string> ids;
  } cases[] = {
      {"r = Rect(8, 8, fill=(0.45, 0.7, 1.0))", {"code.colour.0.20"}},
      {"c = Color(1, 0.5, 0)", {"code.colour.0.4"}},
      {"player.color = (1, 0, 0)", {"code.colour.0.15"}},
      {"draw.rect(0, 0, 4, 4, fill=(1, 0, 0), stroke=(0, 0, 1))", {"code.colour.0.27", "code.colour.0.45"}},
      {"c = Color(1, 0, 0, 0.5)", {"code.colour.0.4"}},
      {"c = Color()", {}},
      {"c = Color(1, 0)", {}},
      {"c = Color (1, 0, 0)", {}},
      {"color = (1, 0, 0)", {}},
      {"e.fill = (1, 0, 0)", {}},
      {"e.color == (1, 0, 0)", {}},
      {"# Color(1, 0, 0)", {}},
      {"s = \"Color(1, 0, 0)\"", {}},
      {"r = Rect(8, 8, fill=(2, 0, 0))", {}},
  };
  for (const Case& c : cases) {
    testing::ViewFixture f;
    f.view.setText(c.line);
    std::vector<std::string> ids;
    for (const Swatch& s : swatchesOf(f.view)) ids.push_back(s.id);
    EXPECT_EQ(ids, c.ids) << c.line;
  }
}

TEST(ColourSwatches, TheTextMakesRoomAndTheSquareShowsTheColour) {
  testing::ViewFixture f;
  CodeView& v = f.view;
  v.setText("r = Rect(8, 8, fill=(1, 0.502, 0))\nx = 1");
  const std::vector<Swatch> swatches = swatchesOf(v);
  ASSERT_EQ(swatches.size(), 1u);
  EXPECT_EQ(swatches[0].label, "#FF8000");
  const float advance = v.buffer.layout.advance;
  // The '(' moves two characters right; the text before it stays.
  EXPECT_FLOAT_EQ(v.columnX({0, 20}) - v.columnX({0, 19}), 3 * advance);
  EXPECT_FLOAT_EQ(swatches[0].rect.left, v.columnX({0, 19}) + advance);
  EXPECT_FLOAT_EQ(swatches[0].rect.width(), 2 * advance);
  const KLUFrame* frame = v.frame(v.now + 0.016);
  EXPECT_EQ(squaresOf(*frame, 0xFF8000FFu), 1);
  // The text after the swatch is drawn right of it.
  bool parenAfterGap = false;
  for (uint32_t i = 0; i < frame->layerCount; ++i)
    for (uint32_t c = 0; c < frame->layers[i].commandCount; ++c) {
      const KLULayerEntry& e = frame->layers[i];
      const DrawCommand& d = e.commands[c];
      if (d.kind == kDrawText && d.textLength > 0 && e.textPool[d.textOffset] == '(' &&
          d.x0 == v.buffer.layout.xForPosition(v.buffer.lines, {0, 20}))
        parenAfterGap = true;
    }
  EXPECT_TRUE(parenAfterGap);
  // A click in the text lands on the columns as they are drawn.
  EXPECT_EQ(v.positionAt(v.columnX({0, 22}) + 1, v.lineY(0) + 5).column, 22);
}

TEST(ColourSwatches, FollowTheTextAsThePersonTypes) {
  testing::ViewFixture f;
  CodeView& v = f.view;
  testing::setMarked(v, "c = Color(1, 0, |)");
  EXPECT_TRUE(swatchesOf(v).empty());
  testing::type(v, "1");
  const std::vector<Swatch> swatches = swatchesOf(v);
  ASSERT_EQ(swatches.size(), 1u);
  EXPECT_EQ(swatches[0].label, "#FF00FF");
  const KLUFrame* frame = v.frame(v.now + 0.016);
  EXPECT_EQ(squaresOf(*frame, 0xFF00FFFFu), 1);
}

TEST(ColourSwatches, ATranslucentColourHasACheckerboardUnderIt) {
  testing::ViewFixture f;
  CodeView& v = f.view;
  v.setText("c = Color(1, 0, 0, 0.5)");
  ASSERT_EQ(swatchesOf(v).size(), 1u);
  const KLUFrame* frame = v.frame(v.now + 0.016);
  EXPECT_EQ(squaresOf(*frame, 0xFF000080u), 1);
  bool checker = false;
  for (const testing::DrawnPicture& p : testing::picturesOf(*frame)) checker = checker || p.x1 - p.x0 == 11;
  EXPECT_TRUE(checker);
}

}  // namespace
}  // namespace klu::code
