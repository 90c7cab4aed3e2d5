// The run pane: the picture's placement and scale, the toolbar by run state,
// the past-frame banner, the error card, the person's input reaching the
// game, the pane menu, the render effects panel and the screenshot card.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "project/app_settings/app_settings.h"
#include "support/l10n/l10n.h"
#include "support/picture/png_image.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "tests/ui/test_support/draw_list_text.h"
#include "ui/debugger/preview_view.h"

namespace klu::test {
namespace {


struct PreviewFixture : ::testing::Test {
  void SetUp() override {
    settings::set(settings::kPreviewScale, 0);
    settings::set(settings::kFrameCounter, 1);
  }
  void TearDown() override { SetUp(); }
};

// The idle preview's button says the verb, as the toolbar's does, also where the Run menu's title is a noun.
TEST_F(PreviewFixture, TheRunButtonSaysTheVerbInFrench) {
  l10n_set_language(unsigned(l10n_find_language("fr")));
  PreviewView v;
  readyPane(v, nullptr, 700, 500);
  const Element* run = elementNamed(v, "preview.run");
  ASSERT_NE(run, nullptr);
  EXPECT_STREQ(v.elements.text(run->label), "Exécuter");
  l10n_set_language(0);
}

TEST_F(PreviewFixture, TheSceneScalesByWholeStepsOrFills) {
  WalkSession walk(10);
  PreviewView v;
  readyPane(v, &walk.session, 700, 500);
  EXPECT_EQ(v.scale, 2);  // floor(min(684 / 320, 434 / 180))
  EXPECT_EQ(v.picture.left, 30);
  EXPECT_EQ(v.picture.top, 32 + std::floor((500 - 32 - 18 - 360) / 2.0f));
  settings::set(settings::kPreviewScale, 1);
  v.frame(1);
  EXPECT_FLOAT_EQ(v.scale, 2.1375f);
  settings::set(settings::kPreviewScale, 0);
  v.setSize(200, 150);
  v.frame(2);
  EXPECT_FLOAT_EQ(v.scale, 84.0f / 180);  // fractional below 1 even in whole mode
  v.setSize(10, 40);
  v.frame(3);
  EXPECT_FLOAT_EQ(v.scale, 0.01f);
}

TEST_F(PreviewFixture, WithoutASessionOrRunTheRunButtonWaits) {
  PreviewView v;
  readyPane(v, nullptr, 700, 500);
  ASSERT_NE(elementNamed(v, "preview.run"), nullptr);
  EXPECT_TRUE(elementNamed(v, "preview.restart")->flags & kElementDisabled);
  EXPECT_TRUE(elementNamed(v, "preview.pause")->flags & kElementDisabled);
  EXPECT_EQ(v.lastFrame().showsGame, 0);
  EXPECT_NE(texts(v.lastFrame()).find("320 \xC3\x97 180"), std::string::npos);
  const char* reason = nullptr;
  EXPECT_EQ(v.commandState("preview.screenshot", &reason), 0);
  EXPECT_STREQ(reason, "The game isn't running");
  EXPECT_EQ(v.commandState("file.save", &reason), -1);

  game::Session s;
  s.putText("main.py", "def update():\n    pass\n");
  v.setProject(&s);
  v.frame(1);
  clickNamed(v, "preview.run");
  EXPECT_EQ(s.runState(), 1);
  v.frame(2);
  EXPECT_EQ(elementNamed(v, "preview.run"), nullptr);
  EXPECT_EQ(v.lastFrame().showsGame, 2);
  EXPECT_EQ(v.lastFrame().gameValue, s.sessionNumber());
  EXPECT_FLOAT_EQ(v.lastFrame().gameRect[2], 640);
}

TEST_F(PreviewFixture, APausedGameShowsHowFarBackItIs) {
  WalkSession walk(50);
  game::Session& s = walk.session;
  PreviewView v;
  readyPane(v, &s, 700, 500);
  clickNamed(v, "preview.pause");
  EXPECT_EQ(s.runState(), 2);
  v.frame(1);
  ASSERT_NE(elementNamed(v, "preview.history"), nullptr);
  ASSERT_NE(elementNamed(v, "preview.debug"), nullptr);
  EXPECT_STREQ(v.elements.text(elementNamed(v, "preview.pause")->label), "Resume");
  s.seek(s.currentFrame() - 1);
  std::string one = texts(*v.frame(2));
  EXPECT_NE(one.find("1 frame back"), std::string::npos) << one;
  s.seek(s.currentFrame() - 2);
  std::string two = texts(*v.frame(3));
  EXPECT_NE(two.find("2 frames back"), std::string::npos) << two;
  // The strip's right end returns to live; past the left end is the oldest frame.
  Rect strip = v.stripRect();
  KLUEvent down = pointerEvent(0, strip.right - 1, (strip.top + strip.bottom) / 2);
  KLUEvent up = pointerEvent(2, strip.right - 1, (strip.top + strip.bottom) / 2);
  v.handleEvent(&down);
  v.handleEvent(&up);
  EXPECT_EQ(s.shownFrame(), game::kLiveFrame);
  down.x = up.x = strip.left;
  v.handleEvent(&down);
  v.handleEvent(&up);
  EXPECT_EQ(s.shownFrame(), 0u);
  // Left at the oldest frame does nothing; Right steps forward.
  KLUEvent left = keyEvent(kKeyLeft), right = keyEvent(kKeyRight);
  v.handleEvent(&left);
  EXPECT_EQ(s.shownFrame(), 0u);
  v.handleEvent(&right);
  EXPECT_EQ(s.shownFrame(), 1u);
  // Debug asks for the Debug workspace.
  v.frame(4);
  clickNamed(v, "preview.debug");
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(v.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 3);
  EXPECT_STREQ(text, "workspace:debug");
}

TEST_F(PreviewFixture, TheErrorCardClosesForThatErrorOnly) {
  WalkSession walk(20, "def update():\n    if time.frame == 5:\n        x = 1 / 0\n");
  game::Session& s = walk.session;
  ASSERT_EQ(s.runState(), 3);
  PreviewView v;
  readyPane(v, &s, 700, 500);
  ASSERT_NE(elementNamed(v, "preview.error"), nullptr);
  std::string shown = texts(v.lastFrame());
  EXPECT_NE(shown.find("The game stopped at frame " + groupDigits(s.lastError().frame) + "\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("main \xC2\xB7 line 3 \xC2\xB7 in update()"), std::string::npos) << shown;
  clickNamed(v, "preview.error.goto");
  // The host reads the request in the pane's frame and opens the script there.
  const KLUFrame* asked = v.frame(1);
  EXPECT_NE(asked->sourceRequest, 0u);
  EXPECT_STREQ(asked->sourceModule, "main");
  EXPECT_EQ(asked->sourceLine, 2) << "line 3, 0-based";
  clickNamed(v, "preview.error.close");
  v.frame(1);
  EXPECT_EQ(elementNamed(v, "preview.error"), nullptr);
  // A later error at another frame shows its card again.
  s.putText("main.py", "def update():\n    if time.frame == 7:\n        x = 1 / 0\n");
  s.start(0);
  for (int i = 0; i < 10; ++i) s.step();
  v.frame(2);
  ASSERT_NE(elementNamed(v, "preview.error"), nullptr);
}

TEST_F(PreviewFixture, AClickOnAPausedGamePicksTheSpriteUnderIt) {
  game::Session s;
  std::vector<uint32_t> words(8 * 8, 0x808080FFu);
  s.putFile("box.png", encodePng(words.data(), 8, 8));
  s.putText("main.py",
            "def start():\n    world.spawn(sprite=Sprite('box'), x=10, y=10, name='box')\ndef update():\n    pass\n");
  s.start(0);
  s.step();
  PreviewView v;
  readyPane(v, &s, 700, 500);
  s.setPaused(true);
  v.frame(0);
  // Outside the picture nothing happens to the game.
  click(v, 5, v.picture.bottom + 5);
  EXPECT_EQ(s.selected(), 0u);
  click(v, v.picture.left + 11 * v.scale, v.picture.top + 11 * v.scale);
  ASSERT_NE(s.selected(), 0u);
  // The picked sprite is outlined and named over the picture.
  std::string shown = texts(*v.frame(0));
  EXPECT_NE(shown.find("box\n"), std::string::npos) << shown;
  const KLUFrame& f = v.lastFrame();
  int outlines = 0;
  for (uint32_t l = 0; l < f.layerCount; ++l)
    for (uint32_t i = 0; i < f.layers[l].commandCount; ++i) {
      const KLUDrawCommand& c = f.layers[l].commands[i];
      if (c.kind == 0 && (c.flags & kDrawOutline) && c.x0 < v.picture.left + 10 * v.scale &&
          c.x1 > v.picture.left + 10 * v.scale)
        ++outlines;
    }
  EXPECT_EQ(outlines, 2);
}

// An entity that draws nothing is picked in the Outliner; the preview marks its
// place with a small square, not a dot at the picture's top left.
TEST_F(PreviewFixture, APickedEntityWithoutASpriteIsMarkedAtItsPlace) {
  game::Session s;
  s.putText("main.py", "def start():\n    world.spawn(x=100, y=60, name='spot')\ndef update():\n    pass\n");
  s.start(0);
  s.step();
  PreviewView v;
  readyPane(v, &s, 700, 500);
  s.setPaused(true);
  const World* world = s.shownWorld();
  ASSERT_NE(world, nullptr);
  s.select(world->findByName("spot").bits());
  v.frame(0);
  const KLUFrame& f = v.lastFrame();
  const float cx = v.picture.left + 100 * v.scale, cy = v.picture.top + 60 * v.scale;
  int around = 0, atCorner = 0;
  for (uint32_t l = 0; l < f.layerCount; ++l)
    for (uint32_t i = 0; i < f.layers[l].commandCount; ++i) {
      const KLUDrawCommand& c = f.layers[l].commands[i];
      if (c.kind != 0 || !(c.flags & kDrawOutline)) continue;
      if (c.x0 < cx - 4 && c.x1 > cx + 4 && c.y0 < cy - 4 && c.y1 > cy + 4 && c.x1 - c.x0 < 24) ++around;
      if (c.x1 - c.x0 < 8 && std::fabs(c.x0 - v.picture.left) < 4 && std::fabs(c.y0 - v.picture.top) < 4) ++atCorner;
    }
  EXPECT_EQ(around, 2) << "two outlines square the entity's place";
  EXPECT_EQ(atCorner, 0);
}

TEST_F(PreviewFixture, ThePersonsInputReachesTheRunningGame) {
  WalkSession walk(5);
  game::Session& s = walk.session;
  PreviewView v;
  readyPane(v, &s, 700, 500);
  ASSERT_EQ(s.runState(), 1);
  // A press inside the picture, released outside it, still releases the button.
  KLUEvent down = pointerEvent(0, v.picture.left + 20, v.picture.top + 10);
  EXPECT_TRUE(v.handleEvent(&down));
  EXPECT_TRUE(v.pointerCaptured);
  EXPECT_EQ(s.pendingInput().buttonsHeld, 1u);
  EXPECT_FLOAT_EQ(s.pendingInput().pendingPointerX, 10);
  EXPECT_FLOAT_EQ(s.pendingInput().pendingPointerY, 5);
  KLUEvent up = pointerEvent(2, 2, 2);
  EXPECT_TRUE(v.handleEvent(&up));
  EXPECT_FALSE(v.pointerCaptured);
  EXPECT_EQ(s.pendingInput().buttonsHeld, 0u);
  // A key typed with ctrl reaches the game as a key, not as text.
  KLUEvent a{};
  a.type = kEventKeyDown;
  a.keyCode = kKeyCharacter;
  a.character = 'a';
  v.handleEvent(&a);
  EXPECT_EQ(s.pendingInput().typedText, "a");
  a.modifiers = kModControl;
  v.handleEvent(&a);
  EXPECT_EQ(s.pendingInput().typedText, "a");
  // The command modifier with "." stops, with R runs again.
  KLUEvent stop = a;
  stop.modifiers = kModPrimary;
  stop.character = '.';
  v.handleEvent(&stop);
  EXPECT_EQ(s.runState(), 0);
  KLUEvent run = stop;
  run.character = 'R';
  v.handleEvent(&run);
  EXPECT_EQ(s.runState(), 1);
}

TEST_F(PreviewFixture, TheMenuSwitchesScaleAndFrameCounter) {
  WalkSession walk(5);
  PreviewView v;
  readyPane(v, &walk.session, 700, 500);
  clickNamed(v, "pane.more");
  const KLUFrame* f = v.frame(1);
  ASSERT_EQ(f->menuRowCount, 12u);
  EXPECT_STREQ(f->menuRows[0].label, "View Settings\xE2\x80\xA6");
  EXPECT_EQ(f->menuRows[0].flags, kMenuRowEnabled);
  EXPECT_EQ(f->menuRows[4].flags, kMenuRowEnabled | kMenuRowChecked);
  v.onMenuCommand(4);
  EXPECT_EQ(settings::value(settings::kPreviewScale), 1);
  v.onMenuCommand(5);
  EXPECT_FALSE(settings::isOn(settings::kFrameCounter));
  v.frame(2);
  EXPECT_EQ(elementNamed(v, "preview.stats"), nullptr);
}

TEST_F(PreviewFixture, TheEffectsPanelChangesTheRunningGame) {
  WalkSession walk(5);
  game::Session& s = walk.session;
  PreviewView v;
  readyPane(v, &s, 700, 600);
  ASSERT_TRUE(v.runCommand("preview.view-settings"));
  v.frame(1);
  ASSERT_TRUE(v.panelOpen);
  const Element* save = elementNamed(v, "preview.view-settings.save");
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->flags & kElementDisabled);  // matches the project's settings
  clickNamed(v, "preview.effect.bloom");
  v.frame(2);
  EXPECT_TRUE(s.renderSettings().effects[0].on);
  EXPECT_FALSE(elementNamed(v, "preview.view-settings.save")->flags & kElementDisabled);
  // Dragging the intensity past either end gives 0 % and 100 %.
  const Element* slider = elementNamed(v, "preview.effect.bloom.intensity");
  ASSERT_NE(slider, nullptr);
  Rect r = slider->rect;
  KLUEvent down = pointerEvent(0, r.left + 20, (r.top + r.bottom) / 2);
  KLUEvent drag = pointerEvent(1, r.right + 50, down.y), up = pointerEvent(2, r.right + 50, down.y);
  v.handleEvent(&down);
  v.handleEvent(&drag);
  EXPECT_FLOAT_EQ(s.renderSettings().effects[0].intensity, 1.0f);
  drag.x = r.left - 50;
  v.handleEvent(&drag);
  EXPECT_FLOAT_EQ(s.renderSettings().effects[0].intensity, 0.0f);
  v.handleEvent(&up);
  v.frame(3);
  // The keys step by 5 points and stop at the ends.
  KLUEvent left = keyEvent(kKeyLeft), right = keyEvent(kKeyRight);
  v.handleEvent(&left);
  EXPECT_FLOAT_EQ(s.renderSettings().effects[0].intensity, 0.0f);
  v.handleEvent(&right);
  EXPECT_FLOAT_EQ(s.renderSettings().effects[0].intensity, 0.05f);
  // The master switch off hides the sliders and stops the effect toggles.
  clickNamed(v, "preview.effects");
  v.frame(4);
  EXPECT_EQ(elementNamed(v, "preview.effect.bloom.intensity"), nullptr);
  EXPECT_TRUE(elementNamed(v, "preview.effect.scanlines")->flags & kElementDisabled);
  Element scan = *elementNamed(v, "preview.effect.scanlines");
  v.onAction(scan, 1);
  EXPECT_FALSE(s.renderSettings().effects[1].on);
  // Escape closes the panel.
  KLUEvent escape = keyEvent(kKeyEscape);
  v.handleEvent(&escape);
  EXPECT_FALSE(v.panelOpen);
}

TEST_F(PreviewFixture, AScreenshotOpensTheCardWithItsPicture) {
  WalkSession walk(5);
  game::Session& s = walk.session;
  PreviewView v;
  readyPane(v, &s, 700, 600);
  v.onMenuCommand(2);
  int scale = 0;
  int32_t request = s.screenshotRequest(&scale);
  ASSERT_NE(request, 0);
  std::vector<uint8_t> pixels(64 * 36 * 4, 0);
  for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = 200;
  s.deliverScreenshot(request, pixels.data(), 64, 36, 64 * 4);
  v.frame(1);
  ASSERT_NE(v.cardSerial, 0u);
  ASSERT_NE(elementNamed(v, "preview.screenshot"), nullptr);
  const KLUImage* image = v.texture(1);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 64);
  EXPECT_EQ(image->pixels[0], 200);
  EXPECT_EQ(image->pixels[3], 255);
  clickNamed(v, "preview.screenshot.copy");
  int kind = 0;
  const char *text = nullptr, *data = nullptr;
  ASSERT_TRUE(v.pendingShellRequest(&kind, &text, &data));
  EXPECT_EQ(kind, 10);
  clickNamed(v, "preview.screenshot.cover");
  EXPECT_NE(s.fileBytes("cover.png"), nullptr);
  v.frame(2);
  EXPECT_EQ(v.cardSerial, 0u);
  EXPECT_EQ(v.texture(1), nullptr);
}

}  // namespace
}  // namespace klu::test

