/*
 * Turns RGBA frames into the bytes of an animated GIF. A first pass over all frames gathers the
 * palette, which is written once after the header; then each frame's pixels become palette
 * entries, are compressed with LZW and cut into length-prefixed blocks. Codes go from compress
 * through BitPacker into GifBlockWriter, which appends to the output, so the packer has to finish
 * before the block writer does. The palette's entry map also serves as a cache of colour matches
 * from frame to frame, while the LZW table is passed along only for its storage.
 */
#include "ui/sprite/document/gif_writer.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace klu::sprite {

namespace {

void putU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v & 255));
  out.push_back(uint8_t((v >> 8) & 255));
}

bool opaque(uint32_t p) { return (p & 0x80) != 0; }
uint32_t rgb(uint32_t p) { return p >> 8; }

struct GifPalette {
  std::vector<uint32_t> colours;  // 0xRRGGBB by entry
  bool transparency = false;
  std::unordered_map<uint32_t, uint8_t> entryOf;
};

GifPalette buildPalette(const std::vector<std::vector<uint32_t>>& frames, size_t pixelsPerFrame) {
  GifPalette p;
  std::vector<uint32_t> order;
  std::unordered_map<uint32_t, uint64_t> counts;
  for (const std::vector<uint32_t>& f : frames) {
    const size_t n = std::min(f.size(), pixelsPerFrame);
    for (size_t i = 0; i < n; ++i) {
      if (!opaque(f[i])) {
        p.transparency = true;
        continue;
      }
      auto [it, added] = counts.try_emplace(rgb(f[i]), 0);
      if (added) order.push_back(rgb(f[i]));
      ++it->second;
    }
  }
  // One clear pixel in any frame reserves entry 0 for transparency and leaves 255 entries for
  // colours.
  const size_t room = p.transparency ? 255 : 256;
  if (order.size() > room) {
    std::vector<size_t> rank(order.size());
    for (size_t i = 0; i < rank.size(); ++i) rank[i] = i;
    // The most used colours stay, and the stable sort lets the one seen first win a tie. The
    // second sort, by position, puts the survivors back in order of first appearance.
    std::stable_sort(rank.begin(), rank.end(), [&](size_t a, size_t b) { return counts[order[a]] > counts[order[b]]; });
    rank.resize(room);
    std::sort(rank.begin(), rank.end());
    std::vector<uint32_t> kept;
    for (size_t i : rank) kept.push_back(order[i]);
    order = std::move(kept);
  }
  if (p.transparency) p.colours.push_back(0);
  for (uint32_t c : order) {
    p.entryOf[c] = uint8_t(p.colours.size());
    p.colours.push_back(c);
  }
  return p;
}

uint8_t nearestEntry(GifPalette& p, uint32_t c) {
  auto it = p.entryOf.find(c);
  if (it != p.entryOf.end()) return it->second;
  uint64_t best = UINT64_MAX;
  uint8_t entry = 0;
  // Skipping the reserved entry keeps an opaque black pixel from turning clear.
  for (size_t i = p.transparency ? 1 : 0; i < p.colours.size(); ++i) {
    uint64_t d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const int64_t diff = int64_t((c >> shift) & 255) - int64_t((p.colours[i] >> shift) & 255);
      d += uint64_t(diff * diff);
    }
    if (d < best) {
      best = d;
      entry = uint8_t(i);
    }
  }
  // Remembered, so a colour that lost its place is searched for only once.
  p.entryOf[c] = entry;
  return entry;
}

// Codes packed from the least significant bit, through the block writer.
struct BitPacker {
  GifBlockWriter& blocks;
  uint32_t bits = 0;
  int used = 0;
  void write(uint32_t code, int size) {
    // At most 7 bits wait here and codes are at most 12 bits long, so 32 bits are enough.
    bits |= code << used;
    used += size;
    while (used >= 8) {
      blocks.put(uint8_t(bits & 255));
      bits >>= 8;
      used -= 8;
    }
  }
  void finish() {
    if (used > 0) blocks.put(uint8_t(bits & 255));
    bits = 0;
    used = 0;
  }
};

