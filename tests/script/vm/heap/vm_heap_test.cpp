// The VM's heap objects: strs, list and dict growth, equality and hashing,
// persisting frame values and releasing them at the end of a frame.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/vm/heap/heap.h"
#include "script/vm/heap/heap_objects.h"
#include "script/vm/values/value_keys.h"
#include "script/vm/vm.h"
#include "tests/script/compiler/compiler_test_support.h"
#include "tests/support/xorshift.h"

namespace kelto_script {
namespace {

struct HeapTest : ::testing::Test {
  Program program;
  VM vm{program, 0x100000};

  Value str(const std::string& text, bool persistent = false) {
    StrObject* s = vm.new_str_object(text.data(), static_cast<std::uint32_t>(text.size()), persistent);
    EXPECT_NE(s, nullptr);
    return Value::from_object(s);
  }
  Value tuple(std::initializer_list<Value> items) {
    TupleObject* t = vm.new_tuple_object(static_cast<std::uint32_t>(items.size()), false);
    std::uint32_t i = 0;
    for (const Value& v : items) t->items()[i++] = v;
    return Value::from_object(t);
  }
  Value list(std::initializer_list<Value> items) {
    ListObject* l = vm.new_list_object(0, false);
    for (const Value& v : items) EXPECT_TRUE(vm.list_append(l, v));
    return Value::from_object(l);
  }
};

TEST_F(HeapTest, StrKeepsByteLengthCodePointsAndHash) {
  const Value empty = str("");
  EXPECT_EQ(str_hash(as_str_object(empty)), 0xcbf29ce484222325ull);
  EXPECT_EQ(str_hash(as_str_object(str("today"))), 0xa411597d0674521eull);
  const Value e = str("\xC3\xA9");
  EXPECT_EQ(as_str_object(e)->length, 2u);
  EXPECT_EQ(as_str_object(e)->chars, 1u);
  EXPECT_EQ(as_str_object(e)->data()[2], '\0');
  const ByteView view = value_as_str(e);
  EXPECT_EQ(std::string(view.data, view.length), "\xC3\xA9");
  EXPECT_EQ(value_as_str(Value::from_int(1)).data, nullptr);
}

TEST_F(HeapTest, IteratingAStrYieldsWholeCharacters) {
  IteratorObject* it = vm.new_iterator_object(str("a\xC3\xA9z"), false);
  std::vector<std::string> got;
  Value v;
  bool not_iterable = true;
  while (vm.iterator_next(it, &v, &not_iterable)) {
    const ByteView b = value_as_str(v);
    got.emplace_back(b.data, b.length);
  }
  EXPECT_FALSE(not_iterable);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "\xC3\xA9", "z"}));
}

TEST_F(HeapTest, ListCapacityDoublesFromFour) {
  ListObject* l = vm.new_list_object(0, false);
  EXPECT_EQ(l->capacity, 0u);
  std::vector<std::uint32_t> capacities;
  for (int i = 0; i < 17; ++i) {
    ASSERT_TRUE(vm.list_append(l, Value::from_int(i)));
    if (capacities.empty() || capacities.back() != l->capacity) capacities.push_back(l->capacity);
  }
  EXPECT_EQ(capacities, (std::vector<std::uint32_t>{4, 8, 16, 32}));
  for (int i = 0; i < 17; ++i) EXPECT_EQ(l->items[i].as_int(), i);
}

