// The flat list of what a view shows that can be pointed at, pressed,
// focused and read aloud, rebuilt by the view's layout. It hit-tests with
// hit areas grown towards the minimum target size, and its ids stay the same
// across layouts so hover, press and focus survive a rebuild.
#pragma once

#include <cstdint>

#include "ui/memory/growable.h"
#include "ui/view/geometry.h"

namespace klu {

enum ElementFlag : uint32_t {
  kElementDisabled = 0x01,
  kElementToggle = 0x02,
  kElementChecked = 0x04,
  kElementSelected = 0x40,
  kElementModal = 0x80,
};

enum ElementAction : int32_t {
  kActionPress = 0x01,
  kActionToggle = 0x02,
  kActionFocus = 0x04,
  kActionScrollIntoView = 0x80,
};

enum ElementKind : int32_t {
  kRoleWindow = 1,
  kRoleGroup = 2,
  kRoleButton = 4,
  kRoleMenu = 6,
  kRoleMenuItem = 7,
  kRoleTextField = 10,
  kRoleDocument = 14,
  kRoleDialog = 15,
  kRoleText = 16,
  kRoleHeading = 17,
  kRoleSlider = 19,
};

struct Element {
  uint32_t id;
  int32_t parent;  // out of range: top level
  int32_t kind;    // the accessibility role
  uint32_t flags;
  int32_t actions;
  Rect rect;  // content coordinates
  uint32_t idText, label, valueText;  // offsets in the text pool, 0: ""
  int32_t group, command, tag;
  uint8_t scrolls;     // 1: moves with the view's scroll position
  uint8_t focusFirst;  // before its siblings in the focus order
  uint8_t clipped;     // a horizontal clip range is set
  Rect padding;        // growth of the hit area, per side
  Rect extent;
  float clipMin, clipMax;
};

// 64-bit FNV-1a of the text with its terminating zero, folded to 32 bits;
// never 0. A null text counts as "".
uint32_t elementId(const char* idText);

class ElementList {
 public:
  void init(const Allocator* allocator);
  void clear();
  int add(int parent, int kind, const char* idText, const char* label, float left, float top,
          float right, float bottom, int actions);
  void setText(int index, const char* text);
  void setClip(int index, float minimum, float maximum);
  void setExtent(int index, float left, float top, float right, float bottom);
  int indexOf(uint32_t id) const;
  Rect screenRect(const Element& e, float scroll) const;
  // The hit rectangle in view coordinates; `clipped` tells whether the
  // visible part is smaller than the element.
  void hitRect(const Element& e, float scroll, Rect* out, bool* clipped);
  int hitTest(float x, float y, float scroll, float slop);

  uint32_t count() const { return elements_.count; }
  Element& operator[](uint32_t i) { return elements_[i]; }
  const Element& operator[](uint32_t i) const { return elements_[i]; }
  const Element* begin() const { return elements_.begin(); }
  const Element* end() const { return elements_.end(); }
  const char* text(uint32_t offset) const { return offset < pool_.count ? pool_.data + offset : ""; }
  bool hasParent(const Element& e) const { return e.parent >= 0 && uint32_t(e.parent) < count(); }

  float minTarget = 24;
  float width = 0, height = 0;
  float scrollTop = -1e9f, scrollBottom = 1e9f;

 private:
  uint32_t poolText(const char* text);
  void updatePadding();
  bool related(uint32_t a, uint32_t b) const;
  bool hitArea(const Element& e, float slop, Rect* area) const;

  Growable<Element> elements_;
  Growable<char> pool_;
  uint64_t paddingHash_ = 0;
  bool paddingValid_ = false;
};

}  // namespace klu
