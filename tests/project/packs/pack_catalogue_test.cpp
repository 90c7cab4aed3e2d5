/*
 * Applies catalogue JSON to the shared registry and follows a pack from listed to downloading,
 * then to installed or failed. setCatalogue takes the text whole or not at all; requestDownload,
 * setDownloadProgress and setDownloadFailure then move the pack's state. deliverDownload ends the
 * path by holding the manifest and archive bytes against the digests the catalogue gave, so a pack
 * has to be listed before it can be delivered. Registry, base address and override outlive a
 * single test, which is why the fixtures reset them first.
 */
#include <gtest/gtest.h>

#include "project/packs/manifests.h"
#include "project/packs/pack_catalogue.h"
#include "project/packs/pack_downloads.h"
#include "project/packs/pack_registry.h"
#include "support/sha256.h"
#include "tests/project/packs/pack_fixtures.h"

namespace {

using pack_test::bytesOf;

// Sixty-four lower-case hex digits have the form of a SHA-256, enough to pass the catalogue's
// check without belonging to the bytes used here.
const std::string kDigest(64, 'a');

// A downloadable entry; the extra members come first, and the first member
// of a key is the one read.
std::string entry(const std::string& id, const std::string& extra = "") {
  // extra has to begin with a comma, as it lands right after the id. With ,"size":0 the text holds
  // size twice, 0 and then 2500, and the 0 is the one read.
  return R"({"id":")" + id + "\"" + extra + R"(,"path":")" + id + R"(.keltopack","manifest":")" + id +
         R"(.json","size":2500,"manifestSize":80,"sha256":")" + kDigest + R"(","manifestSha256":")" + kDigest + "\"}";
}

// Gives the number of entries taken. 0 stands for a refusal but also for an accepted list with
// nothing in it, so tests look at the counter or the base to tell them apart.
int apply(const std::string& text) {
  return klu::packs::setCatalogue(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()));
}

class PackCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    klu::packs::clear();
    // The base and the override are reset by hand, so that an address set in one test can't decide
    // the outcome of the next.
    klu::packs::registry().catalogueBase.clear();
    klu::packs::setBaseOverride("");
  }
};

