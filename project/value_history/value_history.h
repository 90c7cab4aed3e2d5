// The value history: the module values of the scripts ("main.score") at
// every kept frame, stored as change entries whose values are snapshots
// sharing everything unchanged with the snapshot before. The inspector, the
// timeline and the MCP tools read it; the session records and trims it
// alongside its kept frames.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/value_history/snapshot_memo.h"
#include "project/value_history/value_snapshot.h"

namespace kelto_script {
class VM;
struct HeapObject;
}  // namespace kelto_script

namespace klu::game {

inline constexpr uint32_t kHistoryFrames = 300;
// A change whose snapshots add more than this in one frame is marked too large.
inline constexpr uint64_t kTooLargeBytes = 1048576;
// Containers nested deeper than this are recorded as the cycle marker: the
// snapshot walk recurses, and a hostile script may nest without end.
inline constexpr int kSnapshotDepthLimit = 1024;

inline constexpr uint8_t kChangeGone = 1;
inline constexpr uint8_t kChangeTooLarge = 2;
inline constexpr uint8_t kChangeNotChange = 4;

struct ValueChange {
  uint32_t frame = 0;
  kelto_script::Value value;  // holds a reference when it is a node
  uint8_t flags = 0;
};

struct ValueTrack {
  std::string name;
  std::vector<ValueChange> changes;  // ascending by frame, at most one per frame
  kelto_script::Value current;       // as of the last recorded frame
  uint32_t lastSeen = 0;
};

struct FrameChanges {
  uint32_t frame = 0;
  bool kept = false;
  std::vector<uint32_t> changedTracks;
};

struct ShownValue {
  const ValueTrack* track = nullptr;
  kelto_script::Value value;  // borrowed until the history next changes
  bool changedHere = false;
  bool isFunction = false;
  bool tooLarge = false;
};

class ValueHistory {
 public:
  ValueHistory();
  ~ValueHistory();
  ValueHistory(const ValueHistory&) = delete;
  ValueHistory& operator=(const ValueHistory&) = delete;

  // Records the module values of the VM at `frame`; a frame at or below the
  // newest one starts the history over.
  void record(kelto_script::VM& vm, uint32_t frame);
  // Frames before `frame` are no longer needed.
  void dropBefore(uint32_t frame);
  void clear();

  bool valuesAt(uint32_t frame, std::vector<ShownValue>& out) const;
  bool valueAt(const std::string& name, uint32_t frame, kelto_script::Value* value, bool* changedHere) const;
  // The nearest change frame after (direction >= 0) or before the frame; -1 for none.
  int64_t findChange(const std::string& name, uint32_t frame, int direction) const;
  std::vector<uint32_t> changeFrames(const std::string& name, uint32_t from, uint32_t to) const;

  uint64_t bytes() const { return bytes_; }
  uint32_t oldest() const { return oldest_; }
  uint32_t newest() const { return newest_; }
  uint32_t first() const { return first_; }
  bool on() const { return on_; }
  const std::vector<ValueTrack>& tracks() const { return tracks_; }
  const ValueTrack* track(const std::string& name) const;
  const FrameChanges& frameSlot(uint32_t frame) const { return frames_[frame % kHistoryFrames]; }

 private:
  void recordOne(const std::string& name, const kelto_script::Value& value);
  void append(uint32_t track, ValueChange change);
  // The entry of the track in effect at the frame, or null.
  const ValueChange* entryAt(const ValueTrack& track, uint32_t frame) const;
  bool changedAt(const ValueChange& entry, uint32_t frame) const;
  bool isChangeFrame(const ValueChange& entry) const;
  void hold(const kelto_script::Value& v);
  void releaseValue(const kelto_script::Value& v);

  // Snapshots (value_snapshots.cpp).
  kelto_script::Value snapshotValue(const kelto_script::Value& value, const kelto_script::Value* previous, int depth);
  ValueSnapshot* snapshotObject(const kelto_script::HeapObject* object, const ValueSnapshot* previous,
                                const kelto_script::Value& value, int depth);
  ValueSnapshot* snapshotContainer(const kelto_script::HeapObject* object, const ValueSnapshot* previous, int depth);
  ValueSnapshot* newNode(uint8_t kind, const void* source, uint32_t count);
  void countNode(const ValueSnapshot* node);
  void release(ValueSnapshot* node);

  kelto_script::VM* vm_ = nullptr;
  std::vector<ValueTrack> tracks_;
  std::unordered_map<std::string, uint32_t> index_;
  std::vector<FrameChanges> frames_;
  SnapshotMemo memo_;
  uint64_t bytes_ = 0;
  uint64_t frameBytes_ = 0;
  uint32_t oldest_ = 0;
  uint32_t newest_ = 0;
  uint32_t first_ = 0;
  uint32_t frame_ = 0;  // the frame being recorded
  bool on_ = false;
  std::vector<ValueSnapshot*> releaseList_;  // the work list of release, kept for its room
  std::vector<uint32_t> dropped_;            // dropBefore's tracks, kept for its room
};

}  // namespace klu::game
