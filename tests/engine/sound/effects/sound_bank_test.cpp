// Sound banks: loading a `.soundbank` (titles, id repair, dropped and refused
// sounds, unreadable manifests), saving it byte for byte again, python3's
// zipfile reading what we write, and the sounds' derived fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sound/effects/sfx_synth.h"
#include "engine/sound/effects/sound_bank.h"
#include "support/zip/zip_reader.h"
#include "support/zip/zip_writer.h"
#include "tests/engine/sound/outside_tool.h"

#ifndef KELTO_PYTHON3
#define KELTO_PYTHON3 ""
#endif

namespace {

using namespace klu::sound;

// Builds bank files in memory, loads them and checks what the bank makes of each manifest entry,
// then saves again and looks at the bytes or at the manifest taken out of the archive. Loading
// repairs ids, drops entries it cannot use and fails as a whole when no usable manifest is found.
// Saving takes the time as an argument, and passing this one value keeps repeated saves
// comparable. An outside zip and WAV reader confirms the format independently of the bank's own
// reader.
constexpr int64_t kBankSavedAt = 1700000000;

// Uses the state and noise seed that sampleBank writes into its recipes, so the bytes made here
// match those recipes.
std::vector<uint8_t> wavOf(uint32_t preset, uint32_t noiseSeed = 3) {
  uint64_t state = preset + 10;
  return renderSfxWav(presetParams(preset, state), noiseSeed);
}

// A bank file of the manifest text and WAV entries named as given.
std::vector<uint8_t> bankFile(const std::string& manifest, const std::vector<std::string>& wavNames) {
  std::vector<klu::ZipEntry> entries;
  // The remainder keeps the preset within 0 to 7 however many files are asked for.
  for (size_t i = 0; i < wavNames.size(); i++) entries.push_back({wavNames[i], wavOf(uint32_t(i % 8))});
  entries.push_back({"manifest.json", std::vector<uint8_t>(manifest.begin(), manifest.end())});
  return klu::writeStoredZip(entries, kBankSavedAt);
}

SoundBank loaded(const std::vector<uint8_t>& bytes, const char* path = nullptr) {
  SoundBank bank;
  EXPECT_TRUE(bank.load(bytes.data(), bytes.size(), path));
  return bank;
}

// Reads the manifest out of the saved archive, so the tests see the text a reader of the file
// would get. It also checks that the manifest is the last entry.
std::string manifestOf(const SoundBank& bank) {
  std::vector<uint8_t> bytes = bank.save(kBankSavedAt);
  std::vector<klu::ZipEntry> entries;
  std::vector<uint8_t> manifest;
  EXPECT_TRUE(klu::unzipAll(bytes.data(), bytes.size(), entries));
  EXPECT_EQ(entries.back().name, "manifest.json");
  EXPECT_TRUE(readZipEntry(entries, "manifest.json", manifest));
  return std::string(manifest.begin(), manifest.end());
}

// Fills the sounds directly instead of adding them through the bank, so nothing here is recorded
// for undo. Two sounds have valid recipes, and the third is marked as recorded.
SoundBank sampleBank() {
  SoundBank bank;
  bank.name = "Effects";
  for (uint32_t i = 0; i < 3; i++) {
    BankSound s;
    s.id = i + 1;
    s.name = std::string(presetId(i)) + (i == 2 ? " big" : "");
    s.file = s.name + ".wav";
    // The third sound has preset, seeds and parameters filled in but is not valid, so its recipe
    // must not be written or used.
    s.recipe.valid = i != 2;
    s.recipe.preset = int32_t(i);
    s.recipe.presetSeed = i + 10;
    s.recipe.noiseSeed = 3;
    uint64_t state = i + 10;
    s.recipe.params = presetParams(i, state);
    s.wav = wavOf(i);
    // The origin is kept among the extra JSON members, which is how it reaches the saved manifest.
    if (i == 2) s.extra.members.push_back({"origin", JsonValue("recorded")});
    // Has to come after the audio is set, because the derived fields are computed from it.
    s.refresh();
    bank.sounds.push_back(std::move(s));
  }
  return bank;
}

}  // namespace

