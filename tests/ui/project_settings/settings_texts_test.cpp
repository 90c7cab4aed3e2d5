// The texts of the project settings view's other pages: back links, pack
// buttons, the origin's title and details lines, file and line counts.
#include "ui/project_settings/settings_texts.h"

#include <gtest/gtest.h>

namespace klu {
namespace {

// Parts left out stay empty strings, which is how the details line knows what to skip. The origin
// is marked present.
Origin originOf(const char* kind, const char* id, const char* title, const char* author = "", const char* version = "",
                const char* licence = "") {
  Origin o;
  o.present = true;
  o.kind = kind;
  o.id = id;
  o.title = title;
  o.author = author;
  o.version = version;
  o.licence = licence;
  return o;
}

TEST(SettingsTexts, OriginTitleAndDetailsLines) {
  struct Case {
    Origin origin;
    const char* title;
    const char* details;
  };
  // The starter's name comes from its id, "StarterBlank" giving "Simple" and not its title
  // "Blank". The sample has no title, so its id stands in. A remix is the one kind here without
  // "not shown on your page", and an unknown kind such as "template" gets the plain "Started
  // from".
  const Case cases[] = {
      {originOf("starter", "StarterBlank", "Blank"), "Started from the Simple starter", "not shown on your page"},
      {originOf("sample", "Bounce", ""), "Started from the Bounce sample", "not shown on your page"},
      {originOf("lesson", "L1", "Moving"), "Started from the lesson Moving", "not shown on your page"},
      {originOf("snippet", "s", "Dash"), "Started from the Dash snippet", "not shown on your page"},
      {originOf("remix", "g", "Cave", "Ada"), "Remixed from Cave by Ada", ""},
      {originOf("remix", "g", "Cave", "", "2", "CC0-1.0"), "Remixed from Cave", "version 2 \xC2\xB7 CC0-1.0"},
      {originOf("template", "t", "Odd", "", "1.0", "MIT"), "Started from Odd",
       "version 1.0 \xC2\xB7 MIT \xC2\xB7 not shown on your page"},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all rows share the same two expectations.
    SCOPED_TRACE(c.title);
    EXPECT_EQ(originTitleLine(c.origin), c.title);
    EXPECT_EQ(originDetailsLine(c.origin), c.details);
  }
}

TEST(SettingsTexts, CountsAndLabels) {
  EXPECT_EQ(backLinkText("Asset Packs"), "\xE2\x80\xB9 Asset Packs");
  // A null title is taken as an empty one.
  EXPECT_EQ(backLinkText(nullptr), "\xE2\x80\xB9 ");
  EXPECT_EQ(addPackLabel("Forest"), "Add Forest");
  EXPECT_EQ(removePackLabel("Forest"), "Remove Forest");
  EXPECT_EQ(downloadPackLabel("Forest"), "Download Forest");
  EXPECT_EQ(downloadedSizeText("2.5 KB"), "2.5 KB \xC2\xB7 downloaded");
  EXPECT_EQ(inAppSizeText("2.5 KB"), "2.5 KB \xC2\xB7 in the app");
  EXPECT_EQ(lineCountsText(3, 1), "3 added, 1 removed");
  EXPECT_EQ(unchangedLinesText(1), "1 unchanged line");
  EXPECT_EQ(unchangedLinesText(12), "12 unchanged lines");
  EXPECT_EQ(originMoreText(11), "11 more");
  EXPECT_STREQ(originStatusLabel(2), "Removed");
  // A status outside the known ones reads as unchanged.
  EXPECT_STREQ(originStatusLabel(9), "Unchanged");
  std::string line;
  // An empty part adds neither text nor separator, so the line can't begin with a stray dot.
  appendJoinedIfAny(line, "");
  EXPECT_EQ(line, "");
  appendJoined(line, "a");
  appendJoinedIfAny(line, "b");
  EXPECT_EQ(line, "a \xC2\xB7 b");
  // A text cut to its buffer never splits a character.
  EXPECT_EQ(filledText("{x}", "x", "ab\xC3\xA9", 4), "ab");
}

}  // namespace
}  // namespace klu
