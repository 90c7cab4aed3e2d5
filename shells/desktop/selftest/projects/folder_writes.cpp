// `--selftest-folders`, second group: a folder project saved into its own
// folder after edits, a new file, a rename, deletes, changes by other
// programs and a trash that refuses, the disk looked at after each save.
#include <chrono>
#include <memory>
#include <thread>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/selftest/projects/folders_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

// Saves one open folder project into its own folder again and again and looks at the disk after
// each save. TestBin takes the place of the system's trash, and writeOutside acts as another
// program, changing files without telling the session. The same session and bin serve the whole
// run, so the count of taken files carries over from check to check: 1 after foe.py, 2 after
// level.txt. At the end the folder is read back and compared with the project.
const char kMain[] = "print('hello from the folder')\n";
const char kEnemy[] = "def chase():\n    pass\n";
const char kOutside[] = "x = 2  # changed in another editor\n";
const char kNotes[] = "added in Explorer\n";

// The trash of the test: the files handed to it are moved into its folder, numbered.
struct TestBin {
  // While set, take fails before it records or moves anything, so taken counts just the files that
  // were accepted.
  bool refuse = false;
  std::string folder;
  std::vector<std::string> taken;

  // The number is the count after adding, so the first file, foe.py, arrives as "1 foe.py" and two
  // files of one name can't collide.
  bool take(const std::string& path) {
    if (refuse) return false;
    taken.push_back(path);
    const std::string name = path.substr(path.rfind('/') + 1);
    return renameFile(path, folder + "/" + std::to_string(taken.size()) + " " + name);
  }
};

// One number to compare: 5 s and 20 ns give 5000000020. 0 means the file can't be read, which the
// caller rules out so that two failed reads don't pass as "unchanged".
int64_t modifiedNanoseconds(const std::string& path) {
  FolderEntry entry;
  if (!statPath(path, &entry)) return 0;
  return entry.modifiedSeconds * 1000000000 + entry.modifiedNanoseconds;
}

void writeOutside(const std::string& path, const char* text) {
  writeFileSafely(path, text, std::char_traits<char>::length(text), nullptr);
}

}  // namespace

