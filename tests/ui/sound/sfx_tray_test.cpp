// The sound effect pane in the compact workspace's tray: the sound card
// pinned above the tray at a picture height kept within 60 to 280, each of
// the four pages of controls, the no-recipe card in place of the sliders,
// the page area left empty when the pane is not taller than it, what the
// pointer hits, the pinned layer, and the preset buttons' fills.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/effects/sound_bank.h"
#include "tests/ui/sound/sound_pane_fixture.h"
#include "tests/ui/sound/sound_scenes.h"
#include "ui/sound/sfx_view.h"
#include "ui/theme/theme_colours.h"

namespace klu::test {
namespace {

using sound::SfxView;

// Lays out an SfxView 480 wide and 760 high with a tray inset, then reads back its elements, hit
// tests and frame layers. The card belongs to group 6, stays between the header and the tray's top
// at 360 and does not scroll; the page's controls belong to the content group, start below 410 and
// scroll. The 50 between the two tops is the tray's handle. Elements and layers come out of
// frame(), so a test that changes insets, scroll, recipe or hover runs another frame before it
// reads them.
constexpr float kWidth = 480, kHeight = 760, kTrayTop = 360, kPageTop = 410;

// The session comes before the view that is given its address, so it outlives the view. The frame
// run in the constructor means a new TrayPane already has elements to look up.
struct TrayPane {
  game::Session session;
  SfxView view;
  explicit TrayPane(int page, bool touch = true, float trayTop = kTrayTop, float pageTop = kPageTop) {
    readySoundPane(view, &session, kWidth, kHeight, touch);
    // The second to fourth values are the tray's top, the page's top below the handle and the page
    // number from 0 to 3.
    Insets tray{1, trayTop, pageTop, page, 1};
    view.setInsets(&tray);
    view.frame(0);
  }
  // The ids of the elements of a layer group, in order.
  std::vector<std::string> ids(int group) const {
    // The ids keep the order of the element list, so comparing them checks a page's sequence as
    // well as its contents.
    std::vector<std::string> out;
    for (const Element& e : view.elements)
      if (e.group == group) out.push_back(view.elements.text(e.idText));
    return out;
  }
};

using Ids = std::vector<std::string>;

TEST(SfxTray, EachPageHoldsItsControlsBelowThePinnedCard) {
  struct Case {
    int page;
    Ids content;
  };
  const Ids presets = {"sfx.preset.pickup", "sfx.preset.laser", "sfx.preset.explosion", "sfx.preset.powerup",
                       "sfx.preset.hit",    "sfx.preset.jump",  "sfx.preset.blip",      "sfx.preset.random"};
  // Page 0 is the eight presets followed by the reset button, which a sound without a recipe does
  // not get.
  Ids first = presets;
  first.push_back("sfx.reset");
  // Group labels are numbered on across the pages: 0 on page 1, 1 to 3 on page 2 and 4 to 6 on
  // page 3. Rows listed before a page's first label belong to no group.
  const Case cases[] = {
      {0, first},
      {1,
       {"sfx.tone.0", "sfx.tone.1", "sfx.tone.2", "sfx.tone.3", "sfx.param.length", "sfx.param.sustainPunch",
        "sfx.group.0", "sfx.param.attackTime", "sfx.param.sustainTime", "sfx.param.decayTime"}},
      {2,
       {"sfx.param.baseFrequency", "sfx.param.frequencySlide", "sfx.param.vibratoDepth", "sfx.group.1",
        "sfx.param.minFrequency", "sfx.param.frequencySlideAccel", "sfx.group.2", "sfx.param.vibratoSpeed",
        "sfx.group.3", "sfx.param.arpeggioMod", "sfx.param.arpeggioSpeed"}},
      {3,
       {"sfx.group.4", "sfx.param.dutyCycle", "sfx.param.dutySweep", "sfx.group.5", "sfx.param.lpFilterCutoff",
        "sfx.param.lpFilterSweep", "sfx.param.lpFilterResonance", "sfx.param.hpFilterCutoff",
        "sfx.param.hpFilterSweep", "sfx.group.6", "sfx.param.flangerOffset", "sfx.param.flangerSweep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    TrayPane pane(c.page);
    EXPECT_EQ(pane.ids(sound::kGroupContent), c.content);
    EXPECT_EQ(pane.ids(6), (Ids{"sfx.card", "sfx.wave", "sfx.play", "sfx.more-like-this"}));
    for (const Element& e : pane.view.elements) {
      // A pinned element that scrolled would slide off with the page, so its scrolls flag has to
      // be 0.
      if (e.group == 6) {
        EXPECT_EQ(e.scrolls, 0) << pane.view.elements.text(e.idText);
      }
      if (e.group == sound::kGroupContent) {
        // Content begins 14 below the page's top, at 424 or lower; higher up it would sit under
        // the handle.
        EXPECT_GE(e.rect.top, kPageTop + 14) << pane.view.elements.text(e.idText);
      }
    }
    // The start and advanced elements have no place in the tray, where the pages split up the
    // controls.
    EXPECT_EQ(elementNamed(pane.view, "sfx.start"), nullptr);
    EXPECT_EQ(elementNamed(pane.view, "sfx.advanced"), nullptr);
    EXPECT_EQ(texts(pane.view.lastFrame()).find("undoes"), std::string::npos) << "no hint line in the tray";
  }
}

TEST(SfxTray, ThePagesRowsStackAtTheirHeights) {
  // Touch: rows 44 high and 6 apart, group labels 18 high and 24 above their rows, the tone 38.
  TrayPane pane(1);
  // 410 + 14 = 424. The tone's 38 puts the first slider at 462, and a row and its gap (44 + 6) put
  // the second at 512.
  const float top = kPageTop + 14;
  EXPECT_FLOAT_EQ(elementNamed(pane.view, "sfx.param.length")->rect.top, top + 38);
  EXPECT_FLOAT_EQ(elementNamed(pane.view, "sfx.param.sustainPunch")->rect.top, top + 38 + 50);
  const Element* group = elementNamed(pane.view, "sfx.group.0");
  // Two rows of 50 bring the label to 562, and its height of 18 takes it to 580.
  EXPECT_FLOAT_EQ(group->rect.top, top + 38 + 100);
  EXPECT_FLOAT_EQ(group->rect.bottom, top + 38 + 118);
  EXPECT_FLOAT_EQ(group->rect.right, kWidth - 20);
  const Element* fadeIn = elementNamed(pane.view, "sfx.param.attackTime");
  // 142 is the two rows (100), the label (18) and the 24 below it, so this row starts at 604.
  EXPECT_FLOAT_EQ(fadeIn->rect.top, top + 38 + 142);
  EXPECT_FLOAT_EQ(fadeIn->rect.bottom - fadeIn->rect.top, 44);
  EXPECT_FLOAT_EQ(fadeIn->rect.left, 126);
  EXPECT_FLOAT_EQ(fadeIn->rect.right, kWidth - 92);
  const Element* fadeOut = elementNamed(pane.view, "sfx.param.decayTime");
  EXPECT_FLOAT_EQ(fadeOut->rect.top, top + 38 + 142 + 100);
  // The last row spans 704 to 748, and with 6 and 12 below it the content is 766 high. That is
  // more than the pane's 760, so here the larger value is the rows' and the page can scroll.
  EXPECT_FLOAT_EQ(pane.view.contentHeight, std::max(kHeight, fadeOut->rect.bottom + 6 + 12));
  // The main rows take the column's track.
  EXPECT_EQ(elementNamed(pane.view, "sfx.param.length")->rect.left,
            TrayPane(2).view.elements[uint32_t(TrayPane(2).view.elements.indexOf(elementId("sfx.param.baseFrequency")))]
                .rect.left);
}

TEST(SfxTray, ThePinnedPicturesHeightStaysWithinItsBounds) {
  struct Case {
    float trayTop;
    float picture;
  };
  // Touch: header 44, controls 44, so the picture is A - 44 - 12 - 52 - 90 = A - 198.
  const float header = TrayPane(0).view.measureHeaderHeight();
  // The expected heights below have the header's 44 worked into them, so the test stops here if it
  // changes.
  ASSERT_FLOAT_EQ(header, 44);
  // 360 gives 162 and 300 gives 102 straight from the formula. 200 would give 2 and is raised to
  // 60; 600 would give 402 and is cut to 280. 258 and 478 land exactly on the two bounds.
  const Case cases[] = {{360, 162}, {200, 60}, {600, 280}, {258, 60}, {478, 280}, {300, 102}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trayTop);
    TrayPane pane(0, true, c.trayTop, c.trayTop + 50);
    const Element* wave = elementNamed(pane.view, "sfx.wave");
    ASSERT_NE(wave, nullptr);
    // The picture's top is the header plus two gaps of 12, that is 68, wherever the tray begins.
    EXPECT_FLOAT_EQ(wave->rect.top, header + 12 + 12);
    EXPECT_FLOAT_EQ(wave->rect.bottom - wave->rect.top, c.picture);
  }
}

TEST(SfxTray, NothingIsLaidOutInAPageAreaThePaneDoesNotReach) {
  // With the page's top at the pane's bottom edge the page has no height left, while the card
  // above the tray still has room.
  TrayPane pane(2, true, kHeight - 40, kHeight);
  EXPECT_TRUE(pane.ids(sound::kGroupContent).empty());
  EXPECT_FALSE(pane.ids(6).empty());
  // The content is as high as the pane, so there is nothing to scroll.
  EXPECT_FLOAT_EQ(pane.view.contentHeight, kHeight);
  for (uint32_t i = 0; i < pane.view.lastFrame().layerCount; ++i)
    EXPECT_NE(pane.view.lastFrame().layers[i].id, 2) << "no content layer";
}

TEST(SfxTray, ARecordingShowsItsCardOnEveryPageAndNoResetOrMoreLikeThis) {
  for (int page = 0; page < 4; ++page) {
    SCOPED_TRACE(page);
    auto scene = makeSoundScene("sfx_recording", kWidth, kHeight, true, false);
    // The cast is unchecked and relies on this scene holding an SfxView.
    SfxView& v = static_cast<SfxView&>(*scene->view);
    Insets tray{1, kTrayTop, kPageTop, page, 1};
    v.setInsets(&tray);
    v.frame(0);
    // The checks below mean something only for a sound without a recipe, so a scene that had one
    // stops the test.
    ASSERT_FALSE(v.hasRecipe);
    const Element* card = elementNamed(v, "sfx.no-recipe");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->rect.right, kWidth - 20);
    EXPECT_NE(std::string(v.elements.text(card->label)).find("is a recording"), std::string::npos);
    EXPECT_EQ(elementNamed(v, "sfx.reset"), nullptr);
    // The missing row's 52 goes to the picture: 162 with the row becomes 360 - 44 - 12 - 90 = 214
    // without it.
    EXPECT_EQ(elementNamed(v, "sfx.more-like-this"), nullptr);
    EXPECT_EQ(elementNamed(v, "sfx.param.length"), nullptr);
    // The card replaces the sliders but not the presets, which stay on page 0 so that the sound
    // can be given a recipe.
    EXPECT_EQ(elementNamed(v, "sfx.preset.pickup") != nullptr, page == 0);
    // The picture makes room for no More Like This row: A - 44 - 12 - 90.
    EXPECT_FLOAT_EQ(elementNamed(v, "sfx.wave")->rect.bottom - elementNamed(v, "sfx.wave")->rect.top,
                    kTrayTop - 44 - 12 - 90);
  }
}

TEST(SfxTray, PulseRowsInTheTrayNeedTheRetroTone) {
  for (uint8_t waveform : {0, 1, 3}) {
    TrayPane pane(3);
    // The recipe is written directly, past the view's own edit path, so render() and a frame have
    // to follow before the flags are read.
    pane.view.recipe.params.waveform = waveform;
    pane.view.render();
    pane.view.frame(0);
    for (const char* id : {"sfx.param.dutyCycle", "sfx.param.dutySweep"})
      EXPECT_EQ((elementNamed(pane.view, id)->flags & kElementDisabled) != 0, waveform != 0) << id;
    // The filter row is the control case: it stays enabled with each of these tones.
    EXPECT_EQ(elementNamed(pane.view, "sfx.param.lpFilterCutoff")->flags & kElementDisabled, 0u);
  }
}

TEST(SfxTray, ThePinnedCardTakesThePointerAndThePageOnlyBelowTheHandle) {
  TrayPane pane(3);
  SfxView& v = pane.view;
  // Scrolled up behind the handle, then behind the pinned card: a slider there is not pressed through them.
  for (float scroll : {90.0f, 200.0f}) {
    SCOPED_TRACE(scroll);
    v.scrollTo(scroll);
    v.frame(0);
    // A page too short to scroll this far would leave the slider elsewhere and make the hit tests
    // below pointless.
    ASSERT_FLOAT_EQ(v.scrollY, scroll);
    const Element* play = elementNamed(v, "sfx.play");
    // The point is given in pane coordinates together with the scroll. The play button is found at
    // its unscrolled place because pinned elements ignore that scroll.
    const int hit = v.elements.hitTest((play->rect.left + play->rect.right) / 2,
                                       (play->rect.top + play->rect.bottom) / 2, v.scrollY, 0);
    ASSERT_GE(hit, 0);
    EXPECT_STREQ(v.elements.text(v.elements[uint32_t(hit)].idText), "sfx.play") << "the pinned card does not scroll";
    const Element* slider = elementNamed(v, "sfx.param.dutyCycle");
    // A scrolling element appears at its layout top less scrollY; 10 more puts the point inside
    // the slider's row.
    const float hidden = slider->rect.top - v.scrollY + 10;
    ASSERT_LT(hidden, kPageTop);
    const int under = v.elements.hitTest(300, hidden, v.scrollY, 0);
    // A negative index means nothing was hit. Either that or an element of the card will do, but
    // not the slider lying behind.
    EXPECT_TRUE(under < 0 || v.elements[uint32_t(under)].group == 6) << "hit element " << under;
  }
  // Another page starts at the top again.
  Insets other{1, kTrayTop, kPageTop, 2, 1};
  // The scroll is checked with no frame in between, so setInsets itself has to put it back to 0
  // when the page changes.
  v.setInsets(&other);
  EXPECT_EQ(v.scrollY, 0.0f);
}

TEST(SfxTray, TheCardIsDrawnInItsOwnLayerAboveTheTrayAndThePageBelowTheHandle) {
  TrayPane pane(0);
  const KLUFrame& f = pane.view.lastFrame();
  const KLULayerEntry* pinned = nullptr;
  const KLULayerEntry* content = nullptr;
  for (uint32_t i = 0; i < f.layerCount; ++i) {
    // Layer 6 carries the pinned card and layer 2 the scrolling page. In a layer's rect, index 1
    // is the top and index 3 the bottom.
    if (f.layers[i].id == 6) pinned = &f.layers[i];
    if (f.layers[i].id == 2) content = &f.layers[i];
  }
  ASSERT_NE(pinned, nullptr);
  ASSERT_NE(content, nullptr);
  EXPECT_FLOAT_EQ(pinned->rect[1], 44);
  EXPECT_FLOAT_EQ(pinned->rect[3], kTrayTop);
  EXPECT_FLOAT_EQ(content->rect[1], kPageTop);
  EXPECT_FLOAT_EQ(content->rect[3], kHeight);
  EXPECT_NE(texts(f).find("Play"), std::string::npos);
  EXPECT_NE(texts(f).find("Coin"), std::string::npos);
}

TEST(SfxTray, TheToolTrayIsOfferedWhileThereIsASoundToEdit) {
  game::Session session;
  SfxView v;
  readySoundPane(v, &session, kWidth, kHeight, true);
  EXPECT_TRUE(v.usesToolTray(0)) << "its own recipe";
  KLUSoundBank* bank = klu_soundbank_create();
  // The C interface takes a KLUView, so a handle on the stack is wrapped round the view.
  KLUView handle{&v, 0};
  klu_view_set_soundbank(&handle, bank);
  // The view looks at the bank's selection during a frame, so the answer changes only after this
  // one.
  v.frame(0);
  EXPECT_FALSE(v.usesToolTray(0)) << "no sound picked";
  // The sound is added without a recipe, so the tray is offered for plain audio too.
  bank->bank.addSound("voice", sceneWav(4000, 0.04f, 2), nullptr, 1);
  bank->bank.select(bank->bank.sounds[0].id);
  v.frame(0);
  EXPECT_TRUE(v.usesToolTray(0));
  // The view lets go of the bank before the bank is destroyed, as it would otherwise keep a
  // pointer to freed memory.
  klu_view_set_soundbank(&handle, nullptr);
  klu_soundbank_destroy(bank);
}

TEST(SfxTray, APresetButtonIsFilledByItsHoverAndPress) {
  // Hovered takes fill colour 7, pressed colour 6, at rest colour 2.
  TrayPane pane(0, false);
  SfxView& v = pane.view;
  // Copied, not pointed to, because the frames below may rebuild the element list.
  const Element laser = *elementNamed(v, "sfx.preset.laser");
  // Finds the button's background by its corner radius of 10 and its exact top left corner, and
  // returns 0 when no such rectangle was drawn.
  auto fillOf = [&]() -> uint32_t {
    const KLUFrame& f = v.lastFrame();
    for (uint32_t i = 0; i < f.layerCount; ++i)
      for (uint32_t k = 0; k < f.layers[i].commandCount; ++k) {
        const DrawCommand& d = f.layers[i].commands[k];
        if (d.kind == kDrawRect && d.radius == 10 && d.x0 == laser.rect.left && d.y0 == laser.rect.top) return d.colour;
      }
    return 0;
  };
  EXPECT_EQ(fillOf(), v.theme[kRaised]);
  v.hoverId = laser.id;
  v.frame(0);
  EXPECT_EQ(fillOf(), v.theme[kFillPressed]);
  v.hoverId = 0;
  v.pressedId = laser.id;
  // A press counts while the pointer is still inside the button, so the id and this flag are set
  // together, with the hover cleared first.
  v.pressedInside = 1;
  v.frame(0);
  EXPECT_EQ(fillOf(), v.theme[kFillHover]);
}

}  // namespace
}  // namespace klu::test
