// The GIF writer against two outside readers: python3's PIL decodes every
// frame to the pixels it was given, gifsicle reports the file's structure.
#include "ui/sprite/document/gif_writer.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/outside_oracle.h"

namespace klu::sprite {
namespace {

using Frames = std::vector<std::vector<uint32_t>>;

// Prints the delay of every frame, then its RGBA pixels in hex, every
// transparent pixel as 00000000.
constexpr const char* kDecode = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1])
print(im.n_frames)
for i in range(im.n_frames):
    im.seek(i)
    rgba = im.convert('RGBA')
    px = rgba.tobytes()
    out = []
    for j in range(0, len(px), 4):
        out.append('00000000' if px[j + 3] == 0 else px[j:j + 4].hex())
    print(im.info.get('duration'), ''.join(out))
)";

std::string expectedPixels(const std::vector<uint32_t>& frame) {
  std::string out;
  char hex[9];
  for (uint32_t p : frame) {
    std::snprintf(hex, sizeof hex, "%08x", (p & 0x80) ? (p | 255) : 0u);
    out += hex;
  }
  return out;
}

struct Decoded {
  std::string pil;
  std::string info;
};

Decoded readBack(const std::vector<uint8_t>& gif) {
  klu::testing::TempDir dir;
  const std::string path = dir.write("a.gif", gif.data(), gif.size());
  Decoded d;
  d.pil = klu::testing::runPython(dir, kDecode, {path}).value_or("no answer");
  d.info = klu::testing::runCommand("gifsicle --info '" + path + "'").value_or("no answer");
  return d;
}

std::string expectedPil(const Frames& frames, int delayMs) {
  std::string out = std::to_string(frames.size()) + "\n";
  for (const auto& f : frames) out += std::to_string(delayMs) + " " + expectedPixels(f) + "\n";
  return out;
}

TEST(GifWriter, FramesReadBackPixelForPixelWithTheirDelayAndTransparency) {
  const uint32_t r = 0xFF0000FF, g = 0x00FF00C0, b = 0x0000FF80, t = 0x12345600, half = 0xABCDEF7F;
  const Frames frames = {{r, g, b, t, half, r}, {t, t, r, r, g, g}, {b, b, b, b, b, r}};
  const std::vector<uint8_t> gif = writeGif(frames, 3, 2, 12);
  ASSERT_FALSE(gif.empty());
  const Decoded d = readBack(gif);
  EXPECT_EQ(d.pil, expectedPil(frames, 80));
  EXPECT_NE(d.info.find("3 images"), std::string::npos) << d.info;
  EXPECT_NE(d.info.find("loop forever"), std::string::npos) << d.info;
  EXPECT_NE(d.info.find("global color table [4]"), std::string::npos) << d.info;
  EXPECT_NE(d.info.find("transparent 0"), std::string::npos) << d.info;
  EXPECT_NE(d.info.find("delay 0.08s"), std::string::npos) << d.info;
  EXPECT_NE(d.info.find("disposal background"), std::string::npos) << d.info;
}

TEST(GifWriter, OneOpaqueColourMakesATwoEntryTableWithoutTransparency) {
  const Frames frames = {{0x336699FF, 0x336699FF}};
  const std::vector<uint8_t> gif = writeGif(frames, 2, 1, 60);
  ASSERT_GT(gif.size(), 13u);
  EXPECT_EQ(gif[10], 0x80);
  // The table: the colour, then black.
  EXPECT_EQ(std::vector<uint8_t>(gif.begin() + 13, gif.begin() + 19), (std::vector<uint8_t>{0x33, 0x66, 0x99, 0, 0, 0}));
  const Decoded d = readBack(gif);
  EXPECT_EQ(d.pil, expectedPil(frames, 20));
  EXPECT_EQ(d.info.find("transparent"), std::string::npos) << d.info;
}

