// The code view's state and lifecycle: text in and out, what follows every
// edit and caret move (the script's definitions, the parameter card and the
// completion list brought in step), the debounced check of the script and
// of its asset names, waking for the caret blink, reveals, settings and typing.
#include "ui/code/code_view.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/mechanics_list.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/text/utf8.h"
#include "support/view_generation.h"
#include "ui/code/api_catalogue.h"
#include "ui/code/assets/asset_references.h"
#include "ui/code/code_texts.h"
#include "ui/code/help_pages.h"
#include "ui/code/name_matching.h"
#include "ui/code/parameter_help.h"
#include "ui/theme/theme_colours.h"

namespace klu::code {

namespace {

// Seconds without an edit before the script is checked. nextWakeTime adds it to the last edit, and
// setText subtracts it to make the check due at once.
constexpr double kCheckDelay = 0.5;

// Either bound is enough: the size of the whole text or the length of one line, both in bytes. The
// loop runs one step past the last character so that a final line without a line break is measured
// too.
bool tooLargeToEdit(std::string_view text) {
  if (text.size() > kMaxEditableBytes) return true;
  size_t lineStart = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      if (i - lineStart > kMaxEditableLineBytes) return true;
      lineStart = i + 1;
    }
  }
  return false;
}

// What a read-only view shows of a text too large to edit: each line cut to
// the line bound, the whole cut to the text bound, at character boundaries.
std::string shownPart(std::string_view text) {
  std::string out;
  size_t lineStart = 0;
  for (size_t i = 0; i <= text.size() && out.size() < kMaxEditableBytes; ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    // A line over the bound is cut there, then shortened until the cut no longer falls inside a
    // character. If the bound lands on the second byte of a two-byte character, n drops by one. An
    // uncut line needs no such step.
    size_t n = std::min(i - lineStart, kMaxEditableLineBytes);
    while (n > 0 && n < i - lineStart && isUtf8Continuation(text[lineStart + n])) --n;
    out.append(text.substr(lineStart, n));
    if (i < text.size()) out += '\n';
    lineStart = i + 1;
  }
  return out;
}

}  // namespace

// Gives the definition table a state that matches the empty buffer, since afterEdit normally just
// applies line changes to what the table already holds.
CodeView::CodeView() { definitionTable.rebuild(buffer.lines, buffer.highlights); }
CodeView::~CodeView() = default;

const char* CodeView::title() { return codeText("Code"); }

const CodeTheme& CodeView::codeTheme() const { return codeThemeFor(settings::value(settings::kCodeTheme), dark); }

// Does nothing while the settings revision is the one last read, so commitText can call it for
// each piece of typed text.
void CodeView::readSettings() {
  if (settingsRevision == settings::revision()) return;
  settingsRevision = settings::revision();
  buffer.closeBrackets = settings::isOn(settings::kCloseBrackets);
  // Any choice other than 2 gives an indent of 4.
  buffer.indentWidth = std::string_view(settings::choiceName(settings::kIndentWidth)) == "2" ? 2 : 4;
  if (!settings::isOn(settings::kAutocomplete)) closeCompletions();
}

// Resets the remembered revision so readSettings doesn't stop early. The metrics are only marked
// stale here, and the next refreshMetrics rebuilds the layout with the new font size.
void CodeView::onSettingsChanged() {
  metricsValid = false;
  settingsRevision = 0;
  readSettings();
}

float CodeView::lineHeight() const { return buffer.layout.lineHeight; }