TEST(SoundBank, SavingWhatWasLoadedGivesTheSameBytes) {
  SoundBank bank = sampleBank();
  std::vector<uint8_t> first = bank.save(kBankSavedAt);
  ASSERT_FALSE(first.empty());
  SoundBank back = loaded(first, "sounds/sfx.soundbank");
  EXPECT_EQ(back.save(kBankSavedAt), first);
  ASSERT_EQ(back.sounds.size(), 3u);
  EXPECT_EQ(back.name, "Effects");
  EXPECT_EQ(back.title, "sfx");
  EXPECT_EQ(back.selectedId, 1u);
  // One above the highest id in use, which is 3.
  EXPECT_EQ(back.nextId, 4u);
  // A new bank has revision 1, and loading counts as one change.
  EXPECT_EQ(back.revision, 2u);
  for (size_t i = 0; i < 3; i++) {
    EXPECT_EQ(back.sounds[i].name, bank.sounds[i].name);
    EXPECT_EQ(back.sounds[i].wav, bank.sounds[i].wav);
    EXPECT_EQ(back.sounds[i].recipe.valid, i != 2);
    if (i != 2) {
      EXPECT_EQ(writeRecipe(back.sounds[i].recipe), writeRecipe(bank.sounds[i].recipe));
    }
    // The third sound has no valid recipe, so it cannot match one even though its audio was
    // rendered from a preset.
    EXPECT_EQ(back.sounds[i].matchesRecipe(), i != 2) << i;
  }
  EXPECT_EQ(back.sounds[2].origin(), 1);
  EXPECT_EQ(back.sounds[0].origin(), 0);
  // The reference uses the title taken from the path, not the bank's name "Effects".
  EXPECT_EQ(back.scriptReference(back.sounds[1]), "Sound(\"sfx/laser\")");
  EXPECT_EQ(manifestOf(back).rfind(R"({"name":"Effects","sounds":[{"name":"pickup","file":"pickup.wav","recipe":{)", 0),
            0u);
  EXPECT_NE(manifestOf(back).find(R"({"name":"explosion big","file":"explosion big.wav","origin":"recorded"})"),
            std::string::npos);
}

TEST(SoundBank, PythonsZipfileReadsTheBank) {
  const std::string python = KELTO_PYTHON3;
  // Fails instead of skipping, so a machine without the interpreter cannot seem to have passed.
  if (python.empty()) GTEST_FAIL() << "python3 is not installed";
  SoundBank bank = sampleBank();
  std::vector<uint8_t> bytes = bank.save(kBankSavedAt);
  std::string path = fixtures::writeTempFile("bank_test.soundbank", bytes);
  ASSERT_FALSE(path.empty());
  // The script is handed to the shell in double quotes, so it uses single quotes for its own
  // strings.
  std::string script =
      "import json,sys,zipfile,wave,io\n"
      "z=zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "m=json.loads(z.read('manifest.json'))\n"
      "print(m['name'],[n for n in z.namelist()])\n"
      "for s in m['sounds']:\n"
      "  w=wave.open(io.BytesIO(z.read(s['file'])))\n"
      "  print(s['name'],w.getnchannels(),w.getframerate(),w.getsampwidth(),w.getnframes(),'id' in s)\n";
  std::string command = python + " -c \"" + script + "\" '" + path + "'";
  std::string text;
  EXPECT_TRUE(fixtures::commandOutput(command, text));
  std::string expected = "Effects ['pickup.wav', 'laser.wav', 'explosion big.wav', 'manifest.json']\n";
  for (const BankSound& s : bank.sounds) {
    // Each line gives channels, rate, bytes per sample and frames, the frames being the bytes
    // after the 44-byte header divided by two. False means the entry has no id, since ids 1 to 3
    // in order are left out.
    expected += s.name + " 1 44100 2 " + std::to_string((s.wav.size() - 44) / 2) + " False\n";
  }
  EXPECT_EQ(text, expected);
  std::remove(path.c_str());
}

TEST(SoundBank, TheTitleComesFromThePathOrTheName) {
  std::vector<uint8_t> bytes = bankFile(R"({"name":"Beeps","sounds":[]})", {});
  // The title is the file's name without folder and extension. The path "a/.soundbank" has nothing
  // before the extension, so the bank's name is used, as it is without a path.
  EXPECT_EQ(loaded(bytes, "sounds/sfx.soundbank").title, "sfx");
  EXPECT_EQ(loaded(bytes, "bank").title, "bank");
  EXPECT_EQ(loaded(bytes, "a/.soundbank").title, "Beeps");
  EXPECT_EQ(loaded(bytes).title, "Beeps");
  EXPECT_EQ(loaded(bankFile(R"({"sounds":[]})", {})).name, "Sound Bank");
}

