/*
 * Drives a Session through its public calls: files go in through putFile or the putText helper,
 * and the checks read back paths, bytes, the revision counter and values worked out from the
 * files, such as the scripts hash, missing packs and scene size. Tests share no session, so a
 * counter seen in one owes nothing to another's puts. The sound bank tests install fakeBank first,
 * then put a bank file and watch which sounds appear next to it. Two tests pack one session's
 * files and open the package in a second one, to see what survives the trip.
 */
#include "project/session/session.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/project/project_fixture.h"

namespace {

using klu::game::Session;
using project_test::putText;
using project_test::textOf;

// A stand-in for the sound bank model: "name=wav;name=wav" is a bank whose
// sounds are those names with those bytes; anything else is no bank.
bool fakeBank(const uint8_t* bytes, size_t size, std::vector<klu::game::BankWav>& out) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that never scans the rest.
  if (text.rfind("BANK:", 0) != 0) return false;
  size_t at = 5;
  while (at < text.size()) {
    // Without another ";" find gives npos, which min cuts to the text size, so the last item needs
    // no separator. "BANK:jump=J;coin=C" has items at 5 and 12; after the second, at is 19, past
    // the size of 18, and the loop ends.
    const size_t end = std::min(text.find(';', at), text.size());
    const std::string item = text.substr(at, end - at);
    const size_t eq = item.find('=');
    // The item must hold a "=", as those in these tests do. With none, eq + 1 wraps to 0 and the
    // whole item becomes both name and bytes.
    out.push_back({item.substr(0, eq), project_test::bytesOf(item.substr(eq + 1))});
    at = end + 1;
  }
  return true;
}

TEST(SessionFiles, RevisionMovesOnlyWhenTheMapChanges) {
  Session s;
  EXPECT_EQ(s.revision(), 1);
  putText(s, "a.txt", "one");
  putText(s, "a.txt", "one");
  // The first put moves 1 to 2; the second brings the same bytes and leaves the counter alone.
  EXPECT_EQ(s.revision(), 2);
  putText(s, "e.txt", "");
  putText(s, "e.txt", "");
  EXPECT_EQ(s.revision(), 3);
  // A null result means no such file, while an empty vector means a file held with no bytes. The
  // two must stay apart, since adding an empty file counts as a change.
  ASSERT_NE(s.fileBytes("e.txt"), nullptr);
  EXPECT_TRUE(s.fileBytes("e.txt")->empty());
  // A null pointer with size 0 removes the path. Removing what isn't there changes nothing, so the
  // revision stays at 3 until a.txt really goes.
  s.putFile("absent", nullptr, 0);
  EXPECT_EQ(s.revision(), 3);
  s.putFile("a.txt", nullptr, 0);
  EXPECT_EQ(s.revision(), 4);
  EXPECT_EQ(s.fileBytes("a.txt"), nullptr);
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"e.txt"});
}