void CodeView::refreshMetrics() {
  // The layout is rebuilt when it was marked stale, when touch mode changed or when the view
  // generation moved on. Otherwise this costs nothing, so callers use it freely before they need
  // positions.
  if (metricsValid && metricsTouch == bool(touch) && metricsGeneration == viewGeneration()) return;
  metricsValid = true;
  metricsTouch = touch;
  metricsGeneration = viewGeneration();
  const int size = settings::value(settings::kCodeFontSize);
  // A chosen size sets the line height too: 13 gives 20.02, rounded to 20. Size 0 means no choice,
  // with 22 for touch and 20 otherwise.
  const float height = size > 0 ? std::round(float(size) * 1.54f) : (touch ? 22.0f : 20.0f);
  buffer.layout.measureHook = &measure;
  // Order matters: the rebuild needs the new metrics, and updateMessageGaps reads the line height
  // back from the layout.
  buffer.layout.setMetrics(size > 0 ? float(size) : 0.0f, height);
  buffer.layout.rebuild(buffer.lines);
  updateMessageGaps();
}

// Opens space in the layout for error messages, at most one gap per line. Must run again whenever
// the problems, their lines, the dismissed messages or the line height change.
void CodeView::updateMessageGaps() {
  std::vector<LineBlock> gaps;
  const int32_t lineCount = buffer.lines.lineCount();
  for (const Problem& p : problems) {
    if (!p.isError || p.start.line >= lineCount) continue;
    uint64_t key = uint64_t(uint32_t(p.start.line)) << 16 | uint16_t(p.code);
    if (std::find(dismissedMessages.begin(), dismissedMessages.end(), key) != dismissedMessages.end()) continue;
    // Keeps the gaps strictly ascending by line. A second error on the same line, or one that
    // comes out of line order, adds no gap.
    if (!gaps.empty() && gaps.back().line >= p.start.line) continue;
    gaps.push_back({p.start.line, lineHeight() + 4});
  }
  buffer.layout.setBlocks(std::move(gaps));
}

// Loads a whole new text and drops all that belonged to the old one: problems, dismissed messages,
// scroll, completions and the parameter card. replaceText is the gentler way in, which keeps them
// where it can.
void CodeView::setText(std::string_view text) {
  refreshMetrics();
  closeSymbolsPanel();
  hideAssetCard();
  // Decided anew for each text, so a smaller one loaded later can be edited again.
  readOnly = tooLargeToEdit(text);
  // A text too large to lay out is kept whole but shown as a message.
  buffer.setText(readOnly ? std::string_view(shownPart(text)) : text);
  // The buffer holds only the shown part of a text that is too large. The full text is kept here
  // so that text() returns it uncut and wholeTextProblems can check it.
  heldText_ = readOnly ? std::string(text) : std::string();
  buffer.lineChanges.clear();
  definitionTable.rebuild(buffer.lines, buffer.highlights);
  parameterCardActive = parameterCardDismissed = false;
  problems.clear();
  dismissedMessages.clear();
  updateMessageGaps();
  closeCompletions();
  textScrollX = textScrollY = 0;
  // Zero marks the text as not yet checked. Other changes that affect the check, such as a new
  // module name or project file, do the same.
  checkedRevision = 0;
  // A new text is checked on the next frame, not half a second later.
  lastEditTime = now - kCheckDelay;
  caretBlinkStart = now;
  relayout = redraw = 1;
}

std::string CodeView::text() const { return readOnly ? heldText_ : buffer.lines.text(); }

