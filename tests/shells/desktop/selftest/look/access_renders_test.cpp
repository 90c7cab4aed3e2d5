// `kelto --access-renders` run as a person runs it: the menu bar after Alt in
// the seven UI languages, their names listed, the sheet against its golden.
#include <gtest/gtest.h>

#include "shells/platform/files/file_posix.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;
using test::readPicture;

// Runs the access-letter renders as a child twice, at the default scale and at scale 1, and checks
// the printed menu names, the size of the sheet and, at the default scale, its pixels. The names
// and the picture cover each other: the lines show which words were used, the golden how they were
// drawn. A changed translation of one of the five menus therefore needs both the list and the
// golden renewed.
TEST(AccessRenders, TheMenuBarWithItsAccessLettersInEveryLanguage) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--access-renders", dir.path()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string file = dir.path() + "/locale-access-letters.png";
  // The names are UTF-8 bytes written as hex escapes. A hex escape takes in every hex digit that
  // follows, so "\xC3\x89" is closed before "dition", whose d would otherwise join it; "\xBChren"
  // needs no break because h is no hex digit.
  const std::vector<std::string> expected = {
      "ok   en      File | Edit | View | Run | Help",
      "ok   fr      Fichier | \xC3\x89" "dition | Affichage | Ex\xC3\xA9" "cution | Aide",
      "ok   de      Datei | Bearbeiten | Ansicht | Ausf\xC3\xBChren | Hilfe",
      "ok   es      Archivo | Edici\xC3\xB3n | Ver | Ejecutar | Ayuda",
      "ok   ja      \xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB | \xE7\xB7\xA8\xE9\x9B\x86 | \xE8\xA1\xA8\xE7\xA4\xBA | "
      "\xE5\xAE\x9F\xE8\xA1\x8C | \xE3\x83\x98\xE3\x83\xAB\xE3\x83\x97",
      "ok   ko      \xED\x8C\x8C\xEC\x9D\xBC | \xED\x8E\xB8\xEC\xA7\x91 | \xEB\xB3\xB4\xEA\xB8\xB0 | \xEC\x8B\xA4\xED\x96\x89 | "
      "\xEB\x8F\x84\xEC\x9B\x80\xEB\xA7\x90",
      "ok   zh-Hans \xE6\x96\x87\xE4\xBB\xB6 | \xE7\xBC\x96\xE8\xBE\x91 | \xE8\xA7\x86\xE5\x9B\xBE | \xE8\xBF\x90\xE8\xA1\x8C | "
      "\xE5\xB8\xAE\xE5\x8A\xA9",
      "PASS (CPU renderer, WARP): " + file,
  };
  EXPECT_EQ(linesOf(run.out), expected);
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(readPicture(file, pixels, &width, &height));
  // 840 x 462 is one and a half times the 560 x 308 of scale 1, so the default scale is 1.5.
  EXPECT_EQ(width, 840);
  EXPECT_EQ(height, 462);
  test::expectPictureGoldenExactly("locale_access_letters.png", pixels, width, height);
}

TEST(AccessRenders, AtScaleOneTheSheetIsSevenStripsOf44Points) {
  klu::testing::TempDir dir;
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--access-renders", dir.path(), "--scale", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(readPicture(dir.path() + "/locale-access-letters.png", pixels, &width, &height));
  EXPECT_EQ(width, 560);
  // Seven languages at 44 points each make 7 x 44 = 308, and at scale 1 a point is a pixel.
  EXPECT_EQ(height, 308);
}

}  // namespace
}  // namespace klshell
