// The UI draw list: what a view shows, as filled or outlined rounded
// rectangles, line segments, text runs and pictures in painting order, in
// points. The shell's renderer reads the command records as they lie in
// memory, so their layout is part of the C interface.
#pragma once

#include <cstdint>

#include "support/allocator.h"

namespace klu {

enum DrawKind : uint8_t {
  kDrawRect = 0,
  kDrawLine = 1,
  kDrawText = 2,
  kDrawRendererPicture = 3,
  kDrawPicture = 4,
};

enum DrawFlag : uint8_t {
  kDrawCentreX = 0x02,
  kDrawAlignRight = 0x04,
  kDrawCutAtClip = 0x08,
  kDrawOutline = 0x10,
};

struct DrawCommand {
  uint8_t kind;
  uint8_t flags;
  uint16_t style;   // text: the font style id
  uint32_t colour;  // 0xRRGGBBAA, straight alpha; a picture's tint
  uint32_t textOffset;  // text: offset in the pool; picture: its id
  uint32_t textLength;
  float t0, t1;  // timeline anchors, 0 outside timeline layers
  float x0, x1, y0, y1;
  float radius;  // rectangle and picture: corner radius; line: width; text: size
};
static_assert(sizeof(DrawCommand) == 44);

// A 64-bit font request: the size's float bits in the high half, the style
// id in the low half.
using FontSpec = uint64_t;

class CommandBuffer {
 public:
  CommandBuffer() = default;
  CommandBuffer(const CommandBuffer&) = delete;
  CommandBuffer& operator=(const CommandBuffer&) = delete;
  ~CommandBuffer() { release(); }

  void init(const Allocator* allocator);
  void release();
  void clear();

  // Each append returns the new record, valid until the next append.
  DrawCommand* rect(float x0, float y0, float x1, float y1, float radius, uint32_t colour);
  DrawCommand* rectMarked(float x0, float y0, float x1, float y1, float radius, uint32_t colour);
  DrawCommand* line(float x0, float y0, float x1, float y1, float width, uint32_t colour);
  DrawCommand* textAt(float anchor, float x, float y, uint32_t style, float size, uint8_t flags,
                      const char* text, uint32_t length, uint32_t colour);
  DrawCommand* textN(float x, float y, uint32_t style, float size, uint8_t flags, const char* text,
                     uint32_t length, uint32_t colour);
  DrawCommand* text(float x, float y, uint32_t style, float size, uint8_t flags, const char* text,
                    uint32_t colour);
  DrawCommand* text(float x, float y, FontSpec font, uint8_t flags, const char* text, uint32_t colour);
  DrawCommand* image(float x0, float y0, float x1, float y1, uint32_t pictureId);

  const DrawCommand* commands() const { return commands_; }
  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  const char* textPool() const { return text_; }
  uint32_t textLength() const { return textLength_; }
  uint32_t textCapacity() const { return textCapacity_; }

 private:
  DrawCommand* append(uint8_t kind);

  DrawCommand* commands_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  const Allocator* commandAllocator_ = defaultAllocator();
  char* text_ = nullptr;
  uint32_t textLength_ = 0;
  uint32_t textCapacity_ = 0;
  const Allocator* textAllocator_ = defaultAllocator();
};

// The style and size halves of a font spec.
inline uint32_t fontStyle(FontSpec font) { return static_cast<uint32_t>(font); }
float fontSize(FontSpec font);
FontSpec makeFont(float size, uint32_t style);

}  // namespace klu
