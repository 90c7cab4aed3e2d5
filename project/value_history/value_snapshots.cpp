// Snapshots of the VM's values, made against the snapshot taken before at
// the same place: what did not change is taken over as it is, a change deep
// inside makes new nodes only on the way to it, and a container met twice in
// a frame gets one node (met inside itself, the cycle marker).
#include <cstring>
#include <string_view>

#include "project/value_history/value_history.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/vm.h"

namespace klu::game {

using kelto_script::HeapObject;
using kelto_script::ObjectKind;
using kelto_script::Value;
using kelto_script::ValueTag;

// Turns VM values into trees of ValueSnapshot nodes that share whatever equals the earlier
// snapshot passed in. snapshotValue returns plain values as they are and sends references to
// snapshotObject; that handles leaf objects itself and gives containers to snapshotContainer,
// which calls snapshotValue again for children that are references, each with the earlier child at
// the same position. The memo holds a container's node, or null while its children are still being
// walked. Nodes are reference counted: a new parent holds the children it stores, and release
// gives them back. bytes_ follows the size of the counted nodes, so a node has to be complete
// before countNode sees it.
Value snapshotRef(const ValueSnapshot* node) {
  Value v;
  v.tag = kSnapshotTag;
  v.bits = reinterpret_cast<uintptr_t>(node);
  return v;
}

Value cycleMarker() {
  Value v;
  v.tag = kCycleTag;
  return v;
}

// Compares payloads as raw bits, not by the script's equality, so two references are the same only
// when they point to the same node. That is enough to recognise an unchanged subtree, because an
// unchanged child comes back as the earlier node itself.
bool sameValue(const Value& a, const Value& b) {
  if (a.tag != b.tag) return false;
  if (a.tag == ValueTag::nil || a.tag == kCycleTag) return true;
  // Only the low byte of a boolean carries its value, so the other bits must not decide.
  if (a.tag == ValueTag::boolean) return (a.bits & 0xFFu) == (b.bits & 0xFFu);
  return a.bits == b.bits;
}

// An estimate, worked out afresh on counting and on release. A list node with room for three
// children and short strings counts 112 + 16 * 3 = 160.
uint64_t snapshotBytes(const ValueSnapshot& node) {
  uint64_t bytes = 112;
  if (node.text.size() > 15) bytes += node.text.capacity() + 1;
  if (node.key.size() > 15) bytes += node.key.capacity() + 1;
  return bytes + 16 * uint64_t{node.children.capacity()};
}

namespace {

uint8_t snapshotKindOf(const HeapObject* o) {
  switch (o->kind) {
    case ObjectKind::str: return kSnapStr;
    case ObjectKind::bytes: return kSnapBytes;
    case ObjectKind::list: return kSnapList;
    case ObjectKind::tuple: return kSnapTuple;
    case ObjectKind::dict: return o->is_set() ? kSnapSet : kSnapDict;
    case ObjectKind::engine_value: return kSnapEngine;
    case ObjectKind::function: return kSnapFunction;
    default: return kSnapOther;
  }
}

bool sameText(const std::string& text, const void* data, size_t length) {
  return text.size() == length && (length == 0 || std::memcmp(text.data(), data, length) == 0);
}

}  // namespace

ValueSnapshot* ValueHistory::newNode(uint8_t kind, const void* source, uint32_t count) {
  auto* node = new ValueSnapshot;
  node->kind = kind;
  node->source = source;
  node->count = count;
  return node;
}

// Call it once per new node, after its strings and children are in place: release subtracts the
// size at that time, and a node changed in between would leave bytes_ off. frameBytes_ is not
// lowered by release.
void ValueHistory::countNode(const ValueSnapshot* node) {
  const uint64_t b = snapshotBytes(*node);
  bytes_ += b;
  frameBytes_ += b;
}

void ValueHistory::hold(const Value& v) {
  if (const ValueSnapshot* node = snapshotNode(v)) ++const_cast<ValueSnapshot*>(node)->refs;
}

void ValueHistory::releaseValue(const Value& v) {
  if (const ValueSnapshot* node = snapshotNode(v)) release(const_cast<ValueSnapshot*>(node));
}

void ValueHistory::release(ValueSnapshot* node) {
  if (--node->refs != 0) return;
  // A work list rather than recursion: a long chain of nested nodes must
  // not exhaust the call stack when it goes.
  releaseList_.push_back(node);
  while (!releaseList_.empty()) {
    ValueSnapshot* dead = releaseList_.back();
    releaseList_.pop_back();
    for (const Value& child : dead->children) {
      auto* c = const_cast<ValueSnapshot*>(snapshotNode(child));
      // A child is queued only when its last reference goes, so it enters the list once. In [x, x]
      // the node of x was held twice, and the second pass over it queues it.
      if (c && --c->refs == 0) releaseList_.push_back(c);
    }
    bytes_ -= snapshotBytes(*dead);
    delete dead;
  }
}

Value ValueHistory::snapshotValue(const Value& value, const Value* previous, int depth) {
  if (value.tag != ValueTag::ref) return value;
  const HeapObject* object = value.object();
  if (!object) return Value{};
  // Only containers are in the memo; a str or a function is not looked for.
  if (isContainerKind(snapshotKindOf(object))) {
    // A null entry means the walk of this container has not finished, so it was met inside itself:
    // for a = [1, a] the inner a becomes the marker. A filled entry gives the finished node again.
    if (ValueSnapshot** known = memo_.find(object)) return *known ? snapshotRef(*known) : cycleMarker();
    // Checked before anything enters the memo, so a container cut off here can still be walked in
    // full when met later at a smaller depth.
    if (depth >= kSnapshotDepthLimit) return cycleMarker();
  }
  const ValueSnapshot* before = previous ? snapshotNode(*previous) : nullptr;
  return snapshotRef(snapshotObject(object, before, value, depth));
}

// A leaf that is unchanged returns the earlier node at once, past countNode, since its bytes were
// added when it was made. Only new nodes reach the end of the switch.
ValueSnapshot* ValueHistory::snapshotObject(const HeapObject* object, const ValueSnapshot* previous,
                                            const Value& value, int depth) {
  const uint8_t kind = snapshotKindOf(object);
  if (isContainerKind(kind)) return snapshotContainer(object, previous, depth);
  const bool sameKind = previous && previous->kind == kind;
  ValueSnapshot* reused = const_cast<ValueSnapshot*>(previous);
  ValueSnapshot* node = nullptr;
  switch (kind) {
    case kSnapStr: {
      const auto* s = static_cast<const kelto_script::StrObject*>(object);
      // Text alone decides here: an equal string in another object takes over the node, whose
      // source then still names the earlier object.
      if (sameKind && sameText(previous->text, s->data(), s->length)) return reused;
      node = newNode(kind, object, 0);
      node->text.assign(s->data(), s->length);
      break;
    }
    case kSnapBytes: {
      const auto* b = static_cast<const kelto_script::BytesObject*>(object);
      // For bytes the raw data sits in key and the readable form in text, so the comparison goes
      // by key.
      if (sameKind && sameText(previous->key, b->data(), b->length)) return reused;
      node = newNode(kind, object, 0);
      node->text = vm_->value_text(value);
      node->key.assign(reinterpret_cast<const char*>(b->data()), b->length);
      break;
    }
    case kSnapEngine: {
      // A Color or a buffer changes in place: its node is taken over only
      // for the same object holding the same bytes.
      const auto* e = static_cast<const kelto_script::EngineValueObject*>(object);
      // For this kind count holds the type number, not a number of items; for functions it holds
      // the function's number.
      const auto row = static_cast<uint32_t>(e->type);
      if (sameKind && previous->source == object && previous->count == row &&
          sameText(previous->key, e->data(), e->length))
        return reused;
      node = newNode(kind, object, row);
      node->text = vm_->engine_type_name(value);
      if (node->text.empty()) node->text = "engine value";
      node->key.assign(reinterpret_cast<const char*>(e->data()), e->length);
      break;
    }
    case kSnapFunction: {
      const auto* f = static_cast<const kelto_script::FunctionObject*>(object);
      if (sameKind && previous->source == object && previous->count == f->function) return reused;
      node = newNode(kind, object, f->function);
      node->text = vm_->function_signature(value);
      break;
    }
    default:
      // Its text stays that of the frame it was made at.
      if (sameKind && previous->source == object) return reused;
      node = newNode(kind, object, 0);
      node->text = vm_->value_text(value);
      break;
  }
  countNode(node);
  return node;
}

// Builds nothing while the children match the earlier node one by one. The first difference makes
// a node, copies the matched children into it and appends the rest. With [1, 2, 3] before and [1,
// 5, 3] now in the same list, 1 matches, 5 makes the node and copies 1, then 5 and 3 are appended.
ValueSnapshot* ValueHistory::snapshotContainer(const HeapObject* object, const ValueSnapshot* previous, int depth) {
  const uint8_t kind = snapshotKindOf(object);
  const Value* items = nullptr;
  const kelto_script::DictEntry* entries = nullptr;
  uint32_t n = 0;
  uint32_t scanned = 0;  // dict entries, live and deleted
  if (kind == kSnapList) {
    const auto* l = static_cast<const kelto_script::ListObject*>(object);
    items = l->items;
    n = l->count;
  } else if (kind == kSnapTuple) {
    const auto* t = static_cast<const kelto_script::TupleObject*>(object);
    items = t->items();
    n = t->count;
  } else {
    const auto* d = static_cast<const kelto_script::DictObject*>(object);
    entries = d->entries;
    n = d->live;
    scanned = d->used;
  }
  // Entered before the children are walked, so that a container reaching itself finds the null
  // entry instead of recursing.
  const size_t slot = memo_.insert(object, nullptr);
  const uint64_t grown = memo_.growths();
  const ValueSnapshot* prev = previous && previous->kind == kind ? previous : nullptr;
  const size_t perItem = kind == kSnapDict ? 2 : 1;
  // Equal sizes also keep `before` non-null in take while this holds; for dicts and sets that
  // relies on live being the number of entries in state 1. When it is false, prev still serves as
  // comparison for the children, so nested nodes can be shared.
  bool unchanged = prev && prev->source == object && prev->count == n && prev->children.size() == n * perItem;
  ValueSnapshot* made = nullptr;
  size_t i = 0;
  auto take = [&](const Value& item) {
    const Value* before = prev && i < prev->children.size() ? &prev->children[i] : nullptr;
    // Numbers, vectors and entities are their own snapshots: no call.
    const Value child = item.tag == ValueTag::ref ? snapshotValue(item, before, depth + 1) : item;
    if (!made && unchanged && sameValue(child, *before)) {
      ++i;
      return;
    }
    if (!made) {
      made = newNode(kind, object, n);
      made->children.reserve(n * perItem);
      // If the node could not be taken over from the start, i is 0 here and prev, which may be
      // null, is not touched.
      for (size_t j = 0; j < i; ++j) {
        made->children.push_back(prev->children[j]);
        hold(prev->children[j]);
      }
      unchanged = false;
    }
    made->children.push_back(child);
    hold(child);
    ++i;
  };
  if (items) {
    for (uint32_t k = 0; k < n; ++k) take(items[k]);
  } else {
    for (uint32_t k = 0; k < scanned; ++k) {
      if (entries[k].state != 1) continue;
      take(entries[k].key);
      // Dict children alternate key and value, while a set stores keys alone; perItem above
      // follows this layout.
      if (kind == kSnapDict) take(entries[k].value);
    }
  }
  ValueSnapshot* result = nullptr;
  if (made) {
    countNode(made);
    result = made;
  } else if (unchanged) {
    result = const_cast<ValueSnapshot*>(prev);
  } else {
    // Reached by an empty container with no matching earlier node: take never ran, so nothing has
    // been made yet.
    result = newNode(kind, object, n);
    countNode(result);
  }
  // The children may have grown the memo, moving the entry.
  *(memo_.growths() == grown ? memo_.nodeAt(slot) : memo_.find(object)) = result;
  return result;
}

}  // namespace klu::game
