// Listening to sounds and music from the completion list: typing Sound("
// lists the project's sounds with play buttons, a press plays the row's
// sound through the session's preview player, a second press stops it, and
// the row follows what the player does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sound/preview_player.h"
#include "tests/ui/code/assets/asset_project.h"

namespace klu::code {
namespace {

// Plays sounds from the completion list and checks that rows, view and player agree. SetUp() opens
// the list by typing, playButton() draws a frame and finds a row's button, and click() presses it.
// The view remembers its preview as a key of kind and name, and compares it with the player when a
// frame is drawn, so a change in the player shows in the labels only after the next frame.
// playOut() stands in for the audio thread.
struct Listening : ::testing::Test, testing::AssetView {
  void SetUp() override {
    view.setText("");
    testing::type(view, "Sound(\"");
  }
  const Element* playButton(const char* sound) {
    view.frame(view.now + 0.016);
    // A play button carries command 22 and its row's index as the tag. The index is checked
    // against the list before it is used.
    for (const Element& e : view.elements)
      if (e.command == 22 && e.tag >= 0 && size_t(e.tag) < view.completions.size() &&
          view.completions[size_t(e.tag)].assetName == sound)
        return &e;
    return nullptr;
  }
  std::string labelOf(const char* sound) {
    const Element* e = playButton(sound);
    return e ? std::string(view.elements.text(e->label)) : std::string();
  }
  void click(const char* sound) {
    const Element* e = playButton(sound);
    ASSERT_NE(e, nullptr) << sound;
    const float x = (e->rect.left + e->rect.right) / 2, y = (e->rect.top + e->rect.bottom) / 2;
    KLUEvent down = testing::pointer(kEventPointerDown, x, y), up = testing::pointer(kEventPointerUp, x, y);
    view.handleEvent(&down);
    view.handleEvent(&up);
  }
  // The audio thread plays the whole buffer.
  void playOut() {
    // Room for two seconds at 44100 Hz in two channels, longer than either test sound. The player
    // is told the number of frames, 88200, not the number of floats.
    std::vector<float> block(2 * 44100 * 2);
    session.previewPlayer().mixInto(block.data(), 44100 * 2);
  }
};

TEST_F(Listening, SoundListsTheSoundsWithPlayButtons) {
  EXPECT_EQ(testing::shownCompletions(view), (std::vector<std::string>{"\"jump\"", "\"sfx/coin\""}));
  EXPECT_EQ(labelOf("jump"), "Play jump");
  EXPECT_EQ(labelOf("sfx/coin"), "Play sfx/coin");
  EXPECT_EQ(view.completions[0].hint, "0.50 s");
}

TEST_F(Listening, APressPlaysTheSoundAndASecondStopsIt) {
  click("jump");
  sound::PreviewPlayer& player = session.previewPlayer();
  ASSERT_TRUE(player.isPlaying());
  ASSERT_NE(player.currentBuffer(), nullptr);
  EXPECT_EQ(player.currentBuffer()->size(), size_t(2 * 22050));  // half a second of stereo 44100 Hz
  EXPECT_EQ(labelOf("jump"), "Stop jump");
  // While a preview plays the view keeps asking for frames, which is how it gets to notice the
  // end.
  EXPECT_TRUE(view.wantsFrame());
  // Another sound's button stops the first and plays the second.
  click("sfx/coin");
  // One factor of 2 is the doubled rate and the other the two channels: 22048 floats, about a
  // quarter of a second.
  EXPECT_EQ(player.currentBuffer()->size(), size_t(2 * 2 * 5512));  // 5512 frames at 22050 Hz, doubled
  EXPECT_EQ(labelOf("jump"), "Play jump");
  EXPECT_EQ(labelOf("sfx/coin"), "Stop sfx/coin");
  click("sfx/coin");
  EXPECT_EQ(labelOf("sfx/coin"), "Play sfx/coin");
  // The label has already turned back; the player is asked only after more audio has been mixed.
  playOut();
  EXPECT_FALSE(player.isPlaying());
}

TEST_F(Listening, TheRowShowsPlayAgainOnceTheSoundEnded) {
  click("jump");
  playOut();
  // labelOf() draws the frame in which the view notices the end, so it has to come before the two
  // checks below.
  EXPECT_EQ(labelOf("jump"), "Play jump");
  EXPECT_TRUE(view.previewKey.empty());
  EXPECT_FALSE(view.wantsFrame());
}

TEST_F(Listening, AnotherPanesSoundIsLeftAlone) {
  click("jump");
  sound::PreviewPlayer& player = session.previewPlayer();
  // The last argument is the owner. A tenth of a second of silence under owner 7 takes the player
  // over from the view.
  player.play(std::make_shared<std::vector<float>>(4410 * 2, 0.0f), 0, 7);  // a sound pane's own
  EXPECT_EQ(labelOf("jump"), "Play jump") << "on the next frame";
  KLUEvent escape = testing::key(kKeyEscape);
  view.handleEvent(&escape);
  EXPECT_TRUE(player.isPlaying()) << "closing the list does not stop the pane's sound";
  EXPECT_EQ(player.owner(), 7);
}

TEST_F(Listening, ArrowsNeverPlayAltReturnDoes) {
  // Moves the selection to the second row, which is why Alt and Return then play sfx/coin.
  KLUEvent down = testing::key(kKeyDown);
  view.handleEvent(&down);
  EXPECT_FALSE(session.previewPlayer().isPlaying());
  KLUEvent altReturn = testing::key(kKeyReturn, kModAlt);
  view.handleEvent(&altReturn);
  EXPECT_TRUE(session.previewPlayer().isPlaying());
  EXPECT_EQ(view.previewKey, "2:sfx/coin");
  view.handleEvent(&altReturn);
  EXPECT_TRUE(view.previewKey.empty()) << "on the same sound it stops";
}

TEST_F(Listening, TypingStopsThePreview) {
  click("jump");
  testing::type(view, "j");
  EXPECT_TRUE(view.previewKey.empty());
  // Only jump starts with the typed letter.
  EXPECT_EQ(view.completions.size(), 1u);
}

TEST_F(Listening, MusicThatNeedsDecodingShowsAsPlayingAtOnce) {
  view.setText("");
  testing::type(view, "Music(\"");
  ASSERT_EQ(testing::shownCompletions(view), (std::vector<std::string>{"\"theme\""}));
  EXPECT_EQ(view.completions[0].hint, "MIDI");
  click("theme");
  EXPECT_EQ(view.previewKey, "3:theme");
  // The key alone marks the row as playing, before there is any decoded sound.
  EXPECT_TRUE(view.isItemPlaying(0));
  // The file is no MIDI the decoder can read: the preview ends without sound.
  view.frame(view.now + 0.02);
  view.frame(view.now + 0.04);
  EXPECT_TRUE(view.previewKey.empty());
  EXPECT_FALSE(session.previewPlayer().isPlaying());
}

TEST(SoundItemKey, KindAndName) {
  CompletionItem sound, music;
  sound.assetKind = 2;
  sound.assetName = music.assetName = "jump";
  music.assetKind = 3;
  // The kind leads the key, so a sound and a piece of music with the same name stay apart.
  EXPECT_EQ(soundItemKey(sound), "2:jump");
  EXPECT_EQ(soundItemKey(music), "3:jump");
}

TEST(PreviewOwnerId, SixtyFourViewsAtMost) {
  // Views are told apart by address. The vector gets its full size at once, so the addresses stay
  // distinct and fixed.
  std::vector<int> marks(66);
  const int first = previewOwnerId(&marks[0]);
  EXPECT_EQ(previewOwnerId(&marks[0]), first);
  // Adds 64 more owners to the first, one above the limit, so the first has to ask for a new id.
  for (size_t i = 1; i < 65; ++i) previewOwnerId(&marks[i]);
  EXPECT_NE(previewOwnerId(&marks[0]), first) << "the 65th view dropped the first";
}

}  // namespace
}  // namespace klu::code
