// Loading a SoundFont 2 or 3 file: the RIFF chunk walk, the nine record
// tables of "pdta", and the flattening of preset and instrument zones into
// regions. Indices that point outside their tables are refused.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/sound/samples/byte_reader.h"
#include "engine/sound/music/soundfont.h"
#include "engine/sound/music/soundfont_file.h"

namespace {

// For a list, `id` ends up holding the list's type, such as "sfbk" or "pdta", instead of "RIFF" or
// "LIST", and `size` counts the bytes of it still unread.
struct Chunk {
  char id[4] = {};
  uint32_t size = 0;
  bool is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
};

// False ends the list being read. Whatever was read of the parent is charged
// to it, so that skipping the parent's remaining size lands after it.
bool readRiffChunk(SoundFontStream& s, Chunk* parent, Chunk& out, bool& wasList) {
  // Fewer than 8 bytes can't hold a chunk header, so they are left for the caller to skip with the
  // parent.
  if (parent && parent->size < 8) return false;
  uint8_t header[8];
  if (s.read(s.data, header, 8) != 8) return false;
  if (parent) parent->size -= 8;
  std::memcpy(out.id, header, 4);
  out.size = le32(header + 4);
  if (uint8_t(out.id[0]) < 0x21 || uint8_t(out.id[0]) > 0x79) return false;
  // A child may not claim more than its parent has left; otherwise the subtractions below would
  // wrap around.
  if (parent && out.size > parent->size) return false;
  wasList = out.is("RIFF") || out.is("LIST");
  if (!wasList) {
    if (parent) parent->size -= out.size;
    return true;
  }
  // The size must cover the four-byte list type, which also keeps `out.size -= 4` from wrapping.
  if ((parent && out.is("RIFF")) || out.size < 4) return false;
  if (s.read(s.data, out.id, 4) != 4) return false;
  // The parent pays for the whole list at once, and the list then keeps its own count. With 500
  // bytes left, a LIST of size 100 leaves the parent 500 - 8 - 100 = 392 and the list 96.
  if (parent) parent->size -= out.size;
  out.size -= 4;
  return uint8_t(out.id[0]) >= 0x21 && uint8_t(out.id[0]) <= 0x79;
}

// Reads in pieces so that a size claiming more than the data holds never
// asks for more memory than the data gives.
bool readWhole(SoundFontStream& s, uint32_t size, std::vector<uint8_t>& out) {
  constexpr uint32_t kPiece = 1u << 20;
  out.clear();
  try {
    // A size of 2.5 MiB is read as 1, 1 and 0.5 MiB. On a short read `out` keeps the partial data,
    // so callers must not use it after false.
    while (out.size() < size) {
      const uint32_t n = std::min<uint32_t>(kPiece, size - uint32_t(out.size()));
      const size_t at = out.size();
      out.resize(at + n);
      if (s.read(s.data, out.data() + at, n) != int(n)) return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool skipChunk(SoundFontStream& s, uint32_t size) { return s.skip(s.data, size); }

}  // namespace

int SoundFontStream::readMemory(void* data, void* out, unsigned n) {
  Memory& m = *static_cast<Memory*>(data);
  // The inner min stops the subtraction from wrapping if the position is past the end. With size
  // 10 and position 8, asking for 8 gives 2.
  const uint64_t take = std::min<uint64_t>(n, m.size - std::min(m.position, m.size));
  if (take) std::memcpy(out, m.bytes + m.position, take);
  m.position += take;
  return int(take);
}

bool SoundFontStream::skipMemory(void* data, unsigned n) {
  Memory& m = *static_cast<Memory*>(data);
  // Landing exactly on the end is allowed; a skip past it fails and leaves the position where it
  // was.
  if (m.position + n > m.size) return false;
  m.position += n;
  return true;
}

SoundFont* SoundFont::fromMemory(const void* bytes, int size) {
  if (!bytes || size <= 0) return nullptr;
  // Both are locals: load copies what it keeps, so the caller's bytes need not outlive the call.
  SoundFontStream::Memory memory{static_cast<const uint8_t*>(bytes), uint64_t(size), 0};
  SoundFontStream stream{&memory, &SoundFontStream::readMemory, &SoundFontStream::skipMemory};
  return load(stream);
}

SoundFont* SoundFont::load(SoundFontStream& s) {
  Chunk top;
  bool list = false;
  if (!readRiffChunk(s, nullptr, top, list) || !list || !top.is("sfbk")) return nullptr;
  SoundFontTables tables;
  std::vector<uint8_t> sampleChunk;
  bool haveSamples = false, oggWhole = false;
  Chunk child;
  // A false ends the loop for the end of the data and for a malformed chunk alike; the check after
  // the loop decides whether enough was read.
  while (readRiffChunk(s, &top, child, list)) {
    if (list && (child.is("pdta") || child.is("sdta"))) {
      const bool pdta = child.is("pdta");
      Chunk inner;
      bool innerList = false;
      while (readRiffChunk(s, &child, inner, innerList)) {
        std::vector<uint8_t>* table = pdta && !innerList ? tables.find(inner.id) : nullptr;
        const bool sampleKind = !pdta && !innerList && (inner.is("smpl") || inner.is("smpo"));
        // A table that isn't a whole number of records is skipped and stays unmarked, which fails
        // allRead() later. A table met twice is replaced by the later one.
        if (table && inner.size % recordSize(inner.id) == 0) {
          if (!readWhole(s, inner.size, *table)) return nullptr;
          tables.markRead(inner.id);
        } else if (sampleKind && !haveSamples && inner.size >= 2) {
          if (!readWhole(s, inner.size, sampleChunk)) return nullptr;
          haveSamples = true;
          oggWhole = inner.is("smpo");
        } else if (!skipChunk(s, inner.size)) {
          return nullptr;
        }
      }
      // What the inner walk left unread is still counted in child.size, so this lands on the next
      // child.
      if (!skipChunk(s, child.size)) return nullptr;
    } else if (!skipChunk(s, child.size)) {
      return nullptr;
    }
  }
  if (!tables.allRead() || !haveSamples) return nullptr;
  auto data = std::make_shared<SoundFontData>();
  std::vector<SoundFontSampleHeader> headers = tables.sampleHeaders();
  // Conversion rewrites the headers to positions in the float buffer, so it must come before the
  // regions are built from them.
  if (!convertSoundFontSamples(sampleChunk, oggWhole, headers, data->samples)) return nullptr;
  if (!buildSoundFontPresets(tables, headers, data->samples.size(), data->presets)) return nullptr;
  SoundFont* font = new (std::nothrow) SoundFont;
  if (!font) return nullptr;
  font->data = std::move(data);
  font->outputRate = 44100;
  return font;
}

// The copy uses the same samples and presets through the shared pointer and takes over the
// settings, but gets fresh voices: notes sounding on the original don't carry over.
SoundFont* SoundFont::share(SoundFont* font) {
  if (!font) return nullptr;
  SoundFont* copy = new (std::nothrow) SoundFont;
  if (!copy) return nullptr;
  copy->data = font->data;
  copy->outputMode = font->outputMode;
  copy->outputRate = font->outputRate;
  copy->gainDb = font->gainDb;
  copy->maxVoices = font->maxVoices;
  copy->voices.resize(size_t(font->maxVoices));
  return copy;
}

void SoundFont::close(SoundFont* font) { delete font; }
