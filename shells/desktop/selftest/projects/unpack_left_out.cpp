// `--selftest-unpack`, second group: a project made from a starter keeps
// where it started through Unpack, the folder and Package; .credits.json is
// kept while other dot-files, a pack's files and subfolders are left out, and said.
#include <algorithm>

#include "shells/desktop/library/library_files.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

const char kOrigin[] = "{\"id\":\"StarterPlatformer\",\"kind\":\"starter\",\"title\":\"Platformer\"}";
const char kScript[] = "def update():\n    pass\n";

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFileSafely(path, bytes.data(), bytes.size(), nullptr);
}

// Passes when every given name is in leftOut, compared as whole text. Order and further entries
// don't matter, so it proves that these names were reported, not that nothing else was.
bool notes(const PackageResult& r, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::find(r.leftOut.begin(), r.leftOut.end(), name) == r.leftOut.end()) return false;
  return true;
}

std::string countDetail(const PackageResult& r) {
  return std::to_string(r.fileCount) + " files, left out: " + joinWithCommas(r.leftOut);
}

}  // namespace

void unpackOriginAndLeftOut(Checks& c, const std::string& scratch, const std::string& resources) {
  std::vector<uint8_t> starter;
  readWholeFile(resources + "/StarterPlatformer.kelto", starter);
  // The origin record goes in here and has to survive every later step. If the package never
  // reaches the disk, readOk below turns false.
  writeBytes(scratch + "/Remixed.kelto", newProjectPackage(starter, "", nullptr, kOrigin));
  std::vector<uint8_t> remixedBytes;
  std::vector<PackageFile> remixed;
  PackageResult read;
  const bool readOk =
      readWholeFile(scratch + "/Remixed.kelto", remixedBytes) && klu::game::readPackageFiles(remixedBytes, remixed, read);
  std::vector<std::string> copies;
  std::string settings;
  // Collects the paths of the origin entries and the text of the settings file. The paths serve
  // twice: here to show that the package has such entries, and later to find the same files on
  // disk.
  for (const PackageFile& f : remixed) {
    if (klu::game::isOriginEntry(f.path)) copies.push_back(f.path);
    if (f.path == "settings.keltoproj") settings.assign(f.bytes.begin(), f.bytes.end());
  }
  c.check("a project made from a starter says where it started (meta.origin, .origin/)",
          readOk && !copies.empty() && settings.find("StarterPlatformer") != std::string::npos, joinWithCommas(copies));

  PackageResult unpacked;
  bool ok = unpackBeside(scratch + "/Remixed.kelto", unpacked);
  // An empty list would skip the loop below and leave written true, so having at least one copy is
  // part of the condition.
  bool written = ok && !copies.empty();
  for (const std::string& copy : copies) {
    std::vector<uint8_t> bytes;
    // substr(8) drops the eight characters of ".origin/", which the folder path already ends with:
    // ".origin/main.py" becomes "main.py". After the first file that can't be read, written stays
    // false and no more are tried.
    written = written && readWholeFile(scratch + "/Remixed/.origin/" + copy.substr(8), bytes);
  }
  c.check("Unpack writes them into the folder's .origin/", written, ok ? joinWithCommas(copies) : unpacked.error);
  std::vector<PackageFile> folder;
  PackageResult folderRead;
  readFolderProject(scratch + "/Remixed", folder, folderRead);
  // An empty difference means equal lists. The list read from the first package stays the
  // reference for this check and the two that follow, so an error can't be passed on from one step
  // to the next unseen.
  std::string difference = compareFileLists(remixed, folder);
  c.check("\xE2\x80\xA6" "and the folder reads back the same, byte for byte", difference.empty(), difference);
  std::vector<uint8_t> loaded;
  std::vector<PackageFile> opened;
  PackageResult openedRead;
  // Here the folder is turned into package bytes in memory and parsed again, which tests the way a
  // folder is opened rather than the plain folder reading above.
  const bool loadOk = loadFolderAsPackage(scratch + "/Remixed", loaded) &&
                      klu::game::readPackageFiles(loaded, opened, openedRead);
  difference = compareFileLists(remixed, opened);
  c.check("the folder project opened carries them too", loadOk && difference.empty(), difference);
  PackageResult packaged;
  ok = packageBeside(scratch + "/Remixed", packaged);
  std::vector<uint8_t> packageBytes;
  std::vector<PackageFile> packageFiles;
  PackageResult packageRead;
  // The path comes from the result because Remixed.kelto already exists beside the folder. When
  // packaging failed nothing is read, and ok alone fails the check below.
  if (ok) readWholeFile(packaged.path, packageBytes);
  klu::game::readPackageFiles(packageBytes, packageFiles, packageRead);
  difference = compareFileLists(remixed, packageFiles);
  c.check("Package carries them into the .kelto", ok && difference.empty(), ok ? difference : packaged.error);
  PackageResult again, remade;
  std::vector<uint8_t> remadeBytes;
  // unpackPackage takes the bytes and a named target folder, so the second round doesn't depend on
  // how a free name is picked.
  const bool round = unpackPackage(packageBytes, scratch + "/Remixed again", again) &&
                     makePackage(scratch + "/Remixed again", remadeBytes, remade);
  // Comparing whole archives is stricter than comparing file lists: entry order and headers have
  // to match too, not just names and contents.
  c.check("unpacked and packaged again: the same .kelto byte for byte", round && remadeBytes == packageBytes);

  std::vector<uint8_t> credited;
  // Both .credits.json and .DS_Store start with a dot, so this one archive shows that the name
  // decides and not the dot alone.
  makeDeflatedZip(credited, {{"settings.keltoproj", "{}"},
                             {"main.py", kScript},
                             {".credits.json", "{\"version\":1,\"files\":{}}\n"},
                             {".DS_Store", "x"}});
  writeBytes(scratch + "/Credited.kelto", credited);
  PackageResult creditedUnpack;
  ok = unpackBeside(scratch + "/Credited.kelto", creditedUnpack);
  std::vector<uint8_t> credits;
  c.check("Unpack keeps .credits.json (and leaves .DS_Store out)",
          ok && readWholeFile(scratch + "/Credited/.credits.json", credits) && !credits.empty() &&
              !pathExists(scratch + "/Credited/.DS_Store"));
  std::vector<uint8_t> creditedPackage;
  std::vector<PackageFile> creditedFiles;
  PackageResult creditedMade, creditedRead;
  // Packages the folder that was just unpacked and reads the result back, so the credits file has
  // to pass through both directions.
  const bool made = makePackage(scratch + "/Credited", creditedPackage, creditedMade) &&
                    klu::game::readPackageFiles(creditedPackage, creditedFiles, creditedRead);
  c.check("Package carries it back", made && std::any_of(creditedFiles.begin(), creditedFiles.end(),
                                                         [](const PackageFile& f) { return f.path == ".credits.json"; }));

  std::vector<uint8_t> mixed;
  // Of the four entries only settings.keltoproj and main.py may be written, hence the fileCount of
  // 2 below. The other two must be named in leftOut with their full paths.
  makeDeflatedZip(mixed, {{"settings.keltoproj", "{}"},
                          {"main.py", kScript},
                          {".DS_Store", "x"},
                          {"pixel_platformer/tiles.png", "png"}});
  writeBytes(scratch + "/Mixed.kelto", mixed);
  PackageResult mixedUnpack;
  ok = unpackBeside(scratch + "/Mixed.kelto", mixedUnpack);
  c.check("a .kelto with a pack's file and a dotfile: those left out, and said",
          ok && mixedUnpack.fileCount == 2 && notes(mixedUnpack, {".DS_Store", "pixel_platformer/tiles.png"}) &&
              !pathExists(scratch + "/Mixed/.DS_Store"),
          ok ? countDetail(mixedUnpack) : mixedUnpack.error);
  // The folder holds its two kept files at this point. The additions must leave the packaged count
  // at 2.
  writeFileSafely(scratch + "/Mixed/.hidden", "x", 1, nullptr);
  ensureFolder(scratch + "/Mixed/sub");
  writeFileSafely(scratch + "/Mixed/sub/inner.txt", "x", 1, nullptr);
  std::vector<uint8_t> mixedPackage;
  PackageResult mixedMade;
  ok = makePackage(scratch + "/Mixed", mixedPackage, mixedMade);
  // A subfolder is reported once, as "sub/" with its slash, and not by the file inside it.
  c.check("a folder with a subfolder and a dotfile: those left out, and said",
          ok && mixedMade.fileCount == 2 && notes(mixedMade, {".hidden", "sub/"}),
          ok ? countDetail(mixedMade) : mixedMade.error);
}

}  // namespace klshell
