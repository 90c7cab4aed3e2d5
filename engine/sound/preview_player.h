// The preview player: one stereo buffer at a time played outside any game
// run, after the game's own audio. The window thread queues play and stop
// commands into a lock-free ring; the audio thread takes them as it mixes
// and reports back what it took, where it is and what finished.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace klu::sound {

class PreviewPlayer {
 public:
  static constexpr uint32_t kRingSize = 64;  // 63 commands can wait

  PreviewPlayer();
  ~PreviewPlayer();
  PreviewPlayer(const PreviewPlayer&) = delete;
  PreviewPlayer& operator=(const PreviewPlayer&) = delete;

  // Window thread. Queues a play of interleaved stereo 44100 Hz samples and
  // returns its id; 0 when nothing was queued (a full ring), and a stop with
  // 0 for a null buffer or a start frame not inside it.
  uint32_t play(std::shared_ptr<std::vector<float>> buffer, uint32_t startFrame, int owner);
  // Queues a stop when something plays.
  void stop();
  bool isPlaying() const;
  // The frame the latest play has reached; 0 when nothing was started.
  uint32_t position() const;
  // The caller's number given with the latest play.
  int owner() const { return owner_; }
  int32_t currentId() const { return currentId_; }
  // The buffer of the latest play, kept after it ends; null before any.
  const std::vector<float>* currentBuffer() const { return current_.get(); }

  // Audio thread: takes the queued commands and adds the playing buffer
  // into the block, keeping what the block already holds.
  void mixInto(float* stereo, uint32_t frames);

  // What the audio thread has reported (readable from either thread).
  int32_t takenId() const { return takenId_.load(std::memory_order_acquire); }
  int32_t finishedId() const { return finishedId_.load(std::memory_order_acquire); }

 private:
  struct Command {
    const std::vector<float>* buffer = nullptr;  // null = stop
    int32_t id = 0;
    uint32_t startFrame = 0;
  };
  struct Kept {
    int32_t id = 0;
    std::shared_ptr<std::vector<float>> buffer;
  };

  // Writes a command when the ring has room; false when it is full.
  bool queue(const std::vector<float>* buffer, int32_t id, uint32_t startFrame);
  void dropTakenBuffers();

  std::unique_ptr<Command[]> ring_;
  std::atomic<uint32_t> writeIndex_{0};
  std::atomic<uint32_t> readIndex_{0};
  std::deque<Kept> kept_;

  // Window thread.
  std::shared_ptr<std::vector<float>> current_;
  int32_t idCounter_ = 0;
  int owner_ = 0;
  int32_t currentId_ = 0;
  uint32_t startFrame_ = 0;

  // Audio thread.
  const std::vector<float>* playing_ = nullptr;
  uint32_t playPosition_ = 0;
  int32_t playingId_ = 0;
  std::atomic<int32_t> takenId_{0};
  std::atomic<int32_t> finishedId_{0};
  std::atomic<uint32_t> reportedPosition_{0};
};

}  // namespace klu::sound
