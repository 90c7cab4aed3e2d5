// Reading Ogg Vorbis music as stereo frames: a mono stream is read as one
// channel and given to both ears.
#include "engine/sound/vorbis_decoder.h"

#include <climits>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

KlVorbisDecoder::KlVorbisDecoder(stb_vorbis* handle) : handle_(handle) {
  if (handle_) streamChannels_ = stb_vorbis_get_info(handle_).channels;
}

KlVorbisDecoder::~KlVorbisDecoder() {
  if (handle_) stb_vorbis_close(handle_);
}

stb_vorbis* KlVorbisDecoder::open(const unsigned char* bytes, size_t size) {
  if (!bytes || size == 0 || size > size_t(INT_MAX)) return nullptr;
  int error = 0;
  return stb_vorbis_open_memory(bytes, int(size), &error, nullptr);
}

int KlVorbisDecoder::read(float* out, int frames) {
  if (!handle_ || frames <= 0) return 0;
  if (streamChannels_ != 1) return stb_vorbis_get_samples_float_interleaved(handle_, 2, out, frames * 2);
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
