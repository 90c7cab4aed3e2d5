// Sound bank edits: names kept free and safe, duplication's counters, the
// selection after a removal, recipe edits as per-parameter or whole-sound
// changes, replacing audio, and undo and redo giving back the same bytes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "engine/sound/samples/wav.h"

namespace {

using namespace klu::sound;

// Puts banks through their editing calls and looks at the sounds, the selection, the revision
// counters and the undo history afterwards. Edits of a recipe or of audio are recorded as changes
// that undo and redo apply for one sound id at a time. Sounds with a recipe can have their audio
// rendered again, while sounds made from plain WAV bytes serve the tests of names, ids and
// selection. Saving with one fixed time lets whole banks be compared byte by byte.
constexpr int64_t kSavedAt = 1700000000;

std::vector<uint8_t> tinyWav() {
  const float samples[2] = {0.5f, -0.5f};
  return encodeWav(samples, 2, 44100, 1);
}

// The preset seed and noise seed differ by one, so mixing them up would show. The generator moves
// a local copy, and the recipe keeps the seed it started from.
Recipe recipeOf(uint32_t preset, uint32_t seed) {
  Recipe r;
  r.valid = true;
  r.preset = int32_t(preset);
  r.presetSeed = seed;
  r.noiseSeed = seed + 1;
  uint64_t state = seed;
  r.params = presetParams(preset, state);
  return r;
}

// The audio is rendered from the very recipe that is stored, so the new sound matches its recipe
// from the start. Returns the new id, or 0 when the bank refuses the name.
uint32_t addSynth(SoundBank& bank, const std::string& name, uint32_t preset, uint32_t seed) {
  Recipe r = recipeOf(preset, seed);
  return bank.addSound(name, renderSfxWav(r.params, r.noiseSeed), &r, 0);
}

std::vector<std::string> namesOf(const SoundBank& bank) {
  std::vector<std::string> names;
  for (const BankSound& s : bank.sounds) names.push_back(s.name);
  return names;
}

}  // namespace

TEST(SoundBankEdits, AddedSoundsGetFreeNamesAndTheirFiles) {
  SoundBank bank;
  EXPECT_EQ(bank.addSound("", tinyWav(), nullptr, 0), 1u);
  EXPECT_EQ(bank.addSound("sound 2", tinyWav(), nullptr, 0), 2u);
  EXPECT_EQ(bank.addSound("", tinyWav(), nullptr, 0), 3u);
  EXPECT_EQ(bank.addSound("recording", tinyWav(), nullptr, 1), 4u);
  // The name is taken by the sound before it, so this one becomes "recording 2", and its file name
  // follows the corrected name.
  EXPECT_EQ(bank.addSound("recording", tinyWav(), nullptr, 1), 5u);
  EXPECT_EQ(namesOf(bank), (std::vector<std::string>{"sound", "sound 2", "sound 3", "recording", "recording 2"}));
  EXPECT_EQ(bank.sounds[4].file, "recording 2.wav");
  EXPECT_EQ(bank.sounds[4].origin(), 1);
  EXPECT_EQ(bank.selectedId, 5u);
  // Names are compared with their case, so "Sound" is free although "sound" exists.
  EXPECT_EQ(bank.freeName("Sound"), "Sound");
  // Path separators and double dots are refused with id 0 instead of being repaired, and the count
  // below shows that nothing was added.
  for (const char* refused : {"a/b", "a\\b", "..", "x..y"}) EXPECT_EQ(bank.addSound(refused, tinyWav(), nullptr, 0), 0u);
  EXPECT_EQ(bank.sounds.size(), 5u);
}

TEST(SoundBankEdits, ARecipeSoundStoresNoAudioInItsRecord) {
  SoundBank bank;
  Recipe r = recipeOf(5, 8);
  std::vector<uint8_t> wav = renderSfxWav(r.params, r.noiseSeed);
  const uint32_t id = bank.addSound("jump", std::vector<uint8_t>(wav), &r, 0);
  BankChange c = bank.makeChange(*bank.findSound(id), BankChange::kRemove, 0);
  // The record leaves the audio out because the recipe can render the same bytes again. That holds
  // only while the audio matches its recipe, which recipeMatch reports as 1 here.
  EXPECT_TRUE(c.wavBefore.empty());
  EXPECT_EQ(bank.findSound(id)->wav, wav);
  EXPECT_EQ(bank.findSound(id)->recipeMatch, 1);
  Recipe louder = r;
  louder.params.masterVolume = 0.25f;
  ASSERT_TRUE(bank.setRecipe(id, louder));
  ASSERT_TRUE(bank.undo(id));
  // No earlier audio was stored for this step, so equal bytes show that rendering the old recipe
  // gives back exactly what was there.
  EXPECT_EQ(bank.findSound(id)->wav, wav);
  ASSERT_TRUE(bank.redo(id));
  EXPECT_EQ(bank.findSound(id)->wav, renderSfxWav(louder.params, louder.noiseSeed));
}

