/*
 * Checks the path from TrueType bytes to a finished bitmap font. collectCharacters turns character
 * set names and script texts into code points, buildGlyphAtlas draws the requested ones into an
 * atlas with metrics, and FontDocument::buildFromTrueType wraps such a result in an edit that can
 * be applied and undone. The fixture reads one installed system font for each test. Results are
 * compared with fontTools run in Python and with the engine's own JSON reader as well as with
 * fixed numbers.
 */
#include "project/font/font_truetype.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::font::AtlasRequest;
using klu::font::FontContent;
using klu::font::FontDocument;

// Debian's fonts-dejavu-core.
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A file that cannot be opened gives an empty vector, which SetUp relies on to notice a missing
// font.
std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint32_t> ascii() {
  std::vector<uint32_t> codes;
  for (uint32_t c = 0x20; c <= 0x7E; ++c) codes.push_back(c);
  return codes;
}

class TrueType : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = readFile(kDejaVu);
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can take
    // font_ as filled.
    if (font_.empty()) GTEST_FAIL() << "fonts-dejavu-core is missing";
  }
  std::vector<uint8_t> font_;
};

TEST_F(TrueType, MetricsAndBoxesAgreeWithFontTools) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  AtlasRequest request;
  request.size = 16;
  request.codePoints = ascii();
  FontContent out;
  ASSERT_TRUE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));

  klu::testing::TempDir dir;
  // The scale is a float, as the builder's; the boxes and advances follow it.
  const auto expected = klu::testing::runPython(dir,
      "import sys, math, struct\n"
      "from fontTools.ttLib import TTFont\n"
      "f = TTFont(sys.argv[1])\n"
      "f32 = lambda v: struct.unpack('f', struct.pack('f', v))[0]\n"
      "s = f32(16 / f['head'].unitsPerEm)\n"
      "h = f['hhea']\n"
      "base = math.ceil(f32(h.ascent * s))\n"
      "print(math.ceil(f32(-h.descent * s + h.ascent * s + h.lineGap * s)), base,\n"
      "      f['name'].getName(4, 3, 1, 0x409).toUnicode())\n"
      "cmap = f.getBestCmap(); glyf = f['glyf']\n"
      "for c in range(32, 127):\n"
      "    g = cmap.get(c)\n"
      "    if g is None: continue\n"
      "    adv = f32(f['hmtx'][g][0] * s)\n"
      "    r = math.floor(abs(adv) + 0.5) * (1 if adv >= 0 else -1)\n"
      "    e = glyf[g]\n"
      "    if e.numberOfContours == 0: box = (0, 0, 0, 0)\n"
      "    else: box = (math.floor(e.xMin * s), math.floor(-e.yMax * s), math.ceil(e.xMax * s), math.ceil(-e.yMin * s))\n"
      "    print(c, r, box[0], box[1] + base, box[2] - box[0], box[3] - box[1])\n",
      {kDejaVu});
  ASSERT_TRUE(expected.has_value());
  std::ostringstream got;
  got << out.lineHeight << ' ' << out.baseline << ' ' << klu::font::trueTypeFullName(font_.data(), font_.size())
      << '\n';
  // The script prints codes from 32 to 126 in ascending order, so the comparison as one text also
  // needs the glyphs to come in code order.
  for (const auto& [code, g] : out.glyphs) got << code << ' ' << g.advance << ' ' << g.xoff << ' ' << g.yoff << ' ' << g.w << ' ' << g.h << '\n';
  EXPECT_EQ(got.str(), *expected);
}

TEST_F(TrueType, GlyphsKeepAnEmptyBorderAndNeverOverlap) {
  for (bool antialiasing : {false, true}) {
    SCOPED_TRACE(antialiasing);
    AtlasRequest request;
    request.size = 24;
    request.codePoints = ascii();
    request.antialiasing = antialiasing;
    FontContent out;
    ASSERT_TRUE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));
    EXPECT_EQ(out.imageWidth, out.atlasWidth);
    ASSERT_EQ(out.atlas->size(), size_t(out.imageWidth) * size_t(out.imageHeight));
    // Holds for each pixel the code of the glyph that has claimed it, or -1.
    std::vector<int> owner(out.atlas->size(), -1);
    bool partial = false;
    size_t inked = 0;
    for (const auto& [code, g] : out.glyphs) {
      if (g.w == 0) continue;
      // The loops go one pixel past the box on each side: x = 5 and w = 3 visit columns 4 to 8.
      // Border pixels are claimed too, so neighbouring boxes must have at least two empty pixels
      // between them.
      for (int y = g.y - 1; y <= g.y + g.h; ++y) {
        for (int x = g.x - 1; x <= g.x + g.w; ++x) {
          ASSERT_GE(x, 0);
          ASSERT_GE(y, 0);
          ASSERT_LT(x, out.imageWidth);
          ASSERT_LT(y, out.imageHeight);
          const size_t at = size_t(y) * size_t(out.imageWidth) + size_t(x);
          ASSERT_EQ(owner[at], -1) << "glyphs " << owner[at] << " and " << code << " touch";
          owner[at] = code;
          const uint32_t word = (*out.atlas)[at];
          const bool border = x < g.x || y < g.y || x == g.x + g.w || y == g.y + g.h;
          if (border) {
            ASSERT_EQ(word, 0u) << code;
          }
          if (word) {
            ++inked;
            ASSERT_EQ(word & 0xFFFFFF00u, 0xFFFFFF00u);  // white, coverage in the alpha
            partial |= (word & 0xFF) != 255;
          }
        }
      }
    }
    // A blank atlas would pass the pixel checks above, so a minimum of ink is asked for.
    EXPECT_GT(inked, 1000u);
    // Without antialiasing each inked pixel must be fully opaque; with it, at least one must have
    // an alpha below 255.
    EXPECT_EQ(partial, antialiasing);
  }
}

