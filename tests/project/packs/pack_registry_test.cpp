/*
 * Registers packs from manifest texts, some with a real ZIP, and checks their order, their lookup,
 * which images get a thumbnail and which one gives the cover. Each test clears the shared registry
 * first and reads the results back through findPack, findFile and coverPicture. The tests with
 * archives fail when python3 is missing.
 */
#include <gtest/gtest.h>

#include "project/packs/pack_registry.h"
#include "support/picture/klu_image.h"
#include "tests/project/packs/pack_fixtures.h"
#include "tests/support/outside_oracle.h"

namespace {

using pack_test::pngOf;
using pack_test::registerText;

std::vector<std::string> packIds() {
  std::vector<std::string> ids;
  for (const auto& p : klu::packs::registry().packs) ids.push_back(p.id);
  return ids;
}

TEST(PackRegistry, TitleOrderFoldsAsciiAndKeepsRegistrationOrderOfEqualTitles) {
  klu::packs::clear();
  ASSERT_TRUE(registerText(R"({"id":"b","title":"beta"})"));
  ASSERT_TRUE(registerText(R"({"id":"a1","title":"Alpha"})"));
  ASSERT_TRUE(registerText(R"({"id":"a2","title":"alpha"})"));
  ASSERT_TRUE(registerText(R"({"id":"a0","title":"alph"})"));
  ASSERT_TRUE(registerText(R"({"id":"u","title":"\u00e9t\u00e9"})"));
  ASSERT_TRUE(registerText(R"({"id":"z","title":"Zeta"})"));
  // "Alpha" and "alpha" tie once case is folded, so a1 stays ahead of a2 as registered, and "alph"
  // comes first as their prefix. The title of u starts with the UTF-8 byte C3, which is above
  // every ASCII letter, so it sorts after "Zeta".
  EXPECT_EQ(packIds(), (std::vector<std::string>{"a0", "a1", "a2", "b", "z", "u"}));
  // The index is the place in title order, not in registration order. Unlike titles, ids are
  // matched with their case.
  EXPECT_EQ(klu::packs::findPackIndex("b"), 3);
  EXPECT_EQ(klu::packs::findPackIndex("B"), -1);
  ASSERT_NE(klu::packs::findPack("z"), nullptr);
  EXPECT_EQ(klu::packs::findPack("z")->title, "Zeta");
  EXPECT_EQ(klu::packs::findPack("nope"), nullptr);
}

TEST(PackRegistry, ThumbnailsOnlyUpToTheSideLimitAndTheLargestImageGivesTheCover) {
  klu::packs::clear();
  const auto big = pngOf(4096, 4096, 0xFF0000FF);
  const auto zip = pack_test::pythonZip({{"a.png", pngOf(40, 30, 0x00FF00FF)},
                                         {"b.png", pngOf(30, 40, 0x0000FFFF)},
                                         {"huge.png", big},
                                         {"broken.png", pack_test::bytesOf("not a png")},
                                         {"x.font.png", pngOf(900, 900, 0xFFFFFFFF)}});
  if (zip.empty()) GTEST_FAIL() << "python3 not found";
  ASSERT_TRUE(registerText(R"({"id":"art"})", zip));
  const klu::packs::Pack* pack = klu::packs::findPack("art");
  ASSERT_NE(pack, nullptr);
  const klu::packs::PackFile* huge = klu::packs::findFile(*pack, "huge.png");
  ASSERT_NE(huge, nullptr);
  // Over the side limit an image gets no thumbnail, shown by picture id 0, but its size is still
  // recorded.
  EXPECT_EQ(huge->pictureId, 0);
  EXPECT_EQ(huge->width, 4096);
  const klu::packs::PackFile* a = klu::packs::findFile(*pack, "a.png");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->pictureId, 0);
  KLUImage image{};
  ASSERT_NE(klu::packs::coverPicture(a->pictureId, &image), nullptr);
  EXPECT_EQ(image.width, 40);
  EXPECT_EQ(image.pixels[1], 0xFF);
  // A file that cannot be decoded stays in the list with width 0, and file names are matched with
  // their case.
  EXPECT_EQ(klu::packs::findFile(*pack, "broken.png")->width, 0);
  EXPECT_EQ(klu::packs::findFile(*pack, "A.png"), nullptr);
  // The cover comes from the red 4096 x 4096 image: 480 wide at 16:9.
  ASSERT_NE(klu::packs::coverPicture(pack->coverId, &image), nullptr);
  EXPECT_EQ(image.width, 480);
  EXPECT_EQ(image.height, 270);
  EXPECT_EQ(image.pixels[0], 0xFF);
  EXPECT_EQ(image.pixels[1], 0);
}

TEST(PackRegistry, EqualAreasGiveTheCoverToTheFirstByName) {
  klu::packs::clear();
  // Both pictures have 576 pixels (32 x 18 and 18 x 32), and b.png comes first in the archive, so
  // only the order of names can choose a.png.
  const auto zip = pack_test::pythonZip({{"b.png", pngOf(32, 18, 0x0000FFFF)}, {"a.png", pngOf(18, 32, 0x00FF00FF)}});
  if (zip.empty()) GTEST_FAIL() << "python3 not found";
  ASSERT_TRUE(registerText(R"({"id":"art"})", zip));
  KLUImage image{};
  ASSERT_NE(klu::packs::coverPicture(klu::packs::findPack("art")->coverId, &image), nullptr);
  // a.png (green, 18 x 32) cut to 18 x 10.
  EXPECT_EQ(image.width, 18);
  // At 16:9 a width of 18 asks for 18 x 9 / 16 = 10.125 rows, which becomes 10.
  EXPECT_EQ(image.height, 10);
  EXPECT_EQ(image.pixels[1], 0xFF);
}

}  // namespace
