// The examples of the MCP tool descriptions, sent to `kelto --mcp` over
// standard input and output as an AI app sends them: the shipped mechanics
// and packs answer, and what they change lands in the project folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shells/desktop/base/shell_json.h"
#include "support/json/json_fragments.h"
#include "tests/shells/content_packer/shipped_content.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// This request takes id 1, which is why the tool calls are numbered from 2.
const std::string kInitialize =
    R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},)"
    R"("clientInfo":{"name":"t","version":"1"}}})";

// The arguments are JSON text and go into the request unquoted, so they must be a complete object,
// "{}" when there is nothing to pass.
struct Call {
  std::string tool;
  std::string arguments;
};

// What each call answered: its tool result's text, parsed, and whether it
// was an error; in the order of the calls.
struct Answer {
  // Starts as an error, so a call that gets no usable reply counts as failed without further
  // bookkeeping.
  bool error = true;
  std::string text;
  JsonValue value;
};

// Runs one kelto process for the whole list: the initialize request and every call are prepared up
// front as one line each, then the output is read once the process has ended. Replies are matched
// by id rather than by position, and the result has one entry per call. A call therefore cannot
// use an earlier answer from the same list; a test that needs one calls this again on the same
// project folder.
std::vector<Answer> callTools(const std::string& project, const std::vector<Call>& calls) {
  std::string input = kInitialize + "\n";
  // The id is the index plus 2, so calls[0] is sent as id 2 and calls[3] as id 5.
  for (size_t i = 0; i < calls.size(); ++i)
    input += R"({"jsonrpc":"2.0","id":)" + std::to_string(i + 2) + R"(,"method":"tools/call","params":{"name":")" +
             calls[i].tool + R"(","arguments":)" + calls[i].arguments + "}}\n";
  test::ChildOptions options;
  options.input = input;
  const test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", project}, options);
  std::vector<Answer> answers(calls.size());
  size_t start = 0;
  // Takes one reply per line. Text after the last newline is not looked at, so a reply cut off
  // midway leaves its answer marked as an error.
  for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
    JsonValue line;
    // A line that is not JSON is passed over, so stray output does not spoil the replies around
    // it.
    if (!parseJson(r.out.data() + start, end - start, line)) continue;
    const double id = jsonNumber(line, "id", 0);
    const JsonValue* result = jsonMember(line, "result");
    const JsonValue* content = result ? jsonMember(*result, "content") : nullptr;
    // Checked before the id is used as an index. With three calls, ids 2, 3 and 4 pass and 5 is
    // dropped; the reply to initialize, id 1, is dropped here as well. A protocol error carries no
    // result, so it is skipped and its answer stays an error.
    if (id < 2 || id >= calls.size() + 2 || !content || content->items.empty()) continue;
    Answer& answer = answers[size_t(id) - 2];
    const JsonValue* isError = jsonMember(*result, "isError");
    // A call counts as successful only when isError is present, is a boolean and is false.
    answer.error = !isError || isError->type != JsonValue::kBool || isError->boolean != 0;
    answer.text = jsonString(content->items[0], "text", "");
    // The outcome of this parse is not checked: the raw text is kept beside the value, for failure
    // messages and for tests that search it directly.
    parseJson(answer.text.data(), answer.text.size(), answer.value);
  }
  return answers;
}

// An item without an id gives an empty string instead of being left out, so the result is as long
// as the list.
std::vector<std::string> idsOf(const JsonValue& list) {
  std::vector<std::string> ids;
  for (const JsonValue& item : list.items) ids.push_back(jsonString(item, "id", ""));
  return ids;
}

bool holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

void makeFolderProject(const klu::testing::TempDir& dir) {
  dir.write("settings.keltoproj", R"({"title":"Sample","sceneSize":{"width":320,"height":180}})");
  dir.write("main.py", "def start():\n    pass\n\n\ndef update():\n    pass\n");
}