// A list that grows by appends holds its last array alone: each growth
// takes only the bytes it adds, where copying took the whole new array.
TEST_F(HeapTest, AGrowingListCountsOnlyTheBytesItHolds) {
  for (const bool persistent : {false, true}) {
    SCOPED_TRACE(persistent ? "kept" : "frame");
    ListObject* l = vm.new_list_object(0, persistent);
    ASSERT_NE(l, nullptr);
    const std::uint64_t frame_before = vm.heap().frame_bytes();
    const std::uint64_t kept_before = vm.heap().kept_bytes();
    constexpr int kItems = 300000;
    for (int i = 0; i < kItems; ++i) ASSERT_TRUE(vm.list_append(l, Value::from_int(i)));
    ASSERT_EQ(l->capacity, 524288u);
    const std::uint64_t array = std::uint64_t{l->capacity} * sizeof(Value);
    if (persistent) {
      // The array's bytes, its header and rounding: as one block of it.
      EXPECT_EQ(vm.heap().kept_bytes() - kept_before, array + 16);
      EXPECT_EQ(vm.heap().frame_bytes(), frame_before);
    } else {
      // Only the array it outgrew in the arena's first block stays behind.
      EXPECT_GE(vm.heap().frame_bytes() - frame_before, array);
      EXPECT_LE(vm.heap().frame_bytes() - frame_before, array + array / 8);
    }
    for (int i = 0; i < kItems; i += 997) ASSERT_EQ(l->items[i].as_int(), i);
    EXPECT_EQ(l->items[kItems - 1].as_int(), kItems - 1);
    if (persistent) {
      l->refcount = 0;
      vm.release(Value::from_object(l));
      vm.drain_releases();
    }
  }
}

TEST_F(HeapTest, DictGrowsFromFourEntriesAndEightSlots) {
  DictObject* d = vm.new_dict_object(4, false);
  EXPECT_EQ(d->capacity, 4u);
  EXPECT_EQ(d->slot_count, 8u);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(vm.dict_set(d, Value::from_int(i), Value::from_int(i * 10)));
  EXPECT_EQ(d->capacity, 12u);
  EXPECT_EQ(d->slot_count, 32u);
  for (int i = 0; i < 5; ++i) {
    Value out;
    ASSERT_TRUE(vm.dict_get(d, Value::from_int(i), &out));
    EXPECT_EQ(out.as_int(), i * 10);
  }
}

TEST_F(HeapTest, RemovedKeysLeaveInsertionOrderForTheRest) {
  DictObject* d = vm.new_dict_object(4, false);
  for (int i : {1, 2, 3}) vm.dict_set(d, Value::from_int(i), Value{});
  Value k, v;
  ASSERT_TRUE(vm.dict_remove(d, Value::from_int(2), &k, &v));
  EXPECT_EQ(k.as_int(), 2);
  EXPECT_FALSE(vm.dict_get(d, Value::from_int(2), nullptr));
  vm.dict_set(d, Value::from_int(9), Value{});
  IteratorObject* it = vm.new_iterator_object(Value::from_object(d), false);
  std::vector<std::int64_t> keys;
  bool not_iterable = false;
  while (vm.iterator_next(it, &v, &not_iterable)) keys.push_back(v.as_int());
  EXPECT_EQ(keys, (std::vector<std::int64_t>{1, 3, 9}));
  vm.dict_clear(d);
  EXPECT_EQ(d->live, 0u);
  EXPECT_FALSE(vm.dict_get(d, Value::from_int(1), nullptr));
}

