// Builds the built-in default font from its glyph text: the ".font.json"
// description and the PNG atlas, written as a C++ source of two byte blocks
// that the project library compiles in.
//   make_default_font <glyphs.txt> <out.cpp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/picture/png_image.h"

namespace {

// Turns a text of glyph drawings into two matching forms: a JSON table with the place of each
// glyph and a PNG with the glyphs painted there. main first checks that the text is whole, then
// builds both forms and writes them as byte arrays into one C++ source. The table and the picture
// each work out a glyph's cell from its index with the same formula, so a change to one needs the
// same change in the other.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 10;
constexpr int kAdvance = 6;
constexpr int kCellWidth = 8;  // a clear gap keeps neighbours out of a glyph's quad
constexpr int kCellHeight = 12;
constexpr int kPerRow = 16;
// Sixteen cells of 8 pixels fill the 128 exactly; the 95 glyphs take 6 rows of 12, so 72 lines are
// used.
constexpr int kAtlasSide = 128;
constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr uint32_t kInk = 0xFFFFFFFFu;

struct Glyph {
  int code = 0;
  std::vector<std::string> rows;
};

// A line of five '.' or '#' extends the glyph last opened; any other line that is neither empty
// nor a "# " note opens a new glyph, with the number it starts with as its code. An eleventh row
// therefore opens a glyph with code 0, which the checks at the end refuse.
bool readGlyphs(const char* path, std::vector<Glyph>& out) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  Glyph* open = nullptr;
  while (std::getline(in, line)) {
    const bool row = line.size() == kGlyphWidth && line.find_first_not_of(".#") == std::string::npos;
    if (row && open && open->rows.size() < kGlyphHeight) {
      open->rows.push_back(line);
      continue;
    }
    if (line.empty() || line.compare(0, 2, "# ") == 0) continue;
    out.push_back({std::atoi(line.c_str()), {}});
    // push_back may move the glyphs in memory, so the pointer is taken again after each one.
    open = &out.back();
  }
  if (out.size() != kLast - kFirst + 1) return false;
  // Index 0 must hold code 32, index 1 code 33 and so on, so a duplicate or a wrong order fails
  // even when the count is 95.
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].code != int(kFirst + i) || out[i].rows.size() != kGlyphHeight) {
      std::fprintf(stderr, "glyph %d is not whole\n", int(kFirst + i));
      return false;
    }
  }
  return true;
}

void appendNumberMember(std::string& out, const char* name, int value) {
  out += '"';
  out += name;
  out += "\":";
  out += std::to_string(value);
}

std::string fontJson(const std::vector<Glyph>& glyphs) {
  std::string out = "{\"name\":\"_default\",\"source\":\"builtin\",";
  appendNumberMember(out, "size", 8);
  out += ',';
  appendNumberMember(out, "lineHeight", 10);
  out += ',';
  appendNumberMember(out, "baseline", 8);
  out += ',';
  appendNumberMember(out, "atlasWidth", kAtlasSide);
  out += ',';
  appendNumberMember(out, "atlasHeight", kAtlasSide);
  out += ",\"glyphs\":{";
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i) out += ',';
    out += '"' + std::to_string(glyphs[i].code) + "\":{";
    // Code 65 has index 33: column 1, row 2, hence x 8 and y 24.
    appendNumberMember(out, "x", int(i % kPerRow) * kCellWidth);
    out += ',';
    appendNumberMember(out, "y", int(i / kPerRow) * kCellHeight);
    out += ',';
    appendNumberMember(out, "w", kGlyphWidth);
    out += ',';
    appendNumberMember(out, "h", kGlyphHeight);
    out += ",\"xoff\":0,\"yoff\":0,";
    appendNumberMember(out, "advance", kAdvance);
    out += '}';
  }
  out += "}}";
  return out;
}

std::vector<uint8_t> atlasPng(const std::vector<Glyph>& glyphs) {
  std::vector<uint32_t> pixels(size_t(kAtlasSide) * kAtlasSide, 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int left = int(i % kPerRow) * kCellWidth, top = int(i / kPerRow) * kCellHeight;
    for (int y = 0; y < kGlyphHeight; ++y)
      for (int x = 0; x < kGlyphWidth; ++x)
        if (glyphs[i].rows[size_t(y)][size_t(x)] == '#') pixels[size_t(top + y) * kAtlasSide + size_t(left + x)] = kInk;
  }
  return klu::encodePng(pixels.data(), kAtlasSide, kAtlasSide);
}

void writeBytes(std::ostream& out, const char* name, const uint8_t* bytes, size_t size) {
  // A const at namespace scope is local to its source file unless declared extern, so other
  // sources could not link to the arrays without the word.
  out << "extern const uint8_t " << name << "[] = {";
  for (size_t i = 0; i < size; ++i) out << (i % 20 ? "" : "\n   ") << ' ' << unsigned(bytes[i]) << ',';
  out << "\n};\nextern const int " << name << "Size = " << size << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_default_font <glyphs.txt> <out.cpp>\n");
    return 2;
  }
  std::vector<Glyph> glyphs;
  if (!readGlyphs(argv[1], glyphs)) {
    std::fprintf(stderr, "make_default_font: %s does not hold glyphs %d to %d\n", argv[1], kFirst, kLast);
    return 1;
  }
  const std::string json = fontJson(glyphs);
  const std::vector<uint8_t> png = atlasPng(glyphs);
  if (png.empty()) return 1;
  std::ostringstream out;
  out << "// Made by make_default_font from project/session/default_font_glyphs.txt.\n"
         "#include <cstdint>\n\nnamespace klu::game {\n\n";
  writeBytes(out, "kDefaultFontJsonBytes", reinterpret_cast<const uint8_t*>(json.data()), json.size());
  writeBytes(out, "kDefaultFontPngBytes", png.data(), png.size());
  out << "\n}  // namespace klu::game\n";
  // Opened only after both forms are built, so a bad glyph text leaves an earlier output as it
  // was.
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
