// `--selftest-unpack`, last group: what no folder can hold or what is no
// project is refused before anything is written; the file-name rule on its
// telling cases; a package unpacked in the library listed beside the others.
#include "shells/desktop/base/paths.h"
#include "shells/desktop/library/library_listing.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {

// Hands unpacking and packaging input they must turn down, and looks at the disk as well as the
// result: no target folder or package may appear, and no half-made unpacking may remain. The
// refused archives share one scratch folder, so anything left by one case would also fail the
// cases after it. The name rule is then run over a small table, and a library with one unpacked
// starter is listed and counted.
void unpackRefusals(Checks& c, const std::string& scratch, const std::string& resources) {
  struct Refusal {
    const char* file;
    std::vector<uint8_t> bytes;
    const char* name;
  };
  std::vector<Refusal> cases(4);
  cases[0] = {"NotZip", {'h', 'e', 'l', 'l', 'o'}, "not a ZIP"};
  cases[1] = {"NoSettings", {}, "no settings.keltoproj"};
  // The archive is built after the assignment above, which replaces the whole struct and would
  // empty the bytes again.
  makeDeflatedZip(cases[1].bytes, {{"main.py", "x"}});
  cases[2] = {"Case", {}, "two names differing by case"};
  // On a file system that ignores case, Hero.png and hero.png are one file, and the second would
  // overwrite the first.
  makeDeflatedZip(cases[2].bytes, {{"settings.keltoproj", "{}"}, {"Hero.png", "a"}, {"hero.png", "b"}});
  cases[3] = {"Device", {}, "a device name (con.png)"};
  makeDeflatedZip(cases[3].bytes, {{"settings.keltoproj", "{}"}, {"con.png", "a"}});
  for (const Refusal& r : cases) {
    const std::string file = scratch + "/" + r.file + ".kelto";
    writeFileSafely(file, r.bytes.data(), r.bytes.size(), nullptr);
    PackageResult result;
    const bool unpacked = unpackBeside(file, result);
    // Looks for the target folder under the archive's own name and for unpacking leftovers, so a
    // refusal that comes too late fails even when it reports an error.
    const bool clean = !pathExists(scratch + "/" + r.file) && !hasUnpackingLeftovers(scratch);
    c.check((std::string("refused: ") + r.name).c_str(), !unpacked && !result.error.empty() && clean, result.error);
  }

  ensureFolder(scratch + "/Loose");
  writeFileSafely(scratch + "/Loose/main.py", "x", 1, nullptr);
  PackageResult loose;
  const bool packaged = packageBeside(scratch + "/Loose", loose);
  c.check("refused: a folder with no settings.keltoproj", !packaged && !pathExists(scratch + "/Loose.kelto"),
          loose.error);

  // The near misses matter most: com1.txt is a device name despite its extension, while com10.txt
  // has one digit too many and console.png merely begins with "con".
  const struct {
    const char* name;
    bool accepted;
  } names[] = {{"main.py", true}, {"my level.tilemap", true}, {"a:b", false},       {"trail.", false},
               {"NUL", false},    {"com1.txt", false},        {"com10.txt", true}, {"console.png", true}};
  bool rules = true;
  for (const auto& n : names) {
    // The first wrong answer ends the loop, so the check fails as a whole without telling which
    // name caused it.
    if (klu::game::windowsFileName(n.name) != n.accepted) {
      rules = false;
      break;
    }
  }
  c.check("windowsFileName: the rules", rules);

  const std::string library = scratch + "/library";
  // The count below is exact, so projects from an earlier run must be gone first.
  removeTree(library);
  for (const char* starter : {"StarterBlank", "StarterShooter", "StarterTopDown"})
    copyFileOver(resources + "/" + starter + ".kelto", library + "/" + starter + ".kelto");
  PackageResult shooter;
  unpackBeside(library + "/StarterShooter.kelto", shooter);
  // Three copied packages and the folder unpacked from StarterShooter.kelto make 4: the package
  // and its folder are listed as separate projects.
  const size_t listed = listLibrary(normalPath(library)).size();
  c.check("(the folder then counts as any project in the folder does)", listed == 4, std::to_string(listed) + " listed");
}

}  // namespace klshell
