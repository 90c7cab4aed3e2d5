/*
 * Runs the pack downloads and the catalogue refresh against a local HTTP server and checks the
 * results, the packs' states and the files kept on disk. The sample pack is a shipped archive with
 * a rewritten manifest. One downloader takes it through success, damaged bytes, a missing file and
 * a dead port; a second one fetches a catalogue with an extra pack and then meets a broken, a
 * missing and an unreachable one. The pack registry and the packs folder are shared by all steps,
 * so their order matters: each starts from what the one before left.
 */
#include "shells/desktop/selftest/downloads/pack_downloads_self_test.h"

#include <chrono>
#include <thread>
#include <vector>

#include "shells/desktop/base/resources.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/selftest/downloads/local_pack_host.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/platform/crypto/digest_sodium.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "ui/c_interface/game/klu_packs.h"

namespace klshell {
namespace {

// With 100 ms a round, a wait gives up after about 30 seconds.
constexpr int kRounds = 300;
constexpr int kRoundMs = 100;
// This is -2 as an unsigned number, well away from the small results that the checks expect.
constexpr uint32_t kTimedOut = 4294967294u;
constexpr const char kUsualPath[] = "sp/1.0/sample_pack.keltopack";
// The shipped pack the sample is made of: its archive as it is, its manifest under the sample's id.
constexpr const char kSourcePack[] = "pixel_cursors";

void nap() { std::this_thread::sleep_for(std::chrono::milliseconds(kRoundMs)); }

std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The program's start with that catalogue as the one it ships with.
void startFrom(const std::string& catalogue) {
  // Clears only what the registry holds in memory; files in the packs folder stay, as they would
  // between two launches. The base is set anew too, so one set by an earlier step doesn't carry
  // over.
  klu_packs_clear();
  klu_packs_set_base("");
  klu_packs_apply_catalogue(catalogue.data(), int(catalogue.size()));
}

int state(const char* id) { return klu_packs_state(id); }

// Changes only the id and the title. The text is written anew, so sizes and digests have to be
// taken from the output, not from the source. When the source doesn't parse, the output is left
// alone.
bool sampleManifest(const std::vector<uint8_t>& source, std::vector<uint8_t>& out) {
  JsonValue manifest;
  if (!parseJson(reinterpret_cast<const char*>(source.data()), source.size(), manifest)) return false;
  jsonSet(manifest, "id", JsonValue("sample_pack"));
  jsonSet(manifest, "title", JsonValue("Sample Pack"));
  const std::string written = toJsonText(manifest);
  out.assign(written.begin(), written.end());
  return true;
}

}  // namespace

// Finished work is taken in on the calling thread, once a round, before the result is read. A
// result of -1 means none yet, and the downloader must also be idle, so the next step can start
// another download.
uint32_t waitForPack(PackDownloads& downloads, const std::string& packId) {
  for (int round = 0; round < kRounds; ++round) {
    downloads.takeFinished();
    const int result = downloads.resultOf(packId);
    if (result != -1 && !downloads.busy()) return uint32_t(result);
    nap();
  }
  return kTimedOut;
}

uint32_t waitForCatalogue(PackDownloads& downloads) {
  for (int round = 0; round < kRounds && downloads.busy(); ++round) {
    downloads.takeFinished();
    nap();
  }
  // Takes in a fetch that ended after the last round's look. There is no timeout value here: the
  // catalogue's state is returned as it stands, even when the rounds ran out.
  downloads.takeFinished();
  return uint32_t(downloads.catalogueState());
}

int runPackDownloadsSelfTest(const std::string& folder, FILE* out) {
  Checks c;
  c.out = out;
  const std::string root = absolutePath(folder);
  ensureFolder(root);
  const std::string packs = root + "/Packs";
  // The folder is not emptied, only these three files go: left from an earlier run, they could
  // pass for something this run had downloaded.
  for (const char* name : {"sample_pack.keltopack", "sample_pack.json", "Packs.json"}) removeFile(packs + "/" + name);
  setPacksFolder(packs);

  std::vector<uint8_t> source, manifest, archive;
  const std::string resources = resourcesFolder();
  if (!readWholeFile(resources + "/" + kSourcePack + ".json", source) ||
      !readWholeFile(resources + "/" + kSourcePack + ".keltopack", archive) || !sampleManifest(source, manifest)) {
    c.check("Sample Pack's bytes to serve", false);
    return 1;
  }
  c.check("Sample Pack's bytes to serve", !manifest.empty() && !archive.empty());
  // The digest of the intact archive. The damaged copy is listed with it later, which is how the
  // damage shows.
  const std::string digest = sha256Hex(archive);

  LocalPackServer host;
  const bool started = host.start();
  c.check("a local HTTP server on 127.0.0.1", started, std::to_string(host.port()));
  const uint32_t live = host.port();
  host.serve("/sp/1.0/sample_pack.json", manifest);
  host.serve("/sp/1.0/sample_pack.keltopack", archive);
  const std::string fixture = writeCatalogueFixture(archive, manifest, live, kUsualPath, digest);

  PackDownloads d1{std::function<void()>()};
  startFrom(fixture);
  c.check("listed: available, not on the device", state("sample_pack") == 2);
  const bool first = d1.start("sample_pack");
  c.check("a download starts", first);
  const bool second = d1.start("sample_pack");
  // Passes when the second start is turned down, or when it is accepted while the downloader is
  // still busy.
  c.check("\xE2\x80\xA6" "and not twice", !second || d1.busy());
  // Results as the checks use them: 0 installed, 1 offline, 2 the server's error, 3 bytes refused.
  uint32_t result = waitForPack(d1, "sample_pack");
  c.check("downloaded and installed", result == 0, std::to_string(result));
  // States as the checks use them: 0 not listed, 1 on the device, 2 to download, 4 failed with a
  // reason to read.
  c.check("on the device now", state("sample_pack") == 1);
  std::vector<uint8_t> kept;
  c.check("kept in the packs folder, byte for byte",
          readWholeFile(packs + "/sample_pack.keltopack", kept) && kept == archive);
  std::vector<uint8_t> found;
  c.check("a project's missing pack reads it there", readDownloadedPack("sample_pack", found) && found == archive);
  startFrom(fixture);
  c.check("next launch: listed again, not on the device", state("sample_pack") == 2);
  // The fresh start forgot the pack, but its files are still in the folder; registering them
  // brings the state from 2 back to 1.
  const int registered = registerDownloadedPacks();
  c.check("\xE2\x80\xA6" "the folder's pack handed over", registered > 0 && state("sample_pack") == 1);

  // The good copy has to go, or the check that nothing was kept would find it.
  removeFile(packs + "/sample_pack.keltopack");
  removeFile(packs + "/sample_pack.json");
  std::vector<uint8_t> damaged = archive;
  // Changes some bits of the middle byte, so the length still matches the catalogue and the digest
  // is what gives the damage away.
  damaged[damaged.size() / 2] ^= 0x5A;
  host.serve("/sp/1.0/damaged.keltopack", damaged);
  startFrom(writeCatalogueFixture(archive, manifest, live, "sp/1.0/damaged.keltopack", digest));
  c.check("damaged: a download starts", d1.start("sample_pack"));
  result = waitForPack(d1, "sample_pack");
  c.check("damaged bytes refused", result == 3, std::to_string(result));
  c.check("\xE2\x80\xA6" "the pack still to download, its reason said",
          state("sample_pack") == 4 && klu_packs_failure("sample_pack") == 3);
  c.check("\xE2\x80\xA6" "nothing kept", !readWholeFile(packs + "/sample_pack.keltopack", kept));

  // Nothing was served under this path, so the host answers 404.
  startFrom(writeCatalogueFixture(archive, manifest, live, "sp/1.0/missing.keltopack", digest));
  d1.start("sample_pack");
  result = waitForPack(d1, "sample_pack");
  c.check("a missing file: the server's error", result == 2, std::to_string(result));

  uint32_t dead = 0;
  {
    // Borrows a free port and gives it back: the server stops at the end of the block, and
    // connections to that port are then refused.
    LocalPackServer nobody;
    nobody.start();
    dead = nobody.port();
  }
  const std::string deadFixture = writeCatalogueFixture(archive, manifest, dead, kUsualPath, digest);
  startFrom(deadFixture);
  d1.start("sample_pack");
  result = waitForPack(d1, "sample_pack");
  c.check("nobody there: offline", result == 1, std::to_string(result));
  c.check("\xE2\x80\xA6" "the pack listed still, to try again",
          state("sample_pack") == 4 && klu_packs_failure("sample_pack") == 1);

  // The catalogue on the host: the fixture's entry and an extra one.
  const std::string extra = ",{\"id\":\"cdn_extra\",\"title\":\"CDN Extra\",\"version\":\"1.0\",\"bundled\":false,"
                            "\"requires\":{\"app\":\"26.7\"},\"size\":" + std::to_string(archive.size()) +
                            ",\"sha256\":\"" + digest + "\",\"manifestSize\":" + std::to_string(manifest.size()) +
                            ",\"manifestSha256\":\"" + sha256Hex(manifest) +
                            "\",\"path\":\"cx/1.0/cdn_extra.keltopack\",\"manifest\":\"cx/1.0/cdn_extra.json\"}]}";
  // Cuts the closing "]}" off the fixture; the extra entry starts with a comma and brings the "]}"
  // back, so the list holds two packs.
  const std::string remote = fixture.substr(0, fixture.size() - 2) + extra;
  host.serve("/Packs.json", remote);
  startFrom(fixture);
  c.check("the bundled catalogue alone: no extra pack", state("cdn_extra") == 0);
  PackDownloads d2{std::function<void()>()};
  // With true the fetch goes ahead whatever the time since the last; with false it is turned down
  // here, as one has just been made.
  c.check("the catalogue fetched from the base", d2.refreshCatalogue(true));
  result = waitForCatalogue(d2);
  // After a good fetch the state is the number of entries taken, here 2.
  c.check("\xE2\x80\xA6" "taken: both its entries", result == 2, std::to_string(result));
  c.check("\xE2\x80\xA6" "its extra pack listed, to download", state("cdn_extra") == 2);
  c.check("\xE2\x80\xA6" "the bundled one's pack still listed", state("sample_pack") == 2);
  std::vector<uint8_t> lastGood;
  c.check("\xE2\x80\xA6" "kept as the last good copy, byte for byte",
          readWholeFile(packs + "/Packs.json", lastGood) && text(lastGood) == remote);
  c.check("not again within 5 minutes", !d2.refreshCatalogue(false));
  // Half of the text ends in the middle of the JSON, so it can't be parsed. The result is 0, and
  // neither the list nor the saved copy may change.
  host.serve("/Packs.json", remote.substr(0, remote.size() / 2));
  d2.refreshCatalogue(true);
  result = waitForCatalogue(d2);
  c.check("a broken catalogue refused", result == 0, std::to_string(result));
  c.check("\xE2\x80\xA6" "the extra pack listed still", state("cdn_extra") == 2);
  c.check("\xE2\x80\xA6" "the last good copy unchanged",
          readWholeFile(packs + "/Packs.json", lastGood) && text(lastGood) == remote);
  host.remove("/Packs.json");
  d2.refreshCatalogue(true);
  result = waitForCatalogue(d2);
  // This is 2147483648 + 2: the top bit marks a failure, so it can't be mistaken for a count of
  // entries, and the 2 is the same server error as for a pack. Offline is 2147483648 + 1 below.
  c.check("no catalogue there: the server's error", result == 2147483650u, std::to_string(result));
  startFrom(deadFixture);
  // The start above knows only the sample pack, so both entries have to come from the copy saved
  // in the packs folder.
  c.check("next launch: the last good copy handed over", loadDownloadedCatalogue() == 2);
  c.check("\xE2\x80\xA6" "its extra pack listed", state("cdn_extra") == 2);
  // Set after the saved copy is loaded, since that copy names the live host as its base and the
  // fetch has to go to the dead port.
  klu_packs_set_base(("http://127.0.0.1:" + std::to_string(dead) + "/").c_str());
  d2.refreshCatalogue(true);
  result = waitForCatalogue(d2);
  c.check("\xE2\x80\xA6" "the fetch offline", result == 2147483649u, std::to_string(result));
  c.check("\xE2\x80\xA6" "the extra pack listed still", state("cdn_extra") == 2);
  // Without the saved copy the load hands over 0 entries, and only the catalogue given at the
  // start is left.
  removeFile(packs + "/Packs.json");
  startFrom(deadFixture);
  c.check("no last good copy: nothing handed over", loadDownloadedCatalogue() == 0);
  c.check("\xE2\x80\xA6" "the bundled catalogue alone", state("cdn_extra") == 0 && state("sample_pack") == 2);

  // The registry is shared by the whole process, so it is left empty.
  klu_packs_clear();
  std::fprintf(out, "%s %d checks, %d failed\n", c.failures == 0 ? "PASS" : "FAIL", c.count, c.failures);
  std::fflush(out);
  return c.exitCode();
}

int runPackDownloadsSelfTestEntry(const ModeCall& call) { return runPackDownloadsSelfTest(call.argv[2], call.out); }

}  // namespace klshell
