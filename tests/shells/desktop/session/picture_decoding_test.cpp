// Pictures of every kind a person imports, made by ImageMagick, decode to
// the RGBA bytes ImageMagick itself reads from the same file.
#include "shells/desktop/session/picture_decoding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>

#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

struct Made {
  std::vector<uint8_t> file;
  std::vector<uint8_t> rgba;  // ImageMagick's reading of it
};

// The 9 by 6 gradient written as `name`, and ImageMagick's RGBA of that file.
Made makePicture(const klu::testing::TempDir& dir, const std::string& name, const std::string& options = "") {
  const std::string path = dir.path() + "/" + name;
  Made made;
  const auto wrote = klu::testing::runCommand("convert -size 9x6 gradient:red-blue " + options + " '" + path + "' && echo ok");
  if (!wrote || wrote->find("ok") == std::string::npos || !readWholeFile(path, made.file)) return made;
  const auto rgba = klu::testing::runCommand("convert '" + path + "[0]' -depth 8 rgba:-");
  if (rgba) made.rgba.assign(rgba->begin(), rgba->end());
  return made;
}

// ImageMagick's policy stops short of 16384 pixels a side; python3's zlib writes the file.
bool writeRedPng(const std::string& path, int width, int height) {
  const std::string script =
      "import struct,sys,zlib\n"
      "w,h=int(sys.argv[2]),int(sys.argv[3])\n"
      "def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
      "rows=b''.join(b'\\0'+b'\\xff\\0\\0'*w for _ in range(h))\n"
      "open(sys.argv[1],'wb').write(b'\\x89PNG\\r\\n\\x1a\\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))"
      "+chunk(b'IDAT',zlib.compress(rows))+chunk(b'IEND',b''))\n";
  klu::testing::TempDir scratch;
  return klu::testing::runPython(scratch, script, {path, std::to_string(width), std::to_string(height)}).has_value();
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int largest = a.size() == b.size() ? 0 : 256;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
  return largest;
}

TEST(PictureDecoding, EveryImportedKindDecodesAsImageMagickReadsIt) {
  klu::testing::TempDir dir;
  struct Case {
    const char* name;
    int tolerance;  // lossy kinds decode a little apart
  };
  for (const Case& c : {Case{"g.gif", 0}, Case{"b.bmp", 0}, Case{"t.tga", 0}, Case{"p.psd", 0}, Case{"i.ico", 0},
                        Case{"j.jpg", 6}, Case{"f.tif", 0}, Case{"w.webp", 0}, Case{"h.heic", 6}, Case{"n.png", 0}}) {
    SCOPED_TRACE(c.name);
    // ImageMagick reads a TGA's rows in stored order whatever its header
    // says; with the origin at the top both readings agree.
    const std::string name = c.name;
    const std::string options = name == "w.webp" ? "-define webp:lossless=true" : name == "t.tga" ? "-orient TopLeft" : "";
    const Made made = makePicture(dir, c.name, options);
    ASSERT_FALSE(made.file.empty());
    ASSERT_EQ(made.rgba.size(), 9u * 6u * 4u);
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    ASSERT_TRUE(decodeImageRgba(made.file.data(), made.file.size(), rgba, &width, &height, c.name));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 6);
    EXPECT_LE(largestDifference(rgba, made.rgba), c.tolerance);
  }
}

TEST(PictureDecoding, UnknownKindsEmptyBytesAndDamageAreRefused) {
  klu::testing::TempDir dir;
  const Made gif = makePicture(dir, "g.gif");
  ASSERT_FALSE(gif.file.empty());
  std::vector<uint8_t> rgba = {9};
  int width = -1, height = -1;
  const std::string text = "plain words, no picture";
  EXPECT_FALSE(decodeImageRgba(text.data(), text.size(), rgba, &width, &height, "words.txt"));
  EXPECT_FALSE(decodeImageRgba(nullptr, 10, rgba, &width, &height));
  EXPECT_FALSE(decodeImageRgba(gif.file.data(), 0, rgba, &width, &height));
  EXPECT_FALSE(decodeImageRgba(gif.file.data(), gif.file.size() / 2, rgba, &width, &height));
  // A TGA has no signature: without its name it is no known kind.
  const Made tga = makePicture(dir, "t.tga");
  EXPECT_FALSE(decodeImageRgba(tga.file.data(), tga.file.size(), rgba, &width, &height, "t.bin"));
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
}

