// The starters, games and snippets the program ships: every project its
// catalogues name is packed beside the program, opens, checks clean, runs
// 300 frames without a script error drawing a picture, and is the same
// package as its readable folder in the repository.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/input_codes.h"
#include "project/session/session.h"
#include "shells/desktop/library_files.h"
#include "shells/desktop/shell_json.h"
#include "shells/platform/file_posix.h"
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

// Each shipped project as its path under the resources folder, without ".kelto".
std::vector<std::string> shippedProjects() {
  std::vector<std::string> out = catalogueIds("Starters.json");
  for (const std::string& index : catalogueIds("Games.json"))
    for (const std::string& id : catalogueIds(index + ".json")) out.push_back(id);
  for (const std::string& id : catalogueIds("Snippets.json")) out.push_back("Snippets/" + id);
  return out;
}

TEST(StarterContent, TheCataloguesNameTheStartersGamesAndSnippets) {
  const std::vector<std::string> projects = shippedProjects();
  for (const char* expected : {"StarterBlank", "StarterPlatformer", "Platformer"})
    EXPECT_NE(std::find(projects.begin(), projects.end(), expected), projects.end()) << expected;
  EXPECT_GE(projects.size(), 6u);
  std::vector<uint8_t> starters;
  ASSERT_TRUE(readWholeFile(builtResources() + "/Starters.json", starters));
  std::vector<klu::home::Starter> parsed;
  ASSERT_TRUE(klu::home::parseStarters(reinterpret_cast<const char*>(starters.data()), starters.size(), parsed));
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[1].counterpart, "Platformer");
}

TEST(StarterContent, EveryProjectOpensChecksCleanAndPlays300Frames) {
  for (const std::string& name : shippedProjects()) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> package;
    ASSERT_TRUE(readWholeFile(builtResources() + "/" + name + ".kelto", package));
    std::vector<uint8_t> fromFolder;
    ASSERT_TRUE(loadFolderAsReproduciblePackage(kSource + "/projects/" + name, fromFolder));
    EXPECT_EQ(package, fromFolder) << "the shipped package is stale";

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
    // Played as a person would: running right and jumping, then back left.
    session.start(0);
    const unsigned right = kelto_script::input_code("right"), left = kelto_script::input_code("left"),
                   space = kelto_script::input_code("space");
    for (int frame = 0; frame < 300 && session.runState() == 1; ++frame) {
      session.setKey(right, frame < 150);
      session.setKey(left, frame >= 200);
      session.setKey(space, frame % 40 < 3);
      session.step();
    }
    EXPECT_EQ(session.runState(), 1) << session.lastError().message << " at line " << session.lastError().line;
    EXPECT_FALSE(session.lastError().set) << session.lastError().message;
    EXPECT_GE(session.currentFrame(), 300u);
    const KLUGamePicture* picture = session.render();
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->commandCount, 1u);
  }
}

}  // namespace
}  // namespace klshell
