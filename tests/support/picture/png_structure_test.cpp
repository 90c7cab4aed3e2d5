/*
 * Tests for scanPngStructure, which walks a PNG's chunks without decompressing them and decides
 * whether they add up. It checks the order and lengths of chunks, the header's values and whether
 * the IDAT bytes could hold a picture of the claimed size. Files are made with PngBuilder, some
 * then edited at fixed offsets, and a refused scan must leave the caller's header as it was.
 */
#include "support/picture/png_structure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/png_builder.h"

namespace {

using klu::testing::PngBuilder;

std::vector<uint8_t> greyPicture(uint32_t width, uint32_t height) {
  return PngBuilder()
      .header(width, height, 8, 0)
      .rows(std::vector<std::vector<uint8_t>>(height, std::vector<uint8_t>(width, 7)))
      .end();
}

TEST(PngStructure, ReadsTheHeaderOfAWellFormedFile) {
  // Three pixels of four 16-bit channels take 3 * 4 * 2 = 24 bytes a row.
  const auto file = PngBuilder()
                        .header(3, 2, 16, 6)
                        .chunk("tEXt", {'a', 0, 'b'})
                        .rows({std::vector<uint8_t>(24, 1), std::vector<uint8_t>(24, 2)})
                        .end();
  klu::PngHeader header;
  ASSERT_TRUE(klu::scanPngStructure(file.data(), file.size(), &header));
  EXPECT_EQ(header.width, 3u);
  EXPECT_EQ(header.height, 2u);
  EXPECT_EQ(header.bitDepth, 16);
  EXPECT_EQ(header.colourType, 6);
}

TEST(PngStructure, RefusesFilesWhoseChunksDoNotAddUp) {
  const auto good = greyPicture(4, 4);
  auto lengthPastEnd = good;
  // The signature is 8 bytes and IHDR 12 plus 13 of data, so IDAT starts at 33. Lengths are
  // big-endian: offset 36 is the low byte, and 33, set below, the high one.
  lengthPastEnd[8 + 12 + 13 + 3] = 0xFF;  // the IDAT chunk's length
  auto hugeLength = good;
  hugeLength[8 + 12 + 13] = 0x80;
  std::vector<uint8_t> noEnd(good.begin(), good.end() - 12);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // Each file is meant to break one rule. In the last, the sample count in bytes is about 2^67, so
  // a size worked out in 64 bits would wrap round and could look small.
  const Case cases[] = {
      {"empty", {}},
      {"signature alone", {good.begin(), good.begin() + 8}},
      {"chunk length past the end", lengthPastEnd},
      {"chunk length above 2^31", hugeLength},
      {"no IEND", noEnd},
      {"cut inside IEND", {good.begin(), good.end() - 1}},
      {"IDAT before IHDR", PngBuilder().rows({{1}}).header(1, 1, 8, 0).end()},
      {"short IHDR", PngBuilder().chunk("IHDR", std::vector<uint8_t>(12)).rows({{1}}).end()},
      {"colour type 5", PngBuilder().header(1, 1, 8, 5).rows({{1, 2}}).end()},
      {"bit depth 0", PngBuilder().header(1, 1, 0, 0).rows({{1}}).end()},
      {"bit depth 32", PngBuilder().header(1, 1, 32, 0).rows({{1, 2, 3, 4}}).end()},
      {"16384 x 16384 RGBA from a few bytes", PngBuilder().header(16384, 16384, 8, 6).rows({{1, 2, 3, 4}}).end()},
      {"4 billion pixels a side", PngBuilder().header(0xFFFFFFFF, 0xFFFFFFFF, 16, 6).rows({{1}}).end()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    klu::PngHeader header;
    // A marker that must survive each refusal.
    header.width = 99;
    EXPECT_FALSE(klu::scanPngStructure(c.file.data(), c.file.size(), &header));
    EXPECT_EQ(header.width, 99u);
  }
  EXPECT_FALSE(klu::scanPngStructure(nullptr, 100, nullptr));
}

TEST(PngStructure, AllowsPicturesTheirDataCouldHold) {
  // 2048 x 2048 grey is 4 MiB of samples; deflate needs at least 4 KiB for it.
  const auto big = PngBuilder().header(2048, 2048, 8, 0).chunk("IDAT", std::vector<uint8_t>(4064)).end();
  // The IDAT bytes are all zero and no deflate stream, so passing shows that only their number is
  // weighed. The header pointer may be null.
  EXPECT_TRUE(klu::scanPngStructure(big.data(), big.size(), nullptr));
  // Deflate shrinks data by about 1032 to 1 at best, and 4194304 / 1032 is 4064 rounded down; one
  // byte fewer is refused.
  const auto tooSmall = PngBuilder().header(2048, 2048, 8, 0).chunk("IDAT", std::vector<uint8_t>(4063)).end();
  EXPECT_FALSE(klu::scanPngStructure(tooSmall.data(), tooSmall.size(), nullptr));
  // Data may be split over several IDAT chunks.
  const auto split = PngBuilder()
                         .header(2048, 2048, 8, 0)
                         .chunk("IDAT", std::vector<uint8_t>(2000))
                         .chunk("IDAT", std::vector<uint8_t>(2064))
                         .end();
  // 2000 and 2064 make 4064, just enough together, while either alone would be too few.
  EXPECT_TRUE(klu::scanPngStructure(split.data(), split.size(), nullptr));
  // Bytes after IEND are not looked at.
  auto trailing = greyPicture(2, 2);
  // Three bytes are too short for a chunk, so a scan that went on past IEND would fail here.
  trailing.insert(trailing.end(), {1, 2, 3});
  EXPECT_TRUE(klu::scanPngStructure(trailing.data(), trailing.size(), nullptr));
}

}  // namespace
