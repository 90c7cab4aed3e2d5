// Banners, sheet headers, message cards, tip cards, hint texts with Run
// pills, and tool tips.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "support/fnv1a.h"
#include "support/l10n/l10n.h"
#include "ui/icons/icons.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/text/word_end.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {

namespace {

constexpr uint8_t kIconClose = 13, kIconRun = 1;
// Indexed by the banner's kind, in the order bannerColour uses.
constexpr uint8_t kBannerIcons[] = {20, 22, 19, 21};  // info, success, warning, error
constexpr const char kRunToken[] = "{run}";

// Measures a fixed sample with a tall letter and a descender, so the height does not depend on the
// text being shown.
float lineHeight(const Painter& p, FontSpec font) {
  TextMetrics m = p.measureString(font, "Ag");
  return m.ascent + m.descent;
}

float ascentOf(const Painter& p, FontSpec font) { return p.measureString(font, "Ag").ascent; }

const char* translated(const char* english) { return l10n_text(english); }

float metric(const Painter& p, unsigned entry) { return uiMetrics(p.touch)[entry]; }

}  // namespace

uint32_t bannerColour(const uint32_t* theme, int kind) {
  switch (kind) {
    case 1: return theme[kSuccess];
    case 2: return theme[kWarning];
    case 3: return theme[kDanger];
    default: return theme[kInfo];
  }
}

float topBarHeight(bool touch) { return touch ? 52 : 36; }

// Works from the right: the close button first, then the action, and the message gets what is
// left. The two boxes are handed back so the caller knows where the buttons ended up.
void Painter::banner(float x0, float y0, float x1, int kind, const char* message, const char* actionLabel,
                     const ElementState& actionState, const ElementState& closeState, Rect* action, Rect* close) {
  float h = topBarHeight(touch), m = y0 + h / 2;
  list->rect(x0, y0, x1, y0 + h, 12, theme[kRaised]);
  list->rectMarked(x0, y0, x1, y0 + h, 12, theme[kSeparator]);
  float iconSize = metric(*this, 2);
  drawIcon(list, kBannerIcons[kind & 3], x0 + 14 + iconSize / 2, m, iconSize, bannerColour(theme, kind));
  float side = metric(*this, 0);
  Rect closeBox{x1 - 4 - side, m - side / 2, x1 - 4, m + side / 2};
  // The button supplies the fill and focus ring; the cross is drawn afterwards in the secondary
  // text colour, which style 4 would not use.
  button(closeBox.left, closeBox.top, closeBox.right, closeBox.bottom, 4, "", 0, closeState, false);
  drawIcon(list, kIconClose, (closeBox.left + closeBox.right) / 2, m, iconSize,
           dimIfDisabled(theme[kTextSecondary], closeState));
  *close = closeBox;
  *action = Rect{};
  float messageEnd = closeBox.left - 12;
  // Without a label the action's box stays the empty one set above, so no old position is left
  // with the caller.
  if (actionLabel && *actionLabel) {
    float w = buttonWidth(1, actionLabel, false, true), bh = metric(*this, 1);
    Rect box{closeBox.left - 12 - w, m - bh / 2, closeBox.left - 12, m + bh / 2};
    button(box.left, box.top, box.right, box.bottom, 1, actionLabel, 0, actionState, true);
    *action = box;
    messageEnd = box.left - 12;
  }
  FontSpec font = makeFont(fontSize(uiFont(4, touch)), 0);
  stringFitted(x0 + 14 + iconSize + 12, centredBaseline(font, y0, y0 + h), font, message, messageEnd, theme[kText]);
}

// The header is 60 points high: the title and cross are centred on 30 and the separator fills the
// last point. The title is fitted to end 8 points before the close box.
void Painter::sheetHeader(float x0, float y0, float x1, const char* title, const ElementState& closeState, Rect* close) {
  float side = touch ? 44 : 28, cy = y0 + 30;
  Rect box{x1 - 8 - side, cy - side / 2, x1 - 8, cy + side / 2};
  FontSpec font = uiFont(1, touch);
  stringFitted(x0 + 20, centredBaseline(font, y0, y0 + 60), font, title, box.left - 8, theme[kText]);
  if (!closeState.disabled && (closeState.pressed || closeState.hovered)) {
    list->rect(box.left, box.top, box.right, box.bottom, 8, theme[closeState.pressed ? kFillHover : kFill]);
  }
  drawIcon(list, kIconClose, (box.left + box.right) / 2, cy, metric(*this, 2),
           dimIfDisabled(theme[kTextSecondary], closeState));
  if (closeState.focused && !closeState.disabled) focusRing(box.left, box.top, box.right, box.bottom, 8);
  list->rect(x0, y0 + 59, x1, y0 + 60, 0, theme[kSeparator]);
  *close = box;
}