TEST(SoundBank, IdsAreRepairedAndNeverWrap) {
  struct Case {
    const char* ids[3];
    uint32_t expected[3];
    uint32_t nextId;
  };
  // Usable ids are kept first, and the others take their place in the list or the next free number
  // after it. In the first case the second 3 becomes 2, while the 0 in third place finds 3 taken
  // and gets 4. 2.5 counts as 2, but text and negative numbers do not count. 4294967295 is refused
  // because nextId would wrap to 0.
  const Case cases[] = {
      {{"3", "3", "0"}, {3, 2, 4}, 5},
      {{"-3", "\"7\"", "2.5"}, {1, 3, 2}, 4},
      {{"4294967295", "4294967296", "1e300"}, {1, 2, 3}, 4},
      {{"4294967294", "1", "2"}, {4294967294u, 1, 2}, 4294967295u},
  };
  for (const Case& c : cases) {
    std::string manifest = R"({"sounds":[)";
    for (int i = 0; i < 3; i++) {
      // The id is inserted as raw JSON, so the table can hold text and fractions as well as whole
      // numbers.
      manifest += std::string(i ? "," : "") + R"({"name":"s)" + std::to_string(i) + R"(","file":"s)" +
                  std::to_string(i) + R"(.wav","id":)" + c.ids[i] + "}";
    }
    manifest += "]}";
    SoundBank bank = loaded(bankFile(manifest, {"s0.wav", "s1.wav", "s2.wav"}));
    ASSERT_EQ(bank.sounds.size(), 3u) << manifest;
    for (int i = 0; i < 3; i++) EXPECT_EQ(bank.sounds[i].id, c.expected[i]) << manifest;
    EXPECT_EQ(bank.nextId, c.nextId) << manifest;
    EXPECT_EQ(bank.selectedId, c.expected[0]);
  }
}

TEST(SoundBank, IdsAreWrittenOnlyWhenTheyAreNotOneToN) {
  SoundBank bank = sampleBank();
  EXPECT_EQ(manifestOf(bank).find("\"id\""), std::string::npos);
  // Now ids 2 and 3 stand in places 1 and 2, so they no longer follow from the order and have to
  // be written.
  bank.sounds.erase(bank.sounds.begin());
  std::string manifest = manifestOf(bank);
  EXPECT_NE(manifest.find(R"(,"id":2})"), std::string::npos) << manifest;
  EXPECT_NE(manifest.find(R"(,"id":3})"), std::string::npos) << manifest;
  SoundBank back = loaded(bank.save(kBankSavedAt));
  EXPECT_EQ(back.sounds[0].id, 2u);
  EXPECT_EQ(back.nextId, 4u);
}

TEST(SoundBank, SoundsWithoutAudioOrWithRefusedNamesAreDropped) {
  struct Case {
    const char* entry;
    bool kept;
  };
  // An entry is dropped when its audio is missing or has no bytes, or when its name holds a
  // separator, a double dot or a zero character, or repeats an earlier name. A single dot and a
  // space are allowed, and so is an unknown member.
  const Case cases[] = {
      {R"({"name":"gone","file":"gone.wav"})", false},
      {R"({"name":"nofile","file":""})", false},
      {R"({"name":"nofile"})", false},
      {R"({"name":"empty","file":"empty.wav"})", false},
      {R"({"name":"a/b","file":"ok.wav"})", false},
      {R"({"name":"a\\b","file":"ok.wav"})", false},
      {R"({"name":"..","file":"ok.wav"})", false},
      {R"({"name":"x..y","file":"ok.wav"})", false},
      {R"({"name":"a\u0000b","file":"ok.wav"})", false},
      {R"({"name":"first","file":"ok.wav"})", false},  // repeats the first sound's name
      {R"({"name":"a b","file":"ok.wav","note":5})", true},
      {R"({"name":"x.y","file":"ok.wav"})", true},
      {R"("not an object")", false},
  };
  for (const Case& c : cases) {
    // A good sound always stands first, so a count of 1 shows that a bad entry costs the bank
    // nothing but itself. Kept entries share the audio file with it.
    std::string manifest = std::string(R"({"sounds":[{"name":"first","file":"ok.wav"},)") + c.entry + "]}";
    std::vector<klu::ZipEntry> entries = {{"ok.wav", wavOf(4)}, {"empty.wav", {}},
                                          {"manifest.json", std::vector<uint8_t>(manifest.begin(), manifest.end())}};
    std::vector<uint8_t> bytes = klu::writeStoredZip(entries, kBankSavedAt);
    SoundBank bank = loaded(bytes);
    EXPECT_EQ(bank.sounds.size(), c.kept ? 2u : 1u) << c.entry;
  }
  // A member we do not know is kept and written back right after "file".
  std::string manifest = R"({"sounds":[{"note":5,"name":"a b","file":"ok.wav","id":1}]})";
  SoundBank bank = loaded(klu::writeStoredZip(
      {{"ok.wav", wavOf(4)}, {"manifest.json", std::vector<uint8_t>(manifest.begin(), manifest.end())}}, kBankSavedAt));
  // The file is written under the sound's name, "a b.wav", although it was read from "ok.wav". The
  // id 1 is left out because it equals the sound's place.
  EXPECT_EQ(manifestOf(bank), R"({"name":"Sound Bank","sounds":[{"name":"a b","file":"a b.wav","note":5}]})");
}

