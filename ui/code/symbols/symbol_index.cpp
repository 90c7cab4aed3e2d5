/*
 * Turns module summaries and the help's reference contents into one kind of symbol record. Project
 * symbols are made afresh on each call, while the API's are kept in a single static list that
 * apiSymbols rebuilds when the help changes. findApiSymbols and allSymbols both read that list
 * through apiSymbols, so neither sees one left from older help.
 */
#include "ui/code/symbols/symbol_index.h"

#include "support/net_topic.h"
#include "ui/code/help_pages.h"

namespace klu::code {

namespace {

// Bytes from 0x80 up belong to multi-byte UTF-8 characters and are let through; digits and
// punctuation are not.
bool startsName(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }

struct ApiList {
  std::vector<Symbol> symbols;
  const HelpPages* pages = nullptr;
  int generation = 0;  // the help's own generations start at 1
};

void buildApiSymbols(const HelpPages* pages, std::vector<Symbol>& out) {
  // Cleared before the null check, so losing the help empties the list as well.
  out.clear();
  if (!pages) return;
  for (const HelpContentsEntry& entry : pages->contents()) {
    if (!entry.reference) continue;
    std::string parent;
    for (const HelpContentsItem& item : entry.items) {
      if (item.page.empty() || help::isNetTopic(item.page)) continue;
      std::string text = item.title;
      bool call = false;
      // "Vec.length()" loses its brackets and is marked as a call, then the step below leaves
      // "length".
      if (text.size() > 2 && text.compare(text.size() - 2, 2, "()") == 0) {
        text.resize(text.size() - 2);
        call = true;
      }
      const size_t dot = text.rfind('.');
      if (dot != std::string::npos) text.erase(0, dot + 1);
      if (text.empty() || !startsName(static_cast<unsigned char>(text[0]))) continue;
      Symbol s;
      s.name = text;
      // A child takes the last top-level name kept in the same entry as its owner, so the order of
      // the items matters.
      if (item.child) {
        s.owner = parent;
        s.kind = call ? SymbolKind::Function : SymbolKind::Variable;
      } else {
        parent = text;
        // Without brackets, the first letter decides: a capital makes a class, anything else a
        // module.
        s.kind = call ? SymbolKind::Function : (text[0] >= 'A' && text[0] <= 'Z') ? SymbolKind::Class : SymbolKind::Module;
      }
      s.api = 1;
      s.helpPage = item.page;
      out.push_back(std::move(s));
    }
  }
}

}  // namespace

Symbol definitionSymbol(const ModuleSummary& module, const Definition& definition) {
  Symbol s;
  s.name = definition.name;
  s.kind = definition.kind;
  s.module = module.name;
  s.line = definition.line;
  return s;
}

Symbol moduleSymbol(const ModuleSummary& module) {
  Symbol s;
  s.name = s.module = module.name;
  s.kind = SymbolKind::Module;
  return s;
}

const std::vector<Symbol>& apiSymbols() {
  static ApiList list;
  const HelpPages* pages = helpPages();
  const int generation = pages ? pages->generation() : 0;
  // Both are compared because a store can change its contents in place, and a different store
  // could carry the same generation number. A rebuild overwrites the list that earlier callers
  // hold a reference to.
  if (list.pages != pages || list.generation != generation) {
    list.pages = pages;
    list.generation = generation;
    buildApiSymbols(pages, list.symbols);
  }
  return list.symbols;
}

std::vector<Symbol> findApiSymbols(std::string_view name, std::string_view owner, bool anyOwner) {
  std::vector<Symbol> out;
  for (const Symbol& s : apiSymbols())
    if (s.name == name && (anyOwner || s.owner == owner)) out.push_back(s);
  return out;
}

// The order shows in the panel: rankSymbols keeps it for an empty query and between equal scores.
// An index out of range lists every module as another one.
std::vector<Symbol> allSymbols(const std::vector<ModuleSummary>& modules, size_t thisFile) {
  std::vector<Symbol> out;
  if (thisFile < modules.size())
    for (const Definition& d : modules[thisFile].definitions)
      if (d.kind != SymbolKind::Module) out.push_back(definitionSymbol(modules[thisFile], d));
  for (size_t i = 0; i < modules.size(); ++i) {
    if (i == thisFile) continue;
    // A module without a name gets no row of its own, but its definitions are still listed.
    if (!modules[i].name.empty()) out.push_back(moduleSymbol(modules[i]));
    for (const Definition& d : modules[i].definitions)
      if (d.kind != SymbolKind::Module) out.push_back(definitionSymbol(modules[i], d));
  }
  const std::vector<Symbol>& api = apiSymbols();
  out.insert(out.end(), api.begin(), api.end());
  return out;
}

}  // namespace klu::code
