// A bitmap font while it is edited or made: its settings, glyph table, atlas
// pixels and the TrueType source it was built from, changed only through
// checked FontEdit records so every change can be undone and redone. The
// project's import and new assets build fonts with it; the font editor owns one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/json/json_value.h"

namespace klu::font {

struct FontGlyph {
  int32_t x = 0;  // top-left of the box in the atlas
  int32_t y = 0;
  int32_t w = 0;  // 0 for a glyph that draws nothing
  int32_t h = 0;
  int32_t xoff = 0;  // pen position to the box's left edge
  int32_t yoff = 0;  // line top to the box's top edge, y down
  int32_t advance = 0;
};

using SharedPixels = std::shared_ptr<std::vector<uint32_t>>;
using SharedBytes = std::shared_ptr<std::vector<uint8_t>>;

// What a copy of a document and a whole-font snapshot hold. Pixels are
// 0xRRGGBBAA; the atlas, PNG cache and source bytes are shared, never
// changed in place while anyone else holds them.
struct FontContent {
  std::string name = "_default";
  std::string source = "builtin";
  std::string sourceType = "builtin";  // "builtin", "system" or "custom"
  std::vector<std::string> characters = {"ascii"};
  std::string weight = "regular";  // kept, not used when rasterising
  std::string slant = "upright";
  bool antialiasing = false;
  int32_t size = 8;
  int32_t lineHeight = 10;
  int32_t baseline = 8;
  int32_t atlasWidth = 128;  // as described
  int32_t atlasHeight = 128;
  std::map<int32_t, FontGlyph> glyphs;  // by code point
  int32_t imageWidth = 0;  // the pixels actually held
  int32_t imageHeight = 0;
  SharedPixels atlas;
  SharedBytes pngCache;
  SharedBytes sourceBytes;
  std::string sourceExtension;  // "ttf", "otf"
};

// Codes of the text (kind 1) and number (kind 2) fields.
enum FontField : uint8_t {
  kFieldLineHeight = 1,
  kFieldBaseline = 2,
  kFieldSourceType = 10,
  kFieldSource = 11,
  kFieldWeight = 12,
  kFieldSlant = 13,
  kFieldCharacters = 14,
  kFieldAntialiasing = 15,
  kFieldSize = 16,
};

// Codes of a glyph's metrics (kind 3).
enum GlyphField : uint8_t { kGlyphAdvance = 1, kGlyphXoff = 2, kGlyphYoff = 3 };

enum FontEditKind : uint8_t {
  kEditNone = 0,  // a failed build: changes nothing
  kEditText = 1,
  kEditNumber = 2,
  kEditGlyphMetric = 3,
  kEditGlyphPixels = 4,
  kEditWholeFont = 5,
};

struct FontPixelChange {
  int16_t x = 0;  // inside the glyph's box, from its top-left
  int16_t y = 0;
  uint32_t oldColour = 0;
  uint32_t newColour = 0;
};

struct FontEdit {
  uint8_t kind = kEditNone;
  uint8_t field = 0;
  int32_t codePoint = 0;
  std::string oldText, newText;
  int32_t oldValue = 0, newValue = 0;
  std::vector<FontPixelChange> pixels;
  std::shared_ptr<const FontContent> before, after;

  FontEdit inverse() const;
};

using FontEditGroup = std::vector<FontEdit>;

inline constexpr size_t kFontUndoLimit = 100;

class FontDocument : public FontContent {
 public:
  FontDocument() = default;
  // The same content (pixels and bytes shared), an empty editing part.
  static FontDocument copy(const FontDocument& from);
  void assignContent(const FontContent& from);
  void takeContent(FontContent&& from);

  // --- Files (font_files.cpp) -----------------------------------------------------
  // Resets to the defaults and reads a ".font.json" with its atlas and the
  // source font; true when the description was a JSON object. Any range may
  // be null or empty.
  bool load(const char* json, size_t jsonSize, const uint8_t* png, size_t pngSize, const uint8_t* source,
            size_t sourceSize, const char* sourceExtensionText);
  std::string toJson() const;

  // --- Content ---------------------------------------------------------------------
  uint32_t pixel(int x, int y) const;
  // The atlas as PNG: the bytes read, until the pixels change; nothing for
  // an atlas that could not be read.
  const std::vector<uint8_t>& atlasPng();
  std::string charactersText() const;

  // --- Edits -------------------------------------------------------------------------
  // Checks the edit's old values against the document and performs it;
  // false, changing nothing, on a mismatch. No undo step.
  bool perform(const FontEdit& edit);
  // Performs the group up to its first failing edit and records what was
  // performed as one undo step; true when something was.
  bool applyEdits(const FontEditGroup& edits);
  bool applyEdit(const FontEdit& edit);
  bool undo();
  bool redo();

  // --- TrueType (font_truetype.cpp) ------------------------------------------------
  // A whole-font edit that rebuilds `base` from the font bytes (or this
  // document's own source when none are given); kind 0 when the font cannot
  // be used.
  FontEdit buildFromTrueType(const FontDocument& base, SharedBytes fontBytes, const std::string& extension) const;

  // Renders a UTF-8 text in the font; returns the width.
  int layoutText(const char* text, std::vector<uint32_t>& pixels, int* width, int* height) const;

  // The editing part.
  JsonValue json = JsonValue::makeObject();  // the description as read
  std::vector<std::string> scriptTexts;  // the project's scripts, set by the owner
  std::vector<FontEditGroup> undoStack;
  std::vector<FontEditGroup> redoStack;
  int32_t revision = 1;
  int32_t atlasRevision = 1;
  bool pngStale = false;
  // Set when the last load was given an atlas that did not decode: the blank
  // atlas then stands in for a file that could not be read, and `atlasPng`
  // gives nothing, so that no save writes it over the file.
  bool atlasUnreadable = false;

 private:
  bool performText(const FontEdit& edit);
  bool performPixels(const FontEdit& edit);
};

FontEdit makeTextEdit(const FontDocument& document, uint8_t field, const std::string& text);
FontEdit makeNumberEdit(const FontDocument& document, uint8_t field, int32_t value);
FontEdit makeGlyphEdit(const FontDocument& document, int32_t codePoint, uint8_t field, int32_t value);

}  // namespace klu::font