void compress(const std::vector<uint8_t>& indices, int minCodeSize, std::vector<uint8_t>& out,
              std::unordered_map<uint32_t, uint16_t>& table) {
  GifBlockWriter blocks{out, {}, 0};
  BitPacker packer{blocks};
  const uint32_t clear = 1u << minCodeSize, end = clear + 1;
  uint32_t next = clear + 2;
  int size = minCodeSize + 1;
  table.clear();
  packer.write(clear, size);
  // There is at least one index, as writeGif refuses sides below 1.
  uint32_t prefix = indices[0];
  for (size_t i = 1; i < indices.size(); ++i) {
    const uint32_t key = prefix << 8 | indices[i];
    auto it = table.find(key);
    if (it != table.end()) {
      prefix = it->second;
      continue;
    }
    packer.write(prefix, size);
    const uint32_t n = next++;
    table.emplace(key, uint16_t(n));
    // The width grows when the new code no longer fits. With a minimum size of 2, codes start at 6
    // and 3 bits wide; assigning 8 makes the next code written 4 bits wide.
    if (n >> size) ++size;
    // The last 12-bit code is taken: the clear code still goes out at the old width, then table
    // and width start again.
    if (n == 4095) {
      packer.write(clear, size);
      size = minCodeSize + 1;
      table.clear();
      next = clear + 2;
    }
    prefix = indices[i];
  }
  packer.write(prefix, size);
  packer.write(end, size);
  packer.finish();
  blocks.finish();
}

}  // namespace

void GifBlockWriter::flush() {
  // A block of length 0 would be read as the terminator and end the image data early.
  if (count == 0) return;
  out.push_back(uint8_t(count));
  out.insert(out.end(), pending, pending + count);
  count = 0;
}

void GifBlockWriter::finish() {
  flush();
  out.push_back(0);
}

int gifDelay(int framesPerSecond) {
  // Wide, as a rate from a file can be near the top of an int; no rate plays as one a second.
  const int64_t fps = std::max(framesPerSecond, 1);
  // This is 100 / fps rounded to nearest in whole numbers: 12 fps gives 212 / 24 = 8, and 100 fps
  // gives 1, raised to 2.
  return int(std::max<int64_t>((fps + 200) / (2 * fps), 2));
}

std::vector<uint8_t> writeGif(const std::vector<std::vector<uint32_t>>& frames, int width, int height,
                              int framesPerSecond) {
  if (width < 1 || height < 1 || width > 65535 || height > 65535 || frames.empty()) return {};
  const size_t pixels = size_t(width) * size_t(height);
  GifPalette palette = buildPalette(frames, pixels);
  // The colour table's size is a power of two: 5 colours need k = 3, so 8 entries, the spare ones
  // black.
  int k = 1;
  while ((size_t(1) << k) < palette.colours.size()) ++k;
  // GIF's LZW data starts from a code size of at least 2, even for two colours.
  const int m = std::max(k, 2);
  const uint32_t delay = uint32_t(gifDelay(framesPerSecond));

  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  out.reserve(pixels * frames.size() / 2 + 1024);
  putU16(out, uint32_t(width));
  putU16(out, uint32_t(height));
  out.push_back(uint8_t(0x80 | (k - 1) << 4 | (k - 1)));
  out.push_back(0);
  out.push_back(0);
  for (size_t i = 0; i < (size_t(1) << k); ++i) {
    const uint32_t c = i < palette.colours.size() ? palette.colours[i] : 0;
    out.push_back(uint8_t(c >> 16));
    out.push_back(uint8_t(c >> 8));
    out.push_back(uint8_t(c));
  }
  const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01, 0, 0, 0};
  out.insert(out.end(), loop, loop + sizeof loop);

  std::vector<uint8_t> indices(pixels);
  std::unordered_map<uint32_t, uint16_t> table;
  table.reserve(8192);
  for (const std::vector<uint32_t>& frame : frames) {
    // 0x08 asks the viewer to clear the frame before the next one, so that clear pixels do not
    // show the previous frame.
    const uint8_t gce[] = {0x21, 0xF9, 0x04, uint8_t(0x08 | (palette.transparency ? 1 : 0)), uint8_t(delay & 255),
                           uint8_t(delay >> 8), 0, 0};
    out.insert(out.end(), gce, gce + sizeof gce);
    out.push_back(0x2C);
    putU16(out, 0);
    putU16(out, 0);
    putU16(out, uint32_t(width));
    putU16(out, uint32_t(height));
    out.push_back(0);
    for (size_t i = 0; i < pixels; ++i) {
      indices[i] = i < frame.size() && opaque(frame[i]) ? nearestEntry(palette, rgb(frame[i])) : 0;
    }
    out.push_back(uint8_t(m));
    compress(indices, m, out, table);
  }
  out.push_back(0x3B);
  return out;
}

}  // namespace klu::sprite
