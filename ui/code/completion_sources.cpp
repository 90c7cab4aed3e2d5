/*
 * Works out what can be completed at the caret and which signature a called name has.
 * completionContextAt reads the word before the caret and what stands before a dot, and the kind
 * it sets picks the builder: memberCompletions after a dot, nameCompletions for a bare word. Both
 * score their candidates against the typed word and pass them through one ranking that drops
 * repeated labels. The script readers turn defs into signatures, which the builders and
 * signatureFor then take as arguments beside the engine's catalogue. Nothing is kept between calls
 * here, so the caller must pass in current lists.
 */
#include "ui/code/completion_sources.h"

#include <algorithm>

#include "script/checker/module_interface.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/api_symbols.h"
#include "ui/code/name_matching.h"
#include "ui/code/receiver_type.h"

namespace klu::code {

namespace {

// Bytes from 0x80 up count as name characters, so a UTF-8 letter is never split. The parameter
// must be unsigned: as a signed char such a byte would be negative and fail the test.
bool isNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80; }
bool isNameByte(unsigned char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// How many lines a def's parameter list may run over.
constexpr int32_t kDefLines = 30;

// A candidate with its match score, which is needed only until the list is sorted.
struct Scored {
  CompletionItem item;
  int score;
};

// The sort is stable, so equal scores keep the order in which they were offered. Of several items
// with one label the first after sorting stays, so the order of the offering loops decides ties.
std::vector<CompletionItem> ranked(std::vector<Scored> list) {
  std::stable_sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<CompletionItem> out;
  for (Scored& s : list) {
    bool seen = false;
    for (const CompletionItem& o : out) seen = seen || o.label == s.item.label;
    if (!seen) out.push_back(std::move(s.item));
  }
  return out;
}

void offer(std::vector<Scored>& list, const std::string& word, CompletionItem item) {
  int score = matchScore(word, item.label);
  // A score of zero or less means no match and drops the item. The score is taken before the item
  // is moved away, as it reads the label.
  if (score > 0) list.push_back({std::move(item), score});
}

CompletionItem functionItem(const ApiDoc& doc) {
  CompletionItem item;
  item.label = doc.name;
  // The opening parenthesis is inserted with the name: choosing "jump" writes "jump(".
  item.insertText = doc.name + "(";
  item.kind = kItemFunction;
  item.signature = signatureText(doc, ~0u);
  item.summary = doc.summary;
  return item;
}

// Constants are shown as keywords, and kinds without a case as functions.
uint8_t itemKindOf(uint8_t apiKind) {
  switch (apiKind) {
    case kApiField: return kItemProperty;
    case kApiModule: return kItemModule;
    case kApiType: return kItemType;
    case kApiConstant: return kItemKeyword;
    default: return kItemFunction;
  }
}

// The pointer refers into the caller's vector and is good only while that vector is unchanged;
// null means no module has that name.
const ImportedModule* findImported(const std::vector<ImportedModule>& imported, std::string_view name) {
  for (const ImportedModule& m : imported)
    if (m.name == name) return &m;
  return nullptr;
}

}  // namespace

// Returning the context without a kind set means that nothing is offered, and both builders then
// give an empty list.
CompletionContext completionContextAt(const TextLines& lines, TextPos pos) {
  CompletionContext c;
  pos = lines.clampPosition(pos);
  std::string_view line = lines.lines()[size_t(pos.line)];
  // Nothing is completed inside a string or a comment.
  LineHighlight h = highlightLine(line.substr(0, size_t(pos.column)), kCarryNone);
  if (!h.spans.empty()) {
    TokenKind last = h.spans.back().kind;
    if (last == TokenKind::Comment || (last == TokenKind::String && h.spans.back().end == pos.column)) {
      const HighlightSpan& s = h.spans.back();
      // A string ending at the caret counts as closed when its last character equals its first.
      // "ab" with both quotes passes, a missing end quote fails, and so does a lone quote, being
      // one character long.
      bool closed = s.end - s.start >= 2 && line[size_t(s.end - 1)] == line[size_t(s.start)];
      if (last == TokenKind::Comment || !closed || s.end - s.start < 2) return c;
    }
  }
  size_t col = size_t(pos.column);
  size_t start = col;
  while (start > 0 && isNameByte(static_cast<unsigned char>(line[start - 1]))) --start;
  // A word that starts with a digit is a number, not a name.
  if (start < col && !isNameStart(static_cast<unsigned char>(line[start]))) return c;
  c.word = std::string(line.substr(start, col - start));
  c.start = {pos.line, int32_t(start)};
  // The name may go on after the caret. With the caret after "pla" in "player" the word is "pla",
  // while endColumn lies behind the final "r".
  size_t end = col;
  while (end < line.size() && isNameByte(static_cast<unsigned char>(line[end]))) ++end;
  c.endColumn = int32_t(end);
  if (start > 0 && line[start - 1] == '.') {
    // Walks back over names and dots to take the whole chain: in "a.b.fo" the word is "fo" and the
    // prefix "a.b".
    size_t p = start - 1;
    while (p > 0 && (isNameByte(static_cast<unsigned char>(line[p - 1])) || line[p - 1] == '.')) --p;
    std::string_view prefix = line.substr(p, start - 1 - p);
    // A dot after a closing bracket leaves an empty prefix, and "1." leaves a number. A fresh
    // context is returned because the word and start are already filled in.
    if (prefix.empty() || !isNameStart(static_cast<unsigned char>(prefix[0]))) return CompletionContext{};
    c.modulePrefix = std::string(prefix);
    c.kind = CompletionKind::Member;
    return c;
  }
  // An empty word is allowed after a dot but not here, so the list doesn't open on blank space.
  if (c.word.empty()) return CompletionContext{};
  c.kind = CompletionKind::Word;
  return c;
}

std::vector<CompletionItem> memberCompletions(const CompletionContext& context,
                                              const std::vector<ImportedModule>& imported) {
  std::vector<Scored> list;
  if (context.kind != CompletionKind::Member) return {};
  // An imported script with that name settles the matter: only its functions are offered, and
  // engine members of the same name are not added.
  if (const ImportedModule* m = findImported(imported, context.modulePrefix)) {
    for (const ApiDoc& f : m->functions) offer(list, context.word, functionItem(f));
    return ranked(std::move(list));
  }
  // The members are listed by the prefix as written, while their signatures are looked up under
  // the type worked out for it.
  const std::string module = receiverType(context.modulePrefix);
  for (const ApiMember& member : engineMembersAt(context.modulePrefix)) {
    CompletionItem item;
    item.label = member.name;
    item.insertText = member.insertText;
    item.kind = itemKindOf(member.kind);
    item.summary = member.summary;
    ApiDoc doc;
    if (member.kind == kApiCallable && findApiDoc(module, member.name, doc, false)) {
      item.signature = signatureText(doc, ~0u);
      // The summary found with the signature replaces the member's own only if it has text.
      if (!doc.summary.empty()) item.summary = doc.summary;
    }
    offer(list, context.word, std::move(item));
  }
  return ranked(std::move(list));
}

std::vector<CompletionItem> nameCompletions(const CompletionContext& context, const std::vector<SymbolEntry>& symbols,
                                            const std::vector<ImportedModule>& imported,
                                            const std::vector<ApiDoc>& fileFunctions) {
  std::vector<Scored> list;
  if (context.kind != CompletionKind::Word) return {};
  // This file's functions are offered first, so on equal scores they win over a symbol, module or
  // engine name with the same label.
  for (const ApiDoc& f : fileFunctions) offer(list, context.word, functionItem(f));
  for (const SymbolEntry& s : symbols) {
    if (s.kind == kSymbolFunction) continue;  // offered with their signatures above
    CompletionItem item;
    item.label = s.name;
    item.insertText = s.name;
    item.kind = s.kind == kSymbolImport ? kItemModule : kItemValue;
    // The word being typed is no candidate of itself.
    if (s.line == context.start.line && s.name == context.word) continue;
    offer(list, context.word, std::move(item));
  }
  for (const ImportedModule& m : imported) {
    CompletionItem item;
    item.label = m.name;
    item.insertText = m.name;
    item.kind = kItemModule;
    offer(list, context.word, std::move(item));
  }
  for (const ApiTopLevel& t : apiTopLevelIndex()) {
    CompletionItem item;
    item.label = t.name;
    item.insertText = t.insertText;
    item.kind = itemKindOf(t.kind);
    item.summary = t.summary;
    ApiDoc doc;
    if (t.kind == kApiType && findApiDoc("", t.name, doc, false)) item.signature = signatureText(doc, ~0u);
    offer(list, context.word, std::move(item));
  }
  std::vector<CompletionItem> out = ranked(std::move(list));
  // An exact match of what is typed offers nothing new.
  if (out.size() == 1 && out[0].label == context.word && out[0].insertText == context.word) out.clear();
  return out;
}

// Gives each imported name once, in order of first appearance.
std::vector<std::string> importedModuleNames(const TextLines& lines) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < lines.lineCount(); ++i)
    for (const SymbolEntry& e : lineSymbols(lines.lines()[size_t(i)], i))
      if (e.kind == kSymbolImport && std::find(names.begin(), names.end(), e.name) == names.end())
        names.push_back(e.name);
  return names;
}

