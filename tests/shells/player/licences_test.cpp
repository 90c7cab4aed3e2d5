// The licences notice that builds carry, checked against the libraries the
// desktop player links and the ones that travel beside it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "project/export/export_job.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"

namespace klshell {
namespace {

std::string buildFolder() {
  const std::string program = test::keltoProgram();
  return program.substr(0, program.find_last_of('/'));
}

// Reads the dynamic section that objdump -p prints, where a line such as "NEEDED libc.so.6" gives
// one name. These are the direct needs of this one binary, not the needs of its libraries.
std::vector<std::string> neededLibraries(const std::string& binary) {
  const test::ChildResult r = test::runChild({"/usr/bin/objdump", "-p", binary});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> names;
  std::istringstream lines(r.out);
  std::string word, name;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    if (words >> word >> name && word == "NEEDED") names.push_back(name);
  }
  return names;
}

// The Debian package that holds the system's copy of a library.
std::string packageOf(const std::string& soname) {
  // dpkg knows a file by the path its package installed it under, which may be with or without
  // /usr, so the same name is tried in several folders.
  for (const char* folder : {"/lib/x86_64-linux-gnu/", "/usr/lib/x86_64-linux-gnu/", "/lib64/"}) {
    const std::string path = folder + soname;
    const test::ChildResult r = test::runChild({"/usr/bin/dpkg", "-S", path});
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t split = line.find(": ");
      // A line reads like "libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6". The path follows the
      // first colon with a blank, and the name ends at the first colon of all, which drops the
      // architecture and gives libc6.
      if (split != std::string::npos && line.substr(split + 2) == path) return line.substr(0, line.find(':'));
    }
  }
  return "";
}

TEST(BuildLicences, NameEveryLibraryThePlayerCarriesWithItsCopyright) {
  const std::string player = buildFolder() + "/runtimes/Linux/KeltoPlayer";
  const std::string notice = test::readText(buildFolder() + "/resources/export-licenses.txt");
  ASSERT_FALSE(notice.empty());
  std::vector<std::string> libraries = neededLibraries(player);
  ASSERT_FALSE(libraries.empty());
  for (const klu::RuntimeFile& file : klu::runtimeFiles(klu::kExportDesktop)) {
    if (!file.entry) continue;
    // What travels beside the player must be there, and what it links is named too.
    const std::string copy = buildFolder() + "/runtimes/" + file.need;
    ASSERT_TRUE(pathExists(copy)) << copy;
    for (const std::string& name : neededLibraries(copy)) libraries.push_back(name);
  }
  std::set<std::string> checked;
  for (const std::string& soname : libraries) {
    // The dynamic loader is left out, and a library needed by several binaries is checked once, as
    // insert reports false for a name already in the set.
    if (soname.find("ld-linux") != std::string::npos || !checked.insert(soname).second) continue;
    SCOPED_TRACE(soname);
    const std::string package = packageOf(soname);
    ASSERT_FALSE(package.empty());
    const std::string header = "Package: " + package + "\n";
    // The line end belongs to the header, so a package whose name merely begins the same way
    // doesn't match.
    const size_t at = notice.find(header);
    ASSERT_NE(at, std::string::npos) << package << " is not in the notice";
    // The section holds the package's own copyright file.
    const std::string copyright = test::readText("/usr/share/doc/" + package + "/copyright");
    ASSERT_FALSE(copyright.empty());
    const std::string firstLine = copyright.substr(0, copyright.find('\n'));
    EXPECT_NE(notice.find(firstLine, at), std::string::npos) << package;
  }
}

// The player computes with musl's maths functions, compiled in from
// emscripten's sources: the notice names them with their licence.
TEST(BuildLicences, TheMathsCompiledIntoThePlayerIsNamedWithItsLicence) {
  const std::string notice = test::readText(buildFolder() + "/resources/export-licenses.txt");
  const size_t at = notice.find("Package: emscripten\n");
  ASSERT_NE(at, std::string::npos);
  // Each search starts from an earlier find, so a "Carried: " line of a section further up can't
  // be taken for this one.
  const size_t carried = notice.find("Carried: ", at);
  ASSERT_NE(carried, std::string::npos);
  const std::string line = notice.substr(carried, notice.find('\n', carried) - carried);
  EXPECT_NE(line.find("musl's maths functions"), std::string::npos) << line;
  EXPECT_NE(line.find("desktop player"), std::string::npos) << line;
  const size_t musl = notice.find("system/lib/libc/musl/*", at);
  ASSERT_NE(musl, std::string::npos);
  EXPECT_NE(notice.find("License: Expat", musl), std::string::npos);
}

TEST(BuildLicences, TheLibrariesBesideThePlayerAreTheOnesTheBuildNames) {
  std::set<std::string> beside, named;
  const test::ChildResult ls = test::runChild({"/bin/ls", buildFolder() + "/runtimes/Linux"});
  std::istringstream lines(ls.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find(".so") != std::string::npos) beside.insert("Linux/" + line);
  for (const klu::RuntimeFile& file : klu::runtimeFiles(klu::kExportDesktop))
    if (file.entry) named.insert(file.need);
  // Comparing whole sets catches both a library lying there that the export doesn't name and a
  // named one that is absent. The folder prefix was added above because need is relative to the
  // runtimes folder.
  EXPECT_EQ(beside, named);
}

}  // namespace
}  // namespace klshell
