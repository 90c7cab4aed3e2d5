// The parameter card: its content from the signature help's state, the
// signature wrapped around the current parameter, its place above the
// caret's line, its drawing and its link to the function's script line or
// reference page.
#include "ui/code/parameter_card.h"

#include <algorithm>
#include <cstdio>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/code/help_pages.h"
#include "ui/code/parameter_help.h"
#include "ui/paint/painter.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// buildParameterCard compares against this count: a full signature that wraps to more lines is cut
// down to a run of parameters around the current one.
constexpr size_t kMostLines = 3;

// Sizes in the card's own layout. extra is what the card's width adds to its text: with the mouse,
// 26 covers two paddings of 12 and leaves 2 to spare.
struct CardMetrics {
  float padding, inset, nameRow, linkRow, linkHeight, least, most, linkMost, extra;
};

CardMetrics cardMetrics(bool touch) {
  return touch ? CardMetrics{14, 8, 24, 38, 34, 300, 600, 560, 30} : CardMetrics{12, 6, 20, 28, 24, 240, 460, 440, 26};
}

// Used both for wrapping and for drawing, so that measured widths agree with the text on the card.
FontSpec codeFont(const LineLayout& layout) { return makeFont(layout.fontSize, LineLayout::kCodeStyle); }

}  // namespace

// Keeps the last answer of paramHelp, because one drawing can build the card up to four times. The
// key joins the reference, the parameter, the help store's generation and its address, so reloaded
// pages or another store bring a fresh lookup.
void CodeView::parameterDocs(const ApiParam& parameter, std::string& summary, std::string& note) const {
  const HelpPages* pages = helpPages();
  const std::string key = parameterSignature.doc + "|" + parameter.name + "|" +
                          std::to_string(pages ? pages->generation() : 0) + "|" +
                          std::to_string(reinterpret_cast<uintptr_t>(pages));
  if (key != parameterDocsKey_) {
    parameterDocsKey_ = key;
    // The result can be ignored: paramHelp clears both outputs first, so a miss is kept as two
    // empty strings and not looked up again until the key changes.
    paramHelp(parameterSignature.doc, parameter.name, parameterDocsSummary_, parameterDocsNote_);
  }
  summary = parameterDocsSummary_;
  note = parameterDocsNote_;
}

// Cuts the signature into unbreakable pieces, then fills lines greedily. Only parameters first to
// last appear; an ellipsis stands for those left out on either side. Each piece carries its
// parameter's index, or -1, which drawParameterCard uses to pick colours and the highlight.
std::vector<std::vector<SignaturePiece>> CodeView::wrapSignature(int first, int last, float width) const {
  const ApiDoc& doc = parameterSignature;
  const int count = int(doc.params.size());
  std::vector<SignaturePiece> pieces;
  if (count == 0) {
    pieces.push_back({doc.name + "()", -1});
  } else {
    pieces.push_back({doc.name + "(", -1});
    if (first > 0) pieces.push_back({"\xE2\x80\xA6,", -1});
    for (int i = first; i <= last && i < count; ++i)
      pieces.push_back({paramText(doc, size_t(i)) + (i + 1 < count ? "," : ")"), i});
    if (last < count - 1) pieces.push_back({"\xE2\x80\xA6)", -1});
  }
  const FontSpec font = codeFont(buffer.layout);
  const float blank = measureSpan(font, " "), indent = 2 * blank;
  std::vector<std::vector<SignaturePiece>> lines(1);
  float x = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const float w = measureSpan(font, pieces[i].text);
    // No blank after the opening parenthesis, which ends piece 0. drawParameterCard repeats this
    // spacing and the indent below, so change them together.
    const float gap = i == 0 || i == 1 || lines.back().empty() ? 0 : blank;
    // With a width of 200, a blank of 8 and x at 150, a piece of 50 would end at 208, so it starts
    // a new line at 16. A piece wider than the whole line still goes in unsplit.
    if (i > 0 && !lines.back().empty() && x + gap + w > width) {
      lines.emplace_back();
      x = indent;
    } else {
      x += gap;
    }
    lines.back().push_back(std::move(pieces[i]));
    x += w;
  }
  return lines;
}

