/*
 * Finds the name written at a byte column and works out where it may be defined. nameAtColumn
 * supplies the name and the qualifier before its dot, and resolveDefinition takes both, together
 * with the module summaries and the index of the current script. It tries one source after
 * another, nearest binding first, and returns at the first that yields something. Project modules
 * are asked before the engine API, except in the loose search that ends a qualified lookup, which
 * joins both.
 */
#include "ui/code/symbols/definition_lookup.h"

#include <algorithm>

#include "script/syntax/token_names.h"
#include "ui/code/code_chars.h"

namespace klu::code {

namespace {

bool isKeyword(std::string_view word) {
  return std::find(kelto_script::kKeywordSpellings.begin(), kelto_script::kKeywordSpellings.end(), word) !=
         kelto_script::kKeywordSpellings.end();
}

// The first definition of the name that is no module itself.
const Definition* definitionIn(const ModuleSummary& m, const std::string& name) {
  for (const Definition& d : m.definitions)
    if (d.name == name && d.kind != SymbolKind::Module) return &d;
  return nullptr;
}

// The module a path names: its part after the last ".", leading dots dropped.
const ModuleSummary* moduleOfPath(const std::vector<ModuleSummary>& modules, std::string_view path) {
  while (!path.empty() && path.front() == '.') path.remove_prefix(1);
  // "..pkg.util" has become "pkg.util" by now and ends as "util".
  const size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) path.remove_prefix(dot + 1);
  // A path of dots alone, or one ending in a dot, leaves nothing; going on would match a module
  // whose name is empty.
  if (path.empty()) return nullptr;
  for (const ModuleSummary& m : modules)
    if (m.name == path) return &m;
  return nullptr;
}

const ModuleSummary* otherModuleNamed(const std::vector<ModuleSummary>& modules, size_t current,
                                      const std::string& name) {
  for (size_t i = 0; i < modules.size(); ++i)
    if (i != current && modules[i].name == name) return &modules[i];
  return nullptr;
}

const ImportEntry* importBinding(const ModuleSummary* here, const std::string& local) {
  if (!here) return nullptr;
  for (const ImportEntry& entry : here->imports)
    if (entry.localName() == local) return &entry;
  return nullptr;
}

std::vector<Symbol> one(const ModuleSummary& m, const Definition& d) { return {definitionSymbol(m, d)}; }

}  // namespace

NameAtColumn nameAtColumn(std::string_view line, int column) {
  NameAtColumn at;
  // The clamp lets col equal the line's size, the caret's place at the end of the line, so word()
  // has to check its index before reading.
  size_t col = size_t(std::clamp(column, 0, int(line.size())));
  auto word = [&](size_t i) { return i < line.size() && isNameByte(static_cast<unsigned char>(line[i])); };
  // A name starting at the caret wins over one ending there; only when none starts does the column
  // step back, so column 3 of "foo(" finds "foo".
  if (!word(col) && col > 0 && word(col - 1)) --col;
  if (!word(col)) return at;
  size_t start = col, end = col;
  while (start > 0 && word(start - 1)) --start;
  while (word(end)) ++end;
  const std::string_view name = line.substr(start, end - start);
  // Testing the first byte is enough to refuse "12ab" as well as plain numbers.
  if (isDigit(name[0]) || isKeyword(name)) return at;
  at.name = std::string(name);
  at.start = int(start);
  at.end = int(end);
  // Blanks around the dot are allowed: in "math . floor" the walk goes from 7 to 6, passes the dot
  // at 5, and takes bytes 0 to 4 as the qualifier.
  size_t i = start;
  while (i > 0 && isBlank(line[i - 1])) --i;
  if (i == 0 || line[i - 1] != '.') return at;
  --i;
  while (i > 0 && isBlank(line[i - 1])) --i;
  const size_t qualifierEnd = i;
  while (i > 0 && word(i - 1)) --i;
  // Just the nearest part is kept, so "a.b.c" at c gives "b". After a call, as in "f().x", or a
  // number, the qualifier stays empty and the name is looked up as a plain one.
  if (i < qualifierEnd && !isDigit(line[i]))
    at.qualifier = std::string(line.substr(i, qualifierEnd - i));
  return at;
}