// Reads the def starting on line i, indented or not, and fails for a line out of range or one that
// doesn't start a def.
bool functionAt(const TextLines& lines, int32_t i, const std::string& module, ApiDoc& out) {
  const auto& text = lines.lines();
  if (i < 0 || i >= lines.lineCount()) return false;
  std::string_view line = text[size_t(i)];
  size_t a = line.find_first_not_of(" \t");
  if (a == std::string_view::npos || line.substr(a, 4) != "def ") return false;
  // A def may run over several lines until its parentheses close.
  std::string joined(line.substr(a));
  int depth = 0;
  for (int32_t j = i;; ++j) {
    // The first part is a view into `joined`. That holds because `joined` grows only on later
    // lines, when the part views the source text instead.
    std::string_view part = j == i ? std::string_view(joined) : std::string_view(text[size_t(j)]);
    for (char c : part) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    // The space keeps the last word of one line from running into the first of the next.
    if (j > i) joined += " " + std::string(part);
    // Reading ends when the parentheses balance, at the last line of the script, or after 30 lines
    // beyond the first, so an unclosed parenthesis can't draw in the whole script.
    if (depth <= 0 || j + 1 >= lines.lineCount() || j - i >= kDefLines) break;
  }
  if (!parseSignature(joined, out)) return false;
  out.module = module;
  out.line = i;
  return true;
}

