/*
 * Turns encoded picture bytes into tightly packed RGBA, and checks a picture's claimed size from
 * its first bytes alone. Both functions have the format worked out from the bytes and the file
 * name first.
 */
#include "shells/desktop/session/picture_decoding.h"

#include "support/picture/picture_decoder.h"

namespace klshell {

bool decodeImageRgba(const void* bytes, size_t size, std::vector<uint8_t>& rgba, int* width, int* height,
                     const std::string& fileName) {
  if (!bytes || size == 0 || size > 0xFFFFFFFFu) return false;
  const auto* data = static_cast<const uint8_t*>(bytes);
  klu::DecodedPicture picture;
  if (!klu::decodePicture(klu::pictureFormatOf(data, size, fileName), data, size, picture)) return false;
  rgba.assign(picture.pixels.size() * 4, 0);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // Red sits in the top byte, so 0x11223344 is written as 11 22 33 44 whatever the machine's
    // byte order.
    const uint32_t p = picture.pixels[i];
    rgba[i * 4] = uint8_t(p >> 24);
    rgba[i * 4 + 1] = uint8_t(p >> 16);
    rgba[i * 4 + 2] = uint8_t(p >> 8);
    rgba[i * 4 + 3] = uint8_t(p);
  }
  if (width) *width = picture.width;
  if (height) *height = picture.height;
  return true;
}

bool pictureHeaderFits(const uint8_t* start, size_t size, const std::string& fileName) {
  const klu::PictureFormat format = klu::pictureFormatOf(start, size, fileName);
  int width = 0, height = 0;
  // An unknown kind or unreadable size passes: only a size actually read can refuse.
  if (format == klu::PictureFormat::Unknown || !klu::pictureSize(format, start, size, &width, &height)) return true;
  return width <= klu::kPictureMaxSide && height <= klu::kPictureMaxSide;
}

}  // namespace klshell
