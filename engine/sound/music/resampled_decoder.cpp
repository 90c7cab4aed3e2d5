// Linear resampling of a music stream, pulled from the wrapped decoder in
// blocks as the output asks for frames.
#include "engine/sound/music/resampled_decoder.h"

namespace {

constexpr int kBlockFrames = 1024;

}  // namespace

KlResampledDecoder::KlResampledDecoder(std::unique_ptr<KlMusicDecoder> inner, int outputRate)
    : inner_(std::move(inner)), outputRate_(outputRate > 0 ? outputRate : kMixerRate) {
  const int from = inner_->sampleRate();
  step_ = from > 0 ? double(from) / double(outputRate_) : 1.0;
  block_.resize(size_t(kBlockFrames) * 2);
}

bool KlResampledDecoder::nextFrame(float* frame) {
  if (ended_) return false;
  if (blockPosition_ >= blockFrames_) {
    blockFrames_ = inner_->read(block_.data(), kBlockFrames);
    blockPosition_ = 0;
    if (blockFrames_ <= 0) {
      blockFrames_ = 0;
      ended_ = true;
      return false;
    }
  }
  frame[0] = block_[size_t(blockPosition_) * 2];
  frame[1] = block_[size_t(blockPosition_) * 2 + 1];
  ++blockPosition_;
  return true;
}

int KlResampledDecoder::read(float* out, int frames) {
  if (frames <= 0) return 0;
  if (!started_) {
    started_ = true;
    if (!nextFrame(a_)) return 0;
    // A stream of one frame plays that frame alone.
    if (!nextFrame(b_)) b_[0] = a_[0], b_[1] = a_[1];
  }
  int written = 0;
  while (written < frames) {
    // Past the last input frame the music has ended.
    if (ended_ && fraction_ >= 1.0) break;
    const float f = float(fraction_);
    out[2 * written] = a_[0] + f * (b_[0] - a_[0]);
    out[2 * written + 1] = a_[1] + f * (b_[1] - a_[1]);
    ++written;
    fraction_ += step_;
    while (fraction_ >= 1.0 && !ended_) {
      fraction_ -= 1.0;
      a_[0] = b_[0], a_[1] = b_[1];
      if (!nextFrame(b_)) {
        // The last frame stands until the output passes it.
        b_[0] = a_[0], b_[1] = a_[1];
      }
    }
  }
  return written;
}

void KlResampledDecoder::restart() {
  blockFrames_ = blockPosition_ = 0;
  started_ = ended_ = false;
  fraction_ = 0;
}

void KlResampledDecoder::rewind() {
  inner_->rewind();
  restart();
}

void KlResampledDecoder::seekBeat(int beat) {
  inner_->seekBeat(beat);
  restart();
}

void KlResampledDecoder::seekBar(int bar) {
  inner_->seekBar(bar);
  restart();
}

std::unique_ptr<KlMusicDecoder> atRate(std::unique_ptr<KlMusicDecoder> decoder, int outputRate) {
  if (!decoder || decoder->sampleRate() == outputRate) return decoder;
  return std::make_unique<KlResampledDecoder>(std::move(decoder), outputRate);
}
