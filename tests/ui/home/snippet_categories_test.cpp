/*
 * Checks the fixed table of snippet categories: its row order, a few of its texts, and that no
 * module is listed under two categories.
 */
#include "ui/home/snippet_categories.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace klu {
namespace {

TEST(SnippetCategories, SixRowsInOrderAndEveryModuleInExactlyOne) {
  unsigned count = 0;
  const SnippetCategory* rows = snippetCategories(&count);
  ASSERT_EQ(count, 6u);
  const char* ids[] = {"first-steps", "sprites-text", "shapes-drawing", "motion", "controls-sound", "worlds-memory"};
  std::set<std::string> modules;
  unsigned total = 0;
  for (unsigned i = 0; i < count; ++i) {
    EXPECT_STREQ(rows[i].id, ids[i]);
    // A row's module list has no count; it ends at a null pointer.
    for (const char* const* m = rows[i].modules; *m; ++m) {
      modules.insert(*m);
      ++total;
    }
  }
  EXPECT_EQ(total, 17u);
  // The set drops repeats, so the sizes agree only if no module was listed twice.
  EXPECT_EQ(modules.size(), total);
  EXPECT_STREQ(rows[3].title, "Making it move");
  EXPECT_STREQ(rows[5].modules[4], "render");
  // Five modules fill indexes 0 to 4, so the end mark must stand at 5.
  EXPECT_EQ(rows[5].modules[5], nullptr);
}

}  // namespace
}  // namespace klu
