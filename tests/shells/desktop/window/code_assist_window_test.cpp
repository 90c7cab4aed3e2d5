// The code view's links from a script to the project in the real kelto
// window, driven through the X server: holding Ctrl over a picture's name
// shows the card with the picture, a Ctrl-click on it opens the sprite
// editor, Ctrl+J on another script's function opens that script at the
// function, where what is typed next lands (Ctrl+S writes it), and the
// button of a misspelt name's card writes the closest name; Alt+Return on a
// sound row of Sound(" plays it and stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/samples/wav.h"
#include "support/picture/png_image.h"
#include "tests/shells/desktop/window/real_window.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/ui/c_interface/workspace/chrome_probe.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/theme/theme_colours.h"
#include "ui/workspace/pane_kinds.h"

namespace klshell {
namespace {

constexpr uint32_t kKnight = 0x30A0D0FFu;

std::string knight() {
  const std::vector<uint32_t> pixels(16 * 16, kKnight);
  const std::vector<uint8_t> png = klu::encodePng(pixels.data(), 16, 16);
  return std::string(png.begin(), png.end());
}

// Five seconds of a quiet tone: still playing while the test looks.
std::string longTone() {
  std::vector<float> samples(5 * 22050);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 20) % 2 ? 0.05f : -0.05f;
  const std::vector<uint8_t> wav = klu::sound::encodeWav(samples.data(), uint32_t(samples.size()), 22050, 1);
  return std::string(wav.begin(), wav.end());
}

struct CodeAssistWindow : ::testing::Test {
  test::ProjectWindow w{test::kWindowWidth, test::kWindowHeight};
  KLUPaneFrame code{};
  // Over the long picture name of the first line, whatever the code font's advance.
  test::WindowPoint overName() const { return {code.x + 180.0f, code.y + 16.0f}; }

  void SetUp() override {
    KLUChrome* model = klu_chrome_create(nullptr);
    klu_chrome_resize(model, test::kWindowWidth, test::kWindowHeight);
    klu_chrome_frame(model, 0);
    code = chrome_probe::paneOfKind(model, klu::kPaneCode);
    klu_chrome_destroy(model);
    ASSERT_GT(code.width, 0);
    ASSERT_TRUE(test::writeProject(w.project(), "Links",
                                   {{"knight_of_the_long_name.png", knight()},
                                    {"enemies.py", "# Bats\n\ndef spawn_wave():\n    pass\n"},
                                    {"play.py", "Sprite(\"knight_of_the_long_name\")\nenemies.spawn_wave()\n"},
                                    {"theme_song.wav", longTone()}}));
    ASSERT_TRUE(w.start());
    ASSERT_EQ(w.qa("open play.py 2"), 1);
    ASSERT_TRUE(w.click({code.x + code.width / 2, code.y + 200}));
  }
};

TEST_F(CodeAssistWindow, CtrlOverAPictureNameShowsItAndACtrlClickOpensItsEditor) {
  const test::WindowPoint at = overName();
  auto n = [](float v) { return std::to_string(int(v)); };
  ASSERT_TRUE(w.xdotool({"windowfocus", "--sync", "{window}", "mousemove", "--window", "{window}", n(at.x), n(at.y),
                         "sleep", "0.2", "keydown", "ctrl", "sleep", "0.1", "mousemove", "--window", "{window}",
                         n(at.x + 3), n(at.y), "sleep", "0.3"}));
  // The card shows the 16 x 16 picture six times enlarged.
  test::Patch card;
  const bool shown = test::waitUntil([&] {
    card = test::largestPatch(w.capture("card.png"), kKnight);
    return card.found() && card.right - card.left + 1 >= 90;
  });
  w.onScreen("card-screen.png");
  EXPECT_TRUE(shown) << "no card with the picture";
  if (card.found()) {
    EXPECT_GT(card.top, int(at.y)) << "the card goes under the line";
  }

  ASSERT_TRUE(w.xdotool({"click", "1", "sleep", "0.2", "keyup", "ctrl", "sleep", "0.2"}));
  // The sprite editor shows the picture as its canvas, larger than the card did.
  test::Patch canvas;
  EXPECT_TRUE(test::waitUntil([&] {
    canvas = test::largestPatch(w.capture("opened.png"), kKnight, 16, 16);
    return canvas.found() && canvas.right - canvas.left + 1 > card.right - card.left + 1;
  })) << "the sprite editor never showed the picture";
  w.onScreen("opened-screen.png");
  EXPECT_EQ(w.close(), 0);
}

TEST_F(CodeAssistWindow, CtrlJOpensAnotherScriptAtItsFunction) {
  // The caret just after spawn_wave on the second line.
  ASSERT_TRUE(w.keys({"ctrl+Home", "Down", "End", "Left", "Left", "ctrl+j"}));
  w.onScreen("jumped-screen.png");
  ASSERT_TRUE(w.keys({"x", "ctrl+s"}));
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/enemies.py");
    return saved == "# Bats\n\nxdef spawn_wave():\n    pass\n";
  })) << "enemies.py holds:\n" << saved;
  EXPECT_EQ(test::readText(w.project() + "/play.py"), "Sprite(\"knight_of_the_long_name\")\nenemies.spawn_wave()\n");
  EXPECT_EQ(w.close(), 0);
}

