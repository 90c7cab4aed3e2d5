// The code view's completion list: the context at the caret, the argument
// completions of the call around it (values, assets and free keyword
// arguments), else the members of another script or of an engine type, or
// the names that fit; accepting an item; the help page of the selected one.
#include <algorithm>
#include <unordered_set>

#include "ui/code/assist/argument_completions.h"
#include "ui/code/assist/asset_completions.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/assist/completion_candidates.h"
#include "ui/code/code_view.h"
#include "ui/code/help_pages.h"
#include "ui/code/parameter_help.h"

namespace klu::code {

namespace {

// While a word is typed inside an argument list the general names follow
// the argument items, up to this many in all.
constexpr size_t kArgumentListItems = 16;

// Statements have no place inside an argument list.
bool isStatementKeyword(std::string_view word) {
  // Words an expression may hold, such as "if", "else", "for", "not" and "lambda", are absent and
  // so stay on offer. The views point at string literals, so the static set never dangles.
  static const std::unordered_set<std::string_view> words = {"as",    "def",   "elif",   "pass",   "from",   "with",
                                                             "break", "while", "return", "import", "global", "continue"};
  return words.count(word) != 0;
}

// Linear search that keeps the order in which names were first added; a duplicate is dropped.
void addName(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// Tries the argument completions first, since they install their own list and narrow the replaced
// range. Only when they decline are members or general names looked up from the same
// completionContext.
void CodeView::updateCompletions() {
  if (buffer.composing || buffer.hasSelection()) {
    closeCompletions();
    return;
  }
  completionContext = completionContextAt(buffer, buffer.caret);
  refreshProjectDefinitions();
  if (argumentCompletionsAt()) return;
  std::vector<CompletionItem> list;
  // An empty result here, as for a receiver no script module matches, falls through to the general
  // candidates below.
  if (completionContext.kind == CompletionContext::Kind::Member && !projectMembers.empty())
    list = moduleMemberCompletions(completionContext, projectMembers);
  if (list.empty() && completionContext.kind != CompletionContext::Kind::None)
    list = completionCandidates(completionContext, nameDefinitions());
  // With nothing shown and nothing to show, no layout is needed. An empty list over a shown one
  // goes on, so that the move below clears it.
  if (list.empty() && completions.empty()) return;
  if (!previewKey.empty()) stopSoundPreview();
  completions = std::move(list);
  selectedCompletion = 0;
  relayout = redraw = 1;
}

// Returns a reference either to the definition table's own list or to the merged copy, so callers
// should not hold it across an edit or a rebuild.
const std::vector<Definition>& CodeView::nameDefinitions() {
  const std::vector<Definition>& own = definitionTable.definitions();
  if (projectDefinitions.empty()) return own;
  // The merged list is rebuilt when either source's counter moved. Own definitions are placed
  // before the project's.
  if (nameDefinitionsOf_ != definitionTable.generation || nameDefinitionsBuilds_ != projectDefinitionsBuilds) {
    nameDefinitionsOf_ = definitionTable.generation;
    nameDefinitionsBuilds_ = projectDefinitionsBuilds;
    nameDefinitions_ = own;
    nameDefinitions_.insert(nameDefinitions_.end(), projectDefinitions.begin(), projectDefinitions.end());
  }
  return nameDefinitions_;
}

// Returns true only once it has replaced the shown list. Each false return leaves completions and
// completionContext as they were, so updateCompletions can carry on with them.
bool CodeView::argumentCompletionsAt() {
  using Kind = CompletionContext::Kind;
  if (completionContext.kind == Kind::Member) return false;
  const CodeContext context = contextAt(buffer, buffer.caret);
  if (!context.inCall) return false;
  bool valuesOnly = context.inString;
  if (!context.inString && completionContext.kind == Kind::None) {
    // Right after "(", "," or "=", or with nothing before the caret on its line.
    const std::string& line = buffer.lines.lines()[size_t(buffer.caret.line)];
    // Finds the last token that is not space and ends at or before the caret. After "f(a, " that
    // is the comma, so values are offered; after a closing bracket it is not an opener and nothing
    // is.
    const HighlightSpan* last = nullptr;
    for (const HighlightSpan& s : buffer.highlights[size_t(buffer.caret.line)].spans)
      if (s.kind != TokenKind::Space && s.end <= buffer.caret.column) last = &s;
    const bool opens = !last || (last->end - last->start == 1 && std::string_view("(,=").find(line[size_t(last->start)]) !=
                                                                      std::string_view::npos);
    if (!opens) return false;
    valuesOnly = true;
  }
  ApiDoc signature;
  if (!signatureForCall(context, signature)) return false;
  // The parameter is negative when the argument matches none, as with one too many; param is then
  // null and each later use tests it.
  const int parameter = paramIndexForArgument(signature, unsigned(context.positionalIndex), context.keyword);
  const ApiParam* param = parameter >= 0 ? &signature.params[size_t(parameter)] : nullptr;

  // The revision covers edits of this buffer only. Changes in other scripts do not move it, so
  // they count here only through argumentNamesValid being cleared.
  if (buffer.revision != argumentNamesRevision || !argumentNamesValid) {
    argumentNamesRevision = buffer.revision;
    argumentNamesValid = true;
    const std::string text = buffer.lines.text();
    spawnSiteCache = findSpawnSites(text, moduleName);
    componentNameCache = builtinComponentNames();
    for (const std::string& n : spawnComponentNames(text)) addName(componentNameCache, n);
    for (const Definition& d : definitionTable.definitions())
      if (d.kind == SymbolKind::Component) addName(componentNameCache, d.name);
    for (const auto& [path, source] : projectFiles) {
      // Only names longer than the suffix itself pass: "enemy.py" gives module "enemy", while a
      // bare ".py" is skipped.
      if (path.size() <= 3 || path.compare(path.size() - 3, 3, ".py") != 0) continue;
      const std::string module = path.substr(0, path.size() - 3);
      // This script was already read from the live buffer above, which may be newer than its entry
      // in projectFiles.
      if (module == moduleName) continue;
      for (SpawnSite& site : findSpawnSites(source, module)) {
        // The first site with a name wins, so this script's sites take precedence over those of
        // other modules.
        const bool known = std::any_of(spawnSiteCache.begin(), spawnSiteCache.end(),
                                       [&](const SpawnSite& s) { return s.name == site.name; });
        if (!known) spawnSiteCache.push_back(std::move(site));
      }
      for (const std::string& n : spawnComponentNames(source)) addName(componentNameCache, n);
    }
    for (const Definition& d : projectDefinitions)
      if (d.kind == SymbolKind::Component) addName(componentNameCache, d.name);
  }

  const bool catalogue = signature.line < 0;
  std::vector<CompletionItem> values;
  if (catalogue) values = argumentValueCompletions(signature, parameter, spawnSiteCache, componentNameCache);
  // Inside a string general names would be wrong, so only a parameter whose picker lists names
  // goes on.
  if (context.inString && !(param && pickerListsNames(param->picker))) return false;

  sampleText.clear();
  sampleColour = 0;
  const PickerKind assetKind = param && catalogue ? param->picker : PickerKind(kPickerNone);
  if (isAssetParameter(assetKind)) {
    // The other arguments of the call shape the asset rows: in a call with content="Hi",
    // sampleText becomes "Hi", and a string given for an image parameter is passed on as the
    // picture.
    const std::vector<CallArgument> arguments = callArguments(buffer, context.openParen);
    std::string picture;
    for (size_t i = 0; i < signature.params.size(); ++i) {
      const CallArgument* a = argumentForParameter(arguments, signature, int(i));
      if (!a) continue;
      const ApiParam& p = signature.params[i];
      if (p.picker == kPickerImage && a->isString) picture = a->stringValue;
      if (p.name == "content" && a->isString) sampleText = a->stringValue;
      if (p.picker == kPickerColour) sampleColour = colourFromCallText(a->text);
    }
    assetCatalogue.refresh(session);
    std::vector<CompletionItem> assets = assetCompletions(assetKind, assetCatalogue, picture);
    // Within quotes only asset names fit, so they replace the values; outside them the assets go
    // first and the values follow.
    if (context.inString) {
      values = std::move(assets);
    } else {
      assets.insert(assets.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
      values = std::move(assets);
    }
  }

  std::vector<CompletionItem> list = argumentCompletions(context, signature, values);
  if (!signature.doc.empty())
    for (CompletionItem& item : list)
      if (item.kind == kItemKeywordArgument) {
        std::string description, detail;
        // The label's last character, the "=" of "speed=", is cut off so that the help is looked
        // up under "speed".
        paramHelp(signature.doc, std::string_view(item.label).substr(0, item.label.size() - 1), description, detail);
        item.doc = std::move(description);
      }
  if (!valuesOnly) {
    for (CompletionItem& item : completionCandidates(completionContext, nameDefinitions())) {
      if (item.label == "True" || item.label == "False" || item.label == "None") continue;
      if (item.kind == kItemKeyword && isStatementKeyword(item.label)) continue;
      // Argument items keep their place and a general name with the same label is dropped. With 12
      // argument items, at most 4 general names survive the cap below.
      const bool listed = std::any_of(list.begin(), list.end(),
                                      [&](const CompletionItem& o) { return o.label == item.label; });
      if (!listed) list.push_back(std::move(item));
    }
    if (list.size() > kArgumentListItems) list.resize(kArgumentListItems);
  }
  // A single item equal to what is already typed would complete nothing.
  if (list.empty() || (list.size() == 1 && list[0].label == context.prefix)) return false;

  if (!previewKey.empty()) stopSoundPreview();
  completions = std::move(list);
  selectedCompletion = 0;
  completionContext.line = context.replaceStart.line;
  completionContext.startColumn = context.replaceStart.column;
  completionContext.endColumn =
      context.replaceEnd.line == context.replaceStart.line ? context.replaceEnd.column : context.replaceStart.column;
  relayout = redraw = 1;
  return true;
}

void CodeView::closeCompletions() {
  // Done before the empty check, so a running preview stops even when no list is shown.
  if (!previewKey.empty()) stopSoundPreview();
  if (completions.empty()) return;
  completions.clear();
  selectedCompletion = 0;
  relayout = redraw = 1;
}

bool CodeView::acceptCompletion(size_t index) {
  if (index >= completions.size() || readOnly) return false;
  // A copy, because the list is cleared before item.kind is read at the end.
  const CompletionItem item = completions[index];
  TextRange range{{completionContext.line, completionContext.startColumn},
                  {completionContext.line, completionContext.endColumn}};
  std::string insert = item.insertText;
  const bool call = !insert.empty() && insert.back() == '(';
  // "spawn(" is inserted as "spawn()". The returned end lies after the bracket, so stepping back
  // one column puts the caret between the two.
  if (call) insert += ")";
  buffer.beginGroup(EditKind::Command, false);
  TextPos end = buffer.replaceRange(range, insert);
  if (call) end.column -= 1;
  buffer.caret = buffer.anchor = end;
  buffer.endGroup();
  // Set before afterEdit, as are typedText and the cleared list, so that it works from the state
  // after the acceptance.
  acceptedCall = call ? end : TextPos{-1, 0};
  typedText = call ? "(" : "";
  if (!previewKey.empty()) stopSoundPreview();
  completions.clear();
  afterEdit(item.kind == kItemKeywordArgument);
  return true;
}

const std::string& CodeView::completionReference() const {
  static const std::string kNone;
  if (completions.empty() || selectedCompletion >= completions.size()) return kNone;
  const CompletionItem& item = completions[selectedCompletion];
  if (item.kind >= kItemKeyword) return kNone;
  const HelpPages* pages = helpPages();
  if (!pages) return kNone;
  const bool member = completionContext.kind == CompletionContext::Kind::Member;
  // A plain name gets a leading dot and a member its receiver, so "move" and "Sprite.move" are
  // cached under ".move" and "Sprite.move". An empty page is remembered too, and a new generation
  // of the help pages forces a fresh lookup.
  const std::string key = (member ? completionContext.receiver + "." : std::string(".")) + item.label;
  if (key != referenceKey_ || referenceGeneration_ != pages->generation()) {
    referenceKey_ = key;
    referenceGeneration_ = pages->generation();
    referencePage_ = pages->symbolDoc(member ? std::string_view(completionContext.receiver) : std::string_view(),
                                      item.label);
  }
  return referencePage_;
}

}  // namespace klu::code
