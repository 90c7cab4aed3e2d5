/*
 * Builds completion items for a call's arguments in two steps. argumentValueCompletions turns the
 * parameter's picker kind into ready-made values in a fixed order. argumentCompletions takes such
 * a list, filters and scores it against the typed prefix, adds the keyword arguments still free,
 * and sorts by score. Nothing is kept between calls, so the caller passes the values from the
 * first step into the second.
 */
#include "ui/code/assist/argument_completions.h"

#include <algorithm>

#include "support/l10n/l10n.h"
#include "ui/code/code_texts.h"
#include "ui/code/name_matching.h"

namespace klu::code {

namespace {

CompletionItem valueItem(std::string label) {
  CompletionItem item;
  // The insert text is copied first, because the next line moves the label away.
  item.insertText = label;
  item.label = std::move(label);
  item.kind = kItemString;
  return item;
}

void addQuoted(std::vector<CompletionItem>& out, const std::vector<std::string>& names) {
  for (const std::string& n : names) out.push_back(valueItem(quoted(n)));
}

CompletionItem entityItem(const SpawnSite& site) {
  CompletionItem item = valueItem(quoted(site.name));
  item.detail = item.label;
  item.hint = codeText("Entity");
  const L10nArg args[] = {{"file", false, site.file.c_str(), 0}, {"line", true, "", int64_t(site.line) + 1}};
  char where[160];
  l10n_format(where, sizeof where, codeText("in {file}, line {line}"), args, 2);
  item.doc = std::string(codeText("Entity")) + ", " + where;
  return item;
}

}  // namespace

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::vector<CompletionItem> argumentValueCompletions(const ApiDoc& signature, int parameter,
                                                     const std::vector<SpawnSite>& sites,
                                                     const std::vector<std::string>& componentNames) {
  std::vector<CompletionItem> out;
  if (parameter < 0 || size_t(parameter) >= signature.params.size()) return out;
  const ApiParam& p = signature.params[size_t(parameter)];
  switch (p.picker) {
    case kPickerEntity:
      for (const SpawnSite& s : sites) out.push_back(entityItem(s));
      break;
    case kPickerEase:
      for (const std::string& n : easeNames()) {
        out.push_back(valueItem(quoted(n)));
        out.back().hint = kEaseHint;
      }
      break;
    case kPickerProperties: addQuoted(out, tweenPropertyNames()); break;
    case kPickerComponents: addQuoted(out, componentNames); break;
    case kPickerBool:
      out.push_back(valueItem("True"));
      out.push_back(valueItem("False"));
      break;
    case kPickerAlign: addQuoted(out, alignNames()); break;
    default: break;
  }
  // None is offered whatever the picker kind, even one that has no values of its own, if it is the
  // parameter's default.
  if (p.defaultText == "None") out.push_back(valueItem("None"));
  return out;
}

std::vector<CompletionItem> argumentCompletions(const CodeContext& context, const ApiDoc& signature,
                                                const std::vector<CompletionItem>& values) {
  std::vector<CompletionItem> out;
  if (!context.inCall) return out;
  const std::string& prefix = context.prefix;
  for (size_t i = 0; i < values.size(); ++i) {
    CompletionItem item = values[i];
    // A view into the item's own label, so it must not be used once the item has been moved into
    // the list. For a label of "Hero" with quotes, 6 characters long, the part matched is the 4
    // between them.
    std::string_view match = item.label;
    // A quoted value is matched without its quotes.
    if (match.size() > 1 && match.front() == '"') match = match.substr(1, match.size() - 2);
    if (prefix.empty()) {
      // With nothing typed the given order is kept: 3000, 2999, 2998 and so on. Keyword arguments
      // start at 2500 and so follow, unless there are hundreds of values.
      item.score = 3000 - int32_t(i);
    } else {
      const int m = matchScore(prefix, match);
      if (m <= 0) continue;
      // The bonus of 2000 against 1000 for keywords puts a value ahead of a keyword argument that
      // matches equally well.
      item.score = m + 2000;
    }
    out.push_back(std::move(item));
  }
  // A keyword argument cannot begin inside a string, after another keyword's equals sign or in a
  // nested expression, so only values are offered there.
  if (context.inString || !context.keyword.empty() || context.nested) return out;
  int positionalBefore = 0;
  for (size_t j = 0; j < signature.params.size(); ++j) {
    const ApiParam& p = signature.params[j];
    const bool positional = p.kind == kParamPositional;
    // Counted before any filtering, so the count less one is the parameter's place among the
    // positional ones. At positional index 2 the first two are skipped and the third is offered.
    if (positional) ++positionalBefore;
    if (!positional && p.kind != kParamKeywordOnly) continue;
    // The earlier positional arguments have taken the first plain parameters.
    if (positional && positionalBefore - 1 < context.positionalIndex) continue;
    if (std::find(context.keywordsGiven.begin(), context.keywordsGiven.end(), p.name) != context.keywordsGiven.end())
      continue;
    int score = 2500 - int(j);
    if (!prefix.empty()) {
      const int w = matchScore(prefix, p.name);
      if (w <= 0) continue;
      score = w + 1000;
    }
    CompletionItem item;
    item.label = item.insertText = p.name + "=";
    item.kind = kItemKeywordArgument;
    item.detail = paramText(signature, j);
    item.hint = p.defaultText;
    item.score = score;
    out.push_back(std::move(item));
  }
  // The sort is stable, so equal scores leave values before keywords and keywords in the
  // signature's order.
  std::stable_sort(out.begin(), out.end(),
                   [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
  return out;
}

}  // namespace klu::code
