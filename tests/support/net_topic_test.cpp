// Net topics are the help paths that hold "net" as a whole part.
#include <gtest/gtest.h>

#include "support/net_topic.h"

namespace {

TEST(NetTopic, NetAsAWholePartOnly) {
  for (const char* net : {"Reference/Kelto/Net#send", "docs/net", "docs/a.net", "net", "NET/x", "docs/net#"})
    EXPECT_TRUE(klu::help::isNetTopic(net)) << net;
  for (const char* other : {"docs/networking", "internet", "docs/nets", "", "docs/a#net", "docs/ne t", "magnet/x"})
    EXPECT_FALSE(klu::help::isNetTopic(other)) << other;
}

}  // namespace
