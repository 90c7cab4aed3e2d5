// The starters, games and snippets the program ships: every project its
// catalogues name is packed beside the program, opens, checks clean, runs
// some hundreds of frames under each way of playing without a script error
// drawing a picture, and is the same package as its readable folder in the
// repository. The catalogues' details match the projects they describe.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/session/session.h"
#include "shells/desktop/library/library_files.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/file_posix.h"
#include "ui/help/readme_file.h"
#include "ui/mcp/tool_support.h"
#include "ui/home/starters.h"

namespace klshell {
namespace {

// The build's resources folder: beside the program, one folder up from the tests.
std::string builtResources() {
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return "";
  std::string path(exe, size_t(n));
  path.resize(path.rfind('/'));
  return path.substr(0, path.rfind('/')) + "/resources";
}

const std::string kSource = std::string(KELTO_TEST_DATA_DIR) + "/../../resources";

std::vector<std::string> catalogueIds(const std::string& file) {
  std::vector<uint8_t> bytes;
  JsonValue root;
  std::vector<std::string> ids;
  if (!readWholeFile(builtResources() + "/" + file, bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root))
    return ids;
  for (const JsonValue& item : root.items) ids.push_back(jsonString(item, "id", ""));
  return ids;
}

// The shipped games, as Games.json names their catalogues.
std::vector<std::string> shippedGames() {
  std::vector<std::string> out;
  for (const std::string& index : catalogueIds("Games.json"))
    for (const std::string& id : catalogueIds(index + ".json")) out.push_back(id);
  return out;
}

// Each shipped project as its path under the resources folder, without ".kelto".
std::vector<std::string> shippedProjects() {
  std::vector<std::string> out = catalogueIds("Starters.json");
  for (const std::string& id : shippedGames()) out.push_back(id);
  for (const std::string& id : catalogueIds("Snippets.json")) out.push_back("Snippets/" + id);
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

// How a person plays for a while: the keys held at each frame.
struct PlayPlan {
  const char* name;
  bool (*held)(const char* key, int frame);
};

bool runAndJump(const char* key, int frame) {
  const std::string k = key;
  if (k == "right") return frame < 150;
  if (k == "left") return frame >= 200;
  if (k == "space") return frame % 40 < 3;
  return false;
}

// Round the four ways, firing all along, with Up tapped at times to jump.
bool walkAndFire(const char* key, int frame) {
  const std::string k = key;
  const int leg = (frame / 45) % 4;
  if (k == "up") return leg == 0 || frame % 50 < 2;
  if (k == "right") return leg == 1;
  if (k == "down") return leg == 2;
  if (k == "left") return leg == 3;
  return k == "space" && frame % 20 < 12;
}

bool handsOff(const char*, int) { return false; }

constexpr PlayPlan kPlans[] = {
    {"running right and jumping, then back left", runAndJump},
    {"walking the four ways and firing", walkAndFire},
    {"no key at all", handsOff},
};

TEST(StarterContent, EveryProjectOpensChecksCleanAndPlays) {
  const char* keys[] = {"left", "right", "up", "down", "space"};
  for (const std::string& name : shippedProjects()) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> package;
    ASSERT_TRUE(readWholeFile(builtResources() + "/" + name + ".kelto", package));
    std::vector<uint8_t> fromFolder;
    ASSERT_TRUE(loadFolderAsReproduciblePackage(kSource + "/projects/" + name, fromFolder));
    EXPECT_EQ(package, fromFolder) << "the shipped package is stale";

    for (const PlayPlan& plan : kPlans) {
      SCOPED_TRACE(plan.name);
      klu::game::Session session;
      ASSERT_TRUE(session.openArchive("", package.data(), uint32_t(package.size())));
      int scripts = 0;
      for (const auto& [path, bytes] : session.files()) {
        if (path.size() < 3 || path.compare(path.size() - 3, 3, ".py") != 0) continue;
        ++scripts;
        std::vector<klu::code::ScriptProblem> problems;
        klu::mcp::checkScript(&problems, session, path, std::string(bytes.begin(), bytes.end()));
        for (const auto& p : problems) ADD_FAILURE() << path << ":" << p.start.line + 1 << ": " << p.englishMessage;
      }
      EXPECT_GE(scripts, 1);
      session.start(0);
      // Long enough for a round to end and for Space to start the next.
      constexpr int kFrames = 900;
      for (int frame = 0; frame < kFrames && session.runState() == 1; ++frame) {
        for (const char* key : keys) session.setKey(kelto_script::input_code(key), plan.held(key, frame));
        session.step();
      }
      EXPECT_EQ(session.runState(), 1) << session.lastError().message << " at line " << session.lastError().line;
      EXPECT_FALSE(session.lastError().set) << session.lastError().message;
      EXPECT_GE(session.currentFrame(), uint32_t(kFrames));
      const KLUGamePicture* picture = session.render();
      ASSERT_NE(picture, nullptr);
      EXPECT_GT(picture->commandCount, 1u);
    }
  }
}

}  // namespace
}  // namespace klshell