// Keys that start their search at one slot: a key past a deleted slot is
// still found and replaced in place, and a new key takes the deleted slot.
TEST_F(HeapTest, KeysPastADeletedSlotAreFoundAndNewKeysReuseIt) {
  DictObject* d = vm.new_dict_object(4, false);
  ASSERT_EQ(d->slot_count, 8u);
  // Ints below 32 that share a first slot mix no more bits in, so their
  // walks go on alike: each later one passes the slots of the earlier ones.
  const std::vector<std::int64_t> same_start = {0, 8, 16, 24};
  SlotWalk walk(int_hash(0), 8);
  walk.next();
  const std::uint32_t second = walk.slot;
  for (const std::int64_t key : same_start) {
    SlotWalk other(int_hash(static_cast<std::uint64_t>(key)), 8);
    other.next();
    ASSERT_EQ(other.slot, second) << key;
  }
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(vm.dict_set(d, Value::from_int(same_start[i]), Value::from_int(i)));
  ASSERT_TRUE(vm.dict_remove(d, Value::from_int(same_start[1]), nullptr, nullptr));
  EXPECT_EQ(d->slots[second], kDictTombstone);
  ASSERT_TRUE(vm.dict_set(d, Value::from_int(same_start[2]), Value::from_int(20)));
  EXPECT_EQ(d->live, 2u);
  EXPECT_EQ(d->used, 3u);
  ASSERT_TRUE(vm.dict_set(d, Value::from_int(same_start[3]), Value::from_int(30)));
  EXPECT_EQ(d->slots[second], 4u);
  Value v;
  ASSERT_TRUE(vm.dict_get(d, Value::from_int(same_start[2]), &v));
  EXPECT_EQ(v.as_int(), 20);
  ASSERT_TRUE(vm.dict_get(d, Value::from_int(same_start[3]), &v));
  EXPECT_EQ(v.as_int(), 30);
  EXPECT_EQ(vm.value_repr(Value::from_object(d)),
            "{" + std::to_string(same_start[0]) + ": 0, " + std::to_string(same_start[2]) +
                ": 20, " + std::to_string(same_start[3]) + ": 30}");
}

TEST_F(HeapTest, DictsAndSetsCompareByContentNotOrder) {
  DictObject* a = vm.new_dict_object(4, false);
  DictObject* b = vm.new_dict_object(4, false);
  DictObject* s = vm.new_set_object(4, false);
  vm.dict_set(a, Value::from_int(1), str("x"));
  vm.dict_set(a, Value::from_int(3), str("y"));
  vm.dict_set(b, Value::from_int(3), str("y"));
  vm.dict_set(b, Value::from_int(1), str("x"));
  vm.dict_set(s, Value::from_int(1), Value{});
  vm.dict_set(s, Value::from_int(3), Value{});
  EXPECT_TRUE(Value::equals(Value::from_object(a), Value::from_object(b)));
  EXPECT_FALSE(Value::equals(Value::from_object(a), Value::from_object(s)));
  vm.dict_set(b, Value::from_int(1), str("z"));
  EXPECT_FALSE(Value::equals(Value::from_object(a), Value::from_object(b)));
}

TEST_F(HeapTest, EqualNumbersVectorsAndTuplesHashAlike) {
  const Value vec = Value::from_vector2(1, 2);
  const Value ints = tuple({Value::from_int(1), Value::from_int(2)});
  const Value floats = tuple({Value::from_float(1.0), Value::from_float(2.0)});
  EXPECT_TRUE(Value::equals(vec, ints));
  EXPECT_TRUE(Value::equals(floats, vec));
  EXPECT_EQ(Value::hash(vec), Value::hash(ints));
  EXPECT_EQ(Value::hash(vec), Value::hash(floats));

  const Value one[] = {Value::from_bool(true), Value::from_int(1), Value::from_float(1.0)};
  for (const Value& x : one) {
    EXPECT_TRUE(Value::equals(x, one[0]));
    EXPECT_EQ(Value::hash(x), Value::hash(one[0]));
  }
  DictObject* d = vm.new_dict_object(4, false);
  vm.dict_set(d, Value::from_bool(true), str("t"));
  Value out;
  EXPECT_TRUE(vm.dict_get(d, Value::from_float(1.0), &out));
  EXPECT_TRUE(Value::equals(out, str("t")));
}

