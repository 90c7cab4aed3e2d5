// The animated GIF writer of sprite exports: one global palette for all
// frames, LZW-compressed frames and an endless loop (GIF89a), in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace klu::sprite {

// The sub-blocks of a frame's image data: bytes gather into blocks of at
// most 255, each written after its length.
struct GifBlockWriter {
  std::vector<uint8_t>& out;
  uint8_t pending[255];
  int count = 0;

  void put(uint8_t byte) {
    pending[count++] = byte;
    if (count == 255) flush();
  }
  // Writes a shorter last block, if any, and the 0x00 terminator.
  void finish();
  void flush();
};

// A frame's delay in hundredths of a second at that speed: the nearest
// whole number, at least 2 (most viewers play shorter delays slowly); a rate below 1 counts as 1.
int gifDelay(int framesPerSecond);

// Frames of width x height pixels 0xRRGGBBAA (alpha 128 or more is opaque);
// empty for a side outside 1..65535 or no frames.
std::vector<uint8_t> writeGif(const std::vector<std::vector<uint32_t>>& frames, int width, int height,
                              int framesPerSecond);

}  // namespace klu::sprite
