// Shaped runs against hb-shape on the same font files, fallback per UI
// language, bidi order, the caches and the measure hook.
#include "shells/text/text_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <regex>

#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Offsets and advance as hb-shape prints them, in unscaled font units. The field order follows the
// capture groups of the regex in hbShape, which fills the struct by position.
struct HbGlyph {
  int glyph, dx, dy, ax;
};

// hb-shape's glyphs for the text in the face's file, in visual order, in font units.
std::vector<HbGlyph> hbShape(const FontFace& face, const std::string& text, const std::string& language) {
  klu::testing::TempDir dir;
  std::string file = dir.write("text.txt", text);
  // The text goes through a file, so its characters need no shell quoting. --no-glyph-names makes
  // "g" a number, which the regex below relies on.
  std::string command = "hb-shape --font-file='" + face.path + "' --face-index=" + std::to_string(face.index) +
                        " --language=" + language + " --output-format=json --no-glyph-names --text-file='" + file +
                        "'";
  std::optional<std::string> out = klu::testing::runCommand(command);
  std::vector<HbGlyph> glyphs;
  // With no output the list stays empty, and the caller's size check fails, since it has already
  // asserted that its own glyphs are not empty.
  if (!out) return glyphs;
  // Matches only this field order without spaces; an item written otherwise is skipped and shows
  // up as a count mismatch. The cluster is matched but not captured.
  std::regex item(R"re("g":(\d+),"cl":\d+,"dx":(-?\d+),"dy":(-?\d+),"ax":(-?\d+))re");
  for (std::sregex_iterator it(out->begin(), out->end(), item), end; it != end; ++it) {
    glyphs.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]), std::stoi((*it)[4])});
  }
  return glyphs;
}

// Each call builds a new TextSystem, so no test sees another's cached runs. EXPECT is used because
// gtest's ASSERT macros cannot return from a non-void function.
std::unique_ptr<TextSystem> makeText(const std::string& language) {
  auto text = std::make_unique<TextSystem>();
  EXPECT_TRUE(text->init(makeSystemFontLookup(), language));
  return text;
}

TEST(TextSystem, ShapedRunsMatchHbShapeOnTheSameFont) {
  struct Case {
    const char* what;
    const char* language;
    const char* text;
    const char* family;  // the family the face must come from
    bool rtl;
  };
  const Case cases[] = {
      {"Latin with ligatures", "en-US", "office fluffy affine", "Noto Sans", false},
      {"Arabic", "ar", "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", "Noto Sans Arabic",
       true},
      {"Hebrew", "he", "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", "Noto Sans Hebrew", true},
      {"Japanese", "ja-JP", "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8", "Noto Sans CJK JP", false},
      {"Korean", "ko-KR", "\ud55c\uad6d\uc5b4\ud14d\uc2a4\ud2b8", "Noto Sans CJK KR", false},
      {"Chinese", "zh-CN", "\u4e2d\u6587\u6587\u672c\u76f4\u9aa8", "Noto Sans CJK SC", false},
      {"emoji", "en-US", "\U0001F600\U0001F389\U0001F44D\U0001F3FD", "Noto Color Emoji", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto text = makeText(c.language);
    std::vector<GlyphPlacement> out;
    float width = text->shapeInto(0, 20, c.text, static_cast<unsigned>(std::strlen(c.text)), out);
    ASSERT_FALSE(out.empty());
    const FontFace* face = out[0].face;
    EXPECT_EQ(face->family, c.family);
    // hb-shape reads a single font file, so glyph numbers from a second face could not be compared
    // with its output.
    for (const GlyphPlacement& g : out) ASSERT_EQ(g.face, face) << "one face serves the whole run";
    std::vector<HbGlyph> hb = hbShape(*face, c.text, c.language);
    // Must stop here on a mismatch: the loop below indexes both lists with one counter.
    ASSERT_EQ(hb.size(), out.size());
    // Placements follow the text's order; hb-shape lists a right-to-left run left to right.
    if (c.rtl) std::reverse(out.begin(), out.end());
    // Pixels per font unit at size 20: with 1000 units per em, k is 0.02 and an advance of 500
    // moves the pen 10 pixels.
    float k = 20.0f / static_cast<float>(face->unitsPerEm);
    // The pen adds up in whole font units and is scaled only when compared, so rounding does not
    // build up along the run.
    int pen = 0;
    for (size_t i = 0; i < hb.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out[i].glyph, hb[i].glyph);
      EXPECT_NEAR(out[i].x, (pen + hb[i].dx) * k, 1e-3);
      // HarfBuzz's y grows upwards and the placements' y downwards, hence the minus sign.
      EXPECT_NEAR(out[i].y, -hb[i].dy * k, 1e-3);
      pen += hb[i].ax;
    }
    EXPECT_NEAR(width, pen * k, 1e-3);
  }
}

