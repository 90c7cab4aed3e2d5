// The comment, docstring and tune-value rewrite of a mechanic's script text.
#include "project/mechanics/module_rewrite.h"

#include <algorithm>
#include <vector>

#include "project/tunes/tune_statement.h"
#include "script/checker/module_interface.h"
#include "script/highlight/highlighter.h"
#include "script/syntax/block_arena.h"
#include "script/syntax/parser.h"
#include "script/syntax/symbol_table.h"
#include "script/syntax/syntax_tree.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"

namespace klu::mechanics {

namespace {

using kelto_script::Node;
using kelto_script::NodeKind;

// One fixed mark for each elided value, so two modules that differ only in those values give the
// same text.
constexpr const char* kEllipsis = "\xE2\x80\xA6";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool holdsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// A comment's text: after the "#" and its blanks, trailing blanks and CRs cut.
std::string_view commentKey(std::string_view span, size_t& textStart) {
  // The span must begin with "#", which is stepped over here. "#  speed " gives the key "speed"
  // and a textStart of 3.
  size_t i = 1;
  while (i < span.size() && isBlank(span[i])) ++i;
  textStart = i;
  size_t end = span.size();
  while (end > i && (isBlank(span[end - 1]) || span[end - 1] == '\r')) --end;
  return span.substr(i, end - i);
}

// With `relayout`, a text that maps to itself is written in the rewrite's
// own layout too (the canonical text of a digest), when that changes it.
void queueComments(std::string_view text, const TranslationMap& comments, bool relayout,
                   std::vector<Replacement>& out) {
  if (comments.empty()) return;
  // The highlighter's state at the end of one line is the input for the next. Each line must
  // therefore pass through it in order, even one without a comment, or a "#" within a string that
  // spans lines could be taken for a comment.
  uint8_t carry = code::kCarryNone;
  size_t lineStart = 0;
  while (lineStart <= text.size()) {
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    const code::LineHighlight h = code::highlightLine(line, carry);
    carry = h.carry;
    for (const code::HighlightSpan& s : h.spans) {
      if (s.kind != code::TokenKind::Comment) continue;
      const std::string_view span = line.substr(s.start, s.end - s.start);
      size_t textStart = 0;
      const std::string_view key = commentKey(span, textStart);
      if (key.empty()) continue;
      const auto found = comments.find(key);
      if (found == comments.end() || (found->second == key && !relayout)) continue;
      // A line break would turn the rest of the comment into code.
      if (holdsLineBreak(found->second)) continue;
      // Keeps the "#" and the blanks after it but not the trailing ones: "#  speed " with "speed"
      // mapped to "tempo" becomes "#  tempo". Under relayout this is what makes comments equal
      // that differ only in their trailing blanks.
      std::string replaced = std::string(span.substr(0, textStart)) + found->second;
      if (replaced == span) continue;
      // The span's offsets count from the start of the line, the queued ones from the start of the
      // whole text.
      out.push_back({lineStart + s.start, lineStart + s.end, std::move(replaced)});
    }
    lineStart = lineEnd + 1;
  }
}

// Whether the translation can stand between the quotes without ending the
// literal early or changing what its bytes mean.
bool fitsBetweenQuotes(std::string_view translation, std::string_view quote) {
  // A backslash would begin an escape sequence in the literal.
  if (translation.find('\\') != std::string_view::npos) return false;
  if (quote.size() == 1) return translation.find(quote[0]) == std::string_view::npos && !holdsLineBreak(translation);
  // A triple-quoted text may hold single quote characters but must not end in one: that character
  // and the closing three would end the literal one byte early and leave a stray quote behind.
  return translation.find(quote) == std::string_view::npos && (translation.empty() || translation.back() != quote[0]);
}

void queueDocstring(std::string_view text, const kelto_script::NodeList& body, const TranslationMap& docstrings,
                    bool relayout, std::vector<Replacement>& out) {
  // A docstring is the first statement of a body and nothing but a string expression; any other
  // body is left as it is.
  if (body.empty() || !body[0] || body[0]->kind != NodeKind::expression_statement) return;
  const auto* statement = static_cast<const kelto_script::ExpressionStatementNode*>(body[0]);
  const Node* literal = statement->expression;
  if (!literal || literal->kind != NodeKind::string || statement->annotation) return;
  const uint64_t start = literal->span.offset;
  const uint64_t length = literal->span.length;
  // The span is checked against the text before the slice is taken and its first byte read.
  if (length < 2 || start + length > text.size()) return;
  const std::string_view source = text.substr(start, length);
  std::string_view quote;
  if (source.substr(0, 3) == "\"\"\"" || source.substr(0, 3) == "'''")
    quote = source.substr(0, 3);
  else if (source[0] == '"' || source[0] == '\'')
    quote = source.substr(0, 1);
  else
    return;  // a prefixed literal (r"...") is left alone
  // Without this the length of the inner text, taken by subtraction below, would wrap around for a
  // literal too short to hold both quotes.
  if (length < 2 * quote.size()) return;
  // The lookup uses the inner text as clean_docstring returns it, so the keys of the map must be
  // in that form.
  const std::string key =
      kelto_script::clean_docstring(source.substr(quote.size(), length - 2 * quote.size()));
  const auto found = docstrings.find(key);
  if (found == docstrings.end() || (found->second == key && !relayout)) return;
  if (!fitsBetweenQuotes(found->second, quote)) return;
  // Continuation lines line up with the opening quote.
  const std::string margin(literal->span.column > 0 ? literal->span.column - 1 : 0, ' ');
  std::string translated;
  // With the literal at column 5 the margin is four blanks, so "a", a line break and "b" put the
  // "b" under the opening quote.
  for (char c : found->second) {
    translated += c;
    if (c == '\n') translated += margin;
  }
  std::string replaced = std::string(quote) + translated + std::string(quote);
  if (replaced == source) return;
  out.push_back({start, start + length, std::move(replaced)});
}

// Queues the edits that need a syntax tree. They hold offsets and their own text, so nothing
// queued refers to the tree or the arena once this returns.
void queueStructure(std::string_view text, const TranslationMap& docstrings, bool elideTunes, bool relayout,
                    std::vector<Replacement>& out) {
  if (docstrings.empty() && !elideTunes) return;
  kelto_script::SymbolTable symbols(16 * 1024);
  kelto_script::BlockArena arena(256 * 1024, true);
  const kelto_script::ParseResult parsed = kelto_script::parse(text, symbols, arena);
  // A single diagnostic drops all structural edits, even when there is a module node; the comment
  // edits are already queued and stay.
  if (!parsed.module || !parsed.diagnostics.empty()) return;
  if (!docstrings.empty()) {
    queueDocstring(text, parsed.module->statements, docstrings, relayout, out);
    // Functions are searched for inside each statement, not just at the top level. A string that
    // opens the body of another kind of node is not translated.
    for (const Node* statement : parsed.module->statements) {
      kelto_script::walk_tree(statement, [&](const Node* node) {
        if (node->kind == NodeKind::function)
          queueDocstring(text, static_cast<const kelto_script::FunctionNode*>(node)->body, docstrings, relayout,
                         out);
        return true;
      });
    }
  }
  if (!elideTunes) return;
  // Goes through the top-level statements without descending, so a tune() value inside a function
  // stays in the text and counts in a digest.
  for (const Node* statement : parsed.module->statements) {
    const Node* value = tunes::tuneValue(statement, symbols);
    if (!value || static_cast<uint64_t>(value->span.offset) + value->span.length > text.size()) continue;
    out.push_back({value->span.offset, static_cast<uint64_t>(value->span.offset) + value->span.length, kEllipsis});
  }
}

// Both queues hold offsets into the original text, so no edit is applied until all are collected;
// changing the text earlier would shift the ranges still to come.
std::string rewriteWith(std::string_view text, const TranslationMap& comments, const TranslationMap& docstrings,
                        bool elideTunes, bool relayout) {
  std::vector<Replacement> queued;
  queueComments(text, comments, relayout, queued);
  queueStructure(text, docstrings, elideTunes, relayout, queued);
  // Ranges never overlap; one that did would be skipped, not half applied.
  // Built front to back in one pass, so no byte is moved twice.
  std::sort(queued.begin(), queued.end(),
            [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
  std::string out;
  // A quarter more room for translations longer than the original; a larger result only makes the
  // string grow again.
  out.reserve(text.size() + text.size() / 4);
  uint64_t copied = 0;
  // Copies the text up to each edit, then the new text, and continues after the range. Replacing
  // [2, 4) of "abcdef" with "X" appends "ab" and "X", sets copied to 4, and the rest gives
  // "abXef".
  for (const Replacement& r : queued) {
    if (r.start < copied || r.end > text.size() || r.start > r.end) continue;
    out.append(text.substr(copied, r.start - copied));
    out.append(r.text);
    copied = r.end;
  }
  // An accepted range ends within the text, so copied is at most its size and this slice cannot
  // throw.
  out.append(text.substr(copied));
  return out;
}

}  // namespace

// Without relayout, a text that maps to itself keeps its bytes as stored.
std::string rewrite(std::string_view text, const TranslationMap& comments, const TranslationMap& docstrings,
                    bool elideTunes) {
  return rewriteWith(text, comments, docstrings, elideTunes, false);
}

// A text absent from the maps keeps its layout, so for the English to be laid out anew it must be
// in them as a key to itself.
std::string canonicalText(std::string_view text, const TranslationMap& comments, const TranslationMap& docstrings) {
  return rewriteWith(text, comments, docstrings, true, true);
}

// The map is not cleared, so several calls can gather their entries in one map.
void readTranslations(const JsonValue& file, const char* member, bool reversed, TranslationMap& map) {
  const JsonValue* table = klu::jsonMember(file, member);
  if (!table || table->type != JsonValue::kObject) return;
  for (const JsonMember& m : table->members) {
    if (m.value.type != JsonValue::kString) continue;
    // Reversed, "Speed" with the translation "Tempo" is stored as "Tempo" to "Speed". Two English
    // texts that share a translation end as one entry.
    if (reversed)
      map[m.value.text] = m.key;
    else
      map[m.key] = m.value.text;
  }
}

// Members missing from the file leave their map empty, and rewrite then makes no edits of that
// kind.
std::string localizeModule(std::string_view module, std::string_view translationFile) {
  JsonValue file;
  if (!klu::parseJsonWhole(translationFile.data(), translationFile.size(), file) || file.type != JsonValue::kObject)
    return std::string(module);
  TranslationMap comments;
  TranslationMap docstrings;
  readTranslations(file, "comments", false, comments);
  readTranslations(file, "docstrings", false, docstrings);
  return rewrite(module, comments, docstrings, false);
}

}  // namespace klu::mechanics
