// Python's == over values and heap objects, and the hash that agrees with
// it, so that equal keys (True, 1 and 1.0; Vector2(1, 2) and (1, 2)) find
// the same dict entry. Both walk containers on explicit work stacks.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "script/vm/heap/heap_objects.h"
#include "script/builtins/number_ops.h"
#include "script/vm/values/value_keys.h"
#include "script/vm/values/value_walk.h"
#include "script/vm/values/value_walk_pairs.h"
#include "support/fnv1a.h"

namespace kelto_script {

namespace {

constexpr std::uint64_t kFnvPrime = kTupleHashPrime;
constexpr std::uint64_t kGolden = kTupleHashStart;
constexpr std::uint64_t kObjectHash = 0x2d0f28c7e7e786b2ull;
constexpr std::uint64_t kNoneHash = 0xe499f060677eafe0ull;
constexpr std::uint64_t kNanHash = 0xc72971d82e15bb46ull;

std::uint64_t float_hash(double x) {
  if (std::isnan(x)) return kNanHash;
  // The equal int's hash for integral floats in the int range.
  if (x == std::floor(x) && x >= -9223372036854775808.0 && x < 9223372036854775808.0)
    return int_hash(static_cast<std::uint64_t>(static_cast<std::int64_t>(x)));
  return split_mix(std::bit_cast<std::uint64_t>(x));
}

// The hash of every value but a tuple, which the walk below takes apart.
std::uint64_t leaf_hash(const Value& v) {
  switch (v.tag) {
    case ValueTag::nil: return kNoneHash;
    case ValueTag::boolean: return int_hash(v.as_bool() ? 1 : 0);
    case ValueTag::integer: return int_hash(v.bits);
    case ValueTag::floating: return float_hash(v.as_float());
    case ValueTag::vec2: {
      std::uint64_t h = (float_hash(v.vec_x()) ^ kGolden) * kFnvPrime;
      return (h ^ float_hash(v.vec_y())) * kFnvPrime;
    }
    case ValueTag::entity: return v.entity_slot() == 0 ? kNoneHash : split_mix(v.bits);
    case ValueTag::ref: break;
  }
  const HeapObject* o = v.object();
  if (!o) return kObjectHash;
  switch (o->kind) {
    case ObjectKind::str: return str_hash(static_cast<const StrObject*>(o));
    case ObjectKind::bytes: {
      const auto* b = static_cast<const BytesObject*>(o);
      return klu::fnv1a64(std::string_view(reinterpret_cast<const char*>(b->data()), b->length));
    }
    case ObjectKind::native: {
      const auto* n = static_cast<const NativeObject*>(o);
      std::uint64_t h = kObjectHash;
      for (std::int32_t field : {n->id, n->a0, n->a1, n->a2, n->a3})
        h = (h ^ split_mix(static_cast<std::uint32_t>(field))) * kFnvPrime;
      return h;
    }
    default: return kObjectHash;
  }
}

const TupleObject* as_tuple(const Value& v) {
  const HeapObject* o = v.object();
  return o && o->kind == ObjectKind::tuple ? static_cast<const TupleObject*>(o) : nullptr;
}

// Tuples hold no one but themselves through lists, which hash as one
// constant, so this walk cannot come back to a tuple it is inside.
WalkEnd hash_walk(const Value& v, std::uint64_t* out, const WalkBudget* budget) {
  const TupleObject* root = as_tuple(v);
  if (!root) {
    *out = leaf_hash(v);
    return WalkEnd::done;
  }
  struct Frame {
    const TupleObject* tuple;
    std::uint32_t next;
    std::uint64_t h;
  };
  if (budget && !budget->spend(entering_cost(root->count))) return WalkEnd::budget_spent;
  std::vector<Frame> stack = {{root, 0, kGolden}};
  std::unordered_map<const TupleObject*, std::uint64_t> known;
  std::size_t visits = 1;
  std::uint64_t done = 0;
  bool have = false;
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (have) {
      f.h = (f.h ^ done) * kFnvPrime;
      ++f.next;
      have = false;
    }
    if (f.next == f.tuple->count) {
      done = f.h;
      if (visits > kWalkRememberAfter) known.emplace(f.tuple, done);
      stack.pop_back();
      have = true;
      continue;
    }
    const Value& item = f.tuple->items()[f.next];
    const TupleObject* inner = as_tuple(item);
    if (!inner) {
      done = leaf_hash(item);
      have = true;
      continue;
    }
    if (visits > kWalkRememberAfter) {
      if (auto it = known.find(inner); it != known.end()) {
        done = it->second;
        have = true;
        continue;
      }
    }
    if (budget && !budget->spend(entering_cost(inner->count))) return WalkEnd::budget_spent;
    ++visits;
    stack.push_back({inner, 0, kGolden});
  }
  *out = done;
  return WalkEnd::done;
}

using ObjectPair = AddressPair<HeapObject>;

// Two containers being compared: their items pairwise (a list or tuple, or a
// tuple against a Vector2's two floats), or the entries of one dict looked
// up in the other, where each candidate key is compared and then the values.
struct EqualFrame {
  ObjectPair pair;
  const Value* x = nullptr;
  const Value* y = nullptr;  // null: the floats in `floats`
  Value floats[2];
  std::uint32_t count = 0;
  std::uint32_t next = 0;
  // Dicts: the probe along b's slots for entry `next` of a, the candidate
  // entry of b, and whether its key matched and the values are compared.
  std::uint32_t probe = 0;
  SlotWalk walk;
  std::uint32_t candidate = 0;
  bool comparing_values = false;
  bool is_dict = false;
};

enum class Look : std::uint8_t { unequal, equal, enter };

bool scalars_equal(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) return compare_numbers(a, b) == 0;
  if (a.is_none_like() || b.is_none_like()) return a.is_none_like() && b.is_none_like();
  if (a.tag != b.tag) return false;
  switch (a.tag) {
    case ValueTag::vec2: return a.vec_x() == b.vec_x() && a.vec_y() == b.vec_y();
    case ValueTag::entity:
    case ValueTag::ref: return a.bits == b.bits;
    default: return false;
  }
}

