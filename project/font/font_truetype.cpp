// The glyph atlas builder over FreeType: FreeType opens the font, finds
// glyphs, gives their advances and outline boxes and rasterises them; the
// choice of characters, the boxes, the shelf packing, the colours and the
// metrics are ours.
#include "project/font/font_truetype.h"

#include "project/font/script_characters.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>

namespace klu::font {
namespace {

// One font opened from memory; FreeType reads the bytes in place, so they
// must outlive the face.
class OpenFont {
 public:
  // On any failure face() stays null, which is the one thing callers have to test. The length is
  // checked first because FreeType takes it as a signed FT_Long.
  OpenFont(const uint8_t* bytes, size_t size) {
    if (!bytes || size == 0 || size > size_t(std::numeric_limits<FT_Long>::max())) return;
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    // Only TrueType and OpenType: FreeType would also take Type 1 and bitmap formats.
    if (FT_New_Memory_Face(library_, bytes, FT_Long(size), 0, &face_) != 0) {
      face_ = nullptr;
    } else if (!FT_IS_SFNT(face_) || !FT_IS_SCALABLE(face_) || face_->units_per_EM == 0) {
      FT_Done_Face(face_);
      face_ = nullptr;
    }
  }
  // The face goes before the library that created it; freeing the library first would leave
  // FT_Done_Face with a dead face.
  ~OpenFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  // A copy would free the same two handles a second time.
  OpenFont(const OpenFont&) = delete;
  OpenFont& operator=(const OpenFont&) = delete;

  FT_Face face() const { return face_; }
  FT_Library library() const { return library_; }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// Outlines are loaded in unscaled font units, so measuring and rasterising start from the same
// numbers and apply the same scale.
constexpr FT_Int32 kOutlineLoad = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Pixel positions far beyond any atlas are held here, so the conversions
// of a hostile font's numbers stay defined.
constexpr double kPixelBound = 1 << 24;

int32_t boundedFloor(double v) { return int32_t(std::floor(std::clamp(v, -kPixelBound, kPixelBound))); }
int32_t boundedCeil(double v) { return int32_t(std::ceil(std::clamp(v, -kPixelBound, kPixelBound))); }
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int32_t roundedAway(double v) { return int32_t(std::round(std::clamp(v, -kPixelBound, kPixelBound))); }

// One requested character on its way from measuring through packing to the glyph table. x0 to y1
// describe the outline without padding, while w and h include it on both sides.
struct GlyphBox {
  uint32_t codePoint = 0;
  FT_UInt index = 0;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // from the pen on the baseline, y down
  float advance = 0;
  int32_t x = 0, y = 0;  // place in the atlas
  int32_t w = 0, h = 0;  // padding included
  bool placed = false;
};

// The outline's box in font units; all zero for a glyph without one.
bool outlineBox(FT_Face face, FT_UInt index, FT_BBox& box) {
  box = FT_BBox{0, 0, 0, 0};
  if (FT_Load_Glyph(face, index, kOutlineLoad) != 0) return false;
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) return true;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  return true;
}

// With FT_LOAD_NO_SCALE the advance comes in font units, so the scale is applied here. A failed
// lookup counts as no advance.
float advanceOf(FT_Face face, FT_UInt index, float scale) {
  FT_Fixed units = 0;
  if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) != 0) return 0;
  return float(units) * scale;
}

std::vector<GlyphBox> measureGlyphs(FT_Face face, const AtlasRequest& request, float scale) {
  std::vector<GlyphBox> boxes;
  const int32_t padding = std::max(0, request.padding);
  for (uint32_t code : request.codePoints) {
    GlyphBox box;
    box.codePoint = code;
    box.index = FT_Get_Char_Index(face, code);
    // Index 0 means the font has no glyph for the character. Such characters are dropped, except
    // the space: it takes the advance of glyph 0 and keeps a zero-sized box, because layoutText
    // falls back to the space for absent characters.
    if (box.index == 0) {
      if (code != 32) continue;
      box.advance = advanceOf(face, 0, scale);
      boxes.push_back(box);
      continue;
    }
    box.advance = advanceOf(face, box.index, scale);
    FT_BBox units;
    if (outlineBox(face, box.index, units)) {
      // The font's y axis points up and the box's points down, so yMax gives the top edge.
      // Rounding outwards keeps partly covered pixels: at 10 pixels per 1000 units, yMax 700 gives
      // y0 -7 and yMin -200 gives y1 2, a height of 9.
      box.x0 = boundedFloor(double(units.xMin) * scale);
      box.y0 = boundedFloor(-double(units.yMax) * scale);
      box.x1 = boundedCeil(double(units.xMax) * scale);
      box.y1 = boundedCeil(-double(units.yMin) * scale);
    }
    box.x1 = std::max(box.x1, box.x0);
    box.y1 = std::max(box.y1, box.y0);
    // A glyph without an outline still gets a box of padding alone, 2 by 2 with padding 1, and
    // takes part in packing.
    box.w = box.x1 - box.x0 + 2 * padding;
    box.h = box.y1 - box.y0 + 2 * padding;
    boxes.push_back(box);
  }
  return boxes;
}

