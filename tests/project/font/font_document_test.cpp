/*
 * Checks a font held in memory: its fields, glyph boxes and atlas pixels, the edits that change
 * them, and the drawing of text from them. An edit carries both the old and the new value; it is
 * applied when the old one still matches the font, then recorded in an undo group so that its
 * inverse can be played back. Atlas pixels are shared between copies and are duplicated when an
 * edit would change pixels someone else holds. Revision counters and the stale PNG flag tell
 * outside users what has changed.
 */
#include "project/font/font_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using klu::font::FontDocument;
using klu::font::FontEdit;

// A 4 x 4 atlas with one glyph 'A' at (1, 1) of 2 x 2 and a space.
FontDocument smallFont() {
  FontDocument font;
  const char* json =
      "{\"name\":\"t\",\"lineHeight\":6,\"baseline\":4,\"atlasWidth\":4,\"atlasHeight\":4,"
      "\"glyphs\":{\"65\":{\"x\":1,\"y\":1,\"w\":2,\"h\":2,\"xoff\":0,\"yoff\":1,\"advance\":3},"
      "\"32\":{\"x\":0,\"y\":0,\"w\":0,\"h\":0,\"xoff\":0,\"yoff\":0,\"advance\":2}}}";
  // No PNG is passed in, so the glyph's pixels are painted by hand below, at indexes 5, 6, 9 and
  // 10. Writing straight into the atlas bypasses the edits, so the font starts with an empty undo
  // history.
  font.load(json, std::strlen(json), nullptr, 0, nullptr, 0, nullptr);
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) (*font.atlas)[size_t(y * 4 + x)] = 0xFFFFFFFFu;
  return font;
}

TEST(FontDocument, DefaultsAreTheBuiltInFont) {
  const FontDocument font;
  EXPECT_EQ(font.name, "_default");
  EXPECT_EQ(font.source, "builtin");
  EXPECT_EQ(font.sourceType, "builtin");
  EXPECT_EQ(font.charactersText(), "ascii");
  EXPECT_EQ(font.weight, "regular");
  EXPECT_EQ(font.slant, "upright");
  EXPECT_FALSE(font.antialiasing);
  EXPECT_EQ(font.size, 8);
  EXPECT_EQ(font.lineHeight, 10);
  EXPECT_EQ(font.baseline, 8);
  EXPECT_EQ(font.atlasWidth, 128);
  EXPECT_EQ(font.atlasHeight, 128);
  EXPECT_TRUE(font.glyphs.empty());
  EXPECT_EQ(font.revision, 1);
  EXPECT_EQ(font.atlasRevision, 1);
}

TEST(FontDocument, ApplyEditsStopsAtTheFirstStaleEdit) {
  FontDocument font = smallFont();
  const FontEdit first = klu::font::makeNumberEdit(font, klu::font::kFieldLineHeight, 9);
  FontEdit stale = klu::font::makeNumberEdit(font, klu::font::kFieldBaseline, 3);
  // The baseline is really 4, so an old value of 99 marks the edit as made against some other
  // state.
  stale.oldValue = 99;
  const FontEdit third = klu::font::makeTextEdit(font, klu::font::kFieldWeight, "bold");
  const int32_t revision = font.revision;
  // The first edit took effect, so the call reports true although it stopped early. The third edit
  // is valid but is never reached, and the undo group holds just the one edit that was applied.
  EXPECT_TRUE(font.applyEdits({first, stale, third}));
  EXPECT_EQ(font.lineHeight, 9);
  EXPECT_EQ(font.baseline, 4);
  EXPECT_EQ(font.weight, "regular");
  ASSERT_EQ(font.undoStack.size(), 1u);
  EXPECT_EQ(font.undoStack[0].size(), 1u);
  EXPECT_EQ(font.revision, revision + 1);
}

TEST(FontDocument, NoOpEditsRecordNothing) {
  FontDocument font = smallFont();
  // Both edits set a value the font already has. Recording them would give the user an undo step
  // that does nothing visible.
  EXPECT_FALSE(font.applyEdits({klu::font::makeNumberEdit(font, klu::font::kFieldSize, font.size),
                                klu::font::makeTextEdit(font, klu::font::kFieldSlant, "upright")}));
  EXPECT_TRUE(font.undoStack.empty());
}

TEST(FontDocument, UndoKeepsAtMostAHundredGroups) {
  FontDocument font = smallFont();
  // The sizes run from 100 to 200, so 101 groups are pushed and the oldest, which held the
  // original size, falls off. The undo call after the hundredth finds nothing and returns false.
  for (int i = 0; i < 101; ++i) ASSERT_TRUE(font.applyEdit(klu::font::makeNumberEdit(font, klu::font::kFieldSize, 100 + i)));
  EXPECT_EQ(font.undoStack.size(), 100u);
  int undone = 0;
  for (int i = 0; i < 101; ++i) undone += font.undo() ? 1 : 0;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(font.size, 100);  // the first edit's result: its group was dropped
  EXPECT_TRUE(font.redo());
  EXPECT_EQ(font.size, 101);
}

