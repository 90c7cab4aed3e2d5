/*
 * Tests for the picture decoder, which tells a format from a file's bytes, reads its size and
 * decodes it to one 32-bit number per pixel, red in the top byte and alpha in the lowest. The main
 * test has ImageMagick convert a known picture to several formats and takes each result through
 * pictureFormatOf, pictureSize and decodePicture in that order. The other tests build TGA, BMP and
 * HEIF bytes in memory, to fix the row order or to claim sizes that must be refused.
 */
#include "support/picture/picture_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/picture/heif_grid.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace {

constexpr int kSide = 16;

// Four flat 8 x 8 blocks (so that lossy formats keep them) and, for the
// formats with alpha, one fully transparent block.
std::vector<uint32_t> blocks(bool transparent) {
  // The transparent block is 0 in its colour bytes too, because the lossless cases compare whole
  // pixels and a transparent pixel is expected to decode to 0.
  const uint32_t colours[4] = {0xD02010FFu, 0x20C040FFu, 0x3050E0FFu, transparent ? 0u : 0xF0F0F0FFu};
  std::vector<uint32_t> pixels(kSide * kSide);
  // The row picks a pair of colours and the column one of the pair: x 9, y 3 gives 0 * 2 + 1, the
  // second colour, and x 8, y 8 gives 1 * 2 + 1, the fourth.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pixels[size_t(y * kSide + x)] = colours[(y / 8) * 2 + x / 8];
  return pixels;
}

// Gives the largest difference in red, green or blue. The shifts start at 8, so alpha is left out
// and callers check it themselves: 0xD02010FF against 0xC82410FF differs by 8, 4 and 0, which
// gives 8.
int channelGap(uint32_t a, uint32_t b) {
  int gap = 0;
  for (int shift = 8; shift < 32; shift += 8) gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return gap;
}

const char* kConvert = "/usr/bin/convert";

TEST(PictureDecoder, EveryFormatDecodesToTheSamePixels) {
  // A missing converter fails the test instead of skipping it, so the formats cannot go unchecked
  // unnoticed.
  if (!klu::testing::runCommand(std::string(kConvert) + " -version")) GTEST_FAIL() << "ImageMagick not installed";
  struct Case {
    const char* file;
    // Goes into the command without quotes so that the shell splits it into separate arguments;
    // the paths around it are quoted.
    const char* options;
    klu::PictureFormat format;
    bool alpha;
    // 0 asks for equal pixels, alpha included. Above 0 it is the largest channelGap allowed, and
    // alpha must then be exactly 0xFF.
    int tolerance;
  };
  const Case cases[] = {
      {"p.png", "", klu::PictureFormat::Png, true, 0},
      {"p.gif", "", klu::PictureFormat::Gif, true, 0},
      {"p.bmp", "-alpha off", klu::PictureFormat::Bmp, false, 0},
      {"p.psd", "", klu::PictureFormat::Psd, true, 0},
      {"p.tif", "", klu::PictureFormat::Tiff, true, 0},
      {"p.webp", "-define webp:lossless=true", klu::PictureFormat::WebP, true, 0},
      {"p.jpg", "-alpha off -quality 95", klu::PictureFormat::Jpeg, false, 24},
      {"p.heic", "-alpha off -quality 95", klu::PictureFormat::Heif, false, 40},
  };
  klu::testing::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<uint32_t> expected = blocks(c.alpha);
    const std::vector<uint8_t> png = klu::encodePng(expected.data(), kSide, kSide);
    const std::string source = dir.write("source.png", png.data(), png.size());
    const std::string target = dir.path() + "/" + c.file;
    // A failed conversion is recorded and the loop moves on to the next format, whereas a failed
    // ASSERT further down ends the whole test.
    if (!klu::testing::runCommand(std::string(kConvert) + " '" + source + "' " + c.options + " '" + target + "'")) {
      ADD_FAILURE() << "convert could not write " << c.file;
      continue;
    }
    const std::vector<uint8_t> bytes = klu::testing::readFile(target);
    ASSERT_EQ(klu::pictureFormatOf(bytes.data(), bytes.size(), c.file), c.format);
    int w = 0, h = 0;
    ASSERT_TRUE(klu::pictureSize(c.format, bytes.data(), bytes.size(), &w, &h));
    EXPECT_EQ(w, kSide);
    EXPECT_EQ(h, kSide);
    klu::DecodedPicture picture;
    ASSERT_TRUE(klu::decodePicture(c.format, bytes.data(), bytes.size(), picture));
    ASSERT_EQ(picture.width, kSide);
    ASSERT_EQ(picture.height, kSide);
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (c.tolerance == 0) {
        ASSERT_EQ(picture.pixels[i], expected[i]) << "pixel " << i;
      } else {
        EXPECT_EQ(picture.pixels[i] & 0xFF, 0xFFu);
        worst = std::max(worst, channelGap(picture.pixels[i], expected[i]));
      }
    }
    EXPECT_LE(worst, c.tolerance);

    // Damaged copies fail cleanly.
    for (size_t keep : {bytes.size() / 2, size_t(12), size_t(0)}) {
      klu::DecodedPicture damaged;
      // A width that no picture has, so a refused decode that still wrote its output would show.
      damaged.width = -7;
      if (klu::decodePicture(c.format, bytes.data(), keep, damaged)) continue;  // a few formats tolerate a short end
      EXPECT_EQ(damaged.width, -7) << keep;
    }
  }
}