// Works out the texts first, then the width from them, then the lines that fit that width, and
// last the height from the lines. Without a known signature the card stays empty, and its lack of
// lines makes parameterCardRect return an empty rectangle.
ParameterCard CodeView::buildParameterCard() const {
  ParameterCard card;
  if (!signatureFound) return card;
  const CardMetrics m = cardMetrics(touch);
  const ApiDoc& doc = parameterSignature;
  // The index may lie outside the list, for instance below zero; the card then has no name row.
  if (activeParameter >= 0 && size_t(activeParameter) < doc.params.size()) {
    const ApiParam& p = doc.params[size_t(activeParameter)];
    card.name = p.name;
    parameterDocs(p, card.summary, card.note);
    // Must follow parameterDocs, whose summary it replaces.
    if (argumentWorkedOut) card.summary = codeText("Worked out when the game runs: no preview.");
    // A default value takes the place of the note read from the help page.
    if (!p.defaultText.empty()) {
      const L10nArg arg{"value", false, p.defaultText.c_str(), 0};
      char note[256];
      l10n_format(note, sizeof note, codeText("default {value}"), &arg, 1);
      card.note = note;
    }
  }
  card.functionSummary = doc.summary;
  if (doc.line >= 0) {
    const std::string file = (doc.module.empty() ? moduleName : doc.module) + ".py";
    // Lines are stored from zero and shown from one: 41 is written as 42. The arguments only point
    // into file, which therefore has to live until the formatting is done.
    const L10nArg args[] = {{"file", false, file.c_str(), 0}, {"line", true, "", int64_t(doc.line) + 1}};
    char link[256];
    l10n_format(link, sizeof link, codeText("{file}, line {line}"), args, 2);
    card.link = std::string(link) + " \xE2\x80\xBA";
  } else if (!doc.doc.empty()) {
    card.link = std::string(codeText("Reference")) + " \xE2\x80\xBA";
  }
  const FontSpec code = codeFont(buffer.layout);
  const float signatureWidth = measureSpan(code, signatureText(doc, ~0u));
  float rowWidth = 0;
  if (!card.name.empty())
    rowWidth = measureSpan(code, card.name + " " + card.note) + measureSpan(uiFont(3, touch), card.summary) + 16;
  float linkRow = 0;
  // The cap keeps a long function summary from setting the width by itself; the drawing shortens
  // the summary to what is left beside the link.
  if (!card.link.empty() || !card.functionSummary.empty())
    linkRow = std::min(measureSpan(uiFont(touch ? 3 : 5, touch), card.functionSummary) +
                           measureSpan(uiFont(4, touch), card.link) + 24,
                       m.linkMost);
  const float content = std::max({signatureWidth, rowWidth, linkRow});
  // The view's width has the last word, even over the least width: in a view 200 wide the card
  // gets 192, although the mouse's least is 240.
  card.width = std::min(std::clamp(content + m.extra, m.least, m.most), width - 8);
  const float wrapWidth = card.width - m.extra;
  const int count = int(doc.params.size());
  card.lines = wrapSignature(0, count - 1, wrapWidth);
  if (card.lines.size() > kMostLines) {
    // Starts from the current parameter alone, or the nearest valid one if the index is out of
    // range.
    int first = std::clamp(activeParameter, 0, std::max(0, count - 1)), last = first;
    // Grows the run by one parameter to the right, then one to the left, as long as the result
    // still fits. With parameter 4 current it tries 4 to 5, then 3 to 5, then 3 to 6. Each further
    // pass needs a growth and the list is finite, so the loop ends.
    while (true) {
      bool grew = false;
      if (last + 1 < count && wrapSignature(first, last + 1, wrapWidth).size() <= kMostLines) {
        ++last;
        grew = true;
      }
      if (first > 0 && wrapSignature(first - 1, last, wrapWidth).size() <= kMostLines) {
        --first;
        grew = true;
      }
      if (!grew) break;
    }
    card.lines = wrapSignature(first, last, wrapWidth);
  }
  // A name with nothing to say about it gets no row. This has to come before the height, since
  // both the height and the drawing go by whether the name is empty.
  if (!card.name.empty() && card.summary.empty() && card.note.empty()) card.name.clear();
  const bool linkShown = !card.link.empty() || !card.functionSummary.empty();
  // Adds up the same rows that drawParameterCard steps through. With the mouse, two lines of 20, a
  // name row and a link row give 28 + 20 + 40 + 6 + 2 = 96.
  card.height = (linkShown ? m.linkRow : (touch ? 6.0f : 4.0f)) + (card.name.empty() ? 0 : m.nameRow) +
                lineHeight() * float(card.lines.size()) + m.inset + 2;
  return card;
}

Rect CodeView::parameterCardRect() const {
  if (!parameterCardVisible() || width <= 0) return Rect{};
  const ParameterCard card = buildParameterCard();
  if (card.lines.empty()) return Rect{};
  const TextPos callee = parameterContext.calleeStart;
  const int caretLine = buffer.caret.line;
  // Lines the card up with the called name when that is on the caret's line, else with the line's
  // first column. The 13 roughly cancels the card's padding, so the signature's text starts near
  // that column.
  const float anchor =
      (callee.line == caretLine ? columnX(buffer.lines.clampPosition(callee)) : columnX({caretLine, 0})) - 13;
  const float x = std::max(4.0f, std::min(anchor, width - card.width - 4));
  const float lineTop = lineY(caretLine);
  float y = lineTop - 4 - card.height;
  // Without room under the top band the card goes below the caret's line. For a line of height 20
  // at 60 and a card of 96, y would be -40 and becomes 84.
  if (y < topBandHeight() + 4) y = lineTop + lineHeight() + 4;
  return Rect{x, y, x + card.width, y + card.height};
}