// Adds up the height of all parts first, so the whole group can be centred in the card, and then
// draws them from the top down with the same distances.
void Painter::messageCard(float x0, float y0, float x1, float y1, uint8_t icon, const char* title, const char* body,
                          const char* buttonLabel, const ElementState& buttonState, Rect* buttonBox,
                          float extraBottom) {
  float w = x1 - x0 - 32, cx = (x0 + x1) / 2;
  FontSpec titleFont = uiFont(2, touch), bodyFont = uiFont(5, touch);
  uint32_t starts[4], lengths[4];
  // The limit of 4 lines is also the size of the two arrays.
  unsigned bodyLines = body ? wrapLines(*this, bodyFont, body, w, starts, lengths, 4) : 0;
  if (!body) {
    // A missing body counts as one empty line: it keeps its height in the sum, and the drawing
    // loop skips it because its length is 0.
    starts[0] = lengths[0] = 0;
    bodyLines = 1;
  }
  std::vector<std::string> titleLines = wrapAndFit(*this, titleFont, title, w, 2);
  // There must be at least one line, as size() - 1 below is unsigned and would wrap round at zero.
  if (titleLines.empty()) titleLines.emplace_back();
  float titleHeight = lineHeight(*this, titleFont), bodyHeight = lineHeight(*this, bodyFont);
  float titleBlock = titleLines.size() * titleHeight + (titleLines.size() - 1) * 3;
  float bodyBlock = bodyLines * bodyHeight + (bodyLines - 1) * 3.0f;
  bool hasButton = buttonLabel && *buttonLabel;
  // In order: icon 32, gap 8, title, gap 8, body, then gap 16 and the button if there is one.
  // extraBottom is counted but left empty, which moves the content up by half of it.
  float whole = 32 + 8 + titleBlock + 8 + bodyBlock + (hasButton ? 16 + metric(*this, 0) : 0) + extraBottom;
  float top = std::round((y0 + y1 - whole) / 2);
  drawIcon(list, icon, cx, top + 16, 32, theme[kTextSecondary]);
  float y = top + 40;
  for (const std::string& line : titleLines) {
    text(cx, y + ascentOf(*this, titleFont), titleFont, kDrawCentreX, line.c_str(), theme[kText]);
    y += titleHeight + 3;
  }
  // The loop has already added 3 after the last title line, so 5 more make up the gap of 8.
  y += 5;
  for (unsigned i = 0; i < bodyLines; ++i) {
    if (lengths[i]) {
      list->textN(cx, y + ascentOf(*this, bodyFont), fontStyle(bodyFont), fontSize(bodyFont), kDrawCentreX,
                  body + starts[i], lengths[i], theme[kTextSecondary]);
    }
    y += bodyHeight + 3;
  }
  *buttonBox = Rect{};
  if (!hasButton) return;
  // Takes off the 3 added after the last body line, leaving the 16 counted in the total.
  y += 16 - 3;
  float bw = buttonWidth(0, buttonLabel, false, false), left = std::round(cx - bw / 2);
  *buttonBox = Rect{left, y, left + bw, y + metric(*this, 0)};
  button(buttonBox->left, buttonBox->top, buttonBox->right, buttonBox->bottom, 0, buttonLabel, 0, buttonState, false);
}