TEST_F(TrueType, SpaceKeepsItsAdvanceWithAnEmptyBox) {
  AtlasRequest request;
  request.size = 16;
  request.codePoints = {32, 0x10FFFD};  // the second has no glyph and is dropped
  FontContent out;
  ASSERT_TRUE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));
  // The count is checked first, since operator[] below would add an absent glyph.
  ASSERT_EQ(out.glyphs.size(), 1u);
  EXPECT_EQ(out.glyphs[32].w, 0);
  EXPECT_EQ(out.glyphs[32].h, 0);
  // 651 * 16 / 2048 is about 5.09, which rounds to 5.
  EXPECT_EQ(out.glyphs[32].advance, 5);  // 651 units of 2048 at 16 pixels
}

TEST_F(TrueType, AnEmptyListGivesABlankAtlasAndTheLineMetrics) {
  AtlasRequest request;
  request.size = 16;
  FontContent out;
  ASSERT_TRUE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));
  EXPECT_TRUE(out.glyphs.empty());
  EXPECT_EQ(out.imageWidth, 128);
  EXPECT_EQ(out.imageHeight, 128);
  for (uint32_t word : *out.atlas) ASSERT_EQ(word, 0u);
  // The line metrics depend on the font and the size, not on the glyphs asked for, so they are
  // filled in even here.
  EXPECT_EQ(out.baseline, 15);
  EXPECT_EQ(out.lineHeight, 19);
}

TEST_F(TrueType, ManyGlyphsGrowTheAtlas) {
  AtlasRequest request;
  request.size = 40;
  request.codePoints = ascii();
  // Adds 465 codes to the 95 of ascii. Codes without a glyph are dropped, so the count expected
  // below is a lower bound and not 560.
  for (uint32_t c = 0x7F; c <= 0x24F; ++c) request.codePoints.push_back(c);
  FontContent out;
  ASSERT_TRUE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));
  EXPECT_GT(out.imageWidth, 128);
  EXPECT_GT(out.glyphs.size(), 400u);
  EXPECT_LE(out.imageWidth, klu::font::kAtlasMaxSide);
}

TEST_F(TrueType, UnusableInputFails) {
  AtlasRequest request;
  request.codePoints = ascii();
  FontContent out;
  out.name = "kept";
  // The first four bytes are the version tag of a TrueType file, so the failure has to come from
  // what follows them.
  const uint8_t junk[] = {0, 1, 0, 0, 9, 9, 9};
  EXPECT_FALSE(klu::font::buildGlyphAtlas(junk, sizeof junk, request, out));
  EXPECT_FALSE(klu::font::buildGlyphAtlas(nullptr, 0, request, out));
  request.size = 0;
  EXPECT_FALSE(klu::font::buildGlyphAtlas(font_.data(), font_.size(), request, out));
  EXPECT_EQ(out.name, "kept");
  EXPECT_EQ(klu::font::trueTypeFullName(junk, sizeof junk), "");
  // A truncated font is refused or read as far as it goes, never past its end.
  request.size = 12;
  for (size_t cut : {size_t(12), size_t(400), font_.size() / 2}) {
    // The result is ignored, as either outcome is allowed. Copying the part into its own vector
    // lets a memory checker notice a read past the cut, which it could not do inside the whole
    // font.
    std::vector<uint8_t> part(font_.begin(), font_.begin() + long(cut));
    FontContent any;
    klu::font::buildGlyphAtlas(part.data(), part.size(), request, any);
  }
}

