// Reading Ogg Vorbis music as stereo frames: a mono stream is read as one
// channel and given to both ears.
#include "engine/sound/music/vorbis_decoder.h"

#include "engine/sound/samples/ogg_decode.h"

#include <climits>
#include <cmath>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

KlVorbisDecoder::KlVorbisDecoder(stb_vorbis* handle) : handle_(handle) {
  if (handle_) streamChannels_ = stb_vorbis_get_info(handle_).channels;
}

KlVorbisDecoder::~KlVorbisDecoder() {
  if (handle_) stb_vorbis_close(handle_);
}

KlVorbisDecoder::KlVorbisDecoder(const unsigned char* bytes, size_t size) {
  handle_ = openVorbis(bytes, size, memory_);
  if (handle_) streamChannels_ = stb_vorbis_get_info(handle_).channels;
}

int KlVorbisDecoder::read(float* out, int frames) {
  if (!handle_ || frames <= 0) return 0;
  const int got = streamChannels_ == 1 ? readMono(out, frames)
                                       : stb_vorbis_get_samples_float_interleaved(handle_, 2, out, frames * 2);
  // A damaged stream can decode to NaN or infinity, which would poison the whole mix.
  for (int i = 0; i < 2 * got; ++i)
    if (!std::isfinite(out[i])) out[i] = 0;
  return got;
}

int KlVorbisDecoder::readMono(float* out, int frames) {
  // The mono frames go into the second half of the block, then spread out
  // from the front so that no frame is overwritten before it is copied.
  float* mono = out + frames;
  const int got = stb_vorbis_get_samples_float_interleaved(handle_, 1, mono, frames);
  for (int i = 0; i < got; ++i) {
    const float s = mono[i];
    out[2 * i] = s;
    out[2 * i + 1] = s;
  }
  return got;
}

void KlVorbisDecoder::rewind() {
  if (handle_) stb_vorbis_seek_start(handle_);
}

int KlVorbisDecoder::sampleRate() { return handle_ ? int(stb_vorbis_get_info(handle_).sample_rate) : 44100; }

float KlVorbisDecoder::duration() { return handle_ ? stb_vorbis_stream_length_in_seconds(handle_) : 0.0f; }
