// The colour chooser through zenity: the arguments it starts with and the
// answers it gives read as a colour.
#include <gtest/gtest.h>

#include "shells/platform/dialogs/colour_dialog_zenity.h"

namespace klshell {
namespace {

TEST(ZenityColour, StartsAtTheLiteralsColourAndReadsItsAnswers) {
  EXPECT_EQ(zenityColourArguments(0xFF8000), (std::vector<std::string>{"zenity", "--color-selection", "--color=#FF8000"}));
  struct Case {
    const char* answer;
    bool ok;
    uint32_t rgba;
  } cases[] = {
      {"rgb(255,128,0)\n", true, 0xFF8000FFu}, {"rgba(0,0,255,0.5)", true, 0x0000FFFFu},
      {"#1a2B3c", true, 0x1A2B3CFFu},          {"rgb(256,0,0)", false, 0},
      {"rgb(1,2)", false, 0},                  {"hsl(1,2,3)", false, 0},
      {"", false, 0},                          {"rgb(1,2,3,4)", false, 0},
  };
  for (const Case& c : cases) {
    uint32_t out = 0;
    EXPECT_EQ(parseZenityColour(c.answer, out), c.ok) << c.answer;
    if (c.ok) {
      EXPECT_EQ(out, c.rgba) << c.answer;
    }
  }
}

}  // namespace
}  // namespace klshell
