// Pictures of kept frames for AI apps: the shell's renderer draws the
// frame's picture record at a chosen scale, and the pixels travel with the
// tool's result as a PNG.
#include <cstdint>
#include <vector>

#include "project/session/picture/game_picture.h"
#include "project/session/session.h"
#include "support/json/json_fragments.h"
#include "support/picture/png_image.h"
#include "ui/mcp/mcp_server.h"

namespace klu::mcp {

namespace {

// Caps a picture at two million pixels, which is 8 MB of RGBA bytes, but only by lowering the
// scale.
constexpr uint64_t kMostPicturePixels = 2000000;
constexpr int kMostScale = 4;
// A game's own size is never larger; a record that says so is not drawn.
constexpr int64_t kMostSide = 16384;

// Zero or less lets the size decide: 2 up to 480x360, otherwise 1. A request above 4 becomes 4,
// and the scale then drops until the picture fits the pixel cap. For 800x600 at 4, the counts are
// 7.68, 4.32 and 1.92 million, so it ends at 2. Scale 1 is kept even when the picture is over the
// cap.
int chooseScale(uint64_t width, uint64_t height, int requested) {
  int scale = requested <= 0 ? (width < 481 && height < 361 ? 2 : 1) : requested > kMostScale ? kMostScale : requested;
  while (scale > 1 && width * height * uint64_t(scale) * uint64_t(scale) > kMostPicturePixels) --scale;
  return scale;
}

}  // namespace

// On success the pixels and both sizes are filled and `error` is left alone; on failure only
// `error` is written.
bool Server::picture(game::Session& source, uint32_t frame, int scale, std::vector<uint32_t>* pixels,
                     uint32_t* width, uint32_t* height, std::string* error) {
  if (!renderer) {
    *error = "this Kelto draws no pictures here: read the world instead";
    return false;
  }
  game::GamePictureCopy copy;
  if (!source.renderFrame(frame, &copy)) {
    *error = "frame " + std::to_string(frame) + " isn't kept";
    return false;
  }
  const int64_t w = copy.picture.sceneWidth;
  const int64_t h = copy.picture.sceneHeight;
  // Checked while the sizes are still signed, before the casts and the multiplication that sizes
  // the buffer.
  if (w <= 0 || h <= 0 || w > kMostSide || h > kMostSide) {
    *error = "the game has no size";
    return false;
  }
  const int n = chooseScale(uint64_t(w), uint64_t(h), scale);
  const uint64_t outWidth = uint64_t(w) * uint64_t(n);
  const uint64_t outHeight = uint64_t(h) * uint64_t(n);
  std::vector<uint8_t> rgba(size_t(outWidth * outHeight * 4), 0);
  if (!renderer(copy.picture, source, n, rgba.data())) {
    *error = "the picture couldn't be drawn";
    return false;
  }
  pixels->resize(size_t(outWidth * outHeight));
  // Packs red into the top byte and sets alpha to 255, so the picture is opaque whatever alpha the
  // renderer left.
  for (size_t i = 0; i < pixels->size(); ++i) {
    const uint8_t* p = rgba.data() + 4 * i;
    (*pixels)[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | 255u;
  }
  *width = uint32_t(outWidth);
  *height = uint32_t(outHeight);
  return true;
}

std::string Server::attachPicture(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height,
                                  uint32_t frame, const std::string& source) {
  pictures.push_back(encodePng(pixels.data(), int(width), int(height)));
  std::string object = "{";
  appendNumberField(object, "frame", frame);
  appendQuotedField(object, "source", source);
  appendNumberField(object, "width", width);
  appendNumberField(object, "height", height);
  // Read after the push, so the number counts from 1: the first picture attached is image 1.
  appendNumberField(object, "image", double(pictures.size()));
  return closeObject(object);
}

}  // namespace klu::mcp
