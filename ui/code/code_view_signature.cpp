// The code view's signature help: the other scripts' definitions and members
// kept once per change of a script, the signature of the call at the caret
// (the engine API, a function of this script with its docstring, or one of
// another script), and the parameter card's state as the caret moves.
#include <algorithm>

#include "ui/code/api_catalogue.h"
#include "ui/code/assist/asset_completions.h"
#include "ui/code/assist/call_arguments.h"
#include "ui/code/code_chars.h"
#include "ui/code/code_view.h"
#include "ui/code/parameter_help.h"
#include "ui/code/receiver_type.h"

namespace klu::code {

namespace {

// A def's parameter list is read over at most this many lines.
constexpr int32_t kDefLines = 8;
// The docstring stands within this many lines below the def's last line.
constexpr int32_t kDocstringLines = 2;

// The one-line docstring opening the line, when it opens with a quote.
bool docstringOf(std::string_view line, std::string& out) {
  // Leading and trailing blanks go first, so an indented docstring is found by its opening quote.
  // `out` is written only on success, which lets the caller keep its old summary.
  const std::string_view t = trimSpace(line);
  if (t.empty() || (t[0] != '"' && t[0] != '\'')) return false;
  // Three equal quotes in a row make a triple quote. A plain pair such as "" is only two
  // characters long, so it counts as a single quote with an empty body.
  const size_t q = t.size() > 2 && t[1] == t[0] && t[2] == t[0] ? 3 : 1;
  const std::string_view quote = t.substr(0, q);
  std::string_view body = t.substr(q);
  // When the closing quote isn't on this line, `find` gives npos and the rest of the line is kept.
  // A docstring over several lines therefore gives its first line.
  body = body.substr(0, body.find(quote));
  out = std::string(trimSpace(body));
  return true;
}

// The signature of this script's function whose def stands on `line`.
bool localSignature(const TextLines& lines, int32_t line, ApiDoc& out) {
  // Joins the def's lines into one string until its parentheses balance, parses that, then looks
  // just below for the docstring.
  const std::vector<std::string>& text = lines.lines();
  std::string joined;
  int open = 0;
  bool seen = false;
  int32_t last = line;
  for (int32_t i = line; i < lines.lineCount() && i < line + kDefLines; ++i) {
    last = i;
    joined += text[size_t(i)];
    joined += ' ';
    for (char c : text[size_t(i)]) {
      if (c == '(') {
        ++open;
        seen = true;
      } else if (c == ')') {
        --open;
      }
    }
    // `seen` stops a first line without a parenthesis from ending the loop, as `open` is 0 there
    // too. For "def f(a," then "b):" the count is 1 after the first line and 0 after the second,
    // where the loop ends.
    if (seen && open <= 0) break;
  }
  if (!parseSignature(joined, out)) return false;
  out.line = line;
  // Blank lines are skipped but use up the two-line allowance. The first line with text ends the
  // search, docstring or not, so a string further down the body isn't taken for one.
  for (int32_t i = last + 1; i <= last + kDocstringLines && i < lines.lineCount(); ++i) {
    if (trimSpace(text[size_t(i)]).empty()) continue;
    docstringOf(text[size_t(i)], out.summary);
    break;
  }
  return true;
}

}  // namespace

// Builds the signature from the member's detail text; the project definitions only supply the line
// the function stands on.
bool signatureFromModule(const ModuleMembers& module, const std::string& name,
                         const std::vector<Definition>& projectDefinitions, ApiDoc& out) {
  for (const CompletionItem& item : module.members) {
    // The parse is part of the test, so a member whose detail can't be read is passed over and the
    // search goes on.
    if (item.kind != kItemFunction || item.label != name || !parseSignature(item.detail, out)) continue;
    out.summary = item.doc;
    out.module = module.name;
    // A negative line means that no definition was found. updateParameterCard tests the same sign
    // to decide whether asset parameters are looked at.
    out.line = -1;
    for (const Definition& d : projectDefinitions)
      if (d.name == name && d.kind == SymbolKind::Function && d.module == module.name) {
        out.line = d.line;
        break;
      }
    return true;
  }
  return false;
}

// Rebuilds both lists together, and only when projectDefinitionsValid has been cleared, so calling
// it on each card update costs little.
void CodeView::refreshProjectDefinitions() {
  if (projectDefinitionsValid) return;
  projectDefinitions.clear();
  projectMembers.clear();
  for (const auto& [path, source] : projectFiles) {
    // The name must be longer than the suffix: ".py" alone would leave an empty module name, while
    // "a.py" gives "a".
    if (path.size() <= 3 || path.compare(path.size() - 3, 3, ".py") != 0) continue;
    const std::string module = path.substr(0, path.size() - 3);
    // This script is left out because its functions are looked up in definitionTable and read from
    // the live buffer.
    if (module == moduleName) continue;
    projectMembers.push_back(moduleMembers(module, source));
    projectDefinitions.push_back({module, SymbolKind::Module, 0, module});
    for (Definition& d : definitionsOfText(source)) {
      // Only functions and components are listed from another script, each tagged with the module
      // it came from.
      if (d.kind != SymbolKind::Function && d.kind != SymbolKind::Component) continue;
      d.module = module;
      projectDefinitions.push_back(std::move(d));
    }
  }
  projectDefinitionsValid = true;
  ++projectDefinitionsBuilds;
  // The argument names are marked stale along with every rebuild of these lists.
  argumentNamesValid = false;
}

// Reads projectMembers as it stands, so refreshProjectDefinitions has to run first, as
// updateParameterCard does.
bool CodeView::signatureForCall(const CodeContext& context, ApiDoc& out) {
  if (!context.inCall) return false;
  if (!context.calleeObject.empty()) {
    // A script named like the object settles the lookup, even when it has no such function. The
    // engine API is asked only if no script has that name.
    for (const ModuleMembers& m : projectMembers)
      if (m.name == context.calleeObject) return signatureFromModule(m, context.calleeName, projectDefinitions, out);
    return findApiDoc(receiverType(context.calleeObject), context.calleeName, out, true);
  }
  // For a plain name the engine API comes first, then this script, then the other scripts in list
  // order.
  if (findApiDoc("", context.calleeName, out, true)) return true;
  for (const Definition& d : definitionTable.definitions())
    if (d.kind == SymbolKind::Function && d.name == context.calleeName) {
      if (localSignature(buffer.lines, d.line, out)) {
        out.module = moduleName;
        return true;
      }
      // Only the first def of that name is tried. If it doesn't parse, the other scripts are still
      // searched.
      break;
    }
  for (const ModuleMembers& m : projectMembers)
    if (signatureFromModule(m, context.calleeName, projectDefinitions, out)) return true;
  return false;
}

void CodeView::updateParameterCard(bool explicitRequest) {
  // The old state is kept to tell at the end whether anything visible changed.
  const bool wasShown = parameterCardVisible();
  const int32_t wasActive = activeParameter;
  const bool wasWorkedOut = argumentWorkedOut;
  // The card and its dismissal each belong to one call, held by its opening parenthesis, and lapse
  // once the caret has left that call.
  if (parameterCardActive && !callStillOpen(buffer, buffer.caret, parameterCallParen)) parameterCardActive = false;
  if (parameterCardDismissed && !callStillOpen(buffer, buffer.caret, dismissedCallParen))
    parameterCardDismissed = false;
  if (!explicitRequest && !parameterCardActive) {
    signatureFound = false;
    if (wasShown) redraw = 1;
    return;
  }
  parameterContext = contextAt(buffer, buffer.caret);
  if (!parameterContext.inCall) {
    signatureFound = parameterCardActive = argumentWorkedOut = false;
  } else {
    // The parenthesis is stored only when the card opens. Moving into a nested call updates the
    // signature but leaves the card tied to the outer call.
    if (explicitRequest && !parameterCardActive) {
      parameterCardActive = true;
      parameterCallParen = parameterContext.openParen;
    }
    refreshProjectDefinitions();
    signatureFound = signatureForCall(parameterContext, parameterSignature);
    activeParameter = signatureFound ? paramIndexForArgument(parameterSignature,
                                                             unsigned(parameterContext.positionalIndex),
                                                             parameterContext.keyword)
                                     : -1;
    argumentWorkedOut = false;
    const bool catalogue = parameterSignature.line < 0;
    // The test for activeParameter >= 0 must come before the indexing, since -1 stands for no
    // matching parameter.
    if (signatureFound && activeParameter >= 0 && catalogue &&
        isAssetParameter(parameterSignature.params[size_t(activeParameter)].picker)) {
      const std::vector<CallArgument> arguments = callArguments(buffer, parameterContext.openParen);
      // An argument counts as worked out when it is present, not empty and not a string literal,
      // so its value can't be read off the text.
      auto workedOut = [&](int parameter) {
        const CallArgument* a = argumentForParameter(arguments, parameterSignature, parameter);
        return a && !a->isString && !a->text.empty();
      };
      if (parameterSignature.params[size_t(activeParameter)].picker == kPickerAnimation) {
        // The animation's picture is worked out in code.
        for (size_t i = 0; i < parameterSignature.params.size(); ++i)
          if (parameterSignature.params[i].picker == kPickerImage && workedOut(int(i))) argumentWorkedOut = true;
      } else if (!parameterContext.inString) {
        // Inside a string the flag stays false, since the caret is then in a literal.
        argumentWorkedOut = workedOut(activeParameter);
      }
    }
  }
  if (!signatureFound) activeParameter = -1;
  if (argumentWorkedOut != wasWorkedOut || wasShown || parameterCardVisible() || activeParameter != wasActive)
    relayout = redraw = 1;
}

bool CodeView::parameterCardVisible() const {
  if (!focused || !parameterCardActive || !signatureFound || !parameterContext.inCall) return false;
  if (buffer.composing || symbolsPanel.open) return false;
  // A dismissal hides the card for the call with that parenthesis only; another call, even one
  // nested in it, can still show its card.
  return !(parameterCardDismissed && dismissedCallParen == parameterContext.openParen);
}

void CodeView::showParameters() {
  refreshMetrics();
  // Both flags are cleared so that updateParameterCard ties the card afresh to the call now at the
  // caret.
  parameterCardDismissed = false;
  parameterCardActive = false;
  updateParameterCard(true);
  relayout = redraw = 1;
}

}  // namespace klu::code
