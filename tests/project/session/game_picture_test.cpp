// The game picture and sound for the shell on fixture games: picture arrays
// and serials, rebuilding only when the change counter moved, the preview
// effects switch, images by id, and the game's sound with the previews.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/sound/samples/wav.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"
#include "tests/project/project_fixture.h"

namespace {

using klu::game::GamePictureCopy;
using klu::game::Session;
using project_test::putText;

// A red 2 x 2 hero at (10, 20) and, every frame, a green rectangle.
constexpr const char* kScene =
    "def start():\n"
    "    world.spawn(sprite=Sprite('hero'), x=10, y=20)\n"
    "def update():\n"
    "    draw.rect(0, 0, 10, 10, fill=(0, 1, 0))\n";

// The lowest byte of each word is red and the highest alpha: 0xFF0000FF gives the bytes 255, 0, 0,
// 255. Widening to size_t before multiplying keeps the pixel count from overflowing an int.
void putPng(Session& s, const std::string& path, int width, int height, uint32_t rgba) {
  std::vector<uint32_t> words(size_t(width) * height, rgba);
  s.putFile(path, klu::encodePng(words.data(), width, height));
}

void startScene(Session& s) {
  putText(s, "main.py", kScene);
  putPng(s, "hero.png", 2, 2, 0xFF0000FFu);
  // The vignette is switched off but given a strong intensity, so that a test can tell whether the
  // switch or the number decides. Files and settings go in before start, which reads them for the
  // run.
  putText(s, "settings.keltoproj",
          R"({"sceneSize": {"width": 400, "height": 240},
              "render": {"enabled": true, "bloom": {"enabled": true, "intensity": 0.25},
                         "vignette": {"enabled": false, "intensity": 0.9}}})");
  s.start(0);
  ASSERT_EQ(s.runState(), 1) << s.lastError().message;
}

TEST(GamePicture, NoEngineNoPicture) {
  Session s;
  EXPECT_EQ(s.render(), nullptr);
  GamePictureCopy copy;
  EXPECT_FALSE(s.renderFrame(0, &copy));
}

TEST(GamePicture, HoldsTheFramesCommandsInImageBatches) {
  Session s;
  startScene(s);
  s.step();
  const KLUGamePicture* p = s.render();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->sessionId, s.sessionNumber());
  // The picture's serial is the change counter cut to 32 bits, which is how a reader can tell a
  // new picture from the one it already has.
  EXPECT_EQ(p->serial, uint32_t(s.changeCounter()));
  EXPECT_EQ(p->sceneWidth, 400);
  EXPECT_EQ(p->sceneHeight, 240);
  EXPECT_EQ(p->frame, s.currentFrame());
  // The hero's quad with its image, then the rectangle with the white image.
  ASSERT_EQ(p->batchCount, 2u);
  const uint32_t heroImage = p->batches[0].imageId;
  EXPECT_NE(heroImage, 0u);
  EXPECT_STREQ(s.imageName(int(heroImage)), "hero");
  EXPECT_EQ(p->batches[1].imageId, 0u);
  // The batches have to lie end to end: each one starts where the counts before it add up to, and
  // the total covers every command, with no gap or overlap.
  uint32_t counted = 0;
  for (uint32_t b = 0; b < p->batchCount; ++b) {
    EXPECT_EQ(p->batches[b].firstCommand, counted);
    counted += p->batches[b].commandCount;
  }
  EXPECT_EQ(counted, p->commandCount);
  const EngineDrawCommand& hero = p->commands[0];
  // Corners 0 and 2 differ in x by the image's width, 2 pixels, so the sprite is drawn at one
  // scene unit per pixel.
  EXPECT_FLOAT_EQ(hero.vertices[2].x - hero.vertices[0].x, 2.0f);
  const EngineDrawCommand& rect = p->commands[p->batches[1].firstCommand];
  EXPECT_FLOAT_EQ(rect.vertices[0].g, 1.0f);
  EXPECT_FLOAT_EQ(rect.vertices[0].r, 0.0f);
  EXPECT_EQ(p->projection[15], 1.0f);
  for (float f : p->flash) EXPECT_EQ(f, 0.0f);
}