std::vector<ApiDoc> scriptFunctions(const TextLines& lines, const std::string& module) {
  std::vector<ApiDoc> out;
  // Every line is tried as the start of a def, so methods and nested functions are listed as well.
  for (int32_t i = 0; i < lines.lineCount(); ++i) {
    ApiDoc doc;
    if (functionAt(lines, i, module, doc)) out.push_back(std::move(doc));
  }
  return out;
}

std::vector<ApiDoc> scriptFunctions(std::string_view text, const std::string& module) {
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(text, symbols, arena);
  // One diagnostic is enough to fall back to reading line by line, so a script with a syntax error
  // still gives its functions. That way sets each line number but reads no docstring.
  if (!parsed.module || !parsed.diagnostics.empty()) {
    TextLines lines;
    lines.setText(text);
    return scriptFunctions(lines, module);
  }
  std::vector<ApiDoc> out;
  // The interface is extracted while the symbol table and arena are alive, since the parsed module
  // is read together with them.
  for (const auto& f : kelto_script::extract_interface(parsed.module, text, symbols).functions) {
    ApiDoc doc;
    if (!parseSignature(f.signature, doc)) continue;
    doc.module = module;
    size_t newline = f.doc.find('\n');
    // Only the docstring's first line becomes the summary. Without a newline `find` gives npos,
    // and substr then takes the whole text.
    doc.summary = f.doc.substr(0, newline);
    out.push_back(std::move(doc));
  }
  return out;
}

bool signatureFor(const std::string& callee, const std::vector<ImportedModule>& imported,
                  const std::vector<ApiDoc>& fileFunctions, ApiDoc& out) {
  size_t dot = callee.rfind('.');
  if (dot == std::string::npos) {
    // A plain name is looked up in this file, then in the engine API, then in the imported
    // scripts, and the first hit wins.
    for (const ApiDoc& f : fileFunctions)
      if (f.name == callee) return out = f, true;
    if (findApiDoc("", callee, out, true)) return true;
    for (const ImportedModule& m : imported)
      for (const ApiDoc& f : m.functions)
        if (f.name == callee) return out = f, true;
    return false;
  }
  // Splits at the last dot, so "a.b.c" has the prefix "a.b" and the name "c".
  const std::string prefix = callee.substr(0, dot), name = callee.substr(dot + 1);
  if (const ImportedModule* m = findImported(imported, prefix)) {
    for (const ApiDoc& f : m->functions)
      if (f.name == name) return out = f, true;
    // An imported script without that function ends the lookup, so an engine method of the same
    // name isn't shown for it.
    return false;
  }
  if (findApiDoc(receiverType(prefix), name, out, true)) return true;
  // An object of unknown type: the first engine object with such a method.
  for (const ApiEntry& e : apiCatalogue()) {
    // Entries without a module and those of these three modules are passed over, so they are never
    // taken for a method of the unknown object.
    if (e.module.empty() || e.module == "World" || e.module == "Random" || e.module == "Draw") continue;
    if (e.api.name == name) return findApiDoc(e.module, name, out, true);
  }
  return false;
}

}  // namespace klu::code
