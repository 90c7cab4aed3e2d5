/*
 * Turns a caret column into a name with its optional qualifier, and turns that pair into a list of
 * places to go. The usual path feeds nameAtColumn's result to resolveDefinition, which tries its
 * sources in a fixed order and stops early once one answers. Script definitions are copied and
 * stamped with their module's name, while API entries are copied unchanged. No state is kept
 * between calls, and an empty result means nothing was found.
 */
#include "ui/code/definition_lookup.h"

#include <algorithm>

#include "script/syntax/token_names.h"

namespace klu::code {

namespace {

bool isWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// Bytes from 0x80 up count as word bytes, so a UTF-8 name is scanned whole without decoding it.
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool isKeyword(std::string_view word) {
  return std::find(kelto_script::kKeywordSpellings.begin(), kelto_script::kKeywordSpellings.end(), word) !=
         kelto_script::kKeywordSpellings.end();
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first definition of the name in the module that is no module itself.
const SymbolEntry* definitionIn(const ModuleSymbols& m, const std::string& name) {
  for (const SymbolEntry& e : m.definitions)
    if (e.name == name && e.kind != kSymbolImport) return &e;
  return nullptr;
}

const ModuleSymbols* moduleNamed(const std::vector<ModuleSymbols>& modules, size_t skip, const std::string& name) {
  for (size_t i = 0; i < modules.size(); ++i)
    if (i != skip && modules[i].name == name) return &modules[i];
  return nullptr;
}

SymbolEntry inModule(const SymbolEntry& e, const std::string& module) {
  SymbolEntry s = e;
  s.file = module;
  return s;
}

// With an owner, only entries qualified by it match. Without one, withOwner decides whether
// qualified entries join the unqualified ones.
void addApi(std::vector<SymbolEntry>& out, const std::string& name, bool withOwner, const std::string* owner) {
  for (const SymbolEntry& e : apiSymbols()) {
    if (e.name != name) continue;
    if (owner ? e.qualifier == *owner : withOwner || e.qualifier.empty()) out.push_back(e);
  }
}

}  // namespace

NameAtColumn nameAtColumn(std::string_view line, int column) {
  NameAtColumn at;
  size_t col = size_t(std::clamp(column, 0, int(line.size())));
  auto word = [&](size_t i) { return i < line.size() && isWordByte(static_cast<unsigned char>(line[i])); };
  // At column 11 of "world.spawn" the caret is past the last byte, so it steps back to 10. The
  // word is then bytes 6 to 11 and the qualifier "world".
  if (!word(col) && col > 0 && word(col - 1)) --col;
  if (!word(col)) return at;
  size_t start = col, end = col;
  while (start > 0 && word(start - 1)) --start;
  while (word(end)) ++end;
  const std::string_view name = line.substr(start, end - start);
  if (isDigit(static_cast<unsigned char>(name[0])) || isKeyword(name)) return at;
  at.name = std::string(name);
  at.start = int(start);
  at.end = int(end);
  size_t i = start;
  while (i > 0 && isBlank(line[i - 1])) --i;
  if (i == 0 || line[i - 1] != '.') return at;
  --i;
  while (i > 0 && isBlank(line[i - 1])) --i;
  const size_t qualifierEnd = i;
  while (i > 0 && word(i - 1)) --i;
  // Only the nearest part is taken, so c in "a.b.c" gets "b". After a call such as "f().x" the
  // byte before the dot is no word byte and the qualifier stays empty.
  if (i < qualifierEnd && !isDigit(static_cast<unsigned char>(line[i])))
    at.qualifier = std::string(line.substr(i, qualifierEnd - i));
  return at;
}

SymbolEntry moduleSymbol(const std::string& module) {
  SymbolEntry m;
  m.name = module;
  m.kind = kSymbolImport;
  m.file = module;
  return m;
}

std::vector<SymbolEntry> resolveDefinition(const std::vector<ModuleSymbols>& modules, size_t current,
                                           const std::string& name, const std::string& qualifier) {
  std::vector<SymbolEntry> out;
  if (name.empty() || isKeyword(name)) return out;
  // An index past the end means no current module, and then no module is skipped below.
  const ModuleSymbols* here = current < modules.size() ? &modules[current] : nullptr;
  if (qualifier.empty()) {
    if (here)
      if (const SymbolEntry* e = definitionIn(*here, name)) return {inModule(*e, here->name)};
    if (const ModuleSymbols* m = moduleNamed(modules, current, name)) return {moduleSymbol(m->name)};
    for (size_t i = 0; i < modules.size(); ++i)
      if (i != current)
        if (const SymbolEntry* e = definitionIn(modules[i], name)) out.push_back(inModule(*e, modules[i].name));
    if (!out.empty()) return out;
    addApi(out, name, false, nullptr);
    // Members owned by a type or module are offered only when no unqualified API symbol has the
    // name.
    if (out.empty()) addApi(out, name, true, nullptr);
    return out;
  }
  if (const ModuleSymbols* m = moduleNamed(modules, current, qualifier))
    if (const SymbolEntry* e = definitionIn(*m, name)) return {inModule(*e, m->name)};
  addApi(out, name, true, &qualifier);
  if (!out.empty()) return out;
  // The qualifier may be a variable whose type is unknown here, so every candidate is gathered,
  // including those of the current module.
  for (const ModuleSymbols& m : modules)
    for (const SymbolEntry& e : m.definitions)
      if (e.name == name && (e.kind == kSymbolFunction || e.kind == kSymbolComponent)) out.push_back(inModule(e, m.name));
  addApi(out, name, true, nullptr);
  return out;
}

}  // namespace klu::code