TEST(SoundBankEdits, DuplicatesCountOn) {
  struct Case {
    const char* name;
    const char* copy;
  };
  // A number at the end counts on, so "take 9" gives "take 10". The five digits of 12345 are
  // treated as part of the name and get a counter of their own. "x 1" passes over "x 2", which is
  // added below, and becomes "x 3".
  const Case cases[] = {{"take 9", "take 10"}, {"take 12345", "take 12345 2"}, {"a 0", "a 1"},
                        {"laser", "laser 2"},  {"laser 2", "laser 3"},       {"x 1", "x 3"}};
  for (const Case& c : cases) {
    SoundBank bank;
    const uint32_t id = bank.addSound(c.name, tinyWav(), nullptr, 2);
    if (std::string(c.name) == "x 1") bank.addSound("x 2", tinyWav(), nullptr, 0);
    const uint32_t copy = bank.duplicateSound(id);
    ASSERT_NE(copy, 0u) << c.name;
    EXPECT_EQ(bank.findSound(copy)->name, c.copy);
    // The copy goes directly behind its original. In the "x 1" case that moves "x 2" one place
    // down.
    EXPECT_EQ(bank.indexOf(copy), 1u);
    // The copy keeps the origin of the sound it was made from.
    EXPECT_EQ(bank.findSound(copy)->origin(), 2);
    EXPECT_EQ(bank.selectedId, copy);
  }
  SoundBank bank;
  // An unknown id gives 0, the same answer as any other refused addition.
  EXPECT_EQ(bank.duplicateSound(4), 0u);
}

TEST(SoundBankEdits, RemovingMovesTheSelection) {
  struct Case {
    int sounds;
    uint32_t removed;
    uint32_t selected;
  };
  // The selection goes to the sound that followed the removed one, to the one before it when the
  // last was removed, and to 0 when none are left.
  const Case cases[] = {{3, 2, 3}, {3, 3, 2}, {1, 1, 0}};
  for (const Case& c : cases) {
    SoundBank bank;
    // The repeated name is made free on each call, and the ids run from 1 in a new bank, which is
    // what the table above counts on.
    for (int i = 0; i < c.sounds; i++) bank.addSound("s", tinyWav(), nullptr, 0);
    bank.select(c.removed);
    bank.removeSound(c.removed);
    EXPECT_EQ(bank.selectedId, c.selected) << c.removed;
    EXPECT_EQ(bank.findSound(c.removed), nullptr);
  }
}

TEST(SoundBankEdits, RenamingTrimsAndRefuses) {
  SoundBank bank;
  const uint32_t id = bank.addSound("kick", tinyWav(), nullptr, 0);
  bank.addSound("snare", tinyWav(), nullptr, 0);
  // Names are refused for separators, double dots, nothing but white space, or a name in use. The
  // sound's own name "kick" is refused too, since it would change nothing.
  for (const char* refused : {"a/b", "", " \t\r\n", "kick", "snare", "a\\b", "a..b"}) {
    EXPECT_FALSE(bank.renameSound(id, refused)) << refused;
  }
  EXPECT_TRUE(bank.renameSound(id, "  drum  "));
  EXPECT_EQ(bank.findSound(id)->name, "drum");
  // The file name is rebuilt from the trimmed name.
  EXPECT_EQ(bank.findSound(id)->file, "drum.wav");
  // Renaming leaves no entry in the undo history.
  EXPECT_FALSE(bank.canUndo(id));
}

