/*
 * Turns UTF-8 text into placed glyphs and widths. init() must succeed first: it takes the lookup,
 * creates the one HarfBuzz buffer that all shaping shares, and fills a face, size and metrics for
 * each style. measure() takes its width from shape(), which on a cache miss runs shapeInto():
 * decode, find bidi levels, cut into pieces, put those in visual order, then shape each with
 * shapePiece() along one moving pen. The shared buffer, key and scratch run are rewritten from
 * call to call, so calls on one TextSystem must not overlap.
 */
#include "shells/text/text_system.h"

#include <fribidi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "support/text/utf8.h"

namespace klshell {

namespace {

// Tested before an insert, so a cache may reach 20001 entries; the next miss then empties it whole
// instead of evicting single entries.
constexpr size_t kCacheLimit = 20000;

// The environment is read once, at the first call; the variable's presence counts, not its value.
bool shapeCacheOff() {
  static const bool off = std::getenv("KELTO_PERF_NO_SHAPE_CACHE") != nullptr;
  return off;
}

// Characters that belong with the one before them: marks, joiners, variation
// selectors, emoji modifiers and tags keep the face of their base.
bool joinsPrevious(char32_t c) {
  if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F))
    return true;
  hb_unicode_general_category_t k = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return k == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || k == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
         k == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// Common and inherited characters, such as spaces, digits and most punctuation, belong to no
// single script, so they need not force a change of face.
bool isCommon(char32_t c) {
  hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), c);
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED;
}

// fontconfig's language: the primary subtag, with the region kept for Chinese.
std::string fontconfigLanguage(const std::string& tag) {
  std::string lower;
  for (char ch : tag) lower += ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  size_t dash = lower.find('-');
  if (dash == std::string::npos || lower.compare(0, dash, "zh") == 0) return lower;
  return lower.substr(0, dash);
}

// The byte count is an upper bound for the code points, so the reserve suffices. The loop relies
// on decodeUtf8 reporting at least one byte consumed.
std::vector<char32_t> decode(const char* text, unsigned length) {
  std::vector<char32_t> out;
  out.reserve(length);
  for (size_t i = 0; i < length;) {
    klu::Utf8Char c = klu::decodeUtf8(text + i, length - i);
    out.push_back(c.code);
    i += c.length;
  }
  return out;
}

// The low 32 bits of the core's font handle are the style number.
void measureCallback(KLUTextMetrics* out, void* user, uint64_t font, float size, const char* text, uint32_t length) {
  *out = static_cast<TextSystem*>(user)->measure(static_cast<unsigned>(font & 0xFFFFFFFFu), size, text, length);
}

}  // namespace

TextSystem::~TextSystem() {
  if (buffer_) hb_buffer_destroy(buffer_);
}

bool TextSystem::init(std::unique_ptr<FontLookup> lookup, const std::string& language) {
  if (!lookup || !faces_.ready()) return false;
  lookup_ = std::move(lookup);
  language_ = language.empty() ? "en-US" : language;
  // The UI family the styles name and its code family; the family table maps both to Noto.
  uiFamily_ = "Segoe UI Variable Text";
  codeFamily_ = "Cascadia Mono";
  buffer_ = hb_buffer_create();
  return buildFormats();
}

// Needs lookup_, language_ and touch_ set beforehand. It stops with false at the first style whose
// font can't be found or opened.
bool TextSystem::buildFormats() {
  if (!lookup_) return false;
  std::string lang = fontconfigLanguage(language_);
  for (int i = 0; i < kTextStyleCount; ++i) {
    const TextStyle& row = textStyle(static_cast<unsigned>(i));
    const std::string& named = row.family == StyleFamily::kCode ? codeFamily_ : uiFamily_;
    FontFile file;
    if (!lookup_->find(notoFamilyFor(named.c_str()), row.weight, row.italic, lang.c_str(), &file)) return false;
    FontFace* face = faces_.open(file);
    if (!face) return false;
    Format& f = formats_[i];
    f.face = face;
    f.size = touch_ ? row.touchSize : row.desktopSize;
    f.ascent = 0.92f;
    f.descent = 0.24f;
    // FreeType gives these in font units with the descender negative below the baseline, hence the
    // sign change: 1069 and -293 at 1000 units per em become 1.069 and 0.293. A face without an em
    // size keeps the defaults above.
    if (face->ft->units_per_EM != 0) {
      f.ascent = static_cast<float>(face->ft->ascender) / face->ft->units_per_EM;
      f.descent = -static_cast<float>(face->ft->descender) / face->ft->units_per_EM;
    }
  }
  // The remembered fallbacks were chosen for the former language, so they are looked up again on
  // demand.
  fallbacks_.clear();
  return true;
}