TEST(FontDocument, TextFieldsAndTheirChecks) {
  FontDocument font = smallFont();
  // Empty parts between, before and after the commas are dropped, so the text reads back in a
  // normalised form and not as typed.
  EXPECT_TRUE(font.applyEdit(klu::font::makeTextEdit(font, klu::font::kFieldCharacters, ",ascii,,latin_extended,")));
  ASSERT_EQ(font.characters.size(), 2u);
  EXPECT_EQ(font.charactersText(), "ascii,latin_extended");
  EXPECT_TRUE(font.applyEdit(klu::font::makeTextEdit(font, klu::font::kFieldAntialiasing, "true")));
  EXPECT_TRUE(font.antialiasing);
  // The old text must match for text fields too, or the edit is refused.
  FontEdit wrong = klu::font::makeTextEdit(font, klu::font::kFieldSource, "x");
  wrong.oldText = "not the source";
  EXPECT_FALSE(font.applyEdit(wrong));
  // An unknown field yields an empty old text when the edit is made, and is refused when it is
  // performed. A default edit is refused as well.
  FontEdit unknown = klu::font::makeTextEdit(font, 99, "x");
  EXPECT_EQ(unknown.oldText, "");
  EXPECT_FALSE(font.perform(unknown));
  EXPECT_FALSE(font.perform(FontEdit{}));
}

TEST(FontDocument, GlyphMetricEdits) {
  FontDocument font = smallFont();
  EXPECT_TRUE(font.applyEdit(klu::font::makeGlyphEdit(font, 65, klu::font::kGlyphAdvance, 7)));
  EXPECT_EQ(font.glyphs[65].advance, 7);
  // There is no glyph 66, and the edit must not create one. It must also leave no undo step, since
  // the undo below has to reach the advance of 65.
  EXPECT_FALSE(font.applyEdit(klu::font::makeGlyphEdit(font, 66, klu::font::kGlyphAdvance, 7)));
  EXPECT_TRUE(font.undo());
  EXPECT_EQ(font.glyphs[65].advance, 3);
}

