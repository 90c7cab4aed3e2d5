// Engine::readFontJson on arbitrary bytes, then a plain writing of the font
// it read (strings escaping only the double quote and backslash) read again:
// it must give the same sizes, name, source and glyphs.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"

namespace {

// An int64_t takes at most 20 characters, 19 digits and a sign, so 24 bytes always suffice and the
// error code needs no check. to_chars writes no terminator, so the returned end pointer bounds the
// append.
void appendNumber(std::string& out, int64_t n) {
  char bytes[24];
  out.append(bytes, std::to_chars(bytes, bytes + sizeof bytes, n).ptr);
}

// Leaves a trailing comma that fontText must overwrite or drop. The name goes out unescaped, so it
// must hold no quote or backslash.
void appendMember(std::string& out, const char* name, int16_t n) {
  out += '"';
  out += name;
  out += "\":";
  appendNumber(out, n);
  out += ',';
}

void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    // Other bytes, raw newlines included, pass through as they are, so the second read must accept
    // whatever the first one kept.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

std::string fontText(const FontFile& f) {
  std::string out = "{\"name\":";
  appendQuoted(out, f.name);
  out += ",\"source\":";
  appendQuoted(out, f.source);
  out += ',';
  appendMember(out, "size", f.size);
  appendMember(out, "lineHeight", f.lineHeight);
  appendMember(out, "baseline", f.baseline);
  appendMember(out, "atlasWidth", f.atlasWidth);
  appendMember(out, "atlasHeight", f.atlasHeight);
  out += "\"glyphs\":{";
  for (const auto& [point, g] : f.glyphs) {
    out += '"';
    appendNumber(out, point);
    out += "\":{";
    appendMember(out, "x", g.x);
    appendMember(out, "y", g.y);
    appendMember(out, "w", g.w);
    appendMember(out, "h", g.h);
    appendMember(out, "xoff", g.xoff);
    appendMember(out, "yoff", g.yoff);
    appendMember(out, "advance", g.advance);
    // Turns the last member's comma into the closing brace: "advance":7, becomes "advance":7}.
    out.back() = '}';
    out += ',';
  }
  // Without glyphs the last character is the opening brace, which must stay to give "glyphs":{}.
  if (out.back() == ',') out.pop_back();
  out += "}}";
  return out;
}

bool sameGlyph(const FontGlyph& a, const FontGlyph& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && a.xoff == b.xoff && a.yoff == b.yoff &&
         a.advance == b.advance;
}

bool sameFont(const FontFile& a, const FontFile& b) {
  // The glyph counts must match because the loop below only looks up a's points in b: {65} against
  // {65, 66} would otherwise pass.
  if (a.name != b.name || a.source != b.source || a.size != b.size || a.lineHeight != b.lineHeight ||
      a.baseline != b.baseline || a.atlasWidth != b.atlasWidth || a.atlasHeight != b.atlasHeight ||
      a.glyphs.size() != b.glyphs.size())
    return false;
  for (const auto& [point, glyph] : a.glyphs) {
    const auto found = b.glyphs.find(point);
    if (found == b.glyphs.end() || !sameGlyph(glyph, found->second)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* begin = reinterpret_cast<const char*>(data);
  // No input is rejected here: even what malformed bytes yield has to survive the round trip.
  const FontFile font = Engine::readFontJson(begin, begin + size);
  const std::string text = fontText(font);
  const FontFile again = Engine::readFontJson(text.data(), text.data() + text.size());
  if (!sameFont(font, again)) abort();
  return 0;
}
