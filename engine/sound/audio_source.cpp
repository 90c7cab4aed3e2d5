// Opening audio files for previews by their extension, and decoding tracker
// and MIDI music in steps so that a long piece never stalls a frame.
#include "engine/sound/audio_source.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/sound/music/midi_decoder.h"
#include "engine/sound/samples/ogg_decode.h"
#include "engine/sound/samples/sample_utilities.h"
#include "engine/sound/music/soundfont.h"
#include "engine/sound/music/tracker_decoder.h"
#include "engine/sound/samples/wav.h"
#include "support/fnv1a.h"
#include "support/l10n/l10n.h"

namespace klu::sound {

namespace {

// Opens a sound from bytes in memory, choosing the format by the name's extension. WAV and OGG are
// decoded whole inside open; tracker and MIDI files only get a decoder there, and the caller
// repeats decodeMore until it returns false. Decoded audio gathers in samples, whose frame count
// marks the next write position and, against totalFrames, the progress. MIDI also needs
// SoundFonts, fetched through the caller's reader. A failed open leaves a message in error and no
// decoder.
constexpr const char* kGeneralMidiFont = "GeneralUser_GS.sf2";

std::string extensionOf(const std::string& name) {
  // The last dot counts and ASCII capitals are lowered: "a.b.MID" gives "mid". A name without a
  // dot gives an empty extension, which open refuses.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return ext;
}

}  // namespace

SoundFont* loadSoundFontFile(const FileReader& reader, const char* name) {
  std::vector<uint8_t> bytes;
  // An unset reader counts as a missing font. The upper limit keeps the cast to int below in
  // range.
  if (!reader || !reader(name, &bytes) || bytes.empty() || bytes.size() > size_t(INT32_MAX)) return nullptr;
  return SoundFont::fromMemory(bytes.data(), int(bytes.size()));
}

SoundFont* loadInstrumentFont(const FileReader& reader, int key) {
  for (const char* suffix : {"sf3", "sf2"}) {
    char name[40];
    // Key 7 gives "instruments/007.sf3", then the same name with sf2; even the longest int fits
    // the 40 bytes.
    std::snprintf(name, sizeof name, "instruments/%03d.%s", key, suffix);
    if (SoundFont* font = loadSoundFontFile(reader, name)) return font;
  }
  return nullptr;
}

bool soundFileReadable(const std::string& name, const void* bytes, size_t size) {
  const std::string ext = extensionOf(name);
  // MIDI is only parsed here: open would also ask for SoundFonts, and with the empty reader used
  // below it would refuse every MIDI file.
  if (ext == "mid" || ext == "midi") {
    MidiSong song;
    return bytes && size > 0 && readMidiFile(static_cast<const uint8_t*>(bytes), size, song);
  }
  AudioSource source;
  return source.open(name, bytes, size, FileReader());
}

AudioSource::~AudioSource() = default;

// Takes over the descriptive fields only and moves the strings out of the other source. Samples,
// decoder, totalFrames and done are left for the caller to reset, as open does.
void AudioSource::assignHeader(AudioSource& from) {
  kind = from.kind;
  label = std::move(from.label);
  rate = from.rate;
  channels = from.channels;
  duration = from.duration;
  channelCount = from.channelCount;
  usedChannels = from.usedChannels;
  bpm = from.bpm;
  beatsPerBar = from.beatsPerBar;
  error = std::move(from.error);
}

// Returns false so a caller can record the message and leave in one statement. kind and label stay
// as set, so they still tell which format was tried.
bool AudioSource::failWith(const char* english) {
  error = l10n_text(english);
  decoder.reset();
  return false;
}

// Needs a decoder in place, so it runs only after one has been assigned.
void AudioSource::takeDecoderFacts() {
  duration = decoder->duration();
  channelCount = decoder->channelCount();
  bpm = decoder->bpm();
  beatsPerBar = decoder->beatsPerBar();
}

bool AudioSource::openMidi(const void* bytes, size_t size, const FileReader& reader) {
  MidiSong song;
  song.division = 480;
  song.beatsPerBar = 4;
  if (!bytes || size == 0 || !readMidiFile(static_cast<const uint8_t*>(bytes), size, song))
    return failWith("It is not a MIDI file Kelto can read.");
  bool used[16] = {};
  for (const MidiEvent& e : song.events)
    if ((e.status & 0xF0) == 0x90 && e.data2 > 0) used[e.status & 15] = true;
  usedChannels = int(std::count(std::begin(used), std::end(used), true));
  // The general font is tried first; separate instrument files are loaded only when it is missing.
  if (SoundFont* general = loadSoundFontFile(reader, kGeneralMidiFont)) {
    decoder = std::make_unique<KlMidiDecoder>(general, song);
  } else {
    std::map<uint8_t, SoundFont*> instruments;
    for (uint8_t program : song.programsUsed())
      if (SoundFont* font = loadInstrumentFont(reader, program)) instruments[program] = font;
    // The count test keeps a font already stored under the drum key from being loaded again and
    // its pointer replaced.
    if (song.usesDrums() && !instruments.count(kMidiDrumKit))
      if (SoundFont* font = loadInstrumentFont(reader, kMidiDrumKit)) instruments[kMidiDrumKit] = font;
    // One font is enough to go on, so a piece may open with some of its instruments not found.
    if (instruments.empty()) return failWith("It is General MIDI and no SoundFont was found to play it.");
    decoder = std::make_unique<KlMidiDecoder>(std::move(instruments), song);
  }
  takeDecoderFacts();
  // One second is added past the stated duration: 10 seconds give 441000 + 44100 = 485100 frames.
  // The minimum is taken as a double, before the cast, so a huge duration cannot overflow it.
  totalFrames = uint32_t(std::min<double>(double(duration) * 44100.0, double(kDecodeCapFrames44k))) + 44100;
  return true;
}

bool AudioSource::open(const std::string& name, const void* bytes, size_t size, const FileReader& reader) {
  // A default source supplies the header's starting values, so nothing from an earlier file
  // survives when the object is reused.
  AudioSource fresh;
  assignHeader(fresh);
  samples = SampleBuffer{};
  decoder.reset();
  totalFrames = 0;
  // Starts as true so that decodeMore does nothing after a failure or a whole decode; only the
  // decoder branch below clears it.
  done = true;
  const std::string ext = extensionOf(name);
  if (ext == "wav") {
    kind = kSourceWav;
    label = "WAV PCM";
    if (!decodeWav(bytes, size, samples)) return failWith("It is not a WAV file Kelto can read.");
  } else if (ext == "ogg") {
    kind = kSourceOgg;
    label = "OGG Vorbis";
    if (size > size_t(INT32_MAX) || !decodeOgg(bytes, int32_t(size), samples))
      return failWith("It is not an Ogg Vorbis file Kelto can read.");
  } else if (ext == "mod" || ext == "s3m" || ext == "xm" || ext == "it") {
    kind = kSourceTracker;
    label = l10n_text("Tracker");
    // A size too large for int is passed as 0, not as a wrapped number.
    auto tracker = std::make_unique<KlTrackerDecoder>(bytes, size > size_t(INT32_MAX) ? 0 : int(size));
    if (!tracker->loaded) return failWith("It is not a tracker module Kelto can read.");
    decoder = std::move(tracker);
    takeDecoderFacts();
    totalFrames = uint32_t(std::min<double>(double(duration) * 44100.0, double(kDecodeCapFrames44k)));
  } else if (ext == "mid" || ext == "midi") {
    kind = kSourceMidi;
    label = "MIDI";
    if (!openMidi(bytes, size, reader)) return false;
  } else {
    return failWith("Kelto plays WAV, OGG, MOD, XM, IT, S3M and MIDI.");
  }
  if (decoder) {
    samples.sampleRate = 44100;
    samples.channels = 2;
    // Caps the total again, because the second openMidi adds can push it over the limit.
    totalFrames = uint32_t(std::min<uint64_t>(totalFrames, kDecodeCapFrames44k));
    rate = 44100;
    channels = 2;
    done = false;
    return true;
  }
  const size_t frames = samples.frames();
  duration = frames == 0 || samples.sampleRate == 0 ? 0.0f : float(double(frames) / samples.sampleRate);
  rate = samples.sampleRate;
  channels = samples.channels;
  return true;
}

// The call that finishes the piece returns false yet may have added frames, so samples must be
// read after that result too.
bool AudioSource::decodeMore(unsigned frames) {
  if (done || !decoder) return false;
  const size_t decoded = samples.frames();
  const size_t n = std::min<size_t>(frames, totalFrames > decoded ? totalFrames - decoded : 0);
  // Room grows with what is decoded, doubling up to the whole piece and never
  // past it: a piece closed after its first steps never holds the memory of
  // twenty minutes, and one decoded to its end is not over-allocated.
  const size_t needed = (decoded + n) * 2;
  if (needed > samples.samples.capacity())
    samples.samples.reserve(std::min(std::max(needed, samples.samples.capacity() * 2), size_t(totalFrames) * 2));
  // The decoder writes straight into the buffer, so it is enlarged first and then cut to the
  // frames really written; a negative result counts as none.
  samples.samples.resize(needed, 0.0f);
  const int wrote = n ? decoder->read(samples.samples.data() + decoded * 2, int(n)) : 0;
  samples.samples.resize((decoded + size_t(std::max(wrote, 0))) * 2);
  // Decoding ends when the decoder gives nothing more or the total is reached, whichever comes
  // first.
  if (wrote > 0 && samples.frames() < totalFrames) return true;
  done = true;
  decoder.reset();
  // Replaces the decoder's stated duration with the length really decoded, including any of the
  // added second.
  if (kind == kSourceMidi) duration = float(samples.frames()) / 44100.0f;
  return false;
}

float AudioSource::progress() const {
  // Tested first because a WAV or OGG has a totalFrames of 0, and a piece that ended early would
  // otherwise stay below 1.
  if (done) return 1.0f;
  if (totalFrames == 0) return 0.0f;
  return float(samples.frames()) / float(totalFrames);
}

}  // namespace klu::sound
