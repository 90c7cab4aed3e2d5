#include "shells/desktop/selftest/files/update_self_test.h"

#include <cstring>

#include "shells/desktop/selftest/files/update_self_test_run.h"
#include "shells/desktop/updates/appcast_writer.h"
#include "shells/desktop/updates/update_build.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/platform/processes/program_start.h"
#include "shells/platform/crypto/signature_sodium.h"
#include "support/base64.h"

namespace klshell {
namespace {

using namespace updates;

constexpr const char* kNotes = "<h2>New</h2><ul><li>Updates on Linux.</li><li>Faster &amp; smaller.</li></ul>";
constexpr const char* kInstallerName = "Kelto-Setup-26.8.0.run";
constexpr const char* kOffHost = "https://downloads.kelto.app";

bool makeFolder(const std::string& folder) {
  if (!ensureFolder(folder)) return false;
  deleteFolderFiles(folder);
  return true;
}

bool writeText(const std::string& path, const std::string& text) {
  return writeFileSafely(path, text.data(), text.size(), nullptr);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  return writeFileSafely(path, bytes.data(), bytes.size(), nullptr);
}

Item makeFeedItem(const std::string& url, const std::vector<uint8_t>& bytes, const uint8_t seed[32], uint64_t build,
                  const std::string& version) {
  Item item;
  item.title = "Kelto " + version;
  item.shortVersion = version;
  item.build = build;
  item.url = url;
  item.length = bytes.size();
  item.edSignature = signBytes(seed, bytes.data(), bytes.size());
  item.os = "linux";
  item.description = kNotes;
  return item;
}

std::string oneItemFeed(const Item& item, const char* url, int port, const uint8_t seed[32]) {
  Item changed = item;
  changed.url = localFeedUrl(port, url);
  return sealAppcast(writeAppcast("", changed, ""), seed);
}

void writeFixtures(UpdateSelfTestRun& run) {
  const std::string feed = run.path("feed");
  const int port = run.feed->port();
  std::vector<uint8_t> tampered = run.installer;
  tampered[tampered.size() / 2] ^= 0x01;
  std::vector<uint8_t> longer = run.installer;
  longer.push_back('x');
  writeBytes(feed + "/" + kInstallerName, run.installer);
  writeBytes(feed + "/tampered.run", tampered);
  writeBytes(feed + "/longer.run", longer);
  run.itemA = makeFeedItem(localFeedUrl(port, kInstallerName), run.installer, run.seed1, 101, "26.8.0");
  run.itemB = makeFeedItem(std::string(kOffHost) + "/Kelto-26.9.0.dmg", run.installer, run.seed1, 200, "26.9.0");
  run.itemB.os = "macos";
  run.itemC = makeFeedItem(std::string(kOffHost) + "/Kelto-Setup-26.6.0.run", run.installer, run.seed1, 99, "26.6.0");
  const std::string document1 = writeAppcast("", run.itemC, "Mon, 05 Oct 2026 10:00:00 +0000");
  const std::string document2 = writeAppcast(document1, run.itemB, "Tue, 13 Oct 2026 10:00:00 +0000");
  const std::string document3 = writeAppcast(document2, run.itemA, "Wed, 14 Oct 2026 10:00:00 +0000");
  const std::string sealed = sealAppcast(document3, run.seed1);
  writeText(feed + "/appcast.xml", sealed);
  writeText(feed + "/appcast-tampered-package.xml", oneItemFeed(run.itemA, "tampered.run", port, run.seed1));
  writeText(feed + "/appcast-longer.xml", oneItemFeed(run.itemA, "longer.run", port, run.seed1));
  std::string changed = sealed;
  const size_t at = changed.find(kInstallerName);
  // The same length, other bytes: only the signature tells.
  if (at != std::string::npos) changed.replace(at, std::strlen(kInstallerName), "tampered.run__________");
  writeText(feed + "/appcast-tampered.xml", changed);
  writeText(feed + "/appcast-unsigned.xml", document3);
  writeText(feed + "/appcast-stranger.xml", sealAppcast(document3, run.seed2));
}

bool allAccepted(const std::vector<std::string>& addresses) {
  for (const std::string& a : addresses)
    if (!isAcceptableAddress(a)) return false;
  return true;
}

bool allRefused(const std::vector<std::string>& addresses) {
  for (const std::string& a : addresses)
    if (isAcceptableAddress(a)) return false;
  return true;
}

void checkConfiguration(UpdateSelfTestRun& run) {
  Checks& c = run.checks;
  c.check("Direct with a key and a feed: updates", isConfigured(run.config));
  Config placeholderKey = run.config, placeholderFeed = run.config;
  placeholderKey.publicKey = kPublicKeyPlaceholder;
  placeholderFeed.feedUrl = kFeedPlaceholder;
  c.check("the placeholders of UpdateConfig: no updater", !isConfigured(placeholderKey) && !isConfigured(placeholderFeed));
  Config plain = run.config;
  plain.feedUrl = "http://updates.kelto.app/appcast.xml";
  c.check("a plain-http feed off this computer: no updater", !isConfigured(plain));
  c.check("this development build (placeholders): no updater, Help shows no Check for Updates",
          !isConfigured(builtInConfig()));
  c.check("https anywhere, http to this computer",
          allAccepted({"https://updates.kelto.app/linux/appcast.xml", "http://127.0.0.1:8080/a", "http://localhost/a",
                       "http://[::1]:9/a"}));
  c.check("plain http elsewhere, other schemes, credentials, look-alike hosts: refused",
          allRefused({"http://updates.kelto.app/a", "ftp://updates.kelto.app/a", "https://user:secret@updates.kelto.app/a",
                      "http://127.0.0.1.example.com/a", "file:///tmp/a.run", "https:///a"}));
  const size_t before = run.requests();
  const Response refused = run.transport->fetch("http://updates.kelto.app/appcast.xml", 1024, nullptr);
  c.check("the transport refuses a plain-http address before connecting",
          !refused.ok && refused.error.compare(0, 12, "not an https") == 0 && run.requests() == before, refused.error);
}

void checkFeedAndInstaller(UpdateSelfTestRun& run) {
  Checks& c = run.checks;
  const CheckResult offered = checkFeed(run.config, *run.transport, nullptr);
  c.check("offered: 26.8.0 (build 101) over build 100",
          offered.kind == kCheckOffered && offered.item.build == 101 && offered.item.shortVersion == "26.8.0",
          std::string(checkKindName(offered.kind)) + " " + offered.message);
  c.check("the appcast fetched from the local feed", run.feed->lastRequest() == "/appcast.xml", run.feed->lastRequest());
  const std::string notes = releaseNotesText(offered.item.description);
  c.check("the notes as text", notes == "New\n\n\xE2\x80\xA2 Updates on Linux.\n\xE2\x80\xA2 Faster & smaller.", notes);
  const DownloadResult saved = downloadInstaller(run.config, offered.item, *run.transport, nullptr);
  const std::string expected = run.path("downloads") + "/Kelto-Setup-101.run";
  c.check("downloaded and verified, named by the build number", saved.kind == kDownloadVerified && saved.path == expected,
          std::string(downloadKindName(saved.kind)) + " " + saved.message);
  const std::string kept = readFileText(expected);
  c.check("the saved installer is the signed bytes", kept == std::string(run.installer.begin(), run.installer.end()));
  removeFile(expected + ".txt");
  std::string commandLine;
  int pid = -1;
  const int launched = launchInstaller(run.config, offered.item, expected, &commandLine, &pid);
  c.check("the command line: the installer's path, then --update", commandLine == "\"" + expected + "\" --update",
          commandLine);
  int exitCode = 99;
  if (launched == kLaunchStarted) {
    const int ended = waitForProgram(pid, 10000);
    if (ended >= 0) exitCode = ended;
  }
  c.check("the verified installer started (the stub, which installs nothing)", launched == kLaunchStarted && exitCode == 0);
  const std::string given = readFileText(expected + ".txt");
  c.check("the stub was given that command line", given == commandLine, given);
  std::vector<uint8_t> tampered = run.installer;
  tampered[tampered.size() / 2] ^= 0x01;
  const std::string changedPath = run.path("downloads") + "/Kelto-Setup-102.run";
  writeBytes(changedPath, tampered);
  int changedPid = 0;
  const int refusedLaunch = launchInstaller(run.config, offered.item, changedPath, nullptr, &changedPid);
  c.check("an installer changed after download: verified again, not started",
          refusedLaunch == kLaunchRefused && changedPid == -1 && !pathExists(changedPath + ".txt"));
}

void checkRefusals(UpdateSelfTestRun& run) {
  Checks& c = run.checks;
  for (const char* feed : {"appcast-tampered-package.xml", "appcast-longer.xml"}) {
    Config refused = run.withFeed(feed);
    refused.folder = run.path("downloads-refused");
    const CheckResult offered = checkFeed(refused, *run.transport, nullptr);
    const DownloadResult got = downloadInstaller(refused, offered.item, *run.transport, nullptr);
    const bool ok = offered.kind == kCheckOffered && got.kind == kDownloadRefused &&
                    !pathExists(refused.folder + "/Kelto-Setup-101.run");
    c.check(std::strcmp(feed, "appcast-longer.xml") == 0 ? "a package longer than the appcast says: refused, nothing written"
                                                         : "a tampered package (one bit): refused, nothing written",
            ok, got.message);
  }
  size_t before = run.requests();
  const CheckResult tampered = checkFeed(run.withFeed("appcast-tampered.xml"), *run.transport, nullptr);
  c.check("an appcast changed after signing: refused, nothing more fetched",
          tampered.kind == kCheckFeedRefused && run.requests() == before + 1, tampered.message);
  const CheckResult unsigned_ = checkFeed(run.withFeed("appcast-unsigned.xml"), *run.transport, nullptr);
  c.check("an unsigned appcast: refused", unsigned_.kind == kCheckFeedRefused, unsigned_.message);
  const CheckResult stranger = checkFeed(run.withFeed("appcast-stranger.xml"), *run.transport, nullptr);
  c.check("an appcast signed by another key: refused", stranger.kind == kCheckFeedRefused, stranger.message);
  const CheckResult missing = checkFeed(run.withFeed("missing.xml"), *run.transport, nullptr);
  c.check("a 404: no answer, nothing offered",
          missing.kind == kCheckNetwork && missing.message.find("404") != std::string::npos, missing.message);
  Item plain = run.itemA;
  plain.url = "http://downloads.kelto.app/Kelto-Setup.run";
  before = run.requests();
  const DownloadResult refused = downloadInstaller(run.config, plain, *run.transport, nullptr);
  c.check("an installer address that is not https: refused before a request",
          refused.kind == kDownloadRefused && run.requests() == before, refused.message);
  for (const uint64_t build : {uint64_t(101), uint64_t(150)}) {
    Config running = run.config;
    running.build = build;
    const CheckResult current = checkFeed(running, *run.transport, nullptr);
    c.check(build == 101 ? "build 101 (the newest for Linux): nothing offered"
                         : "build 150 (newer than the feed; the Mac's 200 ignored): nothing offered",
            current.kind == kCheckCurrent, checkKindName(current.kind));
  }
}

}  // namespace

void deleteFolderFiles(const std::string& folder) {
  for (const FolderEntry& e : listFolder(folder))
    if (!e.isFolder) removeFile(folder + "/" + e.name);
}

Config UpdateSelfTestRun::withFeed(const char* name) const {
  Config c = config;
  c.feedUrl = localFeedUrl(feed->port(), name);
  return c;
}

int runUpdateSelfTest(const std::string& folder, const std::string& stubPath, FILE* out) {
  UpdateSelfTestRun run;
  run.checks.out = out;
  run.folder = folder;
  for (const char* sub : {"", "/feed", "/downloads", "/downloads-refused", "/prefs"}) makeFolder(folder + sub);
  Checks& c = run.checks;
  c.check("two random Ed25519 seeds made for this run",
          randomBytes(run.seed1, sizeof run.seed1) && randomBytes(run.seed2, sizeof run.seed2));
  c.check("the stub installer read", readWholeFile(stubPath, run.installer) && run.installer.size() > 1024, stubPath);
  if (c.failures > 0) {
    std::fprintf(out, "FAIL: %d failures, %d checks\n", c.failures, 2);
    return 1;
  }
  run.feed = std::make_unique<LocalFeedServer>(run.path("feed"));
  c.check("the local feed serves on 127.0.0.1 only", run.feed->start());
  writeFixtures(run);
  PublicKey key;
  publicKeyFromSeed(run.seed1, key);
  run.config.feedUrl = localFeedUrl(run.feed->port(), "appcast.xml");
  run.config.publicKey = klu::base64Encode(key, sizeof key);
  run.config.build = 100;
  run.config.version = "26.7.0";
  run.config.folder = run.path("downloads");
  run.transport = makeTransport();
  checkConfiguration(run);
  checkFeedAndInstaller(run);
  checkRefusals(run);
  runUpdateConsentChecks(run);
  run.feed->stop();
  std::fprintf(out, "%s: %d failures, %d checks\n", c.failures == 0 ? "PASS" : "FAIL", c.failures, c.count);
  std::fflush(out);
  return c.exitCode();
}

int runUpdateSelfTestEntry(const ModeCall& call) {
  return runUpdateSelfTest(absolutePath(call.argv[2]), absolutePath(call.argv[3]), call.out);
}

}  // namespace klshell
