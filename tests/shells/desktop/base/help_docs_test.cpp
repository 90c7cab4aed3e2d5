// The help folder reaches the core's store with paths relative to it, and
// links leave the program only with a web or mail scheme.
#include "shells/desktop/base/help_docs.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"
#include "ui/c_interface/workspace/klu_help.h"
#include "ui/help/doc_store.h"

namespace klshell {
namespace {

using klu::help::DocStore;

// Makes one level only, so parents must be made before their subfolders.
void makeFolder(const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path; }

// The text "<missing>" keeps a file the store doesn't have apart from one stored empty.
std::string storedText(const std::string& path) {
  const klu::help::HelpBytes* bytes = DocStore::shared().fileBytes(path);
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

TEST(HelpDocs, HandsOverTheFilesBelowTheFolderButDotNames) {
  klu::testing::TempDir dir;
  makeFolder(dir.path() + "/en");
  makeFolder(dir.path() + "/en/guides");
  makeFolder(dir.path() + "/.cache");
  dir.write("help-toc.json", "[]");
  dir.write(".hidden", "x");
  dir.write("en/index.md", "# Index\n");
  dir.write("en/guides/empty.md", "");
  dir.write(".cache/page.md", "# Cached\n");

  klu_help_clear();
  // Put in before the load to show that a load from a real folder replaces what the store held.
  klu_help_add_file("stale.md", reinterpret_cast<const uint8_t*>("old"), 3);
  // The three are help-toc.json, en/index.md and the empty guide; .hidden and everything below
  // .cache are left out. The language becomes "fr" although the folder has no such subfolder.
  EXPECT_EQ(loadHelpDocs(dir.path(), "fr"), 3);
  EXPECT_EQ(klu_help_file_count(), 3);
  EXPECT_EQ(DocStore::shared().language(), "fr");
  EXPECT_EQ(storedText("help-toc.json"), "[]");
  EXPECT_EQ(storedText("en/index.md"), "# Index\n");
  EXPECT_EQ(storedText("en/guides/empty.md"), "");  // an empty file is a file
  EXPECT_EQ(storedText("stale.md"), "<missing>");
  EXPECT_EQ(storedText(".hidden"), "<missing>");
  EXPECT_EQ(storedText(".cache/page.md"), "<missing>");
}

TEST(HelpDocs, AMissingFolderSetsTheLanguageAndKeepsTheFiles) {
  klu_help_clear();
  klu_help_add_file("en/kept.md", reinterpret_cast<const uint8_t*>("# Kept\n"), 7);
  klu::testing::TempDir dir;
  const std::string file = dir.write("not-a-folder", "x");
  struct Case {
    std::string folder;
    const char* language;
    const char* expected;
  };
  // No folder given, a folder that doesn't exist, and a path that is a file. A null or empty
  // language falls back to "en".
  for (const Case& c : {Case{"", nullptr, "en"}, Case{dir.path() + "/gone", "de", "de"}, Case{file, "", "en"}}) {
    // Set to a language no case expects, so that a match below can come only from the call.
    klu_help_set_language("ja");
    EXPECT_EQ(loadHelpDocs(c.folder, c.language), 0) << c.folder;
    EXPECT_EQ(DocStore::shared().language(), c.expected) << c.folder;
    EXPECT_EQ(klu_help_file_count(), 1) << c.folder;
  }
}

TEST(HelpDocs, AddsASubfolderUnderItsRelativePath) {
  klu::testing::TempDir dir;
  makeFolder(dir.path() + "/de");
  makeFolder(dir.path() + "/de/docs");
  dir.write("de/docs/a.md", "a");
  dir.write("de/b.md", "b");
  dir.write("top.md", "top");
  klu_help_clear();
  // Walks the one subfolder and its folders, keeping the "de/" in front of the stored paths;
  // top.md lies outside it. The call adds to the store without clearing it, so the test clears
  // first.
  EXPECT_EQ(addHelpFiles(dir.path(), "de"), 2);
  EXPECT_EQ(storedText("de/docs/a.md"), "a");
  EXPECT_EQ(storedText("de/b.md"), "b");
  EXPECT_EQ(storedText("top.md"), "<missing>");
  EXPECT_EQ(addHelpFiles(dir.path(), "nowhere"), 0);
}

struct Opened {
  std::vector<std::string> urls;
};

// The link is copied into a string, so the pointer needn't outlive the call.
void recordLink(void* user, const char* url) { static_cast<Opened*>(user)->urls.push_back(url); }

TEST(HelpDocs, OnlyWebAndMailLinksReachTheOpener) {
  Opened opened;
  setLinkOpener(recordLink, &opened);
  // The scheme counts in upper or lower case. Web links need both slashes, so "https:/one-slash"
  // is refused, while a mail link needs none.
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://example.org/a", true}, {"HTTPS://EXAMPLE.ORG", true}, {"http://example.org", true},
      {"MailTo:someone@example.org", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"ftp://example.org", false},    {"https:/one-slash", false},   {"", false},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    EXPECT_EQ(openLink(c.url), c.accepted) << c.url;
    if (c.accepted) expected.push_back(c.url);
  }
  EXPECT_FALSE(openLink(nullptr));
  EXPECT_EQ(opened.urls, expected);
  // The opener points at a local of this test, so it is taken out before that goes.
  setLinkOpener(nullptr, nullptr);
}

}  // namespace
}  // namespace klshell