TEST(GifWriter, FullyTransparentFramesUseTheTransparencyEntryAlone) {
  const Frames frames = {{0, 0x11223344, 0}, {0, 0, 0}};
  const std::vector<uint8_t> gif = writeGif(frames, 3, 1, 0);
  ASSERT_FALSE(gif.empty());
  EXPECT_EQ(gif[10], 0x80);
  // After the header, the table and the loop: the first graphic control extension.
  const size_t gce = 13 + 6 + 19;
  EXPECT_EQ(gif[gce], 0x21);
  EXPECT_EQ(gif[gce + 3], 0x09);
  EXPECT_EQ(gif[gce + 4], 100);
  const Decoded d = readBack(gif);
  EXPECT_EQ(d.pil, expectedPil(frames, 1000));
}

TEST(GifWriter, BeyondRoomTheMostUsedColoursStayAndTheRestTakeTheNearest) {
  // 255 colours used twice and 45 used once, with one transparent pixel.
  std::vector<uint32_t> frame{0};
  std::vector<uint32_t> kept;
  for (uint32_t i = 0; i < 255; ++i) {
    const uint32_t c = (i * 7919u % 256u) << 24 | (i * 31u % 256u) << 16 | (i * 97u % 256u) << 8 | 255u;
    kept.push_back(c);
    frame.push_back(c);
    frame.push_back(c);
  }
  std::vector<uint32_t> dropped;
  for (uint32_t i = 0; i < 45; ++i) {
    const uint32_t c = (i * 53u % 256u) << 24 | (i * 11u % 256u) << 16 | 0x5500FFu;
    dropped.push_back(c);
    frame.push_back(c);
  }
  const int w = int(frame.size());
  const std::vector<uint8_t> gif = writeGif({frame}, w, 1, 10);
  ASSERT_FALSE(gif.empty());
  EXPECT_EQ(gif[10], 0xF7);
  std::vector<uint32_t> expected = frame;
  for (uint32_t& p : expected) {
    if (std::find(dropped.begin(), dropped.end(), p) == dropped.end()) continue;
    uint64_t best = UINT64_MAX;
    uint32_t nearest = 0;
    for (uint32_t k : kept) {
      uint64_t d = 0;
      for (int s = 8; s <= 24; s += 8) {
        const int64_t diff = int64_t((p >> s) & 255) - int64_t((k >> s) & 255);
        d += uint64_t(diff * diff);
      }
      if (d < best) best = d, nearest = k;
    }
    p = nearest;
  }
  EXPECT_EQ(readBack(gif).pil, expectedPil({expected}, 100));
}

TEST(GifWriter, ManyCodesClearTheTableMidFrameAndStillDecode) {
  std::mt19937 rng(7);
  const uint32_t colours[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0};
  Frames frames(2, std::vector<uint32_t>(160 * 120));
  for (auto& f : frames) {
    for (uint32_t& p : f) p = colours[rng() % 5];
  }
  const std::vector<uint8_t> gif = writeGif(frames, 160, 120, 24);
  EXPECT_EQ(readBack(gif).pil, expectedPil(frames, 40));
  // A long run of one colour needs few codes.
  const Frames flat = {std::vector<uint32_t>(300 * 300, 0x808080FF)};
  EXPECT_EQ(readBack(writeGif(flat, 300, 300, 5)).pil, expectedPil(flat, 200));
}

TEST(GifWriter, SizesAndRatesAtTheEdges) {
  EXPECT_TRUE(writeGif({}, 1, 1, 12).empty());
  EXPECT_TRUE(writeGif({{0}}, 0, 1, 12).empty());
  EXPECT_TRUE(writeGif({{0}}, 65536, 1, 12).empty());
  // 1 x 1: the clear code, the index and the end code in one byte, m = 2.
  const std::vector<uint8_t> one = writeGif({{0xFF0000FF}}, 1, 1, -5);
  const std::vector<uint8_t> tail(one.end() - 6, one.end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{2, 2, 0x44, 0x01, 0, 0x3B}));
  EXPECT_EQ(readBack(one).pil, expectedPil({{0xFF0000FF}}, 1000));
  // Delays in hundredths, at least two; no rate counts as one a second; a rate near the top of an int too.
  for (const auto& [fps, delay] : {std::pair{-5, 100}, {0, 100}, {1, 100}, {12, 8}, {50, 2}, {1000, 2}, {INT32_MAX, 2}}) {
    EXPECT_EQ(gifDelay(fps), delay) << fps;
  }
}

}  // namespace
}  // namespace klu::sprite
