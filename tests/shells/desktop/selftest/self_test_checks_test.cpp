// The self-tests' check lines and counting, the sibling and JSON key-path
// helpers, the scratch-folder guard and emptying.
#include "shells/desktop/selftest/self_test_checks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "shells/desktop/selftest/self_test_driving.h"
#include "shells/desktop/session/session_project.h"
#include "tests/shells/desktop/session/shipped_session.h"
#include "tests/shells/test_support/child_process.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// What the record printed into a stream of its own.
struct Printed {
  // Members are initialised in the order they are declared, so `text` and `size` must stay above
  // `out`, whose initialiser hands their addresses to `open_memstream`. The library updates both
  // through those addresses, so a Printed must not be copied or moved while its stream is open.
  char* text = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&text, &size);
  // The buffer comes from the C library's allocator, so it is released with `free`, and only after
  // `take` has closed the stream.
  ~Printed() { std::free(text); }
  // The flush comes first because `text` and `size` are current only after a flush or a close.
  // Call it once, after the last check: it closes the stream that the Checks record still prints
  // to.
  std::string take() {
    std::fflush(out);
    std::string s(text, size);
    std::fclose(out);
    out = nullptr;
    return s;
  }
};

// An empty detail leaves out the colon as well, and a detail is printed for passed checks too, not
// just for failed ones. One failure among three checks is enough for exit code 1.
TEST(SelfTestChecks, LinesLineUpAndOnlyFailuresCount) {
  Printed p;
  Checks checks{p.out};
  checks.check("opened", true, "");
  checks.check("saved", false, "disk full");
  checks.check("the copy", true, "/t/out.kelto");
  EXPECT_EQ(p.take(), "ok   opened\nFAIL saved: disk full\nok   the copy: /t/out.kelto\n");
  EXPECT_EQ(checks.failures, 1);
  EXPECT_EQ(checks.count, 3);
  EXPECT_EQ(checks.exitCode(), 1);
}

// The detail can be left out. Nothing reads the text here; `take` is called to close the stream.
TEST(SelfTestChecks, NoFailureExitsWithZero) {
  Printed p;
  Checks checks{p.out};
  checks.check("a", true);
  EXPECT_EQ(checks.exitCode(), 0);
  p.take();
}

// The extension is cut at the last dot of the last path component. In "/t.d/out" the dot belongs
// to the folder, so the suffix is simply appended; "a.b.kelto" loses only ".kelto"; and in
// "/t/.kelto" the leading dot counts as an extension, which leaves "/t/-x".
TEST(SelfTestChecks, SiblingPathReplacesOnlyAFileExtension) {
  struct Case {
    const char* path;
    const char* suffix;
    const char* want;
  } cases[] = {
      {"/t/out.kelto", "-pixel.kelto", "/t/out-pixel.kelto"},
      {"/t.d/out", "-nav.kelto", "/t.d/out-nav.kelto"},
      {"out", "-nav.kelto", "out-nav.kelto"},
      {"a.b.kelto", "-x", "a.b-x"},
      {"/t/.kelto", "-x", "/t/-x"},
  };
  for (const Case& c : cases) EXPECT_EQ(siblingPath(c.path, c.suffix), c.want) << c.path;
}

// Array items share one "[]" step without an index, so the two items of "list" merge into one set
// of keys. The key "z" is listed although its array is empty.
TEST(SelfTestChecks, KeyPathsWalkObjectsAndArrays) {
  std::set<std::string> paths;
  bool parsed = false;
  jsonKeyPaths(paths, R"({"a":{"b":1},"list":[{"name":"x"},{"name":"y","z":[]}]})", parsed);
  EXPECT_TRUE(parsed);
  EXPECT_EQ(paths, (std::set<std::string>{"a", "a.b", "list", "list[].name", "list[].z"}));

  // `paths` still holds the keys of the first call, so this shows that a failed parse clears the
  // set instead of leaving old keys in it.
  jsonKeyPaths(paths, "not json", parsed);
  EXPECT_FALSE(parsed);
  EXPECT_TRUE(paths.empty());
  // Valid JSON without any object key counts as parsed. `parsed` is what tells it from bad input,
  // since the set is empty in both cases.
  for (const char* text : {"[]", " 5 "}) {
    jsonKeyPaths(paths, text, parsed);
    EXPECT_TRUE(parsed) << text;
    EXPECT_TRUE(paths.empty()) << text;
  }
}

