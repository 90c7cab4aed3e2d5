/*
 * Compares the program's built-in palettes with an included table of expected rows, then checks
 * which row a lookup by id returns. Each palette is turned into the table's text form, so a
 * mismatch prints readable colours.
 */
#include "project/settings/palettes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The palettes as the program documents them: id, name and colours as
// RR:GG:BB texts in order.
struct Expected {
  const char* id;
  const char* name;
  const char* colours;
};
const Expected kExpected[] = {
#include "tests/project/settings/palette_table.inc"
};

// The top three bytes of a colour are red, green and blue, so 0x123456FF becomes 12:34:56. The low
// byte is left out of the text and must be FF.
std::string coloursText(const klu::Palette& p) {
  std::string text;
  for (uint64_t i = 0; i < p.count; ++i) {
    char c[16];
    std::snprintf(c, sizeof c, "%s%02X:%02X:%02X", i ? " " : "", unsigned(p.colours[i] >> 24),
                  unsigned((p.colours[i] >> 16) & 0xFF), unsigned((p.colours[i] >> 8) & 0xFF));
    text += c;
    EXPECT_EQ(p.colours[i] & 0xFF, 0xFFu) << p.id << " " << i;
  }
  return text;
}

TEST(BuiltinPalettes, EveryRowMatchesTheTable) {
  int count = 0;
  const klu::Palette* rows = klu::builtinPalettes(&count);
  // Both sizes are asserted first because the loop indexes the two arrays together.
  ASSERT_EQ(count, 13);
  ASSERT_EQ(std::size(kExpected), 13u);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(kExpected[i].id);
    EXPECT_STREQ(rows[i].id, kExpected[i].id);
    EXPECT_STREQ(rows[i].name, kExpected[i].name);
    EXPECT_EQ(coloursText(rows[i]), kExpected[i].colours);
  }
  EXPECT_EQ(klu::findPalette("nes")->colours[33], klu::findPalette("nes")->colours[39]);
}

// An unknown, empty or null id, or one in other letter case, gets row 1 instead of a null pointer.
TEST(BuiltinPalettes, LookupFallsBackToPico8) {
  int count = 0;
  const klu::Palette* rows = klu::builtinPalettes(&count);
  EXPECT_EQ(klu::findPalette("kelto16"), &rows[0]);
  for (const char* id : {"PICO8", "", "nope"}) EXPECT_EQ(klu::findPalette(id), &rows[1]) << id;
  EXPECT_EQ(klu::findPalette(nullptr), &rows[1]);
  EXPECT_EQ(klu::findPalette("gameboy")->count, 4u);
  EXPECT_EQ(klu::findPalette("resurrect64")->count, 64u);
  EXPECT_EQ(klu::findPalette("nes")->count, 40u);
}

}  // namespace
