/*
 * Checks the small decisions made about a project's files when a build is put together: whether a
 * sprite's metadata goes in, which sounds a bank lists, which instruments a MIDI file uses and
 * what the output file is called. Inputs are made in memory as JSON, ZIP or MIDI bytes. The cases
 * lean towards damaged input, where the functions must give a plain answer without reading past
 * the end.
 */
#include "project/export/build_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/zip/zip_writer.h"
#include "tests/project/project_fixture.h"

namespace {

using project_test::bytesOf;

bool metaShips(const std::string& text) { return klu::spriteMetaNeededInBuild(text.data(), int(text.size())); }

// One animation is needed, and one field of the wrong type anywhere keeps the whole file out, even
// beside a valid animation. An animation without tiles still counts.
TEST(SpriteMetaInBuild, ShipsOnlyWellFormedMetaWithAnAnimation) {
  struct Case {
    const char* meta;
    bool ships;
  };
  // Numbers must be whole where an integer is meant, so a grid size of 16.5 or a tile of 1.5
  // fails, but a layer's opacity may be 0.5. A `gridEnabled` of 1 is not a boolean.
  const Case cases[] = {
      {R"({"gridSize":16})", false},
      {R"({"animations":null})", false},
      {R"({"animations":[]})", false},
      {R"({"animations":[{"name":"run","fps":12,"tiles":[]}]})", true},
      {R"({"animations":[{"name":"run","fps":12,"tiles":[0,1,2]}],"gridSize":16,"gridEnabled":true})", true},
      {R"({"gridSize":16.5,"animations":[{"name":"run","fps":12,"tiles":[]}]})", false},
      {R"({"layers":[{"name":"a"}],"animations":[{"name":"run","fps":12,"tiles":[]}]})", false},
      {R"({"layers":[{"name":"a","pixels":[],"opacity":"1"}],"animations":[{"name":"r","fps":1,"tiles":[]}]})", false},
      {R"({"layers":[{"name":"a","pixels":["00"],"opacity":0.5}],"animations":[{"name":"r","fps":1,"tiles":[]}]})",
       true},
      {R"({"animations":[{"name":"run","fps":12.5,"tiles":[]}]})", false},
      {R"({"gridEnabled":1,"animations":[{"name":"run","fps":12,"tiles":[]}]})", false},
      {R"({"animation":{"fps":"x"},"animations":[{"name":"run","fps":12,"tiles":[]}]})", false},
      {R"({"animations":[{"name":"run","fps":12,"tiles":[1.5]}]})", false},
      {R"([1,2])", false},
      {"not json", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.meta);
    EXPECT_EQ(metaShips(c.meta), c.ships);
  }
}

// The archive holds two sound files whatever the manifest says, and the manifest's name can be
// changed to place it in a subfolder.
std::vector<uint8_t> bank(const std::string& manifest, const char* manifestName = "manifest.json") {
  std::vector<klu::ZipEntry> entries = {{manifestName, bytesOf(manifest)}, {"a.wav", bytesOf("RIFFa")},
                                        {"b.wav", bytesOf("RIFFb")}};
  return klu::writeStoredZip(entries, 0);
}

// The result tells whether the archive could be read, not whether it had sounds. The same `out` is
// used throughout, so the empty checks also show that each call clears the earlier sounds.
TEST(SoundBankFiles, ListsTheManifestsSoundsAllOrNone) {
  std::vector<klu::BankSoundFile> out;
  auto ok = bank(R"({"name":"sfx","sounds":[{"name":"jump","file":"a.wav"},{"name":"coin","file":"b.wav","tags":["x"]}]})");
  ASSERT_TRUE(klu::readSoundBankFiles(ok.data(), ok.size(), out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "jump");
  EXPECT_EQ(out[1].file, "b.wav");

  // The second sound has no file, so the valid first one is dropped as well: the list is complete
  // or empty.
  auto missingFile = bank(R"({"name":"s","sounds":[{"name":"a","file":"a.wav"},{"name":"b"},{"name":"c","file":"x"}]})");
  EXPECT_TRUE(klu::readSoundBankFiles(missingFile.data(), missingFile.size(), out));
  EXPECT_TRUE(out.empty());

  auto badTags = bank(R"({"name":"s","sounds":[{"name":"a","file":"a.wav","tags":[1]}]})");
  EXPECT_TRUE(klu::readSoundBankFiles(badTags.data(), badTags.size(), out));
  EXPECT_TRUE(out.empty());

  // The manifest counts at the top of the archive; inside a folder it is not found.
  auto inFolder = bank(R"({"name":"s","sounds":[{"name":"a","file":"a.wav"}]})", "inner/manifest.json");
  EXPECT_TRUE(klu::readSoundBankFiles(inFolder.data(), inFolder.size(), out));
  EXPECT_TRUE(out.empty());

  const std::string notZip = "not a zip at all";
  EXPECT_FALSE(klu::readSoundBankFiles(reinterpret_cast<const uint8_t*>(notZip.data()), notZip.size(), out));
}

// A Standard MIDI File with one track of the given event bytes.
std::vector<uint8_t> midi(const std::vector<uint8_t>& events, uint16_t tracks = 1) {
  // MIDI stores its numbers with the highest byte first, so the track length is split from the top
  // down.
  const uint32_t n = uint32_t(events.size());
  // The header chunk is 14 bytes: name, length 6, format 1, track count and 96 ticks per quarter
  // note. The track count can differ from the one track that follows.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, uint8_t(tracks >> 8), uint8_t(tracks), 0, 96,
                              'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  for (uint8_t b : events) out.push_back(b);
  return out;
}

TEST(MidiInstruments, MarksProgramsAndPercussionUnderRunningStatus) {
  // Program 40 on channel 1, then notes on channel 10, the second under running status.
  auto file = midi({0x00, 0xC0, 40, 0x00, 0x99, 36, 100, 0x10, 38, 100, 0x00, 0xFF, 0x2F, 0x00});
  uint8_t used[256] = {};
  bool percussion = false;
  klu::scanMidiInstruments(file.data(), file.size(), used, percussion);
  EXPECT_TRUE(used[40]);
  EXPECT_TRUE(percussion);
  // The table holds 0 or 1 per program, so the sum counts the marked ones. It is 1 because notes
  // on the percussion channel set the flag and mark no program.
  int marked = 0;
  for (uint8_t u : used) marked += u;
  EXPECT_EQ(marked, 1);
}

TEST(MidiInstruments, MarksNothingInFilesItCannotRead) {
  struct Case {
    const char* why;
    std::vector<uint8_t> file;
  };
  // The track is there with its program change, but a header count of 0 means it is not read.
  auto noTracks = midi({0x00, 0xC0, 5}, 0);
  auto wrongMagic = midi({0x00, 0xC0, 5});
  wrongMagic[0] = 'X';
  auto cut = midi({0x00, 0xC0, 5});
  // Twelve bytes are two short of the 14-byte header.
  cut.resize(12);
  const Case cases[] = {{"track count 0", noTracks}, {"no MThd", wrongMagic}, {"shorter than a header", cut}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    uint8_t used[256] = {};
    bool percussion = false;
    klu::scanMidiInstruments(c.file.data(), c.file.size(), used, percussion);
    EXPECT_FALSE(used[5]);
    EXPECT_FALSE(percussion);
  }
}

TEST(MidiInstruments, StopsAtATrackThatRunsPastTheFile) {
  // A SysEx whose count runs past the end, then a program change that must not be read.
  auto file = midi({0x00, 0xF0, 0x7F, 0x00, 0xC0, 9});
  // The SysEx claims 0x7F = 127 bytes where three are left. Skipping it must end the track, or the
  // C0 09 after it would mark program 9.
  uint8_t used[256] = {};
  bool percussion = false;
  klu::scanMidiInstruments(file.data(), file.size(), used, percussion);
  EXPECT_FALSE(used[9]);
}

TEST(SafeFileTitle, KeepsLettersDigitsAndSpacesOfAnyScript) {
  struct Case {
    const char* title;
    const char* safe;
  };
  // Some literals are split after a hex escape because C++ would otherwise take the following `be`
  // as more hex digits. Spaces are trimmed at the ends but kept inside, so removing an emoji
  // between two spaces leaves both. A title with nothing usable left gets the fixed fallback name.
  const Case cases[] = {
      {"My Game!", "My Game"},
      {"Hello.World", "HelloWorld"},
      {"  Night Run  ", "Night Run"},
      {"\xC3\x9C" "ber \xC3\xB6l \xC3\x9F", "\xC3\x9C" "ber \xC3\xB6l \xC3\x9F"},
      {"\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85", "KeltoGame"},
      {"", "KeltoGame"},
      {"Go \xF0\x9F\x98\x80 Now", "Go  Now"},
      {"a/b\\c:d", "abcd"},
      {"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"},
      {"x\xC3\x97y", "xy"},
      {"a\xE3/..b", "ab"},  // a lead byte swallows no separator
      {"cut\xE3\x82", "cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(klu::safeFileTitle(c.title), c.safe);
  }
}

}  // namespace
