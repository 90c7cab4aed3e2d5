// A home item's cover from arbitrary bytes: a picture that decodes gives a
// cover no wider than 480 pixels whose pixel count matches its size, and
// anything else leaves the item without a cover.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ui/home/home_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  klu::home::HomeModel model;
  model.putItem(klu::home::kGamesList, {"game", "Game", nullptr, nullptr, 0, 0});
  model.setItemCover(klu::home::kGamesList, "game", data, size);
  const klu::home::HomeItem* item = model.findItem(klu::home::kGamesList, "game");
  if (!item) abort();
  if (item->coverId == 0) {
    if (!model.covers().empty()) abort();
    return 0;
  }
  const klu::home::CoverImage* cover = model.findCover(item->coverId);
  if (!cover || cover->width < 1 || cover->width > 480 || cover->height < 1 ||
      cover->pixels.size() != size_t(cover->width) * size_t(cover->height))
    abort();
  return 0;
}
