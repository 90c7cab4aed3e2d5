/*
 * Tests for the PNG reader and writer: encodePng makes files from pixels, decodePng turns files
 * back into pixels, and readPngSize gives the size without decoding. Files come from encodePng
 * when any good picture will do, and from PngBuilder when a test needs a colour type, size or
 * chunk of its own. Damage is then done to copies of a good file. A refused call must leave its
 * outputs alone, so several tests fill them beforehand with values no decode would give.
 */
#include "support/picture/png_image.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/picture/picture_decoder.h"
#include "tests/support/png_builder.h"

namespace {

using klu::testing::PngBuilder;
using Pixels = std::shared_ptr<std::vector<uint32_t>>;

// The starting values stay in place when the decode is refused; pixels is then null, so tests look
// at ok before they follow it.
struct Decoded {
  bool ok = false;
  Pixels pixels;
  int width = -7, height = -7;
};

Decoded decode(const std::vector<uint8_t>& file) {
  Decoded d;
  d.ok = klu::decodePng(file.data(), int(file.size()), d.pixels, &d.width, &d.height);
  return d;
}

TEST(Png, EncodeThenDecodeGivesThePixelsBack) {
  const int width = 7, height = 5;
  std::vector<uint32_t> picture(width * height);
  // The lowest alpha bit is set so that no pixel is fully transparent; such a pixel would decode
  // to 0 and not match.
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 0x01020304u + 0x10203001u) | 1;
  const auto file = klu::encodePng(picture.data(), width, height);
  ASSERT_FALSE(file.empty());
  const Decoded d = decode(file);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.width, width);
  EXPECT_EQ(d.height, height);
  ASSERT_NE(d.pixels, nullptr);
  EXPECT_EQ(*d.pixels, picture);
}

TEST(Png, FullyTransparentPixelsDecodeToZero) {
  const std::vector<uint32_t> picture = {0x12345600, 0x12345680, 0xFFFFFF00, 0x000000FF};
  const Decoded d = decode(klu::encodePng(picture.data(), 2, 2));
  ASSERT_TRUE(d.ok);
  // Alpha 0 clears the colour, as in 0x12345600, while alpha 0x80 leaves it as it was, not
  // multiplied by the alpha.
  EXPECT_EQ(*d.pixels, (std::vector<uint32_t>{0, 0x12345680, 0, 0x000000FF}));
}

