/*
 * Checks how a font document is read and written. A JSON description, an optional PNG atlas and
 * optional source font bytes go into FontDocument::load, and the resulting fields, JSON text and
 * PNG bytes are compared with fixed expectations. Many cases feed in unusable values, which are
 * replaced while the rest is still taken. Some tests load twice into one document, because a load
 * has to replace what the previous one left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "project/font/font_document.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace {

using klu::font::FontDocument;

// An empty picture goes in as a null pointer with size zero, so the default argument stands for a
// font without an atlas.
bool loadText(FontDocument& font, const std::string& json, const std::vector<uint8_t>& png = {}) {
  return font.load(json.data(), json.size(), png.empty() ? nullptr : png.data(), png.size(), nullptr, 0, nullptr);
}

// Every pixel is white with alpha 0x80 in the low byte, so a half-transparent value has to survive
// encoding and decoding.
std::vector<uint8_t> picture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0xFFFFFF80u);
  return klu::encodePng(pixels.data(), width, height);
}

TEST(FontFiles, AtlasSizeFollowsThePictureWhenNotDescribed) {
  FontDocument font;
  EXPECT_TRUE(loadText(font, "{\"name\":\"a\"}", picture(64, 32)));
  EXPECT_EQ(font.atlasWidth, 64);
  EXPECT_EQ(font.atlasHeight, 32);
  EXPECT_EQ(font.imageWidth, 64);
  EXPECT_EQ(font.pixel(63, 31), 0xFFFFFF80u);
  // The second load brings no picture, so the 64 by 32 of the first must give way to 128 by 128.
  EXPECT_TRUE(loadText(font, "{\"name\":\"a\"}"));
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.imageWidth, 128);
  EXPECT_EQ(font.imageHeight, 128);
  EXPECT_EQ(font.atlas->size(), 128u * 128u);
}

TEST(FontFiles, CharacterSetsAreNormalised) {
  struct Case {
    const char* value;
    const char* sets;
  };
  // Each value is pasted in as raw JSON. Script-specific names such as hangul become from_scripts,
  // unknown names and non-strings drop out, repeats merge and the result is sorted. ascii steps in
  // when nothing is left, so latin_extended alone stays alone.
  const Case cases[] = {
      {"\"hiragana_katakana\"", "from_scripts"},
      {"[\"latin_extended\", \"ascii\", \"hangul\", \"ascii\"]", "ascii,from_scripts,latin_extended"},
      {"\"latin_extended\"", "latin_extended"},
      {"\"klingon\"", "ascii"},
      {"[]", "ascii"},
      {"[1, null, \"cjk_common\"]", "from_scripts"},
      {"7", "ascii"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    FontDocument font;
    EXPECT_TRUE(loadText(font, std::string("{\"characters\":") + c.value + "}"));
    EXPECT_EQ(font.charactersText(), c.sets);
  }
}

TEST(FontFiles, SourceTypeFallsBackBySource) {
  struct Case {
    const char* json;
    const char* sourceType;
    const char* source;
  };
  // An unknown type is decided by the source: builtin or a missing source gives builtin, another
  // name gives system. The known type custom is kept.
  const Case cases[] = {
      {"{\"sourceType\":\"odd\",\"source\":\"builtin\"}", "builtin", "builtin"},
      {"{\"sourceType\":\"odd\",\"source\":\"Noto Sans\"}", "system", "Noto Sans"},
      {"{\"sourceType\":\"odd\"}", "builtin", "builtin"},
      {"{\"sourceType\":\"custom\",\"source\":\"Mine\"}", "custom", "Mine"},
      {"{\"source\":5}", "builtin", "builtin"},  // present, but the source stays "builtin"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    FontDocument font;
    EXPECT_TRUE(loadText(font, c.json));
    EXPECT_EQ(font.sourceType, c.sourceType);
    EXPECT_EQ(font.source, c.source);
  }
}

TEST(FontFiles, MembersOfTheWrongTypeKeepTheirDefaults) {
  FontDocument font;
  EXPECT_TRUE(loadText(font,
                       "{\"name\":3,\"size\":\"9\",\"lineHeight\":true,\"baseline\":7.9,\"weight\":\"heavy\","
                       "\"slant\":\"italic\",\"antialiasing\":1,\"atlasWidth\":-3e300}"));
  EXPECT_EQ(font.name, "_default");
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 1);
  EXPECT_EQ(font.baseline, 7);
  EXPECT_EQ(font.weight, "regular");
  EXPECT_EQ(font.slant, "italic");
  EXPECT_FALSE(font.antialiasing);
  // The value lies far below the 32-bit range and must end at its lowest number; a bare cast from
  // double would be undefined behaviour in C++.
  EXPECT_EQ(font.atlasWidth, INT32_MIN);
  // No picture and a described size that cannot be held: an empty atlas.
  EXPECT_EQ(font.imageWidth, 0);
  EXPECT_TRUE(font.atlas->empty());
}

TEST(FontFiles, GlyphKeysAndValues) {
  FontDocument font;
  // Keys are read as leading integers: "0065" and "65" are both 65, and " 66x" is 66. Four members
  // therefore make three glyphs, and the one whose value is an array still gets an entry of zeros.
  EXPECT_TRUE(loadText(font,
                       "{\"glyphs\":{\"0065\":{\"x\":1,\"y\":2,\"w\":3,\"h\":4,\"xoff\":-1,\"yoff\":5,\"advance\":6,"
                       "\"extra\":9},\" 66x\":[],\"65\":{\"x\":7},\"-5\":{}}}"));
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs[65].x, 7);  // the later member with that code point wins
  // The later member replaces the glyph as a whole; the advance of 6 from "0065" is not merged in.
  EXPECT_EQ(font.glyphs[65].advance, 0);
  EXPECT_EQ(font.glyphs[66].w, 0);
  const std::string text = font.toJson();
  EXPECT_NE(text.find("\"65\" : {"), std::string::npos) << text;
  EXPECT_EQ(text.find("0065"), std::string::npos);
  // The key -5 is written as an unsigned 32-bit number: 4294967296 - 5 = 4294967291. Reading it
  // back wraps to -5 again, as the second document shows.
  EXPECT_NE(text.find("\"4294967291\""), std::string::npos);
  FontDocument again;
  EXPECT_TRUE(loadText(again, text));
  EXPECT_EQ(again.glyphs.size(), 3u);
  EXPECT_EQ(again.glyphs.count(-5), 1u);
}

TEST(FontFiles, UnknownMembersSurviveAndBuiltinSourceIsWrittenAsBuiltin) {
  FontDocument font;
  EXPECT_TRUE(loadText(font,
                       "{\"future\":{\"a\":[1,2,{\"b\":null}]},\"sourceType\":\"builtin\",\"source\":\"Other\","
                       "\"characters\":[\"latin_extended\",\"ascii\"]}"));
  JsonValue written;
  const std::string text = font.toJson();
  ASSERT_TRUE(klu::parseJsonWhole(text.data(), text.size(), written));
  const JsonValue* future = klu::jsonMember(written, "future");
  ASSERT_NE(future, nullptr);
  ASSERT_EQ(future->type, JsonValue::kObject);
  EXPECT_EQ(klu::jsonString(written, "source", ""), "builtin");
  const JsonValue* sets = klu::jsonMember(written, "characters");
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->items.size(), 2u);
  EXPECT_EQ(sets->items[0].text, "ascii");
  // The document's own list keeps its order.
  EXPECT_EQ(font.charactersText(), "ascii,latin_extended");
}

TEST(FontFiles, WrittenTextIsWhatPythonReads) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 is missing";
  FontDocument font;
  ASSERT_TRUE(loadText(font,
                       "{\"name\":\"T\\u00e9\",\"size\":12,\"glyphs\":{\"10\":{\"x\":1},\"9\":{\"advance\":4}},"
                       "\"keep\":[true,1.5]}"));
  klu::testing::TempDir dir;
  const std::string path = dir.write("f.font.json", font.toJson());
  // Python dictionaries keep file order, so the expected ['9', '10'] shows that glyphs are written
  // in numeric order; sorted as text, "10" would come first.
  const auto out = klu::testing::runPython(dir,
                                           "import json,sys\n"
                                           "d=json.load(open(sys.argv[1],encoding='utf-8'))\n"
                                           "print(d['name'],d['size'],list(d['glyphs']),d['glyphs']['9']['advance'],"
                                           "d['keep'],d['antialiasing'],d['sourceType'],sorted(d))\n",
                                           {path});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            "T\xC3\xA9 12 ['9', '10'] 4 [True, 1.5] False builtin ['antialiasing', 'atlasHeight', 'atlasWidth', "
            "'baseline', 'characters', 'glyphs', 'keep', 'lineHeight', 'name', 'size', 'slant', 'source', "
            "'sourceType', 'weight']\n");
}

TEST(FontFiles, ANonObjectDescriptionStillTakesThePictureAndSource) {
  FontDocument font;
  font.scriptTexts = {"x = 'é'"};
  const std::vector<uint8_t> png = picture(8, 8);
  const uint8_t ttf[] = {0, 1, 0, 0};
  const int32_t revision = font.revision;
  // The text is valid JSON but an array, so load returns false, yet the picture, the source bytes
  // and the revision still change. The described atlas width stays at 128 instead of following the
  // picture, and a null extension ends up as ttf.
  EXPECT_FALSE(font.load("[1]", 3, png.data(), png.size(), ttf, sizeof ttf, nullptr));
  EXPECT_EQ(font.name, "_default");
  EXPECT_EQ(font.imageWidth, 8);
  EXPECT_EQ(font.atlasWidth, 128);
  ASSERT_TRUE(font.sourceBytes);
  EXPECT_EQ(font.sourceBytes->size(), 4u);
  EXPECT_EQ(font.sourceExtension, "ttf");
  EXPECT_EQ(font.scriptTexts.size(), 1u);
  EXPECT_EQ(font.revision, revision + 1);
  // Text after the closing brace also fails the load. No source bytes come with it, so those of
  // the first load are dropped.
  EXPECT_FALSE(font.load("{\"a\":1} x", 9, nullptr, 0, nullptr, 0, "otf"));
  EXPECT_FALSE(font.sourceBytes);
}

// An atlas that does not decode stands as a blank one, but is never given
// back as a PNG to save over its file, whatever is drawn on it.
TEST(FontFiles, AnAtlasThatCannotBeReadGivesNothingToSave) {
  FontDocument font;
  // The eight-byte PNG signature is right and only the chunks are missing, so looking at the
  // signature alone would not catch this.
  const std::string junk = std::string("\x89PNG\r\n\x1a\n", 8) + "no chunks";
  const std::vector<uint8_t> bytes(junk.begin(), junk.end());
  EXPECT_TRUE(loadText(font, "{\"name\":\"a\"}", bytes));
  EXPECT_GT(font.imageWidth, 0);
  EXPECT_TRUE(font.atlasPng().empty());
  font.pngStale = true;  // as after a stroke on the atlas
  EXPECT_TRUE(font.atlasPng().empty());
  // A readable atlas loaded afterwards is saved again.
  const std::vector<uint8_t> png = picture(16, 8);
  ASSERT_TRUE(loadText(font, "{}", png));
  EXPECT_EQ(font.atlasPng(), png);
}

TEST(FontFiles, AnUnchangedAtlasIsSavedBackByteForByte) {
  FontDocument font;
  const std::vector<uint8_t> png = picture(16, 8);
  ASSERT_TRUE(loadText(font, "{}", png));
  EXPECT_EQ(font.atlasPng(), png);
  FontDocument blank;
  blank.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int w = 0, h = 0;
  const std::vector<uint8_t>& encoded = blank.atlasPng();
  ASSERT_TRUE(klu::decodePng(encoded.data(), int(encoded.size()), pixels, &w, &h));
  EXPECT_EQ(w, 128);
  EXPECT_EQ(h, 128);
}

TEST(FontFiles, LoadEmptiesTheHistory) {
  FontDocument font;
  ASSERT_TRUE(loadText(font, "{}"));
  ASSERT_TRUE(font.applyEdit(klu::font::makeNumberEdit(font, klu::font::kFieldSize, 3)));
  ASSERT_TRUE(loadText(font, "{}"));
  EXPECT_TRUE(font.undoStack.empty());
  // The text names no size, so the edited 3 goes back to the default 8.
  EXPECT_EQ(font.size, 8);
}

}  // namespace