// Brings the buffer to a new text by replacing just the stretch that differs, as one undo group.
// The caret and the problems on untouched lines survive, which a full setText would lose.
void CodeView::replaceText(std::string_view incoming) {
  refreshMetrics();
  if (readOnly || tooLargeToEdit(incoming)) {
    setText(incoming);
    return;
  }
  // Cleaned before the comparison, so that it is compared in the form it would have in the buffer.
  // If nothing differs, the undo history and the caret stay untouched.
  const std::string next = cleanInsertedText(incoming);
  const std::string old = buffer.lines.text();
  if (next == old) return;
  closeSymbolsPanel();
  buffer.endMarkedText();
  // Counts the equal bytes at the start, then steps back if the difference lies inside a
  // character. Two accented letters can share their first byte, and a cut between the bytes would
  // split them.
  size_t prefix = 0;
  const size_t shorter = std::min(old.size(), next.size());
  while (prefix < shorter && old[prefix] == next[prefix]) ++prefix;
  while (prefix > 0 && prefix < old.size() && isUtf8Continuation(old[prefix])) --prefix;
  size_t suffix = 0;
  // Limits the suffix to what the prefix left over, so the two never overlap. From "aa" to "aaa"
  // the prefix is 2 and the suffix 0, and one "a" is inserted.
  const size_t most = std::min(old.size() - prefix, next.size() - prefix);
  while (suffix < most && old[old.size() - 1 - suffix] == next[next.size() - 1 - suffix]) ++suffix;
  while (suffix > 0 && isUtf8Continuation(old[old.size() - suffix])) --suffix;
  // Taken before the replacement, because afterwards the old caret position may name another
  // place.
  const size_t caretOffset = size_t(buffer.lines.byteOffset(buffer.caret));
  TextRange range{buffer.lines.positionAtByteOffset(prefix), buffer.lines.positionAtByteOffset(old.size() - suffix)};
  buffer.beginGroup(EditKind::Command, false);
  // Going from "abcd" to "abXd", the prefix is 2 and the suffix 1, so the "c" at bytes 2 to 3 is
  // replaced by "X".
  const TextPos end = buffer.replaceRange(range, std::string_view(next).substr(prefix, next.size() - suffix - prefix));
  // A caret inside the replaced stretch goes to its end. One before it stays, and one after it
  // shifts by the difference in size: byte 9 of 10 becomes 12 when the text grows to 13.
  TextPos caret = end;
  if (caretOffset <= prefix) caret = buffer.lines.positionAtByteOffset(caretOffset);
  else if (caretOffset >= old.size() - suffix)
    caret = buffer.lines.positionAtByteOffset(caretOffset + next.size() - old.size());
  buffer.caret = buffer.anchor = caret;
  buffer.endGroup();
  afterEdit(false);
}

// Must follow each change to the buffer. It first moves definitions and problems to their new
// lines, then updates what is laid out from them, and last the pickers, parameter card and
// completions. Pass true only for plainly typed text, which may open the completion list.
void CodeView::afterEdit(bool typed) {
  const int32_t lineCount = buffer.lines.lineCount();
  if (buffer.lineChanges.size() >= kMaxLineChanges) {
    definitionTable.rebuild(buffer.lines, buffer.highlights);
    problems.clear();  // the record of moves is incomplete; the next check brings them back
  } else {
    for (size_t i = 0; i < buffer.lineChanges.size(); ++i) {
      const LineChange& c = buffer.lineChanges[i];
      const bool last = i + 1 == buffer.lineChanges.size();
      // The end recorded by the buffer belongs to its latest change only, so earlier changes pass
      // 0.
      definitionTable.applyChange(buffer.lines, buffer.highlights, c, last ? buffer.lastChangeEnd : 0);
      if (c.newCount == c.oldCount) continue;
      const int32_t kept = c.firstLine + std::min(c.oldCount, c.newCount);
      const int32_t shift = c.newCount - c.oldCount;
      std::vector<Problem> moved;
      for (Problem& p : problems) {
        if (p.start.line < kept) {
          moved.push_back(std::move(p));
        } else if (p.start.line >= c.firstLine + c.oldCount) {
          p.start.line += shift;
          p.end.line += shift;
          moved.push_back(std::move(p));
        }
      }
      problems = std::move(moved);
    }
  }
  // Cleared once applied, since going through the same changes again would shift the problems
  // twice.
  buffer.lineChanges.clear();
  // Spans of problems that outlived an edit never point past the text.
  for (Problem& p : problems) {
    p.start = buffer.lines.clampPosition(p.start);
    p.end = buffer.lines.clampPosition(p.end);
  }
  (void)lineCount;
  updateMessageGaps();
  refreshInlineChips();
  lastEditTime = now;
  if (find.barOpen) find.refresh(buffer);
  std::string typedNow;
  // The swap also empties typedText, so a typed bracket triggers its pickers and card for this
  // edit only and not for the next one.
  typedNow.swap(typedText);
  const bool force = typedNow == "(" || typedNow == ",";
  bool pickerOpened = false;
  // An open picker is kept in step with the edit. A new one is offered only when none is open.
  if (tilePicker.open || colourPicker.open) {
    syncTilePicker();
    syncColourPicker();
  } else if (typedNow == "(" && settings::isOn(settings::kAutocomplete)) {
    pickerOpened = openPickerForTypedParen();
  }
  updateParameterCard(force);
  // A picker that has just opened takes the place of the completion list. Otherwise the list is
  // updated after typing, or after an opening bracket or comma, if autocomplete is on or the list
  // is already open. Edits such as undo and paste close it.
  if (pickerOpened) closeCompletions();
  else if ((force || typed) && (settings::isOn(settings::kAutocomplete) || !completions.empty())) updateCompletions();
  else closeCompletions();
  scrollCaretIntoView();
  caretBlinkStart = now;
  relayout = redraw = 1;
}

