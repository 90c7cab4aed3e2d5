// The game session's project side through the C interface: files in and
// out, packages and archives, the stamped settings text, what the project
// needs from outside, the host's file reader and the deleted-files list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/ui/c_interface/game/game_handle.h"

namespace {

using capi_test::Game;

// The bytes of a file as text, "<absent>" for none.
std::string fileOf(Game& g, const char* path) {
  // The length is used only when the pointer is not null, so an empty file gives "" and a file
  // that is not there gives "<absent>"; the tests rely on that difference.
  int length = -1;
  const uint8_t* bytes = klu_game_file(g.handle, path, &length);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(length)) : "<absent>";
}

TEST(CInterfaceGameFiles, FilesAreStoredRemovedAndReadBackByPath) {
  Game g;
  g.put("main.py", "x = 1\n");
  g.put("empty.txt", "");
  // A negative length with real bytes stores an empty file. This is not a removal, which takes
  // null bytes as further down.
  klu_game_set_file(g.handle, "negative.txt", reinterpret_cast<const uint8_t*>("abc"), -5);

  // The length is set to -1 before each call, so the 0 found afterwards proves that the call wrote
  // it, also when it returned null.
  int length = -1;
  EXPECT_NE(klu_game_file(g.handle, "empty.txt", &length), nullptr);
  EXPECT_EQ(length, 0);
  length = -1;
  EXPECT_EQ(klu_game_file(g.handle, "absent.txt", &length), nullptr);
  EXPECT_EQ(length, 0);
  length = -1;
  EXPECT_EQ(klu_game_file(g.handle, nullptr, &length), nullptr);
  EXPECT_EQ(length, 0);
  // The length pointer may be null. Comparing addresses, not contents, shows that the call hands
  // out the session's own bytes.
  EXPECT_EQ(klu_game_file(g.handle, "main.py", nullptr), g.session().fileBytes("main.py")->data());
  EXPECT_EQ(fileOf(g, "negative.txt"), "");  // a negative length counts as 0

  ASSERT_EQ(klu_game_file_count(g.handle), 3);
  // The list is sorted by path and not by the order of storing: main.py was put first and stands
  // at index 1.
  const char* paths[] = {"empty.txt", "main.py", "negative.txt"};
  for (unsigned i = 0; i < 3; ++i) EXPECT_STREQ(klu_game_file_path(g.handle, i), paths[i]);
  EXPECT_EQ(klu_game_file_path(g.handle, 3), nullptr);

  const uint32_t revision = g.session().revision();
  g.put("main.py", "x = 1\n");
  EXPECT_EQ(g.session().revision(), revision);  // equal bytes change nothing
  klu_game_set_file(g.handle, nullptr, reinterpret_cast<const uint8_t*>("a"), 1);
  EXPECT_EQ(g.session().revision(), revision);
  // Null bytes remove the file whatever length comes with them, here 3, so the count falls from 3
  // to 2.
  klu_game_set_file(g.handle, "negative.txt", nullptr, 3);
  EXPECT_EQ(fileOf(g, "negative.txt"), "<absent>");
  EXPECT_EQ(klu_game_file_count(g.handle), 2);
}

TEST(CInterfaceGameFiles, OpeningRefusesWhatIsNoPackageAndPutsEntriesUnderThePrefix) {
  Game source;
  source.put("main.py", "def update():\n    pass\n");
  source.put("hero.png", "not really a picture");
  unsigned length = 0;
  const uint8_t* package = klu_game_package(source.handle, &length);
  ASSERT_NE(package, nullptr);
  // Copied out, so the opens below do not depend on how long the source game keeps its package
  // buffer.
  const std::string bytes(reinterpret_cast<const char*>(package), length);

  Game g;
  g.put("keep.txt", "kept");
  const uint32_t revision = g.session().revision();
  EXPECT_EQ(klu_game_open(g.handle, "", nullptr, 100), 0);
  // These 11 bytes start with the signature of a zip entry, so a check of the first four bytes
  // alone would let them through.
  EXPECT_EQ(klu_game_open(g.handle, "", reinterpret_cast<const uint8_t*>("PK\3\4 no zip"), 11), 0);
  // A refused open must leave the project as it was: the same revision, and keep.txt still the one
  // file.
  EXPECT_EQ(g.session().revision(), revision);
  EXPECT_EQ(klu_game_file_count(g.handle), 1);

  // The result is the number of files put in. The prefix goes in front of each entry's path as it
  // stands, so it has to bring its own slash.
  EXPECT_EQ(klu_game_open(g.handle, "copy/", reinterpret_cast<const uint8_t*>(bytes.data()), length), 2);
  EXPECT_EQ(fileOf(g, "copy/main.py"), "def update():\n    pass\n");
  EXPECT_EQ(fileOf(g, "copy/hero.png"), "not really a picture");
  // A null prefix works like an empty one: the entries land at the root, beside the copies under
  // copy/.
  EXPECT_EQ(klu_game_open(g.handle, nullptr, reinterpret_cast<const uint8_t*>(bytes.data()), length), 2);
  EXPECT_EQ(fileOf(g, "main.py"), "def update():\n    pass\n");
}

