// Packs downloaded from a catalogue served on this machine: a delivered pack
// is checked, installed and kept in the packs folder, every failure ends as
// a code and a failed state with nothing half kept, the catalogue is kept
// only when the registry took it, and the folder's packs come back at start.
#include "shells/desktop/packs/pack_downloads.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <thread>

#include "project/packs/pack_registry.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/tcp_loopback.h"
#include "support/sha256.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/test_support/loopback_http.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

using test::LoopbackHttp;
using test::replyOf;

std::string textOf(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) ? textOf(bytes) : "<none>";
}

struct ServedPack {
  std::string id, manifest, archive;
};

// The id is the only thing that varies: it is the text of the one archive member and a field of
// the manifest. Packs with different ids therefore differ in content, which lets the archive of
// "other" stand in as a wrong delivery for "forest".
ServedPack makePack(const std::string& id) {
  const std::vector<uint8_t> zip =
      klu::writeStoredZip({{"tree.txt", std::vector<uint8_t>(id.begin(), id.end())}}, 1700000000);
  return {id, R"({"id":")" + id + R"(","title":"Forest","license":"CC0"})", textOf(zip)};
}

std::string catalogueFor(const std::string& base, const std::vector<ServedPack>& packs) {
  std::string entries;
  for (const ServedPack& p : packs) {
    if (!entries.empty()) entries += ",";
    entries += R"({"id":")" + p.id + R"(","path":")" + p.id + R"(.keltopack","manifest":")" + p.id +
               R"(.json","size":)" + std::to_string(p.archive.size()) +
               R"(,"manifestSize":)" + std::to_string(p.manifest.size()) + R"(,"sha256":")" +
               klu::sha256Hex(p.archive.data(), p.archive.size()) + R"(","manifestSha256":")" +
               klu::sha256Hex(p.manifest.data(), p.manifest.size()) + R"("})";
  }
  return R"({"base":")" + base + R"(","packs":[)" + entries + "]}";
}

class PackDownloadsTest : public ::testing::Test {
 protected:
  // The registry outlives a single test, so the packs, the base override and the last catalogue's
  // base and text are all emptied here. A base left behind would let a test reach a server that is
  // already gone.
  void SetUp() override {
    klu_packs_clear();
    klu_packs_set_base("");
    klu::packs::registry().catalogueBase.clear();
    klu::packs::registry().catalogueText.clear();
    // The folder is only named here, not created. A delivery has to make it, and a test that puts
    // files there beforehand calls ensureFolder itself.
    folder = dir.path() + "/Packs";
    setPacksFolder(folder);
    ASSERT_TRUE(server.ok());
  }
  void TearDown() override { klu_packs_clear(); }

  // Serves the pack and lists it for download.
  void offer(const ServedPack& p) {
    server.set("/" + p.id + ".json", replyOf(200, p.manifest));
    server.set("/" + p.id + ".keltopack", replyOf(200, p.archive));
    const std::string catalogue = catalogueFor(server.base(), {p});
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // start.
    ASSERT_EQ(klu_packs_set_catalogue(catalogue.data(), int(catalogue.size())), 1);
  }