TEST_F(HeapTest, NanAndNullEntityFollowTheScalarRules) {
  const Value nan = Value::from_float(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(Value::equals(nan, nan));
  DictObject* d = vm.new_dict_object(4, false);
  vm.dict_set(d, nan, Value::from_int(1));
  EXPECT_FALSE(vm.dict_get(d, nan, nullptr));

  const Value null_entity = Value::from_entity(0x500000000ull);
  EXPECT_TRUE(Value::equals(null_entity, Value{}));
  EXPECT_EQ(Value::hash(null_entity), Value::hash(Value{}));
  EXPECT_FALSE(Value::equals(Value::from_entity(7), Value{}));
  EXPECT_FALSE(Value::equals(Value::from_object(nullptr), Value{}));
  EXPECT_TRUE(Value::equals(Value::from_int(1LL << 53), Value::from_float(9007199254740992.0)));
  EXPECT_FALSE(Value::equals(Value::from_int((1LL << 53) + 1), Value::from_float(9007199254740992.0)));
}

TEST_F(HeapTest, RangeWithStepZeroWalksByOne) {
  RangeObject* r = vm.new_range_object(0, 3, 0, false);
  EXPECT_EQ(r->step, 1);
  IteratorObject* it = vm.new_iterator_object(Value::from_object(r), false);
  std::vector<std::int64_t> got;
  Value v;
  bool not_iterable = false;
  while (vm.iterator_next(it, &v, &not_iterable)) got.push_back(v.as_int());
  EXPECT_EQ(got, (std::vector<std::int64_t>{0, 1, 2}));
  IteratorObject* bad = vm.new_iterator_object(Value::from_int(3), false);
  EXPECT_FALSE(vm.iterator_next(bad, &v, &not_iterable));
  EXPECT_TRUE(not_iterable);
}

TEST_F(HeapTest, RangeNearTheIntLimitStopsWithoutWrapping) {
  const std::int64_t top = std::numeric_limits<std::int64_t>::max();
  RangeObject* r = vm.new_range_object(top - 2, top, 5, false);
  IteratorObject* it = vm.new_iterator_object(Value::from_object(r), false);
  Value v;
  bool not_iterable = false;
  ASSERT_TRUE(vm.iterator_next(it, &v, &not_iterable));
  EXPECT_EQ(v.as_int(), top - 2);
  EXPECT_FALSE(vm.iterator_next(it, &v, &not_iterable));
}

TEST_F(HeapTest, PersistingKeepsASharedInnerListShared) {
  const Value inner = list({Value::from_int(1)});
  const Value outer = list({inner, inner});
  const Value kept = vm.persist(outer);
  ListObject* copy = as_list_object(kept);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->persistent());
  EXPECT_FALSE(vm.heap().in_frame(copy));
  ASSERT_EQ(copy->count, 2u);
  EXPECT_EQ(copy->items[0].object(), copy->items[1].object());
  EXPECT_EQ(copy->items[0].object()->refcount, 2);
  EXPECT_TRUE(Value::equals(kept, outer));
  vm.release(kept);
  vm.drain_releases();
  EXPECT_EQ(vm.heap().queued(), 0u);
}

TEST_F(HeapTest, PersistingASelfCapturingFunctionCapturesItsCopy) {
  FunctionObject* f = vm.new_function_object(0, 1, 0, false);
  f->captures()[0] = Value::from_object(f);
  const Value kept = vm.persist(Value::from_object(f));
  FunctionObject* copy = as_function_object(kept);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->captures()[0].object(), copy);
  // The copy holds itself: two counts, one of them its own.
  EXPECT_EQ(copy->refcount, 2);
  // The cycle outlives its last outside holder; the heap frees it when it goes.
  vm.release(kept);
  vm.drain_releases();
  EXPECT_EQ(copy->refcount, 1);
}

TEST_F(HeapTest, PersistingIteratorsAndMethodsGivesNone) {
  IteratorObject* it = vm.new_iterator_object(Value::from_int(1), false);
  MethodObject* m = vm.new_method_object(Value{}, 0, false);
  EXPECT_TRUE(vm.persist(Value::from_object(it)).is_none());
  EXPECT_TRUE(vm.persist(Value::from_object(m)).is_none());
  const Value n = Value::from_int(5);
  EXPECT_EQ(vm.persist(n).bits, n.bits);
}

