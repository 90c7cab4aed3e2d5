// Saved maps read back the same: by the document itself, by the file reader
// the engine uses and by python3's json; random edits undone and redone give
// the saved text back byte for byte; a game draws every saved map.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/picture/png_image.h"
#include "support/tilemap_file.h"
#include "tests/project/project_fixture.h"
#include "tests/project/tilemap/tilemap_edits_fixture.h"
#include "tests/support/outside_oracle.h"

namespace {

using namespace klu::tilemap;

// Saves edited tilemap documents as JSON text and checks that independent readers find the same
// content in it. Each reader's result is turned into the same plain listing, so the document, the
// file parser and a python3 script can be compared as strings. Other tests undo and redo random
// edits back to identical text, and run a game on saved maps. The last compares the maps and the
// hashes of the drawn frames with golden files, which it rewrites first when an environment
// variable is set.
TilemapFile readFile(const std::string& text) {
  klu::JsonScanner s{text.data(), text.data() + text.size()};
  return parseTilemapFile(s);
}

// The content as one line per cell, kind, thing and property, from the
// document's side.
std::string listing(const TilemapDocument& map) {
  std::ostringstream out;
  out << "size " << map.rows << " " << map.columns << " " << map.cellWidth << " " << map.cellHeight << " "
      << map.image << "\n";
  // Cells come out row by row, the order the python script gets by sorting on row and column.
  // Absent cells are skipped.
  for (int r = 0; r < map.rows; ++r)
    for (int c = 0; c < map.columns; ++c) {
      const TilemapCell& cell = map.cellAt(r, c);
      if (cell.present) out << "cell " << r << " " << c << " " << cell.tileColumn << " " << cell.tileRow << " " << int(cell.tag) << "\n";
    }
  for (const ThingKind& k : map.kinds) out << "kind " << k.name << " " << k.sprite << " " << k.frame << "\n";
  for (const Thing& t : map.things) {
    out << "thing " << t.row << " " << t.column << " " << t.kind << "\n";
    for (const Property& p : t.props) {
      out << "  " << p.key << " ";
      switch (p.type) {
        case PropertyType::Text: out << "T " << p.text; break;
        // The document keeps a number as text, so it is parsed and printed with six significant
        // digits to match the other readers. "-.50" becomes "-0.5".
        case PropertyType::Number: { char b[40]; std::snprintf(b, sizeof b, "%.6g", std::strtod(p.text.c_str(), nullptr)); out << "N " << b; break; }
        case PropertyType::YesNo: out << "Y " << p.yes; break;
        case PropertyType::Link: out << "L " << p.linkRow << " " << p.linkColumn; break;
        case PropertyType::Other: out << "O"; break;
      }
      out << "\n";
    }
  }
  return out.str();
}

// The same listing from the file reader's record.
std::string listing(const TilemapFile& f) {
  std::ostringstream out;
  out << "size " << f.rows << " " << f.columns << " " << f.cellWidth << " " << f.cellHeight << " " << f.image << "\n";
  // Cells are listed in the order of the file and not sorted, so a match also shows that they were
  // saved row by row.
  for (const TilemapFileCell& cell : f.cells)
    out << "cell " << cell.row << " " << cell.column << " " << cell.tileColumn << " " << cell.tileRow << " " << int(cell.tag) << "\n";
  for (const TilemapFileKind& k : f.kinds) out << "kind " << k.name << " " << k.sprite << " " << k.frame << "\n";
  for (const TilemapFileThing& t : f.things) {
    out << "thing " << t.row << " " << t.column << " " << t.kind << "\n";
    for (const TilemapFileProperty& p : t.props) {
      out << "  " << p.key << " ";
      char b[40];
      std::snprintf(b, sizeof b, "%.6g", p.number);
      // The record numbers its types 0 to 3 for text, number, yes/no and link. The letters must
      // stay the same as in the document's listing.
      if (p.type == 0) out << "T " << p.text;
      if (p.type == 1) out << "N " << b;
      if (p.type == 2) out << "Y " << int(p.yes);
      if (p.type == 3) out << "L " << p.linkRow << " " << p.linkColumn;
      out << "\n";
    }
  }
  return out.str();
}

// The same listing made by python3's json module from the saved text.
constexpr const char* kPythonListing = R"(import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
out = []
out.append('size %d %d %d %d %s' % (d['rows'], d['columns'], d['cell'][0], d['cell'][1], d['image']))
for c in sorted(d['cells'], key=lambda c: (c['r'], c['c'])):
    out.append('cell %d %d %d %d %d' % (c['r'], c['c'], c['tile'][0], c['tile'][1], c.get('tag', 0)))
for k in d.get('kinds', []):
    out.append('kind %s %s %d' % (k['name'], k['sprite'], k['frame']))
for t in d.get('things', []):
    out.append('thing %d %d %s' % (t['row'], t['column'], t['name']))
    for key, v in t.get('props', {}).items():
        if isinstance(v, bool): out.append('  %s Y %d' % (key, v))
        elif isinstance(v, str): out.append('  %s T %s' % (key, v))
        elif isinstance(v, (int, float)): out.append('  %s N %.6g' % (key, v))
        else: out.append('  %s L %d %d' % (key, v['row'], v['column']))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)";