// A Vector2 against a tuple of two items, each compared with the float x or y.
Look look_vector(const Value& vec, const HeapObject* o, EqualFrame* frame) {
  if (o->kind != ObjectKind::tuple) return Look::unequal;
  const auto* t = static_cast<const TupleObject*>(o);
  if (t->count != 2) return Look::unequal;
  frame->pair = {o, nullptr};
  frame->x = t->items();
  frame->floats[0] = Value::from_float(vec.vec_x());
  frame->floats[1] = Value::from_float(vec.vec_y());
  frame->count = 2;
  return Look::enter;
}

// Answers a pair at once, or fills `frame` for the walk to enter.
Look look_at(const Value& a, const Value& b, EqualFrame* frame) {
  const HeapObject* x = a.object();
  const HeapObject* y = b.object();
  if (!x || !y) {
    if (a.is_vec2() && y) return look_vector(a, y, frame);
    if (b.is_vec2() && x) return look_vector(b, x, frame);
    return scalars_equal(a, b) ? Look::equal : Look::unequal;
  }
  if (x == y) return Look::equal;
  if (x->kind != y->kind) return Look::unequal;
  switch (x->kind) {
    case ObjectKind::str:
      return str_equal(static_cast<const StrObject*>(x), static_cast<const StrObject*>(y))
                 ? Look::equal
                 : Look::unequal;
    case ObjectKind::bytes: {
      const auto* p = static_cast<const BytesObject*>(x);
      const auto* q = static_cast<const BytesObject*>(y);
      return p->length == q->length && std::memcmp(p->data(), q->data(), p->length) == 0
                 ? Look::equal
                 : Look::unequal;
    }
    case ObjectKind::native: {
      // A reference is made afresh for each read: two that name the same
      // engine thing are equal.
      const auto* p = static_cast<const NativeObject*>(x);
      const auto* q = static_cast<const NativeObject*>(y);
      return p->id == q->id && p->a0 == q->a0 && p->a1 == q->a1 && p->a2 == q->a2 && p->a3 == q->a3
                 ? Look::equal
                 : Look::unequal;
    }
    case ObjectKind::engine_value: {
      const auto* p = static_cast<const EngineValueObject*>(x);
      const auto* q = static_cast<const EngineValueObject*>(y);
      return p->type == q->type && p->length == q->length &&
                     std::memcmp(p->data(), q->data(), p->length) == 0
                 ? Look::equal
                 : Look::unequal;
    }
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* xs = nullptr;
      const Value* ys = nullptr;
      std::uint32_t n = 0;
      std::uint32_t m = 0;
      Value::sequence_items(a, &xs, &n);
      Value::sequence_items(b, &ys, &m);
      if (n != m) return Look::unequal;
      if (n == 0) return Look::equal;
      frame->pair = {x, y};
      frame->x = xs;
      frame->y = ys;
      frame->count = n;
      return Look::enter;
    }
    case ObjectKind::dict: {
      const auto* p = static_cast<const DictObject*>(x);
      const auto* q = static_cast<const DictObject*>(y);
      if (p->is_set() != q->is_set() || p->live != q->live) return Look::unequal;
      if (p->live == 0) return Look::equal;
      frame->pair = {x, y};
      frame->is_dict = true;
      frame->count = p->used;
      return Look::enter;
    }
    default:
      return Look::unequal;
  }
}