// Where the rows of a rectangle that hold at least `least` pixels of one
// colour lie: a wide button, not the caret or a letter of that colour.
test::Patch rowsOf(const test::Picture& p, uint32_t colour, int left, int top, int right, int bottom, int least) {
  test::Patch out;
  for (int y = std::max(0, top); y < std::min(p.height, bottom); ++y) {
    int count = 0, first = -1, last = -1;
    for (int x = std::max(0, left); x < std::min(p.width, right); ++x)
      if (p.at(x, y) == colour) {
        ++count;
        if (first < 0) first = x;
        last = x;
      }
    if (count < least) continue;
    out.left = std::min(out.left, first);
    out.right = std::max(out.right, last);
    out.top = std::min(out.top, y);
    out.bottom = std::max(out.bottom, y);
  }
  return out;
}

TEST_F(CodeAssistWindow, TheProblemCardsButtonWritesTheClosestName) {
  std::vector<std::string> typing = {"ctrl+End", "Return", "S", "p", "r", "i", "t", "e", "parenleft", "quotedbl"};
  for (char c : std::string("knight_of_the_long_nme")) typing.push_back(c == '_' ? "underscore" : std::string(1, c));
  typing.insert(typing.end(), {"quotedbl", "parenright", "Left", "Left"});
  ASSERT_TRUE(w.keys(typing));
  // The card's first button is the code pane's one filled with the accent.
  const uint32_t accent = klu::builtinTheme(false)[klu::kAccent];
  test::Patch use;
  ASSERT_TRUE(test::waitUntil([&] {
    use = rowsOf(w.capture("problem.png"), accent, int(code.x), int(code.y), int(code.x + code.width),
                 int(code.y + code.height), 100);
    return use.found();
  })) << "no card with its button";
  w.onScreen("problem-screen.png");
  ASSERT_TRUE(w.click({float(use.left + use.right) / 2, float(use.top + use.bottom) / 2}));
  ASSERT_TRUE(w.keys({"ctrl+s"}));
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/play.py");
    return saved.find("\nSprite(\"knight_of_the_long_name\")") != std::string::npos;
  })) << "play.py holds:\n" << saved;
  EXPECT_EQ(saved.find("nme"), std::string::npos);
  EXPECT_EQ(w.close(), 0);
}

// How many pixels of one colour a rectangle of the picture holds.
int countOf(const test::Picture& p, uint32_t colour, const KLUPaneFrame& r) {
  int n = 0;
  for (int y = std::max(0, int(r.y)); y < std::min(p.height, int(r.y + r.height)); ++y)
    for (int x = std::max(0, int(r.x)); x < std::min(p.width, int(r.x + r.width)); ++x) n += p.at(x, y) == colour;
  return n;
}

TEST_F(CodeAssistWindow, AltReturnPlaysTheSelectedSoundAndStopsIt) {
  ASSERT_TRUE(w.keys({"ctrl+End", "S", "o", "u", "n", "d", "parenleft", "quotedbl"}));
  // The stop icon is drawn in the link colour, which the parameter card's link uses too.
  const uint32_t ink = klu::builtinTheme(false)[klu::kAccentInk];
  int before = 0;
  ASSERT_TRUE(test::waitUntil([&] {
    before = countOf(w.capture("listed.png"), ink, code);
    return before > 0;
  })) << "no parameter card";
  w.onScreen("listed-screen.png");
  ASSERT_TRUE(w.keys({"alt+Return"}));
  int playing = 0;
  EXPECT_TRUE(test::waitUntil([&] {
    playing = countOf(w.capture("playing.png"), ink, code);
    return playing > before + 20;
  })) << "the row never showed the stop icon";
  w.onScreen("playing-screen.png");
  ASSERT_TRUE(w.keys({"alt+Return"}));
  EXPECT_TRUE(test::waitUntil([&] { return countOf(w.capture("stopped.png"), ink, code) == before; }))
      << "the second Alt+Return did not stop it";
  // Alt+Return wrote nothing into the script: no line break, no name.
  ASSERT_TRUE(w.keys({"ctrl+s"}));
  std::string saved;
  EXPECT_TRUE(test::waitUntil([&] {
    saved = test::readText(w.project() + "/play.py");
    return saved == "Sprite(\"knight_of_the_long_name\")\nenemies.spawn_wave()\nSound(\")";
  })) << "play.py holds:\n" << saved;
  EXPECT_EQ(w.close(), 0);
}

}  // namespace
}  // namespace klshell