TEST(SessionFiles, PathsThePackageReaderRefusesNeverEnter) {
  // The path with the zero byte is built with its length, 8, because a string made from the bare
  // literal would stop after "nul". The last two show that an extension doesn't free a device name
  // and that a folder's last part is checked too.
  const std::string unsafe[] = {".origin/../../evil.txt", "..\\..\\evil.txt", "/etc/evil", "a/./b.txt",
                                "a//b.txt",              "dir/",              "",          "c:evil.txt",
                                std::string("nul\0byte", 8), "COM1.py",        "art/aux.png"};
  Session s;
  putText(s, "Hero.png", "H");
  // Taken once Hero.png is in, so the comparison after the loop proves that no refused put was
  // counted.
  const uint32_t revision = s.revision();
  for (const std::string& path : unsafe) {
    SCOPED_TRACE(path);
    std::string refusal;
    EXPECT_FALSE(s.putFile(path, project_test::bytesOf("x"), &refusal));
    // A control byte is shown as "?", so the message stays plain text.
    std::string shown = path;
    // Where char is signed, bytes from 0x80 up are negative and would also be below 0x20. The cast
    // keeps them from turning into "?".
    for (char& c : shown) c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    // The escapes are the UTF-8 bytes of the curly double quotes around the path.
    EXPECT_EQ(refusal, "\xE2\x80\x9C" + shown +
                           "\xE2\x80\x9D can't be a project file: a project path is relative, with / between "
                           "folders, and holds no .. part, no \\ or :, no control characters and no device name "
                           "(CON, NUL, COM1 ...).");
    EXPECT_EQ(refusal, s.pathProblem(path));
  }
  std::string refusal;
  EXPECT_FALSE(s.putFile("hero.png", project_test::bytesOf("h"), &refusal));
  EXPECT_EQ(refusal, "\"Hero.png\" and \"hero.png\" differ only by case: one folder cannot hold both");
  EXPECT_FALSE(s.putFile("HERO.PNG", project_test::bytesOf("h")));
  EXPECT_EQ(s.revision(), revision);
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"Hero.png"});
  // The file itself may change, and once it is gone the other case may come.
  EXPECT_TRUE(s.putFile("Hero.png", project_test::bytesOf("H2")));
  EXPECT_TRUE(s.putFile("Hero.png", nullptr, 0));
  EXPECT_TRUE(s.putFile("hero.png", project_test::bytesOf("h")));
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"hero.png"});
  // Nothing the rule refuses reaches a package.
  const std::vector<uint8_t>& zip = s.archive();
  EXPECT_FALSE(zip.empty());
  Session back;
  // An openArchive result of 1 means the package was taken. The zip reference points into s, which
  // stays unchanged and alive during the call.
  EXPECT_EQ(back.openArchive(nullptr, zip.data(), uint32_t(zip.size())), 1);
}

TEST(SessionFiles, ABanksSoundsNeverClashByCase) {
  Session s;
  s.setBankReader(fakeBank);
  putText(s, "sfx/Jump.wav", "mine");
  putText(s, "sfx.soundbank", "BANK:jump=J;coin=C");
  // The bank's jump would land on sfx/jump.wav, which differs from the project's sfx/Jump.wav only
  // by case, so it is left out while coin unpacks. In the order, "." (0x2E) comes before "/"
  // (0x2F), and "J" before "c".
  EXPECT_EQ(project_test::pathsOf(s), (std::vector<std::string>{"sfx.soundbank", "sfx/Jump.wav", "sfx/coin.wav"}));
  EXPECT_EQ(textOf(s.fileBytes("sfx/Jump.wav")), "mine");
  EXPECT_FALSE(s.putFile("sfx/COIN.wav", project_test::bytesOf("x")));
  // The new bank has no coin, so the unpacked sfx/coin.wav goes away and its path is free for the
  // other case.
  putText(s, "sfx.soundbank", "BANK:jump=J");
  EXPECT_TRUE(s.putFile("sfx/COIN.wav", project_test::bytesOf("x")));
}

TEST(SessionFiles, SessionsAreNumberedInCreationOrder) {
  Session a, b, c;
  // Only the differences are checked, so the result doesn't depend on how many sessions were made
  // earlier in the process.
  EXPECT_EQ(b.sessionNumber(), a.sessionNumber() + 1);
  EXPECT_EQ(c.sessionNumber(), b.sessionNumber() + 1);
}

TEST(SessionFiles, PathsAreInByteOrderAndRebuiltPerRevision) {
  Session s;
  for (const char* p : {"b.png", "C.png", "a/z.txt", "a.png", ".credits.json"}) putText(s, p, "x");
  EXPECT_EQ(s.filePaths(), (std::vector<std::string>{".credits.json", "C.png", "a.png", "a/z.txt", "b.png"}));
  // Compares addresses, not contents: with no put in between, both calls must hand out the same
  // vector.
  const std::vector<std::string>* first = &s.filePaths();
  EXPECT_EQ(first, &s.filePaths());
}

TEST(SessionFiles, ScriptsHashFollowsTopLevelScriptsOnly) {
  Session s;
  putText(s, "main.py", "x = 1\n");
  const uint64_t base = s.scriptsHash();
  const uint32_t scriptChanges = s.scriptChangeCounter();
  for (const char* other : {"lib/x.py", ".hidden.py", "notes.txt"}) {
    putText(s, other, "y = 2\n");
    EXPECT_EQ(s.scriptsHash(), base) << other;
  }
  // Of the three puts, two count here though none moved the hash. The counter goes by the ending
  // alone, while the hash also leaves out scripts in folders and those whose name starts with a
  // dot.
  EXPECT_EQ(s.scriptChangeCounter(), scriptChanges + 2);  // lib/x.py and .hidden.py end in ".py"
  putText(s, "main.py", "x = 2\n");
  EXPECT_NE(s.scriptsHash(), base);
  EXPECT_EQ(s.runState(), 0);
}

