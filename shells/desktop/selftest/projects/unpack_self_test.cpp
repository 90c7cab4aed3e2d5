// `--selftest-unpack`: the frame of the run and its first group, the
// Platformer sample's round trip, which also fixes the container Package writes.
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/selftest/projects/projects_self_test.h"
#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

// 2001-06-15 12:00:00 UTC.
constexpr int64_t kSummer2001 = 992606400;

// The count comes from the caller, who has the list that was read, while the names left out come
// from the result. Two files with one left out give "2 files, left out: .DS_Store".
std::string filesDetail(size_t count, const PackageResult& r) {
  std::string detail = std::to_string(count) + " files";
  if (!r.leftOut.empty()) detail += ", left out: " + joinWithCommas(r.leftOut);
  return detail;
}

}  // namespace

// Goes from archive to folder to archive and round again, comparing each stage with an earlier
// one. Later steps use the files earlier ones wrote, under fixed names such as "Platformer 2", so
// the order can't change. *stop is set only when the sample can't be copied and is otherwise left
// untouched, so the caller must start it as false.
void unpackRoundTrip(Checks& c, const std::string& scratch, const std::string& resources, bool* stop) {
  // The shipped sample is already in Package's own form: the copy is its
  // files compressed, as another writer leaves a package.
  const std::string copy = scratch + "/Platformer.kelto";
  // compressed stays empty if the resources folder is unknown, the sample can't be read or it
  // can't be parsed, so one test below covers all three.
  std::vector<uint8_t> shipped, compressed;
  std::vector<PackageFile> shippedFiles;
  PackageResult shippedRead;
  if (!resources.empty() && readWholeFile(resources + "/Platformer.kelto", shipped) &&
      klu::game::readPackageFiles(shipped, shippedFiles, shippedRead)) {
    std::vector<std::pair<std::string, std::string>> entries;
    // The bytes are copied by range and not as a C string, so zero bytes inside images survive.
    for (const PackageFile& f : shippedFiles) entries.emplace_back(f.path, std::string(f.bytes.begin(), f.bytes.end()));
    makeDeflatedZip(compressed, entries);
  }
  const bool copied = !compressed.empty() && writeFileSafely(copy, compressed.data(), compressed.size(), nullptr);
  if (!copied) {
    // This failure is printed directly and not counted through c.check; the caller learns of it
    // from *stop.
    std::fprintf(c.out, "FAIL the Platformer sample copied: %s\n", copy.c_str());
    std::fflush(c.out);
    *stop = true;
    return;
  }
  c.check("the Platformer sample copied, compressed by another writer", true, copy);
  std::vector<uint8_t> sampleBytes;
  std::vector<PackageFile> sample;
  PackageResult read;
  const bool readOk = readWholeFile(copy, sampleBytes) && klu::game::readPackageFiles(sampleBytes, sample, read);
  c.check("its content read (the top-level files)", readOk && !sample.empty(), filesDetail(sample.size(), read));

  PackageResult unpacked;
  bool ok = unpackBeside(copy, unpacked);
  c.check("Unpack to Folder: a folder project beside it, under its name",
          ok && samePath(unpacked.path, scratch + "/Platformer") && isFolderProject(unpacked.path),
          ok ? unpacked.path : unpacked.error);
  std::vector<PackageFile> first;
  PackageResult folderRead;
  readFolderProject(scratch + "/Platformer", first, folderRead);
  std::string difference = compareFileLists(sample, first);
  // The comparison shows what is on disk, and the count shows that the unpacker's own report
  // agrees with it.
  c.check("the folder holds exactly its files, byte for byte",
          difference.empty() && size_t(unpacked.fileCount) == sample.size(), difference);
  c.check("nothing left half-made beside it", !hasUnpackingLeftovers(scratch));

  PackageResult packaged;
  ok = packageBeside(scratch + "/Platformer", packaged);
  // The copy made at the start still holds the name Platformer.kelto, so the new package has to
  // get the suffix " 2".
  c.check("Package as .kelto: a .kelto beside the folder, a free name (Platformer.kelto is taken)",
          ok && samePath(packaged.path, scratch + "/Platformer 2.kelto"), ok ? packaged.path : packaged.error);
  std::vector<uint8_t> packageBytes;
  std::vector<PackageFile> packageFiles;
  PackageResult packageRead;
  readWholeFile(scratch + "/Platformer 2.kelto", packageBytes);
  klu::game::readPackageFiles(packageBytes, packageFiles, packageRead);
  difference = compareFileLists(sample, packageFiles);
  c.check("its files are the sample's, byte for byte", difference.empty(), difference);
  const std::string walk = packageContainerWalk(packageBytes);
  // The walk must return exactly the entry count as text, such as "12 entries" for twelve files;
  // any other text fails the check and is printed as its detail.
  c.check("its container is Package's: stored, 1980-01-01 00:00, names in byte order, no extra field",
          walk == std::to_string(sample.size()) + " entries", walk);
  // The files are equal but the archives are not, because the copy is compressed and Package
  // stores its entries. This keeps the later byte comparisons from being met by an archive that
  // was merely passed along.
  c.check("(the sample's own container was another: rewritten once, by the first Package)",
          packageBytes != sampleBytes,
          std::to_string(sampleBytes.size()) + " bytes, then " + std::to_string(packageBytes.size()));

  PackageResult again;
  // The folder takes its name from the archive, so this lands in "Platformer 2" and leaves the
  // first folder intact for the comparison.
  ok = unpackBeside(scratch + "/Platformer 2.kelto", again);
  std::vector<PackageFile> second;
  PackageResult secondRead;
  readFolderProject(scratch + "/Platformer 2", second, secondRead);
  difference = compareFileLists(first, second);
  c.check("that .kelto unpacked is the first folder again, file for file, byte for byte", ok && difference.empty(),
          ok ? difference : again.error);
  std::vector<uint8_t> repackaged;
  PackageResult made;
  makePackage(scratch + "/Platformer 2", repackaged, made);
  // Two failed steps would leave two empty vectors, which are equal, so the result must also hold
  // something.
  c.check("and packaged again, the same .kelto byte for byte", !repackaged.empty() && repackaged == packageBytes,
          std::to_string(repackaged.size()) + " and " + std::to_string(packageBytes.size()) + " bytes");

  // Gives every top-level file a different date while its contents stay the same. A packager that
  // wrote file times into the archive would then produce other bytes than before.
  for (const FolderEntry& e : listFolder(scratch + "/Platformer"))
    if (!e.isFolder) setFileTimes(scratch + "/Platformer/" + e.name, kSummer2001);
  std::vector<uint8_t> dated;
  PackageResult datedResult;
  makePackage(scratch + "/Platformer", dated, datedResult);
  c.check("the files' dates moved to 2001: still the same bytes", dated == packageBytes);
}