  // Takes finished work until nothing is under way; every id installed.
  static std::vector<std::string> settle(PackDownloads& d) {
    std::vector<std::string> all;
    // Waits at most 800 times 25 ms, about 20 seconds. Running out is not reported here: the
    // caller gets what was collected so far and its own expectations fail. Work is taken before
    // busy() is asked, so the last results are not left behind.
    for (int round = 0; round < 800; ++round) {
      const std::vector<std::string> got = d.takeFinished();
      all.insert(all.end(), got.begin(), got.end());
      if (!d.busy()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return all;
  }

  klu::testing::TempDir dir;
  std::string folder;
  LoopbackHttp server;
};

TEST_F(PackDownloadsTest, ADeliveredPackIsInstalledKeptAndFoundAgain) {
  const ServedPack forest = makePack("forest");
  offer(forest);
  // Atomic so that the callback may count from a thread other than the test's, and declared before
  // the downloads so that it outlives them.
  std::atomic<int> wakes{0};
  PackDownloads d([&] { ++wakes; });
  ASSERT_TRUE(d.start("forest"));
  // The states used in these tests are 1 installed, 2 listed but not on the device, 3 under way
  // and 4 failed.
  EXPECT_EQ(klu_packs_state("forest"), 3);
  // One download per pack at a time, finished or not, until it is taken.
  EXPECT_FALSE(d.start("forest"));
  // -1 means no result yet; the code appears once takeFinished has taken the work.
  EXPECT_EQ(d.resultOf("forest"), -1);

  EXPECT_EQ(settle(d), std::vector<std::string>{"forest"});
  // Only a lower bound, as the number of wakes is not part of what is promised.
  EXPECT_GE(wakes.load(), 1);
  EXPECT_EQ(d.resultOf("forest"), kPackInstalled);
  EXPECT_EQ(klu_packs_state("forest"), 1);
  EXPECT_EQ(fileText(folder + "/forest.keltopack"), forest.archive);
  EXPECT_EQ(fileText(folder + "/forest.json"), forest.manifest);
  std::vector<uint8_t> read;
  ASSERT_TRUE(readDownloadedPack("forest", read));
  EXPECT_EQ(textOf(read), forest.archive);
  EXPECT_FALSE(readDownloadedPack("missing", read));
  // Joined to the folder, this id would lead back to the archive just kept, so the file does exist
  // and only a check of the id itself can refuse it.
  EXPECT_FALSE(readDownloadedPack("../Packs/forest", read));
  // The manifest is asked for first.
  const std::vector<std::string> asked = server.requested();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "/forest.json");
  EXPECT_EQ(asked[1], "/forest.keltopack");
  // Taken once: a later call returns nothing new.
  EXPECT_TRUE(d.takeFinished().empty());
}

TEST_F(PackDownloadsTest, PacksTheCatalogueDoesNotOfferDoNotStart) {
  PackDownloads d(nullptr);
  EXPECT_FALSE(d.start("forest"));
  const ServedPack forest = makePack("forest");
  offer(forest);
  // The catalogue now lists forest alone, so an unknown id is refused even with a server at hand.
  EXPECT_FALSE(d.start("desert"));
  EXPECT_FALSE(d.busy());
  EXPECT_TRUE(server.requested().empty());
}

TEST_F(PackDownloadsTest, EveryFailureEndsAsACodeWithNothingHalfKept) {
  struct Case {
    const char* name;
    // Changes the served replies, the folder path, or neither, after the catalogue was written
    // from the good bytes.
    std::function<void(LoopbackHttp&, std::string& folder)> spoil;
    int code;
    // False where the manifest already fails: the archive must then not be requested at all.
    bool archiveAsked;
  };
  const Case cases[] = {
      {"the manifest is not there",
       [](LoopbackHttp& s, std::string&) { s.set("/forest.json", replyOf(404, "gone")); }, kPackNoAnswer, false},
      {"the archive is not there",
       [](LoopbackHttp& s, std::string&) { s.set("/forest.keltopack", replyOf(503, "")); }, kPackNoAnswer, true},
      {"the archive is another one",
       [](LoopbackHttp& s, std::string&) { s.set("/forest.keltopack", replyOf(200, makePack("other").archive)); },
       kPackDamaged, true},
      {"the archive is longer than listed",
       [](LoopbackHttp& s, std::string&) { s.set("/forest.keltopack", replyOf(200, makePack("forest").archive + "x")); },
       kPackDamaged, true},
      {"no packs folder", [](LoopbackHttp&, std::string& f) { f.clear(); }, kPackNotSaved, true},
      {"the folder is a file",
       [](LoopbackHttp&, std::string& f) { ASSERT_TRUE(writeFileSafely(f, "x", 1, nullptr)); },
       kPackNotSaved, true},
  };
  // Each case gets its own server and folder, so request counts start at zero and no file of an
  // earlier case can hide or fake a leftover.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    klu_packs_clear();
    LoopbackHttp served;
    ASSERT_TRUE(served.ok());
    const ServedPack forest = makePack("forest");
    served.set("/forest.json", replyOf(200, forest.manifest));
    served.set("/forest.keltopack", replyOf(200, forest.archive));
    const std::string catalogue = catalogueFor(served.base(), {forest});
    ASSERT_EQ(klu_packs_set_catalogue(catalogue.data(), int(catalogue.size())), 1);
    klu::testing::TempDir own;
    std::string packs = own.path() + "/Packs";
    // Must come after the catalogue is set, so that a changed archive disagrees with the listed
    // size or digest, and before setPacksFolder, so that a cleared path takes effect.
    c.spoil(served, packs);
    setPacksFolder(packs);

    PackDownloads d(nullptr);
    ASSERT_TRUE(d.start("forest"));
    // Only installed ids are returned, so a failed download ends with an empty list and has to be
    // read from its code.
    EXPECT_TRUE(settle(d).empty());
    EXPECT_EQ(d.resultOf("forest"), c.code);
    EXPECT_EQ(klu_packs_state("forest"), 4);
    EXPECT_EQ(klu_packs_failure("forest"), c.code);
    EXPECT_EQ(served.count("/forest.keltopack"), c.archiveAsked ? 1 : 0);
    EXPECT_FALSE(pathExists(packs + "/forest.keltopack"));
    EXPECT_FALSE(pathExists(packs + "/forest.json"));
    std::vector<uint8_t> read;
    EXPECT_FALSE(readDownloadedPack("forest", read));
  }
}

