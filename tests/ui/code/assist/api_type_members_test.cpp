// The engine API types' members: 24 types, 153 members, in table order.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/code/assist/api_type_members.h"

namespace klu::code {
namespace {

// Walks the whole member table and then spot-checks single entries through findApiType(). Type
// names must be unique in the table and member names unique within their type. The text inserted
// for an attribute is its name, and for other kinds the name with an opening bracket or an empty
// pair. The totals are fixed, so adding or removing a type or member means changing the counts
// here too.
TEST(ApiTypeMembers, TheTableAsTheEngineNamesIt) {
  size_t members = 0;
  std::set<std::string> types;
  for (const ApiType& t : apiTypeMembers) {
    EXPECT_TRUE(types.insert(t.name).second) << t.name;
    std::set<std::string> names;
    for (const ApiTypeMember& m : t.members) {
      EXPECT_TRUE(names.insert(m.name).second) << t.name << "." << m.name;
      const std::string insert = m.insertText;
      if (m.kind == kMemberAttribute) {
        EXPECT_EQ(insert, m.name);
      } else {
        EXPECT_TRUE(insert == std::string(m.name) + "(" || insert == std::string(m.name) + "()") << insert;
      }
    }
    members += t.members.size();
  }
  EXPECT_EQ(types.size(), 24u);
  EXPECT_EQ(members, 153u);
  const ApiType* entity = findApiType("Entity");
  ASSERT_NE(entity, nullptr);
  ASSERT_EQ(entity->members.size(), 24u);
  // The first 20 members are attributes and the last 4 methods, so the order counts as well.
  for (size_t i = 0; i < 24; ++i) EXPECT_EQ(entity->members[i].kind, i >= 20 ? kMemberMethod : kMemberAttribute);
  EXPECT_EQ(findApiType("Tweens")->members.size(), 1u);
  EXPECT_EQ(std::string(findApiType("Random")->members[1].insertText), "random()");
  EXPECT_EQ(std::string(findApiType("Random")->members[0].insertText), "seed(");
  EXPECT_EQ(std::string(findApiType("Mesh")->members[6].insertText), "count()");
  EXPECT_EQ(std::string(findApiType("World")->members[0].summary), "Creates an entity with the components given by name.");
  // The lookup minds case, and an unknown name gives null.
  EXPECT_EQ(findApiType("entity"), nullptr);
  EXPECT_EQ(findApiType("Nothing"), nullptr);
  int volumes = 0;
  for (const char* t : {"Sound", "Music", "MusicChannel"})
    for (const ApiTypeMember& m : findApiType(t)->members) volumes += std::string(m.name) == "volume";
  EXPECT_EQ(volumes, 3);
}

}  // namespace
}  // namespace klu::code
