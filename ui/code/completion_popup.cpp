// The completion popup under or over the word being typed: its rows with
// kind badges, details and easing curves (asset rows draw their previews),
// and the detail card of the selected item with its signature, summary and
// "Reference" link, or the asset detail panel.
#include <cmath>

#include "ui/code/code_texts.h"
#include "ui/code/code_view.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu::code {

namespace {

// The letter and colour that mark a completion row's kind.
struct Badge {
  char letter;
  TokenKind colour;  // Name for the plain text colour
};

// Kinds without a case of their own get the function badge.
Badge badgeOf(uint8_t kind) {
  switch (kind) {
    case kItemProperty: return {'p', TokenKind::Builtin};
    case kItemModule: return {'m', TokenKind::Builtin};
    case kItemType: return {'T', TokenKind::Type};
    case kItemKeyword: return {'k', TokenKind::Keyword};
    case kItemValue: return {'v', TokenKind::Name};
    case kItemString: return {'"', TokenKind::String};
    case kItemKeywordArgument: return {'=', TokenKind::Name};
    default: return {'f', TokenKind::Function};
  }
}

}  // namespace

// Gives the "in" form of a curve for t from 0 to 1; easeValue derives the other forms from it. An
// unknown base comes out linear.
float easeCurve(std::string_view base, float t) {
  constexpr float kPi = 3.14159265358979f;
  if (base == "quad") return t * t;
  if (base == "cubic") return t * t * t;
  // At 0 the power would give about 0.001, so the start is set to exactly 0.
  if (base == "expo") return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
  // The curve dips below zero before it rises: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about
  // -0.088.
  if (base == "back") return t * t * (2.70158f * t - 1.70158f);
  if (base == "elastic")
    return t <= 0 || t >= 1 ? t : -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f);
  return t;
}

float easeValue(std::string_view name, float t) {
  if (name == "linear") return t;
  const size_t underscore = name.rfind('_');
  // The base is what follows the last underscore, so "in_out_cubic" and "out_cubic" both give
  // "cubic".
  const std::string_view base = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
  // Tested apart because these names also begin with "in_" and would otherwise be taken for the
  // plain "in" form.
  const bool inOut = name.substr(0, 7) == "in_out_";
  if (name.substr(0, 3) == "in_" && !inOut) return easeCurve(base, t);
  // The "out" form is the "in" curve turned around: "out_quad" at 0.25 gives 1 - 0.75 * 0.75 =
  // 0.4375.
  if (name.substr(0, 4) == "out_") return 1 - easeCurve(base, 1 - t);
  // The first half runs the curve at double speed and half height, the second mirrors it. With
  // quad, 0.25 gives 0.125 and 0.75 gives 0.875. A name with neither prefix lands here too.
  return t < 0.5f ? easeCurve(base, 2 * t) / 2 : 1 - easeCurve(base, 2 - 2 * t) / 2;
}