bool CodeView::openPickerForTypedParen() {
  // Typing "tile=(" over a picture of the project, or "color=(" where a
  // colour goes, offers the picker at once.
  TileArgument tile;
  // A tile argument is tried before a colour. In both cases only an empty tuple opens a picker, so
  // a bracket typed before existing values doesn't.
  if (tileArgumentAt(buffer.caret, tile)) {
    const TileTuple t = parseTileTuple(tile.text, tile.kind, IntConstants());
    if (t.ok && t.empty && openTilePicker(0)) return true;
  }
  ColourSite site;
  if (!colourSiteAt(buffer.caret, site) || !site.afterName) return false;
  const ColourTuple t = parseColourTuple(site.text);
  return t.ok && t.empty && openColourPicker(0);
}

// Follows a caret move without scrolling or closing completions, which afterCaretMove adds. A
// picker is synced only if the caret is no longer where it last knew it.
void CodeView::caretMoved() {
  caretBlinkStart = now;
  relayout = 1;
  if (tilePicker.open && buffer.caret != tilePicker.caret) syncTilePicker();
  if (colourPicker.open && buffer.caret != colourPicker.syncedCaret) syncColourPicker();
  if (parameterCardActive) updateParameterCard(false);
}

// A text too large to edit is checked whole, as the game and MCP's check
// read it; its problems are shown where the cut text has their lines.
std::vector<Problem> CodeView::wholeTextProblems(const ScriptCheckContext& context) const {
  TextLines whole;
  whole.setText(heldText_);
  std::vector<Problem> found = kelto_script::collect_script_problems(context, whole);
  std::vector<Problem> shown;
  for (Problem& p : found) {
    // Problems below the shown lines are dropped, and the rest are clamped because a line may have
    // been cut short of their columns.
    if (p.start.line >= buffer.lines.lineCount()) continue;
    p.start = buffer.lines.clampPosition(p.start);
    p.end = buffer.lines.clampPosition(p.end);
    shown.push_back(std::move(p));
  }
  return shown;
}