TEST(Png, OtherColourTypesDecodeToFourChannels) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;
  };
  // Grey is copied to all three colours, and pictures without alpha come out opaque. The tRNS
  // bytes give alpha by palette entry, so entry 1, green with alpha 0, becomes 0. A 16-bit sample
  // keeps its high byte: 0x1200 gives 0x12.
  const Case cases[] = {
      {"grey", PngBuilder().header(2, 1, 8, 0).rows({{0x00, 0x80}}).end(), {0x000000FF, 0x808080FF}},
      {"grey with alpha", PngBuilder().header(2, 1, 8, 4).rows({{0x40, 0x00, 0x40, 0x7F}}).end(),
       {0, 0x4040407F}},
      {"palette with transparency",
       PngBuilder()
           .header(3, 1, 8, 3)
           .chunk("PLTE", {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF})
           .chunk("tRNS", {0xFF, 0x00, 0x80})
           .rows({{0, 1, 2}})
           .end(),
       {0xFF0000FF, 0, 0x0000FF80}},
      {"16-bit colour", PngBuilder().header(1, 1, 16, 2).rows({{0x12, 0x00, 0x34, 0x00, 0x56, 0x00}}).end(),
       {0x123456FF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Decoded d = decode(c.file);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(*d.pixels, c.pixels);
  }
}

TEST(Png, RefusesHeadersAbove16384OnASide) {
  // One longer than the limit, so that the 16385 cases can be given real rows as well.
  const std::vector<uint8_t> row(16384 + 1, 0x55);
  struct Case {
    uint32_t width, height;
    bool ok;
  };
  const Case cases[] = {
      {16384, 1, true}, {1, 16384, true}, {16385, 1, false}, {1, 16385, false}, {100000, 100000, false},
      {0x7FFFFFFF, 1, false}, {0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<std::vector<uint8_t>> rows;
    // 16385 x 1 and 1 x 16385 get complete data, which leaves the side as the reason for refusal.
    // The far larger sizes get no rows, as building them would take too much memory.
    if (c.width <= row.size() && c.height <= row.size()) {
      rows.assign(c.height, std::vector<uint8_t>(row.begin(), row.begin() + c.width));
    }
    const Decoded d = decode(PngBuilder().header(c.width, c.height, 8, 0).rows(rows).end());
    EXPECT_EQ(d.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(d.pixels->size(), size_t(c.width) * c.height);
      EXPECT_EQ(d.pixels->front(), 0x555555FFu);
    }
  }
}

TEST(Png, RefusesBadInputAndLeavesTheOutputs) {
  const uint32_t pixel = 0x11223344;
  const auto good = klu::encodePng(&pixel, 1, 1);
  std::vector<uint8_t> zeroHeight = good;
  // 8 bytes of signature, 4 of length, 4 of type and 4 of width put the height at 20 to 23. The
  // picture is 1 high, so clearing the low byte makes it 0.
  zeroHeight[23] = 0;  // low byte of the header's height
  auto notPng = good;
  notPng[1] = 'X';
  // A TGA header with no signature, which stb_image alone would take.
  const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8, 1, 2, 3, 4};
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<Case> cases = {
      {"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"bad signature", notPng},
      {"zero height", zeroHeight}, {"TGA", tga}, {"signature alone", {good.begin(), good.begin() + 8}},
  };
  // IEND takes the last 12 bytes, so even the longest cut also loses at least one byte ahead of
  // it. A file of 70 bytes would be cut at 9 to 57.
  for (size_t cut = 9; cut + 12 < good.size(); ++cut) {
    cases.push_back({"truncated", {good.begin(), good.begin() + cut}});
  }
  // Comparing shared pointers compares addresses, so putting a new vector in place fails the check
  // even if its contents are equal.
  const Pixels before = std::make_shared<std::vector<uint32_t>>(1, 42u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.file.size()));
    Pixels pixels = before;
    int width = -7, height = -7;
    EXPECT_FALSE(klu::decodePng(c.file.data(), int(c.file.size()), pixels, &width, &height));
    EXPECT_EQ(pixels, before);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
    EXPECT_FALSE(klu::readPngSize(c.file.data(), int(c.file.size()), &width, &height));
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
  }
  Pixels pixels;
  int width = 0, height = 0;
  EXPECT_FALSE(klu::decodePng(nullptr, 10, pixels, &width, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), -1, pixels, &width, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), 0, pixels, &width, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), int(good.size()), pixels, nullptr, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), int(good.size()), pixels, &width, nullptr));
  // The same file decodes once the arguments are right, so the refusals above come from the
  // arguments alone.
  EXPECT_TRUE(klu::decodePng(good.data(), int(good.size()), pixels, &width, &height));
  EXPECT_FALSE(klu::readPngSize(nullptr, 10, &width, &height));
  EXPECT_FALSE(klu::readPngSize(good.data(), int(good.size()), nullptr, &height));
  // The decode above has already stored 1 x 1, so without this reset the checks below would pass
  // even if readPngSize wrote nothing.
  width = height = 0;
  EXPECT_TRUE(klu::readPngSize(good.data(), int(good.size()), &width, &height));
  EXPECT_EQ(width, 1);
  EXPECT_EQ(height, 1);
}

