// The sprite `.meta.json` reader and writer: what is read from a file, the
// exact text written back, read-after-write round trips, python3's reading
// of what we write, and malformed files.
#include "support/sprite_metadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "outside_oracle.h"

namespace {

using klu::sprite::SpriteMeta;
using klu::sprite::SpriteMetaAnimation;
using klu::sprite::SpriteMetaEntry;
using klu::sprite::SpriteMetaLayer;

// Parses a heap copy without a terminating zero, so that the sanitizers catch
// any read beyond the text.
SpriteMeta parse(std::string_view text) {
  std::unique_ptr<char[]> bytes(new char[text.size() + 1]);
  text.copy(bytes.get(), text.size());
  // The heap copy is freed on return, so the result must own its strings and cannot point into the
  // text.
  return klu::sprite::parseSpriteMeta({bytes.get(), bytes.get() + text.size()});
}

// The document's defaults: what a sprite without a side file holds.
SpriteMeta defaults() {
  // These are the same values that asLoaded fills in, so a document built here and left unchanged
  // is written as "{}".
  SpriteMeta m;
  m.gridSize = 8;
  m.palette = "pico8";
  m.gridColor = "white";
  m.gridSubdivisions = 1;
  return m;
}

// Visibility, opacity and lock keep the struct's own starting values. The default row is a single
// transparent pixel, eight hex digits long.
SpriteMetaLayer layer(int32_t id, std::string name, std::vector<std::string> rows = {"00000000"}) {
  SpriteMetaLayer l;
  l.id = id;
  l.name = std::move(name);
  l.rows = std::move(rows);
  return l;
}

SpriteMetaAnimation animation(int32_t id, std::string name, float fps, std::vector<uint16_t> tiles) {
  SpriteMetaAnimation a;
  a.id = id;
  a.name = std::move(name);
  a.fps = fps;
  a.tiles = std::move(tiles);
  return a;
}

// The document's side of loading: absent values take their defaults, and a
// file that gives a grid size without saying whether the grid is on shows it.
SpriteMeta asLoaded(SpriteMeta m, std::string_view file = {}) {
  // The parsed value cannot tell an absent gridEnabled from a false one, so the file's text is
  // searched for the key. This has to come before the default size is filled in: a file with
  // "gridSize":0 keeps its grid off, and must not be judged by the 8 it gets below.
  if (!m.gridEnabled && m.gridSize != 0 && file.find("\"gridEnabled\"") == std::string_view::npos &&
      file.find("\"gridSize\"") != std::string_view::npos) {
    m.gridEnabled = true;
  }
  // Zero and the empty string stand for "absent" after parsing, so a file that really holds them
  // gets the defaults too. For subdivisions, negative numbers are replaced as well.
  if (m.gridSize == 0) m.gridSize = 8;
  if (m.palette.empty()) m.palette = "pico8";
  if (m.gridColor.empty()) m.gridColor = "white";
  if (m.gridSubdivisions < 1) m.gridSubdivisions = 1;
  return m;
}

// Lists the entries in their stored order, separated by spaces. Known keys appear bare, since
// their values live in the typed fields, and others carry their raw text: {"x":1,"gridSize":4}
// gives "x=1 gridSize".
std::string entryKeys(const SpriteMeta& m) {
  std::string keys;
  for (const SpriteMetaEntry& e : m.entries) keys += (keys.empty() ? "" : " ") + e.key + (e.known ? "" : "=" + e.raw);
  return keys;
}

TEST(SpriteMetaReadTest, ReadsTheKnownMembers) {
  SpriteMeta m = parse(R"({
    "gridSize": 16, "gridEnabled": true, "palette": "sweetie16", "gridColor": "black",
    "gridSubdivisions": 4,
    "layers": [{"name": "Ink", "visible": false, "opacity": 0.5, "locked": true,
                "pixels": ["ff0000ff", "00000000"], "id": 3},
               {"name": "Top"}],
    "animations": [{"name": "walk", "fps": 8.9, "tiles": [0, 1, 2.7], "id": 2}],
    "reference": {"cell": [16, 16], "layer": 2}
  })");
  EXPECT_EQ(m.gridSize, 16);
  EXPECT_TRUE(m.gridEnabled);
  EXPECT_EQ(m.palette, "sweetie16");
  EXPECT_EQ(m.gridColor, "black");
  EXPECT_EQ(m.gridSubdivisions, 4);
  ASSERT_EQ(m.layers.size(), 2u);
  EXPECT_EQ(m.layers[0].id, 3);
  EXPECT_EQ(m.layers[0].name, "Ink");
  EXPECT_FALSE(m.layers[0].visible);
  EXPECT_EQ(m.layers[0].opacity, 0.5f);
  EXPECT_TRUE(m.layers[0].locked);
  EXPECT_EQ(m.layers[0].rows, (std::vector<std::string>{"ff0000ff", "00000000"}));
  // The second layer gives only a name, so these are the values of absent layer members. Id 0
  // means the file gave none.
  EXPECT_EQ(m.layers[1].id, 0);
  EXPECT_TRUE(m.layers[1].visible);
  EXPECT_EQ(m.layers[1].opacity, 1.0f);
  EXPECT_FALSE(m.layers[1].locked);
  ASSERT_EQ(m.animations.size(), 1u);
  EXPECT_EQ(m.animations[0].name, "walk");
  EXPECT_FLOAT_EQ(m.animations[0].fps, 8.9f);
  // The tile 2.7 loses its fraction and is read as 2.
  EXPECT_EQ(m.animations[0].tiles, (std::vector<uint16_t>{0, 1, 2}));
  EXPECT_EQ(m.animations[0].id, 2);
  // Reference is not a known key, so its text is kept as it stood, inner spaces included.
  EXPECT_EQ(entryKeys(m),
            R"(gridSize gridEnabled palette gridColor gridSubdivisions layers animations reference={"cell": [16, 16], "layer": 2})");
}

