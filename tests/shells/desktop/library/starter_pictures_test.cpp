// What a person sees of every starter and game at frame 60 of a run, as the
// Preview draws it: its own texts show, and so does a sprite the person adds,
// for nothing that the game draws covers the world. And what moves, moves at
// the speed its setting names in pixels a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/art/art_styles.h"
#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/desktop/library/shipped_resources.h"
#include "ui/home/new_project_request.h"
#include "ui/home/starters.h"

namespace klshell {
namespace {

constexpr int kProbeSize = 12;
constexpr int kProbeX = 296;
constexpr int kProbeY = 90;

// A picture the person drew: one flat colour no starter uses.
std::vector<uint8_t> probePicture() {
  std::vector<uint32_t> words(kProbeSize * kProbeSize, 0xff00ffffu);
  return klu::encodePng(words.data(), kProbeSize, kProbeSize);
}

// The person's sprite, spawned first thing in start() on the default layer.
std::string withProbe(std::string main) {
  const std::string start = "def start():\n";
  const size_t at = main.find(start);
  if (at == std::string::npos) return "";
  main.insert(at + start.size(), "    world.spawn(x=" + std::to_string(kProbeX) + ", y=" + std::to_string(kProbeY) +
                                     ", sprite=Sprite(\"probe\"))\n");
  return main;
}

// How many pixels are within a few steps of the colour.
int pixelsNear(const std::vector<uint8_t>& rgba, const float colour[3]) {
  int count = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    bool near = true;
    for (int c = 0; c < 3; ++c) near = near && std::abs(int(rgba[i + c]) - int(std::lround(colour[c] * 255))) <= 12;
    count += near;
  }
  return count;
}

TEST(StarterPictures, FrameSixtyShowsTheTextsAndAPersonsSprite) {
  const std::vector<std::string> projects = test::shippedStartersAndGames();
  ASSERT_GE(projects.size(), 8u);
  for (const std::string& name : projects) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> package;
    ASSERT_TRUE(readWholeFile(test::builtResources() + "/" + name + ".kelto", package));
    klu::game::Session session;
    ASSERT_TRUE(session.openArchive("", package.data(), uint32_t(package.size())));
    const std::vector<uint8_t>* main = session.fileBytes("main.py");
    ASSERT_NE(main, nullptr);
    const std::string probed = withProbe(std::string(main->begin(), main->end()));
    ASSERT_FALSE(probed.empty()) << "main.py has no start()";
    session.putText("main.py", probed);
    ASSERT_TRUE(session.putFile("probe.png", probePicture()));
    session.start(0);
    while (session.runState() == 1 && session.currentFrame() < 60) session.step();
    ASSERT_EQ(session.runState(), 1) << session.lastError().message;
    int width = 0, height = 0;
    const std::vector<uint8_t> rgba = test::sessionPixels(session, &width, &height);
    ASSERT_EQ(size_t(width) * size_t(height) * 4, rgba.size());

    const float magenta[3] = {1, 0, 1};
    EXPECT_GE(pixelsNear(rgba, magenta), kProbeSize * kProbeSize * 9 / 10) << "the person's sprite is covered";
    const World* world = session.shownWorld();
    ASSERT_NE(world, nullptr);
    int texts = 0;
    for (const auto& [entity, text] : world->texts()) {
      const auto content = world->textContents().find(entity);
      if (content == world->textContents().end() || content->second.empty()) continue;
      ++texts;
      SCOPED_TRACE(content->second);
      EXPECT_GE(pixelsNear(rgba, text.color), 12) << "the text does not show";
    }
    EXPECT_GE(texts, 1) << "nothing to read on the screen";
  }
}

// The mean column of the pixels near the colour in rows from `top` down; -1 for none.
double columnOf(const std::vector<uint8_t>& rgba, int width, int top, const float colour[3]) {
  double sum = 0;
  int count = 0;
  for (size_t i = size_t(top) * size_t(width) * 4; i + 3 < rgba.size(); i += 4) {
    bool near = true;
    for (int c = 0; c < 3; ++c) near = near && std::abs(int(rgba[i + c]) - int(std::lround(colour[c] * 255))) <= 12;
    if (!near) continue;
    sum += double((i / 4) % size_t(width));
    ++count;
  }
  return count == 0 ? -1 : sum / count;
}

