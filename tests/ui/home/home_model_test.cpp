// The home's lists and covers, the screen presets, module groups and the
// home's small text helpers.
#include "ui/home/home_model.h"

#include <gtest/gtest.h>

#include "support/picture/png_image.h"
#include "ui/home/screen_presets.h"

namespace klu::home {
namespace {

// A PNG in one flat colour; the cover tests care about its size, not what it shows.
std::vector<uint8_t> picture(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * size_t(height), 0x336699FFu);
  return encodePng(pixels.data(), width, height);
}

// A second put replaces all the texts and flags instead of merging them: a null title falls back
// to the key and a null detail becomes empty. The cover is set by a call of its own, so it
// survives.
TEST(HomeModel, PuttingAKeyAgainOverwritesItAndKeepsItsCover) {
  HomeModel model;
  const uint64_t start = model.revision();
  model.putItem(kProjectsList, {"/p/Space.kelto", "Space", "On This Computer", nullptr, kItemInLibrary, 0});
  const auto png = picture(64, 36);
  model.setItemCover(kProjectsList, "/p/Space.kelto", png.data(), png.size());
  const int32_t cover = model.findItem(kProjectsList, "/p/Space.kelto")->coverId;
  ASSERT_NE(cover, 0);
  model.putItem(kProjectsList, {"/p/Space.kelto", nullptr, nullptr, nullptr, kItemRecent, 0});
  ASSERT_EQ(model.items(kProjectsList).size(), 1u);
  const HomeItem& item = model.items(kProjectsList)[0];
  EXPECT_EQ(item.title, "/p/Space.kelto");
  EXPECT_EQ(item.detail, "");
  EXPECT_EQ(item.flags, uint32_t(kItemRecent));
  EXPECT_EQ(item.coverId, cover);
  EXPECT_GT(model.revision(), start);
  // kHomeListCount is one past the last list, and the next item has no key. Both puts are dropped,
  // and looking in a list that doesn't exist gives null.
  model.putItem(kHomeListCount, {"x", "x", nullptr, nullptr, 0, 0});
  model.putItem(kGamesList, {nullptr, "x", nullptr, nullptr, 0, 0});
  EXPECT_TRUE(model.items(kGamesList).empty());
  EXPECT_EQ(model.findItem(kHomeListCount, "x"), nullptr);
}

TEST(HomeModel, CoversAreReusedRaisedAndDropped) {
  HomeModel model;
  model.putItem(kGamesList, {"Platformer", "Platformer", nullptr, nullptr, 0, 0});
  const auto wide = picture(1920, 1080);
  model.setItemCover(kGamesList, "Platformer", wide.data(), wide.size());
  const int32_t id = model.findItem(kGamesList, "Platformer")->coverId;
  const CoverImage* cover = model.findCover(id);
  ASSERT_NE(cover, nullptr);
  // 1920 x 1080 is brought down to a quarter, 480 x 270.
  EXPECT_EQ(cover->width, 480);
  EXPECT_EQ(cover->height, 270);
  EXPECT_EQ(cover->generation, 1);
  const auto square = picture(100, 100);
  model.setItemCover(kGamesList, "Platformer", square.data(), square.size());
  cover = model.findCover(id);
  ASSERT_NE(cover, nullptr);
  // A new picture for the same item keeps the cover's id and raises its generation, so someone who
  // holds the id can tell that the pixels changed.
  EXPECT_EQ(cover->generation, 2);
  // Covers are cut to 16:9: 100 x 9 / 16 = 56.25, which becomes 56.
  EXPECT_EQ(cover->height, 56);
  EXPECT_EQ(model.covers().size(), 1u);
  const uint8_t junk[] = {1, 2, 3};
  // Bytes that don't decode take the cover away, leaving id 0, which stands for no cover. They use
  // up no id either, so the next cover made gets id + 1.
  model.setItemCover(kGamesList, "Platformer", junk, sizeof junk);
  EXPECT_EQ(model.findItem(kGamesList, "Platformer")->coverId, 0);
  const int32_t made = model.addCover(2, 1, {0xFF0000FFu, 0x00FF00FFu});
  EXPECT_EQ(made, id + 1);
  model.dropCovers({id});
  EXPECT_EQ(model.findCover(id), nullptr);
  ASSERT_NE(model.findCover(made), nullptr);
  EXPECT_EQ(model.findCover(0), nullptr);
}

TEST(HomeModel, UnsavedProjectsAndUniqueNames) {
  HomeModel model;
  model.putItem(kProjectsList, {"/p/Game", "Game", nullptr, nullptr, kItemInLibrary, 0});
  model.putItem(kProjectsList, {"/p/game 2", "game 2", nullptr, nullptr, kItemInLibrary | kItemFolder, 0});
  model.putItem(kProjectsList, {"/elsewhere/GAME 3", "GAME 3", nullptr, nullptr, kItemRecent, 0});
  EXPECT_EQ(model.firstUnsavedProject(), nullptr);
  model.putItem(kProjectsList, {"unsaved:42", "Moon", nullptr, nullptr, kItemUnsaved, 0});
  ASSERT_NE(model.firstUnsavedProject(), nullptr);
  EXPECT_EQ(model.firstUnsavedProject()->key, "unsaved:42");
  // Names are compared without regard to case and against the library alone. Game and "game 2"
  // take GAME and GAME 2; the recent "GAME 3" is outside the library, so that name is free. The
  // unsaved Moon doesn't block its name either.
  EXPECT_EQ(model.uniqueProjectName("GAME"), "GAME 3");
  EXPECT_EQ(model.uniqueProjectName("Moon"), "Moon");
  model.putItem(kSnippetsList, {"draw-circle", "Circle", nullptr, "draw", 0, 0});
  EXPECT_EQ(model.snippetCount(), 1u);
  model.clearItems(kProjectsList);
  EXPECT_TRUE(model.items(kProjectsList).empty());
}

TEST(HomeModel, ScreenPresets) {
  uint32_t count = 0;
  const ScreenPreset* presets = screenPresets(&count);
  ASSERT_EQ(count, 14u);
  EXPECT_STREQ(presets[7].id, "psp");
  EXPECT_STREQ(presets[13].id, "custom");
  // Both sides must match in order, so 180 x 320 is not 320 x 180 turned round. A size with no
  // preset, 0 x 0 included, gets 13, the custom entry at the end.
  const struct {
    uint32_t w, h, index;
  } cases[] = {{320, 180, 6}, {1280, 720, 11}, {1280, 800, 10}, {256, 240, 3},
               {256, 200, 13}, {180, 320, 13}, {0, 0, 13},      {128, 128, 0}};
  for (const auto& c : cases) EXPECT_EQ(screenPresetIndex(c.w, c.h), c.index) << c.w << "x" << c.h;
}

TEST(HomeModel, ModuleGroups) {
  // Module names are matched with their case. An unknown name and null both give -1.
  const struct {
    const char* module;
    int group;
  } cases[] = {{"world", 0}, {"text", 1}, {"draw", 2}, {"camera", 3}, {"audio", 4}, {"render", 5},
               {"World", -1}, {"physics", -1}, {nullptr, -1}};
  for (const auto& c : cases) EXPECT_EQ(moduleGroup(c.module), c.group) << (c.module ? c.module : "null");
}

TEST(HomeModel, TextHelpers) {
  // The outer spaces and the leading dots go, then the slash, colon and backslash each become a
  // dash. "..." has nothing left after that, and the empty result tells the caller there is no
  // usable name.
  EXPECT_EQ(safeProjectName("  ../My:Game\\1"), "-My-Game-1");
  EXPECT_EQ(safeProjectName("..."), "");
  EXPECT_EQ(safeProjectName("\tRocket\r\n"), "Rocket");
  EXPECT_TRUE(containsIgnoreCase("Space Rocks", "ROCK"));
  EXPECT_TRUE(containsIgnoreCase("x", ""));
  // These are é and É in UTF-8. Case is folded for ASCII letters alone, so they don't match.
  EXPECT_FALSE(containsIgnoreCase("Caf\xC3\xA9", "\xC3\x89"));
  EXPECT_FALSE(containsIgnoreCase("ab", "abc"));
  // The initials are the first letters of the first two words, in upper case. A word that begins
  // with a non-ASCII byte is passed over, so the third name gives just G, and a name with no
  // initials gives P.
  const struct {
    const char* name;
    const char* initials;
  } cases[] = {{"space rocks", "SR"}, {"my 2nd game", "M2"}, {"\xC3\xA9t\xC3\xA9 game", "G"}, {"", "P"},
               {"  a  b c", "AB"}};
  for (const auto& c : cases) EXPECT_EQ(initials(c.name), c.initials) << c.name;
}

}  // namespace
}  // namespace klu::home