// An uncompressed 32-bit TGA of the pixels, its rows stored from the top or,
// as the format's default, from the bottom.
std::vector<uint8_t> tgaOf(const std::vector<uint32_t>& pixels, int side, bool topFirst) {
  // Type 2 is uncompressed true colour. Width and height are 16-bit little-endian with their high
  // bytes fixed at 0, so side must stay below 256. In the last byte, 0x20 marks the top row as
  // stored first and 8 is the number of alpha bits.
  std::vector<uint8_t> b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(side), 0, uint8_t(side), 0, 32,
                            uint8_t(topFirst ? 0x28 : 0x08)};
  for (int row = 0; row < side; ++row) {
    // Stored from the bottom, the first row of a 16-row file is y 15 and the last is y 0.
    const int y = topFirst ? row : side - 1 - row;
    for (int x = 0; x < side; ++x) {
      const uint32_t p = pixels[size_t(y * side + x)];
      // TGA stores blue, green, red, alpha, so 0xD02010FF becomes 10 20 D0 FF.
      b.insert(b.end(), {uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24), uint8_t(p)});
    }
  }
  return b;
}

TEST(PictureDecoder, TgaRowsComeOutTopFirstWhicheverWayTheyAreStored) {
  const std::vector<uint32_t> expected = blocks(true);
  for (bool topFirst : {true, false}) {
    const std::vector<uint8_t> tga = tgaOf(expected, kSide, topFirst);
    // These bytes carry no signature, so the name has to decide, and its ending counts in upper
    // case too.
    ASSERT_EQ(klu::pictureFormatOf(tga.data(), tga.size(), "tiles.TGA"), klu::PictureFormat::Tga);
    klu::DecodedPicture picture;
    ASSERT_TRUE(klu::decodePicture(klu::PictureFormat::Tga, tga.data(), tga.size(), picture));
    EXPECT_EQ(picture.pixels, expected) << topFirst;
  }
}

// A BMP header that claims a picture of 20000 x 10 pixels.
std::vector<uint8_t> oversizedBmp() {
  // 14 bytes of file header and 40 of info header, then only 16 of pixel data; 20000 x 10 pixels
  // of 4 bytes would take 800000.
  std::vector<uint8_t> b(54 + 16, 0);
  // Writes v with its low byte first, as BMP does: 20000 is 0x4E20 and becomes 20 4E 00 00.
  auto le32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  le32(2, uint32_t(b.size()));
  le32(10, 54);
  le32(14, 40);
  le32(18, 20000);
  le32(22, 10);
  b[26] = 1;
  b[28] = 32;
  return b;
}

TEST(PictureDecoder, HeadersBeyondTheSideLimitAreRefusedBeforeDecoding) {
  const std::vector<uint8_t> bmp = oversizedBmp();
  ASSERT_EQ(klu::pictureFormatOf(bmp.data(), bmp.size(), "big.bmp"), klu::PictureFormat::Bmp);
  int w = 0, h = 0;
  ASSERT_TRUE(klu::pictureSize(klu::PictureFormat::Bmp, bmp.data(), bmp.size(), &w, &h));
  // The size is reported as the header claims it; the limit is applied by decodePicture.
  EXPECT_EQ(w, 20000);
  klu::DecodedPicture picture;
  EXPECT_FALSE(klu::decodePicture(klu::PictureFormat::Bmp, bmp.data(), bmp.size(), picture));
  EXPECT_TRUE(picture.pixels.empty());
}

// A HEIF picture of 2 x 2 pixels made as a grid of one 64 x 64 tile (the fuzz seed p.heic), in
// hexadecimal.
const char* const kGridHeif =
    "0000001c6674797068656963000000006d696631686569636d696166000001aa6d657461000000000000002168646c72"
    "000000000000000070696374000000000000000000000000000000000e7069746d000000000002000000106964617400"
    "0000000002000200000038696c6f630100000044400002000100000000000001ce0001000000000000003e0002000100"
    "0000000000000100000000000000080000003869696e6600000000000200000015696e66650200000100010000687663"
    "310000000015696e666502000000000200006772696400000000d569707270000000b36970636f000000736876634301"
    "03700000000000000000001ef000fcfdf8f800000f03200001001840010c01ffff03700000030090000003000003001e"
    "ba0240210001002742010103700000030090000003000003001ea020810596eaae9ae6c0800000030080000003008422"
    "000100064401c173c1890000001469737065000000000000004000000040000000146973706500000000000000020000"
    "0002000000107069786900000000030808080000001a69706d610000000000000002000102810200020203840000001a"
    "69726566000000000000000e64696d67000200010001000000466d6461740000003a2801af13217872c0e53dbd99b0ae"
    "1d473f017ed93f959e1556391e4a2a85d3dafe4b5f7080f2e029fb03fba0a0e3ad0bdeddfd3edd1c2c2acabd";
