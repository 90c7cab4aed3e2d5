// The shell's one door to fonts: the 32 styles' faces, measuring text for
// the UI core through its measure hook, and shaping text into positioned
// glyphs for the renderer. Text is split into runs of one bidi level and one
// face (the style's, or a fallback chosen for the UI language where the face
// lacks a character), ordered by FriBidi and shaped by HarfBuzz. Both
// answers are cached by style, size and text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "shells/platform/services/font_lookup.h"
#include "shells/text/font_face.h"
#include "shells/text/text_styles.h"
#include "ui/view/text_measure.h"

namespace klshell {

struct GlyphPlacement {
  const FontFace* face;
  float emSize;
  uint16_t glyph;
  float x;  // points from the run's start
  float y;  // points from the baseline, negative above
};

struct ShapedRun {
  float width = 0;  // including trailing whitespace
  std::vector<GlyphPlacement> glyphs;
};

class TextSystem {
 public:
  TextSystem() = default;
  TextSystem(const TextSystem&) = delete;
  TextSystem& operator=(const TextSystem&) = delete;

  // Takes the lookup and the UI language (a BCP 47 tag such as "en-US"); false without fonts.
  bool init(std::unique_ptr<FontLookup> lookup, const std::string& language = "en-US");
  bool buildFormats();
  // Empties both caches and rebuilds the styles (after the UI language changes).
  void clearCaches();
  void setLanguage(const std::string& language);
  bool setTouch(bool touch);

  klu::TextMetrics measure(unsigned style, float size, const char* text, unsigned length);
  // Valid until the next call when the shaping cache is off, else until the cache is emptied.
  const ShapedRun* shape(unsigned style, float size, const char* text, unsigned length);
  float shapeInto(unsigned style, float size, const char* text, unsigned length, std::vector<GlyphPlacement>& out);

  uint16_t fontId(const FontFace* face) const { return face ? face->id : 0; }
  std::string familyName(const FontFace* face) const { return face ? face->family : "?"; }
  float styleSize(unsigned style) const { return formats_[style < kTextStyleCount ? style : 0].size; }
  // The hook the UI core measures with: this text system and its measure function.
  klu::TextMeasure measureHook();
  FT_Library library() const { return faces_.library(); }
  size_t facesMet() const { return met_; }

 private:
  struct Format {
    FontFace* face = nullptr;
    float size = 13;
    float ascent = 0.92f, descent = 0.24f;
  };
  struct Piece {
    size_t from, to;  // code points
    int level;
    FontFace* face;
  };

  FontFace* faceFor(const Format& format, unsigned style, char32_t c);
  void buildKey(unsigned style, float size, const char* text, unsigned length);
  void shapePiece(const Piece& piece, const std::vector<char32_t>& text, float size, float* pen,
                  std::vector<GlyphPlacement>& out);

  std::unique_ptr<FontLookup> lookup_;
  FaceSet faces_;
  Format formats_[kTextStyleCount];
  bool touch_ = false;
  std::string language_ = "en-US";
  std::string uiFamily_ = "Segoe UI", codeFamily_ = "Consolas";
  std::unordered_map<uint64_t, FontFace*> fallbacks_;  // (code point, style) -> face or null
  std::unordered_map<std::string, float> measureCache_;
  std::unordered_map<std::string, ShapedRun> shapeCache_;
  ShapedRun scratch_;
  std::string key_;
  hb_buffer_t* buffer_ = nullptr;
  size_t met_ = 0;

 public:
  ~TextSystem();
};

}  // namespace klshell
