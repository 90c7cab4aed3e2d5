// A symbolic link inside a project folder, whatever it leads to (a file or a
// folder, inside the project or outside it, or nothing), is left out of the
// project by name and never followed: the file set, the package Convert to
// .kelto File makes, the web and desktop exports and an AI app's read_file
// hold nothing of a canary file outside the project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_package_disk.h"
#include "shells/platform/files/file_posix.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

constexpr char kCanary[] = "CANARY-outside-the-project-7f3a";

// Whether the canary is in any file under the folder or the file, inside ZIP
// archives too (a build's archive, the game.kelto in it), as python3 reads them.
bool canaryAnywhere(const std::string& path) {
  const std::string script =
      "import io, os, sys, zipfile\n"
      "canary = sys.argv[2].encode()\n"
      "def look(data):\n"
      "    if canary in data: return True\n"
      "    if data[:2] == b'PK':\n"
      "        try:\n"
      "            z = zipfile.ZipFile(io.BytesIO(data))\n"
      "        except Exception:\n"
      "            return False\n"
      "        return any(look(z.read(n)) for n in z.namelist())\n"
      "    return False\n"
      "paths = [sys.argv[1]] if os.path.isfile(sys.argv[1]) else "
      "[os.path.join(r, f) for r, _, fs in os.walk(sys.argv[1]) for f in fs]\n"
      "sys.exit(1 if any(look(open(p, 'rb').read()) for p in paths) else 0)\n";
  return test::runChild({"/usr/bin/python3", "-c", script, path, kCanary}).exitCode != 0;
}

struct LinkKind {
  const char* name;    // the link's name in the project folder
  const char* target;  // where it leads; "@" stands for the folder outside
};

TEST(ProjectLinks, ALinkIsLeftOutByNameAndNothingOutsideReachesAPackageABuildOrAnAiApp) {
  const LinkKind kinds[] = {
      {"passwd.txt", "@/canary.txt"},       // a file outside
      {"notes.txt", "inside.txt"},          // a file inside
      {"away", "@"},                        // a folder outside
      {"art", "sub"},                       // a folder inside
      {"gone.txt", "@/nothing-there.txt"},  // dangling
      {".origin", "@"},                     // the provenance folder itself
  };
  klu::testing::TempDir dir;
  const std::string outside = dir.path() + "/outside";
  ASSERT_TRUE(ensureFolder(outside));
  dir.write("outside/canary.txt", kCanary);
  dir.write("outside/secret.png", kCanary);
  for (const LinkKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string folder = dir.path() + "/Game-" + std::to_string(&kind - kinds);
    ASSERT_TRUE(ensureFolder(folder + "/sub"));
    dir.write(folder.substr(dir.path().size() + 1) + "/settings.keltoproj", R"({"title":"Linked"})");
    dir.write(folder.substr(dir.path().size() + 1) + "/main.py", "def update():\n    pass\n");
    dir.write(folder.substr(dir.path().size() + 1) + "/inside.txt", "inside\n");
    std::string target = kind.target;
    if (target[0] == '@') target = outside + target.substr(1);
    ASSERT_EQ(::symlink(target.c_str(), (folder + "/" + kind.name).c_str()), 0);
    const std::string note = std::string(kind.name) + " (a symbolic link, never followed)";

    // The file set.
    std::vector<PackageFile> files;
    PackageResult read;
    ASSERT_TRUE(readFolderProject(folder, files, read)) << read.error;
    for (const PackageFile& f : files) {
      EXPECT_NE(f.path.rfind(kind.name, 0), 0u) << f.path;
      EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.end()).find(kCanary), std::string::npos) << f.path;
    }
    EXPECT_NE(std::find(read.leftOut.begin(), read.leftOut.end(), note), read.leftOut.end());

    // File > Convert to .kelto File, and the notice listing what it left out.
    PackageResult packed;
    ASSERT_TRUE(packageBeside(folder, packed)) << packed.error;
    EXPECT_FALSE(canaryAnywhere(packed.path));
    EXPECT_NE(leftOutText("Linked.kelto", packed.leftOut).find("\n" + note), std::string::npos);

    // Both exports from the command line.
    for (const char* desktop : {"", "--desktop"}) {
      std::vector<std::string> args = {test::keltoProgram(), "--export", folder, folder + "-build"};
      if (*desktop) args.push_back(desktop);
      const test::ChildResult built = test::runChild(args);
      EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
      EXPECT_TRUE(pathExists(folder + "-build.zip")) << built.out;
      EXPECT_FALSE(canaryAnywhere(folder + "-build")) << desktop;
      EXPECT_FALSE(canaryAnywhere(folder + "-build.zip")) << desktop;
      removeFile(folder + "-build.zip");
    }

    // An AI app asks for the link and for the whole project.
    test::ChildOptions options;
    options.input = test::initializeRequest("t") + "\n" +
                    R"({"jsonrpc":"2.0","method":"notifications/initialized"})" + "\n" +
                    R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"read_file","arguments":{"file":")" +
                    kind.name + R"("}}})" + "\n" +
                    R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"read_project","arguments":{}}})" +
                    "\n";
    options.environment = {"KELTO_MCP_LOG=" + dir.path() + "/mcp.log"};
    const test::ChildResult mcp = test::runChild({test::keltoProgram(), "--mcp", "--project", folder}, options);
    EXPECT_EQ(mcp.exitCode, 0) << mcp.err;
    EXPECT_NE(mcp.out.find(std::string(kind.name) + " is not part of the project: it is a symbolic link, which Kelto "
                                                     "never follows"),
              std::string::npos)
        << mcp.out;
    EXPECT_EQ(mcp.out.find(kCanary), std::string::npos);
    EXPECT_NE(mcp.out.find("inside.txt"), std::string::npos) << "the project's own files are listed";
  }
}

}  // namespace
}  // namespace klshell
