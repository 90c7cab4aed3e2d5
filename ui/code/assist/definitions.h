// A script's top-level definitions (functions, classes, components and
// variables assigned at the top level) recognised line by line from the
// highlighting, without parsing; the code view keeps them in a table of one
// slot per line, brought up to date edit by edit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/highlight/highlighter.h"
#include "support/text/text_lines.h"

namespace klu::code {

enum class SymbolKind : uint8_t { Function = 0, Component = 1, Variable = 2, Module = 3, Class = 4 };

struct Definition {
  std::string name;
  SymbolKind kind = SymbolKind::Function;
  int32_t line = 0;
  std::string module;  // empty here; the project's list names the defining script
};

// Appends what the line defines (nothing, or one definition).
void definitionsOnLine(std::string_view line, const LineHighlight& highlight, int32_t lineIndex,
                       std::vector<Definition>& out);
// Drops every definition whose name came earlier in the list.
void keepFirstByName(std::vector<Definition>& list);
// A whole text's definitions, the first of each name kept.
std::vector<Definition> collectDefinitions(const TextLines& lines, const std::vector<LineHighlight>& highlights);
std::vector<Definition> definitionsOfText(std::string_view source);

class DefinitionTable {
 public:
  void rebuild(const TextLines& lines, const std::vector<LineHighlight>& highlights);
  // After one change of the text; highlightEnd is the line up to which the
  // highlighting was computed again (0 for all but the last change).
  void applyChange(const TextLines& lines, const std::vector<LineHighlight>& highlights, const LineChange& change,
                   int32_t highlightEnd);
  void refreshLine(const TextLines& lines, const std::vector<LineHighlight>& highlights, int32_t line);
  // With the lines they stand on now; valid until the next change.
  const std::vector<Definition>& definitions();

  std::vector<std::vector<Definition>> slots;
  std::vector<Definition> flat;
  bool stale = true;
  uint64_t generation = 0;  // moves whenever the flat list is made again
};

}  // namespace klu::code