// Drawing and parameterLinkRect ask here and not parameterCardRect, so a covered card is not drawn
// and has no link area.
Rect CodeView::parameterCardShown() const {
  // A touch tile picker whose tiles would be too small beside the card covers it.
  if (tilePickerCoversCard()) return Rect{};
  return parameterCardRect();
}

Rect CodeView::parameterLinkRect() const {
  const Rect r = parameterCardShown();
  if (r.width() <= 0) return Rect{};
  const ParameterCard card = buildParameterCard();
  if (card.link.empty()) return Rect{};
  const CardMetrics m = cardMetrics(touch);
  const float w = std::min(card.width - 2 * m.padding, measureSpan(uiFont(4, touch), card.link) + 12);
  // The area is 6 wider than the text on both sides. Moving it right by 6 makes the text, drawn at
  // left + 6, end exactly at the card's padding.
  const float x = r.right - m.padding - w + 6;
  return Rect{x, r.bottom - 2 - m.linkHeight, x + w, r.bottom - 2};
}

// Chooses the target in the order buildParameterCard chooses the link's text: a script line first,
// then the reference page. Returns false when there is neither.
bool CodeView::openParameterLink() {
  redraw = 1;
  if (!signatureFound) return false;
  const ApiDoc& doc = parameterSignature;
  if (doc.line >= 0) {
    Symbol s;
    s.name = doc.name;
    s.module = doc.module.empty() ? moduleName : doc.module;
    s.line = doc.line;
    openDefinition(s);
    return true;
  }
  if (doc.doc.empty()) return false;
  postRequest(kRequestHelpPage, doc.doc.c_str(), "");
  return true;
}