// Both are 16-bit, so they fill bytes 99 to 102. Any change to the length of what comes before
// them in kGridHeif moves this offset.
constexpr size_t kGridSizeAt = 99;  // the grid's output width and height in its idat

std::vector<uint8_t> gridHeif(uint16_t width, uint16_t height) {
  std::vector<uint8_t> bytes;
  // Takes two digits per byte and tests both before reading them, so it stops at the terminator.
  for (const char* at = kGridHeif; at[0] && at[1]; at += 2) bytes.push_back(uint8_t(std::stoi(std::string(at, 2), nullptr, 16)));
  // HEIF numbers are big-endian: 20000 goes in as 4E 20. Only the grid's numbers change, and the
  // size the image declares stays 2 x 2.
  bytes[kGridSizeAt] = uint8_t(width >> 8), bytes[kGridSizeAt + 1] = uint8_t(width);
  bytes[kGridSizeAt + 2] = uint8_t(height >> 8), bytes[kGridSizeAt + 3] = uint8_t(height);
  return bytes;
}

TEST(PictureDecoder, AHeifGridLargerThanItsImageIsRefusedBeforeLibheifAllocatesIt) {
  // Found by fuzzing: libheif sized the grid's output by the grid's own
  // numbers (1.2 GB for 20000 x 20000) whatever size the image declared.
  const std::vector<uint8_t> whole = gridHeif(2, 2);
  std::vector<klu::HeifGridSize> grids;
  ASSERT_TRUE(klu::readHeifGridSizes(whole.data(), whole.size(), grids));
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0].width, 2u);
  EXPECT_EQ(grids[0].height, 2u);
  klu::DecodedPicture picture;
  ASSERT_TRUE(klu::decodePicture(klu::PictureFormat::Heif, whole.data(), whole.size(), picture));
  EXPECT_EQ(picture.width, 2);
  EXPECT_EQ(picture.height, 2);

  // One grid far too large both ways, one a single pixel too wide and one at the 16-bit maximum in
  // height alone, so each side has to be compared by itself.
  for (const auto& [width, height] : {std::pair<uint16_t, uint16_t>{20000, 20000}, {3, 2}, {2, 65535}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<uint8_t> claims = gridHeif(width, height);
    // The same vector serves each call, so the checks on grids[0] hold only if old entries are
    // replaced and not added to.
    ASSERT_TRUE(klu::readHeifGridSizes(claims.data(), claims.size(), grids));
    EXPECT_EQ(grids[0].width, width);
    EXPECT_EQ(grids[0].height, height);
    int w = 0, h = 0;
    ASSERT_TRUE(klu::pictureSize(klu::PictureFormat::Heif, claims.data(), claims.size(), &w, &h));
    EXPECT_EQ(w, 2);
    klu::DecodedPicture refused;
    EXPECT_FALSE(klu::decodePicture(klu::PictureFormat::Heif, claims.data(), claims.size(), refused));
  }
  // Cut anywhere, the boxes are refused or read without reading past the end.
  for (size_t keep = 0; keep < whole.size(); keep += 7) {
    // The copy ends exactly where its data ends, so a memory checker can catch a read past it;
    // passing whole with a shorter length would hide one.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(keep));
    (void)klu::readHeifGridSizes(cut.data(), cut.size(), grids);
  }
}

TEST(PictureDecoder, FormatsAreToldBySignature) {
  struct Case {
    std::string bytes;
    const char* name;
    klu::PictureFormat format;
  };
  // The bytes win over the name, and an ftyp box needs a HEIF brand whatever the ending says.
  // Strings with zero bytes carry their length, as they would otherwise stop at the first zero.
  // The literal is split after \x18 because the f of ftyp is a hexadecimal digit and would join
  // the escape.
  const Case cases[] = {
      {"GIF89a....", "x.png", klu::PictureFormat::Gif},
      {std::string("\0\0\0\x18" "ftypheic", 12), "x", klu::PictureFormat::Heif},
      {std::string("\0\0\0\x18" "ftypmp42", 12), "x.heic", klu::PictureFormat::Unknown},
      {std::string("RIFF\x10\0\0\0WEBPVP8L", 16), "x", klu::PictureFormat::WebP},
      {"plain text", "x.TGA", klu::PictureFormat::Tga},
      {"plain text", "x.png", klu::PictureFormat::Unknown},
      {"", "x.tga", klu::PictureFormat::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(klu::pictureFormatOf(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), c.name),
              c.format)
        << c.name;
  klu::DecodedPicture picture;
  EXPECT_FALSE(klu::decodePicture(klu::PictureFormat::Unknown, reinterpret_cast<const uint8_t*>("x"), 1, picture));
}

}  // namespace