TEST(SpriteMetaReadTest, AbsentMembersKeepTheirAbsentValues) {
  // Text that is empty, blank, cut off or not an object reads as a document without members, not
  // as an error. The zeros and empty strings expected here differ from the defaults, which are
  // applied later by asLoaded.
  for (std::string_view text : {"", "{}", "   ", "{", "null", "[]"}) {
    SCOPED_TRACE(std::string(text));
    SpriteMeta m = parse(text);
    EXPECT_EQ(m.gridSize, 0);
    EXPECT_FALSE(m.gridEnabled);
    EXPECT_EQ(m.palette, "");
    EXPECT_EQ(m.gridColor, "");
    EXPECT_EQ(m.gridSubdivisions, 0);
    EXPECT_TRUE(m.layers.empty());
    EXPECT_TRUE(m.animations.empty());
    EXPECT_TRUE(m.entries.empty());
  }
}

TEST(SpriteMetaReadTest, NumbersAreTruncatedAndKeptInTheirWidth) {
  struct Case {
    std::string_view number;
    int16_t gridSize;
    int32_t subdivisions;
    uint16_t tile;
  };
  // The expected numbers match a cut to a whole 32-bit value, held at that type's limits, of which
  // 16-bit fields keep the low half. So 70000 becomes 70000 - 65536 = 4464, and -3 read as a tile
  // is 65533. 1e30 becomes 0x7FFFFFFF, whose low half is -1 signed and 65535 unsigned, while -1e30
  // becomes 0x80000000, whose low half is 0. Text that holds no usable number gives 0.
  const Case cases[] = {
      {"16.9", 16, 16, 16},
      {"-3.5", -3, -3, 65533},
      {"70000", 4464, 70000, 4464},
      {"1e30", -1, std::numeric_limits<int32_t>::max(), 65535},
      {"-1e30", 0, std::numeric_limits<int32_t>::min(), 0},
      {"1e999", -1, std::numeric_limits<int32_t>::max(), 65535},
      {"-nan", 0, 0, 0},
      {"-", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number));
    std::string n(c.number);
    SpriteMeta m = parse("{\"gridSize\":" + n + ",\"gridSubdivisions\":" + n + ",\"animations\":[{\"tiles\":[" + n +
                         "],\"id\":" + n + ",\"fps\":" + n + "}]}");
    EXPECT_EQ(m.gridSize, c.gridSize);
    EXPECT_EQ(m.gridSubdivisions, c.subdivisions);
    ASSERT_EQ(m.animations.size(), 1u);
    EXPECT_EQ(m.animations[0].tiles, std::vector<uint16_t>{c.tile});
    EXPECT_EQ(m.animations[0].id, c.subdivisions);
  }
  // Opacity is not clamped on reading: a number too large for a float becomes infinity.
  EXPECT_EQ(parse(R"({"layers":[{"opacity":1e300}]})").layers[0].opacity, std::numeric_limits<float>::infinity());
}

