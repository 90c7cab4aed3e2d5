/*
 * Keeps one entry per id and unpacks pixels into it only when what the entry was made from has
 * changed. The pointer returned by answer() leads into answers_, so it may dangle once a later
 * call adds an id.
 */
#include "ui/sprite/texture_cache.h"

#include <algorithm>

#include "support/picture/picture_decoder.h"

namespace klu::sprite {

TextureAnswer* TextureCache::find(uint32_t id) {
  auto it = std::find_if(answers_.begin(), answers_.end(), [&](const TextureAnswer& a) { return a.id == id; });
  return it == answers_.end() ? nullptr : &*it;
}

const KLUImage* TextureCache::answer(uint32_t id, int32_t version, const void* source, const uint32_t* pixels,
                                     int32_t w, int32_t h) {
  if (w <= 0 || h <= 0 || !pixels) return nullptr;
  TextureAnswer* found = find(id);
  if (!found) {
    answers_.emplace_back();
    found = &answers_.back();
    found->id = id;
  }
  TextureAnswer& a = *found;
  const size_t count = size_t(w) * size_t(h);
  // The sides are compared as well as the byte count, since 2 by 8 and 4 by 4 both take 64 bytes.
  if (a.version != version || a.source != source || a.image.width != w || a.image.height != h ||
      a.bytes.size() != count * 4) {
    a.bytes.resize(count * 4);
    unpackRgbaPixels(pixels, count, a.bytes.data());
    a.version = version;
    a.source = source;
  }
  a.image = KLUImage{int32_t(id), version, w, h, a.bytes.data()};
  return &a.image;
}

}  // namespace klu::sprite
