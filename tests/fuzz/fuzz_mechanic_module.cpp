// A mechanic's module and one translation file from outside (the bytes
// before and after the first NUL): the module in that language and the
// canonical text of its digest are made, and a translation never changes
// code: a module that parsed cleanly still parses cleanly in any language.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "project/mechanics/module_rewrite.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "support/json_reader.h"
#include "support/json_value.h"

namespace {

bool parsesCleanly(std::string_view text) {
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(text, symbols, arena);
  return parsed.module && parsed.diagnostics.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto [module, translation] = kelto_fuzz::twoTexts(data, size);
  const std::string localized = klu::mechanics::localizeModule(module, translation);
  if (parsesCleanly(module) && !parsesCleanly(localized)) abort();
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
