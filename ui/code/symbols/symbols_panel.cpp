// Jump to Symbol and Jump to Definition in the code view: the index of the
// project's modules (this file live, the others kept until a script
// changes), opening the panel with fresh candidates, ranking them against
// the query, its keys, choosing and closing; going to a symbol, and the
// jump from the name at a position.
#include "ui/code/symbols/symbols_panel.h"

#include <algorithm>

#include "ui/code/code_view.h"
#include "ui/code/name_matching.h"
#include "ui/code/symbols/definition_lookup.h"

namespace klu::code {

namespace {

constexpr size_t kSymbolRows = 50;

// The size test refuses a bare ".py", which would leave an empty module name.
bool isPythonPath(const std::string& path) { return path.size() > 3 && path.compare(path.size() - 3, 3, ".py") == 0; }

}  // namespace

std::vector<SymbolMatch> rankSymbols(const std::vector<Symbol>& candidates, std::string_view query, size_t limit) {
  std::vector<SymbolMatch> rows;
  if (query.empty()) {
    // Nothing was matched here; the 1 merely fills the score.
    for (size_t i = 0; i < candidates.size() && rows.size() < limit; ++i) rows.push_back({i, 1});
    return rows;
  }
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Symbol& s = candidates[i];
    // Members are tried as "Owner.name" first so that a query with a dot can match; the bare name
    // gets its turn when that scores nothing.
    int score = s.owner.empty() ? 0 : matchScore(query, s.qualifiedName());
    if (score <= 0) score = matchScore(query, s.name);
    if (score > 0) rows.push_back({i, score});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const SymbolMatch& a, const SymbolMatch& b) { return a.score > b.score; });
  // Cut after sorting, so the best rows survive and not merely the earliest.
  if (rows.size() > limit) rows.resize(limit);
  return rows;
}

// Returns this script first, then the others from the cache. What is cached depends on
// projectFiles and on moduleName, so a change to either has to clear otherSummariesValid.
std::vector<ModuleSummary> CodeView::moduleIndex(size_t* thisFile) {
  if (!otherSummariesValid) {
    otherSummaries.clear();
    for (const auto& [path, source] : projectFiles) {
      if (!isPythonPath(path)) continue;
      std::string module = path.substr(0, path.size() - 3);
      // The open script is left out here because its summary is taken from the buffer below;
      // keeping both would list its symbols twice, once from older text.
      if (module == moduleName) continue;
      otherSummaries.push_back({std::move(module), definitionsOfText(source), importsOfText(source)});
    }
    otherSummariesValid = true;
  }
  std::vector<ModuleSummary> modules;
  modules.reserve(otherSummaries.size() + 1);
  modules.push_back({moduleName, definitionTable.definitions(), parseImports(buffer.lines, buffer.highlights)});
  modules.insert(modules.end(), otherSummaries.begin(), otherSummaries.end());
  if (thisFile) *thisFile = 0;
  return modules;
}

// At height 200 without touch the panel starts at 20, leaving 200 - 20 - 30 - 40 = 110, which is 3
// rows of 28. The clamp comes before the cast because a very low view makes the number negative.
// The top offset is the same formula as in symbolPanelRect.
size_t CodeView::symbolsVisibleRows() const {
  const float header = touch ? 44 : 30, row = touch ? 44 : 28;
  const float rows = (height - std::max(8.0f, std::min(0.1f * height, 60.0f)) - header - 40) / row;
  return size_t(std::clamp(rows, 1.0f, 10.0f));
}

void CodeView::openSymbolsPanel(std::string query) {
  refreshMetrics();
  closeCompletions();
  // Typing goes to the panel, not to the find bar's field.
  if (find.barOpen && textInputTarget >= 0) {
    dropTextInput();
    textInputTarget = -1;
  }
  size_t thisFile = 0;
  const std::vector<ModuleSummary> modules = moduleIndex(&thisFile);
  symbolsPanel.candidates = allSymbols(modules, thisFile);
  symbolsPanel.open = true;
  symbolsPanel.query = std::move(query);
  // A leftover composition would make symbolsPanelKey turn away every key.
  symbolsPanel.composition.clear();
  symbolsPanel.wheelRemainder = 0;
  filterSymbols();
}

// Matches are indices into the candidates, so this must run whenever the candidates or the query
// change. Selection and scroll return to the top, since the old row numbers mean nothing in the
// new list.
void CodeView::filterSymbols() {
  symbolsPanel.matches = rankSymbols(symbolsPanel.candidates, symbolsPanel.query, kSymbolRows);
  symbolsPanel.selected = symbolsPanel.firstVisible = 0;
  relayout = redraw = 1;
}

void CodeView::closeSymbolsPanel() {
  if (!symbolsPanel.open) return;
  // Drops the candidates and matches too; the next opening gathers them anew.
  symbolsPanel = SymbolsPanel{};
  relayout = redraw = 1;
}

