/*
 * Lays out and draws a modal card that puts one question, and keeps the answer until it is read.
 * set() takes the spec and resets the state, layout() stacks the parts from the top down into
 * elements and wrapped text lines, and draw() paints from those stored boxes. Input ends in
 * press(), which stores a button's id in answer_; a non-zero answer_ stops further presses and
 * toggles. Changes that move or re-flag elements set relayout as well as redraw, so layout() has
 * to run before the next draw for the boxes to be right.
 */
#include "ui/dialogs/task_sheet.h"

#include <algorithm>
#include <cmath>

#include "support/fnv1a.h"
#include "ui/icons/icons.h"
#include "ui/mcp/sheet_texts.h"
#include "ui/paint/painter.h"
#include "ui/paint/text_wrapping.h"
#include "ui/theme/theme_colours.h"
#include "ui/theme/ui_fonts.h"

namespace klu {
namespace {

constexpr unsigned kIconInfo = 20, kIconWarning = 19, kIconError = 21;
constexpr float kPadding = 20;
constexpr float kIconSize = 28;
constexpr float kBarHeight = 6;
constexpr unsigned kMaxExpandedLines = 16;
// Element commands: the buttons are numbered from kButtonCommand by their place.
constexpr int kCheckCommand = 1, kExpandCommand = 2, kButtonCommand = 10;

// Takes the hash so far as its seed, so calls can be chained and the order of the values counts.
uint64_t hashBytes(const void* data, size_t size, uint64_t h) {
  return fnv1a64(std::string_view(static_cast<const char*>(data), size), h);
}

}  // namespace

// Starts a new question: answer_ goes back to 0, which means waiting. The area opens at the start
// only if there is text for it, and dropping the focus lets Return reach the default button.
void TaskSheet::set(const Spec& spec) {
  spec_ = spec;
  answer_ = 0;
  checked_ = spec.checked;
  expanded_ = spec.startExpanded && !spec.expanded.empty();
  progress_ = 0;
  focusId = 0;
  relayout = 1;
  redraw = 1;
}

// Values outside 0 to 1000 are clamped, and an unchanged value asks for no redraw. The fill's
// width is worked out in draw().
void TaskSheet::setProgress(int permille) {
  const int p = std::clamp(permille, 0, 1000);
  if (p == progress_) return;
  progress_ = p;
  redraw = 1;
}

// The first answer stands. The id isn't looked up among the buttons, so Escape can answer
// kCancelButton even when no button has that id. A button's id must not be 0, or the sheet would
// still count as waiting.
void TaskSheet::press(int button) {
  if (answer_ != 0) return;
  answer_ = button;
  redraw = 1;
}

// Returns the element's index, through which the layout and draw code reaches it later. Command 0
// marks a plain element that gets no press action.
int TaskSheet::addElement(int parent, int kind, const std::string& id, const std::string& label, Rect r, int command) {
  const int e = elements.add(parent, kind, id.c_str(), label.c_str(), r.left, r.top, r.right, r.bottom,
                             command != 0 ? kActionPress : 0);
  elements[e].group = 1;
  elements[e].command = command;
  return e;
}

float TaskSheet::addText(float x0, float x1, float y, unsigned role, unsigned colour, const std::string& text,
                         unsigned maxLines) {
  if (text.empty()) return 0;
  // A painter without a command list serves here for measuring only; the lines are painted later
  // by draw().
  Painter p(nullptr, theme, measure, touch);
  const FontSpec font = uiFont(role, touch);
  const mcp::LineBox box = mcp::lineBox(p, font);
  std::vector<uint32_t> starts(maxLines), lengths(maxLines);
  const unsigned count = wrapLines(p, font, text.c_str(), x1 - x0, starts.data(), lengths.data(), maxLines);
  for (unsigned k = 0; k < count; ++k)
    lines_.push_back({role, colour, x0, y + float(k) * box.height + box.ascent, text.substr(starts[k], lengths[k])});
  return float(count) * box.height;
}

void TaskSheet::layout() {
  lines_.clear();
  elements.clear();
  buttonElements_.clear();
  // -1 tells draw() that the part is absent. Both indexes are reset because the elements they
  // pointed to have just been cleared.
  checkElement_ = expandElement_ = -1;
  Painter p(nullptr, theme, measure, touch);
  const float buttonHeight = uiMetrics(touch)[0];
  // As a window's whole view (a sheet) the card is the window; else it floats over the window's middle.
  const float cardWidth = sheet ? width : std::floor(std::clamp(width - 48, std::min(280.0f, width), 520.0f));
  const float x0 = std::floor((width - cardWidth) / 2), x1 = x0 + cardWidth;
  const float left = x0 + kPadding, right = x1 - kPadding;
  // The root's top and bottom are still unknown, since the height follows from what is stacked
  // below. Its rectangle is filled in at the end.
  const int root = addElement(-1, kRoleDialog, "task.sheet", spec_.instruction, {x0, 0, x1, 0}, 0);
  elements[root].flags = kElementModal;

  float y = 16;
  // As a window's whole view, the window's caption carries the title.
  if (!sheet) y += addText(left, right, y, 5, 1, spec_.title, 1) + 12;
  const float textLeft = spec_.icon != kNoIcon ? left + kIconSize + 14 : left;
  // The box is set even without an icon, so the instruction and content together take at least the
  // icon's height before the next part begins.
  iconBox_ = {left, y, left + kIconSize, y + kIconSize};
  float h = addText(textLeft, right, y, 2, 0, spec_.instruction, 4);
  addElement(root, kRoleGroup, "task.instruction", spec_.instruction, {textLeft, y, right, y + h}, 0);
  y += h;
  if (!spec_.content.empty()) {
    y += 6;
    h = addText(textLeft, right, y, 3, 1, spec_.content, 8);
    addElement(root, kRoleGroup, "task.content", spec_.content, {textLeft, y, right, y + h}, 0);
    y += h;
  }
  y = std::max(y, iconBox_.bottom) + 14;
  if (!spec_.expanded.empty()) {
    // The label names what a press will do: the collapse label while the area is open, the expand
    // label while it is closed.
    const std::string& label = expanded_ ? spec_.collapseLabel : spec_.expandLabel;
    const float row = std::max(mcp::lineBox(p, uiFont(3, touch)).height, 22.0f);
    const float labelWidth = std::ceil(p.measureString(uiFont(3, touch), label.c_str()).width);
    // The 22 points beyond the label hold the chevron and its gap. draw() starts the label 18
    // points in, which leaves 4 at the end.
    expandElement_ = addElement(root, kRoleButton, "task.expand", label, {textLeft, y, textLeft + labelWidth + 22, y + row},
                                kExpandCommand);
    elements[expandElement_].flags = uint32_t(kElementToggle) | (expanded_ ? uint32_t(kElementChecked) : 0u);
    elements[expandElement_].actions = kActionPress | kActionToggle;
    y += row + 6;
    if (expanded_) {
      h = addText(textLeft + 4, right, y, 3, 0, spec_.expanded, kMaxExpandedLines);
      addElement(root, kRoleGroup, "task.expanded", spec_.expanded, {textLeft, y, right, y + h}, 0);
      y += h + 12;
    }
  }
  bar_ = {0, 0, 0, 0};
  if (spec_.bar != kNoBar) {
    bar_ = {textLeft, y, right, y + kBarHeight};
    // Permille becomes whole percent, rounded down: 475 reads as 47%. A marquee has no amount to
    // tell, so its label is empty.
    addElement(root, kRoleGroup, "task.progress", spec_.bar == kMarquee ? "" : std::to_string(progress_ / 10) + "%",
               bar_, 0);
    y += kBarHeight + 18;
  }
  if (!spec_.verification.empty()) {
    // The least row height has to match the box side used in draw(), 22 for touch and 16
    // otherwise, or the box would stand out of its row.
    const float row = std::max(mcp::lineBox(p, uiFont(3, touch)).height, touch ? 22.0f : 16.0f) + 4;
    checkElement_ = addElement(root, kRoleButton, "task.check", spec_.verification, {left, y, right, y + row}, kCheckCommand);
    elements[checkElement_].flags = uint32_t(kElementToggle) | (checked_ ? uint32_t(kElementChecked) : 0u);
    elements[checkElement_].actions = kActionPress | kActionToggle;
    y += row + 14;
  }
  // The default button stands rightmost, the others to its left in their order.
  std::vector<float> widths;
  float total = 0;
  for (const Button& b : spec_.buttons) {
    // The style is chosen before the width is pushed, so the first button is measured as style 0
    // and the rest as style 1, the same styles draw() uses.
    widths.push_back(std::ceil(p.buttonWidth(widths.empty() ? 0 : 1, b.label.c_str(), false, false)));
    total += widths.back() + (widths.size() > 1 ? 8 : 0);
  }
  // A row too wide for the card becomes a column of full-width buttons, with the default on top.
  // Widths of 80, 100 and 90 need 286 points with their two gaps of 8.
  const bool stacked = total > right - left;
  float edge = right;
  for (size_t i = 0; i < spec_.buttons.size(); ++i) {
    // In a row, edge is the right end of the next button. With right at 500 and widths of 80 and
    // 100, the first spans 420 to 500 and the second 312 to 412.
    Rect r = stacked ? Rect{left, y, right, y + buttonHeight} : Rect{edge - widths[i], y, edge, y + buttonHeight};
    if (stacked) y += buttonHeight + 8;
    else edge -= widths[i] + 8;
    // The element's name carries the button's id, but its command carries its place in the list,
    // which onAction() turns back into the id.
    buttonElements_.push_back(addElement(root, kRoleButton, "task.button." + std::to_string(spec_.buttons[i].id),
                                         spec_.buttons[i].label, r, kButtonCommand + int(i)));
  }
  if (!stacked && !spec_.buttons.empty()) y += buttonHeight;
  const float cardHeight = y + kPadding;
  // The card is centred but starts no higher than 8 points from the window's top; as a whole view
  // it starts at 0.
  const float top = sheet ? 0.0f : std::max(8.0f, std::floor((height - cardHeight) / 2));
  // Everything so far was placed from y = 0, because centring needs the finished height. Elements,
  // text lines, icon box and bar must all move by the same amount to stay together; a new stored
  // box needs this shift too.
  for (uint32_t i = 0; i < elements.count(); ++i) {
    elements[i].rect.top += top;
    elements[i].rect.bottom += top;
  }
  for (Line& line : lines_) line.y += top;
  iconBox_.top += top;
  iconBox_.bottom += top;
  bar_.top += top;
  bar_.bottom += top;
  card_ = {x0, top, x1, top + cardHeight};
  elements[uint32_t(root)].rect = card_;
  contentHeight = 0;
}

void TaskSheet::draw(double time) {
  uint64_t key = hashBytes(&width, sizeof width, kFnv1aOffsetBasis);
  key = hashBytes(&height, sizeof height, key);
  // Whatever changes the picture has to go into the key, since nothing is painted while the layer
  // reports no change.
  const int state[6] = {answer_, checked_, expanded_, progress_, int(dark), int(lines_.size())};
  key = hashBytes(state, sizeof state, key);
  const uint64_t focus = stateKey(1);
  key = hashBytes(&focus, sizeof focus, key);
  // The marquee moves on with the time: about thirty steps a second.
  const double phase = spec_.bar == kMarquee ? std::floor(time * 30) : 0;
  key = hashBytes(&phase, sizeof phase, key);
  bool changed = false;
  CommandBuffer* list = layer(1, key, 0, nullptr, &changed);
  if (!changed) return;
  Painter p(list, theme, measure, touch);
  p.sheetGround(width, height, sheet != 0, dark, card_);
  if (spec_.icon != kNoIcon) {
    const unsigned icon = spec_.icon == kWarning ? kIconWarning : spec_.icon == kError ? kIconError : kIconInfo;
    ThemeRole role = kInfo;
    if (spec_.icon == kWarning) role = ThemeRole::kWarning;
    else if (spec_.icon == kError) role = kDanger;
    const uint32_t colour = theme[role];
    drawIcon(list, uint8_t(icon), (iconBox_.left + iconBox_.right) / 2, (iconBox_.top + iconBox_.bottom) / 2, kIconSize,
             colour);
  }
  // A line's colour is an offset from kText: 0 is kText itself and 1 is the theme role after it.
  for (const Line& line : lines_)
    list->text(line.x, line.y, uiFont(line.role, touch), 0, line.text.c_str(), theme[kText + line.colour]);
  if (expandElement_ >= 0) {
    const Element& e = elements[uint32_t(expandElement_)];
    const ElementState s = elementState(e);
    const float centre = (e.rect.top + e.rect.bottom) / 2;
    drawSymbol(list, expanded_ ? kSymbolChevronDown : kSymbolChevronRight, e.rect.left + 7, centre, 14,
               theme[s.hovered ? kAccentHover : kAccent]);
    const FontSpec font = uiFont(3, touch);
    list->text(e.rect.left + 18, p.centredBaseline(font, e.rect.top, e.rect.bottom), font, 0,
               expanded_ ? spec_.collapseLabel.c_str() : spec_.expandLabel.c_str(), theme[s.hovered ? kAccentHover : kAccent]);
    if (s.focused) p.focusRing(e.rect.left - 2, e.rect.top, e.rect.right, e.rect.bottom, 4);
  }
  if (spec_.bar != kNoBar) {
    list->rect(bar_.left, bar_.top, bar_.right, bar_.bottom, kBarHeight / 2, theme[kFill]);
    const float span = bar_.right - bar_.left;
    if (spec_.bar == kDeterminate) {
      const float fill = span * float(progress_) / 1000.0f;
      // Any progress shows at least a piece as wide as the bar is high, so its round ends fit: 5
      // permille of 400 points is 2, drawn as 6.
      if (fill > 0) list->rect(bar_.left, bar_.top, bar_.left + std::max(fill, kBarHeight), bar_.bottom, kBarHeight / 2, theme[kAccent]);
    } else {
      // A quarter of the bar sweeps across and starts again.
      const float part = span / 4;
      // The piece starts just outside the left end and leaves fully at the right, once in 60 steps
      // or two seconds. With a span of 400 the piece is 100 wide and travels 500, so at step 30 it
      // covers 150 to 250.
      const float at = float(std::fmod(phase / 60.0, 1.0)) * (span + part) - part;
      // Both ends are cut to the bar, as the piece lies partly outside it at the start and end of
      // a sweep. At step 0 nothing of it is left and no rectangle is added.
      const float a = std::max(bar_.left, bar_.left + at), b = std::min(bar_.right, bar_.left + at + part);
      if (b > a) list->rect(a, bar_.top, b, bar_.bottom, kBarHeight / 2, theme[kAccent]);
    }
  }
  if (checkElement_ >= 0) {
    const Element& e = elements[uint32_t(checkElement_)];
    const float side = touch ? 22 : 16;
    const float centre = (e.rect.top + e.rect.bottom) / 2;
    p.checkbox(e.rect.left, centre - side / 2, checked_, elementState(e));
    const FontSpec font = uiFont(3, touch);
    list->text(e.rect.left + side + 10, p.centredBaseline(font, e.rect.top, e.rect.bottom), font, 0,
               spec_.verification.c_str(), theme[kText]);
  }
  for (size_t i = 0; i < buttonElements_.size(); ++i) {
    // buttonElements_ and spec_.buttons share their order, so one index serves both.
    const Element& e = elements[uint32_t(buttonElements_[i])];
    p.button(e.rect.left, e.rect.top, e.rect.right, e.rect.bottom, i == 0 ? 0 : 1, spec_.buttons[i].label.c_str(), 0,
             elementState(e), false);
  }
}

// Escape is consumed even when the sheet can't be cancelled; it then simply has no effect. Once
// there is an answer, keys skip this part and go to the base view.
bool TaskSheet::onInput(const KLUEvent* event) {
  if (event != nullptr && event->type == kEventKeyDown && answer_ == 0) {
    if (event->keyCode == kKeyEscape) {
      if (spec_.cancellable) press(kCancelButton);
      return true;
    }
    // Return presses the default button unless another element has the focus.
    if (event->keyCode == kKeyReturn && focusId == 0 && !spec_.buttons.empty()) {
      press(spec_.buttons[0].id);
      return true;
    }
  }
  View::onInput(event);
  // The sheet is modal: nothing reaches what lies under it.
  return true;
}

// Toggling needs a new layout, not just a redraw: the checked flags are set on the elements there,
// and opening the area changes the card's height.
bool TaskSheet::onAction(const Element& element, int) {
  if (answer_ != 0) return false;
  if (element.command == kCheckCommand) {
    checked_ = !checked_;
    relayout = 1;
  } else if (element.command == kExpandCommand) {
    expanded_ = !expanded_;
    // The command must lie in the range of the present buttons before it is used as an index.
    // Command 11 stands for the second button.
    relayout = 1;
  } else if (element.command >= kButtonCommand && size_t(element.command - kButtonCommand) < spec_.buttons.size()) {
    press(spec_.buttons[size_t(element.command - kButtonCommand)].id);
  } else {
    return false;
  }
  redraw = 1;
  return true;
}

}  // namespace klu