// Keys of the first set that the second lacks are listed in byte order, where capitals sort before
// small letters: Z comes before b. A key found only in the second set is not reported, as the last
// case shows.
TEST(SelfTestChecks, MissingKeysInByteOrder) {
  const std::set<std::string> before{"b", "a", "grid.w", "Z"};
  EXPECT_EQ(missingKeys(before, {"a"}), "Z, b, grid.w");
  EXPECT_EQ(missingKeys(before, before), "");
  EXPECT_EQ(missingKeys({}, {"a"}), "");
}

// A bare name gives "." and a file at the root gives "/", so the result is never empty in these
// cases and can be used as a folder.
TEST(SelfTestChecks, FolderOfAPath) {
  EXPECT_EQ(folderOfPath("/t/out.kelto"), "/t");
  EXPECT_EQ(folderOfPath("out.kelto"), ".");
  EXPECT_EQ(folderOfPath("/out.kelto"), "/");
}

// The person's projects folder for the guard, restored after.
class LibraryEnv {
 public:
  // The old value is copied into a string, because the pointer `getenv` returns may not outlive
  // the `setenv` below. `had_` tells a variable that was set but empty from one that was not set.
  explicit LibraryEnv(const std::string& folder) {
    if (const char* old = std::getenv("KELTO_LIBRARY_DIR")) old_ = old, had_ = true;
    setenv("KELTO_LIBRARY_DIR", folder.c_str(), 1);
  }
  // A variable that was not set before is removed again, not left as an empty string, so later
  // tests see the same environment.
  ~LibraryEnv() { had_ ? setenv("KELTO_LIBRARY_DIR", old_.c_str(), 1) : unsetenv("KELTO_LIBRARY_DIR"); }

 private:
  std::string old_;
  bool had_ = false;
};

// The guard compares whole path components. A folder inside the projects folder is refused, and so
// are its parents, because emptying a parent would take the projects with it. Kelto2 merely begins
// with the same letters and is allowed.
TEST(SelfTestFolders, TheProjectsFolderItsInsideAndItsParentsAreRefused) {
  klu::testing::TempDir dir;
  LibraryEnv env(dir.path() + "/Documents/Kelto");
  EXPECT_FALSE(isSafeTestFolder(dir.path() + "/Documents/Kelto"));
  EXPECT_FALSE(isSafeTestFolder(dir.path() + "/Documents/Kelto/"));
  EXPECT_FALSE(isSafeTestFolder(dir.path() + "/Documents/Kelto/sub/deeper"));
  EXPECT_FALSE(isSafeTestFolder(dir.path() + "/Documents"));
  // "Documents/x" does not exist here, so the ".." has to be resolved from the text of the path.
  EXPECT_FALSE(isSafeTestFolder(dir.path() + "/Documents/x/../Kelto"));
  EXPECT_FALSE(isSafeTestFolder("/"));
  EXPECT_TRUE(isSafeTestFolder(dir.path() + "/Documents/Kelto2"));
  EXPECT_TRUE(isSafeTestFolder(dir.path() + "/scratch/home-library"));
  // An empty path names no folder and is refused.
  EXPECT_FALSE(isSafeTestFolder(""));
}