TEST(PictureDecoding, SidesUpTo16384Decode) {
  klu::testing::TempDir dir;
  for (const auto& [across, down, decodes] : {std::tuple{16384, 1, true}, {16385, 1, false}, {1, 16385, false}}) {
    SCOPED_TRACE(across + down);
    const std::string path = dir.path() + "/wide.png";
    ASSERT_TRUE(writeRedPng(path, across, down));
    std::vector<uint8_t> file, rgba;
    ASSERT_TRUE(readWholeFile(path, file));
    int width = 0, height = 0;
    EXPECT_EQ(decodeImageRgba(file.data(), file.size(), rgba, &width, &height), decodes);
    EXPECT_EQ(pictureHeaderFits(file.data(), std::min<size_t>(file.size(), 64), "wide.png"), decodes);
  }
}

// A 2 by 2 icon of 4 bits a pixel whose mask makes its top-left pixel transparent.
std::vector<uint8_t> maskedIcon() {
  std::vector<uint8_t> ico = {0, 0, 1, 0, 1, 0,                         // directory, one entry
                              2, 2, 16, 0, 1, 0, 4, 0, 0, 0, 0, 0, 22, 0, 0, 0};  // 2x2, at 22
  ico.reserve(256);
  const uint8_t header[40] = {40, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 1, 0, 4, 0};  // height 2 x 2
  ico.insert(ico.end(), header, header + 40);
  for (int i = 0; i < 16; ++i) {  // palette: 0 black, 1 red, 2 green, rest white
    const uint8_t bgr[4][4] = {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    const uint8_t* entry = bgr[std::min(i, 3)];
    ico.insert(ico.end(), entry, entry + 4);
  }
  // Colour rows, bottom first: bottom row green green, top row red red.
  for (uint8_t row : {uint8_t(0x22), uint8_t(0x11)}) ico.insert(ico.end(), {row, 0, 0, 0});
  // Mask rows, bottom first: bottom row opaque, top row's first pixel transparent.
  for (uint8_t row : {uint8_t(0x00), uint8_t(0x80)}) ico.insert(ico.end(), {row, 0, 0, 0});
  const uint32_t length = uint32_t(ico.size() - 22);
  ico[14] = uint8_t(length);
  return ico;
}

TEST(PictureDecoding, AnIconsMaskMakesItsPixelsTransparent) {
  const std::vector<uint8_t> ico = maskedIcon();
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(decodeImageRgba(ico.data(), ico.size(), rgba, &width, &height));
  ASSERT_EQ(width, 2);
  ASSERT_EQ(height, 2);
  const std::vector<uint8_t> expected = {0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
  EXPECT_EQ(rgba, expected);
  // Cut inside its pixels, it is refused.
  EXPECT_FALSE(decodeImageRgba(ico.data(), ico.size() - 20, rgba, &width, &height));
}

TEST(PictureDecoding, AnIconTakesItsLargestPictureAlsoWhenItIsAPng) {
  const uint32_t pixels[6] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu, 0x000000FFu, 0x12345678u};
  const std::vector<uint8_t> png = klu::encodePng(pixels, 3, 2);
  std::vector<uint8_t> ico = maskedIcon();
  // A second entry, 3 by 2, holding the PNG after the first entry's bytes.
  const uint32_t at = uint32_t(ico.size() + 16);
  const uint8_t entry[16] = {3, 2, 0, 0, 1, 0, 32, 0, uint8_t(png.size()), uint8_t(png.size() >> 8), 0, 0,
                             uint8_t(at), uint8_t(at >> 8), 0, 0};
  ico[4] = 2;
  ico.insert(ico.begin() + 22, entry, entry + 16);
  ico[18] += 16;  // the first entry's bytes moved along
  ico.insert(ico.end(), png.begin(), png.end());
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(decodeImageRgba(ico.data(), ico.size(), rgba, &width, &height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<uint8_t>(rgba.end() - 4, rgba.end()), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
  // Its entry pointing past the end: refused.
  ico[22 + 12] = 0xFF, ico[22 + 13] = 0xFF;
  EXPECT_FALSE(decodeImageRgba(ico.data(), ico.size(), rgba, &width, &height));
}

}  // namespace
}  // namespace klshell
