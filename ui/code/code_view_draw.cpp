// The code view's draw pass: text and gutter in retained chunks of 32 lines
// keyed by what they show, so typing redraws one chunk and scrolling none;
// background bands, overlays and the caret drawn anew each frame; then the
// tray, the find bar, the popups and cards, and the Jump to Symbol panel.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"
#include "ui/view/hash_bytes.h"

namespace klu::code {

namespace {

constexpr int kChunkLines = 32;

constexpr int kLayerBackground = 1;
constexpr int kLayerOverlays = 2;
constexpr int kLayerFindBar = 3;
constexpr int kLayerCaret = 4;
constexpr int kLayerPopups = 5;
constexpr int kLayerSymbols = 6;
constexpr int kLayerHint = 8;
constexpr int kLayerTray = 9;
constexpr int kLayerTilePicker = 10;
constexpr int kLayerColourPicker = 11;
// Chunk layers add n % 64 to these bases, giving 0x1000 to 0x103F for text and 0x2000 to 0x203F
// for the gutter, clear of the small ids above.
constexpr int kLayerText = 0x1000;
constexpr int kLayerGutter = 0x2000;

// Takes the running hash first, as hashValue does, so both can be chained in one key. It mixes in
// the bytes without their length.
uint64_t hashBytes(uint64_t h, std::string_view s) { return fnv1a64(s, h); }

uint32_t blendColours(uint32_t over, uint32_t under) { return blendOver(over, under); }

struct Range {
  int32_t start, end;
};

}  // namespace

// Paints one frame. State is settled first, since metrics, chips, pickers, the pending reveal, the
// script check and the find matches all feed the chunk keys and positions used further down.
void CodeView::draw(double time) {
  refreshMetrics();
  // Time is not allowed to run backwards, so the blink and the edit delay below can't see a
  // negative step.
  now = std::max(now, time);
  stepPreviews();
  refreshInlineChips();
  // A picker remembers the caret it was last matched to and is matched again only when the caret
  // has moved since.
  if (tilePicker.open && buffer.caret != tilePicker.caret) syncTilePicker();
  if (colourPicker.open && buffer.caret != colourPicker.syncedCaret) syncColourPicker();
  applyPendingReveal();
  // Acts only on the frame where focus changes. Losing it ends a composition and closes whatever
  // hangs on the caret; gaining it restarts the blink so the caret shows at once.
  if (wasFocused && !focused) {
    if (buffer.composing) buffer.unmarkText();
    closeTilePicker(true);
    closeColourPicker(true);
    closeCompletions();
  } else if (!wasFocused && focused) {
    caretBlinkStart = now;
  }
  wasFocused = focused;
  // A changed revision is checked only once 0.5 s have passed since the last edit, so steady
  // typing doesn't check on each key. A set hiddenAtCaret skips that wait as soon as the
  // completion list is empty.
  if ((buffer.revision != checkedRevision && now >= lastEditTime + 0.5) || (hiddenAtCaret && completions.empty()))
    checkScript();
  // Must come before the chunk keys, which hash the match positions.
  if (find.barOpen) find.refresh(buffer);
  chunksRedrawn = 0;
  const CodeTheme& t = codeTheme();
  background = t.background;

  const float top = topBandHeight(), bottom = visibleHeight();
  const int lineCount = buffer.lines.lineCount();
  // Taking kTopPadding off turns the scroll offset into a layout y. While the padding itself is in
  // view the result would be negative, so it is held at 0, the top of the first line.
  const int first = buffer.layout.lineAtY(std::max(0.0f, textScrollY - kTopPadding), lineCount);
  const int last = buffer.layout.lineAtY(std::max(0.0f, textScrollY - kTopPadding + textAreaHeight()), lineCount);
  const Rect textClip{kGutterWidth, top, width, bottom};
  const Rect areaClip{0, top, width, bottom};
  const Rect gutterClip{0, top, kGutterWidth, bottom};

  drawBackground(frameLayer(kLayerBackground, 0, &areaClip), first, last);
  for (int n = first / kChunkLines; n <= last / kChunkLines; ++n) {
    bool changed = false;
    // Chunk 64 takes over the layer of chunk 0. The chunk number is part of the key, so the layer
    // is recorded again instead of showing the old lines; two chunks would clash only if more than
    // 64 were in view.
    const int id = kLayerText + n % 64;
    CommandBuffer* list = layer(id, textChunkKey(n), 0, &textClip, &changed);
    if (changed) {
      drawTextChunk(n, list);
      ++chunksRedrawn;
    }
    // The chunk is recorded relative to its own top and without any scroll, and this offset puts
    // it in place. With 20-high lines and no gaps, chunk 1 starts at 640; scrolled by 600 it sits
    // 40 + kTopPadding below the top band.
    setLayerOffset(id, kTextLeft - textScrollX, buffer.layout.lineTop(n * kChunkLines) + top + kTopPadding - textScrollY);
  }
  CommandBuffer* overlays = frameLayer(kLayerOverlays, 0, &textClip);
  drawOverlays(overlays, first, last);
  drawTileChips(*overlays, first, last);
  drawColourChips(*overlays, first, last);
  for (int n = first / kChunkLines; n <= last / kChunkLines; ++n) {
    bool changed = false;
    const int id = kLayerGutter + n % 64;
    CommandBuffer* list = layer(id, gutterChunkKey(n), 0, &gutterClip, &changed);
    if (changed) drawGutterChunk(n, list);
    // The zero x offset keeps the line numbers still while the text scrolls sideways.
    setLayerOffset(id, 0, buffer.layout.lineTop(n * kChunkLines) + top + kTopPadding - textScrollY);
  }
  // The gutter chunk fills its own background over the band from drawBackground, so the hint is
  // tinted again here, with a 2-wide bar at the left edge. The lineCount test drops a hint whose
  // line no longer exists.
  if (hintLine >= first && hintLine <= last && hintLine < lineCount) {
    CommandBuffer* list = frameLayer(kLayerHint, 0, &gutterClip);
    const float y = lineY(hintLine);
    list->rect(0, y, kGutterWidth, y + lineHeight(), 0, this->theme[kAccentTint]);
    list->rect(0, y, 2, y + lineHeight(), 0, this->theme[kAccent]);
  }
  if (trayShown()) {
    const Rect trayClip{0, trayContentTop(), width, height};
    // The tray is recorded again only when this key changes. Anything new that drawTray shows has
    // to be mixed in here too, or the tray keeps its old picture.
    uint64_t key = fnv1a64("tray");
    for (float v : {width, height, trayContentTop(), outlineScroll}) key = hashValue(key, v);
    key = hashValue(key, insets.selectedSection);
    key = hashValue(key, selectModeOn());
    key = hashBytes(key, caretStatusText(false));
    key = hashValue(key, buffer.history.undoStack.empty());
    key = hashValue(key, buffer.history.redoStack.empty());
    key = hashValue(key, buffer.hasSelection());
    for (const Definition& e : definitionTable.definitions()) {
      key = hashBytes(key, e.name);
      key = hashValue(key, e.line);
    }
    key = hashValue(key, stateKey(kGroupTray));
    key = hashValue(key, trackpadDragging);
    key = hashValue(key, this->theme);
    bool changed = false;
    CommandBuffer* list = layer(kLayerTray, key, 0, &trayClip, &changed);
    if (changed) drawTray(list);
  }
  if (find.barOpen) {
    uint64_t key = fnv1a64("find");
    key = hashBytes(key, find.query);
    key = hashBytes(key, find.replacement);
    for (int v : {int(find.matchCase), int(find.wholeWords), int(find.replaceShown), find.current, int(find.matches.size())})
      key = hashValue(key, v);
    key = hashValue(key, width);
    // The bar moves with the tray while docked, so its y is part of the key as well as its
    // contents.
    key = hashValue(key, findBarDockedY());
    key = hashValue(key, stateKey(kGroupFind));
    key = hashValue(key, this->theme);
    bool changed = false;
    CommandBuffer* list = layer(kLayerFindBar, key, 0, nullptr, &changed);
    if (changed) drawFindBar(list);
  }
  drawCaret(frameLayer(kLayerCaret, 0, &textClip));
  // The popup layer is recorded afresh on each frame in which one of its cards may show, so those
  // cards need no key.
  const bool problemCard = assetProblemAtCaret() >= 0;
  if (!completions.empty() || parameterCardVisible() || readOnly || assetCard.shown || problemCard) {
    CommandBuffer* list = frameLayer(kLayerPopups, 0, nullptr);
    drawParameterCard(*list);
    drawCompletions(list);
    drawAssetCard(*list);
    drawProblemCard(*list);
    if (readOnly) drawReadOnlyNote(list);
  }
  if (tilePicker.open) drawTilePicker(*frameLayer(kLayerTilePicker, 0, nullptr));
  if (colourPicker.open) drawColourPicker(*frameLayer(kLayerColourPicker, 0, nullptr));
  if (symbolsPanel.open) drawSymbolsPanel(frameLayer(kLayerSymbols, 0, nullptr));
}

// Hashes what drawTextChunk reads for chunk n; an input missing here would leave old text on
// screen. Positions go in relative to the chunk's first line, so a message gap opening higher up
// moves the chunk through its layer offset without a redraw.
uint64_t CodeView::textChunkKey(int n) const {
  const CodeTheme& t = codeTheme();
  const LineLayout& L = buffer.layout;
  uint64_t h = hashValue(kFnv1aOffsetBasis, n);
  h = hashValue(h, t.id);
  for (float v : {L.advance, L.fontSize, L.lineHeight, L.ascent}) h = hashValue(h, v);
  const int first = n * kChunkLines, end = std::min(first + kChunkLines, buffer.lines.lineCount());
  const float firstTop = L.lineTop(first);
  for (int i = first; i < end; ++i) {
    const std::string& line = buffer.lines.lines()[size_t(i)];
    // The length goes in before the bytes, so that moving a character across a line break, as from
    // "ab", "c" to "a", "bc", still changes the key.
    h = hashValue(h, line.size());
    h = hashBytes(h, line);
    // Highlights may cover fewer lines than the buffer holds. Such a line adds no spans here, and
    // its key changes once they arrive.
    if (size_t(i) < buffer.highlights.size())
      for (const HighlightSpan& s : buffer.highlights[size_t(i)].spans) {
        h = hashValue(h, s.kind);
        h = hashValue(h, s.start);
      }
    if (size_t(i) < L.lines.size())
      for (const InlineGap& g : L.lines[size_t(i)].gaps) {
        h = hashValue(h, g.column);
        h = hashValue(h, g.width);
      }
    if (i > first) h = hashValue(h, L.lineTop(i) - firstTop);
  }
  if (buffer.hasSelection()) {
    const TextPos a = buffer.selectionStart(), b = buffer.selectionEnd();
    // Only chunks that the selection touches depend on it. Both ends are hashed, so dragging one
    // end redraws each visible chunk in the selection, while the others keep their layers.
    if (a.line < end && b.line >= first) {
      h = hashValue(h, a.packed());
      h = hashValue(h, b.packed());
    }
  }
  // Warnings are left out because only an error changes the fill that drawTextChunk tests text
  // contrast against.
  for (const Problem& p : problems)
    if (p.isError && p.start.line >= first && p.start.line < end) h = hashValue(h, p.start.line);
  if (find.barOpen)
    for (const TextRange& m : find.matches)
      if (m.start.line >= first && m.start.line < end) {
        h = hashValue(h, m.start.packed());
        h = hashValue(h, m.end.packed());
      }
  return h;
}

// Hashes what the gutter shows for chunk n. The text of the lines is not part of it, so typing
// within a line leaves the numbers alone unless line tops, the caret line or the problems change.
uint64_t CodeView::gutterChunkKey(int n) const {
  const CodeTheme& t = codeTheme();
  const LineLayout& L = buffer.layout;
  const int first = n * kChunkLines, end = std::min(first + kChunkLines, buffer.lines.lineCount());
  uint64_t h = hashValue(kFnv1aOffsetBasis, n);
  h = hashValue(h, t.id);
  // The last chunk may hold fewer than 32 lines, so its end tells when numbers are added or
  // removed.
  h = hashValue(h, end);
  for (float v : {L.lineHeight, L.ascent, L.fontSize}) h = hashValue(h, v);
  const int caretLine = focused && buffer.caret.line >= first && buffer.caret.line < end ? buffer.caret.line : -1;
  h = hashValue(h, caretLine);
  const float firstTop = L.lineTop(first);
  for (int i = first + 1; i < end; ++i) h = hashValue(h, L.lineTop(i) - firstTop);
  // The differences above show the gap under each line but the last, whose gap still counts
  // because the gutter background reaches down through it.
  h = hashValue(h, L.blockHeight(end - 1));
  for (const Problem& p : problems)
    if (p.start.line >= first && p.start.line < end) {
      h = hashValue(h, p.start.line);
      h = hashValue(h, p.isError);
    }
  return h;
}

// Records the chunk's glyphs in three steps: the span loop joins neighbouring tokens of one colour
// into runs, paint() splits a run where matches or the selection need the plain text colour, and
// drawPart() splits again at tabs and chips.
void CodeView::drawTextChunk(int n, CommandBuffer* list) {
  const CodeTheme& t = codeTheme();
  const LineLayout& L = buffer.layout;
  const int first = n * kChunkLines, end = std::min(first + kChunkLines, buffer.lines.lineCount());
  const float chunkTop = L.lineTop(first);
  const TextPos selA = buffer.selectionStart(), selB = buffer.selectionEnd();
  const bool selection = buffer.hasSelection();
  for (int i = first; i < end; ++i) {
    const std::string& line = buffer.lines.lines()[size_t(i)];
    // A line without highlight data draws nothing at all until its spans exist.
    if (line.empty() || size_t(i) >= buffer.highlights.size()) continue;
    // Centres ascent plus descent within the line height. With height 20, ascent 12 and descent 4,
    // the baseline lies 2 + 12 = 14 below the line's top.
    const float baseline = (L.lineHeight - L.ascent - L.descent) / 2 + L.ascent + L.lineTop(i) - chunkTop;
    // A start of -1 means this line has no selection. Lines between the first and the last of a
    // selection are covered from column 0 to their full length.
    Range sel{-1, -1};
    if (selection && selA.line <= i && selB.line >= i)
      sel = {selA.line == i ? selA.column : 0, selB.line == i ? selB.column : int32_t(line.size())};
    // Only columns are kept, so a match is taken to end on the line where it starts.
    std::vector<Range> matches;
    if (find.barOpen)
      for (const TextRange& m : find.matches)
        if (m.start.line == i) matches.push_back({m.start.column, m.end.column});
    bool errorLine = false;
    for (const Problem& p : problems) errorLine = errorLine || (p.isError && p.start.line == i);
    const std::vector<InlineGap>* lineGaps = size_t(i) < L.lines.size() ? &L.lines[size_t(i)].gaps : nullptr;
    auto gapAt = [&](int32_t column) {
      return lineGaps && std::any_of(lineGaps->begin(), lineGaps->end(),
                                     [&](const InlineGap& g) { return g.column == column; });
    };
    // Works out the colour behind selected text, layered as drawBackground does it: background,
    // error band, selection. It serves the contrast test only and is not painted here.
    uint32_t fill = t.background;
    if (errorLine) fill = blendColours(t.problemLine, fill);
    fill = blendColours(t.selection, fill);

    auto paint = [&](int32_t a, int32_t e, uint32_t colour, bool comment) {
      // Matches are drawn in the plain text colour whatever the token. The selection joins them
      // only where the token colour has a contrast below 4.5 against the fill, so readable colours
      // stay.
      std::vector<Range> plain = matches;
      if (colour != t.text && sel.start >= 0 && sel.start < e && sel.end > a && contrastRatio(colour, fill) < 4.5f)
        plain.push_back(sel);
      auto drawPart = [&](int32_t from, int32_t to, uint32_t c) {
        // Runs break at tabs so the tab stops stay exact, and at inline gaps
        // so the text after a chip moves right of it.
        while (from < to) {
          // A gap at the starting column is let through, because the piece begins to the right of
          // that chip. Without this, stop would stay at from and the loop would not end.
          int32_t stop = from;
          while (stop < to && line[size_t(stop)] != '\t' && (stop == from || !gapAt(stop))) ++stop;
          if (stop > from) {
            // Each piece asks the layout for its own x, which already counts tabs and chips before
            // it. For "a", tab, "b", the "b" starts at its tab stop.
            const float x = L.xForPosition(buffer.lines, {i, from});
            list->textN(x, baseline, LineLayout::kCodeStyle + (comment ? t.commentStyle : 0), L.fontSize, 0,
                        line.data() + from, uint32_t(stop - from), c);
          }
          from = stop < to && line[size_t(stop)] == '\t' ? stop + 1 : stop;
        }
      };
      // Alternates between plain and coloured pieces. A keyword at 0 to 10 with a match at 3 to 6
      // is drawn as 0 to 3 coloured, 3 to 6 plain and 6 to 10 coloured.
      while (a < e) {
        if (colour == t.text) {
          drawPart(a, e, colour);
          return;
        }
        // Takes the farthest end among the ranges covering a, so nested ranges give one piece.
        // Ranges that merely overlap are picked up again on the next turn.
        int32_t inside = -1;
        for (const Range& r : plain)
          if (r.start <= a && r.end > a) inside = std::max(inside, r.end);
        if (inside > a) {
          const int32_t to = std::min(inside, e);
          drawPart(a, to, t.text);
          a = to;
          continue;
        }
        // A coloured piece stops where the next plain range starts. That start lies beyond a, so
        // each turn moves forward.
        int32_t next = e;
        for (const Range& r : plain)
          if (r.start > a) next = std::min(next, r.start);
        drawPart(a, next, colour);
        a = next;
      }
    };

    // A runStart of -1 means no run is open.
    int32_t runStart = -1, runEnd = 0;
    uint32_t runColour = 0;
    bool runComment = false;
    for (const HighlightSpan& s : buffer.highlights[size_t(i)].spans) {
      if (s.kind == TokenKind::Space) {
        // Plain spaces don't end a run: if the next token has the same style, runEnd jumps over
        // them and both go out in one call. A tab in the space closes the run.
        if (line.find('\t', size_t(s.start)) < size_t(s.end) && runStart >= 0) {
          paint(runStart, runEnd, runColour, runComment);
          runStart = -1;
        }
        continue;
      }
      const uint32_t colour = themeColour(t, unsigned(s.kind));
      // Kept apart from the colour, because a comment may use another font style even where its
      // colour equals its neighbour's.
      const bool comment = s.kind == TokenKind::Comment;
      if (runStart >= 0 && colour == runColour && comment == runComment) {
        runEnd = s.end;
        continue;
      }
      if (runStart >= 0) paint(runStart, runEnd, runColour, runComment);
      runStart = s.start;
      runEnd = s.end;
      runColour = colour;
      runComment = comment;
    }
    // The last run has no following token to close it. Spaces after it are not drawn.
    if (runStart >= 0) paint(runStart, runEnd, runColour, runComment);
  }
}

// Uses the same chunk-relative y as drawTextChunk, so equal layer offsets keep numbers and text on
// one baseline.
void CodeView::drawGutterChunk(int n, CommandBuffer* list) {
  const CodeTheme& t = codeTheme();
  const LineLayout& L = buffer.layout;
  const int first = n * kChunkLines, end = std::min(first + kChunkLines, buffer.lines.lineCount());
  const float chunkTop = L.lineTop(first);
  // Includes the message gap under the last line, so the background meets the top of the next
  // chunk.
  const float bottom = L.lineTop(end - 1) - chunkTop + L.lineHeight + L.blockHeight(end - 1);
  list->rect(0, n == 0 ? -kTopPadding : 0, kGutterWidth, bottom, 0, t.background);
  char number[16];
  for (int i = first; i < end; ++i) {
    const float top = L.lineTop(i) - chunkTop;
    const float baseline = (L.lineHeight - L.ascent - L.descent) / 2 + L.ascent + top;
    const int len = std::snprintf(number, sizeof number, "%d", i + 1);
    const uint32_t colour = focused && i == buffer.caret.line ? t.text : t.lineNumber;
    // Numbers are right-aligned, so 32 is their right edge and digits grow to the left.
    list->textN(32, baseline, LineLayout::kCodeStyle, L.fontSize, kDrawAlignRight, number, uint32_t(len), colour);
  }
  for (const Problem& p : problems) {
    // Lines are compared without clamping, so a problem whose line has since been deleted gets no
    // dot.
    if (p.start.line < first || p.start.line >= end) continue;
    const float cy = L.lineTop(p.start.line) - chunkTop + L.lineHeight / 2;
    list->rect(5, cy - 3, 11, cy + 3, 3, this->theme[kWarning + (p.isError ? 1 : 0)]);
  }
}

// Paints the bands in stacking order: current line, hint, errors, matches, then either the
// composition or the selection. Later bands lie over earlier ones, and the text layers follow in
// draw().
void CodeView::drawBackground(CommandBuffer* list, int first, int last) {
  const CodeTheme& t = codeTheme();
  const float lh = lineHeight();
  auto band = [&](int line, float x0, float x1, uint32_t colour, float radius, float inset) {
    const float y = lineY(line);
    list->rect(x0, y + inset, x1, y + lh - inset, radius, colour);
  };
  if (focused && !buffer.hasSelection() && buffer.caret.line >= first && buffer.caret.line <= last)
    band(buffer.caret.line, 0, width, t.currentLine, 0, 0);
  if (hintLine >= first && hintLine <= last) band(hintLine, 0, width, this->theme[kAccentTint], 0, 0);
  int lastError = -1;
  for (const Problem& p : problems) {
    // Problems can be older than the text, so the start is clamped before it is used as a line.
    // Comparing with lastError keeps a run of errors on one line from tinting it repeatedly.
    const TextPos s = buffer.lines.clampPosition(p.start);
    if (!p.isError || s.line == lastError || s.line < first || s.line > last) continue;
    lastError = s.line;
    const float y = lineY(s.line);
    // The band goes on through the gap under the line, so the message sits on the same tint as its
    // code.
    list->rect(0, y, width, y + lh + buffer.layout.blockHeight(s.line), 0, t.problemLine);
  }
  if (find.barOpen)
    for (size_t i = 0; i < find.matches.size(); ++i) {
      const TextRange& m = find.matches[i];
      if (m.start.line < first || m.start.line > last) continue;
      band(m.start.line, columnX(m.start), columnX(m.end), int(i) == find.current ? t.currentMatch : t.searchMatch, 2, 1);
    }
  // During a composition the marked selection replaces the ordinary one, hence the early return.
  if (buffer.composing) {
    const TextRange r = buffer.markedSelection();
    if (r.start.line >= first && r.start.line <= last)
      band(r.start.line, columnX(r.start), columnX(r.end), this->theme[kAccentTint], 2, 1);
    return;
  }
  if (!buffer.hasSelection()) return;
  const TextPos a = buffer.selectionStart(), b = buffer.selectionEnd();
  for (int line = std::max(a.line, first); line <= std::min(b.line, last); ++line) {
    // Column 1 << 30 lies past the end of real lines and is used here to ask for the x of the
    // line's end.
    const float lineWidth = buffer.layout.xForPosition(buffer.lines, {line, 1 << 30}) + kTextLeft - textScrollX;
    if (a.line == b.line) band(line, columnX(a), columnX(b), t.selection, 0, 0);
    else if (line == a.line) band(line, columnX(a), lineWidth + buffer.layout.advance / 2, t.selection, 0, 0);
    else if (line == b.line) band(line, kTextLeft - textScrollX, columnX(b), t.selection, 0, 0);
    else band(line, kTextLeft - textScrollX, std::max(lineWidth, width) + textScrollX, t.selection, 0, 0);
  }
}

// Draws what lies over the glyphs: wavy underlines, error messages in the gaps below their lines,
// and the marks of a composition.
void CodeView::drawOverlays(CommandBuffer* list, int first, int last) {
  const CodeTheme& t = codeTheme();
  const LineLayout& L = buffer.layout;
  // Sits at most 4 below the baseline, and closer for a font with a small descent. With the
  // baseline at 14 and descent 4 it is 14 + 3 + 1 = 18.
  auto underlineY = [&](int line) { return lineY(line) + (L.lineHeight - L.ascent - L.descent) / 2 + L.ascent + std::min(3.0f, L.descent) + 1; };
  for (const Problem& p : problems) {
    // A check older than the text still draws inside it.
    const TextPos s = buffer.lines.clampPosition(p.start), e = buffer.lines.clampPosition(p.end);
    const uint32_t colour = this->theme[kWarning + (p.isError ? 1 : 0)];
    for (int line = std::max(s.line, first); line <= std::min(e.line, last); ++line) {
      const float x0 = line == s.line ? columnX(s) : kTextLeft - textScrollX;
      const float x1 = line == e.line ? columnX(e) : columnX({line, 1 << 30});
      const float y = underlineY(line);
      bool up = false;
      // Each stroke is 2.5 wide and starts at the height where the one before ended, so they join
      // into a zigzag. The last is cut at x1, and an empty range draws nothing.
      for (float x = x0; x < x1; x += 2.5f, up = !up)
        list->line(x, y + (up ? -1.2f : 1.2f), std::min(x + 2.5f, x1), y + (up ? 1.2f : -1.2f), 1.2f, colour);
    }
  }
  int lastLine = -1;
  for (const Problem& p : problems) {
    const TextPos s = buffer.lines.clampPosition(p.start);
    if (!p.isError || p.message.empty() || s.line == lastLine || s.line < first || s.line > last) continue;
    // The layout reserves the room for a message. Without a gap there is nowhere to draw it, so
    // the problem is passed over.
    const float gap = L.blockHeight(s.line);
    if (gap <= 0) continue;
    lastLine = s.line;
    const std::string& line = buffer.lines.lines()[size_t(s.line)];
    // On a blank line the search finds nothing, and the minimum turns that into the line's length.
    const size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
    const float x = columnX({s.line, int32_t(indent)});
    const float top = lineY(s.line) + lineHeight();
    const float w = measureSpan(uiFont(3, touch), p.message);
    list->rect(x - 4, top + 2, x + w + 8, top + gap - 2, 4, this->theme[kDangerTint]);
    Painter paint(list, this->theme, measure, touch);
    paint.text(x + 2, paint.centredBaseline(uiFont(3, touch), top, top + gap), uiFont(3, touch), 0, p.message.c_str(),
               this->theme[kText]);
    // layout() takes the close button's element from the same rect, so the cross and its press
    // area stay together.
    const Rect close = messageCloseRect(s.line);
    const float cx = (close.left + close.right) / 2, cy = (close.top + close.bottom) / 2;
    list->line(cx - 4, cy - 4, cx + 4, cy + 4, 1.5f, this->theme[kTextSecondary]);
    list->line(cx - 4, cy + 4, cx + 4, cy - 4, 1.5f, this->theme[kTextSecondary]);
  }
  if (buffer.composing) {
    const TextRange m = buffer.markedRange;
    for (int line = std::max(m.start.line, first); line <= std::min(m.end.line, last); ++line) {
      const float x0 = line == m.start.line ? columnX(m.start) : kTextLeft - textScrollX;
      const float x1 = line == m.end.line ? columnX(m.end) : columnX({line, 1 << 30});
      list->rect(x0, underlineY(line), x1, underlineY(line) + 1, 0, t.text);
    }
    const TextRange r = buffer.markedSelection();
    // The selected part of a composition gets a thicker accent line, but only when it is not empty
    // and stays on one line.
    if (r.start.line == r.end.line && r.start != r.end)
      list->rect(columnX(r.start), underlineY(r.start.line), columnX(r.end), underlineY(r.start.line) + 2, 0,
                 this->theme[kAccent]);
  }
}

void CodeView::drawCaret(CommandBuffer* list) {
  if (!focused || buffer.hasSelection() || buffer.composing || symbolsPanel.open) return;
  const double a = std::max(0.0, now - caretBlinkStart);
  // Visible for the first half of each second and hidden for the second half, counted from the
  // last blink start: 0.3 shows, 0.7 hides, 1.2 shows.
  if (a > 0.5 && std::fmod(a, 1.0) >= 0.5) return;
  const Rect r = caretRect();
  if (r.bottom < topBandHeight() || r.top > visibleHeight() || r.left < kGutterWidth) return;
  // Trims a tall line's caret to the font's height plus 4, centred. With line height 28, ascent 12
  // and descent 4, each end loses (28 - 20) / 2 = 4; low lines are not trimmed.
  const float shorten = std::max(0.0f, (r.height() - buffer.layout.ascent - buffer.layout.descent - 4) / 2);
  list->rect(r.left, r.top + shorten, r.right, r.bottom - shorten, 1, codeTheme().caret);
}

void CodeView::drawReadOnlyNote(CommandBuffer* list) {
  // The note's place and wording come from the element that layout() adds under this id, so
  // nothing is drawn before that element exists. Changing the id means changing it in both places.
  for (const Element& e : elements) {
    if (std::string_view(elements.text(e.idText)) != "code.readonly") continue;
    Painter paint(list, this->theme, measure, touch);
    const Rect& r = e.rect;
    list->rect(r.left, r.top, r.right, r.bottom, 8, this->theme[kWarning]);
    paint.stringFitted(r.left + 12, paint.centredBaseline(uiFont(4, touch), r.top, r.bottom), uiFont(4, touch),
                       elements.text(e.label), r.right - 12, 0x000000FF);
  }
}

}  // namespace klu::code
