// Keeping a project from the window: the quit prompt only when the project
// cannot be saved, Save As renaming, converting between a folder and a
// .kelto, copies of a saved package and the autosave failure message.
#include <gtest/gtest.h>

#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using klu::testing::TempDir;


// Runs ProjectKeeping on real folders and packages in a temporary directory, with its window hooks
// replaced by ones that write to a Recorded and give the answers set there. The tests edit through
// the session, then save, close, convert or copy through the keeping, and check both the disk and
// what the person would have been told. Saves are made to fail by a folder standing at
// "main.py.saving", the name the save needs for its working file. The art folder is there to be
// left out of packages.
std::string makeGame(const TempDir& dir) {
  const std::string game = dir.path() + "/Game";
  ensureFolder(game + "/art");
  dir.write("Game/settings.keltoproj", "{\"meta\": {\"projectID\": \"g1\"}}");
  dir.write("Game/main.py", "x = 1\n");
  dir.write("Game/art/a.png", "left out");
  return game;
}

// Holds both directions of the hooks: the lists and the count are what they were told, while
// discard and savePath are what they answer, so a test sets those two before the call that asks.
// By default a prompt is cancelled and no save path is picked.
struct Recorded {
  std::vector<std::string> messages;
  std::vector<QuitPrompt> prompts;
  std::vector<std::string> conversions;
  bool discard = false;
  std::string savePath;
  int beeps = 0;
};

// The hooks keep references to r, so it must stay in place for as long as the keeping may call
// them. A suggested save name goes into messages too and counts in their number.
void record(ProjectKeeping& keeping, Recorded& r) {
  keeping.hooks.message = [&](NoteKind, const std::string& text) { r.messages.push_back(text); };
  keeping.hooks.askToDiscard = [&](const QuitPrompt& p) {
    r.prompts.push_back(p);
    return r.discard;
  };
  keeping.hooks.pickSavePath = [&](const std::string& suggested) {
    r.messages.push_back("suggested " + suggested);
    return r.savePath;
  };
  keeping.hooks.noteConversion = [&](int kind, const std::string& now, const std::string& old) {
    r.conversions.push_back(std::to_string(kind) + " " + now + " " + old);
  };
  keeping.hooks.beep = [&] { ++r.beeps; };
}

// A session of the place kept by a ProjectKeeping whose hooks record what the window would show.
struct Kept {
  // Declared before keeping and so destroyed after it, since attach gives keeping only a bare
  // pointer to this session.
  std::unique_ptr<ProjectSession> session;
  ProjectKeeping keeping;
  Recorded r;
  explicit Kept(const std::string& place) : session(ProjectSession::openPlace(place, nullptr, nullptr, nullptr)) {
    // The hooks refer to this object's own r, so a Kept has to stay where it was built. A place
    // that fails to open leaves a null session here, which is why the tests assert it first.
    record(keeping, r);
    keeping.attach(session.get());
  }
};

TEST(SessionKeeping, QuittingAsksOnlyWhenTheProjectCannotBeSaved) {
  TempDir dir;
  const std::string game = makeGame(dir);
  Kept kept(game);
  ASSERT_TRUE(kept.session);
  std::unique_ptr<ProjectSession>& session = kept.session;
  ProjectKeeping& keeping = kept.keeping;
  Recorded& r = kept.r;
  session->setFile("main.py", std::string("x = 2\n"));
  // Closing saves the pending edit by itself, so there is nothing to ask and the new text is on
  // disk afterwards.
  EXPECT_TRUE(keeping.confirmClose(true));
  EXPECT_TRUE(r.prompts.empty());
  EXPECT_EQ(klu::testing::runCommand("cat '" + game + "/main.py'").value_or(""), "x = 2\n");

  // A folder under the working file's name blocks the write of main.py until it is removed.
  ensureFolder(game + "/main.py.saving");
  session->setFile("main.py", std::string("x = 3\n"));
  EXPECT_FALSE(keeping.confirmClose(true));
  ASSERT_EQ(r.prompts.size(), 1u);
  EXPECT_EQ(r.prompts[0].instruction, "This project couldn't be saved");
  EXPECT_EQ(r.prompts[0].discard, "Quit Without Saving");
  EXPECT_EQ(r.prompts[0].cancel, "Cancel");
  r.discard = true;
  // The argument chooses the wording, true for quitting and false for closing; the answer to the
  // prompt decides the result.
  EXPECT_TRUE(keeping.confirmClose(false));
  EXPECT_EQ(r.prompts.back().discard, "Close Without Saving");
  // The failed save said so once while the saves go on failing.
  EXPECT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0],
            "This project couldn't be saved\n\nIts changes are still open here. Kelto tries again in a moment.");
  // A Save the person asks for is answered, once.
  EXPECT_FALSE(keeping.save(false));
  EXPECT_EQ(r.messages.size(), 2u);
  // Once a save went through, the next failure is told again.
  removeEmptyFolder(game + "/main.py.saving");
  EXPECT_TRUE(session->saveNow());
  ensureFolder(game + "/main.py.saving");
  session->setFile("main.py", std::string("x = 4\n"));
  // The session's own save also reports through the attached keeping, which brings the count from
  // 2 to 3.
  EXPECT_FALSE(session->saveNow());
  EXPECT_EQ(r.messages.size(), 3u);
  keeping.windowShown = false;
  // With the window hidden even a direct request to show the failure adds no message.
  keeping.showSaveFailure(true);
  EXPECT_EQ(r.messages.size(), 3u);
}