// Shared by tipCardHeight and tipCard so that both wrap the title alike. The card is at most 360
// wide with margins of 20, which leaves w - 40 for text, and an empty title still takes one line.
std::vector<std::string> tipTitleLines(const Painter& p, float maxWidth, const char* title) {
  float w = std::min(maxWidth, 360.0f);
  std::vector<std::string> lines = wrapAndFit(p, uiFont(1, p.touch), title, w - 40, 2);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

float Painter::tipCardHeight(float maxWidth, const char* title, const char* text) const {
  float w = std::min(maxWidth, 360.0f);
  size_t lines = tipTitleLines(*this, maxWidth, title).size();
  // hintText is not const, so this const method measures through a second painter, which has no
  // command list and must be called with draw off.
  Painter measuring(nullptr, theme, measure, touch);
  // Title, 18 above it, 6 below, the hint, 6 more, the button row and 12 at the bottom. tipCard
  // places its parts with the same numbers, so both must change together.
  return lines * lineHeight(*this, uiFont(1, touch)) + 18 + 6 + measuring.hintText(0, 0, w - 40, text, false) + 6 +
         metric(*this, 1) + 12;
}

float Painter::tipCard(float x, float y, float maxWidth, const char* title, const char* text,
                       const ElementState& gotItState, Rect* gotIt, const char* actionLabel,
                       const ElementState& actionState, Rect* action, bool actionIsPrimary, uint8_t actionIcon) {
  float w = std::min(maxWidth, 360.0f), height = tipCardHeight(maxWidth, title, text);
  shadow(x, y, x + w, y + height, 16);
  list->rect(x, y, x + w, y + height, 16, theme[kOverlay]);
  list->rectMarked(x, y, x + w, y + height, 16, theme[kHairline]);
  FontSpec titleFont = uiFont(1, touch);
  float lh = lineHeight(*this, titleFont), baseline = y + 18 + ascentOf(*this, titleFont);
  std::vector<std::string> lines = tipTitleLines(*this, maxWidth, title);
  for (const std::string& line : lines) {
    this->text(x + 20, baseline, titleFont, 0, line.c_str(), theme[kText]);
    baseline += lh;
  }
  float textTop = y + 18 + lines.size() * lh + 6;
  // One call draws the hint and returns its height, which places the button row below it.
  float rowTop = textTop + hintText(x + 20, textTop, w - 40, text, true) + 6, rowHeight = metric(*this, 1);
  const char* gotItLabel = translated("Got It");
  float gotItWidth = buttonWidth(2, gotItLabel, false, true);
  *action = Rect{};
  bool hasAction = actionLabel && *actionLabel;
  // A primary action takes the right-hand place with Got It to its left. Any other action goes to
  // the left of Got It in the quieter style 1.
  if (hasAction && actionIsPrimary) {
    float aw = buttonWidth(0, actionLabel, actionIcon != 0, true);
    *action = Rect{x + w - 20 - aw, rowTop, x + w - 20, rowTop + rowHeight};
    button(action->left, action->top, action->right, action->bottom, 0, actionLabel, actionIcon, actionState, true);
    *gotIt = Rect{action->left - 4 - gotItWidth, rowTop, action->left - 4, rowTop + rowHeight};
  } else {
    // The label lines up with the card's margin.
    float right = x + w - 20 + buttonPadding(2, touch, true);
    *gotIt = Rect{right - gotItWidth, rowTop, right, rowTop + rowHeight};
    if (hasAction) {
      float aw = buttonWidth(1, actionLabel, actionIcon != 0, true);
      *action = Rect{gotIt->left - 4 - aw, rowTop, gotIt->left - 4, rowTop + rowHeight};
      button(action->left, action->top, action->right, action->bottom, 1, actionLabel, actionIcon, actionState, true);
    }
  }
  // Drawn once for both arrangements, after either branch has set its box.
  button(gotIt->left, gotIt->top, gotIt->right, gotIt->bottom, 2, gotItLabel, 0, gotItState, true);
  return height;
}

float Painter::runPillWidth() const {
  // The label starts 21 points in, after the icon, and has 7 points behind it; runPill draws with
  // the same 21.
  return std::ceil(measureString(makeFont(12, 1), translated("Run")).width + 21 + 7);
}

void Painter::runPill(float x, float centreY) {
  FontSpec font = makeFont(12, 1);
  list->rect(x, centreY - 10, x + runPillWidth(), centreY + 10, 6, theme[kAccent]);
  drawIcon(list, kIconRun, x + 12, centreY, 10, theme[kOnAccent]);
  text(x + 21, centredBaseline(font, centreY - 10, centreY + 10), font, 0, translated("Run"), theme[kOnAccent]);
}

// Sets the hint word by word, starting a new line when the next word does not fit, and returns the
// height of all lines. With draw off it only measures, and since both modes share the same path
// the height always matches the drawing. An empty hint still takes one line.
float Painter::hintText(float x, float y, float width, const char* hint, bool draw) {
  FontSpec font = uiFont(3, touch);
  TextMetrics m = measureString(font, "Ag");
  float line = m.ascent + m.descent + 3;
  if (!hint || !*hint) return line;
  float space = measureString(font, " ").width;
  float cursor = x, baseline = y + m.ascent;
  unsigned lines = 1;
  bool lineHasWord = false;
  size_t n = std::strlen(hint);
  size_t tokenLength = std::strlen(kRunToken);
  for (unsigned pos = 0; pos < n;) {
    bool spaced = false;
    // Runs of spaces and line breaks collapse into one gap, so a line break in the text does not
    // start a new line.
    while (pos < n && (hint[pos] == ' ' || hint[pos] == '\n')) {
      ++pos;
      spaced = true;
    }
    if (pos >= n) break;
    bool pill = std::strncmp(hint + pos, kRunToken, tokenLength) == 0;
    unsigned restStart = pill ? pos + static_cast<unsigned>(tokenLength) : pos;
    // Text directly after the token stays with the pill as one word, so the full stop in "{run}."
    // cannot wrap to a line of its own. If a space or the end follows, this part is empty.
    unsigned end = restStart < n && hint[restStart] != ' ' && hint[restStart] != '\n' ? wordEnd(hint, restStart) : restStart;
    float wordWidth = (pill ? runPillWidth() : 0) + measureText(font, hint + restStart, end - restStart).width;
    // No gap at the start of a line, nor between two pieces that had no space between them in the
    // text.
    float gap = spaced && lineHasWord ? space : 0;
    // The first word of a line is placed even if it is too wide, which avoids empty lines. With
    // width 100, 80 used, a gap of 4 and a word of 20, the sum of 104 starts a new line.
    if (lineHasWord && cursor + gap + wordWidth > x + width) {
      ++lines;
      cursor = x;
      baseline += line;
      gap = 0;
    }
    cursor += gap;
    if (draw) {
      float at = cursor;
      if (pill) {
        // Centres the pill between the top and bottom of the text: with ascent 12 and descent 4
        // that is 4 points above the baseline.
        runPill(at, baseline - (m.ascent - m.descent) / 2);
        at += runPillWidth();
      }
      if (end > restStart) {
        list->textN(at, baseline, fontStyle(font), fontSize(font), 0, hint + restStart, end - restStart,
                    theme[kTextSecondary]);
      }
    }
    cursor += wordWidth;
    lineHasWord = true;
    // The loop ends only because each round moves forward, so wordEnd must return a position past
    // the one it is given.
    pos = end;
  }
  return line * static_cast<float>(lines);
}

void Painter::tooltip(float centreX, float topY, const char* tip, float minX, float maxX, Rect* box) {
  FontSpec font = uiFont(5, touch);
  TextMetrics m = measureString(font, tip);
  // The 16 points are 8 on each side of the text.
  float w = std::ceil(m.width) + 16, h = std::ceil(m.ascent + m.descent) + 6;
  float left = std::round(centreX - w / 2);
  if (left + w > maxX) left = maxX - w;
  // Checked after the right edge, so minX wins when the tip is wider than the space.
  if (left < minX) left = minX;
  // Cuts the box at maxX but keeps it at least 24 wide unless the tip itself is narrower. Between
  // 0 and 100, a tip of 140 gets a box from 0 to 100 and its text is fitted between 8 and 92.
  float right = std::min(left + w, std::max(left + 24, maxX));
  shadow(left, topY, right, topY + h, 6);
  list->rect(left, topY, right, topY + h, 6, theme[kOverlay]);
  list->rectMarked(left, topY, right, topY + h, 6, theme[kHairline]);
  float baseline = centredBaseline(font, topY, topY + h);
  if (right - left < w) {
    stringFitted(left + 8, baseline, font, tip, right - 8, theme[kText]);
  } else {
    text(left + 8, baseline, font, 0, tip, theme[kText]);
  }
  *box = Rect{left, topY, right, topY + h};
}

void Painter::sheetGround(float width, float height, bool asSheet, bool dark, const Rect& card) {
  // As a sheet the ground fills the whole area and card is not used.
  if (asSheet) {
    list->rect(0, 0, width, height, 0, theme[kOverlay]);
    return;
  }
  // Black with its alpha in the low byte, about 50 percent in the dark theme and 35 percent
  // otherwise. It must come before the card, which would otherwise be dimmed too.
  list->rect(0, 0, width, height, 0, dark ? 0x00000080u : 0x00000059u);
  shadow(card.left, card.top, card.right, card.bottom, 16);
  list->rect(card.left, card.top, card.right, card.bottom, 16, theme[kOverlay]);
  list->rectMarked(card.left, card.top, card.right, card.bottom, 16, theme[kHairline]);
}

}  // namespace klu
