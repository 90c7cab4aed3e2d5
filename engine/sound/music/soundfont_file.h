// The record tables of a SoundFont file's "pdta" list as read from the file,
// and the two steps of loading that work on them: converting the samples to
// floats and flattening the presets into regions.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/sound/music/soundfont.h"

struct SoundFontSampleHeader {
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0, sampleRate = 0;
  uint8_t originalPitch = 0;
  int8_t pitchCorrection = 0;
  uint16_t sampleType = 0;
};

// Bytes of a record of the named chunk; 0 for a chunk that is not a table.
uint32_t recordSize(const char* id);

struct SoundFontTables {
  // phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr
  std::vector<uint8_t> chunks[9];
  bool read[9] = {};

  std::vector<uint8_t>* find(const char* id);
  void markRead(const char* id);
  bool allRead() const;
  std::vector<SoundFontSampleHeader> sampleHeaders() const;
};

// The most samples a sample chunk of this size decodes to: all of its 16-bit
// data, or what Ogg Vorbis streams of its size can honestly hold up to a
// ceiling, so that a small file cannot ask for gigabytes.
size_t soundFontSampleCap(size_t chunkBytes);

// Fills `samples` from the "smpl" chunk (16-bit data and, in SoundFont 3
// files, Ogg streams) or the "smpo" chunk (one Ogg stream), moving headers
// to where their samples land. False when a stream can't be opened or
// memory runs out.
bool convertSoundFontSamples(const std::vector<uint8_t>& chunk, bool oggWhole,
                             std::vector<SoundFontSampleHeader>& headers, std::vector<float>& samples);

// False for a "phdr" chunk without records.
bool buildSoundFontPresets(const SoundFontTables& tables, const std::vector<SoundFontSampleHeader>& headers,
                           size_t sampleCount, std::vector<SoundFontPreset>& presets);
