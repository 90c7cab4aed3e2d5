// The update client's operations over a transport that answers from a
// table: a configuration that cannot update refuses everything, the
// installer's size must be exactly the feed's, only proven bytes are kept
// and started, and only this build's and older installers are removed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shells/desktop/updates/update_client.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/updates/update_fixtures.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using namespace updates;

const test::Seed kSeed(21);

// Answers every fetch with one response, and remembers what was asked.
struct TableTransport : Transport {
  Response answer;
  // The address and byte limit of each fetch in order; an empty list proves that a refusal came
  // before the transport was used.
  std::vector<std::pair<std::string, uint64_t>> asked;
  Response fetch(const std::string& url, uint64_t limit, Progress*) override {
    asked.push_back({url, limit});
    return answer;
  }
};

Response body(const std::string& bytes) {
  Response r;
  r.ok = true;
  r.status = 200;
  r.body = bytes;
  return r;
}

Response failed(const std::string& error) {
  Response r;
  r.error = error;
  return r;
}

// A configuration that can update and an item that fits it: build 2001 runs, 2002 is offered, and
// one seed both signs the installer and gives the configured key. Tests start from these and
// change what they need.
struct UpdateClient : ::testing::Test {
  klu::testing::TempDir dir;
  Config config;
  std::string installer = std::string(3000, 'i');
  Item item;
  void SetUp() override {
    config.feedUrl = "https://updates.example.org/linux/appcast.xml";
    config.publicKey = kSeed.publicKeyText();
    config.build = 2001;
    config.version = "26.8.0";
    config.folder = dir.path() + "/updates";
    item = test::signedItem(kSeed, installer, 2002, "26.9.0", "https://downloads.example.org/Kelto-Setup.run");
  }
  // The file is named for the item's build, not for the last part of its address, so
  // removeOldInstallers can tell from the name alone which ones are old.
  std::string kept() const { return config.folder + "/Kelto-Setup-2002.run"; }
};

TEST_F(UpdateClient, AConfigurationThatCannotUpdateRefusesEveryOperation) {
  Config shortKey = config, plainFeed = config, noFolder = config, off = config;
  // Valid base64 of 31 bytes, so the key's size is the only thing wrong with it.
  shortKey.publicKey = klu::base64Encode(std::string(31, 'k').data(), 31);
  plainFeed.feedUrl = "http://updates.example.org/linux/appcast.xml";
  noFolder.folder.clear();
  off.updatesOff = 1;
  for (const Config& c : {shortKey, plainFeed, noFolder, off}) {
    SCOPED_TRACE(c.feedUrl + " " + c.publicKey);
    TableTransport t;
    t.answer = body(installer);
    EXPECT_FALSE(isConfigured(c));
    const CheckResult checked = checkFeed(c, t, nullptr);
    EXPECT_EQ(checked.kind, kCheckNotHere);
    EXPECT_EQ(checked.message, "this build does not update itself");
    const DownloadResult got = downloadInstaller(c, item, t, nullptr);
    EXPECT_EQ(got.kind, kDownloadRefused);
    EXPECT_EQ(got.message, "this build does not update itself");
    EXPECT_TRUE(t.asked.empty()) << "nothing is fetched";
  }
  // A whole, rightly signed installer is put in place first, so updatesOff is the only reason left
  // to refuse the launch.
  ASSERT_TRUE(ensureFolder(config.folder));
  dir.write("updates/Kelto-Setup-2002.run", installer);
  EXPECT_EQ(launchInstaller(off, item, kept(), nullptr, nullptr), kLaunchRefused);
}