// One bad entry refuses the whole text, even behind a good one: ok comes before Caps, and still no
// pack may be listed.
TEST_F(PackCatalogue, EachRuleRefusesTheWholeCatalogue) {
  const std::string refused[] = {
      "",
      "[]",
      R"({"base":"https://x/"})",
      R"({"packs":{}})",
      R"({"base":"ftp://x/","packs":[]})",
      R"({"base":"http://example.org/","packs":[]})",
      R"({"base":"http://127.0.0.1.example.org/","packs":[]})",
      R"({"base":"http://localhost@example.org/","packs":[]})",
      R"({"base":"https://","packs":[]})",
      R"({"base":3,"packs":[]})",
      R"({"packs":[1]})",
      R"({"packs":[)" + entry("ok") + "," + entry("Caps") + "]}",
      R"({"packs":[)" + entry(".origin") + "]}",
      R"({"packs":[)" + entry("a/b") + "]}",
      R"({"packs":[{"id":"x","bundled":false}]})",
      R"({"packs":[)" + entry("x", R"(,"size":0)") + "]}",
      R"({"packs":[)" + entry("x", R"(,"manifestSize":"80")") + "]}",
      R"({"packs":[)" + entry("x", R"(,"path":"")") + "]}",
      R"({"packs":[)" + entry("x", R"(,"sha256":")" + std::string(64, 'A') + "\"") + "]}",
      R"({"packs":[)" + entry("x", R"(,"manifestSha256":"abc")") + "]}",
      R"({"packs":[)" + entry("x", R"(,"requires":{"app":"v26"})") + "]}",
      R"({"packs":[)" + entry("x", R"(,"requires":{"app":""})") + "]}",
      R"({"packs":[)" + entry("x", R"(,"requires":3)") + "]}",
  };
  // The entry cases are a bad id, an entry not bundled and without addresses, a size of 0 or given
  // as text, an empty path, a digest in capitals or too short, and a requires whose app isn't
  // numbers with dots. None falls back to a default, unlike wrong types in a pack manifest.
  for (const std::string& text : refused) {
    SCOPED_TRACE(text);
    const int32_t before = klu::packs::registry().changeCount;
    EXPECT_EQ(apply(text), 0);
    EXPECT_EQ(klu::packs::registry().changeCount, before);
    EXPECT_TRUE(klu::packs::registry().packs.empty());
    EXPECT_TRUE(klu::packs::registry().catalogueText.empty());
  }
  // An empty base is accepted and keeps the base as it was.
  EXPECT_EQ(apply(R"({"base":"","packs":[{"id":"b","bundled":true}]})"), 1);
  EXPECT_EQ(klu::packs::registry().catalogueBase, "");
  // 0 is the count of an empty list here, not a refusal. The base was taken, with its port kept
  // and a closing slash added.
  EXPECT_EQ(apply(R"({"base":"http://127.0.0.1:8080/p","packs":[]})"), 0);
  EXPECT_EQ(klu::packs::registry().catalogueBase, "http://127.0.0.1:8080/p/");
}

TEST_F(PackCatalogue, VersionGateSkipsNewerEntriesAndNewPacksEnterInTitleOrder) {
  const std::string text = R"({"base":"https://packs.example.org/v1","packs":[)" +
                           entry("zeta", R"(,"title":"Zeta","contents":{"images":12,"sounds":3,"fonts":-2},"requires":{"app":"26.7"})") + "," +
                           entry("alpha", R"(,"title":"alpha","author":"Ann","requires":{"app":"26.6.9"})") + "," +
                           entry("later", R"(,"requires":{"app":"26.8"})") + "," +
                           entry("ten", R"(,"requires":{"app":"26.10"})") + "," +
                           entry("nine", R"(,"requires":{"app":"9"})") + "," + entry("same", R"(,"requires":{"app":"26.7.0"})") + "]}";
  // Version parts compare as numbers. 26.10 is newer than 26.7 although smaller as a decimal, 9 is
  // older although greater as text, and 26.7.0 equals 26.7. So later and ten are skipped, and four
  // entries are taken.
  EXPECT_EQ(apply(text), 4);
  // Held by reference, so the last check of the test sees the list as the second apply left it.
  const auto& packs = klu::packs::registry().packs;
  ASSERT_EQ(packs.size(), 4u);
  // alpha comes before Zeta only when case is ignored, since Z is 90 and a is 97 as bytes.
  EXPECT_EQ(packs[0].id, "alpha");
  // The entry gives only an author, which fills the provider as well.
  EXPECT_EQ(packs[0].provider, "Ann");
  EXPECT_EQ(packs[0].author, "Ann");
  EXPECT_EQ(packs[3].id, "zeta");
  // The escaped bytes are a middle dot in UTF-8. The fonts count of -2 is left out of the text.
  EXPECT_EQ(packs[3].contentsText, "12 images \xC2\xB7 3 sounds");
  EXPECT_EQ(klu::packs::packState("zeta"), klu::packs::kStateDownloadable);
  // A skipped entry isn't an error: the others are still taken, and the kept text includes the
  // skipped ones.
  EXPECT_EQ(klu::packs::findPack("later"), nullptr);
  EXPECT_EQ(klu::packs::registry().catalogueText, text);
  EXPECT_EQ(klu::packs::downloadBase(), "https://packs.example.org/v1/");
  ASSERT_TRUE(klu::packs::composeDownloadUrls("zeta"));
  // The base is joined directly with the entry's path, which works because the closing slash was
  // added when the base was taken.
  EXPECT_EQ(klu::packs::registry().archiveUrl, "https://packs.example.org/v1/zeta.keltopack");
  EXPECT_EQ(klu::packs::registry().manifestUrl, "https://packs.example.org/v1/zeta.json");
  // The same catalogue again moves only the change counter.
  const int32_t before = klu::packs::registry().changeCount;
  EXPECT_EQ(apply(text), 4);
  EXPECT_EQ(klu::packs::registry().changeCount, before + 1);
  EXPECT_EQ(packs.size(), 4u);
}

TEST_F(PackCatalogue, AnIdGivenTwiceKeepsTheFirstEntryTaken) {
  // Found by fuzzing: the bundled second entry left the pack listed for
  // download with no address or digests.
  EXPECT_EQ(apply(R"({"packs":[)" + entry("p") + R"(,{"id":"p","bundled":true}]})"), 1);
  ASSERT_EQ(klu::packs::registry().packs.size(), 1u);
  const klu::packs::Pack& p = klu::packs::registry().packs[0];
  EXPECT_EQ(p.downloadState, klu::packs::kStateDownloadable);
  EXPECT_TRUE(p.catalogue.downloadable);
  EXPECT_EQ(p.catalogue.sha256, kDigest);
  EXPECT_EQ(p.catalogue.size, 2500u);
  // An entry the version gate skips takes no id, so the next one for the
  // program's version is read.
  EXPECT_EQ(apply(R"({"packs":[)" + entry("q", R"(,"title":"New","requires":{"app":"99"})") + "," +
                  entry("q", R"(,"title":"Old")") + "]}"),
            1);
  ASSERT_NE(klu::packs::findPack("q"), nullptr);
  EXPECT_EQ(klu::packs::findPack("q")->title, "Old");
}

// A refused override changes nothing, so the base stays empty after the first two calls, while an
// accepted one counts as a change to the registry.
TEST_F(PackCatalogue, BaseOverrideGoesThroughTheSameCheck) {
  EXPECT_FALSE(klu::packs::setBaseOverride("http://example.org/"));
  EXPECT_FALSE(klu::packs::setBaseOverride("file:///etc/"));
  EXPECT_EQ(klu::packs::downloadBase(), "");
  const int32_t before = klu::packs::registry().changeCount;
  EXPECT_TRUE(klu::packs::setBaseOverride("http://localhost:9000"));
  EXPECT_EQ(klu::packs::registry().changeCount, before + 1);
  EXPECT_EQ(klu::packs::downloadBase(), "http://localhost:9000/");
  // An IPv6 address holds colons of its own, so the port can only be looked for after the closing
  // bracket.
  EXPECT_TRUE(klu::packs::setBaseOverride("http://[::1]:9000/x"));
  // An outside host passes with https, where http was refused above.
  EXPECT_TRUE(klu::packs::setBaseOverride("https://mirror.example.org/packs"));
  EXPECT_EQ(klu::packs::downloadBase(), "https://mirror.example.org/packs/");
}

TEST_F(PackCatalogue, DownloadStatesAndTheirTexts) {
  ASSERT_EQ(apply(R"({"packs":[)" + entry("p", R"(,"author":"Ann","license":"CC0")") + "]}"), 1);
  const klu::packs::Pack* p = klu::packs::findPack("p");
  // 2500 bytes read as 2.5 KB, so a KB is 1000 bytes and not 1024.
  EXPECT_EQ(klu::packs::downloadStatusText(*p), "Download \xC2\xB7 2.5 KB");
  EXPECT_EQ(klu::packs::providerLine(*p), "By Ann \xC2\xB7 CC0 (public domain)");
  klu::packs::requestDownload("p");
  EXPECT_EQ(klu::packs::downloadStatusText(*klu::packs::findPack("p")), "Downloading\xE2\x80\xA6 0%");
  // 1 of 3 is 33.3 percent and shows as 33.
  klu::packs::setDownloadProgress("p", 1, 3);
  EXPECT_EQ(klu::packs::downloadStatusText(*klu::packs::findPack("p")), "Downloading\xE2\x80\xA6 33%");
  // A total of 0 leaves nothing to divide by, so the percent is dropped and the text ends at the
  // ellipsis.
  klu::packs::setDownloadProgress("p", 5, 0);
  EXPECT_EQ(klu::packs::downloadStatusText(*klu::packs::findPack("p")), "Downloading\xE2\x80\xA6");
  // A catalogue applied during the download keeps its state and progress.
  klu::packs::setDownloadProgress("p", 5, 10);
  ASSERT_EQ(apply(R"({"packs":[)" + entry("p", R"(,"title":"Renamed")") + "]}"), 1);
  // Looked up again and not kept across apply, which can change the entries and their order.
  p = klu::packs::findPack("p");
  EXPECT_EQ(p->title, "Renamed");
  EXPECT_EQ(p->downloadState, klu::packs::kStateDownloading);
  EXPECT_EQ(klu::packs::downloadStatusText(*p), "Downloading\xE2\x80\xA6 50%");
  struct Case {
    uint8_t reason;
    uint8_t stored;
    const char* text;
  };
  // 0 and 7 are reasons without a text of their own. 0 is stored as 1 and 7 stays 7, yet both read
  // as being offline, so the text needs a fallback besides the stored number.
  const Case cases[] = {{0, 1, "Couldn't download: you seem to be offline."},
                        {2, 2, "Couldn't download: the server didn't answer."},
                        {3, 3, "Couldn't download: the file arrived damaged."},
                        {4, 4, "Couldn't download: Kelto couldn't save it."},
                        {7, 7, "Couldn't download: you seem to be offline."}};
  for (const Case& c : cases) {
    klu::packs::setDownloadFailure("p", c.reason);
    EXPECT_EQ(klu::packs::findPack("p")->failureReason, c.stored);
    EXPECT_EQ(klu::packs::downloadStatusText(*klu::packs::findPack("p")), c.text);
  }
  // Asking for an id that isn't listed has to pass without effect, so the next apply still works.
  klu::packs::requestDownload("unknown");
  // A bundled entry counts as taken but adds no pack to the registry.
  ASSERT_EQ(apply(R"({"packs":[{"id":"b","bundled":true}]})"), 1);
  EXPECT_EQ(klu::packs::findPack("b"), nullptr);
}

TEST_F(PackCatalogue, ByteSizesAndProviderLines) {
  struct Case {
    uint64_t bytes;
    const char* text;
  };
  // The unit and the decimal are chosen from the byte count before rounding. 9999 is under 10000,
  // keeps its decimal and reads 10.0 KB; 999999 is under a million and reads 1000 KB. MB is the
  // largest unit, and the greatest uint64_t checks that rounding doesn't overflow.
  const Case cases[] = {{0, "0 B"},          {999, "999 B"},      {1000, "1.0 KB"},     {9999, "10.0 KB"},
                        {10000, "10 KB"},    {999999, "1000 KB"}, {1000000, "1.0 MB"}, {UINT64_MAX, "18446744073709.6 MB"}};
  for (const Case& c : cases) EXPECT_EQ(klu::packs::byteSizeText(c.bytes), c.text);
  klu::packs::Pack pack;
  pack.provider = "Ann";
  pack.licence = "CC0-1.0";
  // license decides whether a licence is shown at all, and licence which one. With licence alone
  // the line is just the name; once license is MIT, the CC0 text of licence appears.
  EXPECT_EQ(klu::packs::providerLine(pack), "By Ann");
  pack.license = "MIT";
  EXPECT_EQ(klu::packs::providerLine(pack), "By Ann \xC2\xB7 CC0 (public domain)");
  pack.provider.clear();
  pack.licence.clear();
  // With no provider, both the "By" and the dot that would follow the name are left out.
  EXPECT_EQ(klu::packs::providerLine(pack), "MIT");
}

// Lists p with the true digests of a small archive and manifest and leaves it downloading. q is
// listed beside it with digests of the right form only, for a test to overwrite.
class PackDelivery : public PackCatalogue {
 protected:
  void SetUp() override {
    PackCatalogue::SetUp();
    // This stays empty when python3 is missing. The set-up carries on regardless, so the tests
    // check it before they deliver anything.
    archive = pack_test::pythonZip({{"hero.png", pack_test::pngOf(4, 4, 0xFF0000FF)}});
    manifest = bytesOf(R"({"id":"p","title":"P","author":"Ann"})");
    const std::string a = klu::sha256Hex(archive.data(), archive.size());
    const std::string m = klu::sha256Hex(manifest.data(), manifest.size());
    // The sizes of 10 aren't the lengths of the bytes delivered later, and delivery still
    // succeeds, so the digests decide and not the sizes.
    const std::string text = R"({"packs":[{"id":"p","path":"p.keltopack","manifest":"p.json","size":10,"manifestSize":10,"sha256":")" +
                             a + R"(","manifestSha256":")" + m + R"("},{"id":"q","path":"q","manifest":"q","size":1,
      "manifestSize":1,"sha256":")" + kDigest + R"(","manifestSha256":")" + kDigest + R"("}]})";
    ASSERT_EQ(apply(text), 2);
    klu::packs::requestDownload("p");
  }
  // Takes the manifest first and the archive second; passing them the other way round is how a
  // test makes damaged bytes.
  uint8_t deliver(const std::string& id, const std::vector<uint8_t>& m, const std::vector<uint8_t>& a) {
    return klu::packs::deliverDownload(id, m.data(), int32_t(m.size()), a.data(), int32_t(a.size()));
  }
  std::vector<uint8_t> archive;
  std::vector<uint8_t> manifest;
};

