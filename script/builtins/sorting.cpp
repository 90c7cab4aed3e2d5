// VM::sort_values: keys computed once per item, then an order-keeping merge
// sort of small records; the first ordering failure stops all comparing and
// leaves the items as they were. Many keys that are all ints or int tuples
// of one length take radix passes; keys that are all ints, short tuples of
// ints, strs, or tuples of ints and strs with one kind in each place sort as
// packed records; among mixed keys strs, numbers and tuples of them compare
// without the general ordering, which stays the judge of everything else.
#include "script/builtins/sorting.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "script/vm/heap/heap_objects.h"
#include "script/vm/heap/scratch_blocks.h"
#include "script/builtins/number_ops.h"
#include "script/vm/vm.h"

namespace kelto_script {

namespace {

// The sort's own arrays come from the VM's kept scratch blocks: a big sort
// made every frame then reuses its pages.
using Scratch = ScratchAllocator<std::byte>;
using Records = ScratchVector<SortRecord>;
using Positions = ScratchVector<std::uint64_t>;

struct SortState {
  VM& vm;
  bool reverse = false;
  VM::Failure failure;  // kind stays 0 until a comparison fails
};

// quick_order's answer when the pair needs the general ordering.
constexpr int kUndecided = 3;

bool is_integral(const Value& v) { return v.is_int() || v.is_bool(); }

std::int64_t integral_of(const Value& v) { return v.is_int() ? v.as_int() : (v.as_bool() ? 1 : 0); }

int compare_str_bytes(const StrObject* a, const StrObject* b) {
  const std::uint32_t shorter = a->length < b->length ? a->length : b->length;
  const int r = shorter == 0 ? 0 : std::memcmp(a->data(), b->data(), shorter);
  if (r != 0) return r < 0 ? -1 : 1;
  if (a->length == b->length) return 0;
  return a->length < b->length ? -1 : 1;
}

// The order of two numbers or two strs (-1, 0, 1, or 2 when unordered), as
// the general ordering gives it; kUndecided for any other pair. Inline: the
// merge asks it for every item of every tuple key it compares.
[[gnu::always_inline]] inline int quick_order(const Value& a, const Value& b) {
  if (a.is_number() && b.is_number()) {
    if (a.is_int() && b.is_int()) {
      return a.as_int() < b.as_int() ? -1 : (a.as_int() > b.as_int() ? 1 : 0);
    }
    return compare_numbers(a, b);
  }
  const StrObject* x = as_str_object(a);
  const StrObject* y = as_str_object(b);
  if (x && y) return compare_str_bytes(x, y);
  return kUndecided;
}

// The general ordering's answer for two keys. Tuples are walked here while
// their items are numbers or strs: the first unequal pair decides, as it
// does there; any other item hands the whole pair to the general ordering.
int key_order(VM& vm, const Value& a, const Value& b, VM::Failure* failure) {
  const int quick = quick_order(a, b);
  if (quick != kUndecided) return quick;
  const TupleObject* x = as_tuple_object(a);
  const TupleObject* y = as_tuple_object(b);
  if (x && y) {
    const std::uint32_t shorter = x->count < y->count ? x->count : y->count;
    std::uint32_t i = 0;
    for (; i < shorter; ++i) {
      const Value& p = x->items()[i];
      const Value& q = y->items()[i];
      if (p.is_int() && q.is_int()) {
        if (p.as_int() != q.as_int()) return p.as_int() < q.as_int() ? -1 : 1;
        continue;
      }
      const int r = quick_order(p, q);
      if (r == kUndecided) break;
      if (r != 0) return r;
    }
    if (i == shorter) {
      if (x->count == y->count) return 0;
      return x->count < y->count ? -1 : 1;
    }
  }
  return vm.compare_order(a, b, failure);
}

// Keys of these shapes are totally ordered, so a sort that breaks ties by
// input index gives the order-keeping merge's result. Their records carry
// what is compared, so the sort reads no object.
constexpr std::uint32_t kPackedItems = 4;

// An int key with its item's input index.
struct IntRecord {
  std::int64_t key;
  std::uint64_t position;
};

// A short tuple of ints, packed with its item's input index.
struct PackedRecord {
  std::int64_t items[kPackedItems];
  std::uint32_t count;
  std::uint64_t position;
};

// A str key: its first eight bytes as a big-endian number, then the str.
struct StrRecord {
  std::uint64_t prefix;
  const StrObject* str;
  std::uint64_t position;
};

bool packs(const Value& key) {
  const TupleObject* t = as_tuple_object(key);
  if (!t || t->count > kPackedItems) return false;
  for (std::uint32_t i = 0; i < t->count; ++i)
    if (!is_integral(t->items()[i])) return false;
  return true;
}

PackedRecord packed(const Value& key, std::uint64_t position) {
  PackedRecord r{};
  r.position = position;
  const TupleObject* t = as_tuple_object(key);
  r.count = t->count;
  for (std::uint32_t i = 0; i < t->count; ++i) r.items[i] = integral_of(t->items()[i]);
  return r;
}

struct IntOrder {
  int operator()(const IntRecord& a, const IntRecord& b) const {
    return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
  }
};

struct PackedOrder {
  int operator()(const PackedRecord& a, const PackedRecord& b) const;
};

int PackedOrder::operator()(const PackedRecord& a, const PackedRecord& b) const {
  const std::uint32_t shorter = a.count < b.count ? a.count : b.count;
  for (std::uint32_t i = 0; i < shorter; ++i)
    if (a.items[i] != b.items[i]) return a.items[i] < b.items[i] ? -1 : 1;
  if (a.count == b.count) return 0;
  return a.count < b.count ? -1 : 1;
}

StrRecord str_record(const Value& key, std::uint64_t position) {
  const StrObject* s = as_str_object(key);
  std::uint64_t prefix = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(s->data());
  for (std::uint32_t i = 0; i < 8; ++i) prefix = prefix << 8 | (i < s->length ? bytes[i] : 0u);
  return {prefix, s, position};
}

// Equal prefixes leave the bytes to decide ("a" and "a\0" share one).
struct StrOrder {
  int operator()(const StrRecord& a, const StrRecord& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
    return compare_str_bytes(a.str, b.str);
  }
};

// A tuple key of ints (or bools) and strs, each place holding one kind in
// every key: the order of its first item as an unsigned number (an int's
// with the sign bit flipped, a str's first eight bytes), then the tuple.
struct TupleRecord {
  std::uint64_t first;
  const TupleObject* tuple;
  std::uint64_t position;
};

// Which places of the tuple keys hold strs; the rest hold ints.
constexpr std::uint32_t kTuplePlaces = 8;
struct TuplePlaces {
  bool str[kTuplePlaces] = {};
};

// The places' kinds when every key is a tuple of 1 to kTuplePlaces ints
// and strs and each place holds one kind throughout; false otherwise.
bool tuple_places(const Records& keys, TuplePlaces* places) {
  std::uint32_t known = 0;
  for (const SortRecord& r : keys) {
    const TupleObject* t = as_tuple_object(r.key);
    if (!t || t->count == 0 || t->count > kTuplePlaces) return false;
    for (std::uint32_t c = 0; c < t->count; ++c) {
      const Value& v = t->items()[c];
      const bool str = as_str_object(v) != nullptr;
      if (!str && !is_integral(v)) return false;
      if (c == known) {
        places->str[c] = str;
        ++known;
      } else if (places->str[c] != str) {
        return false;
      }
    }
  }
  return true;
}

TupleRecord tuple_record(const Value& key, std::uint64_t position) {
  const TupleObject* t = as_tuple_object(key);
  const Value& first = t->items()[0];
  const std::uint64_t order = as_str_object(first)
                                  ? str_record(first, position).prefix
                                  : static_cast<std::uint64_t>(integral_of(first)) ^
                                        (std::uint64_t{1} << 63);
  return {order, t, position};
}

// Equal first orders leave the items to decide, place by place; a shorter
// tuple that matches a longer one's start comes first.
struct TupleOrder {
  const TuplePlaces* places;
  int operator()(const TupleRecord& a, const TupleRecord& b) const {
    if (a.first != b.first) return a.first < b.first ? -1 : 1;
    const TupleObject* x = a.tuple;
    const TupleObject* y = b.tuple;
    const std::uint32_t shorter = x->count < y->count ? x->count : y->count;
    for (std::uint32_t c = 0; c < shorter; ++c) {
      const Value& p = x->items()[c];
      const Value& q = y->items()[c];
      if (places->str[c]) {
        const int r = compare_str_bytes(as_str_object(p), as_str_object(q));
        if (r != 0) return r;
      } else if (integral_of(p) != integral_of(q)) {
        return integral_of(p) < integral_of(q) ? -1 : 1;
      }
    }
    if (x->count == y->count) return 0;
    return x->count < y->count ? -1 : 1;
  }
};

template <typename Record, typename Order>
void sort_total(ScratchVector<Record>& records, bool reverse, Order order, Positions& positions) {
  if (reverse) {
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
      const int r = order(a, b);
      return r > 0 || (r == 0 && a.position < b.position);
    });
  } else {
    std::sort(records.begin(), records.end(), [&](const Record& a, const Record& b) {
      const int r = order(a, b);
      return r < 0 || (r == 0 && a.position < b.position);
    });
  }
  for (std::size_t i = 0; i < records.size(); ++i) positions[i] = records[i].position;
}