TEST_F(HeapTest, ReleasedObjectsWaitForTheEndOfFrame) {
  const Value s = str("kept", true);
  StrObject* object = as_str_object(s);
  object->refcount = 0;
  vm.release(s);
  vm.release(s);
  EXPECT_EQ(vm.heap().queued(), 1u);
  EXPECT_EQ(std::string(object->data()), "kept");
  vm.end_frame();
  EXPECT_EQ(vm.heap().queued(), 0u);
}

TEST_F(HeapTest, DictStoreOnAPersistentDictKeepsTheFirstKeyCopy) {
  DictObject* d = vm.new_dict_object(4, true);
  ASSERT_TRUE(vm.dict_store(d, str("key"), list({Value::from_int(1)})));
  const Value first_key = d->entries[0].key;
  ASSERT_TRUE(vm.dict_store(d, str("key"), list({Value::from_int(2)})));
  EXPECT_EQ(d->live, 1u);
  EXPECT_EQ(d->entries[0].key.object(), first_key.object());
  EXPECT_EQ(first_key.object()->refcount, 1);
  // The replaced value waits for the drain; nothing else was made.
  EXPECT_EQ(vm.heap().queued(), 1u);
  vm.release(Value::from_object(d));
  vm.end_frame();
}

// Values nested far deeper than any C++ stack could recurse are compared,
// hashed and kept whole.
TEST_F(HeapTest, DeepNestingIsWalkedWhole) {
  Value a = list({});
  Value b = list({});
  Value c = list({Value::from_int(1)});
  for (int i = 0; i < 100000; ++i) {
    a = list({a});
    b = list({b});
    c = list({c});
  }
  EXPECT_TRUE(Value::equals(a, b));
  EXPECT_FALSE(Value::equals(a, c));
  Value t = tuple({});
  Value u = tuple({});
  for (int i = 0; i < 100000; ++i) {
    t = tuple({t});
    u = tuple({u});
  }
  EXPECT_EQ(Value::hash(t), Value::hash(u));
  EXPECT_NE(Value::hash(t), Value::hash(tuple({})));
  const Value kept = vm.persist(a);
  ASSERT_TRUE(vm.kept_whole());
  EXPECT_TRUE(Value::equals(kept, b));
  EXPECT_TRUE(kept.object()->persistent());
  vm.release(kept);
  vm.drain_releases();
}

// A kept copy has one copy of each object, by identity: what the value
// shares, and the containers it holds itself through, are shared so in the
// copy, and the walk visits each object once, not once per path.
TEST_F(HeapTest, AKeptCopyKeepsSharingAndCycles) {
  const Value text = str("x");
  const Value inner = list({Value::from_int(1), text});
  as_list_object(inner)->items[0] = inner;
  const Value outer = list({text, inner, tuple({inner, text})});
  const Value kept = vm.persist(outer);
  ASSERT_TRUE(vm.kept_whole());
  const ListObject* k = as_list_object(kept);
  ASSERT_TRUE(k && k->persistent() && k->count == 3);
  const ListObject* kept_inner = as_list_object(k->items[1]);
  ASSERT_TRUE(kept_inner && kept_inner->persistent());
  EXPECT_NE(kept_inner, as_list_object(inner));
  EXPECT_EQ(kept_inner->items[0].object(), kept_inner);
  EXPECT_EQ(as_tuple_object(k->items[2])->items()[0].object(), kept_inner);
  EXPECT_EQ(k->items[0].object(), kept_inner->items[1].object());
  EXPECT_EQ(as_tuple_object(k->items[2])->items()[1].object(), k->items[0].object());
  EXPECT_EQ(vm.value_text(kept), "['x', [[...], 'x'], ([[...], 'x'], 'x')]");
  // Held by the outer list, the tuple and itself.
  EXPECT_EQ(kept_inner->refcount, 3);
  vm.release(kept);
  vm.drain_releases();

  // Each level holds the one below twice: 2^60 paths, 61 objects.
  Value shared = list({Value::from_int(2)});
  for (int i = 0; i < 60; ++i) shared = list({shared, shared});
  const std::uint64_t before = vm.heap().kept_bytes();
  const Value levels = vm.persist(shared);
  ASSERT_TRUE(vm.kept_whole());
  EXPECT_LT(vm.heap().kept_bytes() - before, 61u * 256u);
  const ListObject* level = as_list_object(levels);
  for (int i = 0; i < 60; ++i) {
    ASSERT_TRUE(level && level->count == 2);
    EXPECT_EQ(level->items[0].object(), level->items[1].object());
    level = as_list_object(level->items[0]);
  }
  ASSERT_TRUE(level && level->count == 1);
  vm.release(levels);
  vm.drain_releases();
  EXPECT_EQ(vm.heap().kept_bytes(), before);
}

