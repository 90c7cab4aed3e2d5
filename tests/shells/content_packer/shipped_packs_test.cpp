// The asset packs that ship with Kelto, as the program registers them from
// its resources folder: installed, with covers, credits of our own licence,
// the files the tools and the self-tests name, and sounds and music that
// the engine's readers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sound/music/midi_file.h"
#include "engine/sound/samples/sample_buffer.h"
#include "engine/sound/samples/wav.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "tests/shells/content_packer/shipped_content.h"

namespace klshell {
namespace {

// The length is compared first because the subtraction is unsigned: for "a" and ".wav", 1 - 4
// would wrap to a huge position and compare would throw.
bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(ShippedPacks, AtLeastFourAreInstalledWithCoversAndCreditsOfOurOwn) {
  int packs = 0;
  test::registerShipped(&packs, nullptr);
  EXPECT_GE(packs, 4);
  // The count returned by registration must equal what the registry holds, so the loop below
  // covers every accepted pack and nothing left from an earlier test.
  ASSERT_EQ(klu::packs::registry().packs.size(), size_t(packs));
  for (const klu::packs::Pack& pack : klu::packs::registry().packs) {
    SCOPED_TRACE(pack.id);
    EXPECT_TRUE(pack.installed);
    EXPECT_NE(pack.coverId, 0);
    EXPECT_EQ(pack.licence, "CC0-1.0");
    EXPECT_EQ(pack.provider, "Kelto");
    EXPECT_FALSE(pack.creditRequired);
    EXPECT_NE(pack.credit.find("CC0"), std::string::npos);
    // The credits are checked twice, as fields of the pack and as the text file that travels
    // inside it, so the two cannot drift apart unnoticed.
    const klu::packs::PackFile* credits = klu::packs::findFile(pack, "credits.txt");
    ASSERT_NE(credits, nullptr);
    const std::string text(credits->bytes.begin(), credits->bytes.end());
    EXPECT_NE(text.find("Made for Kelto by the Kelto team"), std::string::npos);
    EXPECT_NE(text.find("CC0 1.0"), std::string::npos);
    EXPECT_FALSE(klu::packs::contentsText(pack).empty());
  }
}

TEST(ShippedPacks, HoldTheFilesTheToolsAndSelfTestsName) {
  test::registerShipped(nullptr, nullptr);
  struct Case {
    const char* pack;
    const char* file;
    int width, height;
  };
  const Case cases[] = {
      {"pixel_platformer", "tiles.png", 128, 64},
      {"pixel_platformer", "hero.png", 96, 16},
      {"crypt_tiles", "tilemap.png", 192, 176},
      {"pixel_cursors", "tiles.png", 128, 32},
      {"chip_sounds", "cover.png", 640, 360},
  };
  // The sizes are exact because callers cut tiles out of these pictures by pixel position. A
  // changed sheet size means that the places naming its tiles need a look too.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pack) + "/" + c.file);
    const klu::packs::Pack* pack = klu::packs::findPack(c.pack);
    ASSERT_NE(pack, nullptr);
    const klu::packs::PackFile* file = klu::packs::findFile(*pack, c.file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->kind, klu::packs::FileKind::Image);
    EXPECT_EQ(file->width, c.width);
    EXPECT_EQ(file->height, c.height);
    EXPECT_NE(file->pictureId, 0);
  }
  const klu::packs::Pack* crypt = klu::packs::findPack("crypt_tiles");
  ASSERT_NE(crypt, nullptr);
  EXPECT_EQ(crypt->title, "Crypt Tiles");
  EXPECT_EQ(crypt->version, "1.0");
  EXPECT_EQ(crypt->revision, 1);
}

// Every file of every pack is visited and sorted by its ending; other kinds are passed over. The
// counts at the end keep the test from passing when no file matched.
TEST(ShippedPacks, SoundsAndMusicReadBackInTheEngine) {
  test::registerShipped(nullptr, nullptr);
  int sounds = 0, songs = 0;
  for (const klu::packs::Pack& pack : klu::packs::registry().packs) {
    for (const klu::packs::PackFile& file : pack.files) {
      SCOPED_TRACE(pack.id + "/" + file.name);
      if (endsWith(file.name, ".wav")) {
        klu::sound::SampleBuffer buffer;
        ASSERT_TRUE(klu::sound::decodeWav(file.bytes.data(), file.bytes.size(), buffer));
        EXPECT_GT(buffer.frames(), 1000u);
        float loudest = 0;
        // The largest distance from zero is kept, so a sample of -0.3 counts as 0.3. A file that
        // decodes well but is silent ends at 0 and fails the next check.
        for (float s : buffer.samples) loudest = std::max(loudest, std::abs(s));
        EXPECT_GT(loudest, 0.05f);
        ++sounds;
      } else if (endsWith(file.name, ".mid")) {
        MidiSong song;
        ASSERT_TRUE(readMidiFile(file.bytes.data(), file.bytes.size(), song));
        // A song has to last and to use at least three programs, so a file that reads well but is
        // nearly empty does not pass.
        EXPECT_GT(song.durationSeconds(), 10.0f);
        EXPECT_GE(song.programsUsed().size(), 3u);
        ++songs;
      }
    }
  }
  EXPECT_GE(sounds, 16);
  EXPECT_GE(songs, 4);
}

// Both kinds are looked up by id, so a shared id would make a name ambiguous. At least one
// mechanic is required first, since an empty list would pass without a single comparison.
TEST(ShippedPacks, AndMechanicsNeverShareAnId) {
  int packs = 0, mechanics = 0;
  test::registerShipped(&packs, &mechanics);
  ASSERT_GT(mechanics, 0);
  for (const klu::mechanics::Mechanic& mechanic : klu::packs::registry().mechanics)
    EXPECT_EQ(klu::packs::findPack(mechanic.id), nullptr) << mechanic.id;
}

}  // namespace
}  // namespace klshell
