// The French, German and Spanish tables as shipped: every row keeps its
// English text's placeholders, and the program finds every row's wording
// (the plural rows' two forms by count) under its English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "tests/support/l10n/l10n_table_rows.h"

namespace {

// The table's source beside this test's: <root>/tests/support/l10n and <root>/support/l10n.
std::vector<klu::test::TableRow> shippedRows(const char* code) {
  const std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  const std::filesystem::path root = here.parent_path().parent_path().parent_path();
  return klu::test::readL10nTable(root / "support" / "l10n" / (std::string(code) + ".txt"));
}

class ShippedL10n : public ::testing::TestWithParam<const char*> {
 protected:
  void TearDown() override { l10n_set_language(0); }
};

TEST_P(ShippedL10n, RowsKeepTheirPlaceholdersAndAreFoundUnderTheirEnglish) {
  const std::vector<klu::test::TableRow> rows = shippedRows(GetParam());
  ASSERT_GE(rows.size(), 900u) << "the " << GetParam() << " table was not read";
  l10n_set_language(static_cast<unsigned>(l10n_find_language(GetParam())));
  size_t plural = 0;
  for (const klu::test::TableRow& row : rows) {
    ASSERT_TRUE(row.fields.size() == 2 || row.fields.size() == 3) << GetParam() << ".txt line " << row.line;
    const std::string& english = row.fields[0];
    for (size_t f = 1; f < row.fields.size(); ++f)
      EXPECT_EQ(klu::test::l10nPlaceholders(row.fields[f]), klu::test::l10nPlaceholders(english))
          << GetParam() << ".txt line " << row.line;
    const uint64_t key = klu::fnv1a64(english);
    if (row.fields.size() == 2) {
      EXPECT_STREQ(l10n_lookup(key, english.c_str()), row.fields[1].c_str()) << GetParam() << ".txt line " << row.line;
      continue;
    }
    ++plural;
    EXPECT_STREQ(l10n_lookup_plural(key, english.c_str(), "", 1), row.fields[2].c_str()) << row.line;
    EXPECT_STREQ(l10n_lookup_plural(key, english.c_str(), "", 5), row.fields[1].c_str()) << row.line;
  }
  EXPECT_GE(plural, 20u);
}

// The words a person sees first on the home and in the workspace are in the language.
TEST_P(ShippedL10n, TheHomeAndTheWorkspaceSpeakTheLanguage) {
  l10n_set_language(static_cast<unsigned>(l10n_find_language(GetParam())));
  for (const char* english : {"Not saved", "New Project", "Continue", "Project Settings", "Settings", "Preview",
                              "cmd.file.save", "cmd.app.quit", "pane.files", "Stop"})
    EXPECT_STRNE(l10n_lookup(klu::fnv1a64(english), english), english) << GetParam() << ": " << english;
}

INSTANTIATE_TEST_SUITE_P(FrenchGermanSpanish, ShippedL10n, ::testing::Values("fr", "de", "es"));

}  // namespace
