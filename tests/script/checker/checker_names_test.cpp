// The checker's fixed name tables as the compiler and code assistance read them.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "script/checker/checker_names.h"

namespace kelto_script {
namespace {

// Pins the contents of the checker's name tables by size, by position and by the absence of
// repeats. The helper puts a list into a set, which drops equal names, so the sizes match only if
// every name is different. The order tests matter to code that reads the tables by position.
template <typename List>
bool all_distinct(const List& names) {
  return std::set<std::string_view>(names.begin(), names.end()).size() == names.size();
}

TEST(CheckerNames, ListsHaveTheirSizesAndNoRepeats) {
  EXPECT_EQ(engine_type_names().size(), 41u);
  EXPECT_EQ(builtin_names().size(), 55u);
  EXPECT_EQ(engine_module_names().size(), 11u);
  EXPECT_TRUE(all_distinct(engine_type_names()));
  EXPECT_TRUE(all_distinct(builtin_names()));
  EXPECT_TRUE(all_distinct(engine_module_names()));
  EXPECT_TRUE(all_distinct(kUnavailableModuleNames));
}

// A sample at the ends and at inner positions such as 39 and 40 catches a name inserted or moved,
// even when the total size stays the same.
TEST(CheckerNames, ListsKeepTableOrder) {
  const std::vector<std::string_view> engine = engine_type_names();
  EXPECT_EQ(engine.front(), "log");
  EXPECT_EQ(engine[21], "TRIANGLES");
  EXPECT_EQ(engine.back(), "struct");
  const std::vector<std::string_view> builtins = builtin_names();
  EXPECT_EQ(builtins.front(), "print");
  EXPECT_EQ(builtins[39], "format");
  EXPECT_EQ(builtins[40], "Exception");
  EXPECT_EQ(builtins.back(), "NotImplementedError");
  EXPECT_EQ(kUnavailableModuleNames.front(), "sys");
  EXPECT_EQ(kUnavailableModuleNames.back(), "gc");
}

TEST(CheckerNames, EngineModulesCloseTheEngineNames) {
  const std::vector<std::string_view> engine = engine_type_names();
  const std::vector<std::string_view> modules = engine_module_names();
  // The loop below counts back from the end of the engine names. With 41 names and 11 modules it
  // compares engine positions 30 to 40 with module positions 0 to 10, so a module name must be
  // added at the matching place in both tables.
  ASSERT_EQ(modules.size(), 11u);
  EXPECT_EQ(modules.front(), "world");
  for (std::size_t i = 0; i < modules.size(); ++i)
    EXPECT_EQ(engine[engine.size() - modules.size() + i], modules[i]);
}

TEST(CheckerNames, FieldTypeWords) {
  EXPECT_EQ(kScalarFieldTypeNames.size(), 5u);
  EXPECT_EQ(kScalarFieldTypeNames.back(), "Entity");
}

}  // namespace
}  // namespace kelto_script
