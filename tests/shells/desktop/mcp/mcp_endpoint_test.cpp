/*
 * Checks that an endpoint's port, token and address survive the trip through a file, and what a
 * reader gets when that file is damaged or absent. McpEndpoint::write seals the token before
 * storing it and readMcpEndpoint opens it again, with a flag that tells a stored token from a
 * newly made one. The damaged and out-of-range files are put together by hand, each case in a
 * temporary folder of its own so that nothing carries over.
 */
#include "shells/desktop/mcp/mcp_endpoint.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shells/desktop/base/shell_json.h"
#include "shells/platform/files/file_posix.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  readWholeFile(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// An endpoint file with the given members around a token sealed in that folder.
void writeFile(const klu::testing::TempDir& dir, const std::string& token, const std::string& portMember) {
  std::string sealed;
  ASSERT_TRUE(protectToken(dir.path(), token, sealed));
  // portMember brings its own comma or is empty: "port":0, gives {"port":0,"token_protected": and
  // so on.
  dir.write(kMcpEndpointFile, "{" + portMember + "\"token_protected\":\"" + sealed + "\",\"address\":\"a\"}");
}

TEST(McpEndpoint, WritesTheTokenSealedInAFileOnlyTheUserReads) {
  klu::testing::TempDir dir;
  std::string folder = dir.path() + "/prefs";
  McpEndpoint endpoint{47999, std::string(64, 'c'), "http://127.0.0.1:47999/mcp"};
  // The test has not made the prefs folder, so write() has to.
  ASSERT_TRUE(endpoint.write(folder));
  std::string text = fileText(folder + "/" + kMcpEndpointFile);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find(endpoint.token), std::string::npos);
  EXPECT_EQ(text.rfind("{\"port\":47999,\"token_protected\":\"", 0), 0u) << text;
  EXPECT_NE(text.find(",\"address\":\"http://127.0.0.1:47999/mcp\"}"), std::string::npos);
  struct stat st;
  ASSERT_EQ(stat((folder + "/" + kMcpEndpointFile).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((folder + "/secret.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  bool valid = false;
  McpEndpoint read = readMcpEndpoint(folder, &valid);
  EXPECT_TRUE(valid);
  EXPECT_EQ(read.port, 47999);
  EXPECT_EQ(read.token, endpoint.token);
  EXPECT_EQ(read.address, endpoint.address);

  // An empty address leaves its member out altogether.
  endpoint.address.clear();
  ASSERT_TRUE(endpoint.write(folder));
  EXPECT_EQ(fileText(folder + "/" + kMcpEndpointFile).find("address"), std::string::npos);
}

TEST(McpEndpoint, APortOutOfRangeKeepsTheTokenAndTakesTheDefaultPort) {
  // 0 and 65536 lie just outside the ports 1 to 65535, the third is a string and the last leaves
  // the member out.
  const char* ports[] = {"\"port\":0,", "\"port\":65536,", "\"port\":\"80\",", ""};
  for (const char* port : ports) {
    SCOPED_TRACE(port);
    klu::testing::TempDir dir;
    writeFile(dir, std::string(64, 'd'), port);
    bool valid = false;
    McpEndpoint read = readMcpEndpoint(dir.path(), &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(read.port, kMcpDefaultPort);
    EXPECT_EQ(read.token, std::string(64, 'd'));
    EXPECT_EQ(read.address, "a");
  }
}

TEST(McpEndpoint, ADamagedFileReadsAsNoEndpoint) {
  struct Case {
    const char* name;
    std::string token;  // sealed into the file unless empty
    std::string text;   // the file itself otherwise
  };
  const Case cases[] = {
      {"63 characters", std::string(63, 'a'), ""},
      {"an upper-case letter", std::string(63, 'a') + "A", ""},
      {"not JSON", "", "{\"port\":1"},
      {"not hexadecimal", "", "{\"port\":1,\"token_protected\":\"zz\"}"},
      {"odd length", "", "{\"port\":1,\"token_protected\":\"abc\"}"},
      {"sealed by someone else", "", "{\"port\":1,\"token_protected\":\"" + std::string(160, 'a') + "\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    klu::testing::TempDir dir;
    // The first two tokens are sealed properly, so only their form, not 64 lower-case hexadecimal
    // digits, can make the file fail.
    if (!c.token.empty())
      writeFile(dir, c.token, "\"port\":1234,");
    else
      dir.write(kMcpEndpointFile, c.text);
    bool valid = true;
    McpEndpoint read = readMcpEndpoint(dir.path(), &valid);
    EXPECT_FALSE(valid);
    // The file's own port, 1234 or 1, is dropped along with the token.
    EXPECT_EQ(read.port, kMcpDefaultPort);
    EXPECT_TRUE(isValidMcpToken(read.token));
    EXPECT_TRUE(read.address.empty());
  }
  // A file whose bytes were changed after sealing fails its tag.
  klu::testing::TempDir dir;
  writeFile(dir, std::string(64, 'e'), "");
  std::string text = fileText(dir.path() + "/" + kMcpEndpointFile);
  // The searched text is 18 characters long, so 30 lands on the 13th digit of the sealed token.
  size_t at = text.find("token_protected\":\"") + 30;
  // The new character is another hexadecimal digit and the length stays the same, so the file
  // still parses and the change shows only on unsealing.
  text[at] = text[at] == '0' ? '1' : '0';
  dir.write(kMcpEndpointFile, text);
  bool valid = true;
  readMcpEndpoint(dir.path(), &valid);
  EXPECT_FALSE(valid);
}

TEST(McpEndpoint, UpperCaseHexadecimalStillOpens) {
  klu::testing::TempDir dir;
  std::string sealed, token;
  ASSERT_TRUE(protectToken(dir.path(), std::string(64, 'f'), sealed));
  // Upper case is accepted in the sealed text only; a token that itself holds an upper-case letter
  // is refused above. The cast keeps a negative char from reaching toupper.
  for (char& c : sealed) c = char(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(unprotectToken(dir.path(), sealed, token));
  EXPECT_EQ(token, std::string(64, 'f'));
}

TEST(McpEndpoint, WithoutAFileEveryReadMakesANewToken) {
  klu::testing::TempDir dir;
  McpEndpoint a = readMcpEndpoint(dir.path(), nullptr), b = readMcpEndpoint(dir.path(), nullptr);
  // Neither read stores its token, so two in a row differ and no file appears.
  EXPECT_NE(a.token, b.token);
  EXPECT_FALSE(pathExists(dir.path() + "/" + kMcpEndpointFile));
  bool valid = true;
  // An empty folder name still yields a well-formed token, but write() refuses it.
  McpEndpoint none = readMcpEndpoint("", &valid);
  EXPECT_FALSE(valid);
  EXPECT_TRUE(isValidMcpToken(none.token));
  EXPECT_FALSE(McpEndpoint{}.write(""));
}

}  // namespace
}  // namespace klshell
