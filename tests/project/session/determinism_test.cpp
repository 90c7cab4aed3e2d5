// A game runs the same whoever watches: the World of every frame is the same
// whether its sound is pulled or left in the ring, and whether its picture
// is drawn, picked in and inspected or never looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sound/samples/wav.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/engine/world/world_hash.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::GamePictureCopy;
using klu::game::Session;
using project_test::putText;

constexpr int kFrames = 600;

// A three-second tone at the start, another every four seconds, and a
// sprite for each sound that has finished.
constexpr const char* kSoundGame =
    "first = None\n"
    "def start():\n"
    "    global first\n"
    "    first = world.spawn(sound=Sound('tone'), name='first')\n"
    "def update():\n"
    "    if time.frame % 120 == 60:\n"
    "        world.spawn(sound=Sound('tone'), x=time.frame)\n"
    "    if first.sound.finished and time.frame % 30 == 0:\n"
    "        world.spawn(x=time.frame, y=1)\n";

// A text in the built-in font from the start, sprites loaded later.
constexpr const char* kPictureGame =
    "def start():\n"
    "    world.spawn(text=Text('score 0'), x=4, y=4)\n"
    "    world.spawn(sprite=Sprite('hero'), x=20, y=20)\n"
    "def update():\n"
    "    if time.frame == 10:\n"
    "        world.spawn(sprite=Sprite('enemy'), x=60, y=40)\n"
    "    if time.frame == 200:\n"
    "        world.spawn(text=Text('late', font='_default'), x=8, y=90)\n";

void putSquarePng(Session& s, const char* path, int side, uint32_t rgba) {
  std::vector<uint32_t> words(size_t(side) * side, rgba);
  s.putFile(path, klu::encodePng(words.data(), side, side));
}

void putProject(Session& s, const char* game) {
  std::vector<float> tone(44100 * 3, 0.25f);
  s.putFile("tone.wav", klu::sound::encodeWav(tone.data(), uint32_t(tone.size()), 44100, 1));
  putSquarePng(s, "hero.png", 4, 0xFF0000FFu);
  putSquarePng(s, "enemy.png", 6, 0x00FF00FFu);
  putText(s, "main.py", game);
}

// The World's hash after the first frame and after each further step;
// `look` runs after every frame.
std::vector<uint64_t> frameHashes(const char* game, const std::function<void(Session&)>& look) {
  Session s;
  putProject(s, game);
  s.start(0);
  EXPECT_EQ(s.runState(), 1) << s.lastError().message;
  std::vector<uint64_t> hashes;
  for (int i = 0; i <= kFrames && s.runState() == 1; ++i) {
    if (i > 0) s.step();
    look(s);
    hashes.push_back(world_hash::hashWorld(s.engine()->world));
  }
  EXPECT_EQ(s.runState(), 1) << s.lastError().message;
  return hashes;
}

// The first frame at which the two runs differ, -1 when none does.
int firstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return int(i);
  return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}

TEST(Determinism, TheWorldIsTheSameWhetherTheSoundIsHeardOrNot) {
  std::vector<float> buffer(2 * 1470);
  const std::vector<uint64_t> heard =
      frameHashes(kSoundGame, [&](Session& s) { s.mixAudio(buffer.data(), 1470); });
  const std::vector<uint64_t> unheard = frameHashes(kSoundGame, [](Session&) {});
  ASSERT_EQ(heard.size(), size_t(kFrames + 1));
  EXPECT_EQ(firstDifference(heard, unheard), -1);
  // The sounds end and the game reacts: the hashes move.
  EXPECT_NE(heard[100], heard[500]);
}

TEST(Determinism, TheWorldIsTheSameWhetherThePictureIsDrawnOrNot) {
  const std::vector<uint64_t> watched = frameHashes(kPictureGame, [](Session& s) {
    ASSERT_NE(s.render(), nullptr);
    const uint64_t under = s.entityAt(62, 42);
    float corners[8];
    if (under != 0) s.entityQuad(under, corners);
    int32_t row = 0, column = 0;
    s.tileAt(under, 62, 42, &row, &column);
    GamePictureCopy copy;
    uint32_t first = 0, last = 0;
    s.keptRange(&first, &last);
    s.renderFrame(first, &copy);
  });
  const std::vector<uint64_t> unwatched = frameHashes(kPictureGame, [](Session&) {});
  ASSERT_EQ(watched.size(), size_t(kFrames + 1));
  EXPECT_EQ(firstDifference(watched, unwatched), -1);
}

}  // namespace