// Draws from the top down, with top moving past each row by the heights buildParameterCard added
// up; the link row alone is placed from the bottom edge.
void CodeView::drawParameterCard(CommandBuffer& list) {
  const Rect r = parameterCardShown();
  if (r.width() <= 0) return;
  const ParameterCard card = buildParameterCard();
  const CardMetrics m = cardMetrics(touch);
  const CodeTheme& code = codeTheme();
  Painter paint(&list, this->theme, measure, touch);
  paint.shadow(r.left, r.top, r.right, r.bottom, 12);
  list.rect(r.left, r.top, r.right, r.bottom, 12, this->theme[kRaised]);
  list.rectMarked(r.left, r.top, r.right, r.bottom, 12, this->theme[kHairline]);
  const LineLayout& L = buffer.layout;
  const FontSpec font = codeFont(L);
  const float blank = measureSpan(font, " ");
  // The code theme's colours only where they read as well on the card as its
  // own parameter text does: a dark theme's pale ink on a light card does not.
  const uint32_t ground = this->theme[kRaised];
  const float least = contrastRatio(this->theme[kTextSecondary], ground);
  // If the secondary text has a contrast of 5 on the card, an ink of 4.2 gives way to the second
  // colour and one of 5 stays.
  auto onCard = [&](uint32_t ink, uint32_t otherwise) { return contrastRatio(ink, ground) >= least ? ink : otherwise; };
  const uint32_t punctuation = onCard(themeColour(code, unsigned(TokenKind::Punctuation)), this->theme[kTextSecondary]);
  const uint32_t function = onCard(themeColour(code, unsigned(TokenKind::Function)), this->theme[kText]);
  const float lh = lineHeight();
  float top = r.top + m.inset;
  // Returns the width in the plain code font whatever the style, so x advances just as
  // wrapSignature measured it. The length is passed along because the view need not end in a null.
  auto drawText = [&](float x, float baseline, uint32_t style, std::string_view text, uint32_t colour) {
    list.textN(x, baseline, style, L.fontSize, 0, text.data(), uint32_t(text.size()), colour);
    return measureSpan(font, text);
  };
  for (size_t n = 0; n < card.lines.size(); ++n) {
    const float baseline = top + (lh - L.ascent - L.descent) / 2 + L.ascent;
    float x = r.left + m.padding + (n > 0 ? 2 * blank : 0);
    for (size_t i = 0; i < card.lines[n].size(); ++i) {
      const SignaturePiece& piece = card.lines[n][i];
      const bool afterName = n == 0 && i == 1;
      if (i > 0 && !afterName) x += blank;
      std::string_view text = piece.text, tail;
      // Takes the closing comma or parenthesis off, so the highlight covers the parameter alone.
      // Only one character goes: "size=(8, 8)," keeps its own parenthesis.
      if (!text.empty() && (text.back() == ',' || text.back() == ')') && piece.parameter >= 0) {
        tail = text.substr(text.size() - 1);
        text.remove_suffix(1);
      }
      if (piece.parameter < 0) {
        // "rect(" is split into "rect" and "("; an ellipsis has no parenthesis and is drawn whole
        // in the function colour.
        const size_t open = text.find('(');
        const std::string_view before = open == std::string_view::npos ? text : text.substr(0, open);
        x += drawText(x, baseline, LineLayout::kCodeStyle, before, function);
        x += drawText(x, baseline, LineLayout::kCodeStyle, text.substr(before.size()), punctuation);
      } else if (piece.parameter == activeParameter) {
        const float w = measureSpan(font, text);
        // The tint and the underline come before the text, which would otherwise be covered.
        list.rect(x - 2, top + 1, x + w + 2, top + lh - 1, 3, this->theme[kAccentTint]);
        list.rect(x - 2, top + lh - 3, x + w + 2, top + lh - 1, 0, this->theme[kAccent]);
        x += drawText(x, baseline, LineLayout::kCodeStyle + 2, text, this->theme[kAccentInk]);
      } else {
        // The name and its default get different colours, split at the first "="; a piece that
        // begins with a star stays whole.
        const size_t equals = !text.empty() && text[0] == '*' ? std::string_view::npos : text.find('=');
        const std::string_view before = equals == std::string_view::npos ? text : text.substr(0, equals);
        x += drawText(x, baseline, LineLayout::kCodeStyle, before, this->theme[kTextSecondary]);
        x += drawText(x, baseline, LineLayout::kCodeStyle, text.substr(before.size()), this->theme[kTextTertiary]);
      }
      if (!tail.empty()) x += drawText(x, baseline, LineLayout::kCodeStyle, tail, punctuation);
    }
    top += lh;
  }
  const float inner = r.right - m.padding;
  if (!card.name.empty()) {
    const FontSpec emphasised = makeFont(L.fontSize > 1 ? L.fontSize - 1 : 12, LineLayout::kCodeStyle + 2);
    const float baseline = paint.centredBaseline(emphasised, top, top + m.nameRow);
    float x = r.left + m.padding;
    paint.text(x, baseline, emphasised, 0, card.name.c_str(), this->theme[kText]);
    x += measureSpan(emphasised, card.name) + 6;
    if (!card.note.empty()) {
      paint.textFitted(x, baseline, uiFont(5, touch), card.note.c_str(), uint32_t(card.note.size()), inner,
                       this->theme[kTextTertiary]);
      // Advances by the note's full width even where it was cut to fit. x then lies past inner,
      // and the test below drops the summary.
      x += measureSpan(uiFont(5, touch), card.note) + 8;
    }
    if (!card.summary.empty() && x < inner)
      paint.textFitted(x, baseline, uiFont(3, touch), card.summary.c_str(), uint32_t(card.summary.size()), inner,
                       this->theme[kTextSecondary]);
    top += m.nameRow;
  }
  // The same condition as linkShown in buildParameterCard; if they differ, the height no longer
  // matches the rows.
  if (card.link.empty() && card.functionSummary.empty()) return;
  list.rect(r.left + 1, top + 4, r.right - 1, top + 5, 0, this->theme[kSeparator]);
  const Rect link = parameterLinkRect();
  const float rowTop = r.bottom - 2 - m.linkHeight, rowBottom = r.bottom - 2;
  const FontSpec summaryFont = uiFont(touch ? 3 : 5, touch), linkFont = uiFont(4, touch);
  if (!card.functionSummary.empty())
    paint.textFitted(r.left + m.padding, paint.centredBaseline(summaryFont, rowTop, rowBottom), summaryFont,
                     card.functionSummary.c_str(), uint32_t(card.functionSummary.size()),
                     link.width() > 0 ? link.left - 6 : inner, this->theme[kTextSecondary]);
  if (link.width() > 0) {
    // Without such an element the link is still drawn, just without the background for hovering
    // and pressing.
    if (const Element* e = findElement(17, 0)) {
      const ElementState st = elementState(*e);
      if (st.hovered || st.pressed) list.rect(link.left, link.top, link.right, link.bottom, 6, this->theme[kFill]);
    }
    paint.text(link.left + 6, paint.centredBaseline(linkFont, link.top, link.bottom), linkFont, 0, card.link.c_str(),
               this->theme[kAccentInk]);
  }
}

}  // namespace klu::code