// Runs the three groups in order on one scratch folder and one set of counters. It returns 1 for a
// refused folder or a missing sample, and otherwise the exit code of the checks.
int runUnpackSelfTest(const std::string& given, FILE* out) {
  startDeadline(out, 120000, "--selftest-unpack");
  std::string folder;
  // The folder has to be accepted before anything is deleted, since removeTree below clears the
  // work folder inside it.
  if (!guardedTestFolder(given, out, &folder)) return 1;
  const std::string scratch = folder + "/work";
  // Starts from nothing because several checks depend on names being free: a "Platformer 2.kelto"
  // from an earlier run would push the new package to another name.
  removeTree(scratch);
  const std::string resources = resourcesFolder();
  Checks c;
  c.out = out;
  bool stop = false;
  unpackRoundTrip(c, scratch, resources, &stop);
  // Without the sample the run ends here, before the other groups and without the summary line.
  if (stop) return 1;
  unpackOriginAndLeftOut(c, scratch, resources);
  unpackRefusals(c, scratch, resources);
  std::fprintf(out, "%s: %d failure%s\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.failures == 1 ? "" : "s");
  std::fflush(out);
  return c.exitCode();
}

// The scratch folder is the argument at index 2, so the call must carry at least three.
int runUnpackSelfTestEntry(const ModeCall& call) { return runUnpackSelfTest(call.argv[2], call.out); }

}  // namespace klshell