// Int keys within a span no wider than their count sort by counting: each
// key's slot is found, then the items go out in input order, which keeps
// equal keys in input order in both directions.
bool sort_by_counting(const Records& keys, bool reverse, Positions& positions) {
  if (keys.empty()) return false;
  std::int64_t low = integral_of(keys[0].key);
  std::int64_t high = low;
  for (const SortRecord& r : keys) {
    const std::int64_t k = integral_of(r.key);
    low = k < low ? k : low;
    high = k > high ? k : high;
  }
  const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
  if (span >= keys.size()) return false;
  const auto slot = [&](const SortRecord& r) {
    const std::uint64_t offset =
        static_cast<std::uint64_t>(integral_of(r.key)) - static_cast<std::uint64_t>(low);
    return static_cast<std::size_t>(reverse ? span - offset : offset);
  };
  Positions starts(static_cast<std::size_t>(span) + 2, 0, positions.get_allocator());
  for (const SortRecord& r : keys) ++starts[slot(r) + 1];
  for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
  for (std::size_t i = 0; i < keys.size(); ++i) positions[starts[slot(keys[i])]++] = i;
  return true;
}

// Stable least-significant-digit radix sort of the positions 0 .. n - 1 by
// int columns compared in order (the first decides, then the next): one
// counting pass per 11-bit digit of each column's span, the last column
// first. A pass keeps the order of equal digits, so equal keys keep their
// input order, in reverse too (where the digits go from high to low).
constexpr unsigned kRadixBits = 11;
constexpr std::size_t kRadixBuckets = std::size_t{1} << kRadixBits;