// Replaces all problems with those of a fresh check against the module's name, its sibling scripts
// and the project's mechanics. Asset names are checked only when a session is set.
void CodeView::checkScript() {
  buffer.lineChanges.clear();
  ScriptCheckContext context;
  context.moduleName = moduleName;
  for (const auto& [path, fileText] : projectFiles) {
    std::string module = path;
    // Siblings are known by module name, so "enemy.py" becomes "enemy". A file named just ".py" is
    // left as it is.
    if (module.size() > 3 && module.compare(module.size() - 3, 3, ".py") == 0) module.resize(module.size() - 3);
    context.siblings.push_back({module, fileText});
  }
  context.mechanicModules = mechanicModules;
  problems = readOnly ? wholeTextProblems(context) : kelto_script::collect_script_problems(context, buffer.lines);
  if (session) {
    // The names of assets written in strings, checked against the project.
    assetCatalogue.refresh(session);
    addAssetReferenceProblems(problems, buffer, assetCatalogue);
  }
  ++checks;
  // Records which text was checked, so nextWakeTime stops asking for a wake until the next change.
  checkedRevision = buffer.revision;
  hiddenAtCaret = false;
  // While completions are offered the word at the caret is likely unfinished, so single-line
  // problems that touch it are removed. Both ends count: a span from 4 to 8 is hidden with the
  // caret at 8. hiddenAtCaret remembers that some were left out.
  if (!completions.empty()) {
    const TextPos c = buffer.caret;
    auto atCaret = [&](const Problem& p) {
      return p.start.line == c.line && p.end.line == c.line && p.start.column <= c.column && p.end.column >= c.column;
    };
    size_t before = problems.size();
    problems.erase(std::remove_if(problems.begin(), problems.end(), atCaret), problems.end());
    hiddenAtCaret = problems.size() != before;
  }
  // Comes after the removal, so a hidden problem opens no gap. The scroll is clamped next because
  // the gaps change the height of the content.
  updateMessageGaps();
  clampScroll();
  relayout = redraw = 1;
}

// The time of the next thing to do, the check or the caret blink, whichever is sooner. Zero means
// there is nothing to wait for.
double CodeView::nextWakeTime() const {
  double wake = 0;
  if (buffer.revision != checkedRevision) wake = lastEditTime + kCheckDelay;
  if (focused && !buffer.hasSelection()) {
    // The next half-second boundary after the blink started. With 1.3 seconds elapsed, floor(2.6)
    // + 1 is 3, so the wake comes at 1.5.
    double blink = caretBlinkStart + 0.5 * (std::floor(2 * std::max(now - caretBlinkStart, 0.0)) + 1);
    wake = wake == 0 ? blink : std::min(wake, blink);
  }
  return wake;
}

int CodeView::stateBits() const {
  int bits = 0;
  if (!buffer.history.undoStack.empty()) bits |= kCanUndo;
  if (!buffer.history.redoStack.empty()) bits |= kCanRedo;
  if (buffer.hasSelection()) bits |= kHasSelection;
  if (find.barOpen) bits |= kFindOpen;
  if (selectModeOn()) bits |= kSelectModeOn;
  if (contextAt(buffer, buffer.caret).inCall) bits |= kInCall;
  return bits;
}

void CodeView::setModuleName(std::string_view name) {
  moduleName = std::string(name);
  checkedRevision = 0;
  // Both caches depend on which module is being edited, so they are rebuilt when next needed.
  projectDefinitionsValid = argumentNamesValid = false;
  if (pendingRevealLine >= 0 && pendingRevealModule != moduleName) pendingRevealLine = -1;
}

// Adds or replaces a script of the project by path. A null text removes it, while an empty one
// keeps it as an empty file.
void CodeView::setProjectFile(std::string_view path, const char* fileText) {
  projectFiles.erase(std::remove_if(projectFiles.begin(), projectFiles.end(),
                                    [&](const auto& f) { return f.first == path; }),
                     projectFiles.end());
  if (fileText) projectFiles.emplace_back(std::string(path), fileText);
  checkedRevision = 0;
  projectDefinitionsValid = otherSummariesValid = false;
}

// Returns whether the text is valid JSON. An empty text counts as valid and clears the mechanics
// modules.
bool CodeView::setSettingsText(std::string_view settingsText) {
  bool valid = true;
  std::vector<std::string> modules;
  if (!settingsText.empty()) {
    JsonReader reader;
    reader.cursor = settingsText.data();
    reader.end = settingsText.data() + settingsText.size();
    JsonValue value;
    valid = reader.valueAt(value, 0);
    // The reader stops after one value, so what follows it must be white space. An object with a
    // stray word behind it is invalid.
    if (valid)
      for (const char* p = reader.cursor; p < reader.end; ++p)
        if (std::string_view(" \t\r\n").find(*p) == std::string_view::npos) valid = false;
    modules = mechanics::moduleNames(mechanics::readProjectMechanics(settingsText.data(), settingsText.size(), nullptr));
  }
  // A new check is asked for only if the list of modules really differs, so other changes to the
  // settings cost none.
  if (modules != mechanicModules) {
    mechanicModules = std::move(modules);
    checkedRevision = 0;
  }
  return valid;
}

