// The sound panes of a real project session: one bank object per file
// shared by its panes, the default bank, writes only after a change, banks
// read again when another program changed their file, and the audio view's file.
#include <gtest/gtest.h>

#include "engine/sound/samples/wav.h"
#include "shells/desktop/session/session_documents.h"
#include "shells/desktop/session/session_project.h"
#include "tests/shells/desktop/session/session_fake_views.h"
#include "tests/shells/desktop/session/session_test_files.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_soundbank.h"

namespace klshell {
namespace {

using klu::testing::TempDir;
using test::FakeViews;
using test::textOf;

// Encodes 441 samples at 44100 Hz, which is 10 ms of mono sound held at one level. Short enough to
// keep the banks small.
std::vector<uint8_t> toneWav(float level) {
  std::vector<float> samples(441, level);
  return klu::sound::encodeWav(samples.data(), 441, 44100, 1);
}

std::vector<uint8_t> bankBytes(KLUSoundBank* bank) {
  // The first call has no buffer and returns the size needed; the second fills a buffer of that
  // size. The bank must not change between the two.
  std::vector<uint8_t> bytes(klu_soundbank_save(bank, nullptr, 0));
  klu_soundbank_save(bank, reinterpret_cast<char*>(bytes.data()), int(bytes.size()));
  return bytes;
}

// A bank file holding one sound of that name.
std::vector<uint8_t> bankWith(const char* name) {
  KLUSoundBank* bank = klu_soundbank_create();
  const std::vector<uint8_t> wav = toneWav(0.5f);
  // EXPECT and not ASSERT, since a gtest ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(klu_soundbank_import(bank, name, wav.data(), unsigned(wav.size())), 1);
  std::vector<uint8_t> bytes = bankBytes(bank);
  klu_soundbank_destroy(bank);
  return bytes;
}

// Members are destroyed in reverse order, so the session goes before the views it points to and
// the folder it was opened from. open() is separate from SetUp because each test first adds its
// own panes and files, which loadAssets then matches up.
struct SoundSession : ::testing::Test {
  TempDir dir;
  FakeViews views;
  std::unique_ptr<ProjectSession> session;
  void open() {
    std::string error;
    session = ProjectSession::openPlace(dir.path(), nullptr, nullptr, &error);
    ASSERT_TRUE(session) << error;
    session->views = &views;
    session->save = [s = session.get()] { return s->writeTo(s->place, nullptr); };
    session->loadAssets(true);
  }
  void SetUp() override {
    dir.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"s1\"}}");
    dir.write("main.py", "pass\n");
  }
};

TEST_F(SoundSession, PanesWithoutATabShareTheDefaultBankWrittenOnlyAfterAChange) {
  KLUView* maker = views.addPane(1, kSoundEffectView, "");
  KLUView* pane = views.addPane(2, kSoundBankView, "");
  open();
  ASSERT_NE(views.banks[maker], nullptr);
  // Compares pointers, not contents: a sound added through one pane is in the other at once.
  EXPECT_EQ(views.banks[maker], views.banks[pane]);
  EXPECT_EQ(session->soundBankForPane(2), views.banks[pane]);
  // An unchanged bank is never written.
  session->flushEditors();
  ASSERT_TRUE(session->saveNow());
  // The bank exists only in memory so far, so the save leaves no file behind.
  EXPECT_EQ(textOf(dir.path() + "/sounds.soundbank"), "<missing>");
  // A change is written on the next flush.
  const std::vector<uint8_t> wav = toneWav(0.25f);
  // Imported straight into the shared bank without telling the session, so the flush has to notice
  // the change by itself.
  ASSERT_EQ(klu_soundbank_import(views.banks[pane], "beep.wav", wav.data(), unsigned(wav.size())), 1);
  session->flushEditors();
  EXPECT_TRUE(session->edited);
  ASSERT_TRUE(session->saveNow());
  const std::string written = textOf(dir.path() + "/sounds.soundbank");
  // Loaded into a fresh bank, so the count comes from the saved file and not from the object the
  // panes hold.
  KLUSoundBank* reread = klu_soundbank_create();
  ASSERT_EQ(klu_soundbank_load(reread, "sounds.soundbank", reinterpret_cast<const uint8_t*>(written.data()),
                               unsigned(written.size())),
            1);
  EXPECT_EQ(klu_soundbank_count(reread), 1);
  klu_soundbank_destroy(reread);
  // A second pass over unchanged panes touches no view.
  const int loads = views.docs[pane].loads;
  session->loadAssets(false);
  EXPECT_EQ(views.docs[pane].loads, loads);
}

TEST_F(SoundSession, TheTabNamesTheBankElseTheFirstTopLevelBankIsShown) {
  const std::vector<uint8_t> first = bankWith("a.wav"), second = bankWith("b.wav");
  // Written before a.soundbank, so the untitled pane cannot be getting the first bank by order of
  // creation.
  dir.write("b.soundbank", second.data(), second.size());
  dir.write("a.soundbank", first.data(), first.size());
  dir.write("sub/c.soundbank", first.data(), first.size());
  KLUView* named = views.addPane(1, kSoundBankView, "b.soundbank");
  KLUView* untitled = views.addPane(2, kSoundBankView, "");
  KLUView* code = views.addPane(3, kCodeView, "main.py");
  open();
  EXPECT_EQ(views.banks[named], session->soundBank("b.soundbank"));
  EXPECT_EQ(views.banks[untitled], session->soundBank("a.soundbank"));
  EXPECT_EQ(klu_soundbank_count(views.banks[named]), 1);
  // A pane of another kind and a pane id that does not exist both give null.
  EXPECT_EQ(session->soundBankForPane(3), nullptr);
  EXPECT_EQ(session->soundBankForPane(9), nullptr);
  (void)code;
}

TEST_F(SoundSession, ABankChangedByAnotherProgramIsReadAgainAndNotWrittenBack) {
  KLUView* pane = views.addPane(1, kSoundBankView, "fx.soundbank");
  const std::vector<uint8_t> one = bankWith("one.wav");
  dir.write("fx.soundbank", one.data(), one.size());
  open();
  KLUSoundBank* bank = views.banks[pane];
  ASSERT_EQ(klu_soundbank_count(bank), 1);
  // Another program (the live endpoint) writes two sounds into the file.
  KLUSoundBank* other = klu_soundbank_create();
  // Starts from the bank's one sound and adds a second, so a count of 2 later can only come from
  // reading the new bytes.
  klu_soundbank_load(other, "fx.soundbank", one.data(), unsigned(one.size()));
  const std::vector<uint8_t> wav = toneWav(0.1f);
  klu_soundbank_import(other, "two.wav", wav.data(), unsigned(wav.size()));
  const std::vector<uint8_t> two = bankBytes(other);
  klu_soundbank_destroy(other);
  // Puts the new bytes into the session first; filesChangedOutside then makes the bank read them
  // again. The bank is refilled in place, because the pane goes on holding the same pointer.
  session->setFile("fx.soundbank", two.data(), two.size());
  session->filesChangedOutside({"fx.soundbank"});
  EXPECT_EQ(views.banks[pane], bank) << "the pane keeps its one bank object";
  EXPECT_EQ(klu_soundbank_count(bank), 2);
  // setFile marked the session edited, so the flag is cleared to let the next check see the flush
  // alone.
  session->edited = false;
  session->flushEditors();
  EXPECT_FALSE(session->edited) << "what was just read is not written back";
}

TEST_F(SoundSession, TheAudioViewGetsItsTabsFileAsBytes) {
  const std::vector<uint8_t> wav = toneWav(0.3f);
  dir.write("theme.wav", wav.data(), wav.size());
  KLUView* audio = views.addPane(1, kAudioView, "theme.wav");
  KLUView* empty = views.addPane(2, kAudioView, "");
  open();
  EXPECT_EQ(views.docs[audio].text, "theme.wav");
  EXPECT_EQ(views.docs[audio].bytes, wav);
  // An audio pane with no tab gets nothing loaded; unlike the sound bank panes it has no default
  // file.
  EXPECT_EQ(views.docs[empty].loads, 0);
  // Even a full load skips a pane whose file is unchanged, so the count stays at 1.
  session->loadAssets(true);
  EXPECT_EQ(views.docs[audio].loads, 1);
}

}  // namespace
}  // namespace klshell
