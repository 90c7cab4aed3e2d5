// Whole-stream Ogg Vorbis decoding for SoundFont 3 samples and for previews
// and imports of Ogg files.
#include "engine/sound/samples/ogg_decode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

constexpr size_t kMebiFloats = 1048576;


// The second packet of the first logical stream, reassembled from its pages;
// one that the bytes cut short is what they hold of it, since stb_vorbis
// reads such a packet as far as the bytes go.
std::vector<uint8_t> secondPacket(const uint8_t* bytes, uint64_t size) {
  std::vector<uint8_t> packet;
  int packetIndex = 0;
  uint64_t at = 0;
  while (at + 27 <= size && std::memcmp(bytes + at, "OggS", 4) == 0) {
    const uint64_t segments = bytes[at + 26];
    if (at + 27 + segments > size) break;
    uint64_t data = at + 27 + segments;
    for (uint64_t s = 0; s < segments; ++s) {
      const uint64_t length = bytes[at + 27 + s];
      if (data + length > size) {
        if (packetIndex == 1) packet.insert(packet.end(), bytes + data, bytes + size);
        return packet;
      }
      if (packetIndex == 1) packet.insert(packet.end(), bytes + data, bytes + data + length);
      data += length;
      if (length < 255 && packetIndex++ == 1) return packet;
    }
    at = data;
  }
  return packet;
}

}  // namespace

stb_vorbis* openVorbis(const uint8_t* bytes, uint64_t size, VorbisMemory& memory) {
  if (!bytes || size == 0 || size > uint64_t(INT_MAX) || !oggCommentsFit(bytes, size)) return nullptr;
  if (!memory) memory.reset(new (std::nothrow) char[kVorbisMemoryBytes]);
  if (!memory) return nullptr;
  const stb_vorbis_alloc alloc{memory.get(), int(kVorbisMemoryBytes)};
  int error = 0;
  stb_vorbis* stream = stb_vorbis_open_memory(bytes, int(size), &error, &alloc);
  // A rate past what an int holds would read as negative to every caller.
  if (stream && stb_vorbis_get_info(stream).sample_rate > unsigned(INT_MAX)) {
    stb_vorbis_close(stream);
    return nullptr;
  }
  return stream;
}

uint64_t oggLastGranule(const uint8_t* bytes, uint64_t size) {
  // A page header is 27 bytes and a page at most 65,307: the last one starts in the stream's last 64 KiB.
  constexpr uint64_t kPageHeader = 27, kLongestPage = 65307;
  if (size < kPageHeader) return 0;
  const uint64_t lowest = size > kLongestPage ? size - kLongestPage : 0;
  for (uint64_t at = size - kPageHeader + 1; at-- > lowest;) {
    const uint8_t* p = bytes + at;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) continue;
    uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = granule << 8 | p[6 + i];
    // -1: no packet ends on the page.
    return granule == UINT64_MAX ? 0 : granule;
  }
  return 0;
}

bool oggCommentsFit(const uint8_t* bytes, uint64_t size) {
  const std::vector<uint8_t> p = secondPacket(bytes, size);
  // Not a comment header where one belongs: stb_vorbis refuses the stream itself.
  if (p.size() < 7 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0) return true;
  uint64_t at = 7;
  auto read32 = [&](uint64_t& out) {
    if (p.size() - at < 4) return false;
    out = uint64_t(p[at]) | uint64_t(p[at + 1]) << 8 | uint64_t(p[at + 2]) << 16 | uint64_t(p[at + 3]) << 24;
    at += 4;
    return true;
  };
  uint64_t vendor, count;
  if (!read32(vendor) || vendor > p.size() - at) return false;
  at += vendor;
  if (!read32(count) || count > (p.size() - at) / 4) return false;
  for (uint64_t c = 0; c < count; ++c) {
    uint64_t length;
    if (!read32(length) || length > p.size() - at) return false;
    at += length;
  }
  return true;
}

size_t nextDecodeStep(size_t current, size_t firstStep) {
  if (current == 0) return firstStep;
  return current + std::min(current, kMebiFloats);
}

bool growDecodeBuffer(std::vector<float>& out, size_t wanted, size_t firstStep) {
  if (wanted <= out.size()) return true;
  size_t next = out.empty() ? firstStep : out.size();
  while (next < wanted) next = nextDecodeStep(next, firstStep);
  // Room reserved ahead is taken before the buffer moves.
  if (wanted <= out.capacity()) next = std::min(next, out.capacity());
  try {
    out.resize(next);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool decodeOggMono(const uint8_t* bytes, uint64_t size, std::vector<float>& out, size_t& used, size_t firstStep,
                   size_t capFloats, VorbisMemory& memory) {
  stb_vorbis* stream = openVorbis(bytes, size, memory);
  if (!stream) return false;
  bool ok = true;
  for (;;) {
    int channels = 0;
    float** frame = nullptr;
    const int n = stb_vorbis_get_frame_float(stream, &channels, &frame);
    if (n <= 0 || channels <= 0) break;
    const size_t take = std::min(size_t(n), capFloats > used ? capFloats - used : 0);
    if (take == 0) break;
    if (!growDecodeBuffer(out, used + take, firstStep)) {
      ok = false;
      break;
    }
    std::copy(frame[0], frame[0] + take, out.begin() + std::ptrdiff_t(used));
    used += take;
    if (take < size_t(n)) break;
  }
  stb_vorbis_close(stream);
  return ok;
}

bool decodeOggWhole(const uint8_t* bytes, uint64_t size, klu::sound::SampleBuffer& out) {
  VorbisMemory memory;
  stb_vorbis* stream = openVorbis(bytes, size, memory);
  if (!stream) return false;
  const stb_vorbis_info info = stb_vorbis_get_info(stream);
  const int channels = info.channels;
  std::vector<float> samples;
  bool ok = channels > 0 && channels <= 0xFFFF && info.sample_rate > 0;
  if (ok) {
    const uint64_t capFrames = uint64_t(info.sample_rate) * kDecodeCapSeconds;
    std::vector<short> block(size_t(4096) * size_t(channels));
    uint64_t frames = 0;
    while (frames < capFrames) {
      const int n = stb_vorbis_get_samples_short_interleaved(stream, channels, block.data(), int(block.size()));
      if (n <= 0) break;
      const uint64_t take = std::min<uint64_t>(uint64_t(n), capFrames - frames);
      for (uint64_t i = 0; i < take * uint64_t(channels); ++i) samples.push_back(float(block[i]) * (1.0f / 32768.0f));
      frames += take;
    }
    ok = frames > 0;
  }
  stb_vorbis_close(stream);
  if (!ok) return false;
  out.samples = std::move(samples);
  out.sampleRate = int32_t(info.sample_rate);
  out.channels = uint16_t(channels);
  return true;
}