TEST(TextSystem, MixedRunsAreOrderedByBidiAndRightToLeftPlacementsRunBackwards) {
  auto text = makeText("en-US");
  const char* mixed = "abc \u05e9\u05dc\u05d5\u05dd def";
  std::vector<GlyphPlacement> out;
  text->shapeInto(0, 13, mixed, static_cast<unsigned>(std::strlen(mixed)), out);
  ASSERT_EQ(out.size(), 12u);  // "abc ", four Hebrew letters, " def"
  std::vector<const GlyphPlacement*> hebrew;
  // Collected in text order, so the first entry is the first letter read, which belongs furthest
  // right.
  for (const GlyphPlacement& g : out) {
    if (g.face->family == "Noto Sans Hebrew" && hebrew.size() < 4) hebrew.push_back(&g);
  }
  ASSERT_EQ(hebrew.size(), 4u);
  for (size_t i = 1; i < hebrew.size(); ++i) EXPECT_LT(hebrew[i]->x, hebrew[i - 1]->x);
  // The Hebrew word sits between "abc " and " def" on the line.
  EXPECT_GT(hebrew.back()->x, out[3].x);
  // Placements 0 to 3 are "abc ", 4 to 7 the Hebrew letters and 8 to 11 " def", so the rightmost
  // letter is held against the space at 8.
  EXPECT_LT(hebrew.front()->x, out[8].x);
}

TEST(TextSystem, MeasuresWithTheStylesAndCaches) {
  auto text = makeText("en-US");
  // Empty text has no width but keeps its ascent and descent, so an empty line still has a height.
  klu::TextMetrics empty = text->measure(0, 13, "", 0);
  EXPECT_EQ(empty.width, 0);
  EXPECT_GT(empty.ascent, 0);
  EXPECT_GT(empty.descent, 0);
  klu::TextMetrics a = text->measure(0, 13, "a", 1), aSpace = text->measure(0, 13, "a ", 2);
  EXPECT_GT(aSpace.width, a.width) << "trailing spaces count";
  // Size 0 means the style's own size, 13 for style 0. The next check expects the unknown style 40
  // to measure as style 0.
  EXPECT_EQ(text->measure(0, 0, "Kelto", 5).width, text->measure(0, 13, "Kelto", 5).width);
  EXPECT_EQ(text->measure(40, 13, "Kelto", 5).width, text->measure(0, 13, "Kelto", 5).width);
  EXPECT_GT(text->measure(6, 0, "Kelto", 5).width, text->measure(0, 0, "Kelto", 5).width);
  // The code styles are monospaced.
  EXPECT_FLOAT_EQ(text->measure(7, 13, "iiii", 4).width, text->measure(7, 13, "MMMM", 4).width);
  // The same pointer from a second call shows that the run came from the cache and was not shaped
  // again.
  const ShapedRun* first = text->shape(0, 13, "cached", 6);
  EXPECT_EQ(text->shape(0, 13, "cached", 6), first);
  EXPECT_EQ(text->fontId(nullptr), 0);
  EXPECT_EQ(text->fontId(first->glyphs[0].face), 1);
  ASSERT_TRUE(text->setTouch(true));
  EXPECT_EQ(text->styleSize(6), 34);
  // Asking for the mode already set also returns true, so the result does not tell whether
  // anything changed.
  EXPECT_TRUE(text->setTouch(true));
  klu::TextMeasure hook = text->measureHook();
  KLUTextMetrics viaHook{};
  hook.measure(&viaHook, hook.user, 0, 16, "Kelto", 5);
  EXPECT_EQ(viaHook.width, text->measure(0, 16, "Kelto", 5).width);
}

TEST(TextSystem, TextThatIsNotUtf8ShapesWithReplacements) {
  auto text = makeText("en-US");
  // 0xff never occurs in UTF-8 and 0xc3 opens a two-byte sequence that the end cuts off. Each
  // gives one glyph, so with the "a" there are three.
  const char bad[] = "a\xff\xc3";
  std::vector<GlyphPlacement> out;
  float width = text->shapeInto(0, 13, bad, 3, out);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_GT(width, 0);
}

}  // namespace
}  // namespace klshell
