// The popup menu the window draws itself when no system menu is wired in:
// the rows of a view's menu request in a card at the asked place (kept
// inside the window), submenu rows listed indented under their heading,
// chosen with the pointer or the arrow keys and Return, dismissed with
// Escape or a press outside.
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
  // The row under the point (its index + 1), 0 on the card but no row, -1 outside.
  int hit(float x, float y) const;
  void hover(float x, float y);
  // A key of the UI core's codes: the chosen row (index + 1), 0 to keep the menu open, -1 to dismiss.
  int key(int keyCode);
  bool choosable(int row) const;
  void draw(klu::CommandBuffer& list, bool dark) const;

 private:
  struct Row {
    float top;
    bool separator, enabled, checked, heading;
    int depth;
    std::string label;
  };
  std::vector<Row> rows_;
  float left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  float rowHeight_ = 28, fontSize_ = 13;
  int hovered_ = -1;  // row index
};

}  // namespace klshell
