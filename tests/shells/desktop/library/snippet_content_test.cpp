// The snippets the program ships: the catalogue's 74, spread over every
// group the home shows, each a readable folder with its read-me that links
// the pages it shows; each plays 300 frames without a script error and
// draws a picture of more than one colour; and the MCP tools offer them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/library/shipped_play.h"
#include "tests/shells/desktop/library/shipped_resources.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"
#include "ui/home/screen_presets.h"

namespace klshell {
namespace {

struct SnippetEntry {
  std::string id, title, description, category;
};

std::vector<SnippetEntry> snippetCatalogue() {
  std::vector<uint8_t> bytes;
  JsonValue root;
  std::vector<SnippetEntry> out;
  if (!readWholeFile(test::builtResources() + "/Snippets.json", bytes) ||
      !parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root))
    return out;
  for (const JsonValue& item : root.items)
    out.push_back({jsonString(item, "id", ""), jsonString(item, "title", ""), jsonString(item, "description", ""),
                   jsonString(item, "category", "")});
  return out;
}

TEST(SnippetContent, TheCatalogueHoldsTheSeventyFourInEveryGroup) {
  const std::vector<SnippetEntry> snippets = snippetCatalogue();
  ASSERT_EQ(snippets.size(), 74u);
  std::set<std::string> ids;
  std::map<int, int> perGroup;
  for (const SnippetEntry& s : snippets) {
    SCOPED_TRACE(s.id);
    EXPECT_TRUE(ids.insert(s.id).second) << "the id comes twice";
    EXPECT_FALSE(s.title.empty());
    EXPECT_FALSE(s.description.empty());
    const int group = klu::home::moduleGroup(s.category.c_str());
    EXPECT_GE(group, 0) << "the category " << s.category << " is no module of a home group";
    ++perGroup[group];
    const std::string folder = test::sourceResources() + "/projects/Snippets/" + s.id;
    EXPECT_EQ(test::readText(folder + "/README.md").substr(0, s.title.size() + 3), "# " + s.title + "\n");
    const std::string settings = test::readText(folder + "/settings.keltoproj");
    JsonValue parsed;
    ASSERT_TRUE(parseJson(settings.data(), settings.size(), parsed));
    EXPECT_EQ(jsonString(parsed, "title", ""), s.title);
  }
  for (const char* id : {"hello", "music_play", "gridbody_move"}) EXPECT_TRUE(ids.count(id)) << id;
  for (int group = 0; group < 6; ++group) EXPECT_GE(perGroup[group], 5) << "group " << group;
  // Every folder of the repository's snippets ships.
  for (const auto& entry : std::filesystem::directory_iterator(test::sourceResources() + "/projects/Snippets"))
    EXPECT_TRUE(ids.count(entry.path().filename().string())) << entry.path();
}

// The snippets' pictures, sounds, song and levels are what the script in
// tools/ makes, byte for byte.
TEST(SnippetContent, TheAssetsAreWhatTheirScriptMakes) {
  const std::string script = test::sourceResources() + "/../tools/make-snippet-assets";
  const test::ChildResult r = test::runChild({KELTO_PYTHON3, script, "--check"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

// Ten lines each, one idea, running: a snippet that stops, or draws only a
// blank screen, teaches nothing.
TEST(SnippetContent, EverySnippetPlaysThreeHundredFramesAndDrawsSomething) {
  for (const std::string& name : test::shippedSnippets()) {
    SCOPED_TRACE(name);
    test::playShipped(name, 300, [](klu::game::Session& session) {
      int width = 0, height = 0;
      const std::vector<uint8_t> rgba = test::sessionPixels(session, &width, &height);
      ASSERT_EQ(width * height * 4, int(rgba.size()));
      std::set<uint32_t> colours;
      for (size_t i = 0; i + 3 < rgba.size() && colours.size() < 2; i += 4)
        colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
      EXPECT_GE(colours.size(), 2u) << "the picture is one colour";
    });
  }
}

// What an AI app gets over MCP: the list, one snippet whole, the snippets a
// reference page shows, and a search that finds one.
TEST(SnippetContent, TheMcpToolsOfferTheShippedSnippets) {
  klu::testing::TempDir dir;
  const std::string settings = R"({"title":"Empty","sceneSize":{"width":320,"height":180}})";
  ASSERT_TRUE(writeFileSafely(dir.path() + "/settings.keltoproj", settings.data(), settings.size(), nullptr));
  ASSERT_TRUE(writeFileSafely(dir.path() + "/main.py", "def update():\n    pass\n", 23, nullptr));
  auto call = [](int id, const std::string& tool, const std::string& arguments) {
    return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
           R"(","arguments":)" + arguments + "}}\n";
  };
  test::ChildOptions options;
  options.input =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"t","version":"1"}}})"
      "\n" +
      call(2, "snippet", "{}") + call(3, "snippet", R"({"id":"hello"})") +
      call(4, "read_doc", R"({"slug":"reference/kelto/world/spawn"})") +
      call(5, "search", R"({"query":"typed name","kind":"snippet"})") +
      R"({"jsonrpc":"2.0","id":6,"method":"tools/list"})" + "\n";
  test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", dir.path()}, options);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> answers;
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1)
    answers.push_back(r.out.substr(at, end - at));
  ASSERT_EQ(answers.size(), 6u) << r.out;
  // Each answer's text is the tool's JSON object, quoted inside the result.
  EXPECT_NE(answers[1].find(R"(\"count\":74)"), std::string::npos) << answers[1].substr(0, 300);
  EXPECT_NE(answers[2].find(R"(\"id\":\"hello\")"), std::string::npos) << answers[2];
  EXPECT_NE(answers[2].find("Hello, Kelto!"), std::string::npos) << answers[2];
  EXPECT_NE(answers[2].find(R"(\"shows\":[\"reference/kelto/world/spawn\")"), std::string::npos) << answers[2];
  EXPECT_NE(answers[2].find("\"isError\":false"), std::string::npos) << answers[2];
  EXPECT_NE(answers[3].find(R"(\"snippets\":[\"hello\")"), std::string::npos) << answers[3].substr(0, 300);
  EXPECT_NE(answers[4].find(R"(\"id\":\"typed_text\")"), std::string::npos) << answers[4];

  // The tools' own descriptions: the count they promise, and every snippet their examples name.
  const std::string& tools = answers[5];
  EXPECT_NE(tools.find("the 74 snippets"), std::string::npos);
  std::set<std::string> ids;
  for (const auto& s : snippetCatalogue()) ids.insert(s.id);
  const std::string example = R"(snippet {\"id\":\")";
  int named = 0;
  for (size_t at = tools.find(example); at != std::string::npos; at = tools.find(example, at + 1)) {
    const size_t from = at + example.size();
    const std::string id = tools.substr(from, tools.find('\\', from) - from);
    EXPECT_TRUE(ids.count(id)) << "a tool's description names the snippet " << id;
    ++named;
  }
  EXPECT_GE(named, 1);
}

}  // namespace
}  // namespace klshell