TEST(ShippedMcp, ListsTheShippedMechanicsAndPacks) {
  klu::testing::TempDir dir;
  makeFolderProject(dir);
  // The answers come back in the order of this list, so a[0] and a[1] are the full lists and a[2]
  // and a[3] the two searches.
  const std::vector<Answer> a = callTools(
      dir.path(), {{"list_mechanics", "{}"}, {"list_packs", "{}"}, {"list_mechanics", R"({"query":"jump"})"},
                   {"list_packs", R"({"query":"platformer"})"}});
  ASSERT_FALSE(a[0].error) << a[0].text;
  const JsonValue* mechanics = jsonMember(a[0].value, "mechanics");
  ASSERT_NE(mechanics, nullptr);
  for (const char* id : {"platformer", "health", "score", "screens", "upgrades", "bounce"})
    EXPECT_TRUE(holds(idsOf(*mechanics), id)) << id;
  ASSERT_FALSE(a[1].error) << a[1].text;
  const JsonValue* packs = jsonMember(a[1].value, "packs");
  ASSERT_NE(packs, nullptr);
  EXPECT_GE(packs->items.size(), 4u);
  for (const char* id : {"pixel_platformer", "crypt_tiles", "pixel_cursors", "chip_sounds"})
    EXPECT_TRUE(holds(idsOf(*packs), id)) << id;
  const JsonValue* jumping = jsonMember(a[2].value, "mechanics");
  ASSERT_NE(jumping, nullptr);
  EXPECT_TRUE(holds(idsOf(*jumping), "platformer"));
  const JsonValue* platformer = jsonMember(a[3].value, "packs");
  ASSERT_NE(platformer, nullptr);
  // The whole list is compared, not just searched, so the query must also leave the other packs
  // out.
  EXPECT_EQ(idsOf(*platformer), std::vector<std::string>{"pixel_platformer"});
}

TEST(ShippedMcp, TheToolDescriptionsExamplesAnswerAndChangeTheProject) {
  klu::testing::TempDir dir;
  makeFolderProject(dir);
  // The order matters, because all eight calls act on the same project. The platformer is added
  // before its interface is read and its JUMP is set, and upgrades comes last, when health is
  // already there.
  const std::vector<Answer> a =
      callTools(dir.path(), {{"read_mechanic", R"({"id":"platformer"})"},
                             {"add_mechanic", R"({"id":"health"})"},
                             {"read_pack", R"({"id":"pixel_platformer"})"},
                             {"copy_from_pack", R"({"pack":"pixel_platformer","file":"tiles.png","name":"tiles.png"})"},
                             {"add_mechanic", R"({"id":"platformer"})"},
                             {"interface", R"({"module":"platformer"})"},
                             {"set_mechanic_setting", R"({"id":"platformer","name":"JUMP","value":12})"},
                             {"add_mechanic", R"({"id":"upgrades"})"}});
  for (const Answer& answer : a) EXPECT_FALSE(answer.error) << answer.text;
  // The next checks search the raw text for quoted names, which shows that a setting and a key are
  // present without fixing where they stand in the answer.
  EXPECT_EQ(jsonString(a[0].value, "module", ""), "platformer");
  EXPECT_NE(a[0].text.find("\"JUMP\""), std::string::npos);
  EXPECT_NE(a[0].text.find("\"wire\""), std::string::npos);
  EXPECT_NE(test::readText(dir.path() + "/health.py").find("SAFE_FRAMES: tune("), std::string::npos);
  EXPECT_NE(a[2].text.find("\"tiles.png\""), std::string::npos) << a[2].text;

  // The copy is the pack's picture, credited to the pack.
  const auto listing = klu::testing::runCommand("unzip -p '" + test::shippedResources() +
                                                "/pixel_platformer.keltopack' tiles.png | sha256sum");
  ASSERT_TRUE(listing.has_value());
  // sha256sum prints 64 hex digits followed by a file name, and the name differs between standard
  // input and a path. Only the digits are compared.
  EXPECT_EQ(listing->substr(0, 64), klu::testing::runCommand("sha256sum '" + dir.path() + "/tiles.png'")->substr(0, 64));
  EXPECT_NE(test::readText(dir.path() + "/.credits.json").find("pixel_platformer"), std::string::npos);

  // This is a match on text, so the space after the colon counts. The search answers in a later
  // test are matched without one.
  EXPECT_NE(a[5].text.find("\"name\": \"JUMP\""), std::string::npos) << a[5].text;
  // Read from the file on disk, not from the tool's answer. The value 12 lies inside the declared
  // range of 2 to 20, and only the part after the range is the value set.
  EXPECT_NE(test::readText(dir.path() + "/platformer.py").find("JUMP: tune(2, 20) = 12"), std::string::npos);
  // Upgrades needs Health and Damage, which the project has already.
  const JsonValue* added = jsonMember(a[7].value, "added");
  ASSERT_NE(added, nullptr);
  // Exactly one entry: had health been added or reported again, there would be two.
  ASSERT_EQ(added->items.size(), 1u);
  EXPECT_EQ(added->items[0].text, "upgrades");
  const std::string settings = test::readText(dir.path() + "/settings.keltoproj");
  for (const char* id : {"\"health\"", "\"platformer\"", "\"upgrades\""}) EXPECT_NE(settings.find(id), std::string::npos);
}

