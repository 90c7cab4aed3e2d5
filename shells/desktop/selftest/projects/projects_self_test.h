// The self-tests of a project's two forms on disk, each in a scratch folder
// that may not be the person's projects: `--selftest-unpack` (Unpack to
// Folder and Package as .kelto on real files: the round trip, the starter's
// origin, credits and left-out files, refusals, file names and the library
// listing), `--selftest-folders` (folder projects and Keep as) and
// `--selftest-convert` (a project turned from one form into the other in a
// hidden window).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "project/file_sets/project_file_set.h"
#include "shells/desktop/base/mode_call.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "support/text/text_join.h"

namespace klshell {

using klu::game::PackageFile;
using klu::game::PackageResult;

// Ends the process with exit code 3 after a FAIL line naming the mode when
// the run is still going after `milliseconds`.
void startDeadline(FILE* out, unsigned long milliseconds, const char* mode);
// The mode's folder made absolute; false (and the guard's FAIL line printed)
// for the person's projects folder, anything in it or holding it.
bool guardedTestFolder(const std::string& given, FILE* out, std::string* folder);
// "" when the lists agree, else the first difference: the counts, a name, or a file's bytes.
std::string compareFileLists(const std::vector<PackageFile>& expected, const std::vector<PackageFile>& actual);
// A hidden unpacking folder ("." + name + ".unpacking") stands in the folder.
bool hasUnpackingLeftovers(const std::string& folder);
// The entries deflated at level 6, in order, as another writer than Package makes them.
void makeDeflatedZip(std::vector<uint8_t>& out, const std::vector<std::pair<std::string, std::string>>& entries);
// What Package's container must be: stored, dated 1980-01-01 00:00, no extra
// field, names in byte order, the central directory at once after them.
// "{n} entries", else the first problem.
std::string packageContainerWalk(const std::vector<uint8_t>& bytes);
// The strings joined with ", ".
using klu::joinWithCommas;

// The unpack mode's groups, in their order, on its scratch folder.
void unpackRoundTrip(Checks& c, const std::string& scratch, const std::string& resources, bool* stop);
void unpackOriginAndLeftOut(Checks& c, const std::string& scratch, const std::string& resources);
void unpackRefusals(Checks& c, const std::string& scratch, const std::string& resources);

class HomeLibrary;
// One action of the home on a row, as the person chooses it there (15: Show in File Manager).
void performHomeAction(HomeLibrary* library, int kind, const std::string& path, const std::string& text);
int runConvertSelfTest(const std::string& folder, bool warp, FILE* out);
int runConvertSelfTestEntry(const ModeCall& call);

int runUnpackSelfTest(const std::string& folder, FILE* out);
int runUnpackSelfTestEntry(const ModeCall& call);

}  // namespace klshell
