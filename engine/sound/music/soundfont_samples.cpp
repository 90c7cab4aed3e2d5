// A SoundFont's record tables and its samples: 16-bit data converted to
// floats (in place while nothing was decoded), SoundFont 3's Ogg streams
// decoded and appended, and the headers moved to where their samples land.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/sound/samples/byte_reader.h"
#include "engine/sound/samples/ogg_decode.h"
#include "engine/sound/music/soundfont_file.h"

namespace {

constexpr const char* kTableNames[9] = {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"};
constexpr uint32_t kRecordSizes[9] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
constexpr size_t kMebi = 1048576;
// Ogg Vorbis at its lowest rates holds about 12 samples a byte; a chunk
// that decodes to more is not honest, and past it decoding stops.
constexpr uint64_t kOggSamplesPerByte = 32;
// The most samples one bank may decode to, 1 GiB of floats.
constexpr uint64_t kSampleCeiling = uint64_t(256) << 20;

int tableIndex(const char* id) {
  for (int i = 0; i < 9; ++i)
    if (std::memcmp(id, kTableNames[i], 4) == 0) return i;
  return -1;
}

void convert16(const std::vector<uint8_t>& chunk, uint64_t from, uint64_t to, float* out) {
  for (uint64_t i = from; i < to; ++i) *out++ = float(int16_t(le16(chunk.data() + 2 * i))) / 32767.0f;
}

// Whether the header's samples are an Ogg stream in the chunk.
bool oggSpan(const SoundFontSampleHeader& header, const std::vector<uint8_t>& chunk) {
  const uint64_t start = header.start, end = header.end;
  return end > start && end - start >= 4 && end <= chunk.size() && std::memcmp(chunk.data() + start, "OggS", 4) == 0;
}

// The floats the samples come to, as their streams' last pages tell it,
// reckoned before any is decoded, so that the buffer is had once at its
// size rather than grown and copied; an estimate, as those pages may not
// tell the truth.
uint64_t expectedFloats(const std::vector<uint8_t>& chunk, bool oggWhole,
                        const std::vector<SoundFontSampleHeader>& headers, uint64_t cap) {
  if (oggWhole) return std::min<uint64_t>(oggLastGranule(chunk.data(), chunk.size()), cap);
  const uint64_t chunkSamples = chunk.size() / 2;
  uint64_t used = 0;
  bool decoded = false;
  for (size_t h = 0; h < headers.size() && used < cap; ++h) {
    const SoundFontSampleHeader& header = headers[h];
    if (header.sampleType & 0x30) {
      if (oggSpan(header, chunk)) {
        used += oggLastGranule(chunk.data() + header.start, header.end - header.start);
        decoded = true;
      }
      continue;
    }
    uint64_t spanEnd = std::max<uint64_t>(header.end, header.loopEnd);
    if (h + 1 == headers.size() || spanEnd > chunkSamples) spanEnd = chunkSamples;
    const uint64_t spanStart = decoded ? header.start : used;
    if (spanEnd > spanStart) used += spanEnd - spanStart;
  }
  return std::min(used, cap);
}

// The buffer cut to the floats used. Its room is given back only when much
// is left: that copies the samples, which a buffer had at its size never needs.
void trimSamples(std::vector<float>& samples, size_t used) {
  samples.resize(used);
  if (samples.capacity() - used > used / 16) samples.shrink_to_fit();
}

}  // namespace

size_t soundFontSampleCap(size_t chunkBytes) {
  const uint64_t ogg = std::min<uint64_t>(uint64_t(chunkBytes) * kOggSamplesPerByte, kSampleCeiling);
  return size_t(std::max<uint64_t>(uint64_t(chunkBytes) / 2, ogg));
}

uint32_t recordSize(const char* id) {
  const int i = tableIndex(id);
  return i < 0 ? 0 : kRecordSizes[i];
}

std::vector<uint8_t>* SoundFontTables::find(const char* id) {
  const int i = tableIndex(id);
  return i < 0 ? nullptr : &chunks[i];
}

void SoundFontTables::markRead(const char* id) {
  if (const int i = tableIndex(id); i >= 0) read[i] = true;
}

bool SoundFontTables::allRead() const { return std::all_of(std::begin(read), std::end(read), [](bool r) { return r; }); }

std::vector<SoundFontSampleHeader> SoundFontTables::sampleHeaders() const {
  const std::vector<uint8_t>& t = chunks[8];
  std::vector<SoundFontSampleHeader> headers(t.size() / 46);
  for (size_t i = 0; i < headers.size(); ++i) {
    const uint8_t* p = t.data() + i * 46 + 20;
    SoundFontSampleHeader& h = headers[i];
    h.start = le32(p);
    h.end = le32(p + 4);
    h.loopStart = le32(p + 8);
    h.loopEnd = le32(p + 12);
    h.sampleRate = le32(p + 16);
    h.originalPitch = p[20];
    h.pitchCorrection = int8_t(p[21]);
    h.sampleType = uint16_t(le16(p + 24));
  }
  return headers;
}

bool convertSoundFontSamples(const std::vector<uint8_t>& chunk, bool oggWhole,
                             std::vector<SoundFontSampleHeader>& headers, std::vector<float>& samples) {
  samples.clear();
  size_t used = 0;
  const size_t cap = soundFontSampleCap(chunk.size());
  try {
    // Streams may decode to a few samples past their last granule: a little room more.
    const uint64_t expected = expectedFloats(chunk, oggWhole, headers, cap);
    samples.reserve(size_t(std::min<uint64_t>(expected + expected / 256 + 65536, cap)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  VorbisMemory memory;
  if (oggWhole) {
    if (!decodeOggMono(chunk.data(), chunk.size(), samples, used, 65536, cap, memory)) return false;
    trimSamples(samples, used);
    return true;
  }
  const uint64_t chunkSamples = chunk.size() / 2;
  const size_t firstStep = chunk.size() <= kMebi ? 65536 : chunk.size() / kMebi * kMebi;
  bool decoded = false;
  for (size_t h = 0; h < headers.size(); ++h) {
    SoundFontSampleHeader& header = headers[h];
    if (header.sampleType & 0x30) {
      if (oggSpan(header, chunk)) {
        const size_t before = used;
        if (!decodeOggMono(chunk.data() + header.start, header.end - header.start, samples, used, firstStep, cap,
                           memory))
          return false;
        header.start = uint32_t(before);
        header.end = uint32_t(used);
        header.loopStart += header.start;
        header.loopEnd += header.start;
        decoded = true;
      } else {
        header.start = header.end = header.loopStart = header.loopEnd = 0;
      }
      continue;
    }
    uint64_t spanEnd = std::max(header.end, header.loopEnd);
    if (h + 1 == headers.size() || spanEnd > chunkSamples) spanEnd = chunkSamples;
    const uint64_t spanStart = decoded ? header.start : used;
    if (spanEnd <= spanStart) continue;
    const uint64_t count = std::min<uint64_t>(spanEnd - spanStart, cap - std::min(used, cap));
    if (count == 0) continue;
    if (!growDecodeBuffer(samples, used + count, firstStep)) return false;
    convert16(chunk, spanStart, spanStart + count, samples.data() + used);
    if (decoded) {
      const int64_t shift = int64_t(used) - int64_t(header.start);
      header.start = uint32_t(used);
      header.end = uint32_t(int64_t(header.end) + shift);
      header.loopStart = uint32_t(int64_t(header.loopStart) + shift);
      header.loopEnd = uint32_t(int64_t(header.loopEnd) + shift);
    }
    used += count;
  }
  trimSamples(samples, used);
  return true;
}
