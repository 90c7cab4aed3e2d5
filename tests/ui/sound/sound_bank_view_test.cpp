// The sound bank pane: its layout key, the list and its keys, making and
// naming sounds, menus, the status line, tooltips, recording a take through
// the C interface's recorder feed, and Audio FX against python3's reading
// of the effect formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/sound/recorder.h"
#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"
#include "tests/ui/sound/sound_pane_fixture.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/sound/sound_bank_view.h"
#include "ui/theme/ui_fonts.h"

namespace klu::test {
namespace {

using sound::SoundBankView;

// A sine whose amplitude climbs in a straight line from zero towards `peak`, so no two stretches
// of it are alike and a fade or gain shows up clearly in the samples. It is encoded as 44100 Hz
// mono.
std::vector<uint8_t> rampWav(uint32_t frames, float peak) {
  std::vector<float> s(frames);
  for (uint32_t i = 0; i < frames; ++i) s[i] = peak * std::sin(float(i) * 0.05f) * float(i) / float(frames);
  return sound::encodeWav(s.data(), frames, 44100, 1);
}

// A sound bank pane drawn on its own session. `handle` owns the bank and is destroyed here, while
// `bank` is only a reference into it, so `handle` has to stay declared first. `record` wraps
// `view` for the C interface calls.
struct BankPane {
  game::Session session;
  KLUSoundBank* handle = klu_soundbank_create();
  sound::SoundBank& bank = handle->bank;
  SoundBankView view;
  KLUView record{&view, 0};
  explicit BankPane(std::vector<const char*> names = {}, float width = 420, float height = 360) {
    // A global, set before the first layout. A test that wants no microphone must clear it after
    // building the pane, or this line turns it back on.
    sound::hasMicrophone = true;
    bank.title = "sfx";
    // 4410 frames make each sound a tenth of a second long.
    for (const char* n : names) bank.addSound(n, rampWav(4410, 0.5f), nullptr, 0);
    readySoundPane(view, &session, width, height);
    klu_view_set_soundbank(&record, handle);
    view.frame(0);
  }
  ~BankPane() { klu_soundbank_destroy(handle); }
  // Draws a frame after the event, so the next lookup by element name sees the layout the key led
  // to. `character` matters for typed keys such as the `z` of an undo.
  void key(int code, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e = keyEvent(code, modifiers);
    e.character = character;
    view.handleEvent(&e);
    view.frame(0);
  }
  void press(const char* id) {
    clickNamed(view, id);
    view.frame(0);
  }
  // The request the pane has waiting for the shell as "kind:text", for example "8:start", or an
  // empty string when there is none.
  std::string request() {
    int kind;
    const char *text, *data;
    return view.pendingShellRequest(&kind, &text, &data) ? std::to_string(kind) + ":" + text : "";
  }
};

// The expected keys are fixed constants, so adding, dropping or reordering a mixed value fails
// here even if the pane still lays out correctly.
TEST(SoundBankView, LayoutKeyMixesItsStateInOrder) {
  SoundBankView v;
  sound::hasMicrophone = false;
  EXPECT_EQ(v.layoutKey(), 0x753331cb69509eddull);
  sound::hasMicrophone = true;
  EXPECT_EQ(v.layoutKey(), 0x753330cb69509d2aull);
  sound::SoundBank bank;
  // Both counters feed the key, so they are pinned to keep the constant independent of what a new
  // bank starts with.
  bank.viewRevision = 0;
  bank.recorder.changeCount = 0;
  v.bank = &bank;
  EXPECT_EQ(v.layoutKey(), 0x479e4f9c4ea5d7aaull);
  // Parameters are mixed by bit pattern.
  uint64_t before = v.layoutKey();
  // Negative zero compares equal to zero but differs in its sign bit, so a key built by comparing
  // values would miss this change.
  v.fxParams[0] = -0.0f;
  EXPECT_NE(v.layoutKey(), before);
  // `bank` is declared after `v` and so is destroyed before it. The view must let go of the
  // pointer first.
  v.bank = nullptr;
}

TEST(SoundBankView, MakeASoundEffectTakesTheFirstFreeNumber) {
  // Names are matched exactly: "Sound 2" differs by its capital and "sound 2 " by its trailing
  // space, so neither takes the number. With 1 and 3 in use, the first free one is 2.
  BankPane pane({"sound 1", "sound 3", "Sound 2", "sound 2 "});
  pane.press("bank.add.make");
  ASSERT_EQ(pane.bank.sounds.size(), 5u);
  const sound::BankSound& made = pane.bank.sounds.back();
  EXPECT_EQ(made.name, "sound 2");
  EXPECT_TRUE(made.recipe.valid);
  EXPECT_EQ(made.recipe.preset, 0);
  EXPECT_EQ(pane.bank.selectedId, made.id);
  EXPECT_TRUE(pane.view.isPreviewing());
  // The player holds the very buffer the sound keeps as its preview, which is how the row knows to
  // offer Stop instead of Play.
  EXPECT_TRUE(pane.view.playerHolds(made.preview));
  pane.view.frame(0);
  EXPECT_NE(elementNamed(pane.view, "bank.play.sound 2"), nullptr);
  EXPECT_STREQ(pane.view.elements.text(elementNamed(pane.view, "bank.play.sound 2")->label), "Stop sound 2");
}

TEST(SoundBankView, ArrowsSelectAndDeleteIsAlwaysConsumed) {
  BankPane pane({"a", "b", "c"});
  // Id 0 means no selection. Delete then has nothing to remove, and all three sounds stay.
  pane.bank.select(0);
  pane.key(kKeyDelete);
  EXPECT_EQ(pane.bank.sounds.size(), 3u);
  // With nothing selected, Up lands on the first sound. The three Downs that follow go to the
  // second, the third, and then stay on the third, since the selection does not wrap.
  pane.key(kKeyUp);
  EXPECT_EQ(pane.bank.selectedId, pane.bank.sounds[0].id);
  pane.key(kKeyDown);
  pane.key(kKeyDown);
  pane.key(kKeyDown);
  EXPECT_EQ(pane.bank.selectedId, pane.bank.sounds[2].id);
  pane.key(kKeyDelete);
  EXPECT_EQ(pane.bank.sounds.size(), 2u);
  // Ctrl+Z brings it back through the bank's history of that sound.
  pane.bank.select(pane.bank.sounds[1].id);
  pane.press("bank.sound.b");
  EXPECT_EQ(pane.bank.selectedId, pane.bank.sounds[1].id);
}

TEST(SoundBankView, StatusLineShowsTheSelectedSoundsReference) {
  BankPane pane({"coin", "jump"});
  pane.bank.select(pane.bank.sounds[0].id);
  pane.view.frame(0);
  EXPECT_NE(texts(pane.view.lastFrame()).find("Sound(\"sfx/coin\")"), std::string::npos);
  // The reference is made of the bank's title and the sound's name, so without a selection there
  // is nothing to quote and the line must drop it.
  pane.bank.select(0);
  std::string shown = texts(*pane.view.frame(0));
  EXPECT_EQ(shown.find("Sound(\""), std::string::npos);
}

TEST(SoundBankView, MoreMenuRowsNeedASelectedSound) {
  BankPane pane({"coin"});
  // Clears whatever selection adding the sound may have left, as the first four rows depend on it.
  pane.bank.select(0);
  pane.view.frame(0);
  pane.press("pane.more");
  const KLUFrame& f = *pane.view.frame(0);
  ASSERT_EQ(f.menuRowCount, 10u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f.menuRows[i].flags & kMenuRowEnabled, 0) << i;
  EXPECT_EQ(f.menuRows[4].flags, kMenuRowSeparator);
}

TEST(SoundBankView, ANarrowHeaderHasOneAddButtonWhoseMenuKnowsTheMicrophone) {
  BankPane pane({"coin"}, 220);
  ASSERT_NE(elementNamed(pane.view, "bank.add"), nullptr);
  EXPECT_EQ(elementNamed(pane.view, "bank.add.make"), nullptr);
  // Cleared after the pane is built but before the press, because the menu's rows take their
  // enabled state from the flag when the menu opens.
  sound::hasMicrophone = false;
  pane.press("bank.add");
  const KLUFrame& f = *pane.view.frame(0);
  ASSERT_EQ(f.menuRowCount, 3u);
  EXPECT_EQ(f.menuRows[1].flags & kMenuRowEnabled, 0);
  EXPECT_EQ(f.menuRows[2].flags & kMenuRowEnabled, kMenuRowEnabled);
  // The flag outlives this test, so it is put back for those that follow.
  sound::hasMicrophone = true;
}

TEST(SoundBankView, HostedItKeepsABarOfItsOwnButtonsWithoutTheKindChip) {
  for (bool touch : {false, true}) {
    BankPane pane({"coin"}, 420);
    pane.view.setTouch(touch);
    pane.view.pane = 1;  // hosted by the chrome
    // Asks for a fresh layout, as `pane` was written directly rather than through a setter.
    pane.view.relayout = 1;
    pane.view.frame(0);
    const float bar = touch ? 52 : 36;
    EXPECT_EQ(pane.view.measureHeaderHeight(), bar);
    EXPECT_EQ(pane.view.contentTop, bar);
    EXPECT_EQ(elementNamed(pane.view, "pane.kind"), nullptr);
    EXPECT_EQ(elementNamed(pane.view, "pane.more"), nullptr);
    const Element* make = elementNamed(pane.view, "bank.add.make");
    const Element* fx = elementNamed(pane.view, "bank.fx-open");
    ASSERT_NE(make, nullptr);
    ASSERT_NE(fx, nullptr);
    const float g = uiMetrics(touch)[0], b = touch ? 32 : 22;
    // Tops are rounded down to whole units. For the Audio FX button that gives (52 - 32) / 2 = 10
    // at touch and (36 - 22) / 2 = 7 at desktop metrics.
    EXPECT_EQ(make->rect.top, std::floor((bar - g) / 2)) << "centred in the bar";
    EXPECT_EQ(fx->rect.top, std::floor((bar - b) / 2));
    EXPECT_EQ(elementNamed(pane.view, "bank.add.import")->rect.right, 420 - 8) << "the bar ends 8 from the edge";
  }
}

TEST(SoundBankView, TheRecordIconsTooltipAfterARest) {
  BankPane pane({"coin"});
  sound::hasMicrophone = false;
  pane.view.frame(0);
  pane.view.relayout = 1;
  pane.view.frame(0);
  const Element* record = elementNamed(pane.view, "bank.add.record");
  ASSERT_NE(record, nullptr);
  KLUEvent hover = pointerEvent(3, (record->rect.left + record->rect.right) / 2, (record->rect.top + record->rect.bottom) / 2);
  pane.view.handleEvent(&hover);
  EXPECT_EQ(texts(*pane.view.frame(1.0)).find("This device has no microphone"), std::string::npos);
  // The pointer is at rest and no more events will come, so the pane itself has to ask for the
  // frame on which the tooltip appears.
  EXPECT_TRUE(pane.view.wantsFrame());
  EXPECT_NE(texts(*pane.view.frame(1.7)).find("This device has no microphone"), std::string::npos);
  sound::hasMicrophone = true;
}

TEST(SoundBankView, RenameRefusesATakenNameAndCancelChangesNothing) {
  BankPane pane({"coin", "jump"});
  pane.bank.select(pane.bank.sounds[0].id);
  pane.view.frame(0);
  pane.key(kKeyReturn);
  EXPECT_EQ(pane.view.renameTarget, pane.bank.sounds[0].id);
  // The second argument tells how the input ended: 0 commits the text and 2 leaves the name as it
  // was. A refused name also ends the input, so each new try starts with Return.
  pane.view.onTextInput("jump", 0);
  EXPECT_EQ(pane.bank.sounds[0].name, "coin");
  pane.key(kKeyReturn);
  pane.view.onTextInput("bell", 2);
  EXPECT_EQ(pane.bank.sounds[0].name, "coin");
  pane.key(kKeyReturn);
  pane.view.onTextInput("bell", 0);
  EXPECT_EQ(pane.bank.sounds[0].name, "bell");
}

TEST(SoundBankView, ARecordingFromAFakeSourceBecomesTheBanksSound) {
  BankPane pane({"coin"});
  pane.press("bank.add.record");
  ASSERT_EQ(pane.view.panel, sound::kPanelRecord);
  // Add stays disabled until a finished take exists.
  EXPECT_NE(elementNamed(pane.view, "bank.record.add")->flags & kElementDisabled, 0u);
  pane.press("bank.record.button");
  // The pane does not open the microphone itself. It leaves a request for the shell, and the
  // samples come back through the recorder calls below.
  EXPECT_EQ(pane.request(), "8:start");
  EXPECT_EQ(klu_recorder_is_recording(pane.handle), 1);
  // The microphone thread's samples, as the shell hands them over at 44100 Hz mono.
  std::vector<float> source(30000);
  for (size_t i = 0; i < source.size(); ++i) source[i] = 0.6f * std::sin(float(i) * 0.01f);
  // 30000 samples in blocks of 1470 make 20 full blocks and a last one of 600, so a short final
  // block is covered too. The total is 0.68 s, shown as 0.7.
  for (size_t at = 0; at < source.size(); at += 1470)
    EXPECT_EQ(klu_recorder_append(pane.handle, source.data() + at, unsigned(std::min<size_t>(1470, source.size() - at)),
                                  1, 44100),
              1);
  EXPECT_TRUE(pane.view.wantsFrame());
  pane.view.frame(0);
  EXPECT_NE(texts(pane.view.lastFrame()).find("0.7 / 10 s"), std::string::npos);
  pane.press("bank.record.button");
  EXPECT_EQ(pane.request(), "8:stop");
  klu_recorder_finish(pane.handle, 1);
  pane.view.frame(0);
  ASSERT_EQ(pane.bank.recorder.samples, source);  // the take is the source, sample for sample
  ASSERT_NE(pane.view.takeStereo, nullptr);
  // The take is mono but is played as stereo, so its playback buffer holds two floats for each
  // sample.
  EXPECT_EQ(pane.view.takeStereo->size(), source.size() * 2);
  EXPECT_EQ(elementNamed(pane.view, "bank.record.add")->flags & kElementDisabled, 0u);
  pane.press("bank.record.add");
  EXPECT_EQ(pane.view.panel, sound::kPanelList);
  ASSERT_EQ(pane.bank.sounds.size(), 2u);
  const sound::BankSound& take = pane.bank.sounds.back();
  EXPECT_EQ(take.name, "recording");
  EXPECT_EQ(take.origin(), 1);
  EXPECT_EQ(pane.bank.selectedId, take.id);
  sound::SampleBuffer decoded;
  ASSERT_TRUE(sound::decodeWav(take.wav.data(), take.wav.size(), decoded));
  ASSERT_EQ(decoded.samples.size(), source.size());
  // The WAV stores 16-bit samples, so the floats return only to within rounding, here two steps of
  // 1/32768. Every 97th sample is compared.
  for (size_t i = 0; i < source.size(); i += 97) EXPECT_NEAR(decoded.samples[i], source[i], 2.0 / 32768) << i;
}

TEST(SoundBankView, RecordingStopsByItselfAtTenSeconds) {
  BankPane pane;
  pane.view.openRecord();
  pane.view.frame(0);
  pane.press("bank.record.button");
  std::vector<float> second(44100, 0.25f);
  // Eleven seconds are offered, but the recorder keeps 10 x 44100 = 441000 samples and drops the
  // rest.
  for (int i = 0; i < 11; ++i) klu_recorder_append(pane.handle, second.data(), 44100, 1, 44100);
  EXPECT_EQ(pane.bank.recorder.samples.size(), 441000u);
  EXPECT_EQ(klu_recorder_is_recording(pane.handle), 0);
  // The recorder has stopped by itself. The pane finds out on this frame, and only then asks the
  // shell to close the microphone.
  pane.view.frame(0);
  EXPECT_EQ(pane.request(), "8:stop");
  EXPECT_FALSE(pane.view.micActive);
  EXPECT_NE(texts(pane.view.lastFrame()).find("10.0 / 10 s"), std::string::npos);
}

TEST(SoundBankView, AFailedMicrophoneShowsWhyAndNoRecordButton) {
  BankPane pane;
  pane.view.openRecord();
  pane.view.frame(0);
  pane.press("bank.record.button");
  // A zero here reports that the microphone failed, as opposed to the 1 that ends a good take.
  klu_recorder_finish(pane.handle, 0);
  pane.view.frame(0);
  pane.view.frame(0);
  EXPECT_EQ(elementNamed(pane.view, "bank.record.button"), nullptr);
  std::string shown = texts(pane.view.lastFrame());
  EXPECT_NE(shown.find("No Microphone"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Kelto could not open a microphone."), std::string::npos);
  // Passing true picks the message about denied access in place of the general one.
  pane.bank.recorder.fail(true);
  pane.view.frame(0);
  EXPECT_NE(texts(pane.view.lastFrame()).find("Microphone Access Denied"), std::string::npos);
}

// python3 applies the effect formulas to the samples it reads from the WAV.
std::vector<float> pythonEffect(const std::vector<uint8_t>& wav, const std::string& effect) {
  std::string path = fixtures::writeTempFile("fx_in.wav", wav);
  // The effect snippet runs between reading and printing: it finds the samples in `x` and their
  // count in `n`, and must leave its result in `x`. `repr` prints enough digits to recover each
  // double exactly.
  std::string script =
      "import wave, struct, math\n"
      "w = wave.open('" + path + "')\n"
      "raw = w.readframes(w.getnframes())\n"
      "x = [v / 32768.0 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]\n"
      "n = len(x)\n" + effect +
      "for v in x: print(repr(v))\n";
  std::string out;
  std::vector<uint8_t> bytes(script.begin(), script.end());
  // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. If
  // python3 fails without output the list stays empty, and the caller's size check stops the test.
  EXPECT_TRUE(fixtures::commandOutput(std::string(KELTO_PYTHON3) + " " + fixtures::writeTempFile("fx.py", bytes), out));
  std::vector<float> result;
  std::istringstream lines(out);
  for (double v; lines >> v;) result.push_back(float(v));
  return result;
}

TEST(SoundBankView, AudioFxMatchesPythonsReadingOfTheFormulas) {
  BankPane pane({"coin"});
  uint32_t id = pane.bank.sounds[0].id;
  pane.bank.select(id);
  pane.view.frame(0);
  pane.press("bank.fx-open");
  ASSERT_EQ(pane.view.panel, sound::kPanelFx);
  EXPECT_EQ(pane.view.fxPeaks, pane.bank.sounds[0].peaks);
  EXPECT_NE(elementNamed(pane.view, "bank.fx.apply")->flags & kElementDisabled, 0u);
  // A tile to press and the python lines that should give the same samples.
  struct Case {
    const char* tile;
    const char* python;
  };
  // Fade-in scales the first int(0.1 x 4410) = 441 samples by i / 441. Bitcrush rounds halves away
  // from zero, which python's own `round` does not do, so it is spelled out: 0.3 x 256 = 76.8
  // becomes 77, then 77 / 256 = 0.3008.
  const Case cases[] = {
      {"bank.fx.normalize", "p = max(abs(v) for v in x)\nx = [v * (1.0 / p) for v in x]\n"},
      {"bank.fx.fade-in", "d = int(0.1 * n)\nx = [x[i] * i / d if i < d else x[i] for i in range(n)]\n"},
      {"bank.fx.distortion", "x = [math.atan(v * 3) * 0.63661975 for v in x]\n"},
      {"bank.fx.bitcrush",
       "L = 2 ** 8\nx = [math.copysign(math.floor(abs(v * L) + 0.5), v) / L for v in x]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    pane.press(c.tile);
    pane.view.frame(0);
    ASSERT_FALSE(pane.view.fxWav.empty());
    sound::SampleBuffer ours;
    ASSERT_TRUE(sound::decodeWav(pane.view.fxWav.data(), pane.view.fxWav.size(), ours));
    // Python starts from the sound's stored WAV each time, so this also checks that picking
    // another tile replaces the previous effect instead of stacking on it.
    std::vector<float> python = pythonEffect(pane.bank.sounds[0].wav, c.python);
    ASSERT_EQ(ours.samples.size(), python.size());
    for (size_t i = 0; i < python.size(); ++i) ASSERT_NEAR(ours.samples[i], python[i], 2.5 / 32768) << i;
    EXPECT_EQ(elementNamed(pane.view, "bank.fx.apply")->flags & kElementDisabled, 0u);
  }
  // Bitcrush ran last, so its parameter is the one on show.
  EXPECT_NE(texts(pane.view.lastFrame()).find("Bits"), std::string::npos);
  // Apply writes the result over the sound; undo in the list takes it back.
  std::vector<uint8_t> original = pane.bank.sounds[0].wav, result = pane.view.fxWav;
  pane.press("bank.fx.apply");
  EXPECT_EQ(pane.view.panel, sound::kPanelList);
  EXPECT_EQ(pane.bank.sounds[0].wav, result);
  EXPECT_EQ(pane.bank.selectedId, id);
  pane.view.frame(0);
  pane.key(kKeyCharacter, 8, 'z');
  EXPECT_EQ(pane.bank.sounds[0].wav, original);
}

TEST(SoundBankView, AudioFxStepsStopAtTheRangeAndResetKeepsValues) {
  BankPane pane({"coin"});
  pane.view.openAudioFx(pane.bank.sounds[0].id);
  pane.view.frame(0);
  pane.press("bank.fx.pitch");
  pane.view.frame(0);
  pane.view.fxParams[4] = -12;
  // Writing the parameter directly does not render anything, so the result is brought up to date
  // by hand before it is kept for comparison.
  pane.view.renderFx();
  pane.view.frame(0);
  // The arrow keys step the focused parameter; without focus on it they would not reach the pitch.
  pane.view.focusId = elementId("bank.fx.param.pitch.semitones");
  std::vector<uint8_t> before = pane.view.fxWav;
  // -12 is the bottom of the range, so Left changes nothing, while Right moves one semitone up to
  // -11 and renders again.
  pane.key(kKeyLeft);
  EXPECT_EQ(pane.view.fxParams[4], -12.0f);
  pane.key(kKeyRight);
  EXPECT_EQ(pane.view.fxParams[4], -11.0f);
  EXPECT_NE(pane.view.fxWav, before);
  pane.press("bank.fx.reset");
  // -1 means no effect is chosen. Reset drops the choice and the rendered result but leaves the
  // parameter at -11, ready for the next time.
  EXPECT_EQ(pane.view.fxEffect, -1);
  EXPECT_TRUE(pane.view.fxWav.empty());
  EXPECT_EQ(pane.view.fxParams[4], -11.0f);
  pane.view.frame(0);
  pane.key(kKeyEscape);
  EXPECT_EQ(pane.view.panel, sound::kPanelList);
}

TEST(SoundBankView, ANarrowAudioFxPanelStacksItsButtons) {
  BankPane pane({"coin"}, 120, 600);
  pane.view.openAudioFx(pane.bank.sounds[0].id);
  pane.view.frame(0);
  const Element* preview = elementNamed(pane.view, "bank.fx.preview");
  const Element* reset = elementNamed(pane.view, "bank.fx.reset");
  const Element* apply = elementNamed(pane.view, "bank.fx.apply");
  ASSERT_TRUE(preview && reset && apply);
  EXPECT_LT(preview->rect.top, reset->rect.top);
  EXPECT_LT(reset->rect.top, apply->rect.top);
}

TEST(SoundPanes, RevealWaitsForItsBankAndPanesOwnTheirSounds) {
  BankPane pane({"coin", "jump"});
  pane.bank.title = "music";
  pane.bank.select(0);
  // The bank's name is the file name without folder or extension, "sounds". The open bank is
  // titled "music", so the request waits and the selection is untouched.
  pane.view.reveal("a/sounds.soundbank", "sound:jump");
  EXPECT_TRUE(pane.view.revealPending);
  EXPECT_EQ(pane.view.revealBank, "sounds");
  EXPECT_EQ(pane.bank.selectedId, 0u);
  pane.bank.title = "sounds";
  pane.view.applyReveal();
  EXPECT_EQ(pane.bank.selectedId, pane.bank.sounds[1].id);
  // Only a "sound:" target concerns this pane, so a clip leaves nothing pending.
  pane.view.reveal(".soundbank", "clip:walk");
  EXPECT_FALSE(pane.view.revealPending);
  pane.view.reveal(".soundbank", "sound:x");
  // With nothing before the dot, the whole file name is kept instead of an empty bank name.
  EXPECT_EQ(pane.view.revealBank, ".soundbank");

  // A second pane on the same session neither stops nor claims the first's sound.
  SoundBankView other;
  readySoundPane(other, &pane.session, 300, 200);
  // One second of stereo silence. Starting at 0.5 s puts the player at frame 22050.
  auto buffer = std::make_shared<std::vector<float>>(44100 * 2, 0.0f);
  pane.view.playPreview(buffer, 0.5f);
  EXPECT_EQ(pane.session.previewPlayer().position(), 22050u);
  // Both panes share the session's one player, so each goes by its own `previewOwner`. A stop from
  // the pane that does not own the sound has to leave it playing.
  EXPECT_FALSE(other.isPreviewing());
  other.stopPreview();
  EXPECT_TRUE(pane.view.isPreviewing());
  EXPECT_NE(other.previewOwner, pane.view.previewOwner);
}

}  // namespace
}  // namespace klu::test
