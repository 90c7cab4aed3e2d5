// Byte builders for the sound tests: WAV files, Standard MIDI Files, small
// SoundFont 2 files and a ProTracker module, written field by field after
// the formats' public descriptions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

// The basic writers that the file builders below are put together from. Each returns a string of
// raw bytes that may contain zeros, so pieces are joined with + and never pass through C strings.
// Only the low 16 bits count here: 0x8000 becomes 00 80. RIFF-based files use the little-endian
// pair, MIDI and ProTracker files the big-endian one.
inline std::string le16(uint32_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }
inline std::string le32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }
inline std::string be16(uint32_t v) { return {char(v >> 8 & 0xFF), char(v & 0xFF)}; }
inline std::string be32(uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A RIFF chunk with its pad byte.
inline std::string chunk(const std::string& id, const std::string& body) {
  // The size field leaves out the pad byte: a body of "abc" is stored with size 3 but takes 12
  // bytes in all.
  std::string c = id + le32(uint32_t(body.size())) + body;
  if (body.size() & 1) c += '\0';
  return c;
}
inline std::string list(const std::string& type, const std::string& body) { return chunk("LIST", type + body); }

// --- WAV ---------------------------------------------------------------------
inline std::string fmt(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits) {
  return chunk("fmt ", le16(tag) + le16(channels) + le32(rate) + le32(rate * channels * bits / 8) +
                           le16(channels * bits / 8) + le16(bits));
}
// The 4 counts the "WAVE" id. Chunks are taken as they stand, so a test can pass a damaged one.
inline std::string wav(const std::string& chunks) { return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }
inline std::string wav16(uint32_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  std::string data;
  for (int16_t s : samples) data += le16(uint16_t(s));
  return wav(fmt(1, channels, rate, 16) + chunk("data", data));
}

// --- MIDI --------------------------------------------------------------------
inline std::string varLen(uint32_t v) {
  // Seven bits a byte, highest group first, with the top bit set on all but the last: 200 becomes
  // 81 48. Zero still gives one byte.
  std::string out(1, char(v & 0x7F));
  while (v >>= 7) out.insert(out.begin(), char(0x80 | (v & 0x7F)));
  return out;
}
// One event: delta time, then the bytes as they stand.
inline std::string ev(uint32_t delta, std::initializer_list<int> bytes) {
  std::string out = varLen(delta);
  for (int b : bytes) out += char(b);
  return out;
}
// The tempo takes three bytes, so bits above 24 are dropped: 500000 becomes 07 A1 20.
inline std::string tempo(uint32_t delta, uint32_t microseconds) {
  return ev(delta, {0xFF, 0x51, 3, int(microseconds >> 16 & 0xFF), int(microseconds >> 8 & 0xFF),
                    int(microseconds & 0xFF)});
}
inline std::string endOfTrack(uint32_t delta = 0) { return ev(delta, {0xFF, 0x2F, 0}); }
// Adds no end-of-track event; the caller includes endOfTrack() in `events`.
inline std::string track(const std::string& events) { return "MTrk" + be32(uint32_t(events.size())) + events; }
// `declared` sets the header's track count apart from the number of tracks written; a negative
// value uses the real count.
inline std::string smf(uint16_t format, uint16_t division, const std::vector<std::string>& tracks,
                       int declared = -1) {
  std::string out = "MThd" + be32(6) + be16(format) + be16(declared < 0 ? uint16_t(tracks.size()) : uint16_t(declared)) +
                    be16(division);
  for (const std::string& t : tracks) out += track(t);
  return out;
}

// --- SoundFont 2 ----------------------------------------------------------------
struct SfGen {
  uint16_t number;
  int16_t amount;
};
// Packs a key or velocity range into one amount, low bound in the low byte: 0 to 127 becomes
// 0x7F00.
inline SfGen range(uint16_t number, uint8_t lo, uint8_t hi) { return {number, int16_t(uint16_t(lo | hi << 8))}; }

struct SfZone {
  std::vector<SfGen> gens;  // the terminal generator (41 or 53) last, or none for a global zone
};
struct SfPreset {
  std::string name;
  uint16_t preset = 0, bank = 0;
  std::vector<SfZone> zones;
};
struct SfInstrument {
  std::string name;
  std::vector<SfZone> zones;
};
// Positions count 16-bit values from the start of the "smpl" data, not bytes, and `end` is one
// past the last value. simpleFont fills these fields by position, so their order matters.
struct SfSample {
  std::string name;
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, rate = 44100;
  uint8_t pitch = 60;
  int8_t correction = 0;
  uint16_t type = 1;
};

// Cuts or zero-fills to exactly 20 bytes, because the records around it have fixed sizes. A name
// of 20 or more characters gets no terminating zero.
inline std::string name20(const std::string& n) {
  std::string out = n.substr(0, 20);
  out.resize(20, '\0');
  return out;
}

// Records refer to each other by index: generator 41 names an instrument and 53 a sample, by
// position in these vectors. bytes() writes the numbers as given and checks none of them.
struct SoundFontFile {
  std::vector<SfPreset> presets;
  std::vector<SfInstrument> instruments;
  std::vector<SfSample> samples;
  std::string sampleData;  // the "smpl" chunk's body
  bool withInfo = true;

  void addSamples(const std::vector<int16_t>& values) {
    for (int16_t v : values) sampleData += le16(uint16_t(v));
  }

  std::string bytes() const {
    std::string phdr, pbag, pgen, inst, ibag, igen, shdr;
    // A bag record holds the index of its zone's first generator, so it must be written before
    // those generators are counted. A zone ends where the next bag begins.
    auto zones = [](const std::vector<SfZone>& zs, std::string& bag, std::string& gen, uint32_t& bags, uint32_t& gens) {
      for (const SfZone& z : zs) {
        bag += le16(gens) + le16(0);
        ++bags;
        for (const SfGen& g : z.gens) {
          gen += le16(g.number) + le16(uint16_t(g.amount));
          ++gens;
        }
      }
    };
    // The counters run on across all presets or instruments, since the indices point into lists
    // shared by the whole file.
    uint32_t pbags = 0, pgens = 0, ibags = 0, igens = 0;
    for (const SfPreset& p : presets) {
      // Stores the first bag index before zones() moves it on. Two presets of one zone each get 0
      // and 1, and the closing "EOP" record gets 2, which marks where the second one ends.
      phdr += name20(p.name) + le16(p.preset) + le16(p.bank) + le16(pbags) + le32(0) + le32(0) + le32(0);
      zones(p.zones, pbag, pgen, pbags, pgens);
    }
    phdr += name20("EOP") + le16(0) + le16(0) + le16(pbags) + le32(0) + le32(0) + le32(0);
    pbag += le16(pgens) + le16(0);
    pgen += le32(0);
    for (const SfInstrument& i : instruments) {
      inst += name20(i.name) + le16(ibags);
      zones(i.zones, ibag, igen, ibags, igens);
    }
    inst += name20("EOI") + le16(ibags);
    ibag += le16(igens) + le16(0);
    igen += le32(0);
    for (const SfSample& s : samples)
      shdr += name20(s.name) + le32(s.start) + le32(s.end) + le32(s.loopStart) + le32(s.loopEnd) + le32(s.rate) +
              char(s.pitch) + char(s.correction) + le16(0) + le16(s.type);
    // 20 + 26 bytes make the closing record as long as the 46-byte sample records before it.
    shdr += name20("EOS") + std::string(26, '\0');
    const std::string pdta = chunk("phdr", phdr) + chunk("pbag", pbag) + chunk("pmod", std::string(10, '\0')) +
                             chunk("pgen", pgen) + chunk("inst", inst) + chunk("ibag", ibag) +
                             chunk("imod", std::string(10, '\0')) + chunk("igen", igen) + chunk("shdr", shdr);
    std::string body = "sfbk";
    if (withInfo) body += list("INFO", chunk("ifil", le16(2) + le16(1)) + chunk("INAM", std::string("Test\0\0", 6)));
    body += list("sdta", chunk("smpl", sampleData)) + list("pdta", pdta);
    return "RIFF" + le32(uint32_t(body.size())) + body;
  }
};

// One preset of one instrument of one looping sample of `length` values.
inline SoundFontFile simpleFont(size_t length = 2000, int16_t value = 16000, uint16_t preset = 0, uint16_t bank = 0) {
  SoundFontFile f;
  std::vector<int16_t> data(length, value);
  f.addSamples(data);
  // The format asks for at least 46 zero values after each sample; they lie outside the sample's
  // `end`.
  f.addSamples(std::vector<int16_t>(46, 0));
  // The loop runs from 10 to `length` - 10, so `length` must be above 20.
  f.samples.push_back({"tone", 0, uint32_t(length), 10, uint32_t(length - 10), 44100, 60, 0, 1});
  // Generator 54 with amount 1 turns looping on; 53 picks sample 0 and has to stand last in its
  // zone.
  f.instruments.push_back({"inst", {SfZone{{{54, 1}, {53, 0}}}}});
  f.presets.push_back({"Tone", preset, bank, {SfZone{{{41, 0}}}}});
  return f;
}

// --- ProTracker module -------------------------------------------------------
struct ModNote {
  int row, channel;
  uint16_t period;  // 0: no note
  uint8_t sample;
  uint8_t effect, parameter;
};

// A 4-channel "M.K." module with one sample and the given patterns and order list.
inline std::string modFile(const std::vector<std::vector<ModNote>>& patterns, const std::vector<uint8_t>& orders) {
  std::string out = name20("kelto test");
  const uint16_t sampleWords = 32;
  // The format has 31 sample headers of 30 bytes each, used or not. Lengths and loop points are in
  // 16-bit words, so 32 words are the 64 bytes written at the end.
  for (int s = 0; s < 31; ++s) {
    std::string header = name20(s == 0 ? "square" : "");
    header.resize(22, '\0');
    if (s == 0)
      header += be16(sampleWords) + char(0) + char(64) + be16(0) + be16(sampleWords);
    else
      header += be16(0) + char(0) + char(0) + be16(0) + be16(1);
    out += header;
  }
  out += char(orders.size());
  out += char(127);
  std::string table(128, '\0');
  for (size_t i = 0; i < orders.size(); ++i) table[i] = char(orders[i]);
  out += table + "M.K.";
  for (const auto& notes : patterns) {
    std::string pattern(64 * 4 * 4, '\0');
    for (const ModNote& n : notes) {
      // Four bytes a cell, four cells a row: row 2, channel 1 starts at byte 36. The sample number
      // is split around the period: sample 17, period 428 and effect 12 give 11 AC 1C, then the
      // parameter.
      const size_t at = size_t(n.row * 4 + n.channel) * 4;
      pattern[at] = char((n.sample & 0xF0) | (n.period >> 8 & 0x0F));
      pattern[at + 1] = char(n.period & 0xFF);
      pattern[at + 2] = char((n.sample & 0x0F) << 4 | (n.effect & 0x0F));
      pattern[at + 3] = char(n.parameter);
    }
    out += pattern;
  }
  for (int i = 0; i < sampleWords * 2; ++i) out += char(i % 16 < 8 ? 100 : -100);
  return out;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readFileBytes(const std::string& path) {
  std::string bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

}  // namespace fixtures
