// The decoders of the World's music tracks, one per entity: opened from a
// cached music file (Ogg Vorbis, MIDI through the General MIDI SoundFont or
// the project's instruments, tracker modules), found by the mixer and the
// engine host, closed and deleted with the track.
#include <cstdio>
#include <map>

#include "engine/core/engine.h"
#include "engine/sound/music/midi_decoder.h"
#include "engine/sound/music/resampled_decoder.h"
#include "engine/sound/music/soundfont.h"
#include "engine/sound/music/tracker_decoder.h"
#include "engine/sound/music/vorbis_decoder.h"
#include "support/core_output.h"

namespace {

constexpr const char* kGeneralMidiFile = "GeneralUser_GS.sf2";

// The loaded SoundFont of a file the platform has; null when it is missing,
// empty or does not load. `found` says whether there were bytes.
SoundFont* loadPlatformFont(EnginePlatform* platform, const std::string& path, bool* found = nullptr) {
  // Stays null when the file is absent, too large for the int size that the loader takes, or not
  // loadable. Only the `found` flag tells absent bytes from bad ones.
  SoundFont* font = nullptr;
  const bool read = platform && platform->hasFile(path) &&
                    withPlatformFile(platform, path, [&](const char* bytes, size_t size) {
                      if (size <= size_t(INT32_MAX)) font = SoundFont::fromMemory(bytes, int(size));
                    });
  if (found) *found = read;
  return font;
}

}  // namespace

SoundFont* Engine::generalMidiSoundFont() {
  // A failed load is remembered through the flag, so later songs do not read the file again. The
  // font stays with the engine; callers take a share of it for a decoder.
  if (!generalMidi && !generalMidiTried) generalMidi = loadPlatformFont(platform, kGeneralMidiFile);
  generalMidiTried = true;
  return generalMidi;
}

SoundFont* Engine::instrumentSoundFont(unsigned program) {
  // A program that failed once is not looked up again while it is in this set.
  if (instrumentsFailed.count(program)) return nullptr;
  char name[32];
  // Three digits with leading zeros: program 5 is looked for as "instruments/005.sf3".
  std::snprintf(name, sizeof name, "instruments/%03u%s", program, ".sf3");
  bool found = false;
  SoundFont* font = loadPlatformFont(platform, name, &found);
  // The second extension is tried only when the first file gave no bytes. A first file that is
  // present but does not load marks the program as failed instead.
  if (!found) {
    std::snprintf(name, sizeof name, "instruments/%03u%s", program, ".sf2");
    font = loadPlatformFont(platform, name);
  }
  if (!font) instrumentsFailed.insert(program);
  return font;
}

// Each branch ends with a decoder, with a reason for the log, or with neither. Only the first
// stores anything; the others return a result that was not opened, and the track is silent.
MusicOpenResult Engine::openMusic(Entity entity, const MusicAsset* asset) {
  if (!asset || asset->bytes.empty()) return {};
  std::unique_ptr<KlMusicDecoder> decoder;
  const char* reason = nullptr;
  const uint8_t* bytes = asset->bytes.data();
  const size_t size = asset->bytes.size();
  if (asset->kind == kMusicTracker) {
    // The decoder takes an int size, so a larger file is passed as size 0 instead of a wrapped
    // number.
    auto tracker = std::make_unique<KlTrackerDecoder>(bytes, size > size_t(INT32_MAX) ? 0 : int(size));
    if (tracker->loaded)
      decoder = std::move(tracker);
    else
      reason = "it is not a tracker module Kelto can read";
  } else if (asset->kind == kMusicMidi) {
    MidiSong song;
    song.division = 480;
    song.beatsPerBar = 4;
    if (!readMidiFile(bytes, size, song)) {
      reason = "it is not a MIDI file Kelto can read";
    } else if (SoundFont* general = generalMidiSoundFont()) {
      // Without a share no decoder is built, and nothing is said.
      if (SoundFont* share = SoundFont::share(general)) decoder = std::make_unique<KlMidiDecoder>(share, song);
    } else {
      std::map<uint8_t, SoundFont*> instruments;
      // Programs without a file are left out, and the song still plays with those that were found.
      // The map is moved into the decoder, whose destructor closes these fonts.
      for (uint8_t program : song.programsUsed())
        if (SoundFont* font = instrumentSoundFont(program)) instruments[program] = font;
      // Drums are chosen by channel and not by a program number, so their kit is looked up
      // separately.
      if (song.usesDrums() && !instruments.count(kMidiDrumKit))
        if (SoundFont* font = instrumentSoundFont(kMidiDrumKit)) instruments[kMidiDrumKit] = font;
      if (instruments.empty())
        reason =
            "it is General MIDI and no SoundFont was found to play it (an export from Kelto carries the "
            "instruments it uses)";
      else
        decoder = std::make_unique<KlMidiDecoder>(std::move(instruments), song);
    }
  } else if (asset->kind == kMusicVorbis) {
    auto vorbis = std::make_unique<KlVorbisDecoder>(bytes, size);
    if (vorbis->ok())
      decoder = std::move(vorbis);
    else
      reason = "it is not an Ogg Vorbis file Kelto can read";
  } else {
    return {};
  }
  if (decoder) {
    // The mixer reads every decoder at one rate, so the decoder is wrapped to deliver it. Opening
    // a second track for an entity replaces its earlier decoder, and pointers from findMusic to
    // that one become invalid.
    decoders[entity.bits()] = atRate(std::move(decoder), kMixerRate);
    MusicOpenResult opened;
    opened.opened = true;
    opened.music = MusicComponent{uint32_t(asset->nameId), 0, 0, 0, 0, 1.0f, 0.0f};
    return opened;
  }
  // The reason goes both to the core output and to the world's log, where it is tied to the
  // entity. The caller sees only that nothing was opened.
  if (reason) {
    const std::string line = "Music '" + nameText(asset->nameId) + "' plays silence: " + reason;
    klu::writeCoreOutput(line + "\n");
    world.log(kLogEngine, line, entity.bits());
  }
  return {};
}

KlMusicDecoder* Engine::findMusic(Entity entity) {
  // The map keeps ownership; the pointer holds until the entity's track is closed or opened again.
  auto found = decoders.find(entity.bits());
  return found == decoders.end() ? nullptr : found->second.get();
}

// True only if there was a decoder to delete, so closing twice gives false the second time.
bool Engine::closeMusic(Entity entity) { return decoders.erase(entity.bits()) == 1; }
