// One parameter's description pulled from the help page section a reference
// points to, from a parameter table or a parameter heading.
#include <gtest/gtest.h>

#include "help_fixture.h"
#include "ui/code/parameter_help.h"

namespace klu::code {
namespace {

// Looks up single parameters and page sections in two small markdown pages held in memory. The
// fixture registers both pages before each of its tests, and the lookups then get nothing but a
// reference string, with an optional anchor after '#'. One test runs a table of lookups and the
// next compares block ranges; the last parses headings without any page.
const char* kEntityPage =
    "# Entity\n\n"
    "## `e.tween(property, ...)`\n\n"
    "| Parameter | Type | Meaning |\n|---|---|---|\n"
    "| `property` | text | The property to animate. |\n"
    "| `ease` | text | The easing curve. |\n"
    "| `*components` | names | Components to match. |\n\n"
    "## `e.tweens.cancel(property=None)` {#entitytweenscancel}\n\n"
    "| Parameter | Meaning |\n|---|---|\n"
    "| `property` | Only this property's tweens stop. |\n\n"
    "## Parameters by heading\n\n"
    "### `speed`\n\nHow fast it goes. The rest is detail.\n\n"
    "### `scale`\n\nGrows by 1.5 times\n\n"
    "### `kana`\n\n\xE6\x97\xA9\xE3\x81\x84\xE3\x80\x82\xE6\xAC\xA1\xE3\x80\x82\n\n"
    "### `rect(x, y)`\n\nNot a parameter.\n";

// Two headings document the same function and the first has no table, so a lookup of `w` at #first
// must go on to #second. The `w` under draw.circle shows up in the result if the search strays to
// another function.
const char* kShapesPage =
    "# Shapes\n\n"
    "## `draw.rect(x, y)` {#first}\n\nDraws a rectangle.\n\n"
    "## `draw.rect(x, y, w, h)` {#second}\n\n"
    "| Parameter | Meaning |\n|---|---|\n| `w` | The width. |\n\n"
    "## `draw.circle(r)` {#third}\n\n| Parameter | Meaning |\n|---|---|\n| `w` | Not this one. |\n";

class ParameterHelp : public ::testing::Test {
 protected:
  void SetUp() override {
    help.add("reference/kelto/Entity", kEntityPage);
    help.add("reference/kelto/Shapes", kShapesPage);
  }
  testing::FixturePages help;
};

TEST_F(ParameterHelp, ATableRowGivesDescriptionAndType) {
  struct Case {
    const char* reference;
    const char* parameter;
    bool found;
    const char* description;
    const char* detail;
  };
  // `property` stands in two tables, and the anchor decides which row answers; `ease` under the
  // cancel anchor is not borrowed from the other table. The star of `*components` is not part of
  // the name. A description is the first sentence: the point in 1.5 does not end it, and `kana`
  // gives 9 of its 15 bytes although no space follows the sentence.
  const Case cases[] = {
      {"reference/kelto/Entity", "ease", true, "The easing curve.", "text"},
      {"reference/kelto/Entity", "components", true, "Components to match.", "names"},
      {"reference/kelto/Entity#entitytweenscancel", "property", true, "Only this property's tweens stop.", ""},
      {"reference/kelto/Entity", "property", true, "The property to animate.", "text"},
      {"reference/kelto/Entity#entitytweenscancel", "ease", false, "", ""},
      {"reference/kelto/Entity", "speed", true, "How fast it goes.", ""},
      {"reference/kelto/Entity", "scale", true, "Grows by 1.5 times", ""},
      {"reference/kelto/Entity", "kana", true, "\xE6\x97\xA9\xE3\x81\x84\xE3\x80\x82", ""},
      {"reference/kelto/Entity", "rect", false, "", ""},
      {"reference/kelto/Shapes#first", "w", true, "The width.", ""},
      {"reference/kelto/Missing", "w", false, "", ""},
      {"", "w", false, "", ""},
      {"reference/kelto/Entity", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " " + c.parameter);
    // Filled beforehand so that a failed lookup has to clear both outputs.
    std::string description = "stale", detail = "stale";
    EXPECT_EQ(paramHelp(c.reference, c.parameter, description, detail), c.found);
    EXPECT_EQ(description, c.description);
    EXPECT_EQ(detail, c.detail);
  }
}

TEST_F(ParameterHelp, AnAnchorLimitsTheSection) {
  const HelpSection whole = helpSection("reference/kelto/Entity");
  const HelpSection part = helpSection("reference/kelto/Entity#entitytweenscancel");
  ASSERT_NE(whole.page, nullptr);
  EXPECT_EQ(whole.first, 0u);
  EXPECT_EQ(whole.end, whole.page->size());
  // The anchored section starts after the page title and ends before the headings that follow it.
  EXPECT_GT(part.first, 0u);
  EXPECT_LT(part.end, whole.end);
  EXPECT_EQ(helpSection("reference/kelto/Missing").page, nullptr);
}

// The name is what stands between the last dot and the parenthesis, and is empty when either the
// name or the parenthesis is absent.
TEST(HeadingFunctionName, NamesTheCallBeforeItsParenthesis) {
  struct Case {
    const char* markdown;
    const char* name;
  };
  const Case cases[] = {{"## `draw.rect(x, y)`", "rect"}, {"## `Sprite(image)`", "Sprite"}, {"## `(x)`", ""},
                        {"## Plain", ""}};
  for (const Case& c : cases) {
    MarkdownDocument d = parseMarkdown(c.markdown);
    ASSERT_EQ(d.blocks.size(), 1u);
    EXPECT_EQ(headingFunctionName(d.blocks[0]), c.name) << c.markdown;
  }
}

}  // namespace
}  // namespace klu::code