TEST(SessionKeeping, AProjectWithoutAPlaceGoesToTheUnsavedStoreAndOutOfItOnSaveAs) {
  TempDir dir;
  const std::string game = makeGame(dir);
  std::vector<uint8_t> package;
  PackageResult made;
  // The package carries the folder's project ID, g1, and the session opened from it has an empty
  // place. The unsaved store is searched by that ID.
  ASSERT_TRUE(makePackage(game, package, made));
  std::unique_ptr<ProjectSession> session = ProjectSession::open(package, "", "Untitled", nullptr, nullptr);
  ASSERT_TRUE(session);
  ProjectKeeping keeping;
  Recorded r;
  record(keeping, r);
  keeping.attach(session.get());
  EXPECT_FALSE(keeping.keepProject());  // no store: nothing is kept, so closing asks
  keeping.unsavedFolder = dir.path() + "/Unsaved";
  session->setFile("main.py", std::string("x = 4\n"));
  EXPECT_TRUE(session->saveNow());
  UnsavedProject stored;
  ASSERT_TRUE(findUnsavedProject(keeping.unsavedFolder, "g1", &stored));
  EXPECT_EQ(stored.name, "Untitled");

  r.savePath = dir.path() + "/Saved.kelto";
  // True asks for a path even though the project could be kept in the store. The session then
  // takes its place and name from the answer, and the stored copy goes, so the project is not
  // offered again as unsaved.
  EXPECT_TRUE(keeping.save(true));
  EXPECT_EQ(r.messages.back(), "suggested Untitled.kelto");
  EXPECT_EQ(session->name, "Saved");
  EXPECT_EQ(session->place, r.savePath);
  EXPECT_FALSE(findUnsavedProject(keeping.unsavedFolder, "g1", nullptr));
}

TEST(SessionKeeping, ConvertsAFolderToAPackageAndBackListingWhatWasLeftOut) {
  TempDir dir;
  const std::string game = makeGame(dir);
  Kept kept(game);
  ASSERT_TRUE(kept.session);
  std::unique_ptr<ProjectSession>& session = kept.session;
  ProjectKeeping& keeping = kept.keeping;
  Recorded& r = kept.r;
  // The direction follows from the current place: a folder becomes a package, noted as kind 1, and
  // a package becomes a folder, noted as kind 2.
  keeping.convert();
  EXPECT_EQ(session->place, dir.path() + "/Game.kelto");
  EXPECT_EQ(r.conversions, std::vector<std::string>{"1 Game.kelto Game"});
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0], "Left out of \xE2\x80\x9CGame.kelto\xE2\x80\x9D (not part of a project's files):\nart/");
  keeping.convert();
  // The first conversion left the original Game folder where it was, so the new folder takes the
  // next free name.
  EXPECT_EQ(session->place, dir.path() + "/Game 2");
  EXPECT_EQ(session->name, "Game 2");
  EXPECT_EQ(r.conversions.back(), "2 Game 2 Game.kelto");
  // Edits now go to the new folder.
  session->setFile("main.py", std::string("x = 5\n"));
  EXPECT_TRUE(session->saveNow());
  EXPECT_EQ(klu::testing::runCommand("cat '" + dir.path() + "/Game 2/main.py'").value_or(""), "x = 5\n");

  // A project whose save fails is not converted.
  ensureFolder(dir.path() + "/Game 2/main.py.saving");
  session->setFile("main.py", std::string("x = 6\n"));
  const size_t before = r.conversions.size();
  // Converting saves first and stops when that fails, so the edit stays in the open session and
  // its place does not move.
  keeping.convert();
  EXPECT_EQ(r.conversions.size(), before);
  EXPECT_EQ(session->place, dir.path() + "/Game 2");
}

TEST(SessionKeeping, LeftOutListsEightNamesAtMost) {
  std::vector<std::string> notes;
  for (int i = 0; i < 8; ++i) notes.push_back("n" + std::to_string(i));
  // Eight names fit without an ellipsis; with nine, the last name gives way to a line holding only
  // the ellipsis. That line is four bytes long, a newline and three bytes of UTF-8.
  EXPECT_EQ(leftOutText("G.kelto", notes).find("\xE2\x80\xA6"), std::string::npos);
  notes.push_back("n8");
  const std::string nine = leftOutText("G.kelto", notes);
  EXPECT_EQ(nine.find("n8"), std::string::npos);
  EXPECT_EQ(nine.substr(nine.size() - 4), "\n\xE2\x80\xA6");
}

TEST(SessionKeeping, ACopyOfASavedPackageIsItsOwnBytes) {
  TempDir dir;
  const std::string game = makeGame(dir);
  PackageResult packed;
  ASSERT_TRUE(packageBeside(game, packed));
  Kept kept(packed.path);
  ASSERT_TRUE(kept.session);
  std::unique_ptr<ProjectSession>& session = kept.session;
  ProjectKeeping& keeping = kept.keeping;
  keeping.saveProjectCopy(dir.path() + "/Copy.kelto");
  std::vector<uint8_t> original, copy;
  ASSERT_TRUE(readWholeFile(packed.path, original));
  ASSERT_TRUE(readWholeFile(dir.path() + "/Copy.kelto", copy));
  EXPECT_EQ(copy, original);
  session->setFile("main.py", std::string("edited\n"));
  // The edit has not been saved, so the package on disk lacks it; this copy has to come from the
  // session's current files.
  keeping.saveProjectCopy(dir.path() + "/Copy2.kelto");
  std::unique_ptr<ProjectSession> reread = ProjectSession::openPlace(dir.path() + "/Copy2.kelto", nullptr, nullptr, nullptr);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->readFileText("main.py"), "edited\n");
}

}  // namespace
}  // namespace klshell