TEST(CInterfaceGameFiles, PackageIsReproducibleAndTheArchiveIsAZipPythonReads) {
  Game g;
  int zipLength = -1;
  unsigned packageLength = 7;
  EXPECT_EQ(klu_game_archive(g.handle, &zipLength), nullptr);  // nothing to pack
  EXPECT_EQ(zipLength, 0);
  g.put("main.py", "print('hi')\n");
  g.put("one.txt", "1");

  const uint8_t* first = klu_game_package(g.handle, &packageLength);
  ASSERT_NE(first, nullptr);
  // The first package is copied before the second call, because both pointers may lead to one
  // reused buffer and the comparison would then hold by itself.
  const std::string once(reinterpret_cast<const char*>(first), packageLength);
  const uint8_t* second = klu_game_package(g.handle, &packageLength);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second), packageLength), once);

  const uint8_t* zip = klu_game_archive(g.handle, &zipLength);
  ASSERT_NE(zip, nullptr);
  ASSERT_GT(zipLength, 0);
  // Without an interpreter the test fails instead of being skipped, and it does so before the
  // temporary file is written.
  if (std::string(KELTO_PYTHON3).empty()) GTEST_FAIL() << "no python3";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "klu_game_archive_test.zip";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before python opens it. Binary mode keeps the zip bytes unchanged.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(zip), zipLength);
  // The script passes through the shell inside double quotes, so the quotes around python's byte
  // string need a backslash of their own. Python exits with 0 only if both entries match and
  // testzip finds no damaged one.
  const std::string command = std::string(KELTO_PYTHON3) +
                              " -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                              "sys.exit(0 if z.read('main.py') == b\\\"print('hi')\\n\\\" and "
                              "z.read('one.txt') == b'1' and z.testzip() is None else 1)\" " +
                              path.string();
  // An EXPECT and not an ASSERT, so a failure still reaches the removal of the temporary file.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::filesystem::remove(path);
}

TEST(CInterfaceGameFiles, SettingsTextCarriesTheStampAndNewerProjectsNameTheirVersion) {
  Game g;
  int length = -1;
  EXPECT_EQ(klu_game_settings_text(g.handle, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(klu_game_needed_version(g.handle), nullptr);

  g.put("settings.keltoproj", "{\"name\": \"Bouncer\"}");
  const char* text = klu_game_settings_text(g.handle, &length);
  ASSERT_NE(text, nullptr);
  // Equal lengths mean that the text ends in a zero byte and has none inside, which the strstr
  // searches below need.
  EXPECT_EQ(size_t(length), std::strlen(text));
  // The file put above holds only a name, so the "kelto" key was added on the way to this text.
  EXPECT_NE(std::strstr(text, "\"kelto\""), nullptr) << text;
  EXPECT_NE(std::strstr(text, "\"Bouncer\""), nullptr) << text;
  EXPECT_EQ(klu_game_needed_version(g.handle), nullptr);

  g.put("settings.keltoproj", "{\"kelto\": {\"needs\": \"99.1\", \"wrote\": \"99.1\"}}");
  // Both keys hold the same version, so this check does not tell which of them is read.
  EXPECT_STREQ(klu_game_needed_version(g.handle), "99.1");
}

TEST(CInterfaceGameFiles, MissingPacksAreTheLinkedOnesWithoutFiles) {
  Game g;
  g.put("settings.keltoproj",
        R"({"packs": [{"id": "forest", "alias": "trees"}, {"id": "desert"}, {"id": "caves"}]})");
  // One file in a folder named after the pack's id is enough for the pack to count as present.
  // That leaves forest and caves, in the order of the settings.
  g.put("desert/sand.png", "x");
  ASSERT_EQ(klu_game_missing_pack_count(g.handle), 2);
  EXPECT_STREQ(klu_game_missing_pack_id(g.handle, 0), "forest");
  EXPECT_STREQ(klu_game_missing_pack_alias(g.handle, 0), "trees");
  EXPECT_STREQ(klu_game_missing_pack_id(g.handle, 1), "caves");
  // A pack linked without an alias answers with its id.
  EXPECT_STREQ(klu_game_missing_pack_alias(g.handle, 1), "caves");
  EXPECT_EQ(klu_game_missing_pack_id(g.handle, 2), nullptr);
  EXPECT_EQ(klu_game_missing_pack_alias(g.handle, 2), nullptr);
  // None of them is in the pack registry, so nothing is added.
  EXPECT_EQ(klu_game_install_packs(g.handle), 0);
  EXPECT_EQ(klu_game_missing_pack_count(g.handle), 2);
}

// A shell's reader in the C form: copies whole or nothing, counts its calls.
struct Host {
  std::map<std::string, std::string> files;
  int calls = 0;
  // Returns the full size even when nothing was copied, so a caller can ask with a null buffer
  // first and come back with one large enough. For the 9 bytes of "SF2 bytes", a buffer of 8 stays
  // untouched and the result is still 9. An empty file looks like a missing one, since both give
  // 0.
  static unsigned read(void* user, const char* name, void* buffer, unsigned size) {
    Host* host = static_cast<Host*>(user);
    ++host->calls;
    auto found = host->files.find(name);
    if (found == host->files.end()) return 0;
    if (buffer && size >= found->second.size()) std::memcpy(buffer, found->second.data(), found->second.size());
    return unsigned(found->second.size());
  }
};

TEST(CInterfaceGameFiles, TheFileReaderServesWhatTheProjectDoesNotHold) {
  Game g;
  Host host;
  host.files["GeneralUser_GS.sf2"] = "SF2 bytes";
  klu_game_set_file_reader(g.handle, &Host::read, &host);
  size_t size = 0;
  void* bytes = g.session().readFile("GeneralUser_GS.sf2", &size);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), size), "SF2 bytes");
  g.session().releaseBuffer(bytes);
  EXPECT_FALSE(g.session().hasFile("other.sf2"));
  // The bound fits one call for the size and one for the bytes in readFile, plus one for hasFile,
  // and leaves room for more.
  EXPECT_GE(host.calls, 3);

  // A null function takes the reader away even though the user pointer is still given; the
  // unchanged call count below shows that the host is no longer asked.
  klu_game_set_file_reader(g.handle, nullptr, &host);
  const int calls = host.calls;
  EXPECT_FALSE(g.session().hasFile("GeneralUser_GS.sf2"));
  EXPECT_EQ(host.calls, calls);
}