TEST(SoundBankEdits, RecipeEditsArePerParameterOrWhole) {
  SoundBank bank;
  const uint32_t id = addSynth(bank, "hit", 4, 3);
  Recipe r = bank.findSound(id)->recipe;
  // An equal recipe is no edit: it returns false and must not push an empty step onto the undo
  // stack.
  EXPECT_FALSE(bank.setRecipe(id, r));
  EXPECT_FALSE(bank.canUndo(id));
  r.params.masterVolume = 0.75f;
  ASSERT_TRUE(bank.setRecipe(id, r));
  ASSERT_EQ(bank.undoStack.back().changes.size(), 1u);
  EXPECT_EQ(bank.undoStack.back().changes[0].kind, BankChange::kSetParam);
  // A single differing parameter is recorded by its row number, and 22 is masterVolume.
  EXPECT_EQ(bank.undoStack.back().changes[0].param, 22);
  r.params.waveform = 2;
  r.params.attackTime = 0.5f;
  ASSERT_TRUE(bank.setRecipe(id, r));
  ASSERT_EQ(bank.undoStack.back().changes.size(), 2u);
  // Both differences share one undo step. Table rows come first and the waveform follows as number
  // 23, one past the last row.
  EXPECT_EQ(bank.undoStack.back().changes[1].param, 23);
  EXPECT_EQ(bank.findSound(id)->recipe.params.waveform, 2);
  // A seed is no parameter, so this difference cannot be recorded by row and the sound is recorded
  // as a whole.
  r.presetSeed += 1;
  ASSERT_TRUE(bank.setRecipe(id, r));
  ASSERT_EQ(bank.undoStack.back().changes.size(), 1u);
  EXPECT_EQ(bank.undoStack.back().changes[0].kind, BankChange::kSetSound);
  // A newly made recipe is not valid until it is marked so, and the bank does not accept it.
  Recipe invalid;
  EXPECT_FALSE(bank.setRecipe(id, invalid));
  EXPECT_FALSE(bank.setRecipe(99, r));
}

TEST(SoundBankEdits, TheUndoStackKeepsAHundredEdits) {
  SoundBank bank;
  const uint32_t id = addSynth(bank, "blip", 6, 1);
  const std::vector<uint8_t> original = bank.findSound(id)->wav;
  Recipe r = bank.findSound(id)->recipe;
  for (int i = 0; i < 101; i++) {
    // Each round sets another volume, from 0.001 to 0.101, because an unchanged recipe would be
    // refused.
    r.params.masterVolume = 0.001f * float(i + 1);
    ASSERT_TRUE(bank.setRecipe(id, r));
  }
  EXPECT_EQ(bank.undoStack.size(), kBankUndoLimit);
  int undone = 0;
  while (bank.undo(id)) undone++;
  EXPECT_EQ(undone, 100);
  // The 101st edit pushed the oldest off the stack. A hundred undos therefore stop at the result
  // of the first edit, 0.001, and the sound as it was added can no longer be reached.
  EXPECT_FLOAT_EQ(bank.findSound(id)->recipe.params.masterVolume, 0.001f);
  EXPECT_NE(bank.findSound(id)->wav, original);
}

