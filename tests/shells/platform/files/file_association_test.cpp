// The .kelto association on the desktop: "kelto --register" into a test root
// writes the mime type, the desktop entry and mimeapps.list, and xdg-mime,
// looking at that root only, names Kelto the default; "--unregister" takes it
// away and leaves other programs' lines alone.
#include "shells/platform/files/file_association_xdg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Runs the built program against a throwaway root and reads back both the files it wrote and the
// answer xdg-mime gives, then calls the library directly for refusals, quoting and list editing.
// The child processes for the program and for xdg-mime share one environment, so what one writes
// is what the other looks up. In the first test the order matters: another program's lines go in
// first, then registering, then unregistering, with the list read after both steps.
std::vector<std::string> xdgEnvironment(const std::string& root) {
  // Only the root: no desktop's own lookups, no other data or configuration folders.
  return {"XDG_DATA_HOME=" + root, "XDG_DATA_DIRS=" + root, "XDG_CONFIG_HOME=" + root + "/config",
          "XDG_CONFIG_DIRS=" + root + "/config", "HOME=" + root, "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
          "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};
}

// xdg-mime prints the desktop id and a line end, so the answer is cut at the first line end. With
// no output the find gives npos, substr takes the whole empty string, and "no default" reads as
// "".
std::string defaultFor(const std::string& root) {
  test::ChildResult r = test::runChild({"/usr/bin/xdg-mime", "query", "default", "application/x-kelto-project"},
                                       {xdgEnvironment(root)});
  return r.out.substr(0, r.out.find('\n'));
}

// A file that can't be read and an empty one both give "", which lets the tests below compare with
// "" to say that no entry is there.
std::string fileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  return readWholeFile(path, bytes) ? std::string(bytes.begin(), bytes.end()) : std::string();
}

TEST(FileAssociation, RegisterIntoATestRootIsWhatXdgMimeReadsBack) {
  klu::testing::TempDir dir;
  const std::string root = dir.path() + "/data";
  // The list is written before the program has run, so its folder has to be made here.
  ensureFolder(root + "/applications");
  // Another program's lines are there before.
  const std::string other = "[Default Applications]\ntext/plain=editor.desktop\n[Added Associations]\n"
                            "application/x-kelto-project=viewer.desktop;\n";
  // The viewer is an added association for the type but not its default. Registering therefore has
  // to add a default line and also join a line that already exists.
  writeFileSafely(root + "/applications/mimeapps.list", other.data(), other.size(), nullptr);
  test::ChildResult reg = test::runChild({test::keltoProgram(), "--register", "--association-root", root},
                                         {xdgEnvironment(root)});
  ASSERT_EQ(reg.exitCode, 0) << reg.out << reg.err;
  EXPECT_NE(fileText(root + "/mime/packages/kelto.xml").find("<glob pattern=\"*.kelto\"/>"), std::string::npos);
  const std::string entry = fileText(root + "/applications/kelto.desktop");
  // The program names itself by its real path, whatever link the tests reached it through.
  const std::string program = std::filesystem::canonical(test::keltoProgram()).string();
  EXPECT_NE(entry.find("Exec=\"" + program + "\" %f\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-kelto-project;\n"), std::string::npos);
  const std::string list = fileText(root + "/applications/mimeapps.list");
  EXPECT_NE(list.find("text/plain=editor.desktop\n"), std::string::npos) << list;
  // Kelto goes in front of the viewer on the same line, and the viewer keeps its place behind it.
  EXPECT_NE(list.find("application/x-kelto-project=kelto.desktop;viewer.desktop;\n"), std::string::npos) << list;
  EXPECT_EQ(defaultFor(root), "kelto.desktop");
  // The shared-mime-info database of the root knows the type by its glob.
  EXPECT_NE(fileText(root + "/mime/globs2").find("*.kelto"), std::string::npos);

  test::ChildResult unreg = test::runChild({test::keltoProgram(), "--unregister", "--association-root", root},
                                           {xdgEnvironment(root)});
  ASSERT_EQ(unreg.exitCode, 0) << unreg.out << unreg.err;
  // With Kelto's default line gone nothing answers for the type: viewer.desktop is just a name in
  // the list, with no desktop entry in this root.
  EXPECT_EQ(defaultFor(root), "");
  EXPECT_EQ(fileText(root + "/applications/kelto.desktop"), "");
  const std::string after = fileText(root + "/applications/mimeapps.list");
  EXPECT_NE(after.find("text/plain=editor.desktop\n"), std::string::npos) << after;
  EXPECT_NE(after.find("application/x-kelto-project=viewer.desktop;\n"), std::string::npos) << after;
  // The search covers the whole list, so a leftover id in either section would fail here.
  EXPECT_EQ(after.find("kelto.desktop"), std::string::npos) << after;
}

