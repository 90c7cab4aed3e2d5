// What the completion list offers inside a call's argument list: ready-made
// values for the parameter at the caret by its value kind (entity names,
// easings, properties, components, True and False, alignments, None), and
// the keyword arguments still free, ranked against what is typed.
#pragma once

#include <string>
#include <vector>

#include "ui/code/api_signature.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/assist/completion_item.h"
#include "ui/code/assist/spawn_sites.h"

namespace klu::code {

// The text between two double quotes, nothing escaped.
std::string quoted(const std::string& s);

// The values of one parameter; empty for an index out of range.
std::vector<CompletionItem> argumentValueCompletions(const ApiDoc& signature, int parameter,
                                                     const std::vector<SpawnSite>& sites,
                                                     const std::vector<std::string>& componentNames);

// The values that match the context's prefix, then the free keyword
// arguments, ranked; empty outside a call.
std::vector<CompletionItem> argumentCompletions(const CodeContext& context, const ApiDoc& signature,
                                                const std::vector<CompletionItem>& values);

}  // namespace klu::code