// One tree holds the three hard cases: nested folders, a file without write permission and a link
// that leads out of the tree.
TEST(SelfTestFolders, RemoveTreeEmptiesNestedAndReadOnlyFilesButNotALinksTarget) {
  klu::testing::TempDir dir;
  const std::string top = dir.path() + "/scratch";
  ASSERT_TRUE(ensureFolder(top + "/a/b"));
  dir.write("scratch/a/b/deep.txt", "x");
  const std::string ro = dir.write("scratch/ro.txt", "y");
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  ASSERT_TRUE(ensureFolder(dir.path() + "/outside"));
  const std::string kept = dir.write("outside/keep.txt", "z");
  // If the link were followed, keep.txt outside the tree would be deleted. Only the link itself
  // may go.
  ASSERT_EQ(::symlink((dir.path() + "/outside").c_str(), (top + "/link").c_str()), 0);

  removeTree(top);
  // The top folder stays and only its contents go, so a caller can write into it at once.
  EXPECT_TRUE(isDirectory(top));
  EXPECT_TRUE(listFolder(top).empty());
  EXPECT_TRUE(pathExists(kept));

  // A folder that isn't there yet is made, parents included, so the call ends with an empty folder
  // in both cases.
  const std::string missing = dir.path() + "/new/folder";
  removeTree(missing);
  EXPECT_TRUE(isDirectory(missing));
}

TEST(SelfTestDriving, RecordLinkKeepsLinksInOrder) {
  std::vector<std::string> links;
  recordLink(&links, "https://a/");
  recordLink(&links, "https://b/");
  EXPECT_EQ(links, (std::vector<std::string>{"https://a/", "https://b/"}));
}

// `selfTestClock` is shared by the driving helpers, so a lookup that has no view to ask must not
// move it on.
TEST(SelfTestDriving, FindingInANullViewFindsNothingAndKeepsTheClock) {
  const double before = selfTestClock;
  EXPECT_FALSE(findElementNode(nullptr, "home.new", nullptr, false));
  EXPECT_FALSE(clickElement(nullptr, "home.new", false));
  EXPECT_EQ(selfTestClock, before);
}

std::unique_ptr<ProjectSession> starterSession() { return test::shippedSession("StarterPlatformer.kelto"); }

TEST(SelfTestDriving, FocusPaneReachesEveryPaneAndGivesUpOnOneThatIsNotThere) {
  std::unique_ptr<ProjectSession> session = starterSession();
  ASSERT_NE(session, nullptr);
  tickSession(*session, 1.0);
  // The ids are copied out first, so the loop below holds no references into the session's panes
  // while it changes the focus.
  std::vector<int> ids;
  for (const PaneInfo& pane : session->panes())
    if (pane.shown) ids.push_back(pane.paneId);
  // With two panes or more, the focus has to move at least once; a single pane could pass by
  // already having it.
  ASSERT_GE(ids.size(), 2u);
  for (int id : ids) {
    EXPECT_TRUE(focusPane(*session, id)) << id;
    ASSERT_NE(session->focusedPane(), nullptr);
    EXPECT_EQ(session->focusedPane()->paneId, id);
  }
  EXPECT_FALSE(focusPane(*session, 99999));
}

// The clock is compared with its value before the call, since earlier tests may have moved it. One
// question costs 0.05, even when the element isn't found.
TEST(SelfTestDriving, TheChromeIsAskedOneFrameLaterEachTime) {
  std::unique_ptr<ProjectSession> session = starterSession();
  ASSERT_NE(session, nullptr);
  const double before = selfTestClock;
  EXPECT_FALSE(chromeHasElement(*session, "no.such.element"));
  EXPECT_DOUBLE_EQ(selfTestClock, before + 0.05);
  // The pane is looked up by id, and the text found in it shows that it is the starter's code.
  const PaneInfo* code = shownPane(*session, 1);
  ASSERT_NE(code, nullptr);
  EXPECT_NE(editorText(code->view).find("def update"), std::string::npos);
}

}  // namespace
}  // namespace klshell
