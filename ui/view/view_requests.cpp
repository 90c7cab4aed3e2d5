// Requests a view posts for the shell (native menus, native text fields,
// shell services) and the shell's answers by id.
#include <cstring>

#include "ui/view/view.h"

namespace klu {

uint32_t View::openMenu(const MenuRow* rows, unsigned count, float x, float y) {
  menuRows_.clear();
  menuPool_.clear();
  // Labels are kept as offsets while the pool grows, then turned into pointers.
  for (unsigned i = 0; i < count && rows; ++i) {
    MenuRow row = rows[i];
    const char* label = row.label ? row.label : "";
    row.label = reinterpret_cast<const char*>(uintptr_t{menuPool_.count});
    menuPool_.append(label, static_cast<uint32_t>(std::strlen(label)) + 1);
    menuRows_.push(row);
  }
  for (MenuRow& row : menuRows_) row.label = menuPool_.data + reinterpret_cast<uintptr_t>(row.label);
  menuX_ = x;
  menuY_ = y;
  menuId_ = ++requestCounter_;
  redraw = 1;
  return menuId_;
}

uint32_t View::beginTextInput(const Rect* rect, const char* text, const char* label, int option,
                              bool scrollsWithContent) {
  textInputRect_ = rect ? *rect : Rect{};
  textInputScrolls_ = scrollsWithContent;
  if (scrollsWithContent) {
    textInputRect_.top += scrollY;
    textInputRect_.bottom += scrollY;
  }
  // The element laid out at that place is the field: the request follows it when the view lays out again.
  textInputElement_ = 0;
  for (uint32_t i = 0; i < elements.count() && rect; ++i) {
    const Element& e = elements[i];
    const Rect at = scrollsWithContent ? e.rect : elements.screenRect(e, scrollY);
    if (at.left == textInputRect_.left && at.top == textInputRect_.top && at.right == textInputRect_.right &&
        at.bottom == textInputRect_.bottom) {
      textInputElement_ = e.id;
      break;
    }
  }
  textInputText_.set(text);
  textInputLabel_.set(label);
  textInputOption_ = option;
  textInputId_ = ++requestCounter_;
  redraw = 1;
  return textInputId_;
}

void View::moveTextInput(const Rect& rect) {
  if (textInputId_ == 0) return;
  Rect moved = rect;
  if (textInputScrolls_) {
    moved.top += scrollY;
    moved.bottom += scrollY;
  }
  if (moved.left == textInputRect_.left && moved.top == textInputRect_.top && moved.right == textInputRect_.right &&
      moved.bottom == textInputRect_.bottom)
    return;
  textInputRect_ = moved;
  redraw = 1;
}

uint32_t View::postRequest(int kind, const char* text, const char* data) {
  shellKind_ = kind;
  shellText_.set(text);
  shellData_.set(data);
  shellRequestId_ = ++requestCounter_;
  redraw = 1;
  return shellRequestId_;
}

void View::menuDone(unsigned id, int value) {
  if (id == 0 || id != menuId_) return;
  menuId_ = 0;
  onMenuCommand(value);
  redraw = 1;
}

void View::textInputDone(unsigned id, const char* text, int how) {
  if (id == 0 || id != textInputId_) return;
  textInputId_ = 0;
  onTextInput(text ? text : "", how);
  redraw = 1;
}

}  // namespace klu
