/*
 * Switches the platform's text input according to window focus, the inline edit and the field's
 * own focus. Every setter but setOrigin, and each frame, ends in follow, which compares the wanted
 * state with hasField_ so that the hooks run only on a change.
 */
#include "shells/desktop/input/text_input_module.h"

#include <algorithm>
#include <cmath>

namespace klshell {

TextInputModule::TextInputModule(TextFieldClient* client, TextInputHooks hooks)
    : client_(client), hooks_(hooks), store_(client) {
  // SDL starts with text input on; keys reach the core directly until a field wants text.
  if (hooks_.stop) hooks_.stop(hooks_.context);
}

void TextInputModule::setWindowFocused(bool focused) {
  windowFocused_ = focused;
  follow();
}

void TextInputModule::setInlineEdit(bool open) {
  inlineEdit_ = open;
  follow();
}

void TextInputModule::setOrigin(float x, float y, float scale) {
  originX_ = x;
  originY_ = y;
  scale_ = scale > 0 ? scale : 1;
}

CaretRect TextInputModule::caretRect() const {
  const KLUTextState s = client_ ? client_->state() : KLUTextState{};
  const float w = std::max(s.caretWidth, 1.0f), h = std::max(s.caretHeight, 1.0f);
  const int left = int(s.caretX * scale_ + originX_), top = int(s.caretY * scale_ + originY_);
  // Near edges are truncated and far edges rounded: at scale 1.25 and origin 0, a caret at 10 of
  // width 1 runs from 12 to 14.
  const int right = int((s.caretX + w) * scale_ + originX_ + 0.5f);
  const int bottom = int((s.caretY + h) * scale_ + originY_ + 0.5f);
  return {left, top, right - left, bottom - top};
}

void TextInputModule::follow() {
  if (!active_) return;
  const KLUTextState s = client_ ? client_->state() : KLUTextState{};
  // A field that lost the focus ends its marked text before another takes input.
  if (store_.composing() && !s.focused) store_.endComposition();
  const bool wanted = windowFocused_ && !inlineEdit_ && s.focused != 0;
  if (wanted != hasField_) {
    if (!wanted && store_.composing()) store_.endComposition();
    hasField_ = wanted;
    auto hook = wanted ? hooks_.start : hooks_.stop;
    if (hook) hook(hooks_.context);
    // No real caret matches this, so the next field's rectangle is sent even if it equals the last
    // one.
    lastRect_ = {-1, -1, -1, -1};
  }
  if (!hasField_) return;
  const CaretRect r = caretRect();
  if (r != lastRect_ && hooks_.setRect) hooks_.setRect(hooks_.context, r.x, r.y, r.width, r.height);
  lastRect_ = r;
}

void TextInputModule::afterFrame() { follow(); }

void TextInputModule::shutdown() {
  if (!active_) return;
  store_.endComposition();
  if (hasField_ && hooks_.stop) hooks_.stop(hooks_.context);
  hasField_ = false;
  // Makes later calls to follow and the destructor's own shutdown do nothing.
  active_ = false;
}

}  // namespace klshell