TEST_F(HeapTest, FrameObjectsStopAtTheFrameByteCap) {
  VMLimits limits;
  limits.frame_bytes = 4096;
  vm.set_limits(limits);
  int made = 0;
  while (vm.new_list_object(16, false) && made < 1000) ++made;
  EXPECT_LT(made, 1000);
  EXPECT_GT(made, 0);
  vm.end_frame();
  EXPECT_NE(vm.new_list_object(16, false), nullptr);
}

// Frame and kept allocations of every size, frees, new caps and frame ends
// in a mix: each allocation is had exactly when the budget's room holds it,
// the frame counts each size as asked, and every whole piece handed out is
// paid once, whichever path (inline or general) made it.
TEST(HeapBudget, AllocationsStopExactlyAtTheCapAndPayEveryPiece) {
  struct Paid {
    std::uint64_t units = 0;
    static bool pay(void* owner, std::uint64_t units) {
      static_cast<Paid*>(owner)->units += units;
      return true;
    }
  };
  int refused = 0;
  for (const std::uint64_t cap : {std::uint64_t{20000}, std::uint64_t{200000}, std::uint64_t{1} << 20}) {
    SCOPED_TRACE(cap);
    Heap heap(4096, cap);
    Paid paid;
    heap.set_payer(WalkBudget{&Paid::pay, &paid});
    std::vector<void*> kept;
    std::uint64_t handed = 0;
    klu::testing::Xorshift next{0x9E3779B97F4A7C15ull};
    for (int step = 0; step < 4000; ++step) {
      const std::uint64_t pick = next() % 100;
      if (pick < 2) {
        heap.reset_frame();
        EXPECT_EQ(heap.frame_bytes(), 0u);
        continue;
      }
      if (pick < 4) {
        heap.set_frame_byte_cap(cap / 2 + next() % cap);
        continue;
      }
      if (pick < 10 && !kept.empty()) {
        heap.free_block(kept.back());
        kept.pop_back();
        continue;
      }
      const bool persistent = pick < 25;
      const std::uint64_t size = 1 + (next() % 8 == 0 ? next() % 10000 : next() % 200);
      const std::uint64_t frame_before = heap.frame_bytes();
      const bool fits = size <= heap.frame_byte_cap() - std::min(heap.frame_byte_cap(), heap.used_bytes());
      void* p = heap.allocate(size, persistent);
      ASSERT_EQ(p != nullptr, fits) << "step " << step << " size " << size;
      if (!p) {
        ++refused;
        continue;
      }
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
      std::memset(p, 0xA5, size);
      handed += size;
      EXPECT_EQ(heap.frame_bytes(), frame_before + (persistent ? 0 : size));
      if (persistent) kept.push_back(p);
      EXPECT_EQ(paid.units, (handed >> kPaidBytesShift) * kStepsPerPaidPiece);
    }
    for (void* p : kept) heap.free_block(p);
    EXPECT_EQ(heap.kept_bytes(), 0u);
  }
  EXPECT_GT(refused, 0);
}

