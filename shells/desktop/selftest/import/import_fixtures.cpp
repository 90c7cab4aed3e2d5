/*
 * Builds tiny media files in memory and reads a project's pictures back for comparison. Solid
 * pictures start in one function, which sends GIF to the hand-written encoder above it and leaves
 * the other kinds to stb; the file writer then stores the finished bytes. An empty vector is the
 * sign of failure between these steps, so a picture that did not encode is not written. The sound
 * and music fixtures are plain byte lists that need no encoder.
 */
#include "shells/desktop/selftest/import/import_fixtures.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "shells/desktop/session/picture_decoding.h"
#include "shells/desktop/session/session_project.h"
#include "shells/platform/files/file_posix.h"

namespace klshell {
namespace {

// stb may hand over the encoded file in several pieces, so each is appended in order; context is
// the output vector passed to the stb call.
void appendEncoded(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Low byte first, as GIF stores its sizes: 300 (0x012C) becomes 2C 01. Bits above the sixteenth
// are dropped.
void put16(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(uint8_t(value & 0xFF));
  out.push_back(uint8_t(value >> 8));
}

// Every pixel is palette entry 0. With a minimum code size of 2 (clear 4,
// end 5) a clear code before every second pixel keeps each code 3 bits wide.
std::vector<uint8_t> solidGif(unsigned width, unsigned height, uint32_t colour) {
  std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
  put16(out, width);
  put16(out, height);
  out.insert(out.end(), {0x80, 0, 0});  // a global table of two colours
  // The table must hold both colours, six bytes, though no code uses the black one: 0xFF8000 gives
  // FF 80 00 00 00 00.
  out.insert(out.end(), {uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour), 0, 0, 0});
  out.push_back(0x2C);
  put16(out, 0);
  put16(out, 0);
  put16(out, width);
  put16(out, height);
  out.push_back(0);
  out.push_back(2);
  std::vector<uint8_t> data;
  uint32_t bits = 0;
  int count = 0;
  // Packs codes from the lowest bit up. At most 7 bits wait between calls: codes 4, 0, 0 make 9
  // bits, so the byte 0x04 leaves and one bit stays.
  auto code = [&](unsigned c) {
    bits |= c << count;
    count += 3;
    while (count >= 8) {
      data.push_back(uint8_t(bits & 0xFF));
      bits >>= 8;
      count -= 8;
    }
  };
  const unsigned pixels = width * height;
  for (unsigned i = 0; i < pixels; ++i) {
    if (i % 2 == 0) code(4);
    code(0);
  }
  code(5);
  // The last bits go out padded with zeros. A 6x4 picture has 12 clears, 24 pixels and the end
  // code: 37 codes, 111 bits, 14 bytes.
  if (count > 0) data.push_back(uint8_t(bits & 0xFF));
  // A block's length is one byte, hence pieces of at most 255; the zero length after the loop ends
  // the image data.
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    out.push_back(uint8_t(n));
    out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
  }
  out.push_back(0);
  out.push_back(0x3B);
  return out;
}

}  // namespace

std::vector<uint8_t> solidPicture(PictureKind kind, unsigned width, unsigned height, uint32_t colour) {
  if (kind == PictureKind::gif) return solidGif(width, height, colour);
  // Widened before multiplying, so the product is not cut to 32 bits. Rows have no padding, which
  // is why the PNG call passes a stride of w * 3.
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = uint8_t(colour >> 16);
    rgb[i + 1] = uint8_t(colour >> 8);
    rgb[i + 2] = uint8_t(colour);
  }
  std::vector<uint8_t> out;
  const int w = int(width), h = int(height);
  const bool ok = kind == PictureKind::png ? stbi_write_png_to_func(appendEncoded, &out, w, h, 3, rgb.data(), w * 3)
                                           : stbi_write_jpg_to_func(appendEncoded, &out, w, h, 3, rgb.data(), 95);
  return ok ? out : std::vector<uint8_t>();
}

bool writeSolidPicture(PictureKind kind, const std::string& path, unsigned width, unsigned height, uint32_t colour) {
  const std::vector<uint8_t> bytes = solidPicture(kind, width, height, colour);
  return !bytes.empty() && writeFileSafely(path, bytes.data(), bytes.size(), nullptr);
}

bool readProjectPicture(ProjectSession& session, const std::string& path, int* width, int* height, uint8_t rgb[3]) {
  std::vector<uint8_t> bytes, rgba;
  if (!session.readFileBytes(path, bytes) || bytes.empty()) return false;
  // Four bytes are one RGBA pixel, the least that can be sampled; on any failure rgb keeps the
  // caller's values.
  if (!decodeImageRgba(bytes.data(), bytes.size(), rgba, width, height, path) || rgba.size() < 4) return false;
  rgb[0] = rgba[0];
  rgb[1] = rgba[1];
  rgb[2] = rgba[2];
  return true;
}

std::string rgbText(const uint8_t rgb[3]) {
  return std::to_string(rgb[0]) + "," + std::to_string(rgb[1]) + "," + std::to_string(rgb[2]);
}

// The sizes must agree with the bytes: 40 is the whole 48 less the first 8, and 0x3E80 is 16000
// bytes a second, 8000 samples of 2 bytes.
std::vector<uint8_t> silentWav() {
  // Mono, 8000 Hz, 16 bits: a format chunk of 16 bytes, then 4 bytes of samples.
  return {'R', 'I', 'F', 'F', 40, 0,   0, 0, 'W', 'A',  'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
          0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2,   0,    16,  0,   'd', 'a', 't', 'a', 4,  0, 0, 0, 0, 0, 0, 0};
}

// Lengths are high byte first here, unlike the WAV: a header of 6 bytes, then a track of 4 that
// holds just the end-of-track event (0, FF 2F 00).
std::vector<uint8_t> emptyTrackMidi() {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0, 0xFF, 0x2F, 0};
}

}  // namespace klshell