TEST(TilemapRoundTrip, AMapEditedEverywayReadsBackTheSameByEveryReader) {
  TilemapDocument map;
  tilemap_test::editEverything(map);
  ASSERT_EQ(map.things.size(), 5u);
  const std::string text = map.toJson();
  TilemapDocument again;
  ASSERT_TRUE(again.load(text.data(), unsigned(text.size())));
  EXPECT_EQ(again.toJson(), text);
  // Equal text alone could hide a value that the writer leaves out both times; the listing
  // compares the fields themselves.
  EXPECT_EQ(listing(again), listing(map));
  const TilemapFile file = readFile(text);
  EXPECT_EQ(file.refusal, "");
  EXPECT_EQ(listing(file), listing(map));
  // A machine without python3 fails here instead of skipping the comparison.
  ASSERT_FALSE(klu::testing::python3().empty());
  klu::testing::TempDir dir;
  const auto out = klu::testing::runPython(dir, kPythonListing, {dir.write("m.tilemap", text)});
  // The result is empty when the script gives no output to compare, so it is checked before it is
  // dereferenced.
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, listing(map));
}

TEST(TilemapRoundTrip, RandomEditsUndoneAndRedoneGiveTheTextBackByteForByte) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Names the seed in a failure, so that the same edits can be replayed.
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    TilemapDocument map;
    map.setMapSize(8, 8, 16, 16);
    // Forgets the resize, so undoing stops at the 8 by 8 map whose text is taken next.
    map.undoSteps.clear();
    const std::string start = map.toJson();
    for (int i = 0; i < 60; ++i) tilemap_test::randomOperation(map, random);
    // The random edits may leave a block floating or a paste open. Both are closed before the
    // final text is taken.
    map.dropFloating();
    map.cancelPasteThings();
    const std::string end = map.toJson();
    const TilemapFile file = readFile(end);
    ASSERT_EQ(file.refusal, "");
    TilemapDocument again;
    ASSERT_TRUE(again.load(end.data(), unsigned(end.size())));
    ASSERT_EQ(again.toJson(), end);
    // Reaching the start needs all steps still on the stack, so the edits must stay few enough for
    // the journal's byte limit.
    while (map.undo()) {
    }
    ASSERT_EQ(map.toJson(), start);
    while (map.redo()) {
    }
    ASSERT_EQ(map.toJson(), end);
  }
}

std::string golden(const std::string& name) {
  return std::string(KELTO_TEST_DATA_DIR) + "/golden/" + name;
}