TEST(GamePicture, IsRebuiltOnlyWhenTheChangeCounterMoved) {
  Session s;
  startScene(s);
  s.step();
  const KLUGamePicture* first = s.render();
  ASSERT_NE(first, nullptr);
  // Copied out because render hands back the same picture object each time: after a rebuild, first
  // would show the new numbers, not the old.
  const uint32_t serial = first->serial;
  const uint32_t commands = first->commandCount;
  ASSERT_GT(commands, 0u);
  // The Engine's own arrays emptied: a rebuild would now draw differently.
  s.engine()->immediateCommands.clear();
  // The counter has not moved, so the emptied list goes unnoticed and the old count stands.
  // Pausing moves the counter and forces the rebuild, which then lacks the rectangle: one command
  // fewer.
  const KLUGamePicture* second = s.render();
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->serial, serial);
  EXPECT_EQ(second->commandCount, commands);
  s.setPaused(true);
  const KLUGamePicture* third = s.render();
  EXPECT_EQ(third, first);
  EXPECT_GT(third->serial, serial);
  EXPECT_EQ(third->commandCount, commands - 1);
}

TEST(GamePicture, EffectsFollowTheSwitchesAndThePreviewSetting) {
  Session s;
  startScene(s);
  const KLUGamePicture* p = s.render();
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p->bloom, 0.25f);
  EXPECT_EQ(p->vignette, 0.0f);  // off, whatever its intensity
  EXPECT_EQ(p->scanlines, 0.0f);
  const uint32_t serial = p->serial;
  // The setting is shared by all sessions, so it is put back right after the render, before the
  // checks. The picture gets a higher serial although no frame has run, which makes the change
  // visible to a reader.
  klu::settings::set(klu::settings::kPreviewEffects, 0);
  p = s.render();
  klu::settings::set(klu::settings::kPreviewEffects, 1);
  EXPECT_GT(p->serial, serial);
  for (float f : {p->bloom, p->scanlines, p->curvature, p->vignette, p->aberration}) EXPECT_EQ(f, 0.0f);
  p = s.render();
  EXPECT_FLOAT_EQ(p->bloom, 0.25f);
  klu::game::RenderSettings off = s.renderSettings();
  // The main switch overrules the bloom's own, which is still on at 0.25.
  off.enabled = false;
  s.setRenderSettings(off);
  p = s.render();
  EXPECT_EQ(p->bloom, 0.0f);
}

TEST(GamePicture, ACopyOfTheShownFrameHasASerialOfItsOwn) {
  Session s;
  startScene(s);
  const KLUGamePicture* p = s.render();
  ASSERT_NE(p, nullptr);
  GamePictureCopy a, b;
  EXPECT_FALSE(s.renderFrame(s.currentFrame(), nullptr));
  ASSERT_TRUE(s.renderFrame(s.currentFrame(), &a));
  ASSERT_TRUE(s.renderFrame(s.currentFrame(), &b));
  // 2147483648 is 2 to the power 31. Copies are numbered in the upper half of the 32-bit range,
  // away from the serials render takes from a low change counter, and each copy gets a higher
  // number than the last.
  EXPECT_GE(a.picture.serial, 2147483648u);
  EXPECT_GT(b.picture.serial, a.picture.serial);
  // The picture inside the copy points at the copy's own vectors, not at the session's arrays, so
  // a later rebuild does not change it.
  EXPECT_EQ(a.picture.commands, a.commands.data());
  EXPECT_EQ(a.picture.batches, a.batches.data());
  EXPECT_EQ(a.picture.commandCount, p->commandCount);
  EXPECT_EQ(a.picture.batchCount, p->batchCount);
  EXPECT_EQ(0, std::memcmp(a.commands.data(), p->commands, sizeof(EngineDrawCommand) * p->commandCount));
  EXPECT_EQ(a.picture.frame, p->frame);
  EXPECT_EQ(a.picture.bloom, p->bloom);
}