// What add_mechanic hands an app as the mechanic's example is a whole
// main.py: in a blank project with only that mechanic it checks and runs.
TEST(ShippedMcp, EveryShippedMechanicsExampleChecksAndRunsAloneInABlankProject) {
  // The list is fetched in a folder of its own, and each mechanic then gets a new one, so nothing
  // added for one id can help the next to run.
  klu::testing::TempDir listing;
  makeFolderProject(listing);
  const std::vector<Answer> listed = callTools(listing.path(), {{"list_mechanics", "{}"}});
  const JsonValue* mechanics = jsonMember(listed[0].value, "mechanics");
  ASSERT_NE(mechanics, nullptr) << listed[0].text;
  const std::vector<std::string> ids = idsOf(*mechanics);
  EXPECT_GE(ids.size(), 10u);
  for (const std::string& id : ids) {
    SCOPED_TRACE(id);
    klu::testing::TempDir dir;
    makeFolderProject(dir);
    // The file is read after the add and in the same process, so the version belongs to main.py as
    // the add left it. The write needs both the example and this version, so it has to wait for a
    // second callTools.
    const std::vector<Answer> added =
        callTools(dir.path(), {{"add_mechanic", R"({"id":")" + id + R"("})"}, {"read_file", R"({"file":"main.py"})"}});
    ASSERT_FALSE(added[0].error) << added[0].text;
    const std::string example = jsonString(added[0].value, "example", "");
    ASSERT_FALSE(example.empty()) << added[0].text;
    std::string text;
    // The example is source code with quotes and line breaks. This call turns it into a JSON
    // string with its own quotation marks, which is why the request below adds none around it.
    klu::mcp::appendJsonString(text, example);
    const std::string version = jsonString(added[1].value, "version", "");
    const std::vector<Answer> a = callTools(
        dir.path(), {{"write_file", R"({"file":"main.py","version":")" + version + R"(","text":)" + text + "}"},
                     {"check", "{}"},
                     {"run", R"({"frames":120})"}});
    EXPECT_FALSE(a[0].error) << a[0].text;
    // The fallback is -1, so an answer without an error count fails instead of passing as 0.
    EXPECT_EQ(jsonNumber(a[1].value, "errors", -1), 0) << a[1].text;
    const JsonValue* ok = jsonMember(a[2].value, "ok");
    // A run can be answered without a tool error and still not be ok, so the flag itself is
    // checked, and a missing one fails.
    EXPECT_TRUE(ok && ok->type == JsonValue::kBool && ok->boolean) << a[2].text;
  }
}