TEST(FileAssociation, RefusesWithoutAProgramOrADottedExtension) {
  klu::testing::TempDir dir;
  FileAssociation a;
  a.root = dir.path();
  EXPECT_FALSE(a.registerAssociation(false)) << "no program";
  a.exePath = "/opt/kelto/kelto";
  a.extension = "kelto";
  EXPECT_FALSE(a.registerAssociation(false)) << "no dot";
  // Neither refusal may leave a desktop entry behind.
  EXPECT_EQ(fileText(dir.path() + "/applications/kelto.desktop"), "");
  a.extension = ".kelto";
  EXPECT_TRUE(a.unregisterAssociation(false)) << "nothing registered is nothing to remove";
  EXPECT_FALSE(a.isRegistered(nullptr));
}

TEST(FileAssociation, ExecLinesQuoteWhatTheDesktopEntryReserves) {
  struct Case {
    const char* path;
    const char* exec;
  };
  // The path stands in double quotes, which is enough for a blank. Inside them a dollar sign, a
  // backquote and a double quote take a backslash, and a percent sign is doubled because a single
  // one starts a field code: /x/100%/k becomes "/x/100%%/k". The closing %f stays outside the
  // quotes with its single percent, as it is the field code for the opened file.
  const Case cases[] = {{"/opt/kelto/kelto", "\"/opt/kelto/kelto\" %f"},
                        {"/home/a b/kelto", "\"/home/a b/kelto\" %f"},
                        {"/x/$HOME/`k`", "\"/x/\\$HOME/\\`k\\`\" %f"},
                        {"/x/100%/k", "\"/x/100%%/k\" %f"},
                        {"/x/a\"b", "\"/x/a\\\"b\" %f"}};
  for (const Case& c : cases) EXPECT_EQ(desktopExecLine(c.path), c.exec) << c.path;
}

TEST(FileAssociation, MimeAppsLinesOfOtherProgramsStay) {
  const std::string type = "application/x-kelto-project";
  // An empty list gets both sections. The default line ends without a semicolon here, the added
  // line with one.
  EXPECT_EQ(mimeAppsWith("", type, "kelto.desktop", true),
            "[Default Applications]\napplication/x-kelto-project=kelto.desktop\n[Added Associations]\n"
            "application/x-kelto-project=kelto.desktop;\n");
  EXPECT_EQ(mimeAppsWith("[Default Applications]\napplication/x-kelto-project=other.desktop\n", type, "kelto.desktop",
                         true),
            "[Default Applications]\napplication/x-kelto-project=kelto.desktop;other.desktop\n[Added Associations]\n"
            "application/x-kelto-project=kelto.desktop;\n");
  // Removal takes out Kelto's id alone and adds no section that wasn't there.
  EXPECT_EQ(mimeAppsWith("[Default Applications]\napplication/x-kelto-project=kelto.desktop;other.desktop\n", type,
                         "kelto.desktop", false),
            "[Default Applications]\napplication/x-kelto-project=other.desktop\n");
  // A person's removed association isn't Kelto's registration, so unregistering leaves that line
  // as it stands.
  EXPECT_EQ(mimeAppsWith("[Removed Associations]\napplication/x-kelto-project=kelto.desktop;\n", type,
                         "kelto.desktop", false),
            "[Removed Associations]\napplication/x-kelto-project=kelto.desktop;\n");
  // An id of blanks and a carriage return is no id: setting twice gives what once gave.
  const std::string blankId = "[Added Associations]\napplication/x-kelto-project=a.desktop;\t\r\t;b.desktop;\n";
  // The blank id is dropped while a.desktop and b.desktop keep their order. The missing default
  // section is appended after the one already there.
  const std::string once = mimeAppsWith(blankId, type, "kelto.desktop", true);
  EXPECT_EQ(once, "[Added Associations]\napplication/x-kelto-project=kelto.desktop;a.desktop;b.desktop;\n"
                  "[Default Applications]\napplication/x-kelto-project=kelto.desktop\n");
  EXPECT_EQ(mimeAppsWith(once, type, "kelto.desktop", true), once);
}

}  // namespace
}  // namespace klshell
