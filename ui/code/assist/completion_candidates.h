// The ranked completion candidates of a context: after an engine receiver
// and a '.', the members of its API type; for a bare name, the engine's
// global objects, types and constants, the script's and the project's
// definitions, the language's keywords and the builtins, the best 12.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/code/assist/completion_context.h"
#include "ui/code/assist/completion_item.h"
#include "ui/code/assist/definitions.h"

namespace klu::code {

struct EngineCompletionName {
  const char* name;
  uint8_t kind;
  const char* insertText;
  const char* doc;  // English; empty when none
};

inline constexpr size_t kEngineCompletionNames = 25;
extern const EngineCompletionName engineCompletionNames[kEngineCompletionNames];
extern const std::string_view completionKeywords[21];
extern const std::string_view completionBuiltins[20];

// The catalogue signature of a function or type, no parameter marked; empty
// for other kinds and names the catalogue does not know.
std::string apiSignatureText(std::string_view module, const char* name, uint8_t itemKind);

// The definitions are the script's own, then each other script's module
// and its definitions.
std::vector<CompletionItem> completionCandidates(const CompletionContext& context,
                                                 const std::vector<Definition>& definitions);

}  // namespace klu::code