// Line and column count from zero, and a line outside the text is clamped to the nearest one. The
// column counts characters but caret columns are bytes: column 2 in "éab" is byte 3.
void CodeView::goToLine(int line, int column) {
  refreshMetrics();
  line = std::clamp(line, 0, buffer.lines.lineCount() - 1);
  const std::string& text = buffer.lines.lines()[size_t(line)];
  const int32_t byteColumn = int32_t(byteOffsetOfCharacters(text, std::max(column, 0)));
  buffer.moveCaret({line, byteColumn}, false);
  closeCompletions();
  // Puts the line a third of the way down, so some of what precedes it shows. clampScroll then
  // corrects this near the ends of the text.
  textScrollY = std::max(0.0f, buffer.layout.lineTop(line) - textAreaHeight() / 3);
  clampScroll();
  scrollCaretIntoView();
  caretBlinkStart = now;
  relayout = redraw = 1;
  if (parameterCardActive) updateParameterCard(false);
}

void CodeView::setHintLine(int line) {
  // All negative values become -1, so changing from one to another asks for no layout.
  line = line < 0 ? -1 : line;
  if (line != hintLine) relayout = 1;
  hintLine = line;
}

// Takes targets of the form "line:12", counted from zero. Any call drops an earlier reveal that is
// still waiting, even when its own target isn't of this form.
void CodeView::reveal(const char* file, const char* target) {
  pendingRevealLine = -1;
  if (!file || !target || std::string_view(target).substr(0, 5) != "line:") return;
  std::string module = file;
  if (module.size() > 3 && module.compare(module.size() - 3, 3, ".py") == 0) module.resize(module.size() - 3);
  long line = std::strtol(target + 5, nullptr, 10);
  line = std::max(0L, line);
  // A single empty line means the text hasn't arrived. The reveal then waits for
  // applyPendingReveal, as it does when another module is showing.
  const bool hasText = buffer.lines.lineCount() > 1 || !buffer.lines.lines()[0].empty();
  if (module == moduleName && hasText) {
    goToLine(int(line), 0);
    return;
  }
  pendingRevealModule = module;
  pendingRevealLine = int32_t(line);
  relayout = 1;
}

void CodeView::applyPendingReveal() {
  if (pendingRevealLine < 0) return;
  const bool hasText = buffer.lines.lineCount() > 1 || !buffer.lines.lines()[0].empty();
  if (pendingRevealModule == moduleName && hasText) {
    int line = pendingRevealLine;
    // Cleared before the jump so that it happens once. A reveal for another module is dropped as
    // soon as this view has a name, but one for this module waits until there is text.
    pendingRevealLine = -1;
    goToLine(line, 0);
  } else if (!moduleName.empty() && pendingRevealModule != moduleName) {
    pendingRevealLine = -1;
  }
}

void CodeView::paste(std::string_view pasted) {
  if (symbolsPanel.open) {
    typeIntoSymbolsQuery(pasted);
    return;
  }
  // Tested after the symbols panel, so its query can still be pasted into over a read-only text.
  if (readOnly) return;
  buffer.beginGroup(EditKind::Command, false);
  buffer.replaceSelection(pasted);
  buffer.endGroup();
  afterEdit(false);
}

void CodeView::pasteText(const char* pasted, unsigned length) {
  // The generic paste of other views fills the find bar's query here.
  find.open(buffer, find.replaceShown);
  find.setQuery(buffer, std::string_view(pasted, length));
  relayout = redraw = 1;
}