std::string readText(const std::string& path) {
  // Binary mode keeps line endings as they are. A file that cannot be opened gives an empty
  // string, which then fails the comparison.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The frame's draw list as a hash: every batch's image and every vertex.
uint64_t frameHash(const KLUGamePicture& p) {
  uint64_t h = klu::kFnv1aOffsetBasis;
  // Each call feeds the previous hash back in, so the order of the batches counts too.
  const auto mix = [&](const void* data, size_t size) {
    h = klu::fnv1a64(std::string_view(static_cast<const char*>(data), size), h);
  };
  // Whole structs are hashed as raw bytes. Changing the layout of a batch or a command changes the
  // golden hashes even when the picture looks the same.
  for (uint32_t b = 0; b < p.batchCount; ++b) mix(&p.batches[b], sizeof(EngineDrawBatch));
  mix(p.commands, sizeof(EngineDrawCommand) * p.commandCount);
  return h;
}

// Regenerate: KELTO_WRITE_GOLDEN=1 kelto_project_tests --gtest_filter='TilemapRoundTrip.*'
TEST(TilemapRoundTrip, TheEngineReadsEverySavedMapAndAGameDrawsIt) {
  struct Fixture { const char* name; void (*edit)(TilemapDocument&); };
  const Fixture fixtures[] = {
      {"edited", [](TilemapDocument& m) { tilemap_test::editEverything(m); }},
      {"random", [](TilemapDocument& m) {
         // The golden file depends on this seed and on the order of draws in randomOperation. The
         // C++ standard fixes the generator's output, so builds agree.
         std::mt19937 random(7);
         m.setTileset("tiles", 16);
         for (int i = 0; i < 80; ++i) tilemap_test::randomOperation(m, random);
         m.dropFloating();
         // Random edits may have chosen the image "other" or another cell size, while the session
         // below only holds tiles.png.
         m.setTileset("tiles", 16);
       }},
      {"shrunk", [](TilemapDocument& m) {
         tilemap_test::editEverything(m);
         // Cuts the 11 by 12 map to 4 by 6, from 132 places to 24, so a heavily cropped map is
         // saved and drawn as well.
         m.setMapSize(4, 6, 16, 16, 8);
       }},
  };
  // Only the presence of the variable counts; its value is not looked at.
  const bool write = std::getenv("KELTO_WRITE_GOLDEN") != nullptr;
  std::string frames;
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    TilemapDocument map;
    f.edit(map);
    const std::string text = map.toJson();
    const std::string path = golden(std::string("tilemap_") + f.name + ".tilemap");
    // The temporary stream closes at the end of this statement, so the comparison below already
    // reads the new file.
    if (write) std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(text, readText(path));

    klu::game::Session s;
    std::vector<uint32_t> pixels(64 * 64);
    // Gives each 16 by 16 tile of the sheet its own colour. Column 3, row 2 adds 0x90000000 and
    // 0x6000, which makes 0xa02090ff; the low byte stays 0xff.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x102030ffu + uint32_t((i % 64) / 16 * 0x30000000u + (i / 64) / 16 * 0x3000u);
    s.putFile("tiles.png", klu::encodePng(pixels.data(), 64, 64));
    project_test::putText(s, "level.tilemap", text);
    project_test::putText(s, "main.py",
                          "def start():\n"
                          "    world.spawn(map=GridMap(tilemap='level'), x=0, y=0)\n");
    s.start(0);
    ASSERT_EQ(s.runState(), 1) << s.lastError().message;
    s.step();
    ASSERT_EQ(s.engine()->world.gridMaps().size(), 1u);
    const auto& grid = s.engine()->world.gridMaps().begin()->second;
    EXPECT_EQ(int(grid.rows), map.rows);
    EXPECT_EQ(int(grid.columns), map.columns);
    EXPECT_EQ(grid.things.size(), map.things.size());
    // Stops at the shorter list, so a wrong count is reported above without reading past either
    // end.
    for (size_t i = 0; i < grid.things.size() && i < map.things.size(); ++i)
      EXPECT_EQ(grid.things[i].properties.size(), map.things[i].props.size());
    const KLUGamePicture* p = s.render();
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->commandCount, 0u);
    char line[80];
    std::snprintf(line, sizeof line, "%s %016llx\n", f.name, static_cast<unsigned long long>(frameHash(*p)));
    frames += line;
  }
  const std::string path = golden("tilemap_frames.txt");
  if (write) std::ofstream(path, std::ios::binary) << frames;
  EXPECT_EQ(frames, readText(path));
}

}  // namespace
