// Building the asset catalogue from the session's files.
#include "project/catalogue/asset_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/engine.h"
#include "project/assets/asset_kinds.h"
#include "project/assets/asset_names.h"
#include "project/session/session.h"
#include "project/settings/palettes.h"
#include "support/fnv1a.h"
#include "support/json/json_scanner.h"
#include "support/picture/png_image.h"
#include "support/sprite_metadata.h"
#include "support/tilemap_file.h"

namespace {

struct KindRow {
  const char* ending;
  uint8_t kind;
};

// Endings are in lower case because they are compared with a folded path. No ending is the tail of
// another, so at most one row fits a path and the order of rows does not matter.
constexpr KindRow kKinds[] = {
    {".font.json", AssetCatalogue::kFont}, {".png", AssetCatalogue::kSprite}, {".wav", AssetCatalogue::kSound},
    {".ogg", AssetCatalogue::kMusic},      {".mid", AssetCatalogue::kMusic},  {".midi", AssetCatalogue::kMusic},
    {".xm", AssetCatalogue::kMusic},       {".mod", AssetCatalogue::kMusic},  {".it", AssetCatalogue::kMusic},
    {".s3m", AssetCatalogue::kMusic},      {".tilemap", AssetCatalogue::kTilemap},
};

constexpr size_t kBankSuffixLength = 10;  // ".soundbank"

bool endsWith(const std::string& text, const char* ending) {
  const size_t n = std::strlen(ending);
  return text.size() >= n && text.compare(text.size() - n, n, ending) == 0;
}

const KindRow* kindOf(const std::string& lowerPath) {
  for (const KindRow& row : kKinds)
    if (endsWith(lowerPath, row.ending)) return &row;
  return nullptr;
}

// Feeds in all eight bytes, lowest first, so the result does not depend on the machine's byte
// order.
uint64_t mix(uint64_t hash, uint64_t value) {
  for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (i * 8)) & 0xFF)) * klu::kFnv1aPrime;
  return hash;
}

// FNV-1a over the seed, then (when there is data) its length and bytes.
uint64_t keyOf(const std::vector<uint8_t>* data, uint64_t seed) {
  uint64_t hash = mix(klu::kFnv1aOffsetBasis, seed);
  if (!data) return hash;
  hash = mix(hash, data->size());
  for (const uint8_t b : *data) hash = (hash ^ b) * klu::kFnv1aPrime;
  return hash;
}

// keyOf of many files. Each file's chain of multiplications is serial, so
// four files are hashed side by side, which the processor runs in parallel.
struct HashJob {
  // Must not be null, since the four-lane loop reads it directly. rebuild calls keyOf itself for a
  // font without an atlas.
  const std::vector<uint8_t>* data;
  uint64_t seed;
  uint64_t* out;
};

void hashJobs(const std::vector<HashJob>& jobs) {
  constexpr size_t kLanes = 4;
  size_t first = 0;
  for (; first + kLanes <= jobs.size(); first += kLanes) {
    uint64_t h[kLanes];
    const uint8_t* p[kLanes];
    size_t shortest = SIZE_MAX;
    for (size_t lane = 0; lane < kLanes; ++lane) {
      const HashJob& job = jobs[first + lane];
      // Seed and length go in exactly as in keyOf. A file may be hashed in a lane in one build and
      // by keyOf in the next, when the number of jobs changes, and its cached results are found
      // again only if both ways agree.
      h[lane] = mix(mix(klu::kFnv1aOffsetBasis, job.seed), job.data->size());
      p[lane] = job.data->data();
      shortest = std::min(shortest, job.data->size());
    }
    // The lanes advance together up to the shortest file, then each finishes alone. Sizes 10, 12,
    // 30 and 11 share 10 rounds and leave 0, 2, 20 and 1 bytes.
    for (size_t i = 0; i < shortest; ++i)
      for (size_t lane = 0; lane < kLanes; ++lane) h[lane] = (h[lane] ^ p[lane][i]) * klu::kFnv1aPrime;
    for (size_t lane = 0; lane < kLanes; ++lane) {
      const std::vector<uint8_t>& data = *jobs[first + lane].data;
      for (size_t i = shortest; i < data.size(); ++i) h[lane] = (h[lane] ^ data[i]) * klu::kFnv1aPrime;
      *jobs[first + lane].out = h[lane];
    }
  }
  for (; first < jobs.size(); ++first) *jobs[first].out = keyOf(jobs[first].data, jobs[first].seed);
}