TEST_F(UpdateClient, TheInstallerMustBeExactlyTheFeedsLength) {
  struct Case {
    Response answer;
    int kind;
    std::string message;
  };
  // The size is compared before the signature, so a file one byte short or long is reported by its
  // counts. The transport's error about 3001 bytes becomes a refusal, while the other failure
  // stays a network error with its text kept. The last body has the right 3000 bytes and wrong
  // content, which only the signature shows.
  const Case cases[] = {
      {body(installer.substr(1)), kDownloadRefused, "2999 bytes, the appcast says 3000"},
      {body(installer + "x"), kDownloadRefused, "3001 bytes, the appcast says 3000"},
      {failed("more than 3001 bytes"), kDownloadRefused, "the installer is longer than the appcast says"},
      {failed("no answer (error 7)"), kDownloadNetwork, "no answer (error 7)"},
      {body(std::string(3000, 'j')), kDownloadRefused,
       "the installer's signature does not match: not the file the appcast signed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TableTransport t;
    t.answer = c.answer;
    const DownloadResult got = downloadInstaller(config, item, t, nullptr);
    EXPECT_EQ(got.kind, c.kind);
    EXPECT_EQ(got.message, c.message);
    ASSERT_EQ(t.asked.size(), 1u);
    EXPECT_EQ(t.asked[0].second, 3001u) << "one byte past the length shows a longer file";
    EXPECT_FALSE(pathExists(kept())) << "nothing unproven is written";
  }
}

TEST_F(UpdateClient, AnAddressOrSizeOutOfBoundsIsRefusedBeforeAnyFetch) {
  struct Case {
    const char* url;
    uint64_t length;
    bool fetched;
  };
  const Case cases[] = {
      {"https://downloads.example.org/a.run", uint64_t(1) << 30, true},
      {"https://downloads.example.org/a.run", (uint64_t(1) << 30) + 1, false},
      {"http://downloads.example.org/a.run", 3000, false},
      {"http://127.0.0.1:8080/a.run", 3000, true},
      {"ftp://downloads.example.org/a.run", 3000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Item odd = item;
    odd.url = c.url;
    odd.length = c.length;
    TableTransport t;
    // An error as the answer ends the download right after the fetch, so no body of a gigabyte is
    // needed; the list of fetches alone tells whether the address was accepted.
    t.answer = failed("cancelled");
    const DownloadResult got = downloadInstaller(config, odd, t, nullptr);
    EXPECT_EQ(t.asked.size(), c.fetched ? 1u : 0u);
    if (!c.fetched) {
      EXPECT_EQ(got.message, "the appcast's installer is not an https address of a sensible size");
    }
  }
}

TEST_F(UpdateClient, AProvenInstallerIsKeptForTheUserAloneAndProvenAgainBeforeItStarts) {
  TableTransport t;
  t.answer = body(installer);
  const DownloadResult got = downloadInstaller(config, item, t, nullptr);
  ASSERT_EQ(got.kind, kDownloadVerified) << got.message;
  EXPECT_EQ(got.path, kept());
  EXPECT_EQ(test::readText(kept()), installer);
  struct stat st {};
  ASSERT_EQ(::stat(config.folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(kept().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "not executable until it is started";
  // Changed or cut short on disk: refused, never started.
  for (const std::string& changed : {installer.substr(0, 2999), std::string(2999, 'i') + "j"}) {
    // The first is one byte short. The second keeps all 3000 bytes and changes the last, so its
    // size is right and the signature has to catch it: the launch cannot rely on the proof made at
    // download.
    dir.write("updates/Kelto-Setup-2002.run", changed);
    std::string commandLine;
    // Starts at 0 so that the -1 below shows the refusal wrote it. The command line is filled in
    // as well, though nothing starts.
    int pid = 0;
    EXPECT_EQ(launchInstaller(config, item, kept(), &commandLine, &pid), kLaunchRefused);
    EXPECT_EQ(pid, -1);
    EXPECT_EQ(commandLine, "\"" + kept() + "\" --update");
  }
}

TEST_F(UpdateClient, OnlyThisBuildsAndOlderInstallersAreRemoved) {
  ASSERT_TRUE(ensureFolder(config.folder));
  // The digits are read as a number, so 0002001 is 2001, the running build itself.
  const char* removed[] = {"Kelto-Setup-2001.run", "Kelto-Setup-17.run", "Kelto-Setup-0002001.run"};
  // The name must match exactly, case included, with at least one digit and nothing else between
  // the dash and the ending.
  const char* stays[] = {"Kelto-Setup-2002.run", "Kelto-Setup-2001.RUN", "Kelto-Setup-2001a.run",
                        "Kelto-Setup-.run",     "Kelto-Setup-2001.run.txt", "Kelto-Setup-1234567890123456789.run",
                        "kelto-setup-2000.run", "notes.txt"};
  for (const char* name : removed) dir.write(std::string("updates/") + name, "x");
  for (const char* name : stays) dir.write(std::string("updates/") + name, "x");
  // A folder named like an older installer is left alone and is not counted in the 3.
  ASSERT_TRUE(ensureFolder(config.folder + "/Kelto-Setup-2000.run"));
  EXPECT_EQ(removeOldInstallers(config), 3u);
  for (const char* name : removed) EXPECT_FALSE(pathExists(config.folder + "/" + name)) << name;
  for (const char* name : stays) EXPECT_TRUE(pathExists(config.folder + "/" + name)) << name;
  EXPECT_TRUE(isDirectory(config.folder + "/Kelto-Setup-2000.run"));
  Config none = config;
  none.folder.clear();
  EXPECT_EQ(removeOldInstallers(none), 0u);
}

}  // namespace
}  // namespace klshell
