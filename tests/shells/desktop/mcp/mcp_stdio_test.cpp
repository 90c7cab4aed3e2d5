/*
 * Tests the MCP server over standard input and output at two levels. The line reader and the
 * naming helpers are called directly; the other tests start the real program with --mcp on a
 * temporary project, give it a whole conversation as its input, and check the output lines, the
 * exit code and what is left on disk. The input is fixed before the program starts, so no request
 * can use an earlier answer: ids and change numbers are written in ahead, and answers are picked
 * by their position.
 */
#include "shells/desktop/mcp/mcp_stdio.h"

#include <gtest/gtest.h>

#include "shells/desktop/mcp/mcp_log.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_writer.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Splits at each newline and drops it. A last piece without a newline still counts, so "a\nb"
// gives two lines and "a\n" gives one. An empty line in the output would count as well, and so
// break the exact answer counts the tests ask for.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

void makeFolderProject(const klu::testing::TempDir& dir) {
  dir.write("settings.keltoproj", R"({"title":"Sample","sceneSize":{"width":320,"height":180}})");
  dir.write("main.py", "def start():\n    pass\n\ndef update():\n    pass\n");
}

TEST(McpStdio, CutsLinesHoweverTheyArrive) {
  LineReader reader;
  std::string line;
  auto feed = [&](const std::string& bytes) { reader.append(bytes.data(), bytes.size()); };
  // Empty lines, with or without a carriage return, are passed over, so all that is left here is
  // an unfinished message and next has nothing to give.
  feed("\r\n\n{\"a\"");
  EXPECT_FALSE(reader.next(line));
  // One append finishes the first message, brings a whole second one and begins a third. The
  // carriage return before the newline must not end up in the line.
  feed(":1}\r\n{\"b\":2}\n{\"c\"");
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "{\"a\":1}");
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "{\"b\":2}");
  EXPECT_FALSE(reader.next(line));
  // The third message's start is still held from the feed above and has to stay in front of these
  // 200000 bytes. The newline that ends it comes in an append of its own.
  std::string big(200000, 'x');
  reader.append(big.data(), big.size());
  reader.append("\n", 1);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "{\"c\"" + big);
}

TEST(McpStdio, DescribesMessagesAndNamesProjects) {
  struct Case {
    const char* message;
    const char* description;
  };
  // A tools/call is described with its tool's name when params give one, and by the method alone
  // otherwise. A message without a method counts as a reply, and a method that isn't a string
  // gives "?".
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"write_file"}})", "tools/call write_file"},
      {R"({"method":"tools/call"})", "tools/call"},
      {R"({"jsonrpc":"2.0","id":1,"method":"initialize"})", "initialize"},
      {R"({"jsonrpc":"2.0","id":1,"result":{}})", "(a reply)"},
      {R"({"method": 7})", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeMcpMessage(c.message), c.description) << c.message;
  // The expected name is the last part of the path, after either kind of slash, without what
  // follows its first dot: Jumper.beta.kelto gives Jumper. A dot at the very start doesn't cut, or
  // .hidden would give an empty name.
  EXPECT_EQ(mcpNameFromPath("/home/me/Jumper.beta.kelto"), "Jumper");
  EXPECT_EQ(mcpNameFromPath("/home/me/games/Jumper"), "Jumper");
  EXPECT_EQ(mcpNameFromPath("C:\\games\\Jumper.kelto"), "Jumper");
  EXPECT_EQ(mcpNameFromPath("/home/me/.hidden"), ".hidden");
}