struct Mover {
  const char* project;
  const char* speed;     // the setting of its speed, pixels a second
  float colour[3];       // the mover's own colour, found in the picture
  int top;               // the rows it is looked for in, from here down
  const char* distance;  // or a count of the distance run, when nothing on the screen moves with it
  const char* key;       // "right", or "left" where a hedge stands in the way on the right
};

TEST(StarterPictures, HoldingAnArrowForHalfASecondMovesHalfTheSpeed) {
  const Mover kMovers[] = {
      // A starter's hero is its hero.png, the only picture with skin.
      {"StarterPlatformer", "main.RUN_SPEED", {0.949f, 0.788f, 0.627f}, 0, nullptr, "right"},
      {"Platformer", "main.RUN_SPEED", {0.9f, 0.3f, 0.3f}, 20, nullptr, "right"},
      {"StarterShooter", "main.SHIP_SPEED", {0.557f, 0.612f, 0.51f}, 100, nullptr, "right"},
      {"Shooter", "main.SHIP_SPEED", {0.4f, 0.7f, 1}, 100, nullptr, "right"},
      {"StarterTopDown", "main.WALK_SPEED", {0.949f, 0.788f, 0.627f}, 0, nullptr, "left"},
      {"StarterRunner", "main.START_SPEED", {0, 0, 0}, 0, "main.distance", "right"},
  };
  for (const Mover& m : kMovers) {
    SCOPED_TRACE(m.project);
    std::vector<uint8_t> package;
    ASSERT_TRUE(readWholeFile(test::builtResources() + "/" + std::string(m.project) + ".kelto", package));
    klu::game::Session session;
    ASSERT_TRUE(session.openArchive("", package.data(), uint32_t(package.size())));
    session.start(0);
    double where[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      while (session.runState() == 1 && session.currentFrame() < uint32_t(15 + 15 * i)) {
        session.setKey(kelto_script::input_code(m.key), true);
        session.step();
      }
      ASSERT_EQ(session.runState(), 1) << session.lastError().message;
      if (m.distance) {
        ASSERT_TRUE(session.readGlobal(m.distance, &where[i]));
      } else {
        int width = 0, height = 0;
        const std::vector<uint8_t> rgba = test::sessionPixels(session, &width, &height);
        where[i] = columnOf(rgba, width, m.top, m.colour);
        ASSERT_GE(where[i], 0) << "the mover is not in the picture";
      }
    }
    double speed = 0;
    ASSERT_TRUE(session.readGlobal(m.speed, &speed));
    // Half a second is 15 frames; the run may have sped up a little.
    const double moved = std::string(m.key) == "left" ? where[0] - where[1] : where[1] - where[0];
    EXPECT_NEAR(moved, speed / 2, speed * 0.06);
  }
}

// The most of the opaque pixels of the cell at (0, top) of the sheet, as
// wide and high as the hero's pictures are, that the frame shows in their
// places, over every place of the cell.
struct Cell {
  int width = 16;
  int height = 16;
};

double cellShown(const std::vector<uint32_t>& sheet, int sheetWidth, int top, Cell cell,
                 const std::vector<uint8_t>& frame, int width) {
  const int height = int(frame.size() / 4) / width;
  std::vector<int> votes(frame.size() / 4, 0);
  int opaque = 0, most = 0;
  for (int y = 0; y < cell.height; ++y)
    for (int x = 0; x < cell.width; ++x) {
      const uint32_t c = sheet[size_t(top + y) * size_t(sheetWidth) + size_t(x)];
      if ((c & 0xff) != 0xff) continue;
      ++opaque;
      for (int fy = 0; fy + y < height; ++fy)
        for (int fx = 0; fx + x < width; ++fx) {
          const uint8_t* px = &frame[(size_t(fy + y) * size_t(width) + size_t(fx + x)) * 4];
          if (px[0] == (c >> 24) && px[1] == ((c >> 16) & 0xff) && px[2] == ((c >> 8) & 0xff))
            most = std::max(most, ++votes[size_t(fy) * size_t(width) + size_t(fx)]);
        }
    }
  return opaque ? double(most) / opaque : 0;
}

