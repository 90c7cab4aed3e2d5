// What the code editor offers while a person types: the word and the module
// path before the caret, the call the caret stands in with its argument, the
// candidates for a word or after a module and a dot (the engine's names, the
// script's own symbols and the imported modules' functions), and the
// signature of a call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/text/text_lines.h"
#include "ui/code/api_signature.h"
#include "ui/code/symbol_index.h"

namespace klu::code {

// Badge kinds of the completion list; others are functions.
inline constexpr uint8_t kItemFunction = 0;
inline constexpr uint8_t kItemProperty = 1;
inline constexpr uint8_t kItemModule = 2;
inline constexpr uint8_t kItemType = 3;
inline constexpr uint8_t kItemKeyword = 4;
inline constexpr uint8_t kItemValue = 5;
inline constexpr uint8_t kItemString = 6;
inline constexpr uint8_t kItemKeywordArgument = 7;

struct CompletionItem {
  std::string label;
  std::string insertText;  // a trailing "(" gets its ")"
  uint8_t kind = kItemFunction;
  std::string signature;
  std::string summary;
  std::string detail;  // "~ease" marks an easing name
  bool assetPreview = false;
  std::string assetName;
};

enum class CompletionKind : uint8_t { None = 0, Member = 1, Word = 2 };

struct CompletionContext {
  CompletionKind kind = CompletionKind::None;
  std::string modulePrefix;  // "world", "input.keyboard"
  std::string word;
  TextPos start;       // of the word
  int32_t endColumn = 0;
};

// A module the script can reach and the functions it offers.
struct ImportedModule {
  std::string name;       // as the script names it
  std::vector<ApiDoc> functions;
};

CompletionContext completionContextAt(const TextLines& lines, TextPos pos);

// The module's members after "prefix." that match the word, best first.
std::vector<CompletionItem> memberCompletions(const CompletionContext& context,
                                              const std::vector<ImportedModule>& imported);
// The engine's top-level names, the file's symbols and the imported modules
// and names that match the word, best first.
std::vector<CompletionItem> nameCompletions(const CompletionContext& context, const std::vector<SymbolEntry>& symbols,
                                            const std::vector<ImportedModule>& imported,
                                            const std::vector<ApiDoc>& fileFunctions);

// The modules a script imports ("import x", "from x import a"), by the names it uses.
std::vector<std::string> importedModuleNames(const TextLines& lines);
// The signature of the function whose def starts on the line; false when none.
bool functionAt(const TextLines& lines, int32_t line, const std::string& module, ApiDoc& out);
// The signature of each function a script defines, with its module and line.
std::vector<ApiDoc> scriptFunctions(const TextLines& lines, const std::string& module);
std::vector<ApiDoc> scriptFunctions(std::string_view text, const std::string& module);

// The description of the callee for signature help; false when unknown.
bool signatureFor(const std::string& callee, const std::vector<ImportedModule>& imported,
                  const std::vector<ApiDoc>& fileFunctions, ApiDoc& out);

}  // namespace klu::code