// One shelf-packing pass; with `skip` a box that does not fit is left out
// instead of ending the pass. True when every box got a place.
bool packShelves(std::vector<GlyphBox*>& order, int32_t width, int32_t height, bool skip) {
  int64_t x = 0, y = 0, shelf = 0;
  bool all = true;
  for (GlyphBox* box : order) {
    box->placed = false;
    // Zero-sized boxes need no room; they stay unplaced without making the pass fail.
    if (box->w == 0 && box->h == 0) continue;
    if (x + box->w > width) {
      y += shelf;
      x = 0;
      shelf = 0;
    }
    if (box->w > width || y + box->h > height) {
      all = false;
      if (!skip) return false;
      continue;
    }
    box->x = int32_t(x);
    box->y = int32_t(y);
    box->placed = true;
    x += box->w;
    shelf = std::max<int64_t>(shelf, box->h);
  }
  return all;
}

// Rasterises the scaled outline into its box of the coverage block, which
// FreeType writes in place (positive pitch: top row first).
void rasteriseGlyph(const OpenFont& font, const GlyphBox& box, float scale, int32_t padding,
                    std::vector<uint8_t>& coverage, int32_t width) {
  FT_Face face = font.face();
  if (FT_Load_Glyph(face, box.index, kOutlineLoad) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return;
  FT_Outline& outline = face->glyph->outline;
  // Font units to 26.6 pixels, then the box's bottom-left to the origin.
  const FT_Fixed toPixels = FT_Fixed(std::lround(double(scale) * 64.0 * 65536.0));
  FT_Matrix matrix{toPixels, 0, 0, toPixels};
  FT_Outline_Transform(&outline, &matrix);
  // The outline's y still points up, so its bottom lies at -y1 and adding y1 brings it to 0. With
  // y0 -10 and y1 2 it then spans 0 to 12, the height of the target.
  FT_Outline_Translate(&outline, -FT_Pos(box.x0) * 64, FT_Pos(box.y1) * 64);
  FT_Bitmap target;
  FT_Bitmap_Init(&target);
  target.rows = unsigned(box.y1 - box.y0);
  target.width = unsigned(box.x1 - box.x0);
  // The pitch is the atlas width, so each following row lands directly below in the shared block.
  target.pitch = width;
  // Starts at the first pixel inside the padding: a box at (10, 5) with padding 1 in a 128-wide
  // atlas begins at 6 * 128 + 11 = 779.
  target.buffer = coverage.data() + (size_t(box.y) + size_t(padding)) * size_t(width) + size_t(box.x) + size_t(padding);
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;
  FT_Outline_Get_Bitmap(font.library(), &outline, &target);
}

// `last` must lie below the size of `marks`, which is indexed without a check. Marks persist
// between calls, so overlapping ranges add a character once.
void markRange(std::vector<uint32_t>& out, std::vector<bool>& marks, uint32_t first, uint32_t last) {
  for (uint32_t c = first; c <= last; ++c) {
    if (!marks[c]) {
      marks[c] = true;
      out.push_back(c);
    }
  }
}

// Works on whole byte pairs and ignores an odd last byte. A surrogate pair joins into one
// character: D83D DE00 gives 0x3D * 1024 + 0x200 + 0x10000 = 0x1F600, written as four bytes.
std::string utf16BigEndianToUtf8(const uint8_t* bytes, size_t size) {
  std::string out;
  const size_t pairs = size / 2;
  for (size_t i = 0; i < pairs; ++i) {
    uint32_t code = uint32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < pairs) {
      const uint32_t next = uint32_t(bytes[2 * i + 2]) << 8 | bytes[2 * i + 3];
      code = (code - 0xD800) * 1024 + (next - 0xDC00) + 0x10000;
      ++i;
    }
    code &= 0x1FFFFF;
    if (code < 0x80) {
      out += char(code);
    } else if (code < 0x800) {
      out += char(0xC0 | (code >> 6));
      out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += char(0xE0 | (code >> 12));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    } else {
      out += char(0xF0 | (code >> 18));
      out += char(0x80 | ((code >> 12) & 0x3F));
      out += char(0x80 | ((code >> 6) & 0x3F));
      out += char(0x80 | (code & 0x3F));
    }
  }
  return out;
}