// The columns lie one after another, n ints each.
void radix_sort(const ScratchVector<std::int64_t>& columns, std::size_t n, bool reverse,
                Positions& positions) {
  const Scratch scratch = positions.get_allocator();
  ScratchVector<std::uint32_t> order(n, scratch);
  ScratchVector<std::uint32_t> next(n, scratch);
  for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
  Positions offsets(n, scratch);
  ScratchVector<std::size_t> starts(kRadixBuckets + 1, scratch);
  for (std::size_t c = columns.size() / n; c-- > 0;) {
    const std::int64_t* const keys = columns.data() + c * n;
    const std::int64_t low = *std::min_element(keys, keys + n);
    std::uint64_t span = 0;
    // Offsets from the least key take the whole span of 64-bit ints.
    for (std::size_t i = 0; i < n; ++i) {
      offsets[i] = static_cast<std::uint64_t>(keys[i]) - static_cast<std::uint64_t>(low);
      span = offsets[i] > span ? offsets[i] : span;
    }
    for (unsigned shift = 0; shift < 64 && (span >> shift) != 0; shift += kRadixBits) {
      const auto digit = [&](std::uint32_t item) {
        const std::size_t d = (offsets[item] >> shift) & (kRadixBuckets - 1);
        return reverse ? kRadixBuckets - 1 - d : d;
      };
      std::fill(starts.begin(), starts.end(), 0);
      for (std::size_t i = 0; i < n; ++i) ++starts[digit(order[i]) + 1];
      for (std::size_t b = 1; b <= kRadixBuckets; ++b) starts[b] += starts[b - 1];
      for (std::size_t i = 0; i < n; ++i) next[starts[digit(order[i])]++] = order[i];
      order.swap(next);
    }
  }
  for (std::size_t i = 0; i < n; ++i) positions[i] = order[i];
}

// Int keys, or int tuples all of one length, as columns of ints.
bool int_columns(const Records& keys, ScratchVector<std::int64_t>* columns) {
  if (keys.empty()) return false;
  const bool tuples = as_tuple_object(keys[0].key) != nullptr;
  const std::uint32_t width = tuples ? as_tuple_object(keys[0].key)->count : 1;
  // The items of key i, or the key itself; null for a key of another shape.
  const auto items_of = [&](const Value& key) -> const Value* {
    if (!tuples) return is_integral(key) ? &key : nullptr;
    const TupleObject* t = as_tuple_object(key);
    if (!t || t->count != width) return nullptr;
    for (std::uint32_t c = 0; c < width; ++c)
      if (!is_integral(t->items()[c])) return nullptr;
    return t->items();
  };
  for (const SortRecord& r : keys)
    if (!items_of(r.key)) return false;
  const std::size_t n = keys.size();
  columns->assign(std::size_t{width} * n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    const Value* items = items_of(keys[i].key);
    for (std::uint32_t c = 0; c < width; ++c) (*columns)[c * n + i] = integral_of(items[c]);
  }
  return true;
}

