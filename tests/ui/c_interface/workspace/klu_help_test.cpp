// The shell's side of the help store: files handed over by path, removed by
// null bytes, counted, cleared, and the help language from any code.
#include "ui/c_interface/workspace/klu_help.h"

#include <gtest/gtest.h>

#include "ui/code/help_pages.h"
#include "ui/help/doc_store.h"

namespace {

// Hands pages to the help functions and reads the result from the one shared DocStore behind them.
// That store outlives each test, so tests that count files or generations clear it first, and what
// they changed is put back at the end.
TEST(KluHelp, FilesAreAddedCountedRemovedAndCleared) {
  klu_help_clear();
  const uint8_t page[] = "---\ntitle: Start\n---\nHi.\n";
  klu_help_add_file("Help/en/docs/start.md", page, sizeof page - 1);
  // Of the four calls two count: a leading folder or slash before the language is dropped, while a
  // null path and the __MACOSX copy are skipped.
  klu_help_add_file("/en/docs/other.md", page, sizeof page - 1);
  klu_help_add_file(nullptr, page, sizeof page - 1);
  klu_help_add_file("__MACOSX/en/docs/start.md", page, sizeof page - 1);
  EXPECT_EQ(klu_help_file_count(), 2);
  ASSERT_NE(klu::help::DocStore::shared().page("docs/start"), nullptr);
  EXPECT_EQ(klu::help::DocStore::shared().page("docs/start")->title, "Start");
  // Handing files over makes the store the code editor's help.
  EXPECT_NE(klu::code::helpPages(), nullptr);
  // Null bytes remove the page, found although it was added with a leading slash.
  klu_help_add_file("en/docs/other.md", nullptr, 0);
  EXPECT_EQ(klu_help_file_count(), 1);
  klu_help_clear();
  EXPECT_EQ(klu_help_file_count(), 0);
  // Takes the store out of the code editor again, for the tests that follow.
  klu::code::installHelpPages(nullptr);
}

TEST(KluHelp, LanguageCodesFallBackToEnglish) {
  klu_help_set_language("de_AT");
  EXPECT_EQ(klu::help::DocStore::shared().language(), "de");
  // Portuguese falls back to English, whereas zh-Hant below gets the other Chinese, zh-Hans.
  klu_help_set_language("pt-BR");
  EXPECT_EQ(klu::help::DocStore::shared().language(), "en");
  klu_help_set_language("zh-Hant");
  EXPECT_EQ(klu::help::DocStore::shared().language(), "zh-Hans");
  klu_help_set_language(nullptr);
  EXPECT_EQ(klu::help::DocStore::shared().language(), "en");
}

TEST(KluHelp, TheGenerationMovesWithEveryChangeOfFilesOrLanguage) {
  klu_help_clear();
  const int start = klu_help_generation();
  const char page[] = "# Hi\n";
  klu_help_add_file("en/docs/hi.md", reinterpret_cast<const uint8_t*>(page), sizeof page - 1);
  const int added = klu_help_generation();
  EXPECT_GT(added, start);
  klu_help_set_language("fr");
  EXPECT_GT(klu_help_generation(), added);
  const int french = klu_help_generation();
  klu_help_add_file(nullptr, nullptr, 0);
  EXPECT_EQ(klu_help_generation(), french) << "a null path changes nothing";
  // Ends in English, so the French setting doesn't reach other tests.
  klu_help_set_language("en");
  klu_help_clear();
}

}  // namespace