TEST(SoundBankEdits, ReplacingAudioUndoesToTheSameBytes) {
  SoundBank bank;
  const uint32_t id = addSynth(bank, "laser", 1, 4);
  const uint32_t other = addSynth(bank, "jump", 5, 4);
  const std::vector<uint8_t> before = bank.save(kSavedAt);
  const std::vector<uint8_t> oldWav = bank.findSound(id)->wav;
  std::vector<uint8_t> newWav = renderSfxWav(SfxParams{}, 1);
  // Audio equal to the present bytes is refused, as is audio without bytes on the next line, so
  // neither adds a step to undo.
  EXPECT_FALSE(bank.replaceSound(id, std::vector<uint8_t>(oldWav)));
  EXPECT_FALSE(bank.replaceSound(id, {}));
  ASSERT_TRUE(bank.replaceSound(id, std::vector<uint8_t>(newWav)));
  // The new audio does not come from the old recipe, so the recipe is dropped. Undo has to bring
  // back both.
  EXPECT_FALSE(bank.findSound(id)->recipe.valid);
  const std::vector<uint8_t> after = bank.save(kSavedAt);
  ASSERT_TRUE(bank.undo(id));
  EXPECT_EQ(bank.findSound(id)->wav, oldWav);
  EXPECT_TRUE(bank.findSound(id)->recipe.valid);
  // Comparing saved banks covers the recipe, names and order as well as the audio.
  EXPECT_EQ(bank.save(kSavedAt), before);
  ASSERT_TRUE(bank.redo(id));
  EXPECT_EQ(bank.findSound(id)->wav, newWav);
  EXPECT_EQ(bank.save(kSavedAt), after);
  // Undone edits are redone per sound: a new edit of another sound keeps them.
  ASSERT_TRUE(bank.undo(id));
  Recipe r = bank.findSound(other)->recipe;
  r.params.decayTime = 0.2f;
  ASSERT_TRUE(bank.setRecipe(other, r));
  EXPECT_TRUE(bank.canRedo(id));
  r = bank.findSound(id)->recipe;
  r.params.decayTime = 0.2f;
  ASSERT_TRUE(bank.setRecipe(id, r));
  // An edit of the same sound replaces its undone steps, unlike the edit of the other sound above.
  EXPECT_FALSE(bank.canRedo(id));
  // Loading a saved bank gives the same bytes and no history.
  SoundBank back;
  const std::vector<uint8_t> saved = bank.save(kSavedAt);
  ASSERT_TRUE(back.load(saved.data(), saved.size(), nullptr));
  EXPECT_EQ(back.save(kSavedAt), saved);
  // This bank still has edits to undo, so loading into it shows that the history is cleared.
  bank.load(saved.data(), saved.size(), nullptr);
  EXPECT_FALSE(bank.canUndo(id));
}

TEST(SoundBankEdits, UndoingTheEditOfARemovedSoundOnlyMovesIt) {
  SoundBank bank;
  const uint32_t id = addSynth(bank, "hit", 4, 9);
  Recipe r = bank.findSound(id)->recipe;
  r.params.sustainTime = 0.05f;
  ASSERT_TRUE(bank.setRecipe(id, r));
  bank.removeSound(id);
  const uint32_t revision = bank.revision;
  // Undo reports success because the step passes to the redo side, but there is no sound to
  // change, so the revision stays.
  EXPECT_TRUE(bank.undo(id));
  EXPECT_EQ(bank.revision, revision);
  EXPECT_TRUE(bank.canRedo(id));
}

TEST(SoundBankEdits, SelectionAndChangesOfWhatIsNotThere) {
  SoundBank bank;
  const uint32_t id = bank.addSound("a", tinyWav(), nullptr, 0);
  const uint32_t view = bank.viewRevision, revision = bank.revision;
  // An unknown id is ignored, and so is the id already selected, so neither call moves the view
  // counter.
  bank.select(77);
  bank.select(id);
  EXPECT_EQ(bank.viewRevision, view);
  // Selecting 0 clears the selection. That counts as a change of the view but not of the bank's
  // contents, so revision stays as it was.
  bank.select(0);
  EXPECT_EQ(bank.viewRevision, view + 1);
  EXPECT_EQ(bank.revision, revision);
  BankChange c;
  for (uint8_t kind : {uint8_t(0), uint8_t(2), uint8_t(3), uint8_t(4), uint8_t(5), uint8_t(9)}) {
    c.kind = kind;
    c.soundId = 42;
    c.newName = "b";
    // No sound has id 42, so each kind tried here must fail without touching the bank. The
    // revision check at the end covers these calls too.
    EXPECT_FALSE(bank.applyChange(c)) << int(kind);
  }
  // A parameter change of a sound without a recipe, or past the waveform, fails.
  c.kind = BankChange::kSetParam;
  c.soundId = id;
  EXPECT_FALSE(bank.applyChange(c));
  EXPECT_EQ(bank.revision, revision);
}

TEST(SoundBankEdits, IdsNeverWrapToZero) {
  SoundBank bank;
  BankChange c;
  c.kind = BankChange::kAdd;
  c.name = "top";
  c.wavBefore = tinyWav();
  c.soundId = 0xFFFFFFFFu;
  // The id after 0xFFFFFFFF would wrap to 0, which stands for no sound, so the highest number is
  // refused as an id.
  EXPECT_FALSE(bank.applyChange(c));
  c.soundId = 0xFFFFFFFEu;
  ASSERT_TRUE(bank.applyChange(c));
  // 0xFFFFFFFE is the highest id a sound can have. It leaves nextId at a number that cannot be
  // given out, so later additions and copies return 0 and the bank stays at one sound.
  EXPECT_EQ(bank.nextId, 0xFFFFFFFFu);
  EXPECT_EQ(bank.addSound("next", tinyWav(), nullptr, 0), 0u);
  EXPECT_EQ(bank.duplicateSound(0xFFFFFFFEu), 0u);
  EXPECT_EQ(bank.sounds.size(), 1u);
}