TEST(ShippedMcp, SearchAndReadDocFindTheMechanicsAndPacks) {
  klu::testing::TempDir dir;
  makeFolderProject(dir);
  // Both ways to the help are covered: search must name the page's slug, and read_doc must return
  // the page under that slug.
  const std::vector<Answer> a = callTools(dir.path(), {{"search", R"({"query":"platformer"})"},
                                                       {"search", R"({"query":"health"})"},
                                                       {"read_doc", R"({"slug":"docs/mechanics/health"})"},
                                                       {"read_doc", R"({"slug":"docs/asset-packs"})"},
                                                       {"search", R"({"query":"playing"})"}});
  for (const Answer& answer : a) EXPECT_FALSE(answer.error) << answer.text;
  EXPECT_NE(a[0].text.find("\"slug\":\"docs/mechanics/platformer\""), std::string::npos) << a[0].text;
  EXPECT_NE(a[1].text.find("\"slug\":\"docs/mechanics/health\""), std::string::npos) << a[1].text;
  EXPECT_NE(a[2].text.find("health.damage(hero)"), std::string::npos) << a[2].text;
  EXPECT_NE(a[2].text.find("add_mechanic"), std::string::npos);
  EXPECT_NE(a[3].text.find("pixel_platformer"), std::string::npos);
  // No mechanic here is called playing; the word must lead to the page of the screens mechanic,
  // whose gate has that name.
  EXPECT_NE(a[4].text.find("docs/mechanics/screens"), std::string::npos) << a[4].text;
}

TEST(ShippedMcp, TheHelpExamplesOfPacksAndMechanicsRun) {
  klu::testing::TempDir dir;
  makeFolderProject(dir);
  // The asset packs page's example, then the platformer's page example.
  const std::string packExample =
      R"(def start():\n    world.spawn(x=40, y=140, sprite=Sprite(\"pixel_platformer/tiles\", tile=(16, 0, 16, 16)))\n)"
      R"(    world.spawn(name=\"band\", music=Music(\"pixel_platformer/theme\", loop=True))\n)"
      R"(    world.spawn(name=\"jumper\", sound=Sound(\"pixel_platformer/jump\"))\n    platformer.platform(0, 164, 320, 16)\n)"
      R"(    platformer.runner(world.spawn(name=\"hero\", x=20, y=140, shape=Rect(8, 12, fill=(0.9, 0.3, 0.3))))\n\n\n)"
      R"(def update():\n    if input.keyboard.space.pressed:\n        world.get(\"jumper\").sound.time = 0\n)";
  // The version is needed inside the write request, so it is read by a separate process before the
  // main list of calls.
  const std::vector<Answer> read = callTools(dir.path(), {{"read_file", R"({"file":"main.py"})"}});
  const std::string version = jsonString(read[0].value, "version", "");
  ASSERT_FALSE(version.empty()) << read[0].text;
  // The example above is already written with JSON escapes: in a raw string, \n and \" stay two
  // characters each and only the program's JSON reader turns them into a line break and a quote.
  // So it goes between plain quotation marks here, without appendJsonString. The pack and the
  // mechanic are added before the run that uses them.
  const std::vector<Answer> a = callTools(
      dir.path(), {{"add_pack", R"({"id":"pixel_platformer"})"},
                   {"add_mechanic", R"({"id":"platformer"})"},
                   {"write_file", R"({"file":"main.py","version":")" + version + R"(","text":")" + packExample + R"("})"},
                   {"run", R"({"frames":90})"}});
  for (const Answer& answer : a) EXPECT_FALSE(answer.error) << answer.text;
  const JsonValue* ok = jsonMember(a[3].value, "ok");
  ASSERT_TRUE(ok && ok->type == JsonValue::kBool && ok->boolean) << a[3].text;
  // Every pack file the example names is found, and the General MIDI tune
  // plays with the SoundFont beside the program, as in the window.
  const JsonValue* console = jsonMember(a[3].value, "console");
  // The console list must be there and be empty; a missing list does not count as a quiet run.
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->items.size(), 0u) << a[3].text;
}

}  // namespace
}  // namespace klshell
