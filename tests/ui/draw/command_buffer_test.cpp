/*
 * Checks a growable list of draw records whose calls append a record and return a pointer to it,
 * with text bytes gathered in a separate pool. A counting allocator shows when storage grows, is
 * reused and is freed; record contents are read field by field and as a dump of the whole list.
 */
#include "ui/draw/command_buffer.h"

#include <gtest/gtest.h>

#include "tests/ui/test_support/counting_allocator.h"
#include "tests/ui/test_support/draw_list_text.h"

namespace klu::test {
namespace {

TEST(CommandBuffer, GrowsFromEightByDoublingAndReusesStorageAfterClear) {
  CountingAllocator counter;
  CommandBuffer list;
  list.init(counter.get());
  EXPECT_EQ(list.commands(), nullptr);
  list.rect(0, 0, 1, 1, 0, 1);
  EXPECT_EQ(list.capacity(), 8u);
  // One rect and eight lines make nine records, one more than the first eight slots hold, so the
  // array doubles to 16.
  for (int i = 0; i < 8; ++i) list.line(0, 0, 1, 1, 1, 2);
  EXPECT_EQ(list.count(), 9u);
  EXPECT_EQ(list.capacity(), 16u);
  list.text(0, 0, 0, 13, 0, "abc", 3);
  EXPECT_EQ(list.textCapacity(), 8u);
  // Three bytes are pooled already; six more make nine, which passes 8 and doubles the pool.
  list.text(0, 0, 0, 13, 0, "defgh!", 3);
  EXPECT_EQ(list.textCapacity(), 16u);
  uint64_t allocations = counter.allocations;
  list.clear();
  // Fifteen rects and one text fill the 16 kept slots exactly, and ten bytes fit the 16-byte pool,
  // so nothing new is allocated.
  for (int i = 0; i < 15; ++i) list.rect(0, 0, 1, 1, 0, 1);
  list.text(0, 0, 0, 13, 0, "0123456789", 3);
  EXPECT_EQ(counter.allocations, allocations);
  list.release();
  EXPECT_EQ(counter.liveBytes, 0);
  EXPECT_EQ(counter.allocations, counter.frees);
}

TEST(CommandBuffer, RecordsHoldTheGeometryInTheirFieldOrder) {
  CommandBuffer list;
  list.init(nullptr);
  DrawCommand* r = list.rect(10, 20, 30, 40, 4, 0x11223344);
  EXPECT_EQ(r->x0, 10);
  EXPECT_EQ(r->x1, 30);
  EXPECT_EQ(r->y0, 20);
  EXPECT_EQ(r->y1, 40);
  EXPECT_EQ(r->radius, 4);
  EXPECT_EQ(list.rectMarked(0, 0, 1, 1, 0, 0)->flags, kDrawOutline);
  DrawCommand* empty = list.text(1, 2, 3, 13, kDrawCentreX, nullptr, 0xFF);
  EXPECT_EQ(empty->kind, kDrawText);
  EXPECT_EQ(empty->textLength, 0u);
  EXPECT_EQ(empty->textOffset, 0u);
  // These two bytes move the pool's end to 2, the offset the null text after it records.
  list.text(0, 0, 0, 13, 0, "ab", 0);
  EXPECT_EQ(list.text(0, 0, 0, 13, 0, nullptr, 0)->textOffset, 2u);
  DrawCommand* at = list.textAt(5, 1, 2, 70000, 12, 0, "xy", 2, 0);
  EXPECT_EQ(at->t0, 5);
  EXPECT_EQ(at->t1, 5);
  // The style field keeps 16 bits: 70000 - 65536 = 4464, the number in the dump below.
  EXPECT_EQ(at->style, static_cast<uint16_t>(70000));
  DrawCommand* picture = list.image(1, 2, 3, 4, 99);
  EXPECT_EQ(picture->kind, kDrawPicture);
  EXPECT_EQ(picture->colour, 0xFFFFFFFFu);
  EXPECT_EQ(picture->textOffset, 99u);
  EXPECT_EQ(drawListText(list),
            "rect 10 20 30 40 r4 #11223344\n"
            "rect 0 0 1 1 r0 #00000000 outline\n"
            "text 1 2 style3 size13 #000000FF centre \"\"\n"
            "text 0 0 style0 size13 #00000000 \"ab\"\n"
            "text 0 0 style0 size13 #00000000 \"\"\n"
            "text 1 2 style4464 size12 #00000000 \"xy\"\n"
            "picture4 1 2 3 4 id99 r0 #FFFFFFFF\n");
}

TEST(CommandBuffer, FontSpecSplitsIntoStyleAndSize) {
  FontSpec f = makeFont(13.5f, 4);
  EXPECT_EQ(fontStyle(f), 4u);
  EXPECT_EQ(fontSize(f), 13.5f);
  CommandBuffer list;
  list.init(nullptr);
  // The size argument is 0, so the 13.5 in the record's radius comes from the font spec.
  DrawCommand* d = list.text(0, 0, f, 0, "x", 0);
  EXPECT_EQ(d->style, 4);
  EXPECT_EQ(d->radius, 13.5f);
}

TEST(CommandBufferDeath, ARefusingAllocatorStopsTheProgramWithAMessage) {
  CountingAllocator counter;
  counter.refuse = true;
  CommandBuffer list;
  list.init(counter.get());
  // init allocates nothing, so the refusal is first met here; the death check runs the call in a
  // child process.
  EXPECT_DEATH(list.rect(0, 0, 1, 1, 0, 0), "UI core ran out of memory");
}

}  // namespace
}  // namespace klu::test
