// Trust rests on one rule: nothing is kept or started unless its bytes carry
// a valid Ed25519 signature made with the configured key. The installer is
// held in memory until its size and signature are proven, and proven again
// right before it starts, since it lies in the user's cache in between.
#include "shells/desktop/updates/update_client.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "shells/desktop/base/paths.h"
#include "shells/desktop/updates/update_build.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/processes/program_start.h"

#ifndef KELTO_UPDATES_FEED
#define KELTO_UPDATES_FEED "KELTO_UPDATES_FEED_PLACEHOLDER"
#endif
#ifndef KELTO_UPDATES_PUBLIC_KEY
#define KELTO_UPDATES_PUBLIC_KEY "KELTO_UPDATES_PUBLIC_KEY_PLACEHOLDER"
#endif

namespace klshell::updates {
namespace {

constexpr const char* kPrefix = "Kelto-Setup-";
constexpr const char* kSuffix = ".run";

// The installer's name: the prefix, 1 to 18 digits, then exactly the suffix; its number in `build`.
bool isInstallerName(const std::string& name, uint64_t* build) {
  const std::string prefix = kPrefix, suffix = kSuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  return readDecimal(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()), build);
}

bool proven(const Config& config, const Item& item, const std::vector<uint8_t>& bytes) {
  PublicKey key;
  return decodePublicKey(config.publicKey, key) && bytes.size() == item.length &&
         verifySignature(key, bytes.data(), bytes.size(), item.edSignature);
}

}  // namespace

std::string decimalText(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRIu64, value);
  return text;
}

Config builtInConfig(const EnvLookup& env) {
  Config c;
  c.feedUrl = KELTO_UPDATES_FEED;
  c.publicKey = KELTO_UPDATES_PUBLIC_KEY;
  c.build = kRunningBuild;
  c.version = kRunningVersion;
  const std::string cache = cacheFolder(env);
  // Without a home folder there is nowhere to keep installers: no updates.
  if (!cache.empty()) c.folder = cache + "/updates";
  return c;
}

Config defaultConfig(const EnvLookup& env) {
  Config c = builtInConfig(env);
  const std::string feed = envText(env, "KELTO_UPDATES_FEED");
  const std::string key = envText(env, "KELTO_UPDATES_KEY");
  if (!feed.empty()) c.feedUrl = feed;
  if (!key.empty()) c.publicKey = key;
  return c;
}

bool isConfigured(const Config& config) {
  PublicKey key;
  return config.updatesOff == 0 && decodePublicKey(config.publicKey, key) && isAcceptableAddress(config.feedUrl) &&
         !config.folder.empty();
}

CheckResult checkFeed(const Config& config, Transport& transport, Progress* progress) {
  CheckResult r;
  PublicKey key;
  if (!isConfigured(config) || !decodePublicKey(config.publicKey, key)) {
    r.kind = kCheckNotHere;
    r.message = kNotHere;
    return r;
  }
  const Response fetched = transport.fetch(config.feedUrl, kFeedLimit, progress);
  if (!fetched.ok) {
    r.kind = kCheckNetwork;
    r.message = fetched.error;
    return r;
  }
  std::string signedText;
  const int seal = checkSeal(fetched.body, key, &signedText);
  if (seal != kSealed) {
    r.kind = kCheckFeedRefused;
    r.message = seal == kNotSigned ? "the appcast is not signed" : "the appcast's signature does not match its bytes";
    return r;
  }
  std::vector<Item> items;
  if (!parseAppcast(signedText, items)) {
    r.kind = kCheckNotAFeed;
    r.message = "the signed text is not an appcast";
    return r;
  }
  const Item* offered = pickItem(items, config.build);
  r.kind = offered ? kCheckOffered : kCheckCurrent;
  if (offered) r.item = *offered;
  return r;
}

DownloadResult downloadInstaller(const Config& config, const Item& item, Transport& transport, Progress* progress) {
  DownloadResult r;
  if (!isConfigured(config)) {
    r.kind = kDownloadRefused;
    r.message = kNotHere;
    return r;
  }
  if (!isAcceptableAddress(item.url) || item.length < 1 || item.length > kInstallerLimit) {
    r.kind = kDownloadRefused;
    r.message = "the appcast's installer is not an https address of a sensible size";
    return r;
  }
  const Response fetched = transport.fetch(item.url, item.length + 1, progress);
  if (!fetched.ok) {
    const bool longer = fetched.error.compare(0, 9, "more than") == 0;
    r.kind = longer ? kDownloadRefused : kDownloadNetwork;
    r.message = longer ? "the installer is longer than the appcast says" : fetched.error;
    return r;
  }
  if (fetched.body.size() != item.length) {
    r.kind = kDownloadRefused;
    r.message = decimalText(fetched.body.size()) + " bytes, the appcast says " + decimalText(item.length);
    return r;
  }
  const std::vector<uint8_t> bytes(fetched.body.begin(), fetched.body.end());
  if (!proven(config, item, bytes)) {
    r.kind = kDownloadRefused;
    r.message = "the installer's signature does not match: not the file the appcast signed";
    return r;
  }
  // The folder is the user's alone: what lies in it is started later.
  ensureFolder(config.folder);
  setFileMode(config.folder, 0700);
  const std::string path = installerPath(config, item.build);
  std::string error;
  if (!writeFileSafely(path, bytes.data(), bytes.size(), &error, 0600)) {
    r.kind = kDownloadDisk;
    r.message = error;
    return r;
  }
  r.kind = kDownloadVerified;
  r.path = path;
  return r;
}

std::string installerPath(const Config& config, uint64_t build) {
  return config.folder + "/" + kPrefix + decimalText(build) + kSuffix;
}

std::string installerCommandLine(const std::string& path) { return "\"" + path + "\" --update"; }

int launchInstaller(const Config& config, const Item& item, const std::string& path, std::string* commandLine,
                    int* pid) {
  if (commandLine) *commandLine = installerCommandLine(path);
  if (pid) *pid = -1;
  if (!isConfigured(config)) return kLaunchRefused;
  std::vector<uint8_t> bytes;
  // A file changed on disk after the download is never started.
  if (!readWholeFile(path, bytes) || !proven(config, item, bytes)) return kLaunchRefused;
  if (!setFileMode(path, 0700)) return kLaunchNotStarted;
  const int started = startProgram({path, "--update"}, config.folder);
  if (started < 0) return kLaunchNotStarted;
  if (pid) *pid = started;
  return kLaunchStarted;
}

unsigned removeOldInstallers(const Config& config) {
  if (config.folder.empty()) return 0;
  unsigned removed = 0;
  for (const FolderEntry& e : listFolder(config.folder)) {
    uint64_t build = 0;
    if (e.isFolder || !isInstallerName(e.name, &build) || build > config.build) continue;
    if (removeFile(config.folder + "/" + e.name)) ++removed;
  }
  return removed;
}

const char* checkKindName(int kind) {
  static constexpr const char* kNames[] = {"not here", "current", "offered", "feed refused", "not a feed", "network"};
  return kind >= 0 && kind < 6 ? kNames[kind] : "?";
}

const char* downloadKindName(int kind) {
  static constexpr const char* kNames[] = {"verified", "refused", "network", "disk"};
  return kind >= 0 && kind < 4 ? kNames[kind] : "?";
}

}  // namespace klshell::updates