TEST(SpriteMetaReadTest, RepeatedKeysLastKnownValueFirstOtherValue) {
  // A later known value replaces the earlier one whole, so the second layers list leaves one
  // layer, not three. An unknown key keeps its first value. Either way the entry stays where the
  // key first appeared.
  SpriteMeta m = parse(R"({"x":1,"gridSize":4,"layers":[{"name":"a"},{"name":"b"}],"x":2,"gridSize":12,"layers":[{"name":"c"}]})");
  EXPECT_EQ(m.gridSize, 12);
  ASSERT_EQ(m.layers.size(), 1u);
  EXPECT_EQ(m.layers[0].name, "c");
  EXPECT_EQ(entryKeys(m), "x=1 gridSize layers");
}

TEST(SpriteMetaReadTest, OtherMembersKeepTheirTextExactly) {
  // The raw text runs from the value's first byte to its last, with spaces and line breaks inside
  // it kept and those around it dropped. The brace within the string must not count as a closing
  // one.
  SpriteMeta m = parse("{\"notes\" :  [ \"}\" , {\"a\" :\n1} ]  ,\"n\":-1.5e3,\"t\":true,\"z\":null,\"s\":\"a\\\"b\"}");
  EXPECT_EQ(entryKeys(m), "notes=[ \"}\" , {\"a\" :\n1} ] n=-1.5e3 t=true z=null s=\"a\\\"b\"");
}

TEST(SpriteMetaReadTest, ValuesOfAnotherKindAreSkipped) {
  struct Case {
    std::string_view text;
    std::string_view entries;
    int16_t gridSize;
    size_t layers;
    std::string_view palette;
  };
  // A known key whose value is of the wrong kind still gets an entry, so its place in the file is
  // kept, but its field stays at the absent value. A missing or doubled comma is tolerated, and so
  // is an empty value. Reading stops at an unquoted key or at a bracket that does not match,
  // keeping what was read so far: after {"name":"a"}} the one layer stays and gridSize is never
  // reached.
  const Case cases[] = {
      {R"({"gridSize":"16","palette":5,"layers":{"name":"a"},"gridEnabled":1,"after":2})",
       "gridSize palette layers gridEnabled after=2", 0, 0, ""},
      {R"({"palette":{"a":["]"]},"gridSize":4})", "palette gridSize", 4, 0, ""},
      {R"({"layers":[5,"x",[{"name":"in"}],{"name":"b"}],"gridSize":4})", "layers gridSize", 4, 1, ""},
      {R"({"gridSize":16 "palette":"p"})", "gridSize palette", 16, 0, "p"},
      {R"({"a":1,,"gridSize":4})", "a=1 gridSize", 4, 0, ""},
      {R"({gridSize:4,"palette":"p"})", "", 0, 0, ""},
      {R"({]"gridSize":4})", "", 0, 0, ""},
      {R"({"layers":[{"name":"a"}},"gridSize":4})", "layers", 0, 1, ""},
      {R"({"layers":[{"name":"a" 5, "visible":false}],"gridSize":4})", "layers gridSize", 4, 1, ""},
      {R"({"layers":[{"name":"a"]}],"gridSize":4})", "layers", 0, 1, ""},
      {R"({"x":,"gridSize":4})", "x= gridSize", 4, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    SpriteMeta m = parse(c.text);
    EXPECT_EQ(entryKeys(m), c.entries);
    EXPECT_EQ(m.gridSize, c.gridSize);
    EXPECT_EQ(m.layers.size(), c.layers);
    EXPECT_EQ(m.palette, c.palette);
  }
  // Only the numbers directly in the tile list count; the string, the null and the nested list are
  // passed over. A name or fps of the wrong kind leaves the values of a fresh animation, an empty
  // name and 12.
  SpriteMeta tiles = parse(R"({"animations":[{"tiles":[1,"x",2,null,[3],3],"name":7,"fps":"a"}]})");
  ASSERT_EQ(tiles.animations.size(), 1u);
  EXPECT_EQ(tiles.animations[0].tiles, (std::vector<uint16_t>{1, 2, 3}));
  EXPECT_EQ(tiles.animations[0].name, "");
  EXPECT_EQ(tiles.animations[0].fps, 12.0f);
}