TEST_F(PackDownloadsTest, NoServerIsOfflineAndASecondTryCounts) {
  int error = 0;
  const int fd = tcpSocket(&error);
  uint16_t deadPort = 0;
  // Port 0 lets the system pick a free one. Closing the socket leaves a port number nobody listens
  // on, so connecting to it fails at once.
  ASSERT_TRUE(tcpBindLoopback(fd, 0, &deadPort, &error));
  tcpClose(fd);
  const ServedPack forest = makePack("forest");
  offer(forest);
  // The override wins over the base in the catalogue, which still names the live server.
  ASSERT_EQ(klu_packs_set_base(("http://127.0.0.1:" + std::to_string(deadPort) + "/").c_str()), 1);
  PackDownloads d(nullptr);
  ASSERT_TRUE(d.start("forest"));
  settle(d);
  EXPECT_EQ(d.resultOf("forest"), kPackOffline);
  // The same code as kPackOffline, seen through the C interface as a plain number.
  EXPECT_EQ(klu_packs_failure("forest"), 1);

  // An override to another machine over plain http is refused and changes nothing.
  EXPECT_EQ(klu_packs_set_base("http://packs.example.org/"), 0);
  EXPECT_EQ(std::string(klu_packs_base_url()), "http://127.0.0.1:" + std::to_string(deadPort) + "/");
  // Emptying the override brings the catalogue's own base back, so the second try reaches the live
  // server. A failed pack may be started again without clearing anything.
  ASSERT_EQ(klu_packs_set_base(""), 1);
  ASSERT_TRUE(d.start("forest"));
  EXPECT_EQ(settle(d), std::vector<std::string>{"forest"});
  EXPECT_EQ(d.resultOf("forest"), kPackInstalled);
}

