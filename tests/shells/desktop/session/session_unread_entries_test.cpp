// A package with entries Kelto cannot read (main.py beside MAIN.py, a name
// with a line feed or a control character, an entry too large to unpack):
// opening it says which were left out and why, and a save after an edit
// writes every one of them back into the package byte for byte.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"
#include "support/zip/zip_raw_entries.h"
#include "tests/shells/desktop/mcp/mcp_test_client.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// The package as another program (python3's zipfile) writes it; blob.txt unpacks to 600 MiB.
bool writePackage(const std::string& path) {
  // The path arrives as sys.argv[1], because python3 -c puts "-c" in argv[0]. A doubled backslash
  // here reaches Python as a single one, so Python makes the line feed and the control character
  // itself. The large entry is 600 blocks of 1 MiB, past the 512 MiB named in the notice. Being
  // one repeated letter it deflates to very little, and writing it by blocks avoids building it
  // whole in memory.
  const std::string script =
      "import sys, zipfile, zlib\n"
      "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
      "z.writestr('settings.keltoproj', '{\"title\": \"Clash\"}')\n"
      "z.writestr('main.py', 'def update():\\n    pass\\n')\n"
      "z.writestr('MAIN.py', 'print(\"the other one\")\\n')\n"
      "z.writestr('two\\nlines.txt', 'a line feed in its name\\n')\n"
      "z.writestr('bell\\x07.txt', 'a control character in its name\\n')\n"
      "with z.open('blob.txt', 'w', force_zip64=False) as f:\n"
      "    block = b'a' * (1 << 20)\n"
      "    for _ in range(600): f.write(block)\n"
      "z.close()\n";
  return test::runChild({"/usr/bin/python3", "-c", script, path}).exitCode == 0;
}

// The names of the package's entries, one a line with line feeds as \n, as python3 reads them.
std::string entryNames(const std::string& path) {
  // The names come out on a single line, joined by "|" in the order of the package's directory.
  // repr quotes each and escapes its control characters, so a line feed inside a name cannot be
  // taken for the one print adds at the end.
  const std::string script =
      "import sys, zipfile\n"
      "print('|'.join(repr(n) for n in zipfile.ZipFile(sys.argv[1]).namelist()))\n";
  return test::runChild({"/usr/bin/python3", "-c", script, path}).out;
}

// The raw entries of the package apart from main.py and settings.keltoproj. The names are compared
// with their case, so MAIN.py is kept, and so is any readable file added later. A package that
// cannot be read gives an empty list, which the callers' size checks catch.
std::vector<klu::RawZipEntry> unreadOf(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::vector<klu::RawZipEntry> raw;
  if (!readWholeFile(path, bytes)) return raw;
  klu::takeRawZipEntries(
      bytes.data(), bytes.size(),
      [](const std::string& name) { return name != "main.py" && name != "settings.keltoproj"; }, raw);
  return raw;
}