TEST(SpriteMetaReadTest, DeepNestingIsSkippedWithoutRecursion) {
  // A reader that called itself once for each bracket could run out of stack at this depth.
  const std::string deep(200'000, '[');
  SpriteMeta unknown = parse("{\"x\":" + deep);
  ASSERT_EQ(unknown.entries.size(), 1u);
  // The value is never closed, so its raw text runs to the end of the input.
  EXPECT_EQ(unknown.entries[0].raw, deep);
  // Here the brackets do balance, so the reader has to find its way back out to the layer and to
  // the member after the list.
  SpriteMeta inLayers = parse("{\"layers\":[" + deep + std::string(200'000, ']') + ",{\"name\":\"a\"}],\"gridSize\":2}");
  ASSERT_EQ(inLayers.layers.size(), 1u);
  EXPECT_EQ(inLayers.gridSize, 2);
  SpriteMeta objects = parse("{\"layers\":[" + std::string(100'000, '{'));
  // The first brace opens a layer, and the nested ones inside it add no more.
  EXPECT_EQ(objects.layers.size(), 1u);
}

TEST(SpriteMetaReadTest, EveryTruncationReadsWhatItHolds) {
  const std::string full = R"({"note":["a}",{"b":1}],"gridSize":16,"layers":[{"name":"A\u00e9","pixels":["ff0000ff"],"id":2},)"
                           R"({"name":"B","opacity":0.25}],"animations":[{"name":"run","fps":10,"tiles":[3,4]}],"palette":"p"})";
  SpriteMeta whole = parse(full);
  // Cuts at every byte, from the empty text to the whole one, so the end falls inside keys,
  // strings, escapes, numbers and lists.
  for (size_t n = 0; n <= full.size(); ++n) {
    SpriteMeta m = parse(std::string_view(full).substr(0, n));
    EXPECT_LE(m.entries.size(), whole.entries.size());
    EXPECT_LE(m.layers.size(), 2u);
    // Reading what was written again gives the same values.
    SpriteMeta again = parse(klu::sprite::writeSpriteMeta(m));
    // The writer leaves out the layers when there are fewer than two, so a single layer reads back
    // as none.
    EXPECT_EQ(again.layers.size(), m.layers.size() < 2 ? 0 : m.layers.size()) << n;
    EXPECT_EQ(again.animations.size(), m.animations.size()) << n;
  }
  EXPECT_EQ(whole.layers[0].name, "A\xC3\xA9");
  EXPECT_EQ(whole.animations[0].tiles, (std::vector<uint16_t>{3, 4}));
}

TEST(SpriteMetaReadTest, BytesThatAreNotUtf8AreKeptAsRead) {
  // The reader passes bad bytes through unchanged. Replacing them is the job of jsonQuoted when
  // text is written.
  SpriteMeta m = parse("{\"palette\":\"\xFF\xC3\",\"\xE9\":\"\x80\"}");
  EXPECT_EQ(m.palette, "\xFF\xC3");
  EXPECT_EQ(entryKeys(m), "palette \xE9=\"\x80\"");
}

TEST(SpriteMetaReadTest, ManyDistinctMembersAreAllKept) {
  std::string text = "{";
  // Comparing each new key with all earlier ones would take about 1.25 billion comparisons for
  // this file.
  for (int i = 0; i < 50'000; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k7\":0}";
  SpriteMeta m = parse(text);
  ASSERT_EQ(m.entries.size(), 50'000u);
  // The repeated k7 at the end neither adds an entry nor changes the first value.
  EXPECT_EQ(m.entries[7].raw, "7");
  EXPECT_EQ(m.entries[49'999].key, "k49999");
}

TEST(SpriteMetaKeysTest, SevenKeysAreKnown) {
  for (const char* key : {"gridSize", "gridEnabled", "palette", "gridColor", "gridSubdivisions", "layers", "animations"}) {
    EXPECT_TRUE(klu::sprite::isKnownMetaKey(key)) << key;
  }
  // Keys must match in full and in case, so a small letter or a trailing space makes a key
  // unknown.
  for (const char* key : {"reference", "", "gridsize", "layer", "animations "}) {
    EXPECT_FALSE(klu::sprite::isKnownMetaKey(key)) << key;
  }
}

// The text written for a document: read from `file` (empty for none), the
// document's side applied, then changed by `edit`.
template <class Edit>
std::string rewrite(std::string_view file, Edit&& edit) {
  // Follows the order of a real load and save: the defaults must be in place before the edit,
  // because the writer decides by them what can be left out.
  SpriteMeta m = asLoaded(parse(file), file);
  edit(m);
  return klu::sprite::writeSpriteMeta(m);
}

TEST(SpriteMetaWriteTest, WritesTheExactText) {
  struct Case {
    const char* name;
    std::string_view file;
    void (*edit)(SpriteMeta&);
    std::string_view written;
  };
  // A setting is written when the file already had it or when its value is not the default.
  // Members from the file keep their order, and new ones follow in a fixed order. The grid state
  // needs care: a size without gridEnabled loads as a visible grid, so a hidden grid has to be
  // written as false, while a visible one can go unsaid. A known member that the file had stays
  // even when emptied, as "animations":[] shows.
  const Case cases[] = {
      {"defaults only", "", [](SpriteMeta&) {}, "{}"},
      {"kept member, grid inferred on", R"({"notes":[ "a}" ],"gridSize":16})",
       [](SpriteMeta&) {}, R"({"notes":[ "a}" ],"gridSize":16})"},
      {"grid size and grid off", R"({"gridSize":16,"gridEnabled":false})", [](SpriteMeta&) {},
       R"({"gridSize":16,"gridEnabled":false})"},
      {"only grid on", R"({"gridEnabled":true})", [](SpriteMeta&) {}, R"({"gridEnabled":true})"},
      {"grid size set in the editor", "", [](SpriteMeta& m) { m.gridSize = 16; },
       R"({"gridSize":16,"gridEnabled":false})"},
      {"default palette kept", R"({"palette":"pico8"})", [](SpriteMeta&) {}, R"({"palette":"pico8"})"},
      {"default palette not added", "", [](SpriteMeta& m) { m.palette = "pico8"; }, "{}"},
      {"settings set in the editor", "",
       [](SpriteMeta& m) {
         // The palette is set first but gridEnabled is written first, so the order comes from the
         // writer and not from the edits. The grid size is still the default 8 and stays out.
         m.palette = "sweetie16";
         m.gridColor = "black";
         m.gridSubdivisions = 2;
         m.gridEnabled = true;
       },
       R"({"gridEnabled":true,"palette":"sweetie16","gridColor":"black","gridSubdivisions":2})"},
      {"one subdivision kept", R"({"gridSubdivisions":1,"gridColor":"white"})", [](SpriteMeta&) {},
       R"({"gridSubdivisions":1,"gridColor":"white"})"},
      {"layers in order", "",
       [](SpriteMeta& m) { m.layers = {layer(1, "Background"), layer(2, "Ink", {"ff0000ff", "0000ff80"})}; },
       R"({"layers":[{"name":"Background","pixels":["00000000"]},{"name":"Ink","pixels":["ff0000ff","0000ff80"]}]})"},
      {"layers out of order", "",
       [](SpriteMeta& m) {
         // Ids are left out only when they run 1, 2, 3 in list order. Here they are 2 and 1, so
         // both are written. Visible, opacity and locked appear only where they differ from a
         // plain layer.
         m.layers = {layer(2, "B"), layer(1, "A")};
         m.layers[0].visible = false;
         m.layers[0].opacity = 0.25f;
         m.layers[1].locked = true;
       },
       R"({"layers":[{"name":"B","visible":false,"opacity":0.25,"pixels":["00000000"],"id":2},)"
       R"({"name":"A","locked":true,"pixels":["00000000"],"id":1}]})"},
      {"one layer not written", "", [](SpriteMeta& m) { m.layers = {layer(5, "Only")}; }, "{}"},
      {"animations in order", "",
       [](SpriteMeta& m) { m.animations = {animation(1, "idle", 12, {0}), animation(2, "walk", 8.7f, {1, 2}), animation(3, "x", 1, {})}; },
       R"({"animations":[{"name":"idle","fps":12,"tiles":[0]},{"name":"walk","fps":8,"tiles":[1,2]},{"name":"x","fps":1,"tiles":[]}]})"},
      {"animation ids", "", [](SpriteMeta& m) { m.animations = {animation(4, "a", 12, {65535})}; },
       R"({"animations":[{"name":"a","fps":12,"tiles":[65535],"id":4}]})"},
      {"emptied animations kept", R"({"animations":[{"name":"a"}]})", [](SpriteMeta& m) { m.animations.clear(); },
       R"({"animations":[]})"},
      {"order of members", R"({"a":1,"gridSize":4,"b":{"c":2}})", [](SpriteMeta& m) { m.palette = "p"; },
       R"({"a":1,"gridSize":4,"b":{"c":2},"palette":"p"})"},
      {"repeated keys", R"({"gridSize":4,"x":1,"gridSize":12,"x":2})", [](SpriteMeta&) {},
       R"({"gridSize":12,"x":1})"},
      {"kept reference moves with its member", R"({"a":1,"reference":{"cell":[8,8],"layer":1},"b":2})",
       [](SpriteMeta& m) { klu::sprite::placeMetaReference(m.entries, klu::sprite::metaReferenceJson(2, 16, -1)); },
       R"({"a":1,"reference":{"cell":[16,-1],"layer":2},"b":2})"},
      {"new reference after the file's members", R"({"a":1})",
       [](SpriteMeta& m) {
         m.gridSize = 16;
         // The file has no reference, so the new one goes behind its last member but ahead of
         // gridSize, which the writer adds afterwards. The layer is the largest 32-bit unsigned
         // number, which must not come out as -1.
         klu::sprite::placeMetaReference(m.entries, klu::sprite::metaReferenceJson(4294967295u, 0, 0));
       },
       R"({"a":1,"reference":{"cell":[0,0],"layer":4294967295},"gridSize":16,"gridEnabled":false})"},
      {"reference dropped", R"({"reference":{"layer":9},"a":1})",
       [](SpriteMeta& m) { klu::sprite::placeMetaReference(m.entries, ""); }, R"({"a":1})"},
      {"empty kept value left out", R"({"x":,"y":2})", [](SpriteMeta&) {}, R"({"y":2})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rewrite(c.file, c.edit), c.written);
  }
}

TEST(SpriteMetaWriteTest, OpacityIsWrittenShortAndOnlyBelowOne) {
  struct Case {
    float opacity;
    std::string_view written;  // empty: no "opacity" member
  };
  // Opacity from 0.999 upwards counts as full and is left out, while 0.998 is still written. One
  // third needs eight digits to read back as the same float.
  const Case cases[] = {{0.5f, "0.5"}, {0.25f, "0.25"}, {0.1f, "0.1"}, {0.3f, "0.3"}, {0, "0"},
                        {0.998f, "0.998"}, {1.0f / 3, "0.33333334"}, {0.999f, ""}, {1, ""}, {0.9995f, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    SpriteMeta m = defaults();
    // Two layers are needed because a single one is not written at all. Their ids match their
    // places, so the expected text has none.
    m.layers = {layer(1, "a"), layer(2, "b")};
    m.layers[1].opacity = c.opacity;
    std::string expected = R"({"layers":[{"name":"a","pixels":["00000000"]},{"name":"b")";
    if (!c.written.empty()) expected += ",\"opacity\":" + std::string(c.written);
    expected += R"(,"pixels":["00000000"]}]})";
    EXPECT_EQ(klu::sprite::writeSpriteMeta(m), expected);
  }
}

TEST(SpriteMetaWriteTest, ShortestFloatReadsBackExactly) {
  struct Case {
    float f;
    std::string_view text;
  };
  // Each text is the shortest that still gives the same float: 0.123456789f needs only 0.12345679.
  // Very large and very small values switch to an exponent.
  const Case cases[] = {{0.5f, "0.5"},       {0.1f, "0.1"},     {1, "1"},          {0, "0"},
                        {-0.75f, "-0.75"},   {1e-7f, "1e-07"},  {16777216.0f, "16777216"},
                        {0.123456789f, "0.12345679"}, {3.4028235e38f, "3.4028235e+38"},
                        {std::numeric_limits<float>::denorm_min(), "1e-45"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(klu::sprite::shortestFloat(c.f), c.text);
  }
  // Numbers JSON cannot write come out as texts a JSON reader takes.
  EXPECT_EQ(klu::sprite::shortestFloat(-std::numeric_limits<float>::infinity()), "-1e+999");
}

TEST(SpriteMetaWriteTest, JsonQuotedEscapesControlBytesAndSlash) {
  struct Case {
    std::string_view text;
    std::string_view quoted;
  };
  // The slash is escaped although JSON would allow it bare, and 0x7F is not escaped. Valid UTF-8
  // passes through, and a byte that is not UTF-8 becomes the replacement character EF BF BD. The
  // zero byte needs a view with an explicit length, as it would otherwise end the text.
  const Case cases[] = {
      {"a/b\t\x01", R"("a\/b\t\u0001")"},
      {"\"\\\n\r", R"("\"\\\n\r")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"\b\f", R"("\b\f")"},
      {"\xC3\xA9\xF0\x9F\x98\x80", "\"\xC3\xA9\xF0\x9F\x98\x80\""},
      {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
      {std::string_view("\0", 1), R"("\u0000")"},
      {"", R"("")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quoted));
    EXPECT_EQ(klu::sprite::jsonQuoted(c.text), c.quoted);
  }
}

TEST(SpriteMetaWriteTest, PixelRowsAreLowerCaseHexAndReadBack) {
  const uint32_t pixels[] = {0xFF0000FFu, 0x0012AB80u, 0u};
  // Each pixel takes eight digits with leading zeros kept, so 0x0012AB80 is written as "0012ab80".
  EXPECT_EQ(klu::sprite::metaPixelRow(pixels, 3), "ff0000ff0012ab8000000000");
  EXPECT_EQ(klu::sprite::metaPixelRow(pixels, 0), "");
  uint32_t back[3] = {1, 1, 1};
  // Capital letters are accepted. The group with "zz" gives 0 without failing the row, and the
  // array starts at 1 so that this zero must come from the reader.
  EXPECT_TRUE(klu::sprite::readMetaPixelRow("FF0000ff0012Ab80zz000000", back, 3));
  EXPECT_EQ(back[0], 0xFF0000FFu);
  EXPECT_EQ(back[1], 0x0012AB80u);
  EXPECT_EQ(back[2], 0u);
  uint32_t untouched[2] = {7, 7};
  // The length must be exactly eight digits for each pixel, 16 here. One more or one less is
  // refused before anything is stored.
  EXPECT_FALSE(klu::sprite::readMetaPixelRow(std::string(15, '0'), untouched, 2));
  EXPECT_FALSE(klu::sprite::readMetaPixelRow(std::string(17, '0'), untouched, 2));
  EXPECT_EQ(untouched[0], 7u);
}

TEST(SpriteMetaRoundTripTest, WrittenTextReadsBackTheSameValues) {
  SpriteMeta m = defaults();
  m.gridSize = 12;
  m.gridEnabled = false;
  m.palette = "na\xC3\xAFve \"p\"/\\";
  m.gridColor = "#ff00ff";
  m.gridSubdivisions = 3;
  // The ids 3 and 1 do not match the places of the layers, so they have to be written, or both
  // layers would read back with id 0.
  m.layers = {layer(3, "Back\tground", {"ff0000ff", "00ff00ff"}), layer(1, "\xF0\x9F\x98\x80", {"0000ff80", ""})};
  m.layers[0].opacity = 0.1f;
  m.layers[1].visible = false;
  m.layers[1].locked = true;
  m.animations = {animation(2, "walk", 8, {0, 1, 65535}), animation(1, "", 60, {})};
  m.entries = {{"custom", R"({"k":[1,2,"]"]})", false}};
  std::string written = klu::sprite::writeSpriteMeta(m);
  // Parsed without asLoaded, so no default can hide a value that was not written.
  SpriteMeta r = parse(written);
  EXPECT_EQ(r.gridSize, 12);
  EXPECT_FALSE(r.gridEnabled);
  EXPECT_EQ(r.palette, m.palette);
  EXPECT_EQ(r.gridColor, m.gridColor);
  EXPECT_EQ(r.gridSubdivisions, 3);
  ASSERT_EQ(r.layers.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.layers[i].id, m.layers[i].id);
    EXPECT_EQ(r.layers[i].name, m.layers[i].name);
    EXPECT_EQ(r.layers[i].visible, m.layers[i].visible);
    // An exact comparison is right even for 0.1f, since the writer picks digits that give the same
    // float again.
    EXPECT_EQ(r.layers[i].opacity, m.layers[i].opacity);
    EXPECT_EQ(r.layers[i].locked, m.layers[i].locked);
    EXPECT_EQ(r.layers[i].rows, m.layers[i].rows);
  }
  ASSERT_EQ(r.animations.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(r.animations[i].id, m.animations[i].id);
    EXPECT_EQ(r.animations[i].name, m.animations[i].name);
    EXPECT_EQ(r.animations[i].fps, m.animations[i].fps);
    EXPECT_EQ(r.animations[i].tiles, m.animations[i].tiles);
  }
  // The list held only the custom entry before writing, so the known members come after it in the
  // writer's own order.
  EXPECT_EQ(entryKeys(r), R"(custom={"k":[1,2,"]"]} gridSize gridEnabled palette gridColor gridSubdivisions layers animations)");
  // A second round gives the same text.
  EXPECT_EQ(klu::sprite::writeSpriteMeta(asLoaded(r)), written);
}

TEST(SpriteMetaRoundTripTest, FileInItsWrittenFormComesBackUnchanged) {
  const std::string_view files[] = {
      R"({"gridSize":16})",
      R"({"x":{"y":[1, 2]},"gridSize":32,"gridEnabled":false,"palette":"pico8","gridColor":"white","gridSubdivisions":1,"z":"w"})",
      R"({"animations":[{"name":"a","fps":5,"tiles":[0,1],"id":7}],"gridSize":8})",
      R"({"layers":[{"name":"A","pixels":["00000000"]},{"name":"B","opacity":0.5,"pixels":["ffffffff"]}],"reference":{"cell":[8,8],"layer":1}})",
  };
  for (std::string_view file : files) {
    SCOPED_TRACE(std::string(file));
    // The file text is passed along so that a grid size without gridEnabled loads as a visible
    // grid; otherwise the writer would add "gridEnabled":false and the text would differ.
    SpriteMeta m = asLoaded(parse(file), file);
    EXPECT_EQ(klu::sprite::writeSpriteMeta(m), file);
  }
}

// python3 reads what we write, and means by it what we mean.
TEST(SpriteMetaPythonTest, PythonReadsTheWrittenFile) {
  if (klu::testing::python3().empty()) GTEST_FAIL() << "python3 not found; the JSON cross-check needs it";
  SpriteMeta m = defaults();
  m.gridSize = 16;
  // Mixes characters that need escapes, a valid two-byte letter and a stray 0xFF, which must reach
  // Python as U+FFFD.
  m.palette = "a/b\t\x01\x7f\"\\\xC3\xA9\xFF";
  m.layers = {layer(2, "L\xF0\x9F\x98\x80", {"ff0000ff"}), layer(1, "\n", {"00000000"})};
  m.layers[0].opacity = 0.1f;
  // Infinity is below one, so it is written, as -1e+999. Python reads that as a number beyond its
  // range and gets -Infinity.
  m.layers[1].opacity = -std::numeric_limits<float>::infinity();
  // The fps is written as a whole number held to the 32-bit limit, which gives 2147483647.
  m.animations = {animation(1, "walk", 1e30f, {7})};
  // The palette entry is known, so its raw text is empty and only its place matters: it puts the
  // palette ahead of gridSize in the output.
  m.entries = {{"kept", R"([ "}", {"a" : null} ])", false}, {"palette", "", true}};
  klu::sprite::placeMetaReference(m.entries, klu::sprite::metaReferenceJson(2, 16, 8));
  klu::testing::TempDir dir;
  std::string path = dir.write("sprite.meta.json", klu::sprite::writeSpriteMeta(m));
  // Decoding as strict UTF-8 makes the script fail on a bad byte, and the ASCII output keeps the
  // expected text readable. Python keeps the order of members, so the comparison checks that too.
  const char* script = R"(
import json, sys
data = json.loads(open(sys.argv[1], 'rb').read().decode('utf-8'))
print(json.dumps(data, ensure_ascii=True))
)";
  auto out = klu::testing::runPython(dir, script, {path});
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out,
            R"({"kept": ["}", {"a": null}], "palette": "a/b\t\u0001\u007f\"\\\u00e9\ufffd", "reference": {"cell": [16, 8], "layer": 2}, )"
            R"("gridSize": 16, "gridEnabled": false, "layers": [{"name": "L\ud83d\ude00", "opacity": 0.1, "pixels": ["ff0000ff"], "id": 2}, )"
            R"({"name": "\n", "opacity": -Infinity, "pixels": ["00000000"], "id": 1}], )"
            R"("animations": [{"name": "walk", "fps": 2147483647, "tiles": [7]}]})"
            "\n");
}

}  // namespace

namespace {

// Random texts over the bytes that steer the reader, including ones that are
// not UTF-8: reading ends, stays inside the text, and what is written reads
// again with the same layers and animations.
TEST(SpriteMetaReadTest, RandomTextsAreReadSafely) {
  static constexpr char kAlphabet[] = "{}[]\":,\\u0123456789abcdefABtrunlsxyz-+.eE \t\n\xFF\xC3";
  // The quotes belong to the keys, so one piece puts a whole member name into the text. Single
  // random characters would hardly ever spell one.
  const std::string_view keys[] = {"\"gridSize\"", "\"layers\"", "\"animations\"", "\"pixels\"", "\"tiles\"", "\"name\"",
                                   "\"opacity\"", "\"fps\"", "\"id\"", "\"gridEnabled\"", "\"palette\"", "\"visible\""};
  std::mt19937 random(1216);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    size_t length = random() % 80;
    // The length is a lower bound, because a key added last may run past it.
    while (text.size() < length) {
      if (random() % 4 == 0) text += keys[random() % std::size(keys)];
      else text += kAlphabet[random() % (sizeof kAlphabet - 1)];
    }
    SCOPED_TRACE(text);
    SpriteMeta m = parse(text);
    SpriteMeta again = parse(klu::sprite::writeSpriteMeta(m));
    // One layer alone is not written, so it counts as none the second time.
    ASSERT_EQ(again.layers.size(), m.layers.size() < 2 ? 0 : m.layers.size());
    ASSERT_EQ(again.animations.size(), m.animations.size());
    // Tiles are whole 16-bit numbers and must survive exactly. The fps is not compared, since
    // writing drops its fraction.
    for (size_t i = 0; i < m.animations.size(); ++i) ASSERT_EQ(again.animations[i].tiles, m.animations[i].tiles);
  }
}

}  // namespace
