// How the code view reacts to the person: presses, drags, taps and the wheel
// on the text and the gutter, the keys, committed and composed text from
// the system's text input, its elements' actions, and the edit commands with
// their enabled state.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "ui/theme/ui_fonts.h"

#include "project/app_settings/app_settings.h"
#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/code/symbols/definition_lookup.h"

namespace klu::code {

Rect findFieldRect(const CodeView& v, bool replacement);

namespace {

// Turns a touch drag into the scroll event that scrollBy takes, so panning by finger and by wheel
// share one path. The callers pass phase 1 for the first step, 2 for the steps after it and 3 for
// the end, with no distance. Fields not set here, such as the modifiers, stay zero.
KLUEvent panEvent(const KLUEvent& from, float dx, float dy, int phase) {
  KLUEvent e{};
  e.type = kEventScroll;
  e.time = from.time;
  e.x = from.x;
  e.y = from.y;
  e.dx = dx;
  e.dy = dy;
  e.pointerKind = kPointerTouch;
  e.scrollPhase = phase;
  return e;
}


}  // namespace

// Offers each event to its possible owners in a fixed order: for a press that is the tray, the
// open pickers, the elements and last the text. The first one to return true ends the search, so
// moving a step changes who wins where areas overlap.
bool CodeView::onInput(const KLUEvent* e) {
  readSettings();
  refreshMetrics();
  // Takes the later of the two times, so an event stamped earlier than the last one can't turn the
  // clock back for the caret blink.
  now = std::max(now, e->time);
  // The asset card lives only while the pointer moves with Ctrl held.
  if (e->type != kEventHover) hideAssetCard();
  switch (e->type) {
    case kEventPointerDown: {
      if (!symbolsPanel.open && trayInput(*e)) return true;
      if (tilePicker.open && tilePickerPointer(*e)) return true;
      if (colourPicker.open && colourPickerPointer(*e)) return true;
      // A finger gets 6 units of tolerance around an element; other pointers must hit it exactly.
      const float slop = e->pointerKind == kPointerTouch ? 6 : 0;
      const int hit = elements.hitTest(e->x, e->y, 0, slop);
      // Only a press outside the panel dismisses it.
      if (symbolsPanel.open && symbolPanelRect().contains(e->x, e->y) &&
          (hit < 0 || elements[uint32_t(hit)].command == 13))
        return true;
      if (hit >= 0) return View::onInput(e);
      // While the symbols panel is open, a press that hit no element stops here, so it can't move
      // the caret in the text underneath.
      if (symbolsPanel.open) return true;
      if (e->pointerKind != kPointerTouch && e->clickCount <= 1 && (e->modifiers & kModPrimary) &&
          e->x >= kGutterWidth && e->y >= topBandHeight()) {
        // Ctrl-click: an asset name opens its asset, any other name its definition.
        closeCompletions();
        const TextPos at = positionAt(e->x, e->y);
        // The caret moves before the lookup, so it lands at the click even if neither an asset nor
        // a definition opens. The definition is tried when the pointer is over no text position or
        // when openAssetAt declines.
        buffer.moveCaret(at, false);
        TextPos under;
        if (!(pointerTextPosition(e->x, e->y, under) && openAssetAt(under))) jumpToDefinitionAt(at);
        redraw = 1;
        caretMoved();
        return true;
      }
      return onTextPointer(*e);
    }
    // The rest of a press goes to whoever took its start: the tray's trackpad, a picker being
    // dragged, the pressed element, and otherwise the text gesture.
    case kEventPointerDrag:
    case kEventPointerUp:
    case kEventPointerCancel:
      if (trackpadDragging && trayInput(*e)) return true;
      if (tilePicker.dragging && tilePickerPointer(*e)) return true;
      if (colourPicker.dragging && colourPickerPointer(*e)) return true;
      if (pressedId) return View::onInput(e);
      return onTextPointer(*e);
    case kEventScroll:
      if (symbolsPanel.open) {
        SymbolsPanel& p = symbolsPanel;
        const float row = touch ? 44 : 28;
        const size_t visible = symbolsVisibleRows();
        const size_t maxTop = p.matches.size() > visible ? p.matches.size() - visible : 0;
        // Wheel travel is collected until it fills whole rows. With rows of 28, a dy of 70 moves
        // the list two rows and leaves 14 for the next event. At either end of the list the rest
        // is dropped, so turning the wheel back responds without first working off the surplus.
        p.wheelRemainder += e->dy;
        while (std::fabs(p.wheelRemainder) >= row) {
          const bool down = p.wheelRemainder > 0;
          if (down ? p.firstVisible >= maxTop : p.firstVisible == 0) {
            p.wheelRemainder = 0;
            break;
          }
          p.firstVisible = down ? p.firstVisible + 1 : p.firstVisible - 1;
          p.wheelRemainder += down ? -row : row;
        }
        relayout = redraw = 1;
        return true;
      }
      if (trayInput(*e)) return true;
      return scrollBy(*e);
    case kEventKeyDown:
      // A key handled here restarts the blink cycle. A refused key goes on to the base view, apart
      // from the tab-switching chords below.
      if (onKey(*e)) {
        caretBlinkStart = now;
        return true;
      }
      // Ctrl+Tab and its kin switch tabs in the shell.
      if (e->keyCode == kKeyTab && (e->modifiers & (kModPrimary | kModControl | kModAlt))) return false;
      return View::onInput(e);
    case kEventLongPress:
      if (trayInput(*e)) return true;
      return View::onInput(e);
    default: {
      // The pickers see the hover, but their answer is ignored, so the elements get to track the
      // pointer too.
      if (e->type == kEventHover && tilePicker.open) tilePickerPointer(*e);
      if (e->type == kEventHover && colourPicker.open) colourPickerPointer(*e);
      const bool taken = View::onInput(e);
      if (e->type == kEventHover) {
        updateAssetCard(e->x, e->y, !taken && e->pointerKind != kPointerTouch && (e->modifiers & kModPrimary));
        // Shape 2 is for the text area; the gutter, the top band and the tray's content get 0. If
        // an element took the hover, the shape in force after View::onInput stays, and a visible
        // asset card overrides both with 1.
        int shape = e->x >= kGutterWidth && e->y >= topBandHeight() && !(trayShown() && e->y >= trayContentTop()) ? 2 : 0;
        if (taken) shape = pointerShape;
        if (assetCard.shown) shape = 1;
        if (shape != pointerShape) {
          pointerShape = shape;
          relayout = 1;
        }
      }
      return taken;
    }
  }
}

// Runs one gesture from press to release, with its state in gesture: 0 is none, 1 selects by
// character, 2 by word, 3 by line, 4 by line from the gutter, 5 is a finger that may still become
// a tap or a pan, and 6 is a pan. The release and the cancel both set it back to 0.
bool CodeView::onTextPointer(const KLUEvent& e) {
  if (e.type == kEventPointerDown) {
    caretBlinkStart = now;
    closeCompletions();
    focusId = 0;
    if (e.y < topBandHeight()) return true;
    // Composed text is settled before the press is turned into a position, so the position refers
    // to the text as it then stands.
    if (buffer.composing) buffer.unmarkText();
    pressX = gestureLastX = e.x;
    pressY = gestureLastY = e.y;
    clickCount = e.clickCount;
    const TextPos at = positionAt(e.x, e.y);
    const bool extend = e.modifiers & kModShift;
    if (e.pointerKind == kPointerTouch) {
      // A finger changes nothing on the way down. The caret moves on release if this is still 5,
      // so starting a pan leaves the selection alone.
      gesture = 5;
      return true;
    }
    if (e.x < kGutterWidth) {
      gesture = 4;
      gestureUnit = buffer.lineRange(at.line);
      if (extend) buffer.select(buffer.anchor, gestureUnit.end);
      else buffer.select(gestureUnit.start, gestureUnit.end);
    } else if (e.clickCount == 2) {
      gesture = 2;
      gestureUnit = buffer.wordRangeAt(at);
      buffer.select(gestureUnit.start, gestureUnit.end);
    } else if (e.clickCount >= 3) {
      gesture = 3;
      gestureUnit = buffer.lineRange(at.line);
      buffer.select(gestureUnit.start, gestureUnit.end);
    } else {
      gesture = 1;
      buffer.moveCaret(at, extend);
      // Read after moveCaret, so a drag that follows a Shift-press goes on from the anchor of the
      // extended selection, not from the pressed point.
      dragAnchor = buffer.anchor;
    }
    redraw = 1;
    caretMoved();
    return true;
  }
  if (e.type == kEventPointerDrag) {
    if (gesture >= 1 && gesture <= 4) {
      const float top = topBandHeight(), bottom = visibleHeight();
      // Dragging past an edge scrolls by the overshoot, up to 16 units per event: 5 units below
      // the bottom scroll 5, and 40 scroll 16. It advances with drag events, so a pointer held
      // still doesn't scroll.
      if (e.y < top) textScrollY -= std::min(top - e.y, 16.0f);
      else if (e.y > bottom) textScrollY += std::min(e.y - bottom, 16.0f);
      clampScroll();
      // The height is clamped into the visible text, after scrolling, so the selection ends on a
      // line that is on screen now.
      const TextPos at = positionAt(e.x, std::clamp(e.y, top, bottom - 1));
      if (gesture == 1) {
        buffer.select(dragAnchor, at);
      } else {
        const TextRange unit = gesture == 2 ? buffer.wordRangeAt(at) : buffer.lineRange(at.line);
        if (unit.start < gestureUnit.start) buffer.select(gestureUnit.end, unit.start);
        else buffer.select(gestureUnit.start, std::max(unit.end, gestureUnit.end));
      }
      scrollCaretIntoView();
      redraw = 1;
      caretMoved();
      return true;
    }
    if (gesture == 5) {
      const float dx = e.x - pressX, dy = e.y - pressY;
      // The finger must travel more than 10 units from the press, compared as squares: 6 across
      // and 8 down give exactly 100 and still count as a tap. The pan starts with the step since
      // the last event, so the text doesn't jump by the distance already covered.
      if (dx * dx + dy * dy > 100) {
        gesture = 6;
        scrollBy(panEvent(e, e.x - gestureLastX, e.y - gestureLastY, 1));
      }
    } else if (gesture == 6) {
      scrollBy(panEvent(e, e.x - gestureLastX, e.y - gestureLastY, 2));
    }
    gestureLastX = e.x;
    gestureLastY = e.y;
    return gesture != 0;
  }
  if (e.type == kEventPointerUp) {
    const uint8_t was = gesture;
    if (was == 5) {
      // A tap acts at the point where the finger went down, so the small drift allowed before a
      // pan doesn't shift the caret. A second tap selects the word.
      const TextPos at = positionAt(pressX, pressY);
      if (clickCount == 2) buffer.selectWord(at);
      else buffer.moveCaret(at, false);
      scrollCaretIntoView();
      redraw = 1;
      caretMoved();
    } else if (was == 6) {
      // Any movement that arrives with the release is scrolled first; the end phase must come
      // last.
      if (e.x != gestureLastX || e.y != gestureLastY) scrollBy(panEvent(e, e.x - gestureLastX, e.y - gestureLastY, 2));
      scrollBy(panEvent(e, 0, 0, 3));
    }
    gesture = 0;
    return was != 0;
  }
  if (e.type == kEventPointerCancel) {
    // A pan still gets its end phase when the system cancels the touch. A pending tap is dropped
    // without moving the caret.
    if (gesture == 6) scrollBy(panEvent(e, 0, 0, 3));
    gesture = 0;
    return true;
  }
  return false;
}

// Returns true when the key is used up and false to let onInput pass it on. The guards run in
// order: the symbols panel takes every key, the pickers come next unless text is being composed,
// and keys during composition are left alone.
bool CodeView::onKey(const KLUEvent& e) {
  if (symbolsPanel.open) return symbolsPanelKey(e);
  if (!buffer.composing && (tilePickerKey(e) || colourPickerKey(e))) return true;
  if (buffer.composing) return false;
  // With an element focused, Return and Space are left for the base view and don't edit the text.
  if (focusId && (e.keyCode == kKeyReturn || e.keyCode == kKeySpace)) return false;
  if (e.keyCode < kKeyCharacter || e.keyCode > kKeyPageDown) return false;
  const bool shift = e.modifiers & kModShift, alt = e.modifiers & kModAlt, primary = e.modifiers & kModPrimary,
             secondary = e.modifiers & kModControl;
  const bool editable = !readOnly;
  auto edited = [&](bool typed) {
    afterEdit(typed);
    return true;
  };
  // Takes a caret method of the buffer and hands it Shift as its argument, so each movement key
  // extends the selection in the same way.
  auto moved = [&](void (TextBuffer::*move)(bool)) {
    (buffer.*move)(shift);
    afterCaretMove();
    return true;
  };
  auto paging = [&](bool up) {
    // A page is one line less than fits, so one line of context remains: with room for 23 lines it
    // moves 22. When fewer than three fit it moves a single line. The scroll matches the caret's
    // step, so the caret keeps its height on screen until clampScroll limits it.
    const int n = int((height - topBandHeight()) / lineHeight());
    const int count = n < 3 ? 1 : n - 1;
    if (up) buffer.moveUp(shift, count);
    else buffer.moveDown(shift, count);
    textScrollY += float(up ? -count : count) * lineHeight();
    clampScroll();
    afterCaretMove();
    return true;
  };
  // An open list takes the keys that choose from it; the others move and edit as ever.
  if (!completions.empty() && !primary) {
    switch (e.keyCode) {
      case kKeyUp:
        if (selectedCompletion > 0) --selectedCompletion;
        relayout = redraw = 1;
        return true;
      case kKeyDown:
        if (selectedCompletion + 1 < completions.size()) ++selectedCompletion;
        relayout = redraw = 1;
        return true;
      case kKeyBackspace:
        // In a read-only view the editing keys still return true, which swallows them without
        // changing the text.
        if (!editable) return true;
        if (alt) buffer.deleteWordBackward();
        else buffer.backspace();
        return edited(true);
      case kKeyEscape: closeCompletions(); return true;
      case kKeyReturn:
        // With the list open, Alt+Return is used up even if no picker opens. Without a list it
        // falls through to a plain new line instead.
        if (alt) return editAction(15), true;
        return acceptCompletion(selectedCompletion), true;
      case kKeyTab: return acceptCompletion(selectedCompletion), true;
      default: break;
    }
  }
  if (e.keyCode == kKeyCharacter) {
    // Plain characters are refused here because typed text arrives through insertText; handling
    // them as keys too would enter them twice.
    if (!primary) return false;
    // Letters are folded to upper case so that Shift or Caps Lock doesn't hide a shortcut: 'z' and
    // 'Z' both reach case 'Z', where the Shift modifier alone decides between undo and redo.
    const int c = e.character >= 'a' && e.character <= 'z' ? e.character - 'a' + 'A' : e.character;
    switch (c) {
      case 'A': buffer.selectAll(); afterCaretMove(); return true;
      case 'F': return editAction(alt ? 5 : 4);
      // The key is used up even with the find bar closed; then it just runs the caret's follow-up
      // work.
      case 'G': find.barOpen ? (shift ? find.previous(buffer) : find.next(buffer)) : void(); afterCaretMove(); return true;
      case 'J': return shift || alt ? false : (editAction(13), true);
      case 'O': return shift && !alt ? (editAction(12), true) : false;
      case 'Y': return shift ? false : (editAction(1), true);
      case 'Z': return editAction(shift ? 1 : 0), true;
      case ']': return editable ? editAction(9) : true;
      case '[': return editable ? editAction(10) : true;
      case '/': return editable ? editAction(8) : true;
      default: return false;
    }
  }
  switch (e.keyCode) {
    case kKeyLeft:
      return moved(primary ? &TextBuffer::moveLineStart : alt ? &TextBuffer::moveWordLeft : &TextBuffer::moveLeft);
    case kKeyRight:
      return moved(primary ? &TextBuffer::moveLineEnd : alt ? &TextBuffer::moveWordRight : &TextBuffer::moveRight);
    case kKeyUp:
      if (primary) return moved(&TextBuffer::moveDocumentStart);
      buffer.moveUp(shift, 1);
      afterCaretMove();
      return true;
    case kKeyDown:
      if (primary) return moved(&TextBuffer::moveDocumentEnd);
      buffer.moveDown(shift, 1);
      afterCaretMove();
      return true;
    case kKeyBackspace:
      if (!editable) return true;
      // A selection takes precedence over the modifiers: whichever are held, Backspace removes
      // just the selected text.
      if (buffer.hasSelection()) buffer.deleteSelection();
      else if (primary) buffer.deleteToLineStart();
      else if (alt) buffer.deleteWordBackward();
      else buffer.backspace();
      // Counts as typing if the completion list is open. That happens here with the primary
      // modifier held, since the block above handles the other Backspaces while the list is open.
      return edited(!completions.empty());
    // Each press undoes one layer: the completion list, the parameter card, the find bar, then the
    // selection. With nothing left it returns false, so the key is free for others.
    case kKeyEscape:
      if (!completions.empty()) return closeCompletions(), true;
      if (parameterCardVisible()) {
        parameterCardDismissed = true;
        // Records which call's card was dismissed by its opening parenthesis, so the dismissal can
        // be told apart from one for another call.
        dismissedCallParen = parameterContext.openParen;
        relayout = redraw = 1;
        return true;
      }
      if (find.barOpen) {
        find.close();
        relayout = redraw = 1;
        return true;
      }
      if (buffer.hasSelection()) {
        buffer.moveCaret(buffer.caret, false);
        afterCaretMove();
        return true;
      }
      return false;
    case kKeyReturn:
      if (primary || secondary) return false;
      if (alt && editAction(15)) return true;
      if (!editable) return true;
      buffer.insertNewline();
      return edited(false);
    case kKeyTab:
      if (primary || secondary || alt) return false;
      if (!editable) return true;
      if (shift) buffer.outdent();
      else buffer.insertTab();
      return edited(false);
    case kKeySpace:
      // Control+Space asks for completions, and adding Shift asks for the parameters. Both are
      // used up whether or not there is anything to show.
      if (shift && (primary || secondary)) return editAction(14), true;
      if (secondary && !shift) return editAction(11), true;
      return false;
    case kKeyHome: return moved(primary ? &TextBuffer::moveDocumentStart : &TextBuffer::moveLineStart);
    case kKeyEnd: return moved(primary ? &TextBuffer::moveDocumentEnd : &TextBuffer::moveLineEnd);
    case kKeyDelete:
      if (!editable) return true;
      if (alt) buffer.deleteWordForward();
      else buffer.deleteForward();
      return edited(false);
    case kKeyPageUp: return paging(true);
    case kKeyPageDown: return paging(false);
    default: return false;
  }
}

// Text input.

const KLUTextState* CodeView::textInputState() {
  KLUTextState s{};
  s.focused = focused;
  if (symbolsPanel.open) {
    const Rect f = symbolQueryRect();
    // While the symbols panel is open it stands in for the document: the caret sits after the
    // measured query, 10 units in from the field's left edge.
    s.caretX = f.left + 10 + measureSpan(uiFont(3, touch), symbolsPanel.query);
    s.caretY = f.top + 4;
    s.caretWidth = 2;
    s.caretHeight = f.height() - 8;
    s.selectionStart = utf16Length(symbolsPanel.query);
  } else {
    const TextPos start = buffer.selectionStart(), end = buffer.selectionEnd();
    s.selectionStart = buffer.lines.utf16Offset(start);
    s.selectionLength = buffer.lines.utf16Offset(end) - s.selectionStart;
    Rect r = caretRect();
    if (buffer.composing) {
      s.composing = 1;
      s.compositionStart = buffer.lines.utf16Offset(buffer.markedRange.start);
      s.compositionLength = buffer.lines.utf16Offset(buffer.markedRange.end) - s.compositionStart;
      const float x0 = columnX(buffer.markedRange.start);
      // A composition that runs over several lines is reported by its start on the first line. The
      // width is at least 2, so an empty composition still gives a usable rectangle.
      const float x1 = buffer.markedRange.end.line == buffer.markedRange.start.line ? columnX(buffer.markedRange.end) : x0;
      r = Rect{x0, lineY(buffer.markedRange.start.line), std::max(x1, x0 + 2), lineY(buffer.markedRange.start.line) + lineHeight()};
    }
    s.caretX = r.left;
    s.caretY = r.top;
    s.caretWidth = r.width();
    s.caretHeight = r.height();
  }
  // The old count is copied in before the comparison, so the count itself never registers as a
  // difference. It rises by one when some other field has changed, and readers can compare counts
  // instead of fields.
  s.changeCount = textState.changeCount;
  if (std::memcmp(&s, &textState, sizeof s) != 0) {
    s.changeCount = textState.changeCount + 1;
    textState = s;
  }
  return &textState;
}

void CodeView::insertText(const char* utf8, unsigned length) { commitText(std::string_view(utf8, length)); }

void CodeView::setMarkedText(const char* utf8, unsigned length, int start, int end) {
  if (symbolsPanel.open) {
    symbolsPanel.composition.assign(utf8, length);
    relayout = redraw = 1;
    return;
  }
  // Checked after the panel, because a read-only document can still be searched for symbols.
  if (readOnly) return;
  closeCompletions();
  // The range comes as start and end but is passed on as start and length: 2 and 5 become 2 and 3.
  // A negative start becomes 0, and an end before the start gives length 0.
  buffer.setMarkedText(std::string_view(utf8, length), uint32_t(std::max(start, 0)), uint32_t(std::max(end - start, 0)));
  afterEdit(false);
}

void CodeView::unmarkText() {
  if (symbolsPanel.open) {
    // Ending the composition in the panel commits it to the query. It is passed as a copy, so the
    // text stays intact if the panel's composition is cleared on the way.
    typeIntoSymbolsQuery(std::string(symbolsPanel.composition));
    return;
  }
  if (!buffer.composing) return;
  buffer.unmarkText();
  afterEdit(false);
}

void CodeView::setSelection(unsigned start, unsigned end) {
  if (symbolsPanel.open) return;
  const TextPos a = buffer.lines.positionAtUtf16Offset(int32_t(start));
  // An end before the start is raised to the start, giving an empty selection there.
  const TextPos b = buffer.lines.positionAtUtf16Offset(int32_t(std::max(start, end)));
  // A selection inside the composed text just moves within it and keeps the composition going. One
  // that reaches outside ends the composition first.
  if (buffer.composing && buffer.markedRange.start <= a && b <= buffer.markedRange.end) {
    buffer.select(a, b);
    caretMoved();
    return;
  }
  if (buffer.composing) buffer.unmarkText();
  buffer.select(a, b);
  closeCompletions();
  afterEdit(false);
}

unsigned CodeView::textInRange(int start, int length, char* out, unsigned size) {
  // Finds the document's length by clamping a position beyond the last line back to the end of the
  // text.
  const int32_t total = buffer.lines.utf16Offset(buffer.lines.clampPosition({buffer.lines.lineCount(), 1 << 30}));
  const int32_t from = std::clamp(start, 0, total);
  // A negative length means up to the end of the document. The sum is made in 64 bits, so a huge
  // length is cut to the total instead of overflowing.
  const int32_t to = length < 0 ? total : int32_t(std::min<int64_t>(int64_t(from) + length, total));
  TextRange range{buffer.lines.positionAtUtf16Offset(from), buffer.lines.positionAtUtf16Offset(to)};
  const std::string text = buffer.lines.textInRange(range);
  if (!out || size == 0) return 0;
  // Cuts at size bytes, then steps back so no UTF-8 character is split. For two ASCII letters and
  // a three-byte character with room for 4, n falls from 4 to 2. The output gets no closing zero;
  // the returned byte count marks its end.
  size_t n = std::min<size_t>(text.size(), size);
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  return unsigned(n);
}

void CodeView::beginFindInput(bool replacement) {
  refreshMetrics();
  clampScroll();
  redraw = 1;
  // Notes which field the system's text belongs to: 1 for the replacement, 0 for the query and -1
  // for neither. The two text callbacks below go by it.
  textInputTarget = replacement ? 1 : 0;
  const Rect r = findFieldRect(*this, replacement);
  beginTextInput(&r, replacement ? find.replacement.c_str() : find.query.c_str(),
                 codeText(replacement ? "Replace" : "Find"), 0, false);
}

void CodeView::onTextInput(const char* text, int how) {
  const int target = textInputTarget;
  // The target is cleared before anything else, so change reports that come after the end are
  // ignored. A how of 2 leaves without applying the text, and 0 also runs the field's action:
  // replace, or find the next match.
  textInputTarget = -1;
  if (how == 2 || target < 0) {
    redraw = 1;
    return;
  }
  if (target == 1) {
    find.replacement = text;
    if (how == 0) find.replaceCurrent(buffer);
  } else {
    find.setQuery(buffer, text);
    scrollCaretIntoView();
    caretBlinkStart = now;
    relayout = redraw = 1;
    if (how == 0) find.next(buffer);
  }
  afterEdit(false);
}

// Applies text while it is still being entered. A new query searches at once, while a replacement
// is just stored and touches the document when a replace is run.
void CodeView::onTextInputChanged(const char* text, unsigned length) {
  if (textInputTarget == 1) {
    find.replacement.assign(text, length);
    return;
  }
  if (textInputTarget != 0) return;
  find.setQuery(buffer, std::string_view(text, length));
  scrollCaretIntoView();
  caretBlinkStart = now;
  relayout = redraw = 1;
}

// Actions and commands.

bool CodeView::onAction(const Element& e, int how) {
  // Carries out the command of a pressed or adjusted element. Cases that break share the closing
  // steps, which bring the caret into view and lay out again; those that return have done what
  // they need themselves.
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  switch (e.command) {
    case 1: beginFindInput(false); break;
    case 2: beginFindInput(true); break;
    case 3: find.toggleMatchCase(buffer); break;
    case 4: find.toggleWholeWords(buffer); break;
    case 5: find.previous(buffer); break;
    case 6: find.next(buffer); break;
    case 7: find.close(); break;
    case 8: find.replaceCurrent(buffer); afterEdit(false); return true;
    case 9: find.replaceAll(buffer); afterEdit(false); return true;
    case 10: return acceptCompletion(size_t(e.tag));
    case 11:
      for (const Problem& p : problems)
        if (p.isError && p.start.line == e.tag) dismissedMessages.push_back(uint64_t(uint32_t(e.tag)) << 16 | uint16_t(p.code));
      updateMessageGaps();
      break;
    case 12: {
      // The page is fetched before the list closes, and the list stays open when there is none.
      const std::string page = completionReference();
      if (page.empty()) return false;
      closeCompletions();
      postRequest(kRequestHelpPage, page.c_str(), "");
      return true;
    }
    case 13: closeSymbolsPanel(); return true;
    case 14: case 25: case 32: return true;
    case 15: return chooseSymbol(size_t(e.tag));
    // With a mouse a press here does nothing more; by touch it opens the link, as command 17 does.
    case 16:
      if (!touch) return true;
      [[fallthrough]];
    case 17: return openParameterLink();
    case 22: return toggleSoundPreview(size_t(e.tag));
    case 23: return openSelectedInEditor();
    case 29: return useSuggestion();
    case 30: return requestNewAsset();
    case 18: {
      // The tag is an index into the current touch keys, so it is checked against their count
      // before use.
      if (e.tag < 0 || uint32_t(e.tag) >= count) return false;
      const TouchKey& key = keys[e.tag];
      if (key.kind == kKeyCut || key.kind == kKeyCopy || key.kind == kKeyPaste) {
        postRequest(kRequestCommand, key.kind == kKeyCut ? "edit.cut" : key.kind == kKeyCopy ? "edit.copy" : "edit.paste", "");
        return true;
      }
      pressTouchKey(key);
      relayout = redraw = 1;
      return true;
    }
    case 19:
      // Bits 32 and 64 of how step the caret a line down or up, extending the selection when
      // select mode is on.
      if (how & 32) buffer.moveDown(selectModeOn(), 1);
      else if (how & 64) buffer.moveUp(selectModeOn(), 1);
      closeCompletions();
      break;
    case 20: {
      const auto& entries = definitionTable.definitions();
      if (e.tag >= 0 && size_t(e.tag) < entries.size()) goToLine(entries[size_t(e.tag)].line, 0);
      return true;
    }
    case 21: openSymbolsPanel(""); return true;
    case 24: return openTileChip(e.tag);
    case 26: return openTilePictureInEditor();
    // The tag packs two numbers, one in the low 16 bits and one above them. Passing the pair twice
    // makes the cell both start and end of the selection: 0x20005 gives 5 and 2 for each.
    case 27: return selectTileCells(e.tag & 0xFFFF, e.tag >> 16, e.tag & 0xFFFF, e.tag >> 16);
    case 28: closeTilePicker(true); return true;
    case 31: return openColourChip(e.tag >> 16, e.tag & 0xFFFF);
    case 33: return pickPaletteSwatch(e.tag);
    case 34: return pickProjectSwatch(e.tag);
    case 35:
      if (how & 0x20) setColourOpacity(colourPicker.alpha + 0.1f);
      else if (how & 0x40) setColourOpacity(colourPicker.alpha - 0.1f);
      return true;
    case 36: closeColourPicker(true); return true;
    case 37: return requestCustomColour();
    default: return false;
  }
  clampScroll();
  scrollCaretIntoView();
  relayout = redraw = 1;
  caretMoved();
  return true;
}

// Answers 1 for available, 0 for unavailable and -1 for a command not known here. The reason is
// written only with a 0, so callers must not read it otherwise.
int CodeView::commandState(const char* command, const char** reason) {
  auto answer = [&](bool on, const char* why) {
    if (!on && reason) *reason = codeText(why);
    return on ? 1 : 0;
  };
  const std::string_view c = command ? command : "";
  if (c == "edit.undo") return answer(!buffer.history.undoStack.empty(), "Nothing to undo");
  if (c == "edit.redo") return answer(!buffer.history.redoStack.empty(), "Nothing to redo");
  if (c == "edit.cut" || c == "edit.copy" || c == "edit.delete") return answer(buffer.hasSelection(), "Nothing is selected");
  if (c == "edit.jump-to-symbol" || c == "edit.show-completions" || c == "edit.show-parameters" || c == "edit.show-picker")
    return 1;
  if (c == "edit.jump-to-definition")
    return answer(!nameAtColumn(buffer.lines.lines()[size_t(buffer.caret.line)], buffer.caret.column).name.empty(),
                  "No name at the caret");
  return -1;
}

// Runs an edit command by number, for the shortcuts in onKey among others. The result isn't
// uniform: undo, redo and delete return false when nothing changed, while comment, indent and
// outdent return true even in a read-only view.
bool CodeView::editAction(int action) {
  refreshMetrics();
  const bool editable = !readOnly;
  switch (action) {
    case 0:
      if (!editable || !buffer.undo()) return false;
      afterEdit(false);
      return true;
    case 1:
      if (!editable || !buffer.redo()) return false;
      afterEdit(false);
      return true;
    case 2:
      if (!editable || !buffer.hasSelection()) return false;
      buffer.deleteSelection();
      afterEdit(false);
      return true;
    case 3: buffer.selectAll(); afterEdit(false); return true;
    case 4:
    case 5:
      // The bar opens before input starts, because beginFindInput reads the query and asks for the
      // field's rectangle.
      find.open(buffer, action == 5);
      beginFindInput(false);
      afterEdit(false);
      return true;
    case 6: find.next(buffer); afterEdit(false); return true;
    case 7: find.previous(buffer); afterEdit(false); return true;
    case 8:
      if (editable) buffer.toggleLineComment();
      afterEdit(false);
      return true;
    case 9:
      if (editable) buffer.insertTab();
      afterEdit(false);
      return true;
    case 10:
      if (editable) buffer.outdent();
      afterEdit(false);
      return true;
    case 11:
      updateParameterCard(true);
      updateCompletions();
      relayout = redraw = 1;
      return !completions.empty();
    case 12: {
      std::string query = buffer.selectedText();
      const size_t lf = query.find('\n');
      // The selection seeds the search if it is at most 80 bytes on one line. A single line break
      // at the very end is allowed, as in "name\n", and is trimmed below with the blanks. A
      // selection of blanks alone gives an empty query.
      if (query.size() > 80 || (lf != std::string::npos && lf + 1 != query.size())) query.clear();
      size_t a = query.find_first_not_of(" \t\n"), b = query.find_last_not_of(" \t\n");
      query = a == std::string::npos ? std::string() : query.substr(a, b - a + 1);
      openSymbolsPanel(query);
      return true;
    }
    case 13: return jumpToDefinitionAt(buffer.caret);
    case 14:
      showParameters();
      return parameterCardVisible();
    case 15: return showPicker();
    default:
      return false;
  }
}

void CodeView::setKeyboardShown(bool shown) {
  if (shown == keyboardVisible) return;
  keyboardVisible = shown;
  relayout = redraw = 1;
}

void CodeView::onMenuCommand(int value) {
  // Holds the key's index plus one, with 0 for no open menu, and is cleared at once so a choice
  // counts a single time. The value also counts from one: pending 3 with value 2 presses the
  // second alternate of keys[2].
  const uint32_t pending = pendingKeyMenu;
  pendingKeyMenu = 0;
  uint32_t count = 0;
  const TouchKey* keys = touchKeys(&count);
  if (pending == 0 || value <= 0 || pending - 1 >= count) return;
  const TouchKey& key = keys[pending - 1];
  if (uint32_t(value) > key.alternateCount) return;
  pressTouchKey(key.alternates[value - 1]);
  relayout = redraw = 1;
}

void CodeView::onInsetsChanged(const Insets*, int) {
  relayout = redraw = 1;
  // Tray section 1 shows find, so choosing it opens the bar. findFromTray records that the tray
  // did so; leaving the section then closes that bar but not one the person had opened before.
  if (trayShown() && insets.selectedSection == 1) {
    if (find.barOpen) {
      outlineScroll = 0;
      return;
    }
    find.open(buffer, true);
    findFromTray = true;
  } else if (findFromTray && insets.hasTray) {
    // Forgets the field being edited before the bar closes, so late text from the system isn't
    // applied to it.
    textInputTarget = -1;
    find.close();
    findFromTray = false;
  }
  if (!(trayShown() && insets.selectedSection == 2)) outlineScroll = 0;
  // Without this, hiding the tray in the middle of a trackpad drag would leave later drags being
  // offered to the tray.
  if (!trayShown()) trackpadDragging = false;
}


}  // namespace klu::code
