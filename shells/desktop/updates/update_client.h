// The update client's operations, each a free function of the build's update
// configuration: check the feed for a newer version, download the installer
// it names and keep it once its size and signature are proven, start a kept
// installer after proving it again, and remove installers no longer needed.
// Nothing downloaded is kept or started without a valid signature made with
// the configured key.
#pragma once

#include <cstdint>
#include <string>

#include "shells/desktop/base/environment.h"
#include "shells/desktop/updates/appcast_reader.h"
#include "shells/desktop/updates/update_transport.h"

namespace klshell::updates {

struct Config {
  int updatesOff = 0;     // any value but 0 switches every operation off
  std::string feedUrl;    // https; the maker's feed at "/linux/appcast.xml"
  std::string publicKey;  // 44 base64 characters of the feed's Ed25519 key
  uint64_t build = 0;     // the running build number
  std::string version;    // the running version as people see it
  std::string folder;     // where installers are kept
};

// The build's own configuration: the feed address and key it was built with
// (placeholders in a development build, which then does not update itself),
// and $XDG_CACHE_HOME/kelto/updates (else ~/.cache/kelto/updates).
Config builtInConfig(const EnvLookup& env = processEnvironment());
// The built-in configuration with KELTO_UPDATES_FEED and KELTO_UPDATES_KEY in
// place of its feed and key when they are set: how a person points the
// window's updater at a feed of their own.
Config defaultConfig(const EnvLookup& env = processEnvironment());
// Updates on, a key of 32 bytes, a fetchable feed address and a folder.
bool isConfigured(const Config& config);

struct CheckResult {
  int kind = 0;
  Item item;  // for kind 2
  std::string message;
};
enum CheckKind : int { kCheckNotHere = 0, kCheckCurrent, kCheckOffered, kCheckFeedRefused, kCheckNotAFeed, kCheckNetwork };

struct DownloadResult {
  int kind = 2;
  std::string path;  // the kept installer, for kind 0
  std::string message;
};
enum DownloadKind : int { kDownloadVerified = 0, kDownloadRefused, kDownloadNetwork, kDownloadDisk };

enum LaunchResult : int { kLaunchStarted = 0, kLaunchRefused, kLaunchNotStarted };

inline constexpr uint64_t kFeedLimit = 1048576;
inline constexpr uint64_t kInstallerLimit = uint64_t(1) << 30;
inline constexpr const char* kNotHere = "this build does not update itself";

CheckResult checkFeed(const Config& config, Transport& transport, Progress* progress);
DownloadResult downloadInstaller(const Config& config, const Item& item, Transport& transport, Progress* progress);
// The folder's "Kelto-Setup-<build>.run".
std::string installerPath(const Config& config, uint64_t build);
// The installer's path in double quotes, then " --update".
std::string installerCommandLine(const std::string& path);
// Proves the kept file again, makes it executable for the user alone and
// starts it with "--update", the folder as its working folder. `pid` gets the
// started process (-1 otherwise).
int launchInstaller(const Config& config, const Item& item, const std::string& path, std::string* commandLine,
                    int* pid);
// Deletes the folder's installers of this build and older; how many.
unsigned removeOldInstallers(const Config& config);
const char* checkKindName(int kind);
const char* downloadKindName(int kind);
std::string decimalText(uint64_t value);

}  // namespace klshell::updates
