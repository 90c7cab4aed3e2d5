// The decoders of the World's music tracks, one per entity: opened from a
// cached music file, found by the mixer and the engine host, closed and
// deleted with the track.
#include "engine/core/engine.h"

MusicOpenResult Engine::openMusic(Entity, const MusicAsset*) {
  // The Ogg Vorbis, MIDI and tracker decoders live in the music library,
  // which the engine does not link: no decoder can be made, so the track
  // stays silent and the caller learns it from `opened`.
  return MusicOpenResult{};
}

KlMusicDecoder* Engine::findMusic(Entity entity) {
  auto found = decoders.find(entity.bits());
  return found == decoders.end() ? nullptr : found->second.get();
}

bool Engine::closeMusic(Entity entity) { return decoders.erase(entity.bits()) == 1; }
