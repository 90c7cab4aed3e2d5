// The music attributes that the entity's playing decoder answers: its
// time, beat, bar, tempo and the rest; and the seeks and tempo changes that
// writing bar, beat and tempo asks of it.
#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "engine/sound/music/music_asset.h"

namespace kelto_script {

namespace {

// The sample rate used when there is no decoder or it reports 0 or less: 88200 frames played then
// read as 2.0 seconds.
constexpr double kDefaultRate = 44100.0;

// Frames per second that frames_to_beat counts in: the game's frame rate.

// The attributes only a decoder can answer.
enum class DecoderAnswer : uint8_t { none, bar, bpm, beat, beats_per_bar, frames_to_beat, phase, tempo, duration };

// Switching on the length first means a name is compared only with candidates of its own length. A
// new attribute has to go under the case for its exact length, or it will never match.
DecoderAnswer decoder_answer(std::string_view name) {
  switch (name.size()) {
    case 3:
      if (name == "bar") return DecoderAnswer::bar;
      if (name == "bpm") return DecoderAnswer::bpm;
      break;
    case 4: if (name == "beat") return DecoderAnswer::beat; break;
    case 5:
      if (name == "phase") return DecoderAnswer::phase;
      if (name == "tempo") return DecoderAnswer::tempo;
      break;
    case 8: if (name == "duration") return DecoderAnswer::duration; break;
    case 13: if (name == "beats_per_bar") return DecoderAnswer::beats_per_bar; break;
    case 14: if (name == "frames_to_beat") return DecoderAnswer::frames_to_beat; break;
    default: break;
  }
  return DecoderAnswer::none;
}

}  // namespace

// Returns false just for names it does not answer. A known name without a decoder still counts as
// answered: it returns true with None and a warning.
bool EngineHost::read_music_attribute(Entity e, const MusicComponent& music, std::string_view name,
                                      Value* out) {
  KlMusicDecoder* decoder = services_ ? services_->music_decoder(e) : nullptr;
  if (name == "time") {
    // The time comes from the component's own frame count, so it can be read without a decoder,
    // which supplies only the rate.
    const int rate = decoder ? decoder->sampleRate() : 0;
    *out = Value::from_float(music.framesPlayed / (rate > 0 ? static_cast<double>(rate) : kDefaultRate));
    return true;
  }
  const DecoderAnswer answer = decoder_answer(name);
  // Tested before the decoder, so that a name which is not a music attribute gives no warning when
  // nothing is playing.
  if (answer == DecoderAnswer::none) return false;
  if (!decoder) {
    warn(std::string("music does not exist or is not playing, so '").append(name) + "' is None");
    *out = Value{};
    return true;
  }
  switch (answer) {
    case DecoderAnswer::bar: *out = Value::from_int(decoder->bar()); break;
    case DecoderAnswer::bpm: *out = Value::from_int(decoder->bpm()); break;
    case DecoderAnswer::beat: *out = Value::from_int(decoder->beat()); break;
    case DecoderAnswer::beats_per_bar: *out = Value::from_int(decoder->beatsPerBar()); break;
    case DecoderAnswer::frames_to_beat: *out = Value::from_int(decoder->framesToBeat(kGameFramesPerSecond)); break;
    case DecoderAnswer::phase: *out = Value::from_float32(decoder->phase()); break;
    case DecoderAnswer::tempo: *out = Value::from_float32(decoder->tempo()); break;
    case DecoderAnswer::duration: *out = Value::from_float32(decoder->duration()); break;
    // Already returned above; the case is here so that the switch names each enumerator.
    case DecoderAnswer::none: return false;
  }
  return true;
}

// Only bar, beat and tempo can be written, and other names return false before the decoder is
// looked up. Without a decoder the value is dropped with a warning, yet the result is true because
// the name was recognised.
bool EngineHost::write_music_attribute(Entity e, std::string_view name, const Value& value) {
  if (name != "bar" && name != "beat" && name != "tempo") return false;
  KlMusicDecoder* decoder = services_ ? services_->music_decoder(e) : nullptr;
  if (!decoder) {
    warn(std::string("music does not exist or is not playing, so '").append(name) + "' was not set");
    return true;
  }
  // The first test left three possible names, so the final else can only be beat.
  if (name == "tempo") decoder->setTempo(number_as_float32(value));
  else if (name == "bar") decoder->seekBar(clamped_int32(value, 0));
  else decoder->seekBeat(clamped_int32(value, 0));
  return true;
}

}  // namespace kelto_script