void TextSystem::clearCaches() {
  measureCache_.clear();
  shapeCache_.clear();
  buildFormats();
}

void TextSystem::setLanguage(const std::string& language) {
  language_ = language.empty() ? "en-US" : language;
  clearCaches();
}

bool TextSystem::setTouch(bool touch) {
  if (touch == touch_) return true;
  touch_ = touch;
  measureCache_.clear();
  shapeCache_.clear();
  return buildFormats();
}

klu::TextMeasure TextSystem::measureHook() {
  klu::TextMeasure hook;
  hook.user = this;
  hook.measure = measureCallback;
  return hook;
}

// Five fixed bytes, then the text: the style plus one, and the size in 64ths of a point, low byte
// first. Size 13 gives 832, stored as 40 03 00 00 in hex. Sizes that round to the same 64th share
// an entry. Callers replace a size of zero or less beforehand.
void TextSystem::buildKey(unsigned style, float size, const char* text, unsigned length) {
  auto size64 = static_cast<uint32_t>(size * 64 + 0.5f);
  key_.assign(1, static_cast<char>(style + 1));
  for (int b = 0; b < 4; ++b) key_ += static_cast<char>((size64 >> (8 * b)) & 0xFF);
  key_.append(text, length);
}

klu::TextMetrics TextSystem::measure(unsigned style, float size, const char* text, unsigned length) {
  if (style >= kTextStyleCount) style = 0;
  if (size <= 0) size = formats_[style].size;
  klu::TextMetrics m;
  m.ascent = formats_[style].ascent * size;
  m.descent = formats_[style].descent * size;
  if (!text || length == 0) return m;
  buildKey(style, size, text, length);
  if (auto it = measureCache_.find(key_); it != measureCache_.end()) {
    m.width = it->second;
    return m;
  }
  // shape() writes key_ again, so this lookup's key is kept apart and later moved into the map.
  std::string key = key_;
  const ShapedRun* run = shape(style, size, text, length);
  m.width = run ? run->width : 0;
  if (measureCache_.size() > kCacheLimit) measureCache_.clear();
  measureCache_.emplace(std::move(key), m.width);
  return m;
}

const ShapedRun* TextSystem::shape(unsigned style, float size, const char* text, unsigned length) {
  if (style >= kTextStyleCount) style = 0;
  if (size <= 0) size = formats_[style].size;
  if (shapeCacheOff()) {
    scratch_.glyphs.clear();
    scratch_.width = shapeInto(style, size, text, length, scratch_.glyphs);
    return &scratch_;
  }
  buildKey(style, size, text, length);
  if (auto it = shapeCache_.find(key_); it != shapeCache_.end()) return &it->second;
  // Emptying the cache ends the life of the runs handed out earlier. A plain insert does not,
  // since an unordered_map keeps its elements in place when it grows.
  if (shapeCache_.size() > kCacheLimit) shapeCache_.clear();
  ShapedRun& run = shapeCache_[key_];
  run.width = shapeInto(style, size, text, length, run.glyphs);
  return &run;
}

// Tries the style's own face first, then a remembered or newly found fallback. Control characters
// below 0x20 stay with the style's face, and so does a character that no fallback covers, which
// then shows as the missing glyph.
FontFace* TextSystem::faceFor(const Format& format, unsigned style, char32_t c) {
  if (FT_Get_Char_Index(format.face->ft, c) != 0 || c < 0x20) return format.face;
  const TextStyle& row = textStyle(style);
  // Code point from bit 16 up, weight above bit 0, slant in bit 0: U+4E00 at weight 400 upright
  // gives 0x4E000320.
  uint64_t key = (uint64_t{c} << 16) | (uint64_t(row.weight) << 1) | (row.italic ? 1 : 0);
  auto it = fallbacks_.find(key);
  if (it == fallbacks_.end()) {
    FontFile file;
    FontFace* face = nullptr;
    if (lookup_->fallback(format.face->family.c_str(), c, row.weight, row.italic, fontconfigLanguage(language_).c_str(), &file))
      face = faces_.open(file);
    // The file found is checked for the character itself. A null result is stored too, so a failed
    // search is not repeated for each occurrence.
    if (face && FT_Get_Char_Index(face->ft, c) == 0) face = nullptr;
    it = fallbacks_.emplace(key, face).first;
  }
  return it->second ? it->second : format.face;
}