// The query is a single line, so tabs and line breaks are removed from what arrives. Text that
// consists of nothing else ends the composition but keeps the ranking and the selected row.
void CodeView::typeIntoSymbolsQuery(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (c != '\t' && c != '\n' && c != '\r') kept += c;
  symbolsPanel.composition.clear();
  if (kept.empty()) {
    redraw = 1;
    return;
  }
  symbolsPanel.query += kept;
  filterSymbols();
}

bool CodeView::chooseSymbol(size_t row) {
  if (!symbolsPanel.open || row >= symbolsPanel.matches.size()) return false;
  // A copy, because closing the panel destroys the candidates it comes from.
  const Symbol symbol = symbolsPanel.candidates[symbolsPanel.matches[row].index];
  closeSymbolsPanel();
  openDefinition(symbol);
  relayout = 1;
  caretMoved();
  return true;
}

// Returns true when the panel has used up the key and false when the caller should go on with it.
// During a composition every key is passed on.
bool CodeView::symbolsPanelKey(const KLUEvent& e) {
  SymbolsPanel& p = symbolsPanel;
  if (!p.composition.empty()) return false;
  const size_t count = p.matches.size();
  const size_t page = symbolsVisibleRows();
  // Scrolls just far enough to show the selection: with 10 rows from 0, selecting row 12 makes 3
  // the first row.
  auto follow = [&] {
    if (p.selected < p.firstVisible) p.firstVisible = p.selected;
    else if (p.selected >= p.firstVisible + page) p.firstVisible = p.selected - page + 1;
    relayout = redraw = 1;
    return true;
  };
  auto select = [&](size_t row) {
    if (count) p.selected = row;
    return follow();
  };
  switch (e.keyCode) {
    case kKeyUp: return select(p.selected > 0 ? p.selected - 1 : 0);
    case kKeyDown: return select(count ? std::min(count - 1, p.selected + 1) : 0);
    case kKeyPageUp: return select(p.selected > page ? p.selected - page : 0);
    case kKeyPageDown: return select(count ? std::min(count - 1, p.selected + page) : 0);
    case kKeyHome: return select(0);
    case kKeyEnd: return select(count ? count - 1 : 0);
    case kKeyBackspace:
      if (e.modifiers & (kModPrimary | kModAlt)) {
        p.query.clear();
      } else if (!p.query.empty()) {
        // Steps back over UTF-8 continuation bytes so that a whole character goes: "é", two bytes
        // long, disappears at one press.
        size_t n = p.query.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(p.query[n]) & 0xC0) == 0x80) --n;
        p.query.resize(n);
      }
      filterSymbols();
      return true;
    case kKeyEscape: closeSymbolsPanel(); return true;
    case kKeyReturn:
      // With no matches there is nothing to choose, and Return simply closes the panel.
      if (!chooseSymbol(p.selected)) closeSymbolsPanel();
      return true;
    case kKeyLeft: case kKeyRight: case kKeyTab: case kKeyDelete: return true;
    case kKeySpace: return false;
    case kKeyCharacter: {
      // Plain characters go back to the caller, as does the primary key with V. Other primary
      // combinations are swallowed so that they do not act on the text under the panel.
      if (!(e.modifiers & kModPrimary)) return false;
      const int c = e.character >= 'a' && e.character <= 'z' ? e.character - 'a' + 'A' : e.character;
      if (c == 'V') return false;
      if (c == 'O' && (e.modifiers & kModShift)) closeSymbolsPanel();
      return true;
    }
    default:
      // The function keys.
      return e.keyCode >= kKeyF1 && e.keyCode < kKeyF1 + 12;
  }
}

// An API symbol without a help page does nothing. For a module the line is 0, so the jump lands at
// its top.
void CodeView::openDefinition(const Symbol& symbol) {
  if (symbol.api) {
    if (!symbol.helpPage.empty()) postRequest(kRequestHelpPage, symbol.helpPage.c_str(), "");
    return;
  }
  if (symbol.module == moduleName) {
    goToLine(symbol.line, 0);
    return;
  }
  // Another script: the shell opens it there when it sees the new number.
  postSourceRequest(++sourceSerial, symbol.module, symbol.line, 0);
  redraw = 1;
}

bool CodeView::jumpToDefinitionAt(TextPos pos) {
  refreshMetrics();
  if (pos.line < 0 || pos.line >= buffer.lines.lineCount()) return false;
  const NameAtColumn at = nameAtColumn(buffer.lines.lines()[size_t(pos.line)], pos.column);
  // Leaves before closeCompletions, so a position without a name changes nothing there.
  if (at.name.empty()) return false;
  closeCompletions();
  size_t thisFile = 0;
  const std::vector<ModuleSummary> modules = moduleIndex(&thisFile);
  const std::vector<Symbol> found = resolveDefinition(modules, thisFile, at.name, at.qualifier);
  // No result and several are treated alike: the panel opens with the name as its query and ranks
  // the full candidate list, not just the places found. The function therefore returns true even
  // when nothing was resolved.
  if (found.size() == 1) openDefinition(found[0]);
  else openSymbolsPanel(at.name);
  relayout = 1;
  caretMoved();
  return true;
}

}  // namespace klu::code