TEST(GameImages, ComeFromTheImageList) {
  Session s;
  startScene(s);
  // Id 0 is the white pixel that shapes without an image are drawn with. The project's own images
  // start at 1; with one PNG, id 2 is already past the end and gives null, as does a negative id.
  const KLUImage* white = s.image(0);
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->width, 1);
  EXPECT_EQ(white->height, 1);
  EXPECT_EQ(std::vector<uint8_t>(white->pixels, white->pixels + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
  const KLUImage* hero = s.image(1);
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->id, 1);
  EXPECT_EQ(hero->width, 2);
  EXPECT_EQ(hero->height, 2);
  EXPECT_EQ(hero->generation, s.imageRecord(1)->serial);
  EXPECT_EQ(std::vector<uint8_t>(hero->pixels, hero->pixels + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(s.image(2), nullptr);
  EXPECT_EQ(s.image(-1), nullptr);
}

// A game that plays a steady tone from its first frame.
void startTone(Session& s) {
  // Four seconds of one-channel sound at 44100 samples a second, far longer than the tests here
  // pull, so the tone does not run out during a comparison.
  std::vector<float> tone(44100 * 4, 0.5f);
  s.putFile("tone.wav", klu::sound::encodeWav(tone.data(), uint32_t(tone.size()), 44100, 1));
  putText(s, "main.py", "def start():\n    world.spawn(sound=Sound('tone'))\n");
  s.start(0);
  for (int i = 0; i < 6; ++i) s.step();
}

std::vector<float> mixed(Session& s, unsigned frames) {
  // Each frame has two floats, left and right. The buffer starts at -7 so that samples mixAudio
  // failed to write cannot pass for silence.
  std::vector<float> out(2 * size_t(frames), -7.0f);
  s.mixAudio(out.data(), frames);
  return out;
}

bool allZero(const std::vector<float>& v) {
  for (float f : v)
    if (f != 0) return false;
  return true;
}

TEST(GameSound, TheVolumeScalesWhatThePlayingGameGives) {
  // Mixing uses the sound up, so one session could not give the same stretch twice. Two sessions
  // with the same game stand in for it.
  Session loud, quiet;
  startTone(loud);
  startTone(quiet);
  ASSERT_EQ(loud.runState(), 1) << loud.lastError().message;
  const std::vector<float> full = mixed(loud, 1470 * 3);
  // Without this, two silent buffers would match at any volume and the comparison would prove
  // nothing.
  ASSERT_FALSE(allZero(full));
  klu::settings::set(klu::settings::kGameVolume, 40);
  const std::vector<float> scaled = mixed(quiet, 1470 * 3);
  klu::settings::set(klu::settings::kGameVolume, 100);
  for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(scaled[i], full[i] * 0.4f) << i;
}

TEST(GameSound, SilenceWhilePausedSilentOrMutedButPreviewsStillSound) {
  struct Case {
    const char* name;
    bool pause, silent, muteInBackground;
  };
  const Case cases[] = {{"paused", true, false, false},
                        {"silent copy", false, true, false},
                        {"muted in the background", false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    startTone(s);
    if (c.pause) s.setPaused(true);
    if (c.silent) s.markSilent();
    // Muting takes both the setting and an inactive application; each alone is not what this case
    // sets up.
    if (c.muteInBackground) {
      klu::settings::set(klu::settings::kMuteInBackground, 1);
      klu::settings::setActive(false);
    }
    EXPECT_TRUE(allZero(mixed(s, 1470)));
    // 1000 frames of preview against the 500 pulled, so it does not end within the buffer. Getting
    // exactly 0.25 back also shows that the game adds nothing to it.
    auto preview = std::make_shared<std::vector<float>>(2 * 1000, 0.25f);
    ASSERT_NE(s.previewPlayer().play(preview, 0, 1), 0u);
    const std::vector<float> out = mixed(s, 500);
    // Put back before the loop, because a failed ASSERT there would leave the test with the shared
    // settings changed.
    klu::settings::setActive(true);
    klu::settings::set(klu::settings::kMuteInBackground, 0);
    for (float f : out) ASSERT_EQ(f, 0.25f);
  }
}

TEST(GameSound, TheRingKeepsMovingWhileSilent) {
  Session heard, paused;
  startTone(heard);
  startTone(paused);
  paused.setPaused(true);
  // Both sessions give up their first 1470 frames, so the comparison at the end is between the
  // second stretch of each.
  mixed(heard, 1470);
  mixed(paused, 1470);  // pulled though nothing is heard
  paused.setPaused(false);
  EXPECT_EQ(mixed(paused, 1470), mixed(heard, 1470));
}

}  // namespace
