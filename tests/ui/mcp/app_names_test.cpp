/*
 * Runs a table of client ids through appShortName and appDisplayName and compares both results for
 * each, including an id in other capitals, a near miss and an empty id.
 */
#include "ui/mcp/app_names.h"

#include <gtest/gtest.h>

namespace klu::mcp {
namespace {

TEST(AppNames, NameAppsInSentencesAndOnTheirOwn) {
  struct Case {
    const char* id;
    const char* shortName;
    const char* displayName;
  };
  // The short name follows a leading "claude" in whatever case, but the display name changes just
  // for the exact spelling: CLAUDE-AI gives Claude, yet keeps its own text as display name.
  const Case cases[] = {
      {"claude-code", "Claude", "Claude Code"},
      {"claude-ai", "Claude", "Claude Desktop"},
      {"CLAUDE-AI", "Claude", "CLAUDE-AI"},
      {"ClAuDe helper", "Claude", "ClAuDe helper"},
      {"claud", "claud", "claud"},
      {"my-claude", "my-claude", "my-claude"},
      {"Cursor", "Cursor", "Cursor"},
      {"", "An AI app", "An AI app"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(appShortName(c.id), c.shortName);
    EXPECT_EQ(appDisplayName(c.id), c.displayName);
  }
}

}  // namespace
}  // namespace klu::mcp