// The frame's next pair of values to compare; false when the frame has its
// answer, which is then in `*verdict`.
bool next_pair(EqualFrame& f, Value* a, Value* b, bool* verdict) {
  if (!f.is_dict) {
    if (f.next == f.count) {
      *verdict = true;
      return false;
    }
    *a = f.x[f.next];
    *b = f.y ? f.y[f.next] : f.floats[f.next];
    return true;
  }
  const auto* p = static_cast<const DictObject*>(f.pair.a);
  const auto* q = static_cast<const DictObject*>(f.pair.b);
  while (f.next < f.count && p->entries[f.next].state != 1) ++f.next;
  if (f.next == f.count) {
    *verdict = true;
    return false;
  }
  const DictEntry& e = p->entries[f.next];
  if (f.comparing_values) {
    *a = e.value;
    *b = q->entries[f.candidate].value;
    return true;
  }
  // The key search of the dicts, one candidate at a time.
  if (f.probe == 0) f.walk = SlotWalk(e.hash, q->slot_count);
  for (; f.probe < slot_walk_steps(q->slot_count); ++f.probe, f.walk.next()) {
    const std::uint32_t s = q->slots[f.walk.slot];
    if (s == 0) break;
    if (s == kDictTombstone) continue;
    const DictEntry& other = q->entries[s - 1];
    if (other.state == 1 && other.hash == e.hash) {
      f.candidate = s - 1;
      *a = e.key;
      *b = other.key;
      return true;
    }
  }
  *verdict = false;
  return false;
}

// Takes in the answer for the pair next_pair gave; false when that answer
// decides the frame, whose verdict is then `*verdict`.
bool take_answer(EqualFrame& f, bool equal, bool* verdict) {
  if (!f.is_dict) {
    if (!equal) {
      *verdict = false;
      return false;
    }
    ++f.next;
    return true;
  }
  if (f.comparing_values) {
    if (!equal) {
      *verdict = false;
      return false;
    }
  } else if (!equal) {
    ++f.probe;
    f.walk.next();
    return true;
  } else if (!static_cast<const DictObject*>(f.pair.a)->is_set()) {
    f.comparing_values = true;
    return true;
  }
  f.comparing_values = false;
  f.probe = 0;
  ++f.next;
  return true;
}

// Sequences nested this deep are compared by plain recursion, with no work
// stacks to make (dict keys of one hash are compared often); deeper ones,
// dicts, and values that may hold themselves go to the walk.
constexpr int kQuickDepth = 4;

enum class Quick : std::uint8_t { unequal, equal, undecided, budget_spent };

