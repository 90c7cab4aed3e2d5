// The window's side of system text input: follows the focused field from
// frame to frame, switches the platform's text input on only while a field
// takes text, keeps the input method's candidate window at the caret, and
// ends a composition whose field lost the focus.
#pragma once

#include <cstdint>

#include "shells/desktop/input/text_store.h"

namespace klshell {

// The platform's text input switches; any may be null.
struct TextInputHooks {
  void (*start)(void* context) = nullptr;
  void (*stop)(void* context) = nullptr;
  // Where the candidate window goes, in window pixels.
  void (*setRect)(void* context, int x, int y, int width, int height) = nullptr;
  void* context = nullptr;
};

struct CaretRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const CaretRect&, const CaretRect&) = default;
};

class TextInputModule {
 public:
  TextInputModule(TextFieldClient* client, TextInputHooks hooks);
  ~TextInputModule() { shutdown(); }
  TextInputModule(const TextInputModule&) = delete;
  TextInputModule& operator=(const TextInputModule&) = delete;

  void setWindowFocused(bool focused);
  // While the window's own single-line edit is open this module stands aside.
  void setInlineEdit(bool open);
  // The focused view's origin in window pixels and the pixels per point.
  void setOrigin(float x, float y, float scale);
  // After each frame.
  void afterFrame();
  // A key the input method is using while it composes never reaches the core.
  bool swallowsKey(bool inputMethodKey) const { return active_ && store_.composing() && inputMethodKey; }
  void shutdown();

  TextStore& store() { return store_; }
  bool takingText() const { return hasField_; }
  // The caret in window pixels, at least one point wide and high.
  CaretRect caretRect() const;

 private:
  void follow();
  TextFieldClient* client_;
  TextInputHooks hooks_;
  TextStore store_;
  bool active_ = true;
  bool windowFocused_ = false;
  bool inlineEdit_ = false;
  bool hasField_ = false;
  float originX_ = 0, originY_ = 0, scale_ = 1;
  CaretRect lastRect_{-1, -1, -1, -1};
};

}  // namespace klshell