TEST(CInterfaceGameFiles, StoredValuesAreFlushedOnlyWhenTheGameChangedThem) {
  Game g;
  // The script saves only in start(), so a run makes one change: the first flush writes
  // storage.json and the second finds nothing to do.
  g.put("main.py", "def start():\n    storage.save('coins', 3)\n");
  EXPECT_EQ(klu_game_flush_storage(g.handle), 0);  // no run
  g.session().start(0);
  EXPECT_EQ(klu_game_flush_storage(g.handle), 1);
  EXPECT_NE(fileOf(g, "storage.json"), "<absent>");
  EXPECT_EQ(klu_game_flush_storage(g.handle), 0);  // nothing new
}

TEST(CInterfaceGameFiles, RenamesAndDeletionsGoThroughTheRegistryAndDeletedFilesAreListed) {
  Game g;
  g.put("hero.png", "png bytes");
  g.put("villain.png", "other bytes");
  EXPECT_EQ(klu_game_rename_asset(g.handle, "hero.png", nullptr), 0);
  EXPECT_EQ(klu_game_rename_asset(g.handle, nullptr, "x.png"), 0);
  EXPECT_EQ(klu_game_rename_asset(g.handle, "hero.png", "knight.png"), 1);  // the whole new name
  EXPECT_EQ(fileOf(g, "knight.png"), "png bytes");
  // A new name without an extension keeps the old one, so knight.png becomes paladin.png.
  EXPECT_EQ(klu_game_rename_asset(g.handle, "knight.png", "paladin"), 1);  // the stem alone
  EXPECT_EQ(fileOf(g, "paladin.png"), "png bytes");
  EXPECT_EQ(klu_game_rename_asset(g.handle, "absent.png", "y"), 0);

  // Two renames have taken old paths away by now, yet the list is empty: a rename does not count
  // as a deletion.
  EXPECT_EQ(klu_game_deleted_count(g.handle), 0);
  EXPECT_EQ(klu_game_delete_asset(g.handle, nullptr), 0);
  EXPECT_EQ(klu_game_delete_asset(g.handle, "villain.png"), 1);
  EXPECT_EQ(fileOf(g, "villain.png"), "<absent>");
  ASSERT_EQ(klu_game_deleted_count(g.handle), 1);
  EXPECT_STREQ(klu_game_deleted_path(g.handle, 0), "villain.png");
  unsigned length = 0;
  // The bytes of a deleted file stay readable here after its path has left the project, until the
  // list is cleared.
  const uint8_t* bytes = klu_game_deleted_bytes(g.handle, 0, &length);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length), "other bytes");
  length = 9;
  EXPECT_EQ(klu_game_deleted_bytes(g.handle, 1, &length), nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_EQ(klu_game_deleted_path(g.handle, 1), nullptr);
  klu_game_clear_deleted(g.handle);
  EXPECT_EQ(klu_game_deleted_count(g.handle), 0);
}

}  // namespace
