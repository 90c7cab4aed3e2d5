// What the two groups of the update self-test share: the scratch folders,
// the seeds, the stub's bytes, the local feed and the items, the test
// configuration and its one transport.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/selftest/files/local_feed_server.h"
#include "shells/platform/files/file_posix.h"
#include "shells/desktop/selftest/self_test_checks.h"
#include "shells/desktop/updates/update_client.h"

namespace klshell {

struct UpdateSelfTestRun {
  Checks checks;
  std::string folder;
  uint8_t seed1[32] = {};
  uint8_t seed2[32] = {};
  std::vector<uint8_t> installer;  // the stand-in installer program's bytes
  std::unique_ptr<LocalFeedServer> feed;
  updates::Item itemA, itemB, itemC;
  updates::Config config;
  std::unique_ptr<updates::Transport> transport;

  std::string path(const char* name) const { return folder + "/" + name; }
  size_t requests() { return feed->requestCount(); }
  // The test configuration with another feed file of the local feed.
  updates::Config withFeed(const char* name) const;
};

// Checks of the consent, the timing, the prefs record and the settings rows.
void runUpdateConsentChecks(UpdateSelfTestRun& run);
// Deletes the plain files directly in the folder; folders stay.
void deleteFolderFiles(const std::string& folder);

}  // namespace klshell
