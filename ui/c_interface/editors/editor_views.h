// The pixel editors behind C handles: null for a null handle and for a view
// of another kind.
#pragma once

#include "ui/c_interface/c_boundary.h"
#include "ui/font/font_view.h"
#include "ui/sprite/sprite_view.h"

namespace klu::capi {

inline constexpr int kSpriteEditorKind = 7;
inline constexpr int kFontEditorKind = 9;

inline sprite::SpriteView* spriteOf(const void* handle) {
  View* v = viewOf(handle);
  return v && v->kind == kSpriteEditorKind ? dynamic_cast<sprite::SpriteView*>(v) : nullptr;
}

inline font::FontView* fontOf(const void* handle) {
  View* v = viewOf(handle);
  return v && v->kind == kFontEditorKind ? dynamic_cast<font::FontView*>(v) : nullptr;
}

}  // namespace klu::capi
