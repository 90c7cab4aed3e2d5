/*
 * Opens an in-memory package as a project session, offers it to a live host through
 * McpSessionProject, and passes one write_file call straight to a live session, without starting
 * the host. The effect is then read back at each layer: the answer's text, the session's file and
 * edited flag, the host's projectChanged callback and the host's own record of the project.
 */
#include "shells/desktop/mcp/mcp_session_project.h"

#include <gtest/gtest.h>

#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/mcp/mcp_live_session.h"
#include "support/zip/zip_writer.h"

namespace klshell {
namespace {

std::vector<uint8_t> samplePackage() {
  std::string settings = R"({"title":"Jumper","sceneSize":{"width":320,"height":180},"meta":{"projectID":"P-9"}})";
  std::string main = "def start():\n    pass\n\ndef update():\n    pass\n";
  return klu::writeStoredZip({{"settings.keltoproj", {settings.begin(), settings.end()}},
                              {"main.py", {main.begin(), main.end()}}},
                             0);
}

TEST(McpSessionProject, AnAiChangeReachesTheWindowsProjectAsAnEdit) {
  std::unique_ptr<ProjectSession> session = ProjectSession::open(samplePackage(), "", "Jumper", nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  McpSessionProject project(*session);
  McpLiveHost host("");
  host.openProjects = [&] { return std::vector<McpLiveProject*>{&project}; };
  McpLiveProject* changed = nullptr;
  host.projectChanged = [&](McpLiveProject* p) { changed = p; };
  McpLiveSession live(&host);
  // Checked before the call, so that the true found afterwards can only come from the write.
  EXPECT_FALSE(session->edited);
  std::string answer = live.route(
      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"write_file","arguments":)"
      R"({"file":"enemy.py","text":"def spawn():\n    return 1\n"}}})");
  EXPECT_NE(answer.find("Project: Jumper (id " + session->projectId + ")"), std::string::npos) << answer;
  EXPECT_EQ(session->readFileText("enemy.py"), "def spawn():\n    return 1\n");
  EXPECT_TRUE(session->edited);
  EXPECT_EQ(changed, &project);
  EXPECT_TRUE(host.records().at(&project).changedByAi);
}

}  // namespace
}  // namespace klshell