TEST(SoundBankEdits, AParameterBeyondItsRangeIsHeldBeforeItBecomesAWaveform) {
  SoundBank bank;
  const uint32_t id = addSynth(bank, "blip", 6, 2);
  // Converting a float that does not fit an integer type is undefined in C++, so the value has to
  // be brought into range first. 1e30 ends at 3, -5 at 0, NaN at 0 and 3.9 at 3.
  const float values[] = {1e30f, -5.0f, std::numeric_limits<float>::quiet_NaN(), 3.9f};
  const uint8_t waves[] = {3, 0, 0, 3};
  for (int i = 0; i < 4; i++) {
    BankChange c;
    c.kind = BankChange::kSetParam;
    c.soundId = id;
    // Number 23 is one past the last table row and stands for the waveform.
    c.param = 23;
    c.newValue = values[i];
    ASSERT_TRUE(bank.applyChange(c));
    EXPECT_EQ(bank.findSound(id)->recipe.params.waveform, waves[i]) << values[i];
  }
}

TEST(SoundBankEdits, RecorderTakesBecomeRecordedSounds) {
  SoundBank bank;
  // 4410 mono frames at 44100 per second last 0.1 seconds, the duration checked below.
  const std::vector<float> frames(4410, 0.25f);
  for (int take = 0; take < 2; take++) {
    bank.recorder.start();
    ASSERT_TRUE(bank.recorder.feed(frames.data(), uint32_t(frames.size()), 1, 44100));
    // Still recording: adding the take ends it first.
    ASSERT_NE(bank.addRecording("recording"), 0u);
    EXPECT_EQ(bank.recorder.state, Recorder::kIdle);
    // Adding a take empties the recorder, so the second round starts without frames left over from
    // the first.
    EXPECT_TRUE(bank.recorder.samples.empty());
  }
  EXPECT_EQ(namesOf(bank), (std::vector<std::string>{"recording", "recording 2"}));
  EXPECT_EQ(bank.sounds[1].file, "recording 2.wav");
  EXPECT_EQ(bank.selectedId, bank.sounds[1].id);
  for (const BankSound& s : bank.sounds) {
    EXPECT_EQ(s.origin(), 1);
    EXPECT_FALSE(s.recipe.valid);
    EXPECT_EQ(s.sampleRate, 44100);
    EXPECT_EQ(s.channels, 1u);
    EXPECT_NEAR(s.duration, 0.1f, 1e-6f);
  }
  std::vector<uint8_t> taken = bank.sounds[0].wav;
  Recorder again;
  again.start();
  again.feed(frames.data(), uint32_t(frames.size()), 1, 44100);
  // Here the recording is ended by hand, the step addRecording takes by itself above. Equal bytes
  // show that the bank stores the recorder's WAV unchanged.
  again.finish();
  EXPECT_EQ(taken, again.takeWav());
  // The saved bank keeps the take's origin.
  SoundBank reread;
  const std::vector<uint8_t> saved = bank.save(kSavedAt);
  ASSERT_TRUE(reread.load(saved.data(), saved.size(), "sfx.soundbank"));
  EXPECT_EQ(reread.sounds[1].origin(), 1);
  EXPECT_EQ(reread.sounds[1].wav, bank.sounds[1].wav);
}

TEST(SoundBankEdits, AnEmptyTakeAddsNothing) {
  SoundBank bank;
  EXPECT_EQ(bank.addRecording("recording"), 0u);
  // Started but never fed: there are no frames, so no sound is made.
  bank.recorder.start();
  EXPECT_EQ(bank.addRecording("recording"), 0u);
  bank.recorder.fail(true);
  EXPECT_EQ(bank.addRecording("recording"), 0u);
  EXPECT_EQ(bank.recorder.state, Recorder::kIdle);  // the refusal is cleared too
  EXPECT_TRUE(bank.sounds.empty());
  // A new bank starts at revision 1, so the three refused calls have not counted as changes.
  EXPECT_EQ(bank.revision, 1u);
}
