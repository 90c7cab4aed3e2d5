/*
 * Copies what a picture draws and later compares a new picture with that copy, cheapest checks
 * first: header, array lengths, array bytes, then images. Images are looked up again at each
 * comparison, because the same batch bytes may name an image whose pixels have since changed. An
 * unequal byte counts as a change, so doubt leads to drawing again.
 */
#include "shells/cpu_render/picture_content.h"

#include <cstring>

namespace klshell {
namespace {

// The header's fields that say what is drawn, field by field (the record has padding).
bool sameHeader(const KLUGamePicture& a, const KLUGamePicture& b) {
  return a.sessionId == b.sessionId && a.sceneWidth == b.sceneWidth && a.sceneHeight == b.sceneHeight &&
         a.batchCount == b.batchCount && a.commandCount == b.commandCount &&
         std::memcmp(a.view, b.view, sizeof a.view) == 0 &&
         std::memcmp(a.projection, b.projection, sizeof a.projection) == 0 &&
         std::memcmp(&a.bloom, &b.bloom, sizeof(float)) == 0 &&
         std::memcmp(&a.scanlines, &b.scanlines, sizeof(float)) == 0 &&
         std::memcmp(&a.curvature, &b.curvature, sizeof(float)) == 0 &&
         std::memcmp(&a.vignette, &b.vignette, sizeof(float)) == 0 &&
         std::memcmp(&a.aberration, &b.aberration, sizeof(float)) == 0 &&
         std::memcmp(a.flash, b.flash, sizeof a.flash) == 0;
}

ShownImage imageOf(const EngineDrawBatch& batch, GameImageLookup lookup, void* user) {
  const KLUImage* image = lookup ? lookup(user, static_cast<int>(batch.imageId)) : nullptr;
  // A missing image becomes the default record, so a batch without its image matches only while it
  // stays without one.
  if (!image) return {};
  return {image->id, image->generation, image->width, image->height, image->pixels};
}

// An empty array may have a null pointer, which memcmp must not be given even for size 0.
bool sameBytes(const void* a, const void* b, size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

}  // namespace

void keepContent(PictureContent* kept, const KLUGamePicture& picture, GameImageLookup lookup, void* user) {
  kept->kept = true;
  kept->header = picture;
  // The arrays are copied below, so the kept header holds no pointers into a picture that may be
  // gone.
  kept->header.batches = nullptr;
  kept->header.commands = nullptr;
  kept->batches.assign(picture.batches, picture.batches + (picture.batches ? picture.batchCount : 0));
  kept->commands.assign(picture.commands, picture.commands + (picture.commands ? picture.commandCount : 0));
  kept->images.clear();
  for (const EngineDrawBatch& b : kept->batches) kept->images.push_back(imageOf(b, lookup, user));
}

bool sameContent(const PictureContent& kept, const KLUGamePicture& picture, GameImageLookup lookup, void* user) {
  if (!kept.kept) return false;
  if (!sameHeader(picture, kept.header)) return false;
  const size_t batches = picture.batches ? picture.batchCount : 0;
  const size_t commands = picture.commands ? picture.commandCount : 0;
  // Equal counts in the headers are not enough: a null array counts as empty here whatever its
  // count says. Equal lengths also keep memcmp and the image loop inside the kept arrays.
  if (batches != kept.batches.size() || commands != kept.commands.size()) return false;
  if (!sameBytes(picture.batches, kept.batches.data(), batches * sizeof(EngineDrawBatch)) ||
      !sameBytes(picture.commands, kept.commands.data(), commands * sizeof(EngineDrawCommand)))
    return false;
  for (size_t i = 0; i < batches; ++i) {
    if (!(imageOf(picture.batches[i], lookup, user) == kept.images[i])) return false;
  }
  return true;
}

}  // namespace klshell
