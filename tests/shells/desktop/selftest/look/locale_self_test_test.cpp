// `kelto --selftest-locale` run as a person runs it: the languages resolved,
// the fonts of every script in every UI language, the menus following live
// switches, every translation table's glyphs, and the drawn edit field's
// picture against its golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/shells/test_support/child_process.h"
#include "tests/shells/test_support/picture_golden.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

using test::linesOf;

// Runs the locale self-test as a child under a fixed language environment and reads its report by
// position, then compares the picture of the edit field with its golden. A second run uses a copy
// of the program without its samples, where the menu group must fail and the rest go on. Because
// most checks are picked by index, inserting one in the self-test moves those after it, and the
// numbers here have to move along.
TEST(LocaleSelfTest, LanguagesFontsLiveMenusAndTheEditField) {
  klu::testing::TempDir dir;
  // The language variables are set for the child so that the first check does not depend on the
  // machine's own settings.
  const test::ChildResult run = test::runChild({test::keltoProgram(), "--selftest-locale", dir.path()},
                                               {{"LANGUAGE=de_DE:fr", "LANG=C"}, false, 60000});
  std::vector<std::string> checks;
  // Lines indented by five spaces are left out, so they shift neither the count nor the indexes
  // below.
  for (const std::string& line : linesOf(run.out))
    if (line.rfind("     ", 0) != 0) checks.push_back(line);
  // 38 checks and the summary. It has to be an assertion, since fixed indexes up to 35 are read
  // afterwards.
  ASSERT_EQ(checks.size(), 39u) << run.out << run.err;
  for (size_t i = 0; i + 1 < checks.size(); ++i) EXPECT_EQ(checks[i].substr(0, 5), "ok   ") << checks[i];
  // LANGUAGE is a list parted by colons and wins over LANG: de_DE:fr becomes de-DE,fr, and the C
  // of LANG adds nothing.
  EXPECT_EQ(checks[0], "ok   the desktop's display languages read (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): de-DE,fr");
  // The core and the text system choose separately. The core passes over pt-BR and takes es from
  // the second wish, while the text system keeps the first wish, pt-BR.
  EXPECT_EQ(checks[13], "ok   pt-BR,es-ES,en-US: the core's es, the text system's pt-BR: es, pt-BR");
  // The core has zh-Hans but does not use it for zh-TW; it moves on to en.
  EXPECT_EQ(checks[11], "ok   zh-TW,en-US: the core's en, the text system's zh-TW: en, zh-TW");
  EXPECT_EQ(checks[6], "ok   ja: the core's ja, the text system's ja-JP: ja, ja-JP");
  EXPECT_EQ(checks[20], "ok   ko (ko-KR): Japanese, Korean, Chinese and Latin in six type roles, no missing glyph");
  // Japanese and Chinese share code points for Han characters, so the UI language has to pick the
  // font; these two lines show that it does.
  EXPECT_EQ(checks[22], "ok   Han in the UI font: Japanese under ja: Noto Sans CJK JP");
  EXPECT_EQ(checks[23], "ok   Han in the UI font: Simplified Chinese under zh-Hans: Noto Sans CJK SC");
  // These rows are searched for by their text, so their place in the report is free.
  for (const char* code : {"ja", "ko", "zh-Hans"})
    EXPECT_NE(std::find(checks.begin(), checks.end(),
                        std::string("ok   ") + code +
                            ": every row of the translation table drawn with no missing glyph: 0 missing in 0 rows"),
              checks.end())
        << code;
  // The two widths show a new layout and not just a new text: the menu grows from 39 to 59 points.
  EXPECT_EQ(checks[34], "ok   French, live: the same menu is Fichier, laid out again (wider): Fichier, 39 \xE2\x86\x92 59 pt");
  EXPECT_EQ(checks[35], "ok   Japanese, live: \xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB: "
                        "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB");
  EXPECT_EQ(checks.back(), "PASS: 0 failures");
  EXPECT_EQ(run.exitCode, 0);
  std::vector<uint8_t> bytes;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(readWholeFile(dir.path() + "/locale-edit-field.png", bytes));
  // The decoder hands the pixels out through a shared pointer, which is dereferenced below only
  // because this assertion held.
  ASSERT_TRUE(klu::decodePng(bytes.data(), int(bytes.size()), pixels, &width, &height));
  EXPECT_EQ(width, 900);
  EXPECT_EQ(height, 520);
  test::expectPictureGolden("locale_edit_field.png", *pixels, width, height);
}

TEST(LocaleSelfTest, WithoutTheStarterTheMenuGroupSaysSoAndStops) {
  klu::testing::TempDir dir;
  std::vector<uint8_t> program;
  const std::string alone = dir.path() + "/kelto";
  ASSERT_TRUE(readWholeFile(test::keltoProgram(), program));
  ASSERT_TRUE(writeFileSafely(alone, program.data(), program.size(), nullptr, 0755));
  const test::ChildResult run = test::runChild({alone, "--selftest-locale", dir.path() + "/out"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  // Sizes are unsigned, so with fewer than eight lines the subtraction below would wrap round to a
  // huge index.
  ASSERT_GE(lines.size(), 8u) << run.out;
  // The menu checks are skipped; the edit field is still drawn.
  EXPECT_EQ(lines[lines.size() - 8], "FAIL the Platformer starter opened") << run.out;
  EXPECT_EQ(lines[lines.size() - 2].rfind("ok   the edit field drawn with CJK", 0), 0u);
  EXPECT_EQ(lines.back(), "FAIL: 1 failure");
}

}  // namespace
}  // namespace klshell
