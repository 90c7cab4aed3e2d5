// The registry instance, its lookups, title order and pictures.
#include "project/packs/pack_registry.h"

#include <algorithm>

namespace klu::packs {

// Holds the one registry and finds, places and removes its records. Lookups scan the vectors from
// the front, and title order holds because insertPack and insertMechanic both go through
// insertByTitle, which compares with titleLess. Pictures sit in a vector of their own and are
// reached by id. findPicture has a waiting PNG decoded on the first request, so even a look-up can
// change the registry.
Registry& registry() {
  static Registry instance;
  return instance;
}

int32_t findPackIndex(const std::string& id) {
  const std::vector<Pack>& packs = registry().packs;
  for (size_t i = 0; i < packs.size(); ++i)
    if (packs[i].id == id) return int32_t(i);
  return -1;
}

Pack* findPack(const std::string& id) {
  const int32_t index = findPackIndex(id);
  return index < 0 ? nullptr : &registry().packs[size_t(index)];
}

mechanics::Mechanic* findMechanic(const std::string& id) {
  for (mechanics::Mechanic& m : registry().mechanics)
    if (m.id == id) return &m;
  return nullptr;
}

namespace {

const PackFile* findIn(const std::vector<PackFile>& files, const std::string& name) {
  for (const PackFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

// Going through unsigned char puts bytes from 128 up after ASCII, whether or not plain char is
// signed.
unsigned char folded(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + 32) : u;
}

template <typename Record>
void insertByTitle(std::vector<Record>& list, Record&& record) {
  // Stops at the first greater title: "bee" put into "Ant", "Bee", "cat" lands just before "cat".
  auto at = std::find_if(list.begin(), list.end(),
                         [&](const Record& other) { return titleLess(record.title, other.title); });
  // The move has to follow the search, which still reads record.title.
  list.insert(at, std::move(record));
}

}  // namespace

const PackFile* findFile(const Pack& pack, const std::string& name) { return findIn(pack.files, name); }

const PackFile* findMechanicFile(const mechanics::Mechanic& mechanic, const std::string& name) {
  return findIn(mechanic.archiveFiles, name);
}

bool titleLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = folded(a[i]), y = folded(b[i]);
    if (x != y) return x < y;
  }
  // When one title begins the other, the shorter comes first: "Forest" before "Forest 2".
  return a.size() < b.size();
}

void insertPack(Pack&& pack) { insertByTitle(registry().packs, std::move(pack)); }

void insertMechanic(mechanics::Mechanic&& mechanic) {
  insertByTitle(registry().mechanics, std::move(mechanic));
}

void clear() {
  Registry& r = registry();
  r.packs.clear();
  r.mechanics.clear();
  r.pictures.clear();
  r.pictures.shrink_to_fit();
  r.catalogueText.clear();
  // The other functions in this file leave the counter alone.
  ++r.changeCount;
}

int32_t addPicture(int32_t width, int32_t height, std::vector<uint8_t>&& rgba) {
  Registry& r = registry();
  Picture picture;
  // Ids start at 1, which leaves 0 free to mean no picture.
  picture.id = r.nextPictureId++;
  picture.generation = 1;
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(rgba);
  r.pictures.push_back(std::move(picture));
  return r.pictures.back().id;
}

void removePicture(int32_t id) {
  // Lets releasePictures pass the ids of packs and files that have no picture.
  if (id == 0) return;
  std::vector<Picture>& pictures = registry().pictures;
  pictures.erase(std::remove_if(pictures.begin(), pictures.end(), [id](const Picture& p) { return p.id == id; }),
                 pictures.end());
}

const Picture* findPicture(int32_t id) {
  if (id == 0) return nullptr;
  for (Picture& p : registry().pictures)
    if (p.id == id) {
      // decodePicture empties png before it decodes, so a PNG that fails is not tried again on
      // later look-ups.
      if (!p.png.empty()) decodePicture(p);
      return &p;
    }
  return nullptr;
}

const KLUImage* coverPicture(int32_t id, KLUImage* out) {
  const Picture* picture = findPicture(id);
  if (!picture || !out) return nullptr;
  out->id = picture->id;
  out->generation = picture->generation;
  out->width = picture->width;
  out->height = picture->height;
  // This pointer borrows the registry's own pixels, so it must not be used after the picture is
  // removed; it is null when decoding gave none.
  out->pixels = picture->pixels.empty() ? nullptr : picture->pixels.data();
  return out;
}

}  // namespace klu::packs

namespace klu::mechanics {

std::string Mechanic::sha256For(const std::string& file) const {
  for (const FileDigest& d : digests)
    if (d.file == file) return d.sha256;
  return {};
}

}  // namespace klu::mechanics
