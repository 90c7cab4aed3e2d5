// Loose name matching: scores for completions and the closest known name.
#include "ui/code/name_matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using klu::code::closestName;
using klu::code::matchScore;

TEST(NameMatching, Scores) {
  struct Case {
    const char* query;
    std::string candidate;
    int score;
  };
  // 0 means no match, while an empty query gives 1 and so matches anything. A start of the name
  // scores above a part further in (844 against 644), and a shorter name above a longer one: "ab"
  // gets only 800 when 60 more letters follow.
  const Case cases[] = {
      {"", "anything", 1},
      {"Spr", "sprite", 844},
      {"rite", "sprite", 644},
      {"sp", "sprite", 844},
      {"ac", "abc", 497},
      {"xyz", "abc", 0},
      {"abcd", "abc", 0},
      {"SPRITE", "sprite", 1000},
      {"ab", std::string("ab") + std::string(60, 'x'), 800},
      {"sre", "sprite", 44 + 400 + 30 + 20 + 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " / " + c.candidate);
    EXPECT_EQ(matchScore(c.query, c.candidate), c.score);
  }
}

TEST(NameMatching, ClosestName) {
  struct Case {
    const char* word;
    std::vector<std::string> candidates;
    const char* expected;
  };
  // A name that continues the word wins over one that is merely close: "grass" gives "grass_tile",
  // not "glass". Case is ignored, an empty candidate is passed over, and the result is empty when
  // nothing is near enough.
  const Case cases[] = {
      {"sprit", {"spirit", "sprite"}, "sprite"},
      {"playr", {"player", "layer"}, "player"},
      {"Hero", {"hero", "heron"}, "hero"},
      {"tree_big", {"tree"}, "tree"},
      {"ab", {"xy"}, ""},
      {"", {"a"}, ""},
      {"abc", {}, ""},
      {"hte", {"", "the"}, "the"},
      {"grass", {"grass_tile", "glass"}, "grass_tile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(closestName(c.word, c.candidates), c.expected);
  }
}

}  // namespace