// The shapes of PngSuite's xhdn0g08 and xcsn0g01: a grey picture whose
// IHDR or IDAT chunk does not match its CRC is damaged and refused by both
// readers; a wrong CRC on a text chunk loses nothing the picture needs.
TEST(Png, ChunksThatFailTheirCrcAreRefusedWhenThePictureNeedsThem) {
  std::vector<std::vector<uint8_t>> rows(32, std::vector<uint8_t>(32));
  // The value is kept to 8 bits: x 31, y 31 gives 279, stored as 23.
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) rows[y][x] = uint8_t(x * 8 + y);
  const auto good = PngBuilder().header(32, 32, 8, 0).chunk("tEXt", {'a', 0, 'b'}).rows(rows).end();
  const size_t ihdrCrc = 8 + 8 + 13;        // after the signature, IHDR's length, type and data
  // From IHDR's CRC at 29, skip its 4 bytes, the text chunk's 8 of length and type and its 3 of
  // data, which gives 44.
  const size_t textCrc = ihdrCrc + 4 + 8 + 3;
  // Holds only while IDAT is the last chunk before IEND.
  const size_t idatCrc = good.size() - 12 - 4;  // before IEND's 12 bytes
  struct Case {
    const char* what;
    size_t at;
    bool decodes;
  };
  const Case cases[] = {
      {"intact", 0, true},
      {"IHDR CRC", ihdrCrc, false},
      {"IDAT CRC", idatCrc, false},
      {"IEND CRC", good.size() - 1, false},
      {"tEXt CRC", textCrc, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto file = good;
    // Offset 0 stands for no damage. Flipping a bit always changes the byte, which writing a fixed
    // value might not.
    if (c.at != 0) file[c.at] ^= 0x01;
    const Decoded d = decode(file);
    EXPECT_EQ(d.ok, c.decodes);
    klu::DecodedPicture picture;
    EXPECT_EQ(klu::decodePicture(klu::PictureFormat::Png, file.data(), file.size(), picture), c.decodes);
    if (!c.decodes) continue;
    ASSERT_EQ(d.width, 32);
    ASSERT_EQ(picture.pixels.size(), 32u * 32u);
    EXPECT_EQ((*d.pixels)[33], 0x090909FFu);  // x 1, y 1: grey 9, opaque
    EXPECT_EQ(picture.pixels[33], 0x090909FFu);
  }
}

TEST(Png, MutatedFilesDecodeWholeOrNotAtAll) {
  std::vector<uint32_t> picture(9 * 4);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = uint32_t(i * 0x9E3779B9u) | 0x80;
  const auto good = klu::encodePng(picture.data(), 9, 4);
  // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(3);
  for (int round = 0; round < 5000; ++round) {
    std::vector<uint8_t> file = good;
    // Changes one to four bytes, all after the 8-byte signature, so that files get past the
    // signature check and reach the chunk reading.
    for (int k = 1 + int(random() % 4); k > 0; --k) file[8 + random() % (file.size() - 8)] = uint8_t(random());
    // About one file in four is also cut, to a length from 8 to one less than the whole.
    if (random() % 4 == 0) file.resize(8 + random() % (file.size() - 8));
    const Decoded d = decode(file);
    // The size read without decoding is there whenever the picture decodes, and is its size.
    int width = 0, height = 0;
    const bool sized = klu::readPngSize(file.data(), int(file.size()), &width, &height);
    // The rule runs one way: a file that fails to decode may still have a readable size, as when
    // only its picture data is damaged.
    if (d.ok) {
      ASSERT_TRUE(sized);
      ASSERT_EQ(width, d.width);
      ASSERT_EQ(height, d.height);
      ASSERT_GT(d.width, 0);
      ASSERT_GT(d.height, 0);
      ASSERT_LE(d.width, klu::kPngMaxSide);
      ASSERT_LE(d.height, klu::kPngMaxSide);
      ASSERT_EQ(d.pixels->size(), size_t(d.width) * size_t(d.height));
    }
  }
}

TEST(Png, EncoderRefusesSizesItCannotWrite) {
  // Holds enough pixels for the largest one-pixel-wide or one-pixel-high size below, so an encoder
  // that wrongly accepted it would still read within the vector.
  const std::vector<uint32_t> picture(16385, 0xFFFFFFFF);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{-1, 1}, Case{1, -5}, Case{16385, 1}, Case{1, 16385}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_TRUE(klu::encodePng(picture.data(), c.width, c.height).empty());
  }
  EXPECT_TRUE(klu::encodePng(nullptr, 1, 1).empty());
  // The limit itself is allowed; only 16385 and above are refused.
  EXPECT_FALSE(klu::encodePng(picture.data(), 16384, 1).empty());
}

}  // namespace