// Reads the size from the header without decoding the picture. The 24 bytes needed are 8 of
// signature, 4 of chunk length, 4 of chunk type and 4 each for width and height. Anything else
// leaves both outputs as they were.
void pngSize(const std::vector<uint8_t>* bytes, int32_t& width, int32_t& height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!bytes || bytes->size() < 24 || std::memcmp(bytes->data(), kSignature, 8) != 0 ||
      std::memcmp(bytes->data() + 12, "IHDR", 4) != 0)
    return;
  // PNG stores numbers with the highest byte first: 00 00 01 00 is 256.
  auto be32 = [&](size_t at) {
    const uint8_t* p = bytes->data() + at;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  };
  const uint32_t w = be32(16), h = be32(20);
  width = w > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(w);
  height = h > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(h);
}

// The scanner points into `bytes` and owns nothing, so the file must outlive it.
klu::JsonScanner scannerOf(const std::vector<uint8_t>& bytes) {
  klu::JsonScanner scanner;
  scanner.pos = reinterpret_cast<const char*>(bytes.data());
  scanner.end = scanner.pos + bytes.size();
  return scanner;
}

// Fills only what follows from the file contents, because the result is cached by content and
// shared by all paths with the same bytes. Anything taken from the path belongs in nameEntry.
// `side` is the settings file of a sprite or the atlas of a font, and may be null.
void fillEntry(AssetCatalogue::Entry& e, const std::vector<uint8_t>* file, const std::vector<uint8_t>* side) {
  switch (e.kind) {
    case AssetCatalogue::kSprite: {
      pngSize(file, e.width, e.height);
      if (!side || side->empty()) break;
      const klu::sprite::SpriteMeta meta = klu::sprite::parseSpriteMeta(scannerOf(*side));
      // A grid size in the settings wins. Without one, a sprite with animations gets 8 and a
      // sprite without gets 0.
      e.gridSize = meta.gridSize != 0 ? meta.gridSize : meta.animations.empty() ? 0 : 8;
      // A frame rate that is infinite or not a number becomes 0, so users of the entry see only
      // finite rates.
      for (const klu::sprite::SpriteMetaAnimation& a : meta.animations)
        e.animations.push_back({a.name, std::isfinite(a.fps) ? a.fps : 0.0f, a.tiles});
      break;
    }
    case AssetCatalogue::kSound:
      if (file) e.duration = klu::wavDuration(file->data(), file->size());
      break;
    case AssetCatalogue::kFont: {
      // The JSON and the atlas are read independently, so a font without an atlas still has its
      // size and line height.
      if (file) {
        const char* begin = reinterpret_cast<const char*>(file->data());
        const FontFile font = Engine::readFontJson(begin, begin + file->size());
        e.fontSize = font.size;
        e.lineHeight = font.lineHeight;
      }
      pngSize(side, e.width, e.height);
      break;
    }
    case AssetCatalogue::kTilemap: {
      if (!file) break;
      klu::JsonScanner scanner = scannerOf(*file);
      const klu::tilemap::TilemapFile map = klu::tilemap::parseTilemapFile(scanner);
      // Sizes are unsigned 16-bit in the file.
      e.columns = uint16_t(map.columns);
      e.rows = uint16_t(map.rows);
      e.cellWidth = uint16_t(map.cellWidth);
      e.cellHeight = uint16_t(map.cellHeight);
      e.tileset = map.image;
      break;
    }
    default:
      break;
  }
}

// The names of an entry whose parse came from the cache: its script name,
// path, music format, sound bank and folder.
void nameEntry(AssetCatalogue::Entry& e, const std::string& path, const std::string& lower, size_t endingLength,
               const std::vector<std::string>& bankStems) {
  e.name = path.substr(0, path.size() - endingLength);
  e.path = path;
  // The added 1 skips the dot: "a/b.ogg" with an ending of 4 gives the format "ogg", taken from
  // the folded path so that it is in lower case.
  if (e.kind == AssetCatalogue::kMusic) e.format = lower.substr(lower.size() - endingLength + 1);
  std::string folderSource = path;
  if (e.kind == AssetCatalogue::kSound) {
    // A sound belongs to a bank when it lies directly in the folder named like the bank file. With
    // "sfx/ui.soundbank", "sfx/ui/click.wav" gets the bank "ui", while "sfx/ui/old/click.wav" gets
    // none.
    for (const std::string& stem : bankStems) {
      if (path.size() <= stem.size() + 1 || path.compare(0, stem.size(), stem) != 0 || path[stem.size()] != '/' ||
          path.find('/', stem.size() + 1) != std::string::npos)
        continue;
      const size_t slash = stem.rfind('/');
      e.bank = slash == std::string::npos ? stem : stem.substr(slash + 1);
      folderSource = stem;
      break;
    }
  }
  // For a banked sound the bank's own place decides the folder: "sfx/ui/click.wav" gets "sfx", and
  // sounds of a bank at the top level get an empty folder.
  const size_t slash = folderSource.find('/');
  e.folder = slash == std::string::npos ? std::string() : folderSource.substr(0, slash);
}

}  // namespace