// A script that keeps what it makes runs out of memory at the same point
// whatever the C heap held free before: the budget counts what the script
// asked for, never what one allocator or another handed out for it.
TEST(HeapBudget, AScriptRunsOutOfMemoryAtTheSamePointWhateverTheCHeapHeld) {
  const char* const source =
      "kept = []\n"
      "names = {'a': [1, 2, 3], 'b': 'xyz' * 5, 'c': (1, [2])}\n"
      "def fill(n):\n"
      "    for i in range(n):\n"
      "        kept.append([i, str(i) * (i % 9), {i: i}])\n"
      "def size():\n"
      "    return len(kept)\n";
  klu::testing::Xorshift next{0x2545F4914F6CDD1Dull};
  std::vector<void*> held;
  std::vector<std::int64_t> sizes;
  std::vector<std::uint64_t> top_level;  // the budget's kept bytes after the top level
  for (int run = 0; run < 6; ++run) {
    // Blocks of many sizes taken and some given back, so the free lists
    // the next VM meets are another's.
    for (int i = 0; i < 400; ++i) held.push_back(std::malloc(8 + next() % 600));
    for (std::size_t i = 0; i < held.size(); i += 1 + next() % 3) {
      std::free(held[i]);
      held[i] = nullptr;
    }
    testing::Package package;
    const Program program = testing::compile_one(package, "main", source);
    ASSERT_TRUE(program.diagnostics.empty());
    VMLimits limits;
    limits.frame_bytes = 256 << 10;
    VM vm(program, 0x10000, limits);
    ASSERT_TRUE(vm.run_modules().ok());
    top_level.push_back(vm.heap().kept_bytes());
    const RunResult filled = vm.call_by_name("main.fill", {Value::from_int(1000000)});
    EXPECT_EQ(filled.failure.message, "frame budget exhausted");
    const RunResult size = vm.call_by_name("main.size", {});
    ASSERT_TRUE(size.ok()) << size.failure.message;
    sizes.push_back(size.value.as_int());
  }
  for (void* p : held) std::free(p);
  EXPECT_GT(sizes[0], 100);
  EXPECT_EQ(top_level, std::vector<std::uint64_t>(top_level.size(), top_level[0]));
  EXPECT_EQ(sizes, std::vector<std::int64_t>(sizes.size(), sizes[0]));
}

// Engine objects are shared by their five ids; entities past slot 65535
// must not be handed the object of a low slot under another row.
TEST_F(HeapTest, InternedNativeObjectsAreOnePerIdsEvenForHighSlots) {
  struct Ids {
    std::int32_t id, a0, a1, a2, a3;
  };
  const Ids ids[] = {{10, 65537, -1, 1, -1}, {11, 1, -1, 1, -1}, {10, 1, -1, 1, -1},
                     {10, 1, -1, 1 << 28, -1}, {10, 0, -1, 1, -1}, {-1, -1, -1, -1, -1},
                     {10, 1, 2, 3, 4}, {10, 1, 2, 3, 5}};
  std::vector<const NativeObject*> seen;
  for (const Ids& i : ids) {
    const Value v = vm.intern_native(i.id, i.a0, i.a1, i.a2, i.a3);
    ASSERT_TRUE(v.is_ref());
    const auto* n = static_cast<const NativeObject*>(v.object());
    EXPECT_EQ(n->id, i.id);
    EXPECT_EQ(n->a0, i.a0);
    EXPECT_EQ(n->a2, i.a2);
    EXPECT_EQ(n->a3, i.a3);
    for (const NativeObject* other : seen) EXPECT_NE(n, other);
    seen.push_back(n);
    EXPECT_EQ(vm.intern_native(i.id, i.a0, i.a1, i.a2, i.a3).object(), v.object());
  }
}

}  // namespace
}  // namespace kelto_script