TEST(McpStdio, AnswersEachLineAndWritesChangesBackToTheFolder) {
  klu::testing::TempDir dir;
  makeFolderProject(dir);
  klu::testing::TempDir logs;
  // Four finished messages, with an empty line after the first, and a fifth that lacks its
  // newline. Three answers are due: to initialize, to the write and to ping 3. The notification
  // gets none, and ping 4 is never a whole line.
  std::string input = test::initializeRequest("t") + "\r\n\r\n" + R"({"jsonrpc":"2.0","method":"notifications/initialized"})" + "\n" +
                      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file","arguments":)" +
                      R"({"file":"enemy.py","text":"def spawn():\n    log(\"hi\")\n    return 1\n"}}})" + "\n" +
                      R"({"jsonrpc":"2.0","id":3,"method":"ping"})" + "\n" + R"({"jsonrpc":"2.0","id":4,"method":"ping"})";
  test::ChildOptions options;
  options.input = input;
  options.environment = {"KELTO_MCP_LOG=" + logs.path() + "/mcp.log"};
  test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", dir.path()}, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> answers = lines(r.out);
  ASSERT_EQ(answers.size(), 3u) << r.out;
  for (const std::string& answer : answers) {
    JsonValue value;
    EXPECT_TRUE(parseJson(answer.data(), answer.size(), value)) << answer;
  }
  EXPECT_NE(answers[1].find("\"created\":true"), std::string::npos) << answers[1];
  EXPECT_EQ(answers[2], R"({"jsonrpc":"2.0","id":3,"result":{}})");
  EXPECT_EQ(test::readText(dir.path() + "/enemy.py"), "def spawn():\n    log(\"hi\")\n    return 1\n");

  std::string log = test::readText(logs.path() + "/mcp.log");
  // The logged size is the message's own length without its line ending: 54 bytes for this
  // notification, which is read and logged though nothing is sent back.
  EXPECT_NE(log.find("in notifications/initialized (54 bytes), out 0 bytes\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("in tools/call write_file ("), std::string::npos);
  EXPECT_NE(log.find("read ended: 0 bytes, error 0"), std::string::npos);
  // Pings 3 and 4 would both be 40 bytes long, so a first match that is also the last means no
  // second ping was logged.
  EXPECT_EQ(log.find("in ping (40 bytes)"), log.rfind("in ping (40 bytes)"));  // the unfinished last line is left
}

// The arguments go in as raw JSON, so they must be a whole object, already escaped. The newline at
// the end finishes the message, which lets calls be joined one after another.
std::string toolCall(int id, const std::string& tool, const std::string& arguments) {
  return R"({"jsonrpc":"2.0","id":)" + std::to_string(id) + R"(,"method":"tools/call","params":{"name":")" + tool +
         R"(","arguments":)" + arguments + "}}\n";
}

// A revert that takes back an added file takes it out of the folder too, to
// the trash as the files pane's delete does; with Ask Before Changing on in
// the app settings, writes still go straight in (no window could accept a
// proposal) and the handshake says so.
TEST(McpStdio, ARevertedAddedFileGoesToTheTrash) {
  klu::testing::TempDir dir, home;
  makeFolderProject(dir);
  const std::string data = home.path() + "/data", prefs = home.path() + "/prefs";
  ASSERT_TRUE(ensureFolder(data) && ensureFolder(prefs));
  home.write("prefs/settings.json", R"({"kelto.ai.askFirst":1})");
  test::ChildOptions options;
  // The write is the first change of this run, so revert_change can name it as 1 without reading
  // the list. The last call asks for the file again to show that the project has lost it too, not
  // just the folder.
  options.input = test::initializeRequest("t") + "\n" + toolCall(2, "write_file", R"({"file":"notes.txt","text":"hello\n"})") +
                  toolCall(3, "list_changes", "{}") + toolCall(4, "revert_change", R"({"change":1})") +
                  toolCall(5, "read_file", R"({"file":"notes.txt"})");
  // The child's home, data and settings folders all lie inside the temporary one, so it reads the
  // askFirst setting written above and its trash stays out of the real user's.
  options.environment = {"HOME=" + home.path(), "XDG_DATA_HOME=" + data, "KELTO_SHELL_PREFS=" + prefs};
  test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", dir.path()}, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> answers = lines(r.out);
  ASSERT_EQ(answers.size(), 5u) << r.out;
  EXPECT_NE(answers[0].find("Here Kelto runs without its window. Ask Before Changing the Project is for Kelto's "
                            "window, where the person accepts each change; here your changes go straight into the "
                            "project."),
            std::string::npos)
      << answers[0];
  EXPECT_NE(answers[1].find("\"created\":true"), std::string::npos) << answers[1];
  EXPECT_EQ(answers[1].find("waiting"), std::string::npos) << answers[1];
  EXPECT_NE(answers[2].find("\"ask_before_changing\":false"), std::string::npos) << answers[2];
  EXPECT_NE(answers[3].find("\"whole\":true"), std::string::npos) << answers[3];
  EXPECT_NE(answers[4].find("no such file: notes.txt"), std::string::npos) << answers[4];
  EXPECT_FALSE(pathExists(dir.path() + "/notes.txt"));
  // The desktop trash keeps its files in Trash/files under the data folder. The text must still be
  // there, since the revert moves the file and doesn't erase it.
  EXPECT_EQ(test::readText(data + "/Trash/files/notes.txt"), "hello\n");
  EXPECT_TRUE(pathExists(dir.path() + "/main.py"));
}