// Paints the list first and the detail card after it. An empty popup rectangle means there is
// nothing to draw, the card included.
void CodeView::drawCompletions(CommandBuffer* list) {
  const Rect P = completionRect();
  if (P.width() <= 0) return;
  const CodeTheme& code = codeTheme();
  Painter paint(list, this->theme, measure, touch);
  const float h = touch ? 44 : 28;
  paint.shadow(P.left, P.top, P.right, P.bottom, 12);
  list->rect(P.left, P.top, P.right, P.bottom, 12, this->theme[kOverlay]);
  list->rectMarked(P.left, P.top, P.right, P.bottom, 12, this->theme[kSeparator]);
  const int rows = completionVisibleRows();
  const size_t first = completionFirstRow();
  const FontSpec detailFont = uiFont(5, touch);
  // Stops at the visible row count or at the end of the list, whichever comes first, so a list
  // scrolled to its end isn't read past.
  for (int k = 0; k < rows && first + size_t(k) < completions.size(); ++k) {
    const size_t index = first + size_t(k);
    const CompletionItem& item = completions[index];
    const float y = P.top + 4 + float(k) * h;
    const bool selected = index == selectedCompletion;
    if (selected) list->rect(P.left + 4, y, P.right - 4, y + h, 6, this->theme[kAccentTint]);
    // Asset rows paint their own content, but over the selection tint already laid down above.
    if (item.assetKind != 0) {
      drawAssetRow(*list, index, P.left, y, P.width(), h);
      continue;
    }
    const Badge badge = badgeOf(item.kind);
    // Centres the 18-unit badge in the row: a 28-unit row leaves 5 above and below.
    const float by = y + (h - 18) / 2;
    list->rect(P.left + 12, by, P.left + 30, by + 18, 4, this->theme[kFill]);
    // The badge's fill is blended over the ground the row really has, tinted when selected, so the
    // letter's contrast is measured against the colour behind it.
    uint32_t rowGround = this->theme[kOverlay];
    if (selected) rowGround = blendOver(this->theme[kAccentTint], rowGround);
    const uint32_t badgeColour =
        ensureContrast(themeColour(code, unsigned(badge.colour)), blendOver(this->theme[kFill], rowGround), 4.5f);
    // The badge letter is a single char with no terminating null, so its length of 1 has to be
    // passed.
    list->textN(P.left + 21, by + 13.5f, 8, 0, kDrawCentreX, &badge.letter, 1, badgeColour);
    const uint32_t detailColour = this->theme[selected ? kText : kTextSecondary];
    // The right limit for the label. A curve or a hint moves it left so the label can't run into
    // them.
    float labelRight = P.right - 8;
    if (item.hint == kEaseHint) {
      const float x0 = P.right - 42, bottom = y + h / 2 + 7;
      // The first and last characters, the quotes of a string label, are dropped so that easeValue
      // sees the bare name. A label under three characters is used whole.
      const std::string name = item.label.size() >= 3 ? item.label.substr(1, item.label.size() - 2) : item.label;
      float px = x0, py = bottom;
      // Twelve straight pieces approximate the curve, each starting where the last one ended.
      for (int j = 1; j <= 12; ++j) {
        const float t = float(j) / 12, v = easeValue(name, t);
        // The curve spans 30 across and 14 up; y grows downwards, so the value is subtracted.
        // Halfway along a linear curve the point is x0 + 15, bottom - 7.
        const float nx = x0 + 30 * t, ny = bottom - 14 * v;
        list->line(px, py, nx, ny, 1.5f, detailColour);
        px = nx;
        py = ny;
      }
      labelRight = x0 - 8;
    } else if (!item.hint.empty()) {
      // A hint takes at most 40 percent of the popup's width, so 120 of 300, and leaves the rest
      // to the label.
      const float w = std::min(measureSpan(detailFont, item.hint) + 1, 0.4f * P.width());
      paint.textFitted(P.right - 12 - w, y + h / 2 + 4, detailFont, item.hint.c_str(), uint32_t(item.hint.size()),
                       P.right - 12, detailColour);
      labelRight = P.right - 12 - w - 8;
    }
    paint.textFitted(P.left + 38, y + h / 2 + 4.5f, makeFont(buffer.layout.fontSize, LineLayout::kCodeStyle),
                     item.label.c_str(), uint32_t(item.label.size()), labelRight, this->theme[kText]);
  }
  const Rect C = completionDetailRect();
  // Without a card rectangle the function ends here, before the selected item is indexed.
  if (C.width() <= 0) return;
  const CompletionItem& item = completions[selectedCompletion];
  paint.shadow(C.left, C.top, C.right, C.bottom, 12);
  // A selected asset replaces the signature, summary and link with its own panel.
  if (selectedAssetEntry()) {
    list->rect(C.left, C.top, C.right, C.bottom, 12, this->theme[kRaised]);
    list->rectMarked(C.left, C.top, C.right, C.bottom, 12, this->theme[kSeparator]);
    drawAssetDetail(*list, C);
    return;
  }
  list->rect(C.left, C.top, C.right, C.bottom, 12, this->theme[kRaised]);
  list->rectMarked(C.left, C.top, C.right, C.bottom, 12, this->theme[kSeparator]);
  float y = C.top + 24;
  // A line longer than the card ends in "…", so it reads as cut, not as ending there.
  char cut[512];
  if (!item.detail.empty()) {
    const FontSpec codeFont = makeFont(buffer.layout.fontSize, LineLayout::kCodeStyle);
    const char* detail = ellipsize(paint, codeFont, item.detail.c_str(), C.width() - 24, cut, sizeof cut);
    paint.text(C.left + 12, y, codeFont, 0, detail, code.function);
    // The baseline moves down only if a signature was drawn, so a summary on its own takes the
    // first line.
    y += 22;
  }
  if (!item.doc.empty())
    paint.text(C.left + 12, y, detailFont, 0,
               ellipsize(paint, detailFont, item.doc.c_str(), C.width() - 24, cut, sizeof cut),
               this->theme[kTextSecondary]);
  const Rect R = completionReferenceRect();
  if (R.width() > 0) {
    // The link's hover, press and focus come from the element with command 12; its ground goes
    // down before the text so it doesn't cover it.
    for (const Element& e : elements)
      if (e.command == 12) {
        const ElementState s = elementState(e);
        if (s.hovered || s.pressed || s.focused) list->rect(R.left, R.top, R.right, R.bottom, 6, this->theme[kFill]);
      }
    const std::string link = std::string(codeText("Reference")) + " \xE2\x80\xBA";
    const FontSpec font = uiFont(4, touch);
    paint.text(R.left + 6, paint.centredBaseline(font, R.top, R.bottom), font, 0, link.c_str(), this->theme[kAccentInk]);
  }
}

}  // namespace klu::code
