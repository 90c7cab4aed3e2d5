// Wrappers around stb_image and stb_image_write. The decoder only ever sees
// bytes that are structurally a PNG file (its other formats would accept
// arbitrary bytes) of a size within bounds.
#include "support/picture/png_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "support/picture/picture_decoder.h"
#include "support/picture/png_structure.h"

namespace klu {
namespace {

// Reads and writes PNG files, turning stb_image's bytes into the core's packed pixels and back.
// Decoding passes through readPngSize first, so the structure scan and the side limit come before
// any pixel memory is reserved. Encoding checks the same limit and gathers stb_image_write's
// output in a vector through appendEncoded.
bool pngSidesInBounds(int width, int height) {
  return width > 0 && height > 0 && width <= kPngMaxSide && height <= kPngMaxSide;
}

// The encoder may hand over its output in several pieces, so each is appended to the vector that
// context points to.
void appendEncoded(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool readPngSize(const uint8_t* data, int size, int* width, int* height) {
  if (!data || size <= 0 || !width || !height) return false;
  PngHeader header;
  if (!scanPngStructure(data, size_t(size), &header)) return false;
  int headerWidth = 0, headerHeight = 0, channels = 0;
  // The scan and stb_image each read the header, and both must agree. The bounds test comes first,
  // so the casts to unsigned see only positive values.
  if (!stbi_info_from_memory(data, size, &headerWidth, &headerHeight, &channels) ||
      !pngSidesInBounds(headerWidth, headerHeight) || uint32_t(headerWidth) != header.width ||
      uint32_t(headerHeight) != header.height) {
    return false;
  }
  *width = headerWidth;
  *height = headerHeight;
  return true;
}

bool decodePng(const uint8_t* data, int size, std::shared_ptr<std::vector<uint32_t>>& pixels, int* width, int* height) {
  if (!width || !height) return false;
  int headerWidth = 0, headerHeight = 0, channels = 0;
  if (!readPngSize(data, size, &headerWidth, &headerHeight)) return false;
  int w = 0, h = 0;
  stbi_uc* decoded = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!decoded || w != headerWidth || h != headerHeight) {
    // Freeing is also right for a null result, so both failures share this path.
    stbi_image_free(decoded);
    return false;
  }
  const size_t count = size_t(w) * size_t(h);
  // The pixels go into a new vector; other holders of the old shared one keep their picture
  // unchanged.
  auto result = std::make_shared<std::vector<uint32_t>>(count);
  packRgbaPixels(decoded, count, result->data());
  stbi_image_free(decoded);
  pixels = std::move(result);
  *width = w;
  *height = h;
  return true;
}

std::vector<uint8_t> encodePng(const uint32_t* pixels, int width, int height) {
  if (!pixels || !pngSidesInBounds(width, height)) return {};
  const size_t count = size_t(width) * size_t(height);
  std::vector<uint8_t> rgba(count * 4);
  unpackRgbaPixels(pixels, count, rgba.data());
  std::vector<uint8_t> out;
  // Rows follow each other without padding, hence a stride of width * 4. On failure the bytes
  // gathered so far are dropped.
  if (!stbi_write_png_to_func(appendEncoded, &out, width, height, 4, rgba.data(), width * 4)) return {};
  return out;
}

// The caller's bytes go to the encoder directly, with no repacking, and rgb must hold width *
// height * 3 of them.
std::vector<uint8_t> encodePngRgb(const uint8_t* rgb, int width, int height) {
  if (!rgb || !pngSidesInBounds(width, height)) return {};
  std::vector<uint8_t> out;
  if (!stbi_write_png_to_func(appendEncoded, &out, width, height, 3, rgb, width * 3)) return {};
  return out;
}

}  // namespace klu
