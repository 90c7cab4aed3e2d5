// The covers the home shows on the cards of what the program ships: every
// starter, game and snippet has one beside the program, a frame of its own
// game as the session takes a person's cover, made again the same.
#include "shells/resource_covers/resource_cover.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shells/desktop/library/library_catalogues.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/library/shipped_resources.h"

namespace klshell {
namespace {

std::vector<uint8_t> package(const std::string& main, const std::vector<uint8_t>& cover = {}) {
  const std::string settings = R"({"title":"T","sceneSize":{"width":320,"height":180}})";
  std::vector<klu::ZipEntry> files = {{"settings.keltoproj", std::vector<uint8_t>(settings.begin(), settings.end())},
                                      {"main.py", std::vector<uint8_t>(main.begin(), main.end())}};
  if (!cover.empty()) files.push_back({"cover.png", cover});
  return klu::writeStoredZip(files, 0);
}

size_t colours(const std::vector<uint8_t>& png, int* width, int* height) {
  std::shared_ptr<std::vector<uint32_t>> pixels;
  if (!klu::decodePng(png.data(), int(png.size()), pixels, width, height) || !pixels) return 0;
  return std::set<uint32_t>(pixels->begin(), pixels->end()).size();
}

TEST(ResourceCover, IsTheFrameTheSessionTakesOfTheGame) {
  const std::string main =
      "def start():\n"
      "    world.spawn(layer=0, shape=Rect(320, 180, fill=(0, 0, 1)))\n"
      "    world.spawn(name='box', x=0, y=80, shape=Rect(20, 20, fill=(1, 0, 0)))\n\n\n"
      "def update():\n"
      "    world.get('box').x = time.frame * 2\n";
  std::string error;
  const std::vector<uint8_t> cover = resourceCover(package(main), &error);
  ASSERT_FALSE(cover.empty()) << error;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(klu::decodePng(cover.data(), int(cover.size()), pixels, &width, &height));
  ASSERT_EQ(width, 320);
  ASSERT_EQ(height, 180);
  // Frame 90: the box has moved 180 pixels from the left edge.
  EXPECT_EQ((*pixels)[90 * 320 + 10], 0x0000ffffu);
  EXPECT_EQ((*pixels)[90 * 320 + 190], 0xff0000ffu);
  EXPECT_EQ(resourceCover(package(main), &error), cover) << "made again, the cover is the same";
}

TEST(ResourceCover, KeepsTheCoverAPackageCarriesAndSaysWhyThereIsNone) {
  std::vector<uint32_t> words(32 * 18, 0x00ff00ffu);
  const std::vector<uint8_t> own = klu::encodePng(words.data(), 32, 18);
  std::string error;
  EXPECT_EQ(resourceCover(package("def update():\n    pass\n", own), &error), own);
  EXPECT_TRUE(resourceCover(package("def update():\n    nothing.here()\n"), &error).empty());
  EXPECT_EQ(error.rfind("the game stopped before its cover was taken: ", 0), 0u) << error;
  EXPECT_NE(error.find("main line 2"), std::string::npos) << error;
  const std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_TRUE(resourceCover(junk, &error).empty());
  EXPECT_EQ(error, "not a game package");
}

// The home takes a card's cover from the resources folder first; every card
// of what ships finds one there, a picture of more than one colour.
TEST(ResourceCover, EveryShippedCardHasAPictureOfItsGame) {
  const std::string resources = test::builtResources();
  const Catalogues catalogues = loadCatalogues(resources);
  std::vector<std::pair<CatalogueEntry, int>> entries;
  for (const CatalogueEntry& e : catalogues.starters) entries.push_back({e, 3});
  for (const CatalogueEntry& e : catalogues.games) entries.push_back({e, 1});
  for (const CatalogueEntry& e : catalogues.snippets) entries.push_back({e, 2});
  int cards = 0;
  for (const auto& [entry, list] : entries) {
    SCOPED_TRACE(entry.id);
    const std::vector<uint8_t> cover = coverBytes(resources, entry, list);
    int width = 0, height = 0;
    EXPECT_GE(colours(cover, &width, &height), 2u) << "a blank screen";
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 180);
    std::vector<uint8_t> built;
    EXPECT_TRUE(readWholeFile(resources + "/covers/" + entry.id + ".png", built));
    EXPECT_EQ(built, cover);
    ++cards;
  }
  EXPECT_GE(cards, 74 + 8);
}

}  // namespace
}  // namespace klshell
