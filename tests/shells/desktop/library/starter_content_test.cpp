// The starters and games the program ships: every project its catalogues
// name is packed beside the program, opens, checks clean, runs some hundreds
// of frames under each way of playing without a script error drawing a
// picture, and is the same package as its readable folder in the repository.
// The catalogues' details match the projects they describe.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/library/shipped_play.h"
#include "tests/shells/desktop/library/shipped_resources.h"
#include "ui/help/readme_file.h"
#include "ui/home/starters.h"

namespace klshell {
namespace {

using test::builtResources;
using test::catalogueIds;
using test::shippedGames;

const std::string& kSource = test::sourceResources();

// Each shipped project as its path under the resources folder, without ".kelto".
std::vector<std::string> shippedProjects() {
  std::vector<std::string> out = test::shippedStartersAndGames();
  for (const std::string& id : test::shippedSnippets()) out.push_back(id);
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::string sourceText(const std::string& path) {
  std::vector<uint8_t> bytes;
  readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

TEST(StarterContent, TheCataloguesNameTheStartersGamesAndSnippets) {
  const std::vector<std::string> projects = shippedProjects();
  for (const char* expected : {"StarterBlank", "StarterRunner", "StarterPlatformer", "StarterShooter", "StarterTopDown",
                               "StarterCoins", "Platformer", "Shooter"})
    EXPECT_TRUE(contains(projects, expected)) << expected;
  EXPECT_GE(projects.size(), 12u);
  EXPECT_EQ(shippedGames(), (std::vector<std::string>{"Platformer", "Shooter"}));
  std::vector<uint8_t> starters;
  ASSERT_TRUE(readWholeFile(builtResources() + "/Starters.json", starters));
  std::vector<klu::home::Starter> parsed;
  ASSERT_TRUE(klu::home::parseStarters(reinterpret_cast<const char*>(starters.data()), starters.size(), parsed));
  ASSERT_EQ(parsed.size(), 6u);
  // Blank leads New Project and is left out of the band, which Runner leads.
  EXPECT_EQ(parsed[0].id, "StarterBlank");
  EXPECT_EQ(parsed[1].id, "StarterRunner");
  const std::vector<std::string> games = shippedGames();
  for (const klu::home::Starter& s : parsed) {
    SCOPED_TRACE(s.id);
    const std::string main = sourceText(kSource + "/projects/" + s.id + "/main.py");
    EXPECT_EQ(s.lines, int(std::count(main.begin(), main.end(), '\n'))) << "the setup's line count is main.py's";
    EXPECT_FALSE(klu::home::verbLabel(s.verb).empty()) << s.verb;
    EXPECT_FALSE(klu::home::controlsLabel(s.controls).empty()) << s.controls;
    EXPECT_FALSE(s.guideSteps.empty());
    EXPECT_TRUE(s.counterpart.empty() || contains(games, s.counterpart)) << s.counterpart;
  }
}

// A game's read-me in every language of the program, each under the game's title.
TEST(StarterContent, EveryGameHasItsReadMeInEveryLanguage) {
  std::vector<std::string> titles;
  for (const std::string& index : catalogueIds("Games.json")) {
    std::vector<uint8_t> bytes;
    JsonValue root;
    ASSERT_TRUE(readWholeFile(builtResources() + "/" + index + ".json", bytes));
    ASSERT_TRUE(parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root));
    for (const JsonValue& item : root.items) titles.push_back(jsonString(item, "title", ""));
  }
  const std::vector<std::string> games = shippedGames();
  ASSERT_EQ(titles.size(), games.size());
  for (size_t g = 0; g < games.size(); ++g) {
    for (const char* language : {"en", "fr", "de", "es", "ja", "ko", "zh-Hans"}) {
      SCOPED_TRACE(games[g] + " " + language);
      const std::string name = klu::readmeCandidates(language).front();
      const std::string text = sourceText(kSource + "/projects/" + games[g] + "/" + name);
      EXPECT_EQ(text.substr(0, text.find('\n')), "# " + titles[g]) << name;
      EXPECT_NE(text.find("`main.py`"), std::string::npos) << name;
    }
  }
}

// Every starter and game; the snippets play in their own test, for fewer frames.
TEST(StarterContent, EveryProjectOpensChecksCleanAndPlays) {
  for (const std::string& name : test::shippedStartersAndGames()) {
    SCOPED_TRACE(name);
    // Long enough for a round to end and for Space to start the next.
    test::playShipped(name, 900, [](klu::game::Session& session) {
      const KLUGamePicture* picture = session.render();
      ASSERT_NE(picture, nullptr);
      EXPECT_GT(picture->commandCount, 1u);
    });
  }
}

}  // namespace
}  // namespace klshell
