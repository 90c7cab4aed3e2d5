// The share upload's settings and the jobs that end before anything is
// sent: no address, no key, an archive over the limit.
#include "shells/desktop/export/share_upload.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ui/publish/share_links.h"

namespace klshell {
namespace {

// Checks how the share settings are read and how a job ends when it has nothing it may send, all
// without a network. This helper replaces the environment with a map held by the returned
// function: a name that isn't in it gives nullopt, so unset variables can be tested without
// touching the real ones.
EnvLookup table(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ShareUpload, TheAddressAndKeyComeOnlyFromTheEnvironment) {
  // Starts at -1 so that the 0 below proves the length was written even when no key is set.
  int length = -1;
  ShareEndpoint e = shareEndpoint(&length, table({}));
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(e.address.empty());
  EXPECT_TRUE(e.key.empty());
  e = shareEndpoint(&length, table({{"KELTO_SHARE_URL", "http://127.0.0.1:9/share"}, {"KELTO_SHARE_TEST_KEY", "one-sample"}}));
  EXPECT_EQ(length, 10);
  EXPECT_EQ(e.address, "http://127.0.0.1:9/share");
  EXPECT_EQ(std::string(e.key.begin(), e.key.end()), "one-sample");
  EXPECT_STREQ(shareEnvironment(), "environment");
}

TEST(ShareUpload, JobsThatCannotBeSentFinishAtOnce) {
  struct Case {
    ShareEndpoint endpoint;
    size_t size;
    int code;
  };
  // A missing address and a missing key both end with 7; an archive one byte over the limit ends
  // with 2.
  const Case cases[] = {
      {{"", {1, 2}}, 10, 7},
      {{"http://127.0.0.1:9/share", {}}, 10, 7},
      {{"http://127.0.0.1:9/share", {1}}, size_t(klu::kShareMaxBytes) + 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    int wakes = 0;
    ShareJob job(c.endpoint, std::vector<uint8_t>(c.size, 'x'), [&wakes] { ++wakes; });
    // The job is already finished when its constructor returns, with the callback run exactly
    // once, so no waiting is needed.
    ASSERT_TRUE(job.finished());
    EXPECT_EQ(wakes, 1);
    const ShareOutcome o = job.take();
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(o.link.empty());
    EXPECT_EQ(shareMessage(o), share_error_text(c.code, 0));
  }
  EXPECT_EQ(shareMessage(ShareOutcome{0, 200, "x"}), "");
}

TEST(ShareUpload, TheHostOfAnAddress) {
  EXPECT_EQ(shareHostOf("https://play.kelto.app/share"), "play.kelto.app");
  EXPECT_EQ(shareHostOf("http://127.0.0.1:9/share"), "127.0.0.1");
  EXPECT_EQ(shareHostOf("no scheme"), "");
}

}  // namespace
}  // namespace klshell