TEST(SessionFiles, SoundBankUnpacksBesideItselfAndTakesOnlyItsOwnFilesAway) {
  Session s;
  s.setBankReader(fakeBank);
  putText(s, "sfx/coin.wav", "MINE");  // the project's own file of a sound's path
  const uint32_t before = s.revision();
  putText(s, "sfx.soundbank", "BANK:jump=J1;coin=C1;../up=U;a/b=X");
  // The bank and the sound unpacked from it enter as one change, so the revision moves by 1, not
  // 2.
  EXPECT_EQ(s.revision(), before + 1);
  EXPECT_EQ(textOf(s.fileBytes("sfx/jump.wav")), "J1");
  EXPECT_EQ(textOf(s.fileBytes("sfx/coin.wav")), "MINE");  // never replaced
  // A sound name holding a "/" gives no file, whether it would climb out of the bank's folder or
  // go deeper into it.
  EXPECT_EQ(s.fileBytes("up.wav"), nullptr);
  EXPECT_EQ(s.fileBytes("sfx/a/b.wav"), nullptr);
  ASSERT_NE(s.bankFiles("sfx.soundbank"), nullptr);
  // Of the four sounds only jump was unpacked: coin met the project's own file and the other two
  // names were refused. This list is what the bank may later replace or remove.
  EXPECT_EQ(*s.bankFiles("sfx.soundbank"), std::vector<std::string>{"sfx/jump.wav"});

  putText(s, "sfx.soundbank", "BANK:jump=J2;hit=H");
  EXPECT_EQ(textOf(s.fileBytes("sfx/jump.wav")), "J2");
  EXPECT_EQ(textOf(s.fileBytes("sfx/hit.wav")), "H");
  // Putting over an unpacked sound ends the bank's hold on it, so removing the bank next takes
  // jump.wav but leaves this one.
  putText(s, "sfx/hit.wav", "EDITED");  // now the project's own
  s.putFile("sfx.soundbank", nullptr, 0);
  EXPECT_EQ(s.fileBytes("sfx/jump.wav"), nullptr);
  EXPECT_EQ(textOf(s.fileBytes("sfx/hit.wav")), "EDITED");
  EXPECT_EQ(textOf(s.fileBytes("sfx/coin.wav")), "MINE");

  // Bytes the reader turns down are still kept as an ordinary file, with nothing unpacked.
  putText(s, "bad.soundbank", "not a bank");
  EXPECT_EQ(project_test::pathsOf(s), (std::vector<std::string>{"bad.soundbank", "sfx/coin.wav", "sfx/hit.wav"}));
}

TEST(SessionFiles, WithoutABankReaderABankIsAPlainFile) {
  Session s;
  s.setBankReader(nullptr);
  putText(s, "sfx.soundbank", "BANK:jump=J1");
  EXPECT_EQ(project_test::pathsOf(s), std::vector<std::string>{"sfx.soundbank"});
}

TEST(SessionFiles, MissingPacksAreThoseWithoutFilesInTheirFolder) {
  Session s;
  // Only the first two entries count as packs: an empty id, an entry without an id and a bare
  // number are passed over.
  putText(s, "settings.keltoproj",
          R"({"packs": [{"id": "forest"}, {"id": "trees", "alias": "trees2"}, {"id": ""}, {"alias": "x"}, 5]})");
  putText(s, "forest/tree.png", "x");
  putText(s, "forestry.png", "x");
  putText(s, "trees/leaf.png", "x");
  // A pack with an alias is looked for in the alias's folder, so trees/leaf.png doesn't help it.
  // This list gives the id and the other one the folder name; trees2/leaf.png then settles both.
  EXPECT_EQ(s.missingPacks(), std::vector<std::string>{"trees"});
  EXPECT_EQ(s.missingPackAliases(), std::vector<std::string>{"trees2"});
  putText(s, "trees2/leaf.png", "x");
  EXPECT_TRUE(s.missingPacks().empty());
  putText(s, "settings.keltoproj", "{broken");
  EXPECT_TRUE(s.missingPacks().empty());
}

