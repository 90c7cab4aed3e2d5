#include "shells/desktop/window/drawn_menu.h"

#include <algorithm>

namespace klshell {
namespace {

constexpr float kSeparatorHeight = 9;
constexpr float kPadding = 6;
constexpr float kIndent = 14;
// The label's left edge from the card's (room for the check mark), the
// shortcut's right edge from the card's, and the least gap between them.
constexpr float kLabelInset = 28;
constexpr float kShortcutInset = 12;
constexpr float kShortcutGap = 24;
// The bands at the ends of a menu that scrolls, each with its arrow.
constexpr float kArrowHeight = 20;
// What one wheel notch, and a press on an arrow, scroll: rows of the menu.
constexpr float kRowsPerStep = 3;

void chevron(klu::CommandBuffer& list, float x, float y, bool up, uint32_t colour) {
  const float d = up ? -3 : 3;
  list.line(x - 5, y - d, x, y + d, 1.5f, colour);
  list.line(x, y + d, x + 5, y - d, 1.5f, colour);
}

}  // namespace

DrawnMenu::DrawnMenu(const std::vector<MenuRow>& rows, float x, float y, float windowWidth, float windowHeight,
                     bool touch, const klu::TextMeasure& measure) {
  rowHeight_ = touch ? 40 : 28;
  fontSize_ = touch ? 16 : 13;
  const klu::FontSpec font = klu::makeFont(fontSize_, 0);
  float width = 160, content = 0;
  for (const MenuRow& r : rows) {
    Row row;
    row.top = content;
    row.separator = (r.flags & kMenuRowSeparator) != 0;
    row.height = row.separator ? kSeparatorHeight : rowHeight_;
    row.enabled = (r.flags & kMenuRowEnabled) != 0 && !row.separator && (r.flags & kMenuRowSubmenu) == 0;
    row.checked = (r.flags & kMenuRowChecked) != 0;
    row.heading = (r.flags & kMenuRowSubmenu) != 0;
    row.depth = std::max<int>(r.depth, 0);
    // A row's text is its label, a tab, then what goes in the right column.
    const std::string text = r.label ? r.label : "";
    const size_t tab = text.find('\t');
    row.label = text.substr(0, tab);
    if (tab != std::string::npos) row.shortcut = text.substr(tab + 1);
    row.shortcutWidth = row.shortcut.empty() ? 0 : klu::measureString(measure, font, row.shortcut.c_str()).width;
    content += row.height;
    const float label = klu::measureString(measure, font, row.label.c_str()).width;
    const float right = row.shortcut.empty() ? 20 : kShortcutGap + row.shortcutWidth + kShortcutInset;
    width = std::max(width, kLabelInset + kIndent * float(row.depth) + label + right);
    rows_.push_back(row);
  }
  width = std::min(width, std::max(1.0f, windowWidth));
  // Kept inside the window, flipped above the point when there is no room below.
  left_ = std::clamp(x, 0.0f, std::max(0.0f, windowWidth - width));
  right_ = left_ + width;
  const float height = content + 2 * kPadding;
  if (height <= windowHeight) {
    top_ = y + height > windowHeight ? std::max(0.0f, y - height) : y;
    bottom_ = top_ + height;
    return;
  }
  // Taller than the window: as tall as the window, the rows scrolling between two arrows.
  top_ = 0;
  bottom_ = std::max(windowHeight, 2 * (kPadding + kArrowHeight) + rowHeight_);
  const float band = bottom_ - top_ - 2 * (kPadding + kArrowHeight);
  scrollRange_ = std::max(0.0f, content - band);
}

float DrawnMenu::viewTop() const { return top_ + kPadding + (scrollRange_ > 0 ? kArrowHeight : 0); }

float DrawnMenu::viewBottom() const { return bottom_ - kPadding - (scrollRange_ > 0 ? kArrowHeight : 0); }

bool DrawnMenu::rowBox(int index, float* top, float* bottom) const {
  if (index < 0 || size_t(index) >= rows_.size()) return false;
  const Row& r = rows_[size_t(index)];
  *top = viewTop() + r.top - scroll_;
  *bottom = *top + r.height;
  // Only whole rows show, so no row is drawn under an arrow.
  return *top >= viewTop() - 0.5f && *bottom <= viewBottom() + 0.5f;
}

float DrawnMenu::shortcutLeft(int index) const { return right_ - kShortcutInset - rows_[size_t(index)].shortcutWidth; }

int DrawnMenu::hit(float x, float y) const {
  if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    float t = 0, b = 0;
    if (rowBox(int(i), &t, &b) && y >= t && y < b) return int(i) + 1;
  }
  return 0;
}

bool DrawnMenu::choosable(int row) const { return row >= 1 && size_t(row) <= rows_.size() && rows_[size_t(row) - 1].enabled; }

void DrawnMenu::hover(float x, float y) {
  const int row = hit(x, y);
  hovered_ = choosable(row) ? row - 1 : -1;
}

