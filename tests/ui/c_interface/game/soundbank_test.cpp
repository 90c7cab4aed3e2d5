// The sound bank's C functions: load and save (made once per change),
// import naming and its refusals, recordings, the recorder feed and the
// null handles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sound/recorder.h"
#include "engine/sound/samples/wav.h"
#include "tests/engine/sound/ogg_fixture.h"
#include "tests/engine/sound/sound_fixtures.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/game/klu_soundbank_object.h"
#include "ui/sound/audio_view.h"
#include "ui/sound/sound_bank_view.h"

namespace {

// Ties one bank handle to a test's scope, so it is destroyed even when a failed ASSERT returns
// from the test early.
struct Bank {
  KLUSoundBank* b = klu_soundbank_create();
  ~Bank() { klu_soundbank_destroy(b); }
};

// Makes 2000 mono samples at 22050 Hz, about 0.09 seconds, with a peak of 9000 that fits a 16-bit
// sample. The result is the same on each call, which lets a test import one copy and compare the
// bank's bytes with another.
std::string toneWav() {
  std::vector<int16_t> s(2000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(9000 * std::sin(double(i) * 0.1));
  return fixtures::wav16(1, 22050, s);
}

int import(KLUSoundBank* b, const char* name, const std::string& bytes) {
  return klu_soundbank_import(b, name, reinterpret_cast<const uint8_t*>(bytes.data()), unsigned(bytes.size()));
}

// Saves in two steps as a C caller would: a null buffer asks for the length, then a buffer of just
// that size is filled. The second call must report the same length, or the caller's buffer would
// have been the wrong size.
std::vector<uint8_t> saved(KLUSoundBank* b) {
  unsigned n = klu_soundbank_save(b, nullptr, 0);
  std::vector<uint8_t> out(n);
  EXPECT_EQ(klu_soundbank_save(b, reinterpret_cast<char*>(out.data()), int(n)), n);
  return out;
}

TEST(SoundBankC, ImportNamesSoundsByTheirFiles) {
  Bank bank;
  EXPECT_EQ(klu_soundbank_generation(bank.b), 1);
  // The folders go and so does everything from the first dot of the file name, not the last:
  // "coin.big.wav" becomes "coin".
  EXPECT_EQ(import(bank.b, "sounds/effects/coin.big.wav", toneWav()), 1);
  // A backslash parts folders as a slash does. The dot that opens a name does not start an ending,
  // otherwise this sound would be left with no name.
  EXPECT_EQ(import(bank.b, "C:\\sounds\\.hidden", toneWav()), 1);
  // "coin" is already taken by the first import, so this one is numbered and becomes "coin 2".
  EXPECT_EQ(import(bank.b, "coin.wav", toneWav()), 1);
  ASSERT_EQ(klu_soundbank_count(bank.b), 3);
  const klu::sound::SoundBank& s = bank.b->bank;
  EXPECT_EQ(s.sounds[0].name, "coin");
  EXPECT_EQ(s.sounds[1].name, ".hidden");
  EXPECT_EQ(s.sounds[2].name, "coin 2");
  EXPECT_EQ(s.sounds[0].origin(), 2);
  // Its own bytes are kept for a WAV.
  std::string wav = toneWav();
  EXPECT_EQ(s.sounds[0].wav, std::vector<uint8_t>(wav.begin(), wav.end()));
  // Only growth is checked, not the step, so a caller should compare generations and not count
  // changes by them.
  EXPECT_GT(klu_soundbank_generation(bank.b), 1);
}

TEST(SoundBankC, ImportRefusesWhatIsNeitherWavNorOgg) {
  Bank bank;
  // The RIFF and WAVE marks stand where a real file has them, but no chunks follow. A check of the
  // marks or of the file's ending alone would let this through.
  EXPECT_EQ(import(bank.b, "fake.wav", "RIFF....WAVEnothing here"), 0);
  EXPECT_EQ(import(bank.b, "x.wav", ""), 0);
  // Null bytes with a length of 10 must be turned down before anything is read through the
  // pointer.
  EXPECT_EQ(klu_soundbank_import(bank.b, "x.wav", nullptr, 10), 0);
  EXPECT_EQ(klu_soundbank_count(bank.b), 0);
  std::string ogg = oggFixture(2, 22050, 0.25);
  if (ogg.empty()) GTEST_FAIL() << "oggenc is not installed";
  ASSERT_EQ(import(bank.b, "music/loop.ogg", ogg), 1);
  const klu::sound::BankSound& s = bank.b->bank.sounds[0];
  EXPECT_EQ(s.name, "loop");
  EXPECT_EQ(s.sampleRate, 22050);
  EXPECT_EQ(s.channels, 2u);
}

TEST(SoundBankC, SaveMakesTheBytesOncePerChangeAndLoadReadsThemBack) {
  Bank bank;
  import(bank.b, "coin.wav", toneWav());
  std::vector<uint8_t> first = saved(bank.b);
  ASSERT_FALSE(first.empty());
  // The address tells a kept buffer from a rebuilt one; equal bytes alone would not, since making
  // them again could give the same content.
  const uint8_t* kept = bank.b->savedBytes.data();
  EXPECT_EQ(saved(bank.b), first);
  EXPECT_EQ(bank.b->savedBytes.data(), kept);  // not made again
  // A buffer too small gets nothing but the length.
  std::vector<char> small(4, 'x');
  // The full length comes back even when nothing is written, so the caller can compare it with its
  // buffer's size and try again with a larger one.
  EXPECT_EQ(klu_soundbank_save(bank.b, small.data(), 4), first.size());
  EXPECT_EQ(small, std::vector<char>(4, 'x'));

  Bank other;
  EXPECT_EQ(klu_soundbank_load(other.b, "sfx.soundbank", first.data(), unsigned(first.size())), 1);
  ASSERT_EQ(klu_soundbank_count(other.b), 1);
  EXPECT_EQ(other.b->bank.sounds[0].name, "coin");
  EXPECT_EQ(saved(other.b), first);  // the loaded bytes themselves
  // Ten bytes are a cut-off bank. A failed load leaves the bank empty and does not bring back the
  // sound it held before, as the count of 0 shows.
  EXPECT_EQ(klu_soundbank_load(other.b, "bad.soundbank", first.data(), 10), 0);
  EXPECT_EQ(klu_soundbank_count(other.b), 0);
}

TEST(SoundBankC, RecordingsAndTheRecorderFeed) {
  Bank bank;
  std::vector<float> stereo(2 * 48000);
  // Each frame is a left and a right sample side by side, here with equal values, so 48000 frames
  // need 96000 floats.
  for (size_t i = 0; i < 48000; ++i) stereo[2 * i] = stereo[2 * i + 1] = 0.5f * std::sin(float(i) * 0.02f);
  // 48000 frames at 48000 Hz make one second. A null name and an empty one both fall back to
  // "recording", and the second is then numbered like an import.
  EXPECT_EQ(klu_soundbank_add_recording(bank.b, nullptr, stereo.data(), 48000, 2, 48000), 1);
  EXPECT_EQ(klu_soundbank_add_recording(bank.b, "", stereo.data(), 48000, 2, 48000), 1);
  // No frames, or no samples behind a frame count, adds nothing: the count below stays at the two
  // good recordings.
  EXPECT_EQ(klu_soundbank_add_recording(bank.b, "x", stereo.data(), 0, 2, 48000), 0);
  EXPECT_EQ(klu_soundbank_add_recording(bank.b, "x", nullptr, 10, 2, 48000), 0);
  ASSERT_EQ(klu_soundbank_count(bank.b), 2);
  const klu::sound::BankSound& take = bank.b->bank.sounds[0];
  EXPECT_EQ(take.name, "recording");
  EXPECT_EQ(bank.b->bank.sounds[1].name, "recording 2");
  EXPECT_EQ(take.origin(), 1);
  // The stereo take at 48000 Hz is stored as mono at 44100 Hz. Its length in time must survive
  // that, hence one second to within a millisecond.
  EXPECT_EQ(take.sampleRate, 44100);
  EXPECT_EQ(take.channels, 1u);
  EXPECT_NEAR(take.duration, 1.0f, 0.001f);

  klu::sound::Recorder& r = bank.b->bank.recorder;
  float block[64] = {};
  // Samples that arrive before start() are turned away with 0 and are not kept for later.
  EXPECT_EQ(klu_recorder_append(bank.b, block, 32, 2, 44100), 0);
  EXPECT_TRUE(r.samples.empty());
  r.start();
  EXPECT_EQ(klu_recorder_is_recording(bank.b), 1);
  // Even a block without samples is accepted while recording and raises changeCount, so a change
  // in that counter does not prove that sound came in.
  int32_t before = r.changeCount;
  EXPECT_EQ(klu_recorder_append(bank.b, nullptr, 0, 1, 44100), 1);
  EXPECT_GT(r.changeCount, before);
  EXPECT_EQ(klu_recorder_append(bank.b, block, 32, 2, 44100), 1);
  // Finishing with 1 after samples came in leaves a take ready and ends the recording state.
  klu_recorder_finish(bank.b, 1);
  EXPECT_EQ(r.state, klu::sound::Recorder::kTakeReady);
  EXPECT_EQ(klu_recorder_is_recording(bank.b), 0);
  // This takes no bank: the flag is shared by the whole process, so the test ends with it set to 1
  // and not to 0.
  klu_recorder_set_available(0);
  EXPECT_FALSE(klu::sound::hasMicrophone);
  klu_recorder_set_available(1);
  EXPECT_TRUE(klu::sound::hasMicrophone);
}

TEST(SoundBankC, ViewsTakeTheirOwnKindsOnly) {
  Bank bank;
  klu::sound::SoundBankView list;
  list.attach(list.kind, nullptr);
  // The handle is put together by hand around a view on the stack, which lets the test read the
  // view's own fields without a cast.
  KLUView listHandle{&list, 0};
  klu_view_set_soundbank(&listHandle, bank.b);
  EXPECT_EQ(list.bank, &bank.b->bank);
  // A null bank detaches the view, so a shell can let go of the bank before destroying it.
  klu_view_set_soundbank(&listHandle, nullptr);
  EXPECT_EQ(list.bank, nullptr);

  klu::sound::AudioView audio;
  audio.attach(audio.kind, nullptr);
  KLUView audioHandle{&audio, 0};
  // An audio view is not a sound bank view, so the call must leave its bank null and not write
  // through the wrong type.
  klu_view_set_soundbank(&audioHandle, bank.b);
  EXPECT_EQ(audio.bank, nullptr);
  std::string wav = toneWav();
  // The opposite mismatch: a sound bank view is handed an audio file. Nothing is checked after it;
  // the call only has to return.
  klu_view_audio_open(&listHandle, "a.wav", reinterpret_cast<const uint8_t*>(wav.data()), int(wav.size()));
  // A negative size counts as no bytes. The name is still taken and a decode is still requested,
  // so the view goes on with an empty file instead of ignoring the call.
  klu_view_audio_open(&audioHandle, "a.wav", reinterpret_cast<const uint8_t*>(wav.data()), -5);
  EXPECT_EQ(audio.fileName, "a.wav");
  EXPECT_TRUE(audio.fileBytes.empty());
  EXPECT_NE(audio.decodeRequest, 0);
}

TEST(SoundBankC, NullHandlesDoNothing) {
  EXPECT_EQ(klu_soundbank_load(nullptr, "a", nullptr, 0), 0);
  EXPECT_EQ(klu_soundbank_save(nullptr, nullptr, 0), 0u);
  EXPECT_EQ(klu_soundbank_generation(nullptr), 0);
  EXPECT_EQ(klu_soundbank_count(nullptr), 0);
  EXPECT_EQ(klu_soundbank_import(nullptr, "a.wav", nullptr, 0), 0);
  EXPECT_EQ(klu_soundbank_add_recording(nullptr, "a", nullptr, 0, 0, 0), 0);
  EXPECT_EQ(klu_recorder_append(nullptr, nullptr, 0, 0, 0), 0);
  EXPECT_EQ(klu_recorder_is_recording(nullptr), 0);
  // From here on the calls give no result to compare, so they pass by returning at all.
  klu_recorder_finish(nullptr, 1);
  klu_view_set_soundbank(nullptr, nullptr);
  klu_view_audio_open(nullptr, nullptr, nullptr, 0);
  klu_soundbank_destroy(nullptr);
}

}  // namespace