namespace klu::test {
namespace {

// The stopped Preview shows the scene size Project Settings give, at once:
// when the project opens with it and when it changes, not only after Run.
TEST_F(PreviewFixture, TheStoppedPreviewFollowsTheSceneSizeAtOnce) {
  game::Session s;
  s.putText("main.py", "def update():\n    pass\n");
  s.putText("settings.keltoproj", R"({"sceneSize": {"width": 480, "height": 272}})");
  PreviewView v;
  readyPane(v, &s, 700, 500);
  EXPECT_NE(texts(v.lastFrame()).find("480 \xC3\x97 272"), std::string::npos);
  EXPECT_NEAR((v.picture.right - v.picture.left) / (v.picture.bottom - v.picture.top), 480.0f / 272, 0.01f);
  s.putText("settings.keltoproj", R"({"sceneSize": {"width": 128, "height": 128}})");
  v.frame(1);
  EXPECT_NE(texts(v.lastFrame()).find("128 \xC3\x97 128"), std::string::npos);
  EXPECT_FLOAT_EQ(v.picture.right - v.picture.left, v.picture.bottom - v.picture.top) << "a square card";
  s.putText("settings.keltoproj", R"({"sceneSize": {"width": 128, "height": 256}})");
  v.frame(1);
  EXPECT_NE(texts(v.lastFrame()).find("128 \xC3\x97 256"), std::string::npos) << "the height alone changed";
  // A running game keeps the size it started with until it stops.
  clickNamed(v, "preview.run");
  ASSERT_EQ(s.runState(), 1);
  s.putText("settings.keltoproj", R"({"sceneSize": {"width": 320, "height": 180}})");
  EXPECT_EQ(s.sceneWidth(), 128);
  s.stop();
  v.frame(2);
  EXPECT_NE(texts(v.lastFrame()).find("320 \xC3\x97 180"), std::string::npos);
}

}  // namespace
}  // namespace klu::test
