// Dropped and picked files read into records and imported into a project
// through the core's import job, pictures decoded on the way.
#include "shells/desktop/session/file_imports.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/game/klu_game_files.h"

namespace klshell {
namespace {

TEST(FileImports, ReadsEachPathInOrderAndKeepsTheUnreadable) {
  klu::testing::TempDir dir;
  const std::string hero = dir.write("hero.png", "not really");
  const std::string bare = dir.write("README", "");
  // The four paths are a normal file, a missing one, an empty one without an extension, and a
  // folder. Each keeps its place in the result, so a failure can be matched to its name.
  const std::vector<FileBytes> files = readFiles({hero, dir.path() + "/missing.wav", bare, dir.path()});
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0].name, "hero.png");
  EXPECT_TRUE(files[0].read);
  EXPECT_EQ(std::string(files[0].bytes.begin(), files[0].bytes.end()), "not really");
  EXPECT_EQ(files[1].name, "missing.wav");
  EXPECT_FALSE(files[1].read);
  EXPECT_TRUE(files[1].bytes.empty());
  EXPECT_EQ(files[2].name, "README");
  // An empty file still counts as read, so failure has to be told from the read flag and not from
  // empty bytes.
  EXPECT_TRUE(files[2].read);
  EXPECT_FALSE(files[3].read);  // a folder
  // A path without a slash is its own name; only the name is checked, whether or not such a file
  // exists.
  EXPECT_EQ(readFiles({"plain.png"})[0].name, "plain.png");
}

TEST(FileImports, OversizedFilesAndPicturesAreRefusedBeforeTheyAreRead) {
  klu::testing::TempDir dir;
  // 2 GiB, sparse: the size alone refuses it.
  const std::string huge = dir.path() + "/huge.wav";
  const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // The cast comes before the shift because 1 << 31 doesn't fit a 32-bit int; ftruncate then sets
  // the size without writing any data.
  ASSERT_EQ(::ftruncate(fd, off_t(1) << 31), 0);
  ::close(fd);
  // A small GIF whose header claims 16385 (and 16384) pixels across.
  const std::string small = dir.path() + "/small.gif";
  ASSERT_TRUE(klu::testing::runCommand("convert -size 2x1 xc:red '" + small + "'"));
  std::vector<uint8_t> gif;
  ASSERT_TRUE(readWholeFile(small, gif));
  ASSERT_GT(gif.size(), 8u);
  // A GIF keeps its width in bytes 6 and 7, low byte first, so 0x01 0x40 is 0x4001, or 16385.
  gif[6] = 0x01, gif[7] = 0x40;
  const std::string wide = dir.write("wide.gif", gif.data(), gif.size());
  // Now the width is 0x4000, or 16384, the largest side accepted. The picture data is still 2 by
  // 1, so the header alone decides between the two files.
  gif[6] = 0x00;
  const std::string fits = dir.write("fits.gif", gif.data(), gif.size());
  const std::vector<FileBytes> files = readFiles({huge, wide, fits});
  EXPECT_FALSE(files[0].read);
  EXPECT_TRUE(files[0].bytes.empty());
  EXPECT_FALSE(files[1].read);
  EXPECT_TRUE(files[1].bytes.empty());
  EXPECT_TRUE(files[2].read);
}

TEST(FileImports, TheFilterListsEveryImportableType) {
  const std::string filter = importFilter();
  EXPECT_EQ(filter.rfind("*.png;*.jpg;*.jpeg;*.gif;", 0), 0u) << filter;
  // The expected ending is 22 characters long, which is where the substr offset comes from.
  EXPECT_EQ(filter.substr(filter.size() - 22), ";*.tilemap;*.soundbank");
  EXPECT_EQ(filter.find(";;"), std::string::npos);
  // A list with no extension in it, or a null one, falls back to every file.
  for (const char* none : {"", ",,", static_cast<const char*>(nullptr)}) EXPECT_EQ(importFilterOf(none), "*.*");
  // Empty pieces between commas are dropped, so no bare star or doubled semicolon gets into the
  // filter.
  EXPECT_EQ(importFilterOf(",.a,,.b,"), "*.a;*.b");
}

