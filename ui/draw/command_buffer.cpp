/*
 * Records drawing commands into one growing array and their text into a separate growing pool of
 * bytes. The public calls go through append(), which makes room and hands back a zeroed record to
 * fill in. Text records hold an offset into the pool, not a pointer, so they stay right when the
 * pool moves. clear() empties both blocks for reuse, while release() gives their memory back.
 */
#include "ui/draw/command_buffer.h"

#include <cstring>

#include "ui/memory/ui_memory.h"

namespace klu {

void CommandBuffer::init(const Allocator* allocator) {
  // The blocks must go back to the allocators they came from, so this comes before the allocators
  // are replaced.
  release();
  commandAllocator_ = textAllocator_ = allocatorOrDefault(allocator);
}

void CommandBuffer::release() {
  // The size given back is that of the whole capacity, not of the records in use, and is computed
  // as size_t.
  giveMemory(commandAllocator_, commands_, size_t{capacity_} * sizeof(DrawCommand));
  giveMemory(textAllocator_, text_, textCapacity_);
  // With the pointers and sizes reset, a later init() or the destructor doesn't give the same
  // blocks back again.
  commands_ = nullptr;
  text_ = nullptr;
  count_ = capacity_ = textLength_ = textCapacity_ = 0;
}

void CommandBuffer::clear() {
  count_ = 0;
  textLength_ = 0;
}

DrawCommand* CommandBuffer::append(uint8_t kind) {
  // The sum is taken in 64 bits so that it can't wrap to 0 at the largest count.
  if (uint64_t{count_} + 1 > capacity_) {
    uint32_t c = grownCapacity(capacity_, uint64_t{count_} + 1, 8);
    commands_ = static_cast<DrawCommand*>(
        regrowBlock(commandAllocator_, commands_, capacity_, count_, c, sizeof(DrawCommand), 4));
    capacity_ = c;
  }
  DrawCommand* d = &commands_[count_++];
  // Reused memory still holds old records. Zeroing it lets the callers set only the fields their
  // kind needs.
  std::memset(d, 0, sizeof *d);
  d->kind = kind;
  return d;
}

namespace {

void setBox(DrawCommand* d, float x0, float y0, float x1, float y1, float radius, uint32_t colour) {
  d->x0 = x0;
  d->x1 = x1;
  d->y0 = y0;
  d->y1 = y1;
  d->radius = radius;
  d->colour = colour;
}

}  // namespace

DrawCommand* CommandBuffer::rect(float x0, float y0, float x1, float y1, float radius, uint32_t colour) {
  DrawCommand* d = append(kDrawRect);
  setBox(d, x0, y0, x1, y1, radius, colour);
  return d;
}

DrawCommand* CommandBuffer::rectMarked(float x0, float y0, float x1, float y1, float radius,
                                       uint32_t colour) {
  DrawCommand* d = rect(x0, y0, x1, y1, radius, colour);
  d->flags = kDrawOutline;
  return d;
}

DrawCommand* CommandBuffer::line(float x0, float y0, float x1, float y1, float width, uint32_t colour) {
  DrawCommand* d = append(kDrawLine);
  setBox(d, x0, y0, x1, y1, width, colour);
  return d;
}

// Copies the bytes into the pool, so the caller's string need not outlive the call. A null text
// becomes an empty run, whatever length was given.
DrawCommand* CommandBuffer::textAt(float anchor, float x, float y, uint32_t style, float size,
                                   uint8_t flags, const char* text, uint32_t length, uint32_t colour) {
  if (!text) length = 0;
  // The pool grows before the command is appended.
  if (uint64_t{textLength_} + length > textCapacity_) {
    uint32_t c = grownCapacity(textCapacity_, uint64_t{textLength_} + length, 8);
    text_ = static_cast<char*>(regrowBlock(textAllocator_, text_, textCapacity_, textLength_, c, 1, 1));
    textCapacity_ = c;
  }
  uint32_t offset = textLength_;
  if (length) std::memcpy(text_ + offset, text, length);
  textLength_ += length;
  // No terminating zero is stored; a reader has to go by textLength.
  DrawCommand* d = append(kDrawText);
  d->flags = flags;
  // The record keeps 16 bits of the style, so ids must stay below 65536.
  d->style = static_cast<uint16_t>(style);
  d->colour = colour;
  d->textOffset = offset;
  d->textLength = length;
  d->t0 = d->t1 = anchor;
  d->x0 = d->x1 = x;
  d->y0 = d->y1 = y;
  d->radius = size;
  return d;
}

DrawCommand* CommandBuffer::textN(float x, float y, uint32_t style, float size, uint8_t flags,
                                  const char* text, uint32_t length, uint32_t colour) {
  return textAt(0, x, y, style, size, flags, text, length, colour);
}

DrawCommand* CommandBuffer::text(float x, float y, uint32_t style, float size, uint8_t flags,
                                 const char* text, uint32_t colour) {
  uint32_t n = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
  return textAt(0, x, y, style, size, flags, text, n, colour);
}

DrawCommand* CommandBuffer::text(float x, float y, FontSpec font, uint8_t flags, const char* text,
                                 uint32_t colour) {
  return this->text(x, y, fontStyle(font), fontSize(font), flags, text, colour);
}

DrawCommand* CommandBuffer::image(float x0, float y0, float x1, float y1, uint32_t pictureId) {
  DrawCommand* d = append(kDrawPicture);
  // Full white at full alpha serves as the tint.
  setBox(d, x0, y0, x1, y1, 0, 0xFFFFFFFFu);
  d->textOffset = pictureId;
  return d;
}

float fontSize(FontSpec font) {
  uint32_t bits = static_cast<uint32_t>(font >> 32);
  float size;
  std::memcpy(&size, &bits, sizeof size);
  return size;
}

// Packs the size's bits above the style: size 13 and style 7 give 0x4150000000000007. fontSize()
// undoes this with the same bit copy, so the size comes back exactly.
FontSpec makeFont(float size, uint32_t style) {
  uint32_t bits;
  std::memcpy(&bits, &size, sizeof bits);
  return (uint64_t{bits} << 32) | style;
}

}  // namespace klu