TEST(SessionUnreadEntries, OpeningSaysWhatWasLeftOutAndSavingKeepsItByteForByte) {
  klu::testing::TempDir dir;
  const std::string package = dir.path() + "/Clash.kelto";
  ASSERT_TRUE(writePackage(package));
  const std::vector<klu::RawZipEntry> before = unreadOf(package);
  // Six entries were written and the filter drops two. Without this check, two empty lists would
  // compare as equal further down and prove nothing.
  ASSERT_EQ(before.size(), 4u);

  std::string error;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(package, nullptr, nullptr, &error);
  ASSERT_TRUE(session) << error;
  ProjectKeeping keeping;
  std::vector<std::string> told;
  // The hook must be in place before attach, since attaching is what delivers the notice about the
  // entries left out.
  keeping.hooks.message = [&](NoteKind, const std::string& text) { told.push_back(text); };
  keeping.attach(session.get());
  ASSERT_EQ(told.size(), 1u) << "opening tells the person";
  const std::string& notice = told[0];
  // rfind with position 0 can match only at the start, so this asks whether the notice begins with
  // the text. The literal is split before "Clash" because a hex escape takes in every hex digit
  // that follows, and "C" is one.
  EXPECT_EQ(notice.rfind("Left out of \xE2\x80\x9C" "Clash.kelto\xE2\x80\x9D (Kelto couldn't read these; saving keeps "
                         "them in it as they are):\n", 0), 0u) << notice;
  EXPECT_NE(notice.find("\"main.py\" and \"MAIN.py\" differ only by case: one folder cannot hold both"),
            std::string::npos) << notice;
  EXPECT_NE(notice.find("blob.txt\xE2\x80\x9D was left out: it is larger than 512 MiB"), std::string::npos) << notice;
  // A control character in a name is shown as "?", so the list keeps one line an entry.
  EXPECT_NE(notice.find("\xE2\x80\x9Ctwo?lines.txt\xE2\x80\x9D can't be a project file"), std::string::npos) << notice;
  // Split for the same reason as above: the "b" of "bell" would be read as part of the escape.
  EXPECT_NE(notice.find("\xE2\x80\x9C" "bell?.txt\xE2\x80\x9D can't be a project file"), std::string::npos) << notice;

  // The edit goes straight into the session, without a pane, and gives the save something new to
  // write.
  session->setFile("main.py", std::string("def update():\n    print(1)\n"));
  ASSERT_TRUE(keeping.keepProject());
  // The files the session could read come first, then the unread ones in the order they had
  // before. The loop below pairs entries by index and relies on that order.
  EXPECT_EQ(entryNames(package),
            "'main.py'|'settings.keltoproj'|'MAIN.py'|'two\\nlines.txt'|'bell\\x07.txt'|'blob.txt'\n");
  const std::vector<klu::RawZipEntry> after = unreadOf(package);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(before[i].name);
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_TRUE(after[i].local == before[i].local) << "the entry's record and data as they were";
  }
  // The text is written with sys.stdout.write, since print would add a line feed and spoil the
  // exact comparison.
  const test::ChildResult main = test::runChild(
      {"/usr/bin/python3", "-c", "import sys, zipfile; sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('main.py').decode())",
       package});
  EXPECT_EQ(main.out, "def update():\n    print(1)\n") << "the edit is in the package";
}

TEST(SessionUnreadEntries, AnAiAppsWriteWithoutAWindowKeepsThemToo) {
  klu::testing::TempDir dir;
  const std::string package = dir.path() + "/Clash.kelto";
  ASSERT_TRUE(writePackage(package));
  const std::vector<klu::RawZipEntry> before = unreadOf(package);
  test::ChildOptions options;
  // One JSON message a line, all handed over in advance: the handshake, the write of enemy.py,
  // then the save. Inside the raw strings \n stays a backslash and an n, which JSON reads as a
  // line feed in the file's text, while the "\n" between them ends a message.
  options.input = test::initializeRequest("t") + "\n" + R"({"jsonrpc":"2.0","method":"notifications/initialized"})" +
                  "\n" +
                  R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"write_file","arguments":)" +
                  R"({"file":"enemy.py","text":"def chase():\n    pass\n"}}})" + "\n" +
                  R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"save","arguments":{}}})" + "\n";
  options.environment = {"KELTO_MCP_LOG=" + dir.path() + "/mcp.log"};
  const test::ChildResult mcp = test::runChild({test::keltoProgram(), "--mcp", "--project", package}, options);
  EXPECT_EQ(mcp.exitCode, 0) << mcp.err;
  EXPECT_EQ(entryNames(package),
            "'enemy.py'|'main.py'|'settings.keltoproj'|'MAIN.py'|'two\\nlines.txt'|'bell\\x07.txt'|'blob.txt'\n")
      << mcp.out;
  const std::vector<klu::RawZipEntry> after = unreadOf(package);
  // enemy.py passes the filter of unreadOf, which drops only two names, so five entries are
  // expected here.
  ASSERT_EQ(after.size(), before.size() + 1) << "enemy.py, and the four it could not read";
  // enemy.py stands ahead of the unread entries, so each of those has moved up by one: MAIN.py was
  // at 0 and is now at 1.
  for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i + 1].local == before[i].local) << before[i].name;
}

}  // namespace
}  // namespace klshell
