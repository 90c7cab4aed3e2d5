// The time-travel history: the last 300 frames of a run kept as copies of
// the World with the quads their scripts drew, bounded by the application's
// history memory budget, and the frame the person is looking at.
#include <new>
#include <utility>

#include "engine/core/engine.h"
#include "engine/runtime/project_build.h"
#include "project/app_settings/app_settings.h"
#include "project/session/session.h"

namespace klu::game {
namespace {

static_assert(sizeof(EngineDrawCommand) == 128);

uint64_t drawBytes(const KeptDrawList& draws) {
  return uint64_t(draws.quads.capacity()) * sizeof(KeptQuad) +
         uint64_t(draws.commands.capacity()) * sizeof(EngineDrawCommand);
}

// A vector reallocated to its size, or freed when it holds nothing.
template <class T>
void fitToSize(std::vector<T>& v) {
  if (v.empty())
    std::vector<T>().swap(v);
  else
    v.shrink_to_fit();
}

// Once the buffers hold more than four times what the frame needs, they
// give the rest back; below that the slot keeps them for its next frame.
void trimDraws(KeptDrawList& draws) {
  const size_t used = draws.quads.empty() ? draws.commands.size() : draws.quads.size();
  const size_t room = draws.quads.capacity() + draws.commands.capacity();
  if (4 * used >= room) return;
  fitToSize(draws.quads);
  fitToSize(draws.commands);
}

}  // namespace

void Session::keepFrame() {
  if (!engine_) return;
  const uint32_t current = currentFrame_;
  KeptFrame& slot = frames_[current % kKeptFrameSlots];
  if (historyOn_ && current == newestKept_) {
    // The same frame again (the game did not advance): its copy is replaced.
    keptBytes_ -= slot.bytes;
    slot.bytes = 0;
  } else if (historyOn_ && current != newestKept_ + 1u) {
    // Frames come one at a time; any other frame starts the history afresh
    // so the kept range never has a hole.
    clearFrames();
  }
  while (historyOn_ && current - oldestKept_ >= kKeptFrameSlots) dropOldestFrame(false);
  bool copied = copyFrameInto(slot);
  // Short of memory: older frames give theirs back until the copy fits.
  while (!copied && historyOn_) {
    dropOldestFrame(true);
    copied = copyFrameInto(slot);
  }
  if (!copied) {
    releaseSlot(slot);
    return;
  }
  slot.frame = current;
  slot.kept = true;
  slot.bytes = slot.world.memoryEstimate() + drawBytes(slot.draws);
  keptBytes_ += slot.bytes;
  if (!historyOn_) oldestKept_ = current;
  historyOn_ = true;
  newestKept_ = current;
  recordValues();
  budgetInForce_ = settings::historyMemoryBytes();
  trimToBudget();
}

bool Session::copyFrameInto(KeptFrame& slot) {
  try {
    slot.world = engine_->world;
    engine_->keepDrawList(&slot.draws);
    trimDraws(slot.draws);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void Session::releaseSlot(KeptFrame& slot) {
  slot.kept = false;
  slot.bytes = 0;
  slot.draws.quads = std::vector<KeptQuad>();
  slot.draws.commands = std::vector<EngineDrawCommand>();
  try {
    slot.world = World();
  } catch (const std::bad_alloc&) {
    // Even an empty World could not be made: the slot keeps the old copy's
    // storage, counted for nothing, until it is used again.
  }
}

void Session::dropOldestFrame(bool release) {
  if (!historyOn_) return;
  KeptFrame& slot = frames_[oldestKept_ % kKeptFrameSlots];
  keptBytes_ -= slot.bytes;
  slot.kept = false;
  slot.bytes = 0;
  if (release) releaseSlot(slot);
  if (oldestKept_ == newestKept_) {
    historyOn_ = false;
    forgetAllValues();
  } else {
    ++oldestKept_;
    forgetValuesBefore(oldestKept_);
  }
}

void Session::trimToBudget() {
  while (historyOn_ && oldestKept_ < newestKept_ && valueHistoryBytes() + keptBytes_ > budgetInForce_)
    dropOldestFrame(true);
  if (shownFrame_ != kLiveFrame && shownFrame_ < oldestKept_) {
    shownFrame_ = oldestKept_;
    ++changeCounter_;
  }
}

void Session::retakeBudget() {
  const uint64_t budget = settings::historyMemoryBytes();
  if (budget == budgetInForce_) return;
  budgetInForce_ = budget;
  trimToBudget();
  ++changeCounter_;
}

void Session::clearFrames() {
  for (KeptFrame& slot : frames_) releaseSlot(slot);
  historyOn_ = false;
  oldestKept_ = 0;
  newestKept_ = 0;
  keptBytes_ = 0;
  forgetAllValues();
}

void Session::seek(uint32_t frame) {
  uint32_t target = frame;
  if (frame == kLiveFrame || frame == currentFrame_) {
    target = kLiveFrame;
  } else {
    if (!keptWorld(frame)) return;
    setPaused(true);
  }
  if (target == shownFrame_) return;
  shownFrame_ = target;
  ++changeCounter_;
}

const World* Session::keptWorld(uint32_t frame) const {
  if (!historyOn_ || frame < oldestKept_ || frame > newestKept_) return nullptr;
  const KeptFrame& slot = frames_[frame % kKeptFrameSlots];
  return slot.kept && slot.frame == frame ? &slot.world : nullptr;
}

const KeptDrawList* Session::keptDrawList(uint32_t frame) const {
  return keptWorld(frame) ? &frames_[frame % kKeptFrameSlots].draws : nullptr;
}

uint32_t Session::keptRange(uint32_t* first, uint32_t* last) const {
  const uint32_t oldest = historyOn_ ? oldestKept_ : 0;
  const uint32_t newest = historyOn_ ? newestKept_ : 0;
  if (first) *first = oldest;
  if (last) *last = newest;
  return newest;
}

const World* Session::shownWorld() const {
  return keptWorld(shownFrame_ == kLiveFrame ? currentFrame_ : shownFrame_);
}

void Session::followValue(const std::string& name) {
  if (name == followedValue_) return;
  followedValue_ = name;
  ++changeCounter_;
}

// The value history covers no frame the ring no longer keeps.
void Session::forgetValuesBefore(uint32_t frame) { valueHistory_.dropBefore(frame); }
void Session::forgetAllValues() { valueHistory_.clear(); }
uint64_t Session::valueHistoryBytes() const { return valueHistory_.bytes(); }

void Session::recordValues() {
  if (valueHistory_.on() && valueHistory_.oldest() < oldestKept_) valueHistory_.dropBefore(oldestKept_);
  if (!program_ || !program_->runtime || !program_->runtime->vm()) return;
  try {
    valueHistory_.record(*program_->runtime->vm(), currentFrame_);
  } catch (const std::bad_alloc&) {
    // The values of this frame could not be kept: the history starts over
    // with the next frame rather than holding a half-recorded one.
    valueHistory_.clear();
  }
}

int64_t Session::findChange(int direction) const {
  if (followedValue_.empty() || !historyOn_) return -1;
  return valueHistory_.findChange(followedValue_, shownFrame_ == kLiveFrame ? currentFrame_ : shownFrame_,
                                  direction);
}

bool Session::jumpToChange(int direction) {
  const int64_t found = findChange(direction);
  if (found < 0) return false;
  // seek returns to live for the current frame and ignores a frame no longer kept.
  seek(static_cast<uint32_t>(found));
  return true;
}

}  // namespace klu::game
