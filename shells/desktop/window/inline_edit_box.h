// The one-line text field the window draws over a view's rectangle when the
// view asks for text input: the text on the code editor's buffer with its
// caret and selection, the keys that move and edit it, a press that places
// the caret, Enter to commit, Tab to commit and move on, Escape to cancel,
// and its drawing.
#pragma once

#include <cstdint>
#include <string>

#include "ui/code/text_buffer.h"
#include "ui/draw/command_buffer.h"
#include "ui/view/text_measure.h"

namespace klshell {

// How a box closes: 0 committed (Enter), 1 committed on leaving (Tab, focus lost), 2 cancelled.
inline constexpr int kEditCommit = 0;
inline constexpr int kEditLeave = 1;
inline constexpr int kEditCancel = 2;

struct EditBoxMetrics {
  float fontSize;
  float inset;
};
// 16 points inset 12 in touch mode, else 13 points inset 8.
EditBoxMetrics editBoxMetrics(bool touch);

class InlineEditBox {
 public:
  // What a key did.
  enum class KeyResult : uint8_t { ignored, handled, changed, commit, leave, cancel };

  InlineEditBox(const std::string& text, float x, float y, float width, float height, bool touch);
  std::string text() const;
  // Replaces the selection with typed or pasted text (line breaks become spaces).
  void type(const std::string& utf8);
  // A key, by the UI core's key codes, with its modifiers.
  KeyResult key(int keyCode, int character, unsigned modifiers);
  // The box's rectangle in points (the view's rectangle narrowed by the inset).
  float x() const { return x_; }
  float y() const { return y_; }
  float width() const { return width_; }
  float height() const { return height_; }
  float fontSize() const { return metrics_.fontSize; }
  float inset() const { return metrics_.inset; }
  // Follows the view's scrolling; true when the box moved.
  bool moveTo(float x, float y, float width, float height);
  // Whether the point (points) lies on the field the box covers.
  bool contains(float x, float y) const;
  // A press at x (points) puts the caret at the nearest character boundary.
  void pressAt(float x, uint32_t style, const klu::TextMeasure& measure);
  // Background, selection, text and caret, with text measured by `measure`.
  void draw(klu::CommandBuffer& list, bool dark, uint32_t style, const klu::TextMeasure& measure) const;
  uint64_t revision() const { return buffer_.revision; }

 private:
  void place(float x, float y, float width, float height);
  klu::code::TextBuffer buffer_;
  EditBoxMetrics metrics_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

}  // namespace klshell
