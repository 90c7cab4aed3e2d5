// The popup menu the window draws itself when no system menu is wired in:
// the rows of a view's menu request in a card at the asked place (kept
// inside the window), each row's label with the part after its tab (its
// shortcut) in a right-hand column, submenu rows listed indented under their
// heading, chosen with the pointer or the arrow keys and Return, dismissed
// with Escape or a press outside. A menu taller than the window scrolls: by
// the wheel, the keys, and the arrows at its ends.
#pragma once

#include <string>
#include <vector>

#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"
#include "ui/view/text_measure.h"

namespace klshell {

class DrawnMenu {
 public:
  // Rows and labels as the request gave them; x, y and the window's size in points.
  DrawnMenu(const std::vector<MenuRow>& rows, float x, float y, float windowWidth, float windowHeight, bool touch,
            const klu::TextMeasure& measure);
  // The row under the point (its index + 1; a separator is a row none can
  // choose), 0 on the card's padding or a scroll arrow, -1 outside.
  int hit(float x, float y) const;
  void hover(float x, float y);
  // A press at the point: on a scroll arrow it scrolls and answers true.
  bool press(float x, float y);
  // Wheel notches (positive: towards the top); true when the menu moved.
  bool wheel(float notches);
  // A key of the UI core's codes: the chosen row (index + 1), 0 to keep the menu open, -1 to dismiss.
  int key(int keyCode);
  bool choosable(int row) const;
  void draw(klu::CommandBuffer& list, bool dark) const;

  // Whether the rows do not all fit and the menu scrolls.
  bool scrolls() const { return scrollRange_ > 0; }
  // How far the rows are scrolled, in points (0 at the top).
  float scrollOffset() const { return scroll_; }
  float top() const { return top_; }
  float bottom() const { return bottom_; }
  float left() const { return left_; }
  float right() const { return right_; }
  // Where a row lies on the window now (its index, from 0); false for a row
  // scrolled out of sight or past the last.
  bool rowBox(int index, float* top, float* bottom) const;
  int rowCount() const { return int(rows_.size()); }
  const std::string& label(int index) const { return rows_[size_t(index)].label; }
  const std::string& shortcut(int index) const { return rows_[size_t(index)].shortcut; }
  // The left edge of the row's shortcut as drawn.
  float shortcutLeft(int index) const;

 private:
  struct Row {
    float top;  // in the list of rows, from the first row's top
    float height;
    bool separator, enabled, checked, heading;
    int depth;
    std::string label, shortcut;
    float shortcutWidth;
  };
  void scrollBy(float points);
  void reveal(int index);
  void step(int direction);
  // The top of the rows' visible band and its bottom.
  float viewTop() const;
  float viewBottom() const;
  std::vector<Row> rows_;
  float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  float rowHeight_ = 28, fontSize_ = 13;
  float scroll_ = 0, scrollRange_ = 0;
  int hovered_ = -1;  // row index
};

}  // namespace klshell
