// The views in French, Japanese, Korean and Chinese: what they draw and what a
// screen reader is told holds no English text that has a row in the language,
// and no English words.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "project/session/session.h"
#include "support/l10n/l10n.h"
#include "tests/ui/debugger/debugger_fixture.h"
#include "tests/ui/l10n/text_collector.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/view_factory.h"

namespace klu::test {
namespace {

std::vector<std::string> shownTexts(View& v) {
  std::vector<std::string> out;
  std::istringstream drawn(texts(v.lastFrame()));
  for (std::string line; std::getline(drawn, line);) out.push_back(line);
  for (const Element& e : v.elements) {
    out.push_back(v.elements.text(e.label));
    out.push_back(v.elements.text(e.valueText));
  }
  return out;
}

// Adds "code kind: text" for each English text a view shows in the current language.
void viewsLeavingEnglish(const ProgramTexts& program, const char* code, std::vector<std::string>& left) {
  game::Session session;
  session.putText("main.py", "def update():\n    pass\n");
  const int kinds[] = {kViewCodeEditor, kViewPreview, kViewTimeline, kViewOutliner, kViewInspector, kViewConsole,
                       kViewSpriteEditor, kViewTilemapEditor, kViewFontEditor, kViewSoundEffect, kViewSoundBank,
                       kViewAudio, kViewFilesPane, kViewProjectSettings, kViewProjectPacks, kViewNewAsset,
                       kViewMechanics, kViewHome, kViewHomeSave, kViewExport, kViewHelp, kViewFind, kViewGuide,
                       kViewAppSettings, kViewMcpAsk, kViewAssistant, kViewTaskSheet, kViewSignIn, kViewPublish};
  for (int kind : kinds) {
    std::unique_ptr<View> v = makeView(kind);
    if (!v) continue;
    readyPane(*v, &session, 1100, 760);
    v->frame(1);
    for (const std::string& t : shownTexts(*v)) {
      auto looked = program.looked.find(t);
      const bool untranslated = looked != program.looked.end() && l10n_text(t.c_str()) != t;
      if (untranslated || holdsAnEnglishWord(t))
        left.push_back(std::string(code) + " " + std::to_string(kind) + ": " + t);
    }
  }
}

TEST(ViewsInTheirLanguage, ShowNoEnglishLeft) {
  const ProgramTexts program = programL10nTexts(KELTO_SOURCE_DIR);
  std::vector<std::string> left;
  for (const char* code : {"fr", "ja", "ko", "zh-Hans"}) {
    l10n_set_language(unsigned(l10n_find_language(code)));
    viewsLeavingEnglish(program, code, left);
  }
  l10n_set_language(0);
  std::string listed;
  for (const std::string& t : left) listed += "\n  " + t;
  EXPECT_TRUE(left.empty()) << "English left in the views:" << listed;
}

// Texts put together from parts: the time bar's frame among the kept ones and
// the Settings search's key read in the language, key names included.
TEST(ViewsInTheirLanguage, TheTimeBarAndTheSearchKeyReadInTheLanguage) {
  WalkSession walk(90);
  struct Case {
    const char* code;
    const char* frames;  // the kept frames' chip: 89 of 0 – 89
    const char* find;    // the Settings search's key on Linux
  };
  const Case cases[] = {{"en", "89 of 0 \xE2\x80\x93 89", "Ctrl+F"},
                        {"fr", "89 de 0 \xE2\x80\x93 89", "Ctrl+F"},
                        {"de", "89 von 0 \xE2\x80\x93 89", "Strg+F"},
                        {"es", "89 de 0 \xE2\x80\x93 89", "Ctrl+F"},
                        {"ja", "89 / 0 \xE2\x80\x93 89", "Ctrl+F"},
                        {"ko", "89 / 0 \xE2\x80\x93 89", "Ctrl+F"},
                        {"zh-Hans", "89 / 0 \xE2\x80\x93 89", "Ctrl+F"}};
  for (const Case& c : cases) {
    l10n_set_language(unsigned(l10n_find_language(c.code)));
    EXPECT_EQ(shownFrameText(walk.session), c.frames) << c.code;
    std::unique_ptr<View> settings = makeView(kViewAppSettings);
    readyPane(*settings, nullptr, 1100, 760);
    settings->setPlatform(1);
    settings->frame(1);
    const std::string drawn = texts(settings->lastFrame());
    EXPECT_NE(drawn.find(std::string("\n") + c.find + "\n"), std::string::npos) << c.code << ":\n" << drawn;
  }
  l10n_set_language(0);
}

}  // namespace
}  // namespace klu::test