float TextSystem::shapeInto(unsigned style, float size, const char* text, unsigned length,
                            std::vector<GlyphPlacement>& out) {
  out.clear();
  if (style >= kTextStyleCount) style = 0;
  const Format& format = formats_[style];
  if (!format.face || !text || length == 0 || !buffer_) return 0;
  if (size <= 0) size = format.size;
  std::vector<char32_t> chars = decode(text, length);
  size_t n = chars.size();

  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  auto* bidiText = reinterpret_cast<const FriBidiChar*>(chars.data());
  fribidi_get_bidi_types(bidiText, static_cast<FriBidiStrIndex>(n), types.data());
  fribidi_get_bracket_types(bidiText, static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
  // A neutral start lets FriBidi take the paragraph's direction from the first strong character. A
  // return of 0 means failure, and the text is then treated as left to right throughout.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &direction,
                                           levels.data()))
    std::fill(levels.begin(), levels.end(), 0);

  // Pieces of one level and one face, in logical order.
  std::vector<Piece> pieces;
  FontFace* previous = nullptr;
  for (size_t i = 0; i < n; ++i) {
    // Spaces and punctuation stay with the face before them when it has them,
    // so a fallback run is not broken at every space.
    bool neutral = previous && previous != format.face && isCommon(chars[i]) &&
                   FT_Get_Char_Index(previous->ft, chars[i]) != 0;
    bool follows = previous && (neutral || joinsPrevious(chars[i]) || (i > 0 && chars[i - 1] == 0x200D));
    FontFace* face = follows ? previous : faceFor(format, style, chars[i]);
    int level = levels[i];
    // HarfBuzz shapes with one font and one direction at a time, so a change of either starts a
    // new piece.
    if (pieces.empty() || pieces.back().level != level || pieces.back().face != face)
      pieces.push_back({i, i + 1, level, face});
    else
      pieces.back().to = i + 1;
    previous = face;
  }
  // Visual order: from the highest level down to the lowest odd one, each
  // stretch of pieces at that level or above is reversed.
  int highest = 0, lowestOdd = 255;
  for (const Piece& p : pieces) {
    highest = std::max(highest, p.level);
    if (p.level % 2) lowestOdd = std::min(lowestOdd, p.level);
  }
  // Pieces A B C D at levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C D, giving A D
  // C B. Without an odd level lowestOdd stays 255 and nothing moves.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t i = 0; i < pieces.size();) {
      if (pieces[i].level < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < pieces.size() && pieces[end].level >= level) ++end;
      std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(end));
      i = end;
    }
  }
  float pen = 0;
  // The pen runs on from piece to piece, so its last position is the width of the whole text.
  for (const Piece& p : pieces) shapePiece(p, chars, size, &pen, out);
  return pen;
}

void TextSystem::shapePiece(const Piece& piece, const std::vector<char32_t>& text, float size, float* pen,
                            std::vector<GlyphPlacement>& out) {
  FontFace* face = piece.face;
  // Ids count up from 1 in the order faces are first shaped, leaving 0 for a face not met yet.
  if (face->id == 0) face->id = static_cast<uint16_t>(++met_);
  hb_buffer_clear_contents(buffer_);
  // The whole text is passed with the piece marked by offset and length, so HarfBuzz sees the
  // neighbouring characters and Arabic letters can join across a piece's edge.
  hb_buffer_add_codepoints(buffer_, reinterpret_cast<const hb_codepoint_t*>(text.data()), static_cast<int>(text.size()),
                           static_cast<unsigned>(piece.from), static_cast<int>(piece.to - piece.from));
  bool rtl = piece.level % 2 != 0;
  hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_language(buffer_, hb_language_from_string(language_.c_str(), -1));
  // Fills in just what is still unset, here the script. The direction must therefore be set before
  // it, or it would be guessed from the script instead of the bidi level.
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(face->hb, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  // Points per font unit: at size 13 and 1000 units per em, an advance of 600 moves the pen 7.8
  // points.
  float k = size / static_cast<float>(face->unitsPerEm);
  // Marks where this piece's glyphs begin, so the reversal below leaves earlier pieces alone. Each
  // placement holds its own x, so reversing changes the order but not the picture.
  size_t first = out.size();
  for (unsigned i = 0; i < count; ++i) {
    out.push_back({face, size, static_cast<uint16_t>(info[i].codepoint), *pen + pos[i].x_offset * k,
                   -pos[i].y_offset * k});
    *pen += pos[i].x_advance * k;
  }
  // HarfBuzz gives a right-to-left run left to right; placements follow the text's order.
  if (rtl) std::reverse(out.begin() + static_cast<long>(first), out.end());
}

}  // namespace klshell