// All three ids must match along with the full-name id; otherwise `out` is left alone. The string
// found belongs to the face and has no terminator, so it must be copied by length while the face
// is open.
bool findName(FT_Face face, FT_UShort platform, FT_UShort encoding, FT_UShort language, FT_SfntName& out) {
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.platform_id == platform && name.encoding_id == encoding && name.language_id == language &&
        name.name_id == TT_NAME_ID_FULL_NAME) {
      out = name;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string trueTypeFullName(const uint8_t* bytes, size_t size) {
  const OpenFont font(bytes, size);
  if (!font.face()) return {};
  FT_SfntName name;
  // The Microsoft entry comes first and is UTF-16, hence the conversion; the Macintosh Roman entry
  // is the fallback and its bytes are copied unchanged.
  if (findName(font.face(), TT_PLATFORM_MICROSOFT, TT_MS_ID_UNICODE_CS, TT_MS_LANGID_ENGLISH_UNITED_STATES, name) &&
      name.string_len > 0)
    return utf16BigEndianToUtf8(name.string, name.string_len);
  if (findName(font.face(), TT_PLATFORM_MACINTOSH, TT_MAC_ID_ROMAN, TT_MAC_LANGID_ENGLISH, name) && name.string_len > 0)
    return std::string(reinterpret_cast<const char*>(name.string), name.string_len);
  return {};
}

// Measures, packs, rasterises and only then writes to `out`, so each early return leaves it as it
// was.
bool buildGlyphAtlas(const uint8_t* bytes, size_t size, const AtlasRequest& request, FontContent& out) {
  // An em square above the widest atlas could not hold one glyph.
  if (request.size <= 0 || request.size > kAtlasMaxSide) return false;
  const OpenFont font(bytes, size);
  FT_Face face = font.face();
  if (!face) return false;
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  if (!hhea) return false;
  const float scale = float(request.size) / float(face->units_per_EM);
  const int32_t padding = std::max(0, request.padding);

  std::vector<GlyphBox> boxes = measureGlyphs(face, request, scale);
  std::vector<GlyphBox*> order;
  for (GlyphBox& box : boxes) order.push_back(&box);
  // The order holds pointers into `boxes`, which must not grow from here on. Tallest first means
  // the first box on a shelf sets its height, and the stable sort keeps equal heights in request
  // order, so equal input gives an equal atlas.
  std::stable_sort(order.begin(), order.end(), [](const GlyphBox* a, const GlyphBox* b) { return a->h > b->h; });

  int32_t width = 128, height = 128;
  // Width and height double in turn, 128 by 128, 256 by 128, 256 by 256, up to 4096 by 4096, and
  // each size is packed from scratch.
  while (!packShelves(order, width, height, false)) {
    const int32_t nextWidth = width <= height ? width * 2 : width;
    if (nextWidth > kAtlasMaxSide) {
      // The largest atlas keeps what fits; the rest are left out below.
      packShelves(order, width, height, true);
      break;
    }
    if (width <= height) {
      width = nextWidth;
    } else {
      height *= 2;
    }
  }

  std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
  for (const GlyphBox& box : boxes) {
    if (!box.placed || box.index == 0 || box.x1 <= box.x0 || box.y1 <= box.y0) continue;
    // FreeType writes straight into the block, so a box reaching past its edge must not get that
    // far.
    if (int64_t(box.x) + padding + (box.x1 - box.x0) > width || int64_t(box.y) + padding + (box.y1 - box.y0) > height)
      continue;
    rasteriseGlyph(font, box, scale, padding, coverage, width);
  }
  auto atlas = std::make_shared<std::vector<uint32_t>>(coverage.size(), 0u);
  for (size_t i = 0; i < coverage.size(); ++i) {
    const uint8_t c = coverage[i];
    // Without antialiasing, coverage 127 disappears and 128 becomes fully opaque. Untouched pixels
    // stay 0 in all channels.
    const uint32_t alpha = request.antialiasing ? c : (c >= 128 ? 255u : 0u);
    if (alpha > 0) (*atlas)[i] = 0xFFFFFF00u | alpha;
  }

  const double ascent = double(hhea->Ascender) * scale, descent = double(hhea->Descender) * scale;
  const double gap = double(hhea->Line_Gap) * scale;
  // The descender is normally negative, so subtracting it adds height. Narrowing to float before
  // rounding up removes tiny excesses: an ascender of 1000 at 8 pixels per 1000 units comes to
  // about 8.0000004 in double, which would round up to 9, but to 8 in float.
  out.lineHeight = boundedCeil(float(-descent + ascent + gap));
  out.baseline = boundedCeil(float(ascent));
  out.size = request.size;
  out.antialiasing = request.antialiasing;
  out.atlasWidth = out.imageWidth = width;
  out.atlasHeight = out.imageHeight = height;
  out.atlas = std::move(atlas);
  // The cached file encodes the previous picture and must not outlive it.
  out.pngCache.reset();
  out.glyphs.clear();
  for (const GlyphBox& box : boxes) {
    const bool empty = box.w == 0 && box.h == 0;
    // Characters that found no room get no table entry, so layoutText treats them as absent.
    if (!empty && !box.placed) continue;
    FontGlyph glyph;
    glyph.x = box.x + padding;
    glyph.y = box.y + padding;
    glyph.w = std::max(0, box.w - 2 * padding);
    glyph.h = std::max(0, box.h - 2 * padding);
    const bool withoutGlyph = box.index == 0;
    glyph.xoff = withoutGlyph ? 0 : box.x0;
    // Offsets count from the top of the line: y0 -10 with baseline 12 puts the glyph 2 pixels
    // down.
    glyph.yoff = withoutGlyph ? out.baseline : box.y0 + out.baseline;
    glyph.advance = roundedAway(box.advance);
    out.glyphs[int32_t(box.codePoint)] = glyph;
  }
  return true;
}

std::vector<uint32_t> collectCharacters(const FontDocument& document, const FontContent& font) {
  std::vector<std::string> sets = font.characters;
  std::sort(sets.begin(), sets.end());
  // One flag for each code point up to 0x10FFFF; script characters are tested against that limit
  // before they index it.
  std::vector<bool> marks(0x110000, false);
  std::vector<uint32_t> out;
  for (const std::string& set : sets) {
    if (set == "ascii") markRange(out, marks, 0x20, 0x7E);
    if (set == "latin_extended") markRange(out, marks, 0x7F, 0x24F);
    if (set == "from_scripts") {
      for (uint32_t c : scriptCharacters(document.scriptTexts)) {
        if (c <= 0x10FFFF) markRange(out, marks, c, c);
      }
    }
  }
  return out;
}

// Changes nothing in the document: the result is an edit carrying full content before and after,
// and a default edit when there are no bytes or the build fails. Settings come from `base`, while
// script texts, fallback bytes and the state to undo to come from this document.
FontEdit FontDocument::buildFromTrueType(const FontDocument& base, SharedBytes fontBytes,
                                         const std::string& extension) const {
  // Has to be read before the move below, which empties fontBytes. Without new bytes the stored
  // source and its extension are used again.
  const bool given = fontBytes != nullptr;
  SharedBytes data = given ? std::move(fontBytes) : sourceBytes;
  if (!data || data->empty()) return {};
  FontContent built = base;
  built.sourceBytes = data;
  built.sourceExtension = given ? extension : sourceExtension;
  built.sourceType = "custom";
  // A font without a full name keeps the source text copied from `base`.
  if (std::string full = trueTypeFullName(data->data(), data->size()); !full.empty()) built.source = std::move(full);
  AtlasRequest request;
  request.size = built.size;
  request.antialiasing = built.antialiasing;
  request.padding = 1;
  request.codePoints = collectCharacters(*this, built);
  if (!buildGlyphAtlas(data->data(), data->size(), request, built)) return {};
  FontEdit edit;
  edit.kind = kEditWholeFont;
  auto before = std::make_shared<FontContent>(static_cast<const FontContent&>(*this));
  // Undoing must encode the pixels again rather than bring back a stale picture.
  if (pngStale) before->pngCache.reset();
  edit.before = std::move(before);
  edit.after = std::make_shared<FontContent>(std::move(built));
  return edit;
}

}  // namespace klu::font
