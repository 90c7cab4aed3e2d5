/*
 * Tests the PNG encoder and decoder against each other and against files built by hand. Pixels are
 * 32-bit values with red in the top byte and alpha in the lowest. A test chains builder calls into
 * a whole file, which decode hands to klu::decodePng, gathering the result flag and the outputs.
 * Refusal tests call the decoder directly, so that they can preset its outputs and see them left
 * alone.
 */
#include "support/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Pixels = std::shared_ptr<std::vector<uint32_t>>;

// Builds PNG files chunk by chunk, so that tests can make colour types and
// headers the encoder never writes.
struct PngBuilder {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Starts with the signature, so calls to chunk must follow in file order, with the header first
  // and end last.
  std::vector<uint8_t> bytes{std::begin(kSignature), std::end(kSignature)};

  static void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
  }
  // The length field counts the data alone, while the CRC covers the type and the data, hence the
  // joined body. Only four bytes of type are copied, which drops the terminating zero.
  PngBuilder& chunk(const char type[5], const std::vector<uint8_t>& data) {
    be32(bytes, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    be32(bytes, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    return *this;
  }
  PngBuilder& header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
    std::vector<uint8_t> data;
    be32(data, width);
    be32(data, height);
    // The three zeros are the compression, filter and interlace methods, which bring the header
    // data to 13 bytes.
    data.insert(data.end(), {depth, colourType, 0, 0, 0});
    return chunk("IHDR", data);
  }
  // Rows of raw samples, each given the filter byte 0.
  PngBuilder& rows(const std::vector<std::vector<uint8_t>>& rows) {
    std::vector<uint8_t> raw;
    for (const auto& row : rows) {
      raw.push_back(0);
      raw.insert(raw.end(), row.begin(), row.end());
    }
    // compressBound gives an upper limit, and compress then overwrites size with the real length.
    // Without the resize, unused bytes would end up in the IDAT chunk.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(size);
    compress(packed.data(), &size, raw.data(), uLong(raw.size()));
    packed.resize(size);
    return chunk("IDAT", packed);
  }
  std::vector<uint8_t> end() {
    chunk("IEND", {});
    return bytes;
  }
};

struct Decoded {
  bool ok = false;
  Pixels pixels;
  // Starts at a value no picture can have, so a size the decoder never set shows up.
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
  // Setting the lowest bit keeps alpha above zero; a fully transparent pixel would decode to 0 and
  // not match. Pixel 1, for example, is 0x10203001 + 0x01020304 = 0x11223305.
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
  EXPECT_EQ(*d.pixels, (std::vector<uint32_t>{0, 0x12345680, 0, 0x000000FF}));
}

TEST(Png, OtherColourTypesDecodeToFourChannels) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;
  };
  // Grey is copied into three channels, so 0x80 becomes 0x808080FF. Palette index 1 has alpha 0
  // and so decodes to 0, and 16-bit samples keep their high byte, 0x1200 giving 0x12.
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
    // Sides up to 16385 get real rows, so the pictures one pixel too large are refused with their
    // image data present. Larger sizes get an empty row list, which avoids building huge pictures.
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
  std::vector<uint8_t> badCrc = good;
  badCrc[20] ^= 1;  // inside the header's width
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
      {"header CRC", badCrc}, {"TGA", tga}, {"signature alone", {good.begin(), good.begin() + 8}},
  };
  // The IEND chunk takes the last 12 bytes, so even the longest cut also loses a byte before it.
  for (size_t cut = 9; cut + 12 < good.size(); ++cut) {
    cases.push_back({"truncated", {good.begin(), good.begin() + cut}});
  }
  const Pixels before = std::make_shared<std::vector<uint32_t>>(1, 42u);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.file.size()));
    Pixels pixels = before;
    int width = -7, height = -7;
    EXPECT_FALSE(klu::decodePng(c.file.data(), int(c.file.size()), pixels, &width, &height));
    // Compares the pointers, so a refused file must not swap in another buffer, not even one with
    // equal contents.
    EXPECT_EQ(pixels, before);
    EXPECT_EQ(width, -7);
    EXPECT_EQ(height, -7);
  }
  Pixels pixels;
  int width = 0, height = 0;
  EXPECT_FALSE(klu::decodePng(nullptr, 10, pixels, &width, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), -1, pixels, &width, &height));
  EXPECT_FALSE(klu::decodePng(good.data(), 0, pixels, &width, &height));
}

TEST(Png, EncoderRefusesSizesItCannotWrite) {
  // Long enough for the 16385-pixel cases, so the pointer covers every pixel those sizes name.
  const std::vector<uint32_t> picture(16385, 0xFFFFFFFF);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{-1, 1}, Case{1, -5}, Case{16385, 1}, Case{1, 16385}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_TRUE(klu::encodePng(picture.data(), c.width, c.height).empty());
  }
  EXPECT_TRUE(klu::encodePng(nullptr, 1, 1).empty());
  EXPECT_FALSE(klu::encodePng(picture.data(), 16384, 1).empty());
}

}  // namespace
