// A mechanic's texts in the person's language with the manifest's English
// behind every step.
#include "project/mechanics/mechanic_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/project/mechanics/language_scope.h"
#include "tests/project/mechanics/mechanic_fixtures.h"

namespace klu::mechanics {
namespace {

using project_test::fixtureMechanic;
using project_test::LanguageScope;

// Compares the texts of fixture records with their docs pages and manifest facts in a chosen UI
// language. The language is global: a LanguageScope must stay alive during the calls it is meant
// for, and tests without one rely on English being restored. This helper gives a record its own
// page, replacing a file of the same name so that loops can reuse one record; a new name goes at
// the end, outside the sorted order.
void putFile(Mechanic& m, const std::string& name, const std::string& text) {
  for (packs::PackFile& f : m.archiveFiles) {
    if (f.name == name) {
      f.bytes.assign(text.begin(), text.end());
      return;
    }
  }
  packs::PackFile f;
  f.name = name;
  f.bytes.assign(text.begin(), text.end());
  m.archiveFiles.push_back(std::move(f));
}

TEST(MechanicTexts, CategoriesInChipOrder) {
  EXPECT_EQ(categories(), (std::vector<std::string>{"movement", "combat", "collect", "interface", "camera", "world"}));
  EXPECT_STREQ(categoryName("camera"), "Camera");
  // An unknown id, or one in the wrong case, gives an empty string and not null.
  EXPECT_STREQ(categoryName("all"), "");
  EXPECT_STREQ(categoryName("Camera"), "");
}

TEST(MechanicTexts, DocIntroTakesTheTitleAndFirstParagraph) {
  struct Case {
    const char* markdown;
    const char* title;
    const char* paragraph;
  };
  // Lines of a paragraph are joined by one space and trimmed, including a carriage return. Further
  // headings before the paragraph are skipped, and one after it ends it. Fence lines are dropped,
  // but the code between them counts as text. A heading that follows the first text comes too late
  // to be the title, and a bare "#" leaves the title empty while the paragraph is still found.
  const Case cases[] = {
      {"# Jump\n\nOne line.\nTwo  \n\nNext.", "Jump", "One line. Two"},
      {"  #  Jump  \r\nText", "Jump", "Text"},
      {"# Jump\n# Again\nText\n## Sub\nMore", "Jump", "Text"},
      {"```\ncode line\n```\nafter", "", "code line"},
      {"Text first\n# Late title", "", "Text first"},
      {"", "", ""},
      {"#\n\n\nPara", "", "Para"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markdown);
    std::string title, paragraph;
    readDocIntro(c.markdown, title, paragraph);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(paragraph, c.paragraph);
  }
}

TEST(MechanicTexts, EnglishIsTheManifest) {
  const Mechanic jump = fixtureMechanic("jump");
  EXPECT_EQ(localizedText(jump), "Jump");
  // In English the manifest's description is used whole, both sentences of it, and is not cut at
  // the first stop.
  EXPECT_EQ(localizedSummary(jump), jump.description);
  // The description comes from docs/en.md even in English.
  EXPECT_EQ(localizedDescription(jump), "The player leaps when the key is down. Then they fall back.");
  EXPECT_EQ(localizedSettingLabel(jump, jump.settings[0]), "Jump height");
  EXPECT_EQ(localizedDocstring(jump, "Get the jump ready."), "Get the jump ready.");
  EXPECT_EQ(localizedModule(jump), project_test::fixtureText("jump", "jump.py"));
}

TEST(MechanicTexts, FrenchComesFromTheMechanicsOwnFiles) {
  LanguageScope french("fr");
  const Mechanic jump = fixtureMechanic("jump");
  EXPECT_EQ(localizedText(jump), "Saut");
  // The summary is the first sentence of the French page's paragraph; the description below has
  // both.
  EXPECT_EQ(localizedSummary(jump), "Le joueur bondit quand la touche est enfoncée.");
  EXPECT_EQ(localizedDescription(jump), "Le joueur bondit quand la touche est enfoncée. Il retombe ensuite.");
  EXPECT_EQ(localizedSettingLabel(jump, jump.settings[0]), "Hauteur du saut");
  EXPECT_EQ(localizedSettingLabel(jump, jump.settings[1]), "Flotter en haut");
  // The page does not list this setting, so its own label is the fallback.
  MechanicSetting unknown{"SPEED", "number", "Speed", 0, 1, 1, 0};
  EXPECT_EQ(localizedSettingLabel(jump, unknown), "Speed");
  EXPECT_EQ(localizedDocstring(jump, "Get the jump ready."), "Prépare le saut.");
  EXPECT_EQ(localizedDocstring(jump, "Unknown."), "Unknown.");
  EXPECT_EQ(localizedDocstring(jump, "Get the  jump ready."), "Get the  jump ready.") << "keys match exactly";
  EXPECT_NE(localizedModule(jump).find("# La hauteur d'un saut"), std::string::npos);
  // Physics has no French page: the manifest's texts and the English page.
  const Mechanic physics = fixtureMechanic("physics");
  EXPECT_EQ(localizedText(physics), "Physics");
  EXPECT_EQ(localizedSummary(physics), physics.description);
}

TEST(MechanicTexts, SummariesStopAtTheFirstSentence) {
  // The cases supply a Japanese page, which is read only while that language is set.
  LanguageScope japanese("ja");
  struct Case {
    std::string paragraph;
    std::string summary;
  };
  // Whichever stop comes first ends the summary, the Japanese or the Latin one, regardless of the
  // language. The stop is kept, and a paragraph without one is used whole.
  const Case cases[] = {
      {"ジャンプする。高く飛ぶ. Then", "ジャンプする。"},
      {"First. Second。", "First."},
      {"No stop at all", "No stop at all"},
      {"x", "x"},
      {"End.", "End."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    Mechanic m = fixtureMechanic("physics");
    putFile(m, "docs/ja.md", "# 物理\n\n" + c.paragraph + "\n");
    EXPECT_EQ(localizedSummary(m), c.summary);
    EXPECT_EQ(localizedText(m), "物理");
  }
  Mechanic m = fixtureMechanic("physics");
  // An empty page gives neither title nor paragraph, so both fall back to the manifest.
  putFile(m, "docs/ja.md", "");
  EXPECT_EQ(localizedDescription(m), m.description);  // no docs/en.md either
  EXPECT_EQ(localizedText(m), "Physics");
}

TEST(MechanicTexts, SettingLabelsTakeEitherColon) {
  LanguageScope japanese("ja");
  Mechanic m = fixtureMechanic("jump");
  // This reference stays valid through the loop because putFile changes only the archive files,
  // not the settings.
  const MechanicSetting& height = m.settings[0];
  struct Case {
    std::string docs;
    std::string label;
  };
  // The first colon after the closing backtick separates the label, so a later one stays in it, as
  // in the second case. Without a colon the manifest's label is used, but a colon with nothing
  // behind it gives an empty label. The item may start in the middle of a line, and the backtick
  // keeps HEIGHTMAX from matching HEIGHT.
  const Case cases[] = {
      {"- `HEIGHT`：ジャンプの高さ\n", "ジャンプの高さ"},
      {"- `HEIGHT`: 高さ：大\n", "高さ：大"},
      {"- `HEIGHT`\n", "Jump height"},
      {"- `HEIGHT` no colon\n", "Jump height"},
      {"text - `HEIGHT`:  inline  ", "inline"},
      {"- `HEIGHT`:\n", ""},
      {"- `HEIGHTMAX`: longest\n- `HEIGHT`: height\n", "height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.docs);
    putFile(m, "docs/ja.md", c.docs);
    EXPECT_EQ(localizedSettingLabel(m, height), c.label);
  }
}

TEST(MechanicTexts, SearchNeedsEveryWord) {
  Mechanic jump = fixtureMechanic("jump");
  // The fixture lists no functions; this one lets the search find a word by function name.
  jump.functions = {{"leap_now", "leap_now()", ""}};
  putFile(jump, "test/main.py", "print(1)\n");
  EXPECT_EQ(testMain(jump), "print(1)\n");
  // A mechanic without a test/main.py gives an empty text.
  EXPECT_EQ(testMain(fixtureMechanic("physics")), "");
  struct Case {
    const char* query;
    bool matches;
  };
  // A query without words matches everything, and case is ignored. Words are split at spaces only,
  // so the tab leaves "jump" and "leap" as one word that is not found. "jump fly" fails on its
  // second word alone.
  const Case cases[] = {
      {"", true},        {"   ", true},         {"JUMP", true},       {"jump  leap", true},
      {"LEAP_NOW", true}, {"jump fly", false},  {"jump\tleap", false}, {"fall back", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(matchesSearch(jump, c.query), c.matches);
  }
  LanguageScope french("fr");
  // The language is looked up at search time: the same record now matches a word of its French
  // title and one of its French description.
  EXPECT_TRUE(matchesSearch(jump, "saut bondit"));
}

}  // namespace
}  // namespace klu::mechanics