// Sorts keys of one totally ordered shape into positions; false when the
// keys have no such shape.
bool sort_by_shape(const Records& keys, bool reverse, Positions& positions) {
  const Scratch scratch = positions.get_allocator();
  const auto all = [&](auto test) {
    return std::all_of(keys.begin(), keys.end(), [&](const SortRecord& r) { return test(r.key); });
  };
  if (all(is_integral) && sort_by_counting(keys, reverse, positions)) return true;
  // Ints and int tuples of one length in number enough to repay the passes.
  ScratchVector<std::int64_t> columns(scratch);
  if (keys.size() >= kRadixBuckets && int_columns(keys, &columns)) {
    radix_sort(columns, keys.size(), reverse, positions);
    return true;
  }
  if (all(is_integral)) {
    ScratchVector<IntRecord> records(keys.size(), scratch);
    for (std::size_t i = 0; i < keys.size(); ++i) records[i] = {integral_of(keys[i].key), i};
    sort_total(records, reverse, IntOrder{}, positions);
    return true;
  }
  if (all(packs)) {
    ScratchVector<PackedRecord> records(keys.size(), scratch);
    for (std::size_t i = 0; i < keys.size(); ++i) records[i] = packed(keys[i].key, i);
    sort_total(records, reverse, PackedOrder{}, positions);
    return true;
  }
  if (all([](const Value& v) { return as_str_object(v) != nullptr; })) {
    ScratchVector<StrRecord> records(keys.size(), scratch);
    for (std::size_t i = 0; i < keys.size(); ++i) records[i] = str_record(keys[i].key, i);
    sort_total(records, reverse, StrOrder{}, positions);
    return true;
  }
  TuplePlaces places;
  if (tuple_places(keys, &places)) {
    ScratchVector<TupleRecord> records(keys.size(), scratch);
    for (std::size_t i = 0; i < keys.size(); ++i) records[i] = tuple_record(keys[i].key, i);
    sort_total(records, reverse, TupleOrder{&places}, positions);
    return true;
  }
  return false;
}

}  // namespace

bool VM::sort_values(std::vector<Value>& items, const Value* key, bool reverse,
                     Failure* failure) {
  // A sort's comparisons, about n log n of them, are paid up front; one
  // goes through the value protocol and moves records, the cost of many
  // instructions.
  constexpr std::uint64_t kStepsPerComparison = 16;
  const std::uint64_t n = items.size();
  if (!charge(kStepsPerComparison * n * static_cast<std::uint64_t>(std::bit_width(n)), failure))
    return false;
  const Scratch scratch(&scratch_blocks_);
  Records records(scratch);
  records.reserve(items.size());
  const bool keyed = key && !key->is_none();
  // A script function is called through one argument list for every item.
  const bool script_key = keyed && as_function_object(*key) != nullptr;
  std::vector<Value> key_args(script_key ? 1 : 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    SortRecord& record = records.emplace_back();
    record.position = i;
    if (!keyed) {
      record.key = items[i];
    } else if (script_key) {
      key_args[0] = items[i];
      if (!call_key(*key, key_args, &record.key, failure)) return false;
    } else if (!call_value(*key, &items[i], 1, &record.key, failure)) {
      return false;
    }
  }
  Positions order(records.size(), scratch);
  if (!sort_by_shape(records, reverse, order)) {
    SortState state{*this, reverse, {}};
    // Asked as less(later, earlier) by the merge; equal and unordered keys
    // (a NaN) are never less, so they keep their input order.
    const auto less = [&state](const SortRecord& a, const SortRecord& b) {
      if (state.failure.kind != kFailNone) return false;
      const int r = state.reverse ? key_order(state.vm, b.key, a.key, &state.failure)
                                  : key_order(state.vm, a.key, b.key, &state.failure);
      return state.failure.kind == kFailNone && r == -1;
    };
    std::stable_sort(records.begin(), records.end(), less);
    if (state.failure.kind != kFailNone) {
      failure->kind = state.failure.kind;
      failure->message = std::move(state.failure.message);
      return false;
    }
    for (std::size_t i = 0; i < records.size(); ++i) order[i] = records[i].position;
  }
  const ScratchVector<Value> before(items.begin(), items.end(), scratch);
  for (std::size_t i = 0; i < order.size(); ++i) items[i] = before[order[i]];
  return true;
}

}  // namespace kelto_script