TEST(FontDocument, PixelEditsCopyASharedAtlasAndUndo) {
  FontDocument font = smallFont();
  // A second owner of the atlas, which forces the edit to copy before writing.
  const auto shared = font.atlas;
  FontEdit paint;
  paint.kind = klu::font::kEditGlyphPixels;
  paint.codePoint = 65;
  // Positions count from the glyph's box, not the atlas. With the box at (1, 1), the pixel (0, 0)
  // is atlas index 1 * 4 + 1 = 5, and (1, 1) lands on (2, 2). The old colour comes before the new
  // one.
  paint.pixels = {{0, 0, 0xFFFFFFFFu, 0xFF0000FFu}, {1, 1, 0xFFFFFFFFu, 0}};
  const int32_t atlasRevision = font.atlasRevision;
  ASSERT_TRUE(font.applyEdit(paint));
  EXPECT_NE(font.atlas, shared);  // someone else held it
  EXPECT_EQ((*shared)[5], 0xFFFFFFFFu);
  EXPECT_EQ(font.pixel(1, 1), 0xFF0000FFu);
  EXPECT_EQ(font.pixel(2, 2), 0u);
  EXPECT_EQ(font.atlasRevision, atlasRevision + 1);
  EXPECT_TRUE(font.pngStale);
  ASSERT_TRUE(font.undo());
  EXPECT_EQ(font.pixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(font.pixel(2, 2), 0xFFFFFFFFu);

  FontEdit outside = paint;
  outside.pixels = {{2, 0, 0xFFFFFFFFu, 0}};  // the box is 2 wide
  EXPECT_FALSE(font.applyEdit(outside));
  // The old colour differs from the one in the atlas, so the edit is refused, as with stale
  // numbers and text.
  FontEdit stale = paint;
  stale.pixels = {{0, 0, 0x12345678u, 0}};
  EXPECT_FALSE(font.applyEdit(stale));
}

TEST(FontDocument, WholeFontEditUndoesToThePreviousContent) {
  FontDocument font = smallFont();
  // Both snapshots take the content without the history, and share the atlas with the font. Giving
  // after a new atlas, not clearing the shared one, keeps the pixels that undo has to bring back.
  auto before = std::make_shared<klu::font::FontContent>(font);
  auto after = std::make_shared<klu::font::FontContent>(font);
  after->glyphs.clear();
  after->lineHeight = 20;
  after->atlas = std::make_shared<std::vector<uint32_t>>(16, 0u);
  FontEdit whole;
  whole.kind = klu::font::kEditWholeFont;
  whole.before = before;
  whole.after = after;
  ASSERT_TRUE(font.applyEdit(whole));
  EXPECT_TRUE(font.glyphs.empty());
  EXPECT_EQ(font.lineHeight, 20);
  EXPECT_TRUE(font.pngStale);  // the new content has no PNG
  ASSERT_TRUE(font.undo());
  EXPECT_EQ(font.glyphs.size(), 2u);
  EXPECT_EQ(font.lineHeight, 6);
  EXPECT_EQ(font.pixel(1, 1), 0xFFFFFFFFu);
  // Without both snapshots there is nothing to swap in or out, so the edit is refused.
  FontEdit empty;
  empty.kind = klu::font::kEditWholeFont;
  EXPECT_FALSE(font.applyEdit(empty));
}

TEST(FontDocument, CopySharesPixelsAndLeavesTheHistory) {
  FontDocument font = smallFont();
  ASSERT_TRUE(font.applyEdit(klu::font::makeNumberEdit(font, klu::font::kFieldSize, 12)));
  // The copy starts a life of its own: current values are carried over, but undo is empty and the
  // revision counts from 1 again.
  const FontDocument copy = FontDocument::copy(font);
  EXPECT_EQ(copy.atlas, font.atlas);
  EXPECT_EQ(copy.size, 12);
  EXPECT_TRUE(copy.undoStack.empty());
  EXPECT_EQ(copy.revision, 1);
}

TEST(FontDocument, PixelOutsideTheImageIsZero) {
  const FontDocument font = smallFont();
  EXPECT_EQ(font.pixel(-1, 1), 0u);
  EXPECT_EQ(font.pixel(font.imageWidth, 1), 0u);
  EXPECT_EQ(font.pixel(1, font.imageHeight), 0u);
  // A new font has no picture loaded, and reading a pixel must still give 0.
  EXPECT_EQ(FontDocument().pixel(0, 0), 0u);
}

TEST(FontDocument, LayoutText) {
  const FontDocument font = smallFont();
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  // Empty text still gives an image one pixel wide and one line high, 1 * 6 = 6 pixels, so callers
  // never get an empty buffer. A null text behaves the same way.
  EXPECT_EQ(font.layoutText("", pixels, &w, &h), 1);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(pixels.size(), 6u);

  EXPECT_EQ(font.layoutText("A\nA", pixels, &w, &h), 3);
  EXPECT_EQ(h, 12);
  // First line's glyph at yoff 1, the second one lineHeight lower.
  EXPECT_EQ(pixels[size_t(1 * w + 0)], 0xFFFFFFFFu);
  // The second line starts at 6 and the glyph sits 1 lower, hence row 7.
  EXPECT_EQ(pixels[size_t(7 * w + 1)], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[size_t(0 * w + 0)], 0u);

  // A character without a glyph moves the pen like a space.
  EXPECT_EQ(font.layoutText("\xC3\xA9" "A", pixels, &w, &h), 5);
  // The missing character advances by the space's 2 and A by its own 3, giving the width of 5, and
  // A is drawn from column 2. The literal is split because A is a hex digit and would join the
  // escape.
  EXPECT_EQ(pixels[size_t(1 * w + 2)], 0xFFFFFFFFu);
  EXPECT_EQ(font.layoutText(nullptr, pixels, &w, &h), 1);
}

TEST(FontDocument, LayoutOfAHugeBoxStaysBounded) {
  FontDocument font = smallFont();
  // The box is far larger than the atlas and starts far to the left, so a size taken straight from
  // the metrics would ask for an impossible buffer. Both sides must be cut to 4096.
  font.glyphs[66] = klu::font::FontGlyph{0, 0, 2000000000, 2000000000, -1000000000, 0, 5};
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  font.layoutText("B", pixels, &w, &h);
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 4096);
}

TEST(FontDocument, InverseSwapsOldAndNew) {
  FontEdit edit;
  edit.oldText = "a";
  edit.newText = "b";
  edit.oldValue = 1;
  edit.newValue = 2;
  // Undo relies on this swap reaching the individual pixels: 3 to 4 must become 4 to 3.
  edit.pixels = {{0, 0, 3, 4}};
  const FontEdit back = edit.inverse();
  EXPECT_EQ(back.oldText, "b");
  EXPECT_EQ(back.newValue, 1);
  EXPECT_EQ(back.pixels[0].oldColour, 4u);
}

}  // namespace