void folderWrites(Checks& c, const std::string& folder, const KLUPlatform& platform) {
  const std::string W = folder + "/work", T = folder + "/trash", G = W + "/Folder Game";
  removeTree(W);
  removeTree(T);
  std::vector<uint8_t> blank;
  PackageResult unpacked;
  const bool made = readWholeFile(resourcesFolder() + "/StarterBlank.kelto", blank) && unpackPackage(blank, G, unpacked);
  if (!made) {
    c.check("writes: a folder project made from the blank starter", false, unpacked.error);
    return;
  }
  c.check("writes: a folder project made from the blank starter", isFolderProject(G), unpacked.error);
  // A dotfile and a file in a subfolder, there before the project opens; a later check expects
  // both untouched after several saves.
  writeOutside(G + "/.gitignore", "*.tmp\n");
  ensureFolder(G + "/art");
  writeOutside(G + "/art/sketch.png", "not really a png");
  std::vector<uint8_t> package;
  std::unique_ptr<ProjectSession> s;
  if (loadFolderAsPackage(G, package)) s = ProjectSession::open(package, G, "Folder Game", nullptr, &platform);
  c.check("writes: it opens, a folder project", s && s->isFolderProject());
  if (!s) return;
  TestBin bin;
  bin.folder = T;
  // Set before the first save, so the deletes below go to the test's bin and not to the person's
  // own trash.
  s->recycleFile = [&bin](const std::string& path) { return bin.take(path); };
  const int64_t noted = modifiedNanoseconds(G + "/settings.keltoproj");
  // Any later write of the settings would show in their time.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));

  std::string error;
  // The old message is cleared first, so a check prints what this save said and not an earlier
  // one.
  const auto save = [&] {
    error.clear();
    return s->saveAs(G, &error);
  };
  const auto disk = [&](const char* name) { return readDiskText(G + "/" + name); };
  const auto binned = [&] { return std::to_string(bin.taken.size()); };

  s->setFile("main.py", kMain);
  bool ok = save();
  c.check("writes: an edit written in place", ok && disk("main.py") == kMain, error);
  c.check("writes: only what changed (settings.keltoproj as it was)",
          noted != 0 && modifiedNanoseconds(G + "/settings.keltoproj") == noted);
  s->setFile("enemy.py", kEnemy);
  ok = save();
  c.check("writes: a new file written", ok && disk("enemy.py") == kEnemy, error);
  // The new name is given without its ending: "foe" makes foe.py.
  const bool renamed = klu_game_rename_asset(s->game, "enemy.py", "foe") != 0;
  ok = renamed && save();
  c.check("writes: a rename (Files' Rename: enemy.py \xE2\x86\x92 foe.py)", ok, error);
  c.check("writes: the rename unlinks the old file", disk("foe.py") == kEnemy && !pathExists(G + "/enemy.py"));
  c.check("writes: and nothing goes to the trash for it", bin.taken.empty(), binned());
  const bool deleted = klu_game_delete_asset(s->game, "foe.py") != 0;
  ok = deleted && save();
  c.check("writes: a delete (Files' Delete: foe.py)", ok, error);
  c.check("writes: the delete sends the folder's file to the trash",
          !pathExists(G + "/foe.py") && bin.taken.size() == 1 && samePath(bin.taken[0], G + "/foe.py") &&
              readDiskText(T + "/1 foe.py") == kEnemy,
          binned());
  // Nothing was edited since. A delete still remembered from the last save would show here as a
  // second take.
  ok = save();
  c.check("writes: once (the next write takes nothing more)", ok && bin.taken.size() == 1, error);
  // Saved once so that the file is the session's own, then overwritten from outside and deleted in
  // the project. The disk no longer holds what the session wrote, so the file must stay and the
  // bin's count remain 1.
  s->setFile("tweak.py", "x = 1\n");
  save();
  writeOutside(G + "/tweak.py", kOutside);
  klu_game_delete_asset(s->game, "tweak.py");
  ok = save();
  c.check("writes: a file changed outside Kelto since is left as it is",
          ok && disk("tweak.py") == kOutside && bin.taken.size() == 1, error);
  writeOutside(G + "/notes.txt", kNotes);
  s->setFile("main.py", "print(1)\n");
  ok = save();
  c.check("writes: what Kelto never read is left alone (a file added since, a dotfile, a subfolder)",
          ok && disk("notes.txt") == kNotes && disk(".gitignore") == "*.tmp\n" &&
              disk("art/sketch.png") == "not really a png" && bin.taken.size() == 1,
          error);
  s->setFile("level.txt", "tiles\n");
  save();
  klu_game_delete_asset(s->game, "level.txt");
  // The refused delete has to stay pending: this save fails with a message, and the next one, with
  // the bin willing again, takes the file without a new delete.
  bin.refuse = true;
  ok = save();
  c.check("writes: the trash refusing, the write says so and the file stays",
          !ok && !error.empty() && pathExists(G + "/level.txt"), error);
  bin.refuse = false;
  ok = save();
  c.check("writes: the next write takes it", ok && bin.taken.size() == 2 && !pathExists(G + "/level.txt"), error);

  // Read before the two outside files are removed, so that they are listed; the expected text also
  // relies on the order in which the reader gives them.
  std::vector<PackageFile> files;
  PackageResult read;
  readFolderProject(G, files, read);
  std::string others;
  for (const PackageFile& f : files)
    if (f.path == "tweak.py" || f.path == "notes.txt") others += f.path + " ";
  // The comparison counts every top-level file in the folder, so these two would make it report a
  // difference.
  removeFile(G + "/notes.txt");
  removeFile(G + "/tweak.py");
  const std::string difference = compareFolderWithProject(*s, G);
  c.check("writes: read back, the folder is the project, file for file", difference.empty(), difference);
  c.check("writes: (the two files left alone were the only others)", others == "notes.txt tweak.py ", others);
  // The same starter under a .kelto place; nothing is written there by this test.
  std::unique_ptr<ProjectSession> packaged = ProjectSession::open(blank, W + "/Blank.kelto", "Blank", nullptr, &platform);
  c.check("writes: a .kelto project is not a folder project", packaged && !packaged->isFolderProject());
}

}  // namespace klshell