bool AssetCatalogue::refresh(const klu::game::Session* s) {
  const uint32_t revision = s ? uint32_t(s->revision()) : 0;
  // The build count forces the first call through; otherwise a null session at revision 0 would
  // match the initial fields and the built-in font would never be listed.
  if (builds > 0 && s == session && revision == revisionSeen) return false;
  session = s;
  revisionSeen = revision;
  rebuild();
  return true;
}

// Replaces all entries, so pointers handed out by find and assetsOfKind end here. Parsed results
// and pictures survive through their content keys, and those that no file uses any more are
// dropped at the end.
void AssetCatalogue::rebuild() {
  ++builds;
  entries.clear();
  imageKeys.clear();
  for (auto& [key, item] : parseCache) item.used = false;
  // The palette lookup only reads the settings file.
  defaultPalette = session ? klu::projectDefaultPalette(const_cast<klu::game::Session*>(session)) : "pico8";
  // The built-in font is at index 0, ahead of the sorted entries. Its key of 0 is only a filler
  // that keeps imageKeys in step with entries; image() turns this entry away before reading a key.
  Entry builtin;
  builtin.kind = kFont;
  builtin.name = "_default";
  builtin.builtIn = true;
  entries.push_back(builtin);
  imageKeys.push_back(0);
  if (session) {
    const klu::game::FileMap& files = session->files();
    // Collected in a pass of their own, because naming a sound needs the complete list of banks.
    std::vector<std::string> bankStems;
    for (const auto& [path, bytes] : files)
      if (endsWith(klu::game::foldedName(path), ".soundbank"))
        bankStems.push_back(path.substr(0, path.size() - kBankSuffixLength));
    // Points into the session's file map, so it is good only during this rebuild. The two keys are
    // filled in later by hashJobs.
    struct Candidate {
      const std::string* path;
      const std::vector<uint8_t>* bytes;
      const std::vector<uint8_t>* side;
      const KindRow* row;
      std::string lower;
      uint64_t inner = 0;
      uint64_t imageKey = 0;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(files.size());
    for (const auto& [path, bytes] : files) {
      if (klu::isSupportFile(path)) continue;
      std::string lower = klu::game::foldedName(path);
      const KindRow* row = kindOf(lower);
      if (!row) continue;
      const std::vector<uint8_t>* side = nullptr;
      // Companion paths come from cutting the ending: "hero.png" less 4 characters gives
      // "hero.meta.json", and "ui.font.json" less 5 gives "ui.font.png".
      if (row->kind == kSprite) side = session->fileBytes(path.substr(0, path.size() - 4) + ".meta.json");
      if (row->kind == kFont) side = session->fileBytes(path.substr(0, path.size() - 5) + ".png");
      candidates.push_back({&path, &bytes, side, row, std::move(lower)});
    }
    // The content key is keyOf(side, keyOf(file, kind + 1)); the image key
    // keyOf(atlas, 99) for a font, else keyOf(file, 1), which for a sprite
    // (kind 0) is the inner key itself.
    std::vector<HashJob> jobs;
    jobs.reserve(candidates.size() * 2);
    // Jobs hold pointers to the keys inside the candidates, so this loop may start only once that
    // list is complete; growing it later could move the keys.
    for (Candidate& c : candidates) {
      // The kind is part of the seed, so equal bytes under two kinds do not share a parse: a
      // sprite starts from 1, a tilemap from 5.
      jobs.push_back({c.bytes, uint64_t(c.row->kind) + 1, &c.inner});
      if (c.row->kind == kFont) {
        if (c.side) jobs.push_back({c.side, 99, &c.imageKey});
        else c.imageKey = keyOf(nullptr, 99);
      } else if (c.row->kind != kSprite) {
        jobs.push_back({c.bytes, 1, &c.imageKey});
      }
    }
    hashJobs(jobs);
    struct Found {
      Entry entry;
      uint64_t imageKey;
    };
    std::vector<Found> found;
    found.reserve(candidates.size());
    for (const Candidate& c : candidates) {
      // Covers the companion file too, so editing only a sprite's settings leads to a new parse,
      // while its image key and decoded picture stay the same.
      const uint64_t contentKey = keyOf(c.side, c.inner);
      auto cached = parseCache.find(contentKey);
      if (cached == parseCache.end()) {
        Parsed parsed;
        parsed.entry.kind = c.row->kind;
        fillEntry(parsed.entry, c.bytes, c.side);
        cached = parseCache.emplace(contentKey, std::move(parsed)).first;
      }
      cached->second.used = true;
      // Names go on a copy, never on the cached entry, because two files with equal contents share
      // one parse but have different paths.
      Entry e = cached->second.entry;
      nameEntry(e, *c.path, c.lower, std::strlen(c.row->ending), bankStems);
      found.push_back({std::move(e), c.row->kind == kSprite ? c.inner : c.imageKey});
    }
    // Groups by kind, with entries outside any folder first. The sort is stable, so the session's
    // file order holds within each group.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
      if (a.entry.kind != b.entry.kind) return a.entry.kind < b.entry.kind;
      return a.entry.folder.empty() && !b.entry.folder.empty();
    });
    entries.reserve(found.size() + 1);
    for (Found& f : found) {
      entries.push_back(std::move(f.entry));
      imageKeys.push_back(f.imageKey);
    }
  }
  for (auto it = parseCache.begin(); it != parseCache.end();) it = it->second.used ? std::next(it) : parseCache.erase(it);
  // Sorted as a copy, since imageKeys itself must stay in the order of entries.
  std::vector<uint64_t> keys = imageKeys;
  std::sort(keys.begin(), keys.end());
  for (auto it = imageCache.begin(); it != imageCache.end();)
    it = std::binary_search(keys.begin(), keys.end(), it->first) ? std::next(it) : imageCache.erase(it);
}