TEST(FileImports, PicturesGoInAsPixelsAndFailuresAreNamed) {
  klu::testing::TempDir dir;
  const std::string jpeg = dir.path() + "/photo.jpg", psd = dir.path() + "/layers.psd";
  ASSERT_TRUE(klu::testing::runCommand("convert -size 8x4 xc:green '" + jpeg + "'"));
  ASSERT_TRUE(klu::testing::runCommand("convert -size 3x3 xc:blue '" + psd + "'"));
  const uint32_t red = 0xFF0000FFu;
  const std::vector<uint8_t> png = klu::encodePng(&red, 1, 1);
  const std::string pngPath = dir.write("dot.png", png.data(), png.size());
  // The bytes can be read from disk and begin like a WebP, but they don't decode, so this file
  // fails in the import and not in readFiles.
  const std::string fake = dir.write("fake.webp", "RIFF....WEBPbroken");
  std::vector<FileBytes> files = readFiles({pngPath, jpeg, dir.path() + "/gone.ogg", psd, fake});
  KLUGame* game = klu_game_create();
  const ImportReport report = importIntoProject(files, game);
  EXPECT_EQ(report.title, "Couldn't Import");
  // Pictures are stored as PNG, so photo.jpg and layers.psd change extension. The unreadable
  // gone.ogg sits between them and doesn't stop the files after it.
  EXPECT_EQ(report.imported, (std::vector<std::string>{"dot.png", "photo.png", "layers.png"}));
  // One line for each failure, in file order, with no newline at the end. The literal is split
  // before fake.webp because the f would otherwise be read as another hex digit of \x9C.
  EXPECT_EQ(report.message,
            "\xE2\x80\x9Cgone.ogg\xE2\x80\x9D can't be imported: the file couldn't be read.\n"
            "\xE2\x80\x9C" "fake.webp\xE2\x80\x9D can't be imported: the file couldn't be read.");
  int length = 0;
  const uint8_t* stored = klu_game_file(game, "photo.png", &length);
  ASSERT_NE(stored, nullptr);
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  // Decoding the stored bytes as PNG shows that the JPEG was really converted and not just
  // renamed; 8 by 4 is the size it was made with.
  ASSERT_TRUE(klu::decodePng(stored, length, pixels, &width, &height));
  EXPECT_EQ(width, 8);
  EXPECT_EQ(height, 4);
  // Nothing to import, or no project: the title all the same.
  const ImportReport empty = importIntoProject({}, game);
  EXPECT_TRUE(empty.imported.empty());
  EXPECT_EQ(empty.message, "");
  EXPECT_EQ(importIntoProject(files, nullptr).title, "Couldn't Import");
  EXPECT_TRUE(importIntoProject(files, nullptr).imported.empty());
  klu_game_destroy(game);
}

TEST(FileImports, ViewRequestsForPicturesCopiesAndFiles) {
  // Both the number and the word must match: 1 with "image" asks for a picture, while another
  // word, a null or another number doesn't.
  EXPECT_TRUE(isPictureImportRequest(1, "image"));
  EXPECT_FALSE(isPictureImportRequest(1, "font"));
  EXPECT_FALSE(isPictureImportRequest(1, nullptr));
  EXPECT_FALSE(isPictureImportRequest(7, "image"));
  // The result is 2 for request 7 with some text, 1 for request 1 with "files", and 0 for the
  // other pairs here, so a picture request isn't taken for a file import.
  EXPECT_EQ(copyOrImportRequest(7, "copied"), 2);
  EXPECT_EQ(copyOrImportRequest(7, ""), 0);
  EXPECT_EQ(copyOrImportRequest(7, nullptr), 0);
  EXPECT_EQ(copyOrImportRequest(1, "files"), 1);
  EXPECT_EQ(copyOrImportRequest(1, "image"), 0);
  EXPECT_EQ(copyOrImportRequest(4, "files"), 0);
}

}  // namespace
}  // namespace klshell
