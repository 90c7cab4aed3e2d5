// The process-wide registry of asset packs and mechanics, kept in title
// order, with the pictures drawn for them and a change counter views follow.
// Pointers it gives out stay valid only until the next registration,
// catalogue application or clear: callers keep ids and look records up again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/packs/pack_records.h"
#include "support/picture/klu_image.h"

namespace klu::packs {

struct Registry {
  std::vector<Pack> packs;                   // title order
  std::vector<mechanics::Mechanic> mechanics;  // title order
  std::string catalogueBase;                 // ends in "/" when set
  std::string baseOverride;                  // replaces catalogueBase when not empty
  std::string catalogueText;                 // the catalogue last applied
  std::string archiveUrl;                    // last composed archive address
  std::string manifestUrl;                   // last composed manifest address
  std::string downloadFolder;                // where the shell keeps downloaded packs
  std::vector<Picture> pictures;             // in the order they were added
  int32_t nextPictureId = 1;                 // never reset
  int32_t changeCount = 1;
};

Registry& registry();

int32_t findPackIndex(const std::string& id);
Pack* findPack(const std::string& id);
mechanics::Mechanic* findMechanic(const std::string& id);
const PackFile* findFile(const Pack& pack, const std::string& name);
const PackFile* findMechanicFile(const mechanics::Mechanic& mechanic, const std::string& name);

// Title order: ASCII letters folded to lower case, other bytes unsigned.
bool titleLess(const std::string& a, const std::string& b);
// Into its place in title order, after records of an equal folded title;
// an earlier record of the same id is the caller's to remove first.
void insertPack(Pack&& pack);
void insertMechanic(mechanics::Mechanic&& mechanic);

// Empties packs, mechanics, pictures and the catalogue text; keeps the
// picture id count, the base addresses, the composed addresses and the
// download folder.
void clear();

int32_t addPicture(int32_t width, int32_t height, std::vector<uint8_t>&& rgba);
void removePicture(int32_t id);
// Decodes the picture's PNG on the first look-up; a PNG that fails to decode
// leaves the picture without pixels.
const Picture* findPicture(int32_t id);
// The pixels of a picture not yet decoded (in the pictures' own file).
void decodePicture(Picture& picture);
// Fills `out` for a picture the registry holds; null for 0 or an unknown id.
const KLUImage* coverPicture(int32_t id, KLUImage* out);
// The thumbnails of a read pack's images (those up to 2048 on a side) and
// its cover, made from its largest image.
void makePictures(Pack& pack);
void releasePictures(Pack& pack);
// The cover thumbnail of PNG bytes as a new picture; 0 when it cannot be made.
int32_t addCoverPicture(const std::vector<uint8_t>& png);

}  // namespace klu::packs
