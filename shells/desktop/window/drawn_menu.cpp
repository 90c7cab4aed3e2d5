#include "shells/desktop/window/drawn_menu.h"

#include <algorithm>

namespace klshell {
namespace {

constexpr float kSeparatorHeight = 9;
constexpr float kPadding = 6;
constexpr float kIndent = 14;

}  // namespace

DrawnMenu::DrawnMenu(const std::vector<MenuRow>& rows, float x, float y, float windowWidth, float windowHeight,
                     bool touch, const klu::TextMeasure& measure) {
  rowHeight_ = touch ? 40 : 28;
  fontSize_ = touch ? 16 : 13;
  const klu::FontSpec font = klu::makeFont(fontSize_, 0);
  float width = 160, height = kPadding;
  for (const MenuRow& r : rows) {
    Row row;
    row.top = height;
    row.separator = (r.flags & kMenuRowSeparator) != 0;
    row.enabled = (r.flags & kMenuRowEnabled) != 0 && !row.separator && (r.flags & kMenuRowSubmenu) == 0;
    row.checked = (r.flags & kMenuRowChecked) != 0;
    row.heading = (r.flags & kMenuRowSubmenu) != 0;
    row.depth = std::max<int>(r.depth, 0);
    row.label = r.label ? r.label : "";
    height += row.separator ? kSeparatorHeight : rowHeight_;
    const float text = klu::measureString(measure, font, row.label.c_str()).width;
    width = std::max(width, text + 48 + kIndent * float(row.depth));
    rows_.push_back(row);
  }
  height += kPadding;
  // Kept inside the window, flipped above the point when there is no room below.
  left_ = std::clamp(x, 0.0f, std::max(0.0f, windowWidth - width));
  top_ = y + height > windowHeight ? std::max(0.0f, y - height) : y;
  right_ = left_ + width;
  bottom_ = top_ + height;
}

int DrawnMenu::hit(float x, float y) const {
  if (x < left_ || x >= right_ || y < top_ || y >= bottom_) return -1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const float h = r.separator ? kSeparatorHeight : rowHeight_;
    if (y >= top_ + r.top && y < top_ + r.top + h) return int(i) + 1;
  }
  return 0;
}

bool DrawnMenu::choosable(int row) const { return row >= 1 && size_t(row) <= rows_.size() && rows_[size_t(row) - 1].enabled; }

void DrawnMenu::hover(float x, float y) {
  const int row = hit(x, y);
  hovered_ = choosable(row) ? row - 1 : -1;
}

int DrawnMenu::key(int keyCode) {
  const int n = int(rows_.size());
  auto step = [&](int direction) {
    for (int k = 1; k <= n; ++k) {
      int i = ((hovered_ < 0 ? (direction > 0 ? -1 : n) : hovered_) + direction * k + 2 * n) % n;
      if (rows_[size_t(i)].enabled) {
        hovered_ = i;
        return;
      }
    }
  };
  switch (keyCode) {
    case 5: step(1); return 0;    // Down
    case 4: step(-1); return 0;   // Up
    case 8: return hovered_ >= 0 ? hovered_ + 1 : 0;  // Return
    case 7: return -1;            // Escape
    default: return 0;
  }
}

void DrawnMenu::draw(klu::CommandBuffer& list, bool dark) const {
  const uint32_t card = dark ? 0x1E241EFFu : 0xFFFFFFFFu;
  const uint32_t edge = dark ? 0xFFFFFF26u : 0x00000026u;
  const uint32_t ink = dark ? 0xE2E8D6FFu : 0x1C2418FFu;
  const uint32_t grey = dark ? 0x8E9C82FFu : 0x8A9480FFu;
  const uint32_t hover = dark ? 0xFFFFFF1Cu : 0x00000012u;
  list.rect(left_ + 1, top_ + 2, right_ + 1, bottom_ + 3, 8, 0x00000022u);
  list.rect(left_, top_, right_, bottom_, 8, card);
  list.rectMarked(left_, top_, right_, bottom_, 8, edge);
  for (size_t i = 0; i < rows_.size(); ++i) {
    const Row& r = rows_[i];
    const float y = top_ + r.top;
    if (r.separator) {
      list.line(left_ + 8, y + kSeparatorHeight / 2, right_ - 8, y + kSeparatorHeight / 2, 1, edge);
      continue;
    }
    if (int(i) == hovered_) list.rect(left_ + 4, y, right_ - 4, y + rowHeight_, 5, hover);
    const float baseline = y + rowHeight_ / 2 + fontSize_ * 0.35f;
    const float x = left_ + 28 + kIndent * float(r.depth);
    if (r.checked) list.text(left_ + 10, baseline, klu::makeFont(fontSize_, 0), 0, "\xE2\x9C\x93", ink);
    list.text(x, baseline, klu::makeFont(fontSize_, 0), 0, r.label.c_str(), r.enabled || r.heading ? ink : grey);
  }
}

}  // namespace klshell