// A starter made in each of the five looks plays in that look: its game
// draws its hero, ground and items from the pictures the look drew, so no
// two looks give the same frame, and each frame shows the hero's picture.
TEST(StarterPictures, EachArtStyleGivesTheGameItsOwnLook) {
  std::vector<uint8_t> catalogue;
  ASSERT_TRUE(readWholeFile(test::builtResources() + "/Starters.json", catalogue));
  std::vector<klu::home::Starter> starters;
  ASSERT_TRUE(klu::home::parseStarters(reinterpret_cast<const char*>(catalogue.data()), catalogue.size(), starters));
  int withArt = 0;
  for (const klu::home::Starter& starter : starters) {
    if (starter.art.empty() || starter.art == "[]") continue;
    SCOPED_TRACE(starter.id);
    ++withArt;
    std::vector<uint8_t> package;
    ASSERT_TRUE(readWholeFile(test::builtResources() + "/" + starter.id + ".kelto", package));
    std::vector<std::vector<uint8_t>> frames;
    for (unsigned style = 0; style < 5; ++style) {
      SCOPED_TRACE(klu::art::styleId(style));
      klu::home::NewProjectSetup setup;
      setup.name = "My Game";
      setup.starter = starter.id;
      setup.style = klu::art::styleId(style);
      setup.seed = klu::art::defaultSeed();
      const std::vector<uint8_t> made =
          newProjectPackage(package, klu::home::newProjectRequest(setup, &starter), nullptr, "");
      ASSERT_FALSE(made.empty());
      klu::game::Session session;
      ASSERT_TRUE(session.openArchive("", made.data(), uint32_t(made.size())));
      // The one picture each game draws whole and still: the ship, the paddle or the hero.
      const bool coins = starter.id == "StarterCoins";
      const std::vector<uint8_t>* hero =
          session.fileBytes(starter.id == "StarterShooter" ? "ship.png" : coins ? "paddle.png" : "hero.png");
      const Cell cell = coins ? Cell{40, 8} : Cell{};
      ASSERT_NE(hero, nullptr);
      session.start(0);
      while (session.runState() == 1 && session.currentFrame() < 30) session.step();
      ASSERT_EQ(session.runState(), 1) << session.lastError().message;
      int width = 0, height = 0;
      frames.push_back(test::sessionPixels(session, &width, &height));
      ASSERT_EQ(size_t(width) * size_t(height) * 4, frames.back().size());
      if (const char* keep = std::getenv("KELTO_KEEP_CAPTURES")) {
        std::vector<uint32_t> words(frames.back().size() / 4);
        for (size_t i = 0; i < words.size(); ++i)
          words[i] = uint32_t(frames.back()[i * 4]) << 24 | uint32_t(frames.back()[i * 4 + 1]) << 16 |
                     uint32_t(frames.back()[i * 4 + 2]) << 8 | 0xffu;
        const std::vector<uint8_t> png = klu::encodePng(words.data(), width, height);
        writeFileSafely(std::string(keep) + "/" + starter.id + "-" + klu::art::styleId(style) + ".png", png.data(),
                        png.size(), nullptr);
      }
      // One of the cells of the hero's first column, as this look drew it, is in the frame.
      std::shared_ptr<std::vector<uint32_t>> sheet;
      int pw = 0, ph = 0;
      ASSERT_TRUE(klu::decodePng(hero->data(), int(hero->size()), sheet, &pw, &ph));
      double best = 0;
      for (int top = 0; top + cell.height <= ph; top += cell.height)
        best = std::max(best, cellShown(*sheet, pw, top, cell, frames.back(), width));
      EXPECT_GE(best, 0.9) << "the hero's picture is not drawn";
    }
    for (size_t a = 0; a < frames.size(); ++a)
      for (size_t b = a + 1; b < frames.size(); ++b)
        EXPECT_NE(frames[a], frames[b]) << klu::art::styleId(unsigned(a)) << " and " << klu::art::styleId(unsigned(b));
  }
  EXPECT_EQ(withArt, 5);
}

}  // namespace
}  // namespace klshell