TEST_F(PackDelivery, RightBytesInstallThePack) {
  if (archive.empty()) GTEST_FAIL() << "python3 not found";
  EXPECT_EQ(deliver("p", manifest, archive), klu::packs::kDelivered);
  EXPECT_EQ(klu::packs::packState("p"), klu::packs::kStateInstalled);
  const klu::packs::Pack* p = klu::packs::findPack("p");
  // The size is still the catalogue's 10, so registering the delivered manifest kept the catalogue
  // data.
  EXPECT_EQ(p->catalogue.size, 10u);
  ASSERT_EQ(p->files.size(), 1u);
  EXPECT_NE(p->coverId, 0);
  EXPECT_EQ(klu::packs::downloadStatusText(*p), "");
  // Saving failed: what could not be kept is not shown as installed.
  klu::packs::setDownloadFailure("p", klu::packs::kFailureNotSaved);
  p = klu::packs::findPack("p");
  EXPECT_EQ(klu::packs::packState("p"), klu::packs::kStateFailed);
  // Delivery had already brought in files and pictures. The failure has to take both out again,
  // not just change the state.
  EXPECT_TRUE(p->files.empty());
  EXPECT_TRUE(klu::packs::registry().pictures.empty());
  EXPECT_EQ(klu::packs::downloadStatusText(*p), "Couldn't download: Kelto couldn't save it.");
}