TEST_F(TrueType, CharacterSetsInByteOrder) {
  FontDocument document;
  FontContent font;
  font.characters = {"latin_extended", "ascii", "klingon"};
  const std::vector<uint32_t> codes = klu::font::collectCharacters(document, font);
  ASSERT_EQ(codes.size(), size_t(0x24F - 0x20 + 1));
  EXPECT_EQ(codes.front(), 0x20u);
  EXPECT_EQ(codes[0x7E - 0x20], 0x7Eu);
  EXPECT_EQ(codes.back(), 0x24Fu);
  document.scriptTexts = {"a = 'A\xC3\xA9'  # \xC3\xBC\n"};
  font.characters = {"from_scripts", "ascii"};
  const std::vector<uint32_t> withScripts = klu::font::collectCharacters(document, font);
  // The 95 codes of ascii and U+00E9 make 96; the A in the string is already in ascii and is not
  // repeated.
  ASSERT_EQ(withScripts.size(), 0x7Eu - 0x20u + 2u);  // the comment's character is not asked for
  EXPECT_EQ(withScripts.back(), 0xE9u);
}

TEST_F(TrueType, BuildFromTrueTypeIsOneUndoableEdit) {
  FontDocument document;
  document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  ASSERT_TRUE(document.applyEdit(klu::font::makeNumberEdit(document, klu::font::kFieldLineHeight, 40)));
  const auto bytes = std::make_shared<std::vector<uint8_t>>(font_);
  // The build starts from a copy of the content and hands back an edit; applyEdit is what puts it
  // into the document.
  const klu::font::FontEdit edit = document.buildFromTrueType(FontDocument::copy(document), bytes, "ttf");
  ASSERT_EQ(edit.kind, klu::font::kEditWholeFont);
  ASSERT_TRUE(document.applyEdit(edit));
  EXPECT_EQ(document.sourceType, "custom");
  EXPECT_EQ(document.source, "DejaVu Sans");
  EXPECT_EQ(document.sourceExtension, "ttf");
  // This compares pointers: the document shares the buffer handed in and does not copy it.
  EXPECT_EQ(document.sourceBytes, bytes);
  EXPECT_EQ(document.lineHeight, 10);  // the font's own, not the hand-set 40
  EXPECT_EQ(document.glyphs.size(), 95u);
  EXPECT_TRUE(document.pngStale);
  // One undo takes back the whole build, while the earlier line height edit stays applied, so 40
  // returns and not the default.
  ASSERT_TRUE(document.undo());
  EXPECT_TRUE(document.glyphs.empty());
  EXPECT_EQ(document.lineHeight, 40);

  // Without bytes the document's own source is built again.
  ASSERT_TRUE(document.redo());
  const klu::font::FontEdit again = document.buildFromTrueType(FontDocument::copy(document), nullptr, "otf");
  ASSERT_EQ(again.kind, klu::font::kEditWholeFont);
  EXPECT_EQ(again.after->sourceExtension, "ttf");
  // A new document has no source bytes to fall back on, so the result is an empty edit, which
  // applyEdit turns down.
  const klu::font::FontEdit none = FontDocument().buildFromTrueType(FontDocument(), nullptr, "ttf");
  EXPECT_EQ(none.kind, klu::font::kEditNone);
  EXPECT_FALSE(document.applyEdit(none));
}

TEST_F(TrueType, TheEngineReadsTheBuiltFontAsWritten) {
  FontDocument document;
  document.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  document.name = "Title";
  document.size = 12;
  ASSERT_TRUE(document.applyEdit(
      document.buildFromTrueType(FontDocument::copy(document), std::make_shared<std::vector<uint8_t>>(font_), "ttf")));
  const std::string json = document.toJson();
  const FontFile read = Engine::readFontJson(json.data(), json.data() + json.size());
  EXPECT_EQ(read.name, "Title");
  EXPECT_EQ(read.source, "DejaVu Sans");
  EXPECT_EQ(read.size, 12);
  EXPECT_EQ(read.lineHeight, document.lineHeight);
  EXPECT_EQ(read.baseline, document.baseline);
  EXPECT_EQ(read.atlasWidth, document.atlasWidth);
  ASSERT_EQ(read.glyphs.size(), document.glyphs.size());
  for (const auto& [code, g] : document.glyphs) {
    // The engine's keys are looked up as uint32_t, hence the cast. As the counts are equal,
    // finding each document glyph also rules out extra ones.
    const auto found = read.glyphs.find(uint32_t(code));
    ASSERT_NE(found, read.glyphs.end()) << code;
    EXPECT_EQ(found->second.x, g.x);
    EXPECT_EQ(found->second.w, g.w);
    EXPECT_EQ(found->second.yoff, g.yoff);
    EXPECT_EQ(found->second.advance, g.advance);
  }
}

}  // namespace
