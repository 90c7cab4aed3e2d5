// Prints, for each language named (all six by default), the collected texts
// its table lacks as rows to fill in ("English<TAB>", under a comment naming its first use), then its rows whose
// placeholders differ and the rows no text uses, as comments:
//   build/test/tests/kelto_l10n_missing [SOURCE_ROOT] [fr de ...]
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/l10n/l10n.h"
#include "tests/ui/l10n/text_collector.h"

int main(int argc, char** argv) {
  std::filesystem::path root = KELTO_SOURCE_DIR;
  std::vector<std::string> codes;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: kelto_l10n_missing [SOURCE_ROOT] [LANGUAGE_CODE...]\n");
      return 0;
    }
    if (std::filesystem::is_directory(argv[i])) root = argv[i];
    else codes.push_back(argv[i]);
  }
  if (codes.empty())
    for (unsigned i = 1; i < l10n_language_count(); ++i) codes.push_back(l10n_language(i)->code);
  const auto texts = klu::test::programL10nTexts(root);
  for (const std::string& code : codes) {
    if (l10n_find_language(code.c_str()) <= 0) {
      std::fprintf(stderr, "kelto_l10n_missing: no language \"%s\"\n", code.c_str());
      return 2;
    }
    const klu::test::L10nTableCheck check = klu::test::checkL10nTable(texts, root, code.c_str());
    std::printf("# %s: %zu of %zu texts missing\n", code.c_str(), check.missing.size(), texts.looked.size());
    for (const klu::test::CollectedText* text : check.missing)
      std::printf("# %s%s\n%s\t\n", text->where.c_str(), text->plural ? " (by count: plural, then singular)" : "",
                  klu::test::escapeL10nField(text->english).c_str());
    for (const std::string& row : check.placeholderRows) std::printf("# placeholders differ: %s\n", row.c_str());
    for (const std::string& row : check.unusedRows) std::printf("# no text uses: %s\n", row.c_str());
  }
  return 0;
}