TEST_F(PackDelivery, SwappedUnknownAndForeignBytesAreRefused) {
  if (archive.empty()) GTEST_FAIL() << "python3 not found";
  // Both byte blocks are intact, but each is held against the digest of its own role, so the
  // swapped pair counts as damaged.
  EXPECT_EQ(deliver("p", archive, manifest), klu::packs::kDeliverDamaged);
  EXPECT_EQ(klu::packs::findPack("p")->failureReason, klu::packs::kFailureDamaged);
  // The bytes are right for p, but nobody isn't in the catalogue, so there is no digest to hold
  // them against.
  EXPECT_EQ(deliver("nobody", manifest, archive), klu::packs::kDeliverNotListed);
  EXPECT_EQ(klu::packs::deliverDownload("p", nullptr, 0, archive.data(), int32_t(archive.size())),
            klu::packs::kDeliverDamaged);
  // Right digests for q, but its manifest names p, and then one of another kind.
  const int32_t index = klu::packs::findPackIndex("q");
  for (const std::string& text : {std::string(R"({"id":"p"})"), std::string(R"({"id":"q","kind":"mechanic"})")}) {
    SCOPED_TRACE(text);
    const std::vector<uint8_t> foreign = bytesOf(text);
    // The digests are set to fit the bytes, so the manifest's content has to cause the refusal:
    // the id p in the first round, the kind mechanic in the second.
    klu::packs::registry().packs[size_t(index)].catalogue.manifestSha256 = klu::sha256Hex(foreign.data(), foreign.size());
    klu::packs::registry().packs[size_t(index)].catalogue.sha256 = klu::sha256Hex(archive.data(), archive.size());
    EXPECT_EQ(deliver("q", foreign, archive), klu::packs::kDeliverDamaged);
    EXPECT_FALSE(klu::packs::findPack("q")->installed);
    // Bytes sent for q must not install p by way of the id in the manifest, nor may the second
    // round add a mechanic.
    EXPECT_FALSE(klu::packs::findPack("p")->installed);
    EXPECT_TRUE(klu::packs::registry().mechanics.empty());
  }
}

}  // namespace