Quick quick_equal(const Value& a, const Value& b, int depth_left, const WalkBudget* budget) {
  EqualFrame f;
  const Look look = look_at(a, b, &f);
  if (look != Look::enter) return look == Look::equal ? Quick::equal : Quick::unequal;
  if (depth_left == 0 || f.is_dict) return Quick::undecided;
  if (budget && !budget->spend(entering_cost(f.count))) return Quick::budget_spent;
  for (std::uint32_t i = 0; i < f.count; ++i) {
    const Quick q = quick_equal(f.x[i], f.y ? f.y[i] : f.floats[i], depth_left - 1, budget);
    if (q != Quick::equal) return q;
  }
  return Quick::equal;
}

WalkEnd equal_walk(const Value& a, const Value& b, bool* out, const WalkBudget* budget) {
  switch (quick_equal(a, b, kQuickDepth, budget)) {
    case Quick::unequal: *out = false; return WalkEnd::done;
    case Quick::equal: *out = true; return WalkEnd::done;
    case Quick::budget_spent: return WalkEnd::budget_spent;
    case Quick::undecided: break;
  }
  EqualFrame first;
  look_at(a, b, &first);
  ScratchBlocks* scratch = budget ? budget->scratch : nullptr;
  ScratchVector<EqualFrame> stack{ScratchAllocator<EqualFrame>(scratch)};
  OpenKeys<ObjectPair, AddressPairHash> open(scratch);
  std::unordered_set<ObjectPair, AddressPairHash> known_equal;
  std::size_t visits = 0;
  bool answer = false;
  bool have = false;
  EqualFrame entering = first;
  // Copied over `entering` for each pair: a copy is plain moves where
  // zeroing the frame in place compiles to a slow string store.
  const EqualFrame fresh{};
  for (;;) {
    if (!have) {
      // Enter the frame in `entering`.
      if (entering.pair.b && visits > kWalkRememberAfter && !open.contains(entering.pair) &&
          known_equal.count(entering.pair)) {
        answer = true;
        have = true;
      } else {
        if (!open.enter(entering.pair)) return WalkEnd::contains_itself;
        if (budget && !budget->spend(entering_cost(entering.count))) return WalkEnd::budget_spent;
        ++visits;
        stack.push_back(entering);
      }
    }
    while (!stack.empty()) {
      EqualFrame& f = stack.back();
      bool verdict = false;
      bool decided = have && !take_answer(f, answer, &verdict);
      have = false;
      Value x;
      Value y;
      if (!decided && !next_pair(f, &x, &y, &verdict)) decided = true;
      if (decided) {
        if (verdict && f.pair.b && visits > kWalkRememberAfter) known_equal.insert(f.pair);
        stack.pop_back();
        open.pop();
        answer = verdict;
        have = true;
        continue;
      }
      entering = fresh;
      const Look inner = look_at(x, y, &entering);
      if (inner == Look::enter) break;
      answer = inner == Look::equal;
      have = true;
    }
    if (stack.empty()) break;
  }
  *out = answer;
  return WalkEnd::done;
}

}  // namespace

WalkEnd values_equal(const Value& a, const Value& b, bool* equal, const WalkBudget* budget) {
  *equal = false;
  return equal_walk(a, b, equal, budget);
}

WalkEnd value_hash(const Value& v, std::uint64_t* hash, const WalkBudget* budget) {
  *hash = kObjectHash;
  return hash_walk(v, hash, budget);
}

bool Value::equals(const Value& a, const Value& b) {
  bool equal = false;
  return values_equal(a, b, &equal, nullptr) == WalkEnd::done && equal;
}

std::uint64_t Value::hash(const Value& v) {
  std::uint64_t h = 0;
  value_hash(v, &h, nullptr);
  return h;
}

ByteView value_as_str(const Value& v) {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::str) return {};
  const auto* s = static_cast<const StrObject*>(o);
  return {s->data(), s->length};
}

ByteView value_as_bytes(const Value& v) {
  const HeapObject* o = v.object();
  if (!o || o->kind != ObjectKind::bytes) return {};
  const auto* b = static_cast<const BytesObject*>(o);
  return {reinterpret_cast<const char*>(b->data()), b->length};
}

}  // namespace kelto_script