TEST_F(PackDownloadsTest, ProgressReachesTheRegistryAndClosingGivesUpAHangingDownload) {
  const ServedPack forest = makePack("forest");
  offer(forest);
  test::HttpReply hanging = replyOf(200, forest.archive);
  // The server sends 40 bytes of the archive and then falls silent, which gives the progress
  // checks an exact number to wait for.
  hanging.hangAfter = 40;
  server.set("/forest.keltopack", hanging);
  // Taken outside the block, so the time includes the destructor that gives up the download.
  const auto started = std::chrono::steady_clock::now();
  {
    PackDownloads d(nullptr);
    ASSERT_TRUE(d.start("forest"));
    const klu::packs::Pack* pack = klu::packs::findPack("forest");
    ASSERT_NE(pack, nullptr);
    for (int round = 0; round < 400 && pack->bytesDone < 40; ++round) {
      // Progress reaches the registry through this call, so waiting without it would leave
      // bytesDone unchanged. The loop ends after about 10 seconds at the latest.
      d.takeFinished();
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    EXPECT_EQ(pack->bytesDone, 40u);
    EXPECT_EQ(pack->bytesTotal, forest.archive.size());
    EXPECT_EQ(klu_packs_state("forest"), 3);
    EXPECT_TRUE(d.busy());
  }
  // Far below the thirty seconds a silent answer would take.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_FALSE(pathExists(folder + "/forest.keltopack"));
}

TEST_F(PackDownloadsTest, AFetchedCatalogueIsKeptOnlyWhenTheRegistryTakesIt) {
  const ServedPack forest = makePack("forest");
  const std::string good = catalogueFor(server.base(), {forest});
  server.set("/Packs.json", replyOf(200, good));
  // No catalogue has been taken yet, so the override is the only source of a base.
  ASSERT_EQ(klu_packs_set_base(server.base().c_str()), 1);
  PackDownloads d(nullptr);
  EXPECT_EQ(d.catalogueState(), -1);
  ASSERT_TRUE(d.refreshCatalogue(true));
  EXPECT_FALSE(d.refreshCatalogue(true));  // one at a time
  settle(d);
  EXPECT_EQ(d.catalogueState(), 1);
  EXPECT_EQ(klu_packs_state("forest"), 2);
  EXPECT_EQ(fileText(folder + "/Packs.json"), good);
  // Unforced, five minutes have not passed since this process fetched.
  EXPECT_FALSE(d.refreshCatalogue(false));
  EXPECT_EQ(server.count("/Packs.json"), 1);

  struct Case {
    const char* name;
    test::HttpReply reply;
    // 64 bits wide, so that 0x80000000 | 2 stays the positive 2147483650 and cannot be confused
    // with the -1 of a catalogue never fetched. 0 means fetched but refused by the registry.
    int64_t state;
  };
  const Case cases[] = {
      {"not there", replyOf(404, "no"), int64_t(0x80000000u | 2u)},
      {"not a catalogue", replyOf(200, R"({"packs": 3})"), 0},
      {"too large", replyOf(200, std::string(kMostCatalogueBytes + 1, ' ')), int64_t(0x80000000u | 2u)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.set("/Packs.json", c.reply);
    // Forced, because the recent good fetch would otherwise hold every one of these back.
    ASSERT_TRUE(d.refreshCatalogue(true));
    settle(d);
    EXPECT_EQ(d.catalogueState(), c.state);
    EXPECT_EQ(fileText(folder + "/Packs.json"), good);
    EXPECT_EQ(klu_packs_state("forest"), 2);
  }
  // Without a base there is nothing to fetch.
  ASSERT_EQ(klu_packs_set_base(""), 1);
  // The catalogue taken earlier left its own base in the registry, so emptying the override alone
  // would still leave somewhere to fetch from.
  klu::packs::registry().catalogueBase.clear();
  EXPECT_FALSE(d.refreshCatalogue(true));
}

TEST_F(PackDownloadsTest, AtStartTheFoldersCatalogueAndPacksComeBack) {
  const ServedPack a = makePack("a"), b = makePack("b");
  ASSERT_TRUE(ensureFolder(folder));
  const std::string catalogue = catalogueFor("https://packs.example.org/", {a, b, makePack("c")});
  dir.write("Packs/Packs.json", catalogue);
  for (const ServedPack& p : {a, b}) {
    dir.write("Packs/" + p.id + ".keltopack", p.archive);
    dir.write("Packs/" + p.id + ".json", p.manifest);
  }
  dir.write("Packs/c.json", makePack("c").manifest);  // an archive never arrived
  dir.write("Packs/e.keltopack", a.archive);          // nor did its manifest

  // Only a and b have both files. The count leaves out c, which lacks its archive, and e, which
  // lacks its manifest.
  EXPECT_EQ(registerDownloadedPacks(), 2);
  EXPECT_EQ(klu_packs_state("a"), 1);
  EXPECT_EQ(klu_packs_state("b"), 1);
  EXPECT_EQ(klu_packs_state("c"), 2);  // listed by the kept catalogue, not on the device
  EXPECT_EQ(std::string(klu_packs_base_url()), "https://packs.example.org/");

  // A folder fixed empty reads nothing.
  klu_packs_clear();
  setPacksFolder("");
  EXPECT_EQ(packsFolder(), "");
  EXPECT_EQ(registerDownloadedPacks(), 0);
  EXPECT_EQ(loadDownloadedCatalogue(), 0);
  // The files are still on disk, so a count of zero shows that the earlier folder was not read
  // again.
  EXPECT_EQ(klu_packs_count(), 0);
}

}  // namespace
}  // namespace klshell