std::vector<Symbol> resolveDefinition(const std::vector<ModuleSummary>& modules, size_t current,
                                      const std::string& name, const std::string& qualifier) {
  std::vector<Symbol> out;
  if (name.empty() || isKeyword(name)) return out;
  // An index out of range leaves no current script: its definitions and imports are skipped and no
  // module is left out of the searches below.
  const ModuleSummary* here = current < modules.size() ? &modules[current] : nullptr;
  if (qualifier.empty()) {
    if (here)
      if (const Definition* d = definitionIn(*here, name)) return one(*here, *d);
    if (const ImportEntry* entry = importBinding(here, name)) {
      // A binding with a name came from inside a module; one without stands for the module itself.
      if (!entry->name.empty()) {
        if (const ModuleSummary* m = moduleOfPath(modules, entry->module)) {
          if (const Definition* d = definitionIn(*m, entry->name)) return one(*m, *d);
          // The module is known but has no such definition, so the jump goes to the module rather
          // than nowhere.
          return {moduleSymbol(*m)};
        }
        // The source module is not in the project, but the imported name may be a module itself,
        // as util is in "from pkg import util".
        if (const ModuleSummary* m = moduleOfPath(modules, entry->name)) return {moduleSymbol(*m)};
      } else if (const ModuleSummary* m = moduleOfPath(modules, entry->module)) {
        return {moduleSymbol(*m)};
      }
    }
    if (const ModuleSummary* m = otherModuleNamed(modules, current, name)) return {moduleSymbol(*m)};
    // Nothing binds the name here, so each other module offers its first definition of it, and
    // several may come back.
    for (size_t i = 0; i < modules.size(); ++i)
      if (i != current)
        if (const Definition* d = definitionIn(modules[i], name)) out.push_back(definitionSymbol(modules[i], *d));
    if (!out.empty()) return out;
    out = findApiSymbols(name, "", false);
    if (out.empty()) out = findApiSymbols(name, "", true);
    return out;
  }
  // Set once an import binds the qualifier. After "import a as b", "b.x" must not end up in an
  // unrelated module that happens to be called b.
  bool fallBack = false;
  if (const ImportEntry* entry = importBinding(here, qualifier)) {
    fallBack = true;
    if (entry->name.empty()) {
      if (const ModuleSummary* m = moduleOfPath(modules, entry->module))
        if (const Definition* d = definitionIn(*m, name)) return one(*m, *d);
    } else {
      const ModuleSummary* from = moduleOfPath(modules, entry->module);
      // Q stands for a definition of that module, whose members are not indexed.
      if (!(from && definitionIn(*from, entry->name)))
        if (const ModuleSummary* m = moduleOfPath(modules, entry->name))
          if (const Definition* d = definitionIn(*m, name)) return one(*m, *d);
    }
  }
  if (!fallBack)
    if (const ModuleSummary* m = otherModuleNamed(modules, current, qualifier))
      if (const Definition* d = definitionIn(*m, name)) return one(*m, *d);
  out = findApiSymbols(name, qualifier, false);
  if (!out.empty()) return out;
  // The qualifier led nowhere, as with a variable holding some object, so it is dropped: callables
  // and classes of that name from each module, this one included, are offered along with API
  // symbols of any owner. Variables are left out.
  for (const ModuleSummary& m : modules)
    for (const Definition& d : m.definitions)
      if (d.name == name &&
          (d.kind == SymbolKind::Function || d.kind == SymbolKind::Component || d.kind == SymbolKind::Class))
        out.push_back(definitionSymbol(m, d));
  const std::vector<Symbol> api = findApiSymbols(name, "", true);
  out.insert(out.end(), api.begin(), api.end());
  return out;
}

}  // namespace klu::code
