// Snapshots of script values for the value history: immutable,
// reference-counted trees of nodes made from the VM's heap objects, shared
// between frames wherever the game left a part of a value unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/vm/values/value.h"

namespace klu::game {

// A snapshot value is a kelto_script::Value: tags 0 to 5 as the VM has them,
// tag 6 referring to a ValueSnapshot instead of a heap object, tag 7 the
// cycle marker with an empty payload.
inline constexpr kelto_script::ValueTag kSnapshotTag = kelto_script::ValueTag::ref;
inline constexpr kelto_script::ValueTag kCycleTag = static_cast<kelto_script::ValueTag>(7);

enum SnapshotKind : uint8_t {
  kSnapStr = 0,
  kSnapBytes = 1,
  kSnapList = 2,
  kSnapTuple = 3,
  kSnapDict = 4,
  kSnapSet = 5,
  kSnapEngine = 6,  // an engine value (Color, Vector3, a buffer): its type's name
  kSnapFunction = 7,
  kSnapOther = 8,
};

struct ValueSnapshot {
  uint8_t kind = kSnapOther;
  uint32_t refs = 0;   // held by entries, tracks' current values and parent nodes
  uint32_t count = 0;  // items of a container, the type row of an engine value, the function index
  const void* source = nullptr;  // the heap object it was made from; compared, never followed
  std::string text;
  std::string key;
  // Items of a list, tuple or set; a dict's keys and values alternating.
  std::vector<kelto_script::Value> children;
};

inline bool isContainerKind(uint8_t kind) { return kind >= kSnapList && kind <= kSnapSet; }

// The node of a tag-6 snapshot value; null for every other value.
inline const ValueSnapshot* snapshotNode(const kelto_script::Value& v) {
  return v.tag == kSnapshotTag ? reinterpret_cast<const ValueSnapshot*>(static_cast<uintptr_t>(v.bits)) : nullptr;
}
kelto_script::Value snapshotRef(const ValueSnapshot* node);
kelto_script::Value cycleMarker();

// The same recorded value: same tag and the same payload bit for bit, so
// 0.0 and -0.0 differ and a NaN equals itself; nodes by identity, which is
// the deep comparison because a node is reused exactly when nothing in it
// changed.
bool sameValue(const kelto_script::Value& a, const kelto_script::Value& b);

// The memory a node counts for: 112 bytes, each text past 15 characters
// with its capacity and one, and 16 bytes per child slot it has room for.
uint64_t snapshotBytes(const ValueSnapshot& node);

}  // namespace klu::game
