// A tolerant reader of a bitmap font's ".font.json": its sizes and its
// glyphs keyed by decimal code point; other members are skipped.
#include <charconv>

#include "engine/core/engine.h"
#include "support/json/json_scanner.h"

namespace {

// Truncated toward zero and kept in 16 bits.
int16_t low16(double number) {
  if (!(number > -9.2e18 && number < 9.2e18)) return 0;
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(static_cast<int64_t>(number))));
}

// Runs `member` for each key of the object at the scanner. The opening "{"
// is stepped over when it is there: a file that lacks it is read all the same.
template <class Member>
void readObject(klu::JsonScanner& s, Member&& member) {
  klu::forEachMember(s, [&] {
    const std::string key = s.readString();
    s.expect(':');
    member(key);
  });
}

FontGlyph readGlyph(klu::JsonScanner& s) {
  FontGlyph g;
  readObject(s, [&](const std::string& key) {
    int16_t* field = key == "x"         ? &g.x
                     : key == "y"       ? &g.y
                     : key == "w"       ? &g.w
                     : key == "h"       ? &g.h
                     : key == "xoff"    ? &g.xoff
                     : key == "yoff"    ? &g.yoff
                     : key == "advance" ? &g.advance
                                        : nullptr;
    if (field)
      *field = low16(s.readNumber());
    else
      s.skipValue();
  });
  return g;
}

}  // namespace

FontFile Engine::readFontJson(const char* begin, const char* end) {
  FontFile file;
  klu::JsonScanner s{begin, end};
  readObject(s, [&](const std::string& key) {
    int16_t* number = key == "size"          ? &file.size
                      : key == "lineHeight"  ? &file.lineHeight
                      : key == "baseline"    ? &file.baseline
                      : key == "atlasWidth"  ? &file.atlasWidth
                      : key == "atlasHeight" ? &file.atlasHeight
                                             : nullptr;
    if (number) {
      *number = low16(s.readNumber());
    } else if (key == "name") {
      file.name = s.readString();
    } else if (key == "source") {
      file.source = s.readString();
    } else if (key == "glyphs") {
      s.skipBlanks();
      if (s.atEnd() || *s.pos != '{') {
        s.skipValue();
        return;
      }
      readObject(s, [&](const std::string& code) {
        s.skipBlanks();
        // A glyph is an object; anything else is passed over.
        if (s.atEnd() || *s.pos != '{') {
          s.skipValue();
          return;
        }
        FontGlyph glyph = readGlyph(s);
        uint32_t point = 0;
        auto r = std::from_chars(code.data(), code.data() + code.size(), point);
        if (r.ec == std::errc() && r.ptr == code.data() + code.size()) file.glyphs[point] = glyph;
      });
    } else {
      s.skipValue();
    }
  });
  return file;
}