TEST(SoundBank, AnUnreadableBankLoadsAsFailed) {
  const std::string notJson = "{\"name\":";
  // In order: bytes that are no archive, no bytes, an archive without a manifest, a manifest cut
  // off in the middle, and one that is an array instead of an object.
  const std::vector<std::vector<uint8_t>> files = {
      {1, 2, 3, 4, 5},
      {},
      klu::writeStoredZip({{"a.wav", wavOf(0)}}, kBankSavedAt),
      klu::writeStoredZip({{"manifest.json", std::vector<uint8_t>(notJson.begin(), notJson.end())}}, kBankSavedAt),
      bankFile("[1,2]", {}),
  };
  for (const std::vector<uint8_t>& bytes : files) {
    // Starts from a filled bank, so the checks show that a failed load also removes the old sounds
    // and name.
    SoundBank bank = sampleBank();
    EXPECT_FALSE(bank.load(bytes.data(), bytes.size(), nullptr)) << bytes.size();
    EXPECT_TRUE(bank.sounds.empty());
    EXPECT_EQ(bank.name, "Sound Bank");
  }
  SoundBank bank;
  // A null pointer is refused even though the size claims ten bytes.
  EXPECT_FALSE(bank.load(nullptr, 10, nullptr));
}

TEST(SoundBank, ASoundsDerivedFieldsComeFromItsWav) {
  SoundBank bank = sampleBank();
  BankSound& s = bank.sounds[0];
  EXPECT_EQ(s.sampleRate, 44100);
  EXPECT_EQ(s.channels, 1u);
  EXPECT_FLOAT_EQ(s.duration, float((s.wav.size() - 44) / 2) / 44100.0f);
  EXPECT_EQ(s.peaks.size(), kBankPeakBuckets);
  ASSERT_TRUE(s.preview);
  // The preview has as many elements as the WAV has bytes after its header.
  EXPECT_EQ(s.preview->size(), (s.wav.size() - 44));
  EXPECT_TRUE(s.matchesRecipe());
  // Byte 100 lies behind the 44-byte header, so this alters one bit of the audio.
  s.wav[100] ^= 1;
  // The result of the comparison is remembered. Setting it to -1 marks it unknown, and without
  // that the earlier match would still be reported.
  s.recipeMatch = -1;
  EXPECT_FALSE(s.matchesRecipe());
  // Twenty bytes are fewer than a WAV header needs. Refreshing leaves the bytes alone but has to
  // clear the duration, peaks and preview that described the old audio.
  s.wav.resize(20);
  s.refresh();
  EXPECT_EQ(s.wav.size(), 20u);
  EXPECT_EQ(s.duration, 0.0f);
  EXPECT_TRUE(s.peaks.empty());
  EXPECT_FALSE(s.preview);
}

TEST(SoundBank, EachSoundBecomesAWavPath) {
  SoundBank bank = sampleBank();
  std::vector<uint8_t> bytes = bank.save(kBankSavedAt);
  auto files = bankWavFiles("sounds/sfx", bytes.data(), bytes.size());
  ASSERT_EQ(files.size(), 3u);
  // The path is the given folder plus the sound's file name, in the order of the bank.
  EXPECT_EQ(files[2].first, "sounds/sfx/explosion big.wav");
  EXPECT_EQ(files[2].second, bank.sounds[2].wav);
  // Seven bytes are no complete archive, and the answer is an empty list.
  EXPECT_TRUE(bankWavFiles("x", bytes.data(), 7).empty());
  SoundBank copy = bank;
  EXPECT_EQ(copy.indexOf(3), 2u);
  // An id that is not there gives the highest 32-bit number, since 0 is a real position. findSound
  // answers with a null pointer instead.
  EXPECT_EQ(copy.indexOf(9), 0xFFFFFFFFu);
  EXPECT_EQ(copy.findSound(2)->name, "laser");
  EXPECT_EQ(copy.findSound(0), nullptr);
}
