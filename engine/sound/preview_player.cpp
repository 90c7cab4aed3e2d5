// The preview player's two sides. A buffer stays in the kept queue until the
// audio thread has taken a later command, so the raw pointer it plays from
// is never freed under it, and the audio thread itself frees nothing.
#include "engine/sound/preview_player.h"

#include <algorithm>

namespace klu::sound {

// Adds one stereo buffer at a time into blocks of audio, steered by commands that one thread
// writes into a ring and another takes out. play() and stop() number their commands upwards, and
// mixInto() reports those ids back through atomics, so isPlaying() and position() need no lock.
// The same ids decide when a buffer may be released.
PreviewPlayer::PreviewPlayer() : ring_(std::make_unique<Command[]>(kRingSize)) {}

PreviewPlayer::~PreviewPlayer() = default;

// The comparison is strict because the command last taken may still be playing: with ids 3, 4 and
// 5 kept and 5 taken, 3 and 4 go and 5 stays.
void PreviewPlayer::dropTakenBuffers() {
  const int32_t taken = takenId();
  while (!kept_.empty() && kept_.front().id < taken) kept_.pop_front();
}

bool PreviewPlayer::queue(const std::vector<float>* buffer, int32_t id, uint32_t startFrame) {
  const uint32_t write = writeIndex_.load(std::memory_order_relaxed);
  const uint32_t next = (write + 1) % kRingSize;
  // One slot stays empty so that equal indices can only mean an empty ring: with read at 0 and
  // write at 63, next is 0 and the command is refused.
  if (next == readIndex_.load(std::memory_order_acquire)) return false;
  ring_[write] = Command{buffer, id, startFrame};
  writeIndex_.store(next, std::memory_order_release);
  return true;
}

uint32_t PreviewPlayer::play(std::shared_ptr<std::vector<float>> buffer, uint32_t startFrame, int owner) {
  if (!buffer || startFrame >= buffer->size() / 2) {
    stop();
    return 0;
  }
  dropTakenBuffers();
  const int32_t id = ++idCounter_;
  if (!queue(buffer.get(), id, startFrame)) return 0;
  kept_.push_back(Kept{id, buffer});
  current_ = std::move(buffer);
  currentId_ = id;
  startFrame_ = startFrame;
  owner_ = owner;
  return uint32_t(id);
}

void PreviewPlayer::stop() {
  if (currentId_ == 0) return;
  dropTakenBuffers();
  const int32_t id = ++idCounter_;
  if (queue(nullptr, id, 0)) kept_.push_back(Kept{id, nullptr});
  currentId_ = 0;
}

bool PreviewPlayer::isPlaying() const { return currentId_ != 0 && finishedId() != currentId_; }

uint32_t PreviewPlayer::position() const {
  if (currentId_ == 0) return 0;
  // Until the audio thread takes this play, the reported position still belongs to an earlier one.
  if (takenId() < currentId_) return startFrame_;
  return reportedPosition_.load(std::memory_order_acquire);
}

void PreviewPlayer::mixInto(float* stereo, uint32_t frames) {
  // Only the newest command matters; older ones are passed over at once.
  uint32_t read = readIndex_.load(std::memory_order_relaxed);
  while (read != writeIndex_.load(std::memory_order_acquire)) {
    const Command command = ring_[read];
    read = (read + 1) % kRingSize;
    readIndex_.store(read, std::memory_order_release);
    if (playing_ && playingId_ != 0) finishedId_.store(playingId_, std::memory_order_release);
    playing_ = command.buffer;
    playingId_ = command.buffer ? command.id : 0;
    playPosition_ = command.startFrame;
    reportedPosition_.store(command.startFrame, std::memory_order_release);
    // Stored last, so a thread that sees this id also sees the position stored above, and playing_
    // has already let go of the older buffers that dropTakenBuffers() may now free.
    takenId_.store(command.id, std::memory_order_release);
  }
  if (!playing_) return;
  const uint32_t total = uint32_t(std::min<size_t>(playing_->size() / 2, UINT32_MAX));
  const uint32_t count = playPosition_ < total ? std::min(frames, total - playPosition_) : 0;
  if (stereo) {
    const float* from = playing_->data() + size_t(playPosition_) * 2;
    for (size_t i = 0; i < size_t(count) * 2; i++) stereo[i] += from[i];
  }
  playPosition_ += count;
  reportedPosition_.store(playPosition_, std::memory_order_release);
  if (playPosition_ >= total) {
    finishedId_.store(playingId_, std::memory_order_release);
    playing_ = nullptr;
    playingId_ = 0;
  }
}

}  // namespace klu::sound
