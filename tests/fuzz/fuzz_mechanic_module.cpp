// A mechanic's module and one translation file from outside (the bytes
// before and after the first NUL): the module in that language and the
// canonical text of its digest are made, and a translation never changes
// code: a module that parsed cleanly still parses cleanly in any language,
// also when every comment and triple-quoted docstring of it is given the
// second text, whatever bytes that holds, as its translation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "project/mechanics/module_rewrite.h"
#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace {

bool parsesCleanly(std::string_view text) {
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(text, symbols, arena);
  return parsed.module && parsed.diagnostics.empty();
}

// What follows each "#" of a line, and what stands between each pair of
// triple quotes, as the keys a translation file would give them.
void keysOf(std::string_view text, klu::mechanics::TranslationMap& comments, klu::mechanics::TranslationMap& docs,
            std::string_view translation) {
  size_t at = 0;
  while ((at = text.find('#', at)) != std::string_view::npos) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view key = text.substr(at + 1, end - at - 1);
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t')) key.remove_prefix(1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t' || key.back() == '\r')) key.remove_suffix(1);
    comments.emplace(std::string(key), std::string(translation));
    at = end;
  }
  at = 0;
  while ((at = text.find("\"\"\"", at)) != std::string_view::npos) {
    const size_t close = text.find("\"\"\"", at + 3);
    if (close == std::string_view::npos) break;
    docs.emplace(kelto_script::clean_docstring(text.substr(at + 3, close - at - 3)), std::string(translation));
    at = close + 3;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [module, translation] = kelto_fuzz::twoTexts(data, size);
  const std::string localized = klu::mechanics::localizeModule(module, translation);
  const bool clean = parsesCleanly(module);
  if (clean && !parsesCleanly(localized)) abort();
  klu::mechanics::TranslationMap everyComment, everyDoc;
  keysOf(module, everyComment, everyDoc, translation);
  const std::string translated = klu::mechanics::rewrite(module, everyComment, everyDoc, false);
  if (clean && !parsesCleanly(translated)) abort();
  JsonValue file;
  if (klu::parseJsonWhole(translation.data(), translation.size(), file)) {
    klu::mechanics::TranslationMap comments, docstrings;
    klu::mechanics::readTranslations(file, "comments", true, comments);
    klu::mechanics::readTranslations(file, "docstrings", true, docstrings);
    const std::string canonical = klu::mechanics::canonicalText(localized, comments, docstrings);
    (void)canonical;
  }
  return 0;
}
