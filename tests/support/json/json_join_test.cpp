// Two changes of one object joined: each member from whoever changed it, a
// member both changed differently refused.
#include <gtest/gtest.h>

#include <string>

#include "support/json/json_join.h"

namespace klu {
namespace {

// One three-way join: base is the common starting point, ours and theirs are the two changed
// texts. The expected text is compared exactly, spacing included.
struct JoinCase {
  const char* name;
  const char* base;
  const char* ours;
  const char* theirs;
  const char* joined;  // nullptr when refused
};

TEST(JsonJoin, TakesEachMemberFromWhoeverChangedIt) {
  // A member missing on one side counts as a change, too: in "ours taken out" a disappears because
  // theirs left it alone, while b takes the 3 from theirs. Equal changes on both sides are no
  // conflict. A side that is not an object or does not parse refuses the whole join.
  const JoinCase cases[] = {
      {"apart", R"({"a": 1, "b": 2})", R"({"a": 5, "b": 2})", R"({"a": 1, "b": 2, "c": "x"})",
       "{\n  \"a\" : 5,\n  \"b\" : 2,\n  \"c\" : \"x\"\n}"},
      {"ours taken out", R"({"a": 1, "b": 2})", R"({"b": 2})", R"({"a": 1, "b": 3})", "{\n  \"b\" : 3\n}"},
      {"theirs taken out", R"({"a": 1, "b": 2})", R"({"a": 1, "b": 4})", R"({"b": 2})", "{\n  \"b\" : 4\n}"},
      {"the same change", R"({"a": 1})", R"({"a": 2})", R"({"a": 2})", "{\n  \"a\" : 2\n}"},
      {"both changed one member", R"({"a": {"x": 1}})", R"({"a": {"x": 2}})", R"({"a": {"x": 3}})", nullptr},
      {"both added one member", R"({})", R"({"a": 1})", R"({"a": 2})", nullptr},
      {"no object", R"({"a": 1})", R"([1])", R"({"a": 1})", nullptr},
      {"cut short", R"({"a": 1})", R"({"a": 2})", R"({"a": 1, )", nullptr},
  };
  for (const JoinCase& c : cases) {
    // Filled beforehand to show that a refusal empties the result and does not leave old text in
    // it.
    std::string joined = "left";
    const bool ok = joinObjectChanges(c.base, c.ours, c.theirs, joined);
    EXPECT_EQ(ok, c.joined != nullptr) << c.name;
    EXPECT_EQ(joined, c.joined ? c.joined : "") << c.name;
  }
}

}  // namespace
}  // namespace klu