// The pointers lead into `entries` and hold until the next rebuild.
std::vector<const AssetCatalogue::Entry*> AssetCatalogue::assetsOfKind(uint8_t kind) const {
  std::vector<const Entry*> out;
  for (const Entry& e : entries)
    if (e.kind == kind) out.push_back(&e);
  return out;
}

// Names are compared exactly and the first match wins. "theme.ogg" and "theme.mid" are both music
// named "theme", so only the earlier one can be found this way.
const AssetCatalogue::Entry* AssetCatalogue::find(uint8_t kind, std::string_view name) const {
  for (const Entry& e : entries)
    if (e.kind == kind && e.name == name) return &e;
  return nullptr;
}

const klu::Palette* AssetCatalogue::palette() const { return klu::findPalette(defaultPalette.c_str()); }

const AssetCatalogue::Image* AssetCatalogue::image(const Entry* entry) {
  // The entry must be an element of `entries` itself, because its position there selects the image
  // key. A copied entry gives null.
  if (!entry || entries.empty() || entry < entries.data() || entry >= entries.data() + entries.size() || !session)
    return nullptr;
  if (entry->kind != kSprite && !(entry->kind == kFont && !entry->builtIn)) return nullptr;
  const uint64_t key = imageKeys[size_t(entry - entries.data())];
  auto cached = imageCache.find(key);
  if (cached == imageCache.end()) {
    // The empty image is stored before the file is read, so a missing or undecodable picture is
    // remembered and not tried again on each call.
    cached = imageCache.emplace(key, Image()).first;
    const std::string picture =
        entry->kind == kFont ? entry->path.substr(0, entry->path.size() - 5) + ".png" : entry->path;
    const std::vector<uint8_t>* bytes = session->fileBytes(picture);
    if (bytes && bytes->size() <= size_t(INT32_MAX)) {
      ++decodes;
      Image& image = cached->second;
      // A failed decode resets the whole image, so no size or pixels from a partial attempt
      // remain.
      if (!klu::decodePng(bytes->data(), int(bytes->size()), image.pixels, &image.width, &image.height))
        image = Image();
    }
  }
  // The pointer stays good until a rebuild drops this key, as adding to a std::map does not move
  // its other elements.
  return cached->second.pixels ? &cached->second : nullptr;
}