TEST(McpStdio, SavesAPackageThroughTheServer) {
  klu::testing::TempDir dir;
  std::vector<klu::ZipEntry> files = {
      {"settings.keltoproj", {'{', '}'}},
  };
  std::string settings = R"({"title":"Sample","sceneSize":{"width":320,"height":180}})";
  files[0].bytes.assign(settings.begin(), settings.end());
  std::string main = "def start():\n    pass\n\ndef update():\n    pass\n";
  files.push_back({"main.py", std::vector<uint8_t>(main.begin(), main.end())});
  std::vector<uint8_t> zip = klu::writeStoredZip(files, 0);
  std::string package = dir.write("Jumper.beta.kelto", zip.data(), zip.size());
  test::ChildOptions options;
  options.input = test::initializeRequest("t") + "\n" +
                  R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_project","arguments":{}}})" +
                  "\n" + R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"write_file","arguments":)" +
                  R"({"file":"enemy.py","text":"def spawn():\n    return 1\n"}}})" + "\n" +
                  R"({"jsonrpc":"2.0","id":4,"method":"tools/call","params":{"name":"save","arguments":{}}})" + "\n";
  test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", package}, options);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> answers = lines(r.out);
  ASSERT_EQ(answers.size(), 4u) << r.out;
  // Until save, the package keeps what it had: the handshake and the write's answer say so.
  EXPECT_NE(answers[0].find("the file itself changes only when you call save."), std::string::npos) << answers[0];
  EXPECT_NE(answers[2].find(R"("package":"Kelto's copy changed: the .kelto file itself changes only when you call save.")"),
            std::string::npos)
      << answers[2];
  // The title in the settings is Sample, so Jumper can only come from the package's file name.
  EXPECT_NE(answers[1].find("Jumper"), std::string::npos) << answers[1];
  EXPECT_NE(answers[3].find("\"isError\":false"), std::string::npos) << answers[3];
  // The package now holds the new script, as unzip reads it.
  auto listing = klu::testing::runCommand("unzip -p '" + package + "' enemy.py");
  ASSERT_TRUE(listing.has_value());
  EXPECT_EQ(*listing, "def spawn():\n    return 1\n");
}

TEST(McpStdio, RefusesWhatIsNoProject) {
  klu::testing::TempDir dir;
  dir.write("readme.txt", "not a project");
  // A folder without a settings file, a file that is no package, and a path where nothing exists:
  // each gets the same error and exit code 1.
  const std::string paths[] = {dir.path(), dir.path() + "/readme.txt", dir.path() + "/missing.kelto"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    test::ChildOptions options;
    options.input = test::initializeRequest("t") + "\n";
    test::ChildResult r = test::runChild({test::keltoProgram(), "--mcp", "--project", path}, options);
    EXPECT_EQ(r.exitCode, 1);
    std::string expected;
    writeJsonString("not a Kelto project: " + path, expected);
    // The whole output is compared, so the one error line, with a null id, is all the client gets,
    // and its initialize request has no answer of its own. The path is escaped by the same JSON
    // writer, as it stands inside a string.
    EXPECT_EQ(r.out, R"({"jsonrpc":"2.0","id":null,"error":{"code":-32000,"message":)" + expected + "}}\n");
  }
  // The folder is the one that gave exit code 1 above; with standard output closed the code is 2
  // instead.
  test::ChildOptions closed;
  closed.closeStdout = true;
  closed.input = "";
  EXPECT_EQ(test::runChild({test::keltoProgram(), "--mcp", "--project", dir.path()}, closed).exitCode, 2);
}

}  // namespace
}  // namespace klshell
