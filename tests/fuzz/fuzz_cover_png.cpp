// The project cover from arbitrary bytes: a PNG that decodes becomes
// "cover.png" of the cover size of its picture, nothing else changes the
// project, and the box filter never reads outside the picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "project/session/picture/cover_scaling.h"
#include "project/session/session.h"
#include "support/picture/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  std::shared_ptr<std::vector<uint32_t>> pixels;
  int width = 0, height = 0;
  const bool decodes = klu::decodePng(data, int(size), pixels, &width, &height);
  klu::game::Session session;
  const bool made = session.setCoverPng(data, int32_t(size));
  if (made != decodes) abort();
  const std::vector<uint8_t>* cover = session.fileBytes("cover.png");
  if (!made) {
    if (cover || session.sessionWrites() != 0) abort();
    return 0;
  }
  std::shared_ptr<std::vector<uint32_t>> back;
  int w = 0, h = 0;
  if (!cover || !klu::decodePng(cover->data(), int(cover->size()), back, &w, &h)) abort();
  uint32_t expectW = 0, expectH = 0;
  klu::game::coverSize(uint32_t(width), uint32_t(height), &expectW, &expectH);
  if (uint32_t(w) != expectW || uint32_t(h) != expectH || w > 512 || h > 512) abort();
  return 0;
}
