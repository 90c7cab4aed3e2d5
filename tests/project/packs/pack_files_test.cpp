/*
 * Checks how pack files are classified by the ending of their names, how a pack's contents line is
 * counted, and how registry pictures and cover cuts behave. The registry tests share one registry,
 * so they clear it first and compare ids and change counts with values read earlier, not with
 * fixed numbers. The cover tests encode small PNGs in memory, cut them, and compare sizes and
 * pixels. The last test joins the two halves: it registers a PNG as a cover and expects the lookup
 * to show the same cut as a direct call.
 */
#include <gtest/gtest.h>

#include "project/covers/cover_picture.h"
#include "project/packs/pack_files.h"
#include "project/packs/pack_registry.h"
#include "support/picture/png_image.h"

namespace {

using klu::packs::FileKind;

TEST(PackRegistry, FileKindsAndCompanionsByNameEnding) {
  struct Case {
    const char* name;
    FileKind kind;
    bool companion;
  };
  // Case is ignored and the longer ending wins: ".font.png" is a Font although ".png" alone is an
  // Image. The dot is part of the ending, so "png" is Other while a bare ".png" is an Image. Of a
  // font's two files the atlas is the companion, and the .font.json is the one that counts.
  const Case cases[] = {
      {"Hero.FONT.PNG", FileKind::Font, true},  {"big.Font.Json", FileKind::Font, false},
      {"HERO.META.JSON", FileKind::Other, true}, {".png", FileKind::Image, false},
      {"png", FileKind::Other, false},           {"a.PNG", FileKind::Image, false},
      {"a.png.bak", FileKind::Other, false},     {"x.jpeg", FileKind::Image, false},
      {"tune.XM", FileKind::Sound, false},       {"song.midi", FileKind::Sound, false},
      {"bank.soundbank", FileKind::Sound, false}, {"level.tilemap", FileKind::Tilemap, false},
      {"f.otf", FileKind::Font, false},          {"readme.txt", FileKind::Other, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(klu::packs::fileKind(c.name), c.kind);
    klu::packs::PackFile file;
    file.name = c.name;
    EXPECT_EQ(klu::packs::isCompanionFile(file), c.companion);
  }
  // The text is shorter than the ending, so the comparison must not start before its beginning.
  EXPECT_FALSE(klu::packs::endsWithNoCase("ng", ".png"));
}

// Empty bytes and zeros are enough here, because counting works from names and kinds. The pack
// must be marked installed, or contentsText would give its stored text instead of a count.
klu::packs::Pack packWith(const std::vector<std::string>& names) {
  klu::packs::Pack pack;
  pack.installed = true;
  for (const std::string& n : names) pack.files.push_back({n, klu::packs::fileKind(n), {}, 0, 0, 0});
  return pack;
}

TEST(PackRegistry, ContentsLineCountsFilesButNotCompanions) {
  // hero.meta.json is a companion and is counted nowhere, so Other stays 0; big.font.json and
  // big.font.png together make one font.
  klu::packs::Pack pack = packWith({"hero.png", "hero.meta.json", "big.font.json", "big.font.png", "l1.tilemap"});
  EXPECT_EQ(klu::packs::countFiles(pack, FileKind::Image), 1u);
  EXPECT_EQ(klu::packs::countFiles(pack, FileKind::Font), 1u);
  EXPECT_EQ(klu::packs::countFiles(pack, FileKind::Tilemap), 1u);
  EXPECT_EQ(klu::packs::countFiles(pack, FileKind::Other), 0u);
  // C2 B7 is the middle dot in UTF-8. The space after it also ends the hex escape, which would
  // otherwise take in a digit that followed.
  EXPECT_EQ(klu::packs::contentsText(pack), "1 image \xC2\xB7 1 font \xC2\xB7 1 tilemap");

  // Nine names give 3 + 1 + 2 + 1 = 7 counted files, since the two font atlases drop out. A kind
  // without files gets no part, so no tilemap is mentioned.
  klu::packs::Pack three = packWith({"a.png", "b.png", "c.png", "f.font.json", "f.font.png", "g.font.json",
                                     "g.font.png", "notes.txt", "s.wav"});
  EXPECT_EQ(klu::packs::contentsText(three), "3 images \xC2\xB7 1 sound \xC2\xB7 2 fonts \xC2\xB7 1 file");

  // A pack that is not installed shows its stored text, empty until one is set, whatever its file
  // list holds.
  pack.installed = false;
  EXPECT_EQ(klu::packs::contentsText(pack), "");
  pack.contentsText = "12 images";
  EXPECT_EQ(klu::packs::contentsText(pack), "12 images");
  EXPECT_EQ(klu::packs::contentsText(packWith({"x.meta.json"})), "");
}

TEST(PackRegistry, PicturesCountOnAcrossClearAndUnknownIdsGiveNull) {
  klu::packs::clear();
  // Two pixels of four bytes each, so pixels[5] below is the second byte of the second pixel.
  const int32_t first = klu::packs::addPicture(2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
  KLUImage image{};
  ASSERT_NE(klu::packs::coverPicture(first, &image), nullptr);
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.generation, 1);
  EXPECT_EQ(image.pixels[5], 6);
  // Read after the picture was added, so that the step of one is due to clear() alone.
  const int32_t changes = klu::packs::registry().changeCount;
  klu::packs::clear();
  EXPECT_EQ(klu::packs::registry().changeCount, changes + 1);
  // The sevens are markers: a failed lookup must leave the caller's struct as it was.
  KLUImage untouched{7, 7, 7, 7, nullptr};
  EXPECT_EQ(klu::packs::coverPicture(first, &untouched), nullptr);
  EXPECT_EQ(untouched.id, 7);
  EXPECT_EQ(klu::packs::coverPicture(0, &untouched), nullptr);
  // The id counter goes on across clear(), so an id kept from before cannot come to mean a newer
  // picture.
  EXPECT_EQ(klu::packs::addPicture(1, 1, {0, 0, 0, 0}), first + 1);
  klu::packs::removePicture(first + 1);
  EXPECT_TRUE(klu::packs::registry().pictures.empty());
}

TEST(CoverPicture, CropsAboutTheCentreAndAveragesByAlpha) {
  // 4 x 1 columns: transparent, red, blue, transparent; at 2:1 and 2 wide
  // the centre 2 x 1 is kept; at 1:1 the centre pixel pair averages.
  std::vector<uint32_t> row = {0x00000000, 0xFF0000FF, 0x0000FFFF, 0x00000000};
  const auto png = klu::encodePng(row.data(), 4, 1);
  klu::home::CoverImage out;
  // A 4:1 cut keeps all four pixels and averages them into one. Alpha is 2 x 255 / 4 = 127, and
  // red and blue are each 255 x 255 / 510 = 127, which gives 7F in those three channels.
  ASSERT_TRUE(klu::home::cropPicture(png.data(), png.size(), 4, 1, 1, out));
  EXPECT_EQ(out.width, 1);
  EXPECT_EQ(out.height, 1);
  // Red and blue weighted by alpha; the transparent pixels add alpha 0.
  EXPECT_EQ(out.pixels[0], 0x7F007F7Fu);
  // The width of 480 is an upper limit: the 2 x 1 centre is kept at its own size, not scaled up.
  ASSERT_TRUE(klu::home::cropPicture(png.data(), png.size(), 2, 1, 480, out));
  EXPECT_EQ(out.width, 2);
  EXPECT_EQ(out.pixels, (std::vector<uint32_t>{0xFF0000FF, 0x0000FFFF}));
  std::vector<uint32_t> one = {0xFFFFFFFF};
  const auto tiny = klu::encodePng(one.data(), 1, 1);
  EXPECT_FALSE(klu::home::coverThumbnail(tiny.data(), tiny.size(), out));
  EXPECT_FALSE(klu::home::coverThumbnail(nullptr, 0, out));
}

TEST(CoverPicture, TheSizeWorkedOutWithoutPixelsIsTheSizeOfTheCrop) {
  // The sides mix ordinary wide pictures, squares, thin strips and 481 x 271, which is just over
  // the 480 x 270 of a full cover.
  const int sides[][2] = {{1920, 1080}, {100, 100}, {1, 1}, {1, 400}, {400, 1}, {17, 9}, {481, 271}, {3000, 20}};
  for (const auto& side : sides) {
    SCOPED_TRACE(std::to_string(side[0]) + " x " + std::to_string(side[1]));
    const std::vector<uint32_t> pixels(size_t(side[0]) * size_t(side[1]), 0x336699FFu);
    klu::home::CoverImage cut;
    const bool made = klu::home::coverThumbnailOf(pixels, side[0], side[1], cut);
    int width = -1, height = -1;
    // Some of these sides may give no cover, so the real cut decides what is expected, and both
    // functions must agree on failure as well as on size.
    EXPECT_EQ(klu::home::coverThumbnailSize(side[0], side[1], &width, &height), made);
    if (made) {
      EXPECT_EQ(width, cut.width);
      EXPECT_EQ(height, cut.height);
    }
  }
}

TEST(PackRegistry, ACoverPictureShowsTheCutOfItsPngWhenLookedUp) {
  klu::packs::clear();
  std::vector<uint32_t> pixels(64 * 36);
  // The multiplication wraps on purpose and scatters the colours, so a shifted or reordered copy
  // shows up. Alpha is forced to 255.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 0x9E3779B9u) | 0xFFu;
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 64, 36);
  klu::home::CoverImage expected;
  ASSERT_TRUE(klu::home::coverThumbnail(png.data(), png.size(), expected));
  const int32_t id = klu::packs::addCoverPicture(png);
  ASSERT_NE(id, 0);
  KLUImage image{};
  ASSERT_NE(klu::packs::coverPicture(id, &image), nullptr);
  ASSERT_EQ(image.width, expected.width);
  ASSERT_EQ(image.height, expected.height);
  ASSERT_NE(image.pixels, nullptr);
  for (size_t i = 0; i < expected.pixels.size(); ++i) {
    // The expected words hold red in the top byte and alpha in the lowest, while the looked-up
    // picture is a run of R, G, B, A bytes. Byte 0 therefore pairs with the shift by 24 and byte 3
    // with no shift.
    const uint32_t p = expected.pixels[i];
    ASSERT_EQ(image.pixels[i * 4], uint8_t(p >> 24)) << i;
    ASSERT_EQ(image.pixels[i * 4 + 3], uint8_t(p)) << i;
  }
  EXPECT_EQ(klu::packs::addCoverPicture({1, 2, 3}), 0) << "no picture";
  // Forty bytes keep the PNG signature and the header chunk (8 + 25 bytes) but break off in the
  // next chunk, so a readable header alone must not be enough.
  EXPECT_EQ(klu::packs::addCoverPicture({png.begin(), png.begin() + 40}), 0) << "a cut-off file";
  klu::packs::clear();
}

}  // namespace