int CodeView::replaceAllMatches(std::string_view needle, std::string_view replacement, int flags) {
  if (needle.empty() || readOnly) return 0;
  // All matches are found before any is replaced, so a replacement that contains the needle isn't
  // matched again. Replacing "a" by "aa" in "aba" makes two replacements and gives "aabaa".
  std::vector<TextRange> matches = findMatches(buffer.lines, needle, flags & 1, flags & 0x100);
  if (matches.empty()) return 0;
  buffer.replaceRanges(matches, replacement);
  afterEdit(false);
  if (find.barOpen) find.refresh(buffer);
  redraw = 1;
  return int(matches.size());
}

void CodeView::setProject(game::Session* s) {
  if (s != session) checkedRevision = 0;
  session = s;
  if (!s) return;
  // A pane that has not been given its text yet reads it and the other
  // scripts from the project.
  const bool pristine = buffer.lines.lineCount() == 1 && buffer.lines.lines()[0].empty() &&
                        buffer.history.undoStack.empty() && !readOnly;
  if (projectFiles.empty())
    for (const std::string& path : s->filePaths()) {
      // Takes the other scripts at the top level of the project. This view's own script is skipped
      // because it is the text being edited.
      if (path.size() <= 3 || path.compare(path.size() - 3, 3, ".py") != 0 || path == moduleName + ".py") continue;
      if (path.find('/') != std::string::npos) continue;
      const std::vector<uint8_t>* bytes = s->fileBytes(path);
      if (bytes) projectFiles.emplace_back(path, std::string(bytes->begin(), bytes->end()));
      projectDefinitionsValid = otherSummariesValid = false;
    }
  // Text that was already set or edited is never overwritten from the project.
  if (!pristine) return;
  if (const std::vector<uint8_t>* bytes = s->fileBytes(moduleName + ".py"))
    setText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// Typing.

void CodeView::commitText(std::string_view typed) {
  readSettings();
  // An open symbols panel takes all typing. Enter chooses the selected symbol, or closes the panel
  // if nothing could be chosen.
  if (symbolsPanel.open) {
    symbolsPanel.composition.clear();
    if (typed == "\n" || typed == "\r") {
      if (!chooseSymbol(symbolsPanel.selected)) closeSymbolsPanel();
      return;
    }
    typeIntoSymbolsQuery(typed);
    return;
  }
  if (readOnly) return;
  // "(" typed straight after a call was accepted with its brackets steps over
  // the one already there, as a typed closer steps over its pair.
  const bool stepsOver = typed == "(" && !buffer.composing && !buffer.hasSelection() && buffer.caret == acceptedCall;
  // Forgotten whether or not it matched, so only the first text committed after accepting a call
  // can step over its bracket.
  acceptedCall = TextPos{-1, 0};
  if (stepsOver) return;
  const bool newline = typed == "\n" || typed == "\r";
  // Enter accepts the selected completion instead of breaking the line, except while text is being
  // composed.
  if (!buffer.composing && newline && !completions.empty()) {
    acceptCompletion(selectedCompletion);
    return;
  }
  // Read before the insertion, which may end the composition. Composed text leaves typedText
  // empty, so it triggers neither pickers nor a forced parameter card.
  const bool composed = buffer.composing;
  typedText = composed ? std::string() : std::string(typed);
  if (newline) buffer.insertNewline();
  else buffer.insertText(typed);
  afterEdit(!composed && typed != "\t" && !newline);
}

// The tray's touch keys.

bool CodeView::pressTouchKey(const TouchKey& key) {
  // The comparison rests on the order of the key kinds: a kind's place in it decides whether a
  // read-only view refuses the key.
  if (readOnly && key.kind <= kKeyRedo) return false;
  // Insert keys are left out because commitText deals with marked text itself.
  if (key.kind != kKeyInsert && buffer.composing) buffer.unmarkText();
  const bool extend = selectModeOn();
  switch (key.kind) {
    case kKeyInsert:
      if (!*key.text) return false;
      commitText(key.text);
      selectMode = false;
      return true;
    case kKeyPair: {
      if (!*key.text) return false;
      // Start and selected text are taken before the replacement. With "ab" selected, a bracket
      // pair gives "(ab)" and "ab" stays selected. With no selection the caret ends up between the
      // brackets.
      const TextPos start = buffer.selectionStart(), end = buffer.selectionEnd();
      const std::string selected = buffer.selectedText();
      buffer.beginGroup(EditKind::Command, false);
      buffer.replace({start, end}, std::string(key.text) + selected + key.closeText);
      const TextPos inner = advancePosition(start, key.text);
      buffer.select(inner, advancePosition(inner, selected));
      buffer.endGroup();
      typedText = key.closeText;
      break;
    }
    case kKeyIndent: buffer.insertTab(); break;
    case kKeyOutdent: buffer.outdent(); break;
    case kKeyUndo:
      if (!buffer.undo()) return false;
      break;
    case kKeyRedo:
      if (!buffer.redo()) return false;
      break;
    case kKeyCharBack: moveCaretBy(&TextBuffer::moveLeft, extend); return true;
    case kKeyCharForward: moveCaretBy(&TextBuffer::moveRight, extend); return true;
    case kKeyWordBack: moveCaretBy(&TextBuffer::moveWordLeft, extend); return true;
    case kKeyWordForward: moveCaretBy(&TextBuffer::moveWordRight, extend); return true;
    case kKeyLineStart: moveCaretBy(&TextBuffer::moveLineStart, extend); return true;
    case kKeyLineEnd: moveCaretBy(&TextBuffer::moveLineEnd, extend); return true;
    case kKeySelect:
      selectMode = !extend;
      selectModeRevision = buffer.revision;
      relayout = redraw = 1;
      return true;
    default:
      return false;
  }
  // Reached only by keys that changed the text. These end select mode, while the caret keys return
  // earlier and leave it on, so a selection can be extended step by step.
  selectMode = false;
  afterEdit(false);
  return true;
}

void CodeView::moveCaretBy(void (TextBuffer::*move)(bool), bool extend) {
  (buffer.*move)(extend);
  afterCaretMove();
}

// The shared ending of moves by key and by trackpad. Unlike afterEdit it closes the completions in
// every case.
void CodeView::afterCaretMove() {
  closeCompletions();
  scrollCaretIntoView();
  clampScroll();
  redraw = 1;
  caretMoved();
}

std::string CodeView::caretStatusText(bool longForm) const {
  const std::string& line = buffer.lines.lines()[size_t(buffer.caret.line)];
  int64_t column = 1;
  // Counts characters, not bytes, by skipping continuation bytes. In "é=1" a caret at byte 3 has
  // two characters before it and shows column 3.
  for (int32_t i = 0; i < buffer.caret.column && size_t(i) < line.size(); ++i)
    if (!isUtf8Continuation(line[size_t(i)])) ++column;
  const L10nArg args[] = {{"line", true, "", buffer.caret.line + 1}, {"column", true, "", column}};
  char out[160];
  l10n_format(out, sizeof out, codeText(longForm ? "Line {line}, column {column}" : "Ln {line} \xC2\xB7 Col {column}"),
              args, 2);
  return out;
}

}  // namespace klu::code

namespace klu::code {

// Without a measuring function it falls back on 7 per byte, so "abc" counts as 21.
float CodeView::measureSpan(FontSpec font, std::string_view span) const {
  // Measured in the font it is drawn in, so what follows it lines up.
  if (!measure.measure) return 7.0f * float(span.size());
  return measureText(measure, font, span.data(), uint32_t(span.size())).width;
}

}  // namespace klu::code

namespace klu::code {

// A request id of zero or below belongs to no request, so the colour is refused and false
// returned. Only the lowest flag bit is passed on.
bool CodeView::colourChosen(int requestId, uint32_t rgba, int flags) {
  return requestId > 0 && applyCustomColour(unsigned(requestId), rgba, flags & 1);
}

void CodeView::colourCancelled(int requestId) {
  if (requestId > 0) cancelCustomColour(unsigned(requestId));
}

}  // namespace klu::code
