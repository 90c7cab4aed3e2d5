// Music as the Engine holds it: a project's music file kept for the run, the
// abstract decoder the mixer pulls frames from, and the record that opening
// a track for an entity gives back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sound/music/music_decoder.h"
#include "engine/world/components.h"

constexpr uint8_t kMusicNone = 0;
constexpr uint8_t kMusicVorbis = 1;
constexpr uint8_t kMusicMidi = 2;
constexpr uint8_t kMusicTracker = 3;

struct MusicSuffix {
  std::string_view suffix;
  uint8_t kind;
};

// Tried in this order; the first file the project has wins.
constexpr std::array<MusicSuffix, 7> kMusicSuffixes = {{
    {".ogg", kMusicVorbis},
    {".mid", kMusicMidi},
    {".midi", kMusicMidi},
    {".xm", kMusicTracker},
    {".mod", kMusicTracker},
    {".it", kMusicTracker},
    {".s3m", kMusicTracker},
}};

struct MusicAsset {
  uint64_t nameId = 0;
  std::vector<uint8_t> bytes;
  uint8_t kind = kMusicNone;
};

// What opening a track gives: the music record to store for the entity
// (music id, frames played 0, flags clear, volume 1, pan 0), or all zero and
// `opened` false when no decoder could be made.
struct MusicOpenResult {
  bool opened = false;
  MusicComponent music{0, 0, 0, 0, 0, 0.0f, 0.0f};
};