TEST(SessionRunSettings, SceneSizeIsTakenOnlyWhenBothSidesAreInRange) {
  struct Case {
    const char* text;
    int width, height;
  };
  // One bad side drops both: 2000 by 224 gives 320 by 180, not 320 by 224. The twenty nines are
  // more than 64 bits can hold and must fall back as well, not wrap into range.
  const Case cases[] = {
      {R"({"sceneSize": {"width": 256, "height": 224}})", 256, 224},
      {R"({"sceneSize": {"width": 2000, "height": 224}})", 320, 180},
      {R"({"sceneSize": {"width": 256, "height": 40}})", 320, 180},
      {R"({"sceneSize": {"width": 256}})", 320, 180},
      {R"({"sceneSize": {"width": 99999999999999999999, "height": 224}})", 320, 180},
      {R"({"title": "x"})", 320, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Session s;
    putText(s, "settings.keltoproj", c.text);
    s.loadRunSettings();
    EXPECT_EQ(s.sceneWidth(), c.width);
    EXPECT_EQ(s.sceneHeight(), c.height);
  }
}

TEST(SessionRunSettings, RenderEffectsAreScannedWithoutTheirKeysLeaking) {
  klu::game::RenderSettings r;
  ASSERT_TRUE(klu::game::readRenderBlock(R"({"render": {"enabled": false, "bloom": {"enabled": true}}})", r));
  EXPECT_FALSE(r.enabled);
  EXPECT_TRUE(r.effects[0].on);
  // The block names no intensity for bloom, so 0.5 is the value used when it is left out.
  EXPECT_EQ(r.effects[0].intensity, 0.5f);
  // The same r is read into again. It held enabled as false, so the true below shows that a block
  // without its own "enabled" sets it back instead of keeping the old value.
  ASSERT_TRUE(klu::game::readRenderBlock(R"({"render": {"vignette": {"enabled": true, "intensity": 0.75}}})", r));
  EXPECT_TRUE(r.enabled);  // the effect's own "enabled" is not the render's
  EXPECT_TRUE(r.effects[3].on);
  EXPECT_EQ(r.effects[3].intensity, 0.75f);
  klu::game::RenderSettings untouched;
  // A block without "enabled" would turn this to true, so false makes a stray write visible. Here
  // "render" is only a value, not a key.
  untouched.enabled = false;
  EXPECT_FALSE(klu::game::readRenderBlock(R"({"title": "render"})", untouched));
  EXPECT_FALSE(untouched.enabled);
}

TEST(SessionPlatform, FilesAndStorageServeTheRunningGame) {
  Session s;
  putText(s, "data.txt", "abc");
  size_t size = 0;
  void* buffer = s.readFile("data.txt", &size);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
  s.releaseBuffer(buffer);
  EXPECT_EQ(s.readFile("nothing", &size), nullptr);
  EXPECT_FALSE(s.hasFile("nothing"));
  void* kept = s.readFile("data.txt", &size);  // released by the session when the engine goes
  EXPECT_NE(kept, nullptr);
  s.writeStorage("{\"a\":1}");
  s.writeStorage("{\"a\":1}");
  // The second write brings the same text and isn't counted.
  EXPECT_EQ(s.sessionWrites(), 1);
  std::string text;
  s.readStorage(&text);
  EXPECT_EQ(text, "{\"a\":1}");
  PlatformImage white;
  s.whiteImage(&white);
  EXPECT_EQ(white.width, 1);
  EXPECT_EQ(white.id, 0u);
}

}  // namespace

namespace {

TEST(SessionFiles, EmptyFilesSurviveEveryPath) {
  Session s;
  s.putFile("empty.py", std::vector<uint8_t>());
  ASSERT_NE(s.fileBytes("empty.py"), nullptr);
  // An empty vector stores an empty file, unlike the null pointer form, which removes one. The
  // package has to carry that difference, or the file would be gone in the second session.
  const std::vector<uint8_t> zip = s.reproduciblePackage();
  Session back;
  EXPECT_EQ(back.openArchive(nullptr, zip.data(), uint32_t(zip.size())), 1);
  ASSERT_NE(back.fileBytes("empty.py"), nullptr);
  EXPECT_TRUE(back.fileBytes("empty.py")->empty());
}

}  // namespace
