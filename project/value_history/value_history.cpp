// Recording the module values frame by frame as change entries, trimming
// them with the kept frames, and answering the inspector's, the timeline's
// and the MCP tools' questions about them.
#include "project/value_history/value_history.h"

#include <algorithm>

#include "script/vm/vm.h"

namespace klu::game {

using kelto_script::Value;

// Records module values as per-name tracks of change entries, so an unchanged value normally costs
// nothing more per frame. record walks the VM's values through recordOne, which snapshots each
// against the track's current value and appends an entry when it differs. A ring of frame slots
// notes which tracks changed in each frame, and dropBefore uses it to trim just those. The queries
// find the entry in effect at a frame by its position in the track. Entries and current values
// hold references to shared nodes, so they must be released before being discarded.
ValueHistory::ValueHistory() : frames_(kHistoryFrames) {}

ValueHistory::~ValueHistory() { clear(); }

void ValueHistory::record(kelto_script::VM& vm, uint32_t frame) {
  if (on_ && newest_ >= frame) clear();
  // Makes room in the ring first: with oldest 0, frame 300 drops frame 0, whose slot it is about
  // to take, and leaves 1 to 300.
  if (on_ && uint64_t{frame} >= uint64_t{oldest_} + kHistoryFrames) dropBefore(frame - (kHistoryFrames - 1));
  // Also after a gap longer than the history: dropping cleared it.
  if (!on_) {
    on_ = true;
    first_ = oldest_ = frame;
  }
  newest_ = frame;
  FrameChanges& slot = frames_[frame % kHistoryFrames];
  slot.frame = frame;
  slot.kept = true;
  slot.changedTracks.clear();
  vm_ = &vm;
  // Entries are keyed by address and hold for one frame only, as the game may change an object or
  // reuse its address before the next.
  memo_.clear();
  frameBytes_ = 0;
  frame_ = frame;
  vm.for_each_module_value(
      [](void* user, const std::string& name, const Value& value) {
        static_cast<ValueHistory*>(user)->recordOne(name, value);
      },
      this);
  for (uint32_t t = 0; t < tracks_.size(); ++t) {
    ValueTrack& track = tracks_[t];
    // A name not seen in this frame has vanished. It gets one entry saying so, and no more while
    // it stays away.
    if (track.lastSeen == frame || (track.changes.back().flags & kChangeGone) != 0) continue;
    append(t, ValueChange{frame, Value{}, kChangeGone});
    releaseValue(track.current);
    track.current = Value{};
  }
  vm_ = nullptr;
  memo_.clear();
}

void ValueHistory::append(uint32_t track, ValueChange change) {
  hold(change.value);
  tracks_[track].changes.push_back(change);
  // A flat charge per entry; dropBefore subtracts the same 32, so the two must change together.
  bytes_ += 32;
  frameBytes_ += 32;
  frames_[frame_ % kHistoryFrames].changedTracks.push_back(track);
}

void ValueHistory::recordOne(const std::string& name, const Value& value) {
  auto found = index_.find(name);
  if (found == index_.end()) {
    found = index_.emplace(name, static_cast<uint32_t>(tracks_.size())).first;
    tracks_.emplace_back();
    tracks_.back().name = name;
    bytes_ += 80 + name.size();
  }
  const uint32_t t = found->second;
  tracks_[t].lastSeen = frame_;
  const uint64_t before = frameBytes_;
  const Value snapshot = snapshotValue(value, &tracks_[t].current, 0);
  const uint64_t growth = frameBytes_ - before;
  ValueTrack& track = tracks_[t];
  // A new name, or one that returns after vanishing, always gets an entry, whatever its value.
  const bool absent = track.changes.empty() || (track.changes.back().flags & kChangeGone) != 0;
  if (!absent && sameValue(snapshot, track.current)) {
    // The too-large entry carries no value. Once the value holds still for a frame, this entry
    // supplies the snapshot, flagged so that it does not count as a change.
    if ((track.changes.back().flags & kChangeTooLarge) != 0)
      append(t, ValueChange{frame_, snapshot, kChangeNotChange});
    return;
  }
  // The entry goes without its value, but the snapshot still becomes the current one below, so the
  // next frame has something to compare with and share.
  if (growth > kTooLargeBytes) append(t, ValueChange{frame_, Value{}, kChangeTooLarge});
  else append(t, ValueChange{frame_, snapshot, 0});
  // The new reference is taken before the old one is given up, so a node reachable from both is
  // not released in between.
  hold(snapshot);
  releaseValue(tracks_[t].current);
  tracks_[t].current = snapshot;
}

void ValueHistory::dropBefore(uint32_t frame) {
  if (!on_ || oldest_ >= frame) return;
  if (newest_ < frame) {
    clear();
    return;
  }
  dropped_.clear();
  // Runs up to and including the new oldest frame: a track that changed exactly there no longer
  // needs its earlier entry.
  for (uint32_t i = oldest_;; ++i) {
    FrameChanges& slot = frames_[i % kHistoryFrames];
    if (slot.kept && slot.frame == i) {
      dropped_.insert(dropped_.end(), slot.changedTracks.begin(), slot.changedTracks.end());
      if (i < frame) {
        slot.kept = false;
        slot.changedTracks.clear();
      }
    }
    if (i == frame) break;
  }
  std::sort(dropped_.begin(), dropped_.end());
  // A track that changed in several of these frames is listed several times but must be trimmed
  // once.
  dropped_.erase(std::unique(dropped_.begin(), dropped_.end()), dropped_.end());
  for (const uint32_t t : dropped_) {
    std::vector<ValueChange>& changes = tracks_[t].changes;
    // The entry in effect at the new oldest frame stays, and so does all after it.
    size_t keep = 0;
    while (keep + 1 < changes.size() && changes[keep + 1].frame <= frame) ++keep;
    // With entries at 3, 7 and 12, dropping before 10 gives keep 1: entry 3 goes, and 7 stays
    // because it still describes frame 10.
    if (keep == 0) continue;
    for (size_t k = 0; k < keep; ++k) releaseValue(changes[k].value);
    changes.erase(changes.begin(), changes.begin() + static_cast<std::ptrdiff_t>(keep));
    bytes_ -= 32 * keep;
  }
  oldest_ = frame;
}

void ValueHistory::clear() {
  for (ValueTrack& track : tracks_) {
    // The entries hold plain node pointers, so clearing the tracks alone would not give their
    // references back.
    for (const ValueChange& change : track.changes) releaseValue(change.value);
    releaseValue(track.current);
  }
  tracks_.clear();
  index_.clear();
  for (FrameChanges& slot : frames_) {
    slot.kept = false;
    slot.changedTracks.clear();
  }
  memo_.clear();
  bytes_ = 0;
  oldest_ = newest_ = first_ = 0;
  // With this off, the next record starts a new history and sets the first and oldest frames anew.
  on_ = false;
}

const ValueTrack* ValueHistory::track(const std::string& name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &tracks_[found->second];
}

const ValueChange* ValueHistory::entryAt(const ValueTrack& track, uint32_t frame) const {
  // Finds the first entry later than the frame and steps back one: with entries at 3, 7 and 12,
  // frame 9 gives 7 and frame 2 gives null.
  const auto after = std::upper_bound(track.changes.begin(), track.changes.end(), frame,
                                      [](uint32_t f, const ValueChange& c) { return f < c.frame; });
  return after == track.changes.begin() ? nullptr : &*(after - 1);
}

bool ValueHistory::changedAt(const ValueChange& entry, uint32_t frame) const {
  // Everything appears in the first recorded frame, so an entry there is not a change.
  return entry.frame == frame && frame != first_ && (entry.flags & kChangeNotChange) == 0;
}

bool ValueHistory::isChangeFrame(const ValueChange& entry) const {
  // dropBefore may keep one entry older than the oldest frame for its value; it must not be
  // reported as a change.
  return (entry.flags & kChangeNotChange) == 0 && entry.frame != first_ && entry.frame >= oldest_ &&
         entry.frame <= newest_;
}

bool ValueHistory::valuesAt(uint32_t frame, std::vector<ShownValue>& out) const {
  out.clear();
  if (!on_ || frame < oldest_ || frame > newest_) return false;
  for (const ValueTrack& track : tracks_) {
    const ValueChange* entry = entryAt(track, frame);
    if (!entry || (entry->flags & kChangeGone) != 0) continue;
    const ValueSnapshot* node = snapshotNode(entry->value);
    out.push_back(ShownValue{&track, entry->value, changedAt(*entry, frame), node && node->kind == kSnapFunction,
                             (entry->flags & kChangeTooLarge) != 0});
  }
  // Tracks stand in the order their names were first seen, so the output is sorted by name here.
  std::sort(out.begin(), out.end(),
            [](const ShownValue& a, const ShownValue& b) { return a.track->name < b.track->name; });
  return true;
}

bool ValueHistory::valueAt(const std::string& name, uint32_t frame, Value* value, bool* changedHere) const {
  const ValueTrack* t = track(name);
  if (!t || !on_ || frame < oldest_ || frame > newest_) return false;
  const ValueChange* entry = entryAt(*t, frame);
  if (!entry || (entry->flags & kChangeGone) != 0) return false;
  // For a too-large entry this is the empty value, and the call still returns true.
  if (value) *value = entry->value;
  if (changedHere) *changedHere = changedAt(*entry, frame);
  return true;
}

int64_t ValueHistory::findChange(const std::string& name, uint32_t frame, int direction) const {
  const ValueTrack* t = track(name);
  if (!t || !on_) return -1;
  if (direction >= 0) {
    // Entries ascend by frame, so the first match is the nearest; the other direction walks
    // backwards for the same reason. A value vanishing counts as a change too.
    for (const ValueChange& c : t->changes)
      if (isChangeFrame(c) && c.frame > frame) return c.frame;
  } else {
    for (auto c = t->changes.rbegin(); c != t->changes.rend(); ++c)
      if (isChangeFrame(*c) && c->frame < frame) return c->frame;
  }
  return -1;
}

std::vector<uint32_t> ValueHistory::changeFrames(const std::string& name, uint32_t from, uint32_t to) const {
  std::vector<uint32_t> frames;
  const ValueTrack* t = track(name);
  if (!t || !on_) return frames;
  // Both ends of the range are included, and the result ascends because the entries do.
  for (const ValueChange& c : t->changes)
    if (c.frame >= from && c.frame <= to && c.frame >= oldest_ && c.frame != first_ &&
        (c.flags & kChangeNotChange) == 0)
      frames.push_back(c.frame);
  return frames;
}

}  // namespace klu::game