void DrawnMenu::scrollBy(float points) { scroll_ = std::clamp(scroll_ + points, 0.0f, scrollRange_); }

bool DrawnMenu::press(float x, float y) {
  if (!scrolls() || x < left_ || x >= right_) return false;
  if (y >= top_ && y < viewTop()) {
    scrollBy(-kRowsPerStep * rowHeight_);
    return true;
  }
  if (y >= viewBottom() && y < bottom_) {
    scrollBy(kRowsPerStep * rowHeight_);
    return true;
  }
  return false;
}

bool DrawnMenu::wheel(float notches) {
  const float before = scroll_;
  scrollBy(-notches * kRowsPerStep * rowHeight_);
  // The row under the pointer is another one now.
  if (scroll_ != before) hovered_ = -1;
  return scroll_ != before;
}

void DrawnMenu::reveal(int index) {
  if (index < 0 || size_t(index) >= rows_.size()) return;
  const Row& r = rows_[size_t(index)];
  const float band = viewBottom() - viewTop();
  if (r.top < scroll_) scroll_ = r.top;
  if (r.top + r.height > scroll_ + band) scroll_ = r.top + r.height - band;
  scrollBy(0);
}

void DrawnMenu::step(int direction) {
  const int n = int(rows_.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((hovered_ < 0 ? (direction > 0 ? -1 : n) : hovered_) + direction * k + 2 * n) % n;
    if (rows_[size_t(i)].enabled) {
      hovered_ = i;
      return;
    }
  }
}

int DrawnMenu::key(int keyCode) {
  const int n = int(rows_.size());
  auto firstFrom = [&](int from, int direction) {
    for (int i = from; i >= 0 && i < n; i += direction) {
      if (rows_[size_t(i)].enabled) {
        hovered_ = i;
        return;
      }
    }
  };
  // A page is the rows that show at once, less one that stays in sight.
  const int page = std::max(1, int((viewBottom() - viewTop()) / rowHeight_) - 1);
  switch (keyCode) {
    case 5: step(1); break;    // Down
    case 4: step(-1); break;   // Up
    case 11: firstFrom(0, 1); break;       // Home
    case 12: firstFrom(n - 1, -1); break;  // End
    case 15: firstFrom(std::min(n - 1, std::max(hovered_, 0) + page), -1); break;  // Page Down
    case 14: firstFrom(std::max(0, hovered_ - page), 1); break;                      // Page Up
    case 8: return hovered_ >= 0 ? hovered_ + 1 : 0;  // Return
    case 7: return -1;                                 // Escape
    default: return 0;
  }
  reveal(hovered_);
  return 0;
}

void DrawnMenu::draw(klu::CommandBuffer& list, bool dark) const {
  const uint32_t card = dark ? 0x1E241EFFu : 0xFFFFFFFFu;
  const uint32_t edge = dark ? 0xFFFFFF26u : 0x00000026u;
  const uint32_t ink = dark ? 0xE2E8D6FFu : 0x1C2418FFu;
  const uint32_t grey = dark ? 0x8E9C82FFu : 0x8A9480FFu;
  const uint32_t hover = dark ? 0xFFFFFF1Cu : 0x00000012u;
  const klu::FontSpec font = klu::makeFont(fontSize_, 0);
  list.rect(left_ + 1, top_ + 2, right_ + 1, bottom_ + 3, 8, 0x00000022u);
  list.rect(left_, top_, right_, bottom_, 8, card);
  list.rectMarked(left_, top_, right_, bottom_, 8, edge);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    float y = 0, y1 = 0;
    if (!rowBox(int(i), &y, &y1)) continue;
    if (r.separator) {
      list.line(left_ + 8, y + kSeparatorHeight / 2, right_ - 8, y + kSeparatorHeight / 2, 1, edge);
      continue;
    }
    if (int(i) == hovered_) list.rect(left_ + 4, y, right_ - 4, y1, 5, hover);
    const float baseline = y + rowHeight_ / 2 + fontSize_ * 0.35f;
    const float x = left_ + kLabelInset + kIndent * float(r.depth);
    if (r.checked) list.text(left_ + 10, baseline, font, 0, "\xE2\x9C\x93", ink);
    list.text(x, baseline, font, 0, r.label.c_str(), r.enabled || r.heading ? ink : grey);
    if (!r.shortcut.empty()) list.text(right_ - kShortcutInset, baseline, font, klu::kDrawAlignRight, r.shortcut.c_str(), grey);
  }
  if (!scrolls()) return;
  const float middle = (left_ + right_) / 2;
  chevron(list, middle, top_ + kPadding + kArrowHeight / 2, true, scroll_ > 0 ? ink : edge);
  chevron(list, middle, bottom_ - kPadding - kArrowHeight / 2, false, scroll_ < scrollRange_ ? ink : edge);
}

}  // namespace klshell
