// Subscripts: reading, writing and deleting by index, key and slice, on
// strs (counted in characters), lists, tuples, dicts, ranges, bytes,
// Vector2 values, the engine's number buffers and native sequences.
#include <algorithm>
#include <cstring>
#include <string>

#include "script/builtins/number_ops.h"
#include "script/builtins/text/str_objects.h"
#include "script/syntax/utf8_chars.h"
#include "script/vm/engine_names_table.h"
#include "script/vm/values/number_buffer.h"
#include "script/vm/values/value_protocol.h"
#include "script/vm/vm.h"
#include "script/vm/vm_failing.h"

namespace kelto_script {
namespace {

// Carries out the index opcodes once op_subscript has popped the index and the container. Loads
// branch on the container's kind, with slices settled before single positions. Single indexes of
// most kinds pass through position_of and in_bounds, which count negatives from the end and then
// check the range. Loaded slices try slice_window first and fall back to a list of positions.
// Writes to lists go through kept_in and release_from, which must stay paired because a list
// outside the frame owns persisted copies of its items.
constexpr const char* kIndexOutOfRange = "index out of range";
constexpr const char* kNotSubscriptable = "value is not subscriptable";
constexpr const char* kCannotSlice = "value cannot be sliced";
constexpr const char* kStepZero = "slice step cannot be zero";

// Gives null for an index that is not a slice, which is how callers choose between a range of
// items and a single position.
const SliceObject* as_slice(const Value& v) {
  return static_cast<const SliceObject*>(object_of_kind(v, ObjectKind::slice));
}

// An int index (a bool counting as 0 or 1 when `bools` is set) counted
// from the end when negative; false when the index is no int.
bool position_of(const Value& index, std::uint64_t length, bool bools, __int128* out) {
  // When the index has the wrong type, *out is left untouched, so callers must test the result
  // before using it.
  if (index.is_int()) {
    *out = index.as_int();
  } else if (bools && index.is_bool()) {
    *out = index.as_bool() ? 1 : 0;
  } else {
    return false;
  }
  // The sum is made in 128 bits, so even the smallest 64-bit index cannot overflow. It is not
  // clamped: with length 5, -2 becomes 3 and -7 becomes -2, which in_bounds then refuses.
  if (*out < 0) *out += static_cast<__int128>(length);
  return true;
}

// Callers run this before narrowing the 128-bit position to an array index; narrowing first could
// turn a huge index into a valid one.
bool in_bounds(__int128 i, std::uint64_t length) {
  return i >= 0 && i < static_cast<__int128>(length);
}

std::string list_index_message(VM& vm, const char* kind, const Value& index) {
  return std::string(kind) + " indices must be integers or slices, not " + vm.describe_value(index);
}

// ---- Slices ----

// The positions a slice selects from a sequence of `length` items.
bool slice_positions(VM& vm, const SliceObject* slice, std::int64_t length,
                     std::vector<std::int64_t>& out, VM::Failure* failure) {
  // A step that is not an int counts as 1. Zero is refused next, since the loop would never
  // advance.
  const std::int64_t step = slice->step.is_int() ? slice->step.as_int() : 1;
  if (step == 0) return fail_with(vm, failure, kFailValue, kStepZero);
  // The fallback bounds depend on direction, as a backward walk begins at the last item and ends
  // before the first. With length 5, step -2, start 4 and stop -1 the loop picks 4, 2 and 0.
  const std::int64_t start = slice_bound(length, step, slice->start, step > 0 ? 0 : length - 1);
  const std::int64_t stop = slice_bound(length, step, slice->stop, step > 0 ? length : -1);
  for (std::int64_t i = start; step > 0 ? i < stop : i > stop;) {
    // Positions outside the sequence are not added, which lets callers index their data with the
    // results unchecked.
    if (i >= 0 && i < length) out.push_back(i);
    // A huge step can pass the 64-bit limit, as 1 plus the largest int does; that ends the walk,
    // since no position so far out can be in the sequence.
    if (__builtin_add_overflow(i, step, &i)) break;
    if (step > 0 ? i >= length : i < 0) break;
  }
  return true;
}

// The byte offset of code point i (at most the count) of the str: direct
// for ASCII, a short walk for short strs, the heap's index for long ones.
std::size_t char_offset(VM& vm, const StrObject* str, std::int64_t i) {
  // As many characters as bytes means one byte per character, so the index is already the offset.
  if (str->chars == str->length) return static_cast<std::size_t>(i);
  if (str->chars < 2 * kCharIndexStride)
    return utf8_advance(std::string_view(str->data(), str->length), str->chars, i);
  return vm.heap().char_offset(str, static_cast<std::uint32_t>(i));
}

// The positions [*start, *stop) a slice of step 1 (or none) picks from a
// sequence of that length; false for any other step.
bool unit_step_window(const SliceObject* slice, std::int64_t length, std::int64_t* start,
                      std::int64_t* stop) {
  // A step that is not an int counts as 1, as in slice_positions. The stop is raised to the start
  // when it lies before it, so start 4 and stop 2 give the empty window 4 to 4 and the length is
  // never negative.
  if (slice->step.is_int() && slice->step.as_int() != 1) return false;
  *start = slice_bound(length, 1, slice->start, 0);
  *stop = std::max(*start, slice_bound(length, 1, slice->stop, length));
  return true;
}

// A slice of step 1 of a str, a list or a tuple: one piece cut whole, with
// no walk over its positions. False when the slice is another case.
bool slice_window(VM& vm, const Value& object, const SliceObject* slice, Value* out,
                  VM::Failure* failure, bool* done) {
  // The return value matters only when *done is set. For a slice this function does not handle, it
  // returns true and leaves *done alone, and the caller goes on to the general way.
  std::int64_t start = 0;
  std::int64_t stop = 0;
  if (const StrObject* str = as_str_object(object)) {
    if (!unit_step_window(slice, str->chars, &start, &stop)) return true;
    *done = true;
    // Character positions are turned into byte offsets before cutting. In "héllo", characters 1 to
    // 3 are bytes 1 to 4, because the é takes two bytes, and the piece is "él".
    const std::size_t from = char_offset(vm, str, start);
    const std::size_t to = char_offset(vm, str, stop);
    return make_piece_str(vm, str, std::string_view(str->data() + from, to - from), out, failure);
  }
  const Value* items = nullptr;
  std::uint32_t count = 0;
  // Bytes are left to the general way, which builds a bytes object instead of a list.
  if (object_of_kind(object, ObjectKind::bytes) || !Value::sequence_items(object, &items, &count) ||
      !unit_step_window(slice, count, &start, &stop)) {
    return true;
  }
  *done = true;
  const auto chosen = static_cast<std::uint32_t>(stop - start);
  ListObject* list = vm.new_list_object(chosen, false);
  // A list with less room than asked for counts as a failed allocation, because the copy below
  // writes all the chosen items without growing it.
  if (!list || list->capacity < chosen) return vm.fail_store(failure);
  std::copy(items + start, items + stop, list->items);
  list->count = chosen;
  *out = Value::from_object(list);
  return true;
}

bool slice_sequence(VM& vm, const Value& object, const SliceObject* slice, Value* out,
                    VM::Failure* failure) {
  bool done = false;
  const bool ok = slice_window(vm, object, slice, out, failure, &done);
  // Once the window has taken the slice its result is final; a failure there must not be tried
  // again the slower way.
  if (done) return ok;
  std::vector<std::int64_t> positions;
  if (const StrObject* str = as_str_object(object)) {
    const std::string_view text(str->data(), str->length);
    if (!slice_positions(vm, slice, str->chars, positions, failure)) return false;
    // Whole characters are appended in slice order, so a step of -1 reverses the characters
    // without breaking up their bytes.
    std::string chosen;
    // Runs of neighbouring positions walk on from the last character.
    std::int64_t last = -2;
    std::size_t offset = 0;
    for (std::int64_t p : positions) {
      offset = p == last + 1 ? offset + utf8_char_length(text, offset) : char_offset(vm, str, p);
      last = p;
      if (offset < text.size()) chosen.append(text.substr(offset, utf8_char_length(text, offset)));
    }
    return vm.make_str(chosen.data(), chosen.size(), out, failure);
  }
  if (const auto* bytes = static_cast<const BytesObject*>(object_of_kind(object, ObjectKind::bytes))) {
    if (!slice_positions(vm, slice, bytes->length, positions, failure)) return false;
    std::string chosen;
    // One position is one byte here, so no offsets need working out.
    for (std::int64_t p : positions) chosen += static_cast<char>(bytes->data()[p]);
    BytesObject* result =
        vm.new_bytes_object(chosen.data(), static_cast<std::uint32_t>(chosen.size()), false);
    if (!result) return vm.fail_store(failure);
    *out = Value::from_object(result);
    return true;
  }
  const Value* items = nullptr;
  std::uint32_t count = 0;
  if (!Value::sequence_items(object, &items, &count)) {
    return fail_with(vm, failure, kFailType, kCannotSlice);
  }
  if (!slice_positions(vm, slice, count, positions, failure)) return false;
  const auto chosen = static_cast<std::uint32_t>(positions.size());
  ListObject* list = vm.new_list_object(chosen, false);
  if (!list || list->capacity < chosen) return vm.fail_store(failure);
  for (std::uint32_t i = 0; i < chosen; ++i) list->items[i] = items[positions[i]];
  // The count is set after the slots it covers have been filled.
  list->count = chosen;
  *out = Value::from_object(list);
  return true;
}

// ---- Reading ----

bool load_vector2(VM& vm, const Value& v, const Value& index, Value* out, VM::Failure* failure) {
  // 0 and -2 read x, 1 and -1 read y. An index that is not an int falls through to y, the same as
  // -1.
  if (index.is_int() && index.as_int() != 1 && index.as_int() != -1) {
    if (index.as_int() != 0 && index.as_int() != -2) {
      return fail_with(vm, failure, kFailIndex,
                       "a Vector2 has two elements; asked for " + std::to_string(index.as_int()));
    }
    *out = Value::from_float32(v.vec_x());
    return true;
  }
  *out = Value::from_float32(v.vec_y());
  return true;
}

bool load_str_char(VM& vm, const StrObject* str, const Value& index, Value* out,
                   VM::Failure* failure) {
  __int128 i = 0;
  // Length and index are in characters, not bytes, and a bool is taken as 0 or 1.
  if (!position_of(index, str->chars, true, &i)) {
    return fail_with(vm, failure, kFailType, kNotSubscriptable);
  }
  if (!in_bounds(i, str->chars)) return fail_with(vm, failure, kFailIndex, "string index out of range");
  const std::string_view text(str->data(), str->length);
  // The offset marks the first byte of the character and utf8_char_length says how many to copy.
  // Index -1 of "héllo" is character 4, which starts at byte 5.
  const std::size_t offset = char_offset(vm, str, static_cast<std::int64_t>(i));
  return vm.make_str(text.data() + offset, utf8_char_length(text, offset), out, failure);
}

// The slot of a number buffer's filled element: the header's count bounds
// the index, and a non-int index counts as -1.
bool buffer_slot(VM& vm, const EngineValueObject* buffer, const Value& index,
                 unsigned char** out, VM::Failure* failure) {
  BufferView view;
  // When no view can be had the count is 0, and the bounds check below then refuses whatever index
  // was given.
  const std::uint32_t count = buffer_view(buffer, &view) ? view.count : 0;
  __int128 i = 0;
  if (!position_of(index, count, false, &i)) i = static_cast<__int128>(count) - 1;
  // The address is formed only after this check. Elements are 4 bytes apart, so index 3 lies 12
  // bytes in; an empty buffer turns a non-int index into -1, which fails here.
  if (!in_bounds(i, count)) return fail_with(vm, failure, kFailIndex, kIndexOutOfRange);
  *out = view.slots + 4 * static_cast<std::size_t>(i);
  return true;
}

bool load_native(VM& vm, NativeObject* native, const Value& index, Value* out,
                 VM::Failure* failure) {
  const auto& rows = vm.engine_names().rows();
  // An id outside the table leaves the name empty and the scope 0, so the rest can run without
  // reading a missing row.
  const bool has_row = native->id >= 0 && static_cast<std::size_t>(native->id) < rows.size();
  const std::string row_name = has_row ? std::string(rows[static_cast<std::size_t>(native->id)].name) : "";
  std::uint32_t length = 0;
  if (!vm.native_length(native, &length)) {
    return fail_with(vm, failure, kFailType, row_name + " is not a sequence");
  }
  // An index that is not an int, a slice included, stays -1 and goes through the negative-index
  // rules below.
  std::int64_t i = -1;
  if (index.is_int()) {
    i = index.as_int();
    // native_child takes a 32-bit index, so a larger one is refused here and not cut down by the
    // cast.
    if (i < INT32_MIN || i > INT32_MAX) return fail_with(vm, failure, kFailIndex, kIndexOutOfRange);
  }
  const std::uint8_t scope = has_row ? rows[static_cast<std::size_t>(native->id)].value_type : 0;
  // Only music channels count from the end: with length 8, -1 becomes 7. In other scopes a
  // negative index stays negative and is refused by one of the two checks below.
  if (i < 0 && scope == kScopeMusicChannel) i += length;
  if (length == 0 && i < 0) {
    return fail_with(vm, failure, kFailIndex, "a negative index is never valid here");
  }
  // A touch past the fingers on the screen, or a gamepad past the four, is
  // still asked about: it answers that it is not there.
  const bool open_ended = (scope == kScopeTouches || scope == kScopeGamepad) && i >= 0;
  // A length of 0 sets no upper limit: a non-negative index passes and is handed to native_child.
  if (length > 0 && !open_ended && (i < 0 || i >= length)) {
    return fail_with(vm, failure, kFailIndex,
                     row_name + " has " + std::to_string(length) + " entries; asked for " +
                         std::to_string(i));
  }
  *out = vm.native_child(native, static_cast<std::int32_t>(i));
  if (out->is_none()) return fail_with(vm, failure, kFailMemory, "out of memory");
  return true;
}

bool load_index(VM& vm, const Value& object, const Value& index, Value* out,
                VM::Failure* failure) {
  if (object.is_vec2()) return load_vector2(vm, object, index, out, failure);
  // A value without a heap object has nothing to index, and the null test must come before its
  // kind is read.
  HeapObject* o = object.object();
  if (!o) return fail_with(vm, failure, kFailType, kNotSubscriptable);
  const SliceObject* slice = as_slice(index);
  // Settles the slices first: sequences cut them, natives take the index as it is, and other kinds
  // refuse them. The second switch therefore never sees a slice.
  switch (o->kind) {
    case ObjectKind::str:
    case ObjectKind::list:
    case ObjectKind::tuple:
    case ObjectKind::bytes:
      if (slice) return slice_sequence(vm, object, slice, out, failure);
      break;
    case ObjectKind::native:
      return load_native(vm, static_cast<NativeObject*>(o), index, out, failure);
    default:
      if (slice) return fail_with(vm, failure, kFailType, kCannotSlice);
      break;
  }
  __int128 i = 0;
  switch (o->kind) {
    case ObjectKind::str: return load_str_char(vm, static_cast<StrObject*>(o), index, out, failure);
    case ObjectKind::list:
    case ObjectKind::tuple: {
      const Value* items = nullptr;
      std::uint32_t count = 0;
      // The result needs no test, because the kind is already known to be a list or a tuple.
      Value::sequence_items(object, &items, &count);
      if (!position_of(index, count, true, &i)) {
        return fail_with(vm, failure, kFailType,
                         list_index_message(vm, o->kind == ObjectKind::list ? "list" : "tuple", index));
      }
      if (!in_bounds(i, count)) return fail_with(vm, failure, kFailIndex, kIndexOutOfRange);
      *out = items[static_cast<std::size_t>(i)];
      return true;
    }
    case ObjectKind::dict: {
      // Sets share the dict kind, so they must be turned away before the key lookup.
      if (o->is_set()) return fail_with(vm, failure, kFailType, kNotSubscriptable);
      if (vm.dict_get(static_cast<const DictObject*>(o), index, out)) return true;
      return fail_with(vm, failure, kFailKey, vm.quoted_text(index));
    }
    case ObjectKind::range: {
      const auto* range = static_cast<const RangeObject*>(o);
      // Items are computed, not stored. With start 10, step -3 and length 4, index -1 becomes 3
      // and gives 10 - 9 = 1; the product is made in 128 bits because i is.
      const std::uint64_t length = range->length;
      if (!position_of(index, length, true, &i)) return fail_with(vm, failure, kFailType, kNotSubscriptable);
      if (!in_bounds(i, length)) {
        return fail_with(vm, failure, kFailIndex, "range object index out of range");
      }
      *out = Value::from_int(static_cast<std::int64_t>(range->start + range->step * i));
      return true;
    }
    case ObjectKind::bytes: {
      const auto* bytes = static_cast<const BytesObject*>(o);
      // Unlike strs, lists and ranges, bytes do not take a bool as an index.
      if (!position_of(index, bytes->length, false, &i)) {
        return fail_with(vm, failure, kFailType, kNotSubscriptable);
      }
      if (!in_bounds(i, bytes->length)) return fail_with(vm, failure, kFailIndex, kIndexOutOfRange);
      *out = Value::from_int(bytes->data()[static_cast<std::size_t>(i)]);
      return true;
    }
    case ObjectKind::engine_value: {
      const auto* buffer = static_cast<const EngineValueObject*>(o);
      // The test for a negative type keeps a value without a type from matching a buffer entry
      // that is itself negative.
      const bool floats = buffer->type >= 0 && buffer->type == vm.engine_types().float_buffer;
      const bool ints = buffer->type >= 0 && buffer->type == vm.engine_types().int_buffer;
      if (!floats && !ints) break;
      unsigned char* slot = nullptr;
      if (!buffer_slot(vm, buffer, index, &slot, failure)) return false;
      if (floats) {
        float f = 0.0f;
        // Copying the four bytes reads the number without assuming that the slot is aligned or
        // typed as a float.
        std::memcpy(&f, slot, 4);
        *out = Value::from_float32(f);
      } else {
        std::int32_t n = 0;
        std::memcpy(&n, slot, 4);
        *out = Value::from_int(n);
      }
      return true;
    }
    default: break;
  }
  return fail_with(vm, failure, kFailType, kNotSubscriptable);
}

// ---- Writing ----

// The value as a list holds it: persistent lists keep persisted copies;
// false when the budget cannot hold the copy.
bool kept_in(VM& vm, const HeapObject* container, const Value& v, Value* kept) {
  // A container in the frame stores the value as it is. One outside it gets a persisted copy,
  // which release_from must give back when the item leaves.
  if (!vm.heap().in_frame(container)) return vm.persist_whole(v, kept);
  *kept = v;
  return true;
}

// The counterpart of kept_in: it tests the same condition, so values that a frame container merely
// holds are not released.
void release_from(VM& vm, const HeapObject* container, const Value& v) {
  if (!vm.heap().in_frame(container)) vm.release(v);
}

// Slice bound for assignment: counted from the end and clamped to 0..length.
std::int64_t assignment_bound(const Value& bound, std::int64_t length, std::int64_t none) {
  // With length 5, -2 becomes 3, -9 becomes 0 and 12 becomes 5. A bound that is neither nil, an
  // int nor a bool counts as 0.
  if (bound.is_none()) return none;
  if (!bound.is_int() && !bound.is_bool()) return 0;
  __int128 b = bound.is_bool() ? (bound.as_bool() ? 1 : 0) : bound.as_int();
  if (b < 0) b += length;
  if (b < 0) b = 0;
  if (b > length) b = length;
  return static_cast<std::int64_t>(b);
}

// Replaces items [start, stop) of the list by `replacement`.
bool splice_list(VM& vm, ListObject* list, std::int64_t start, std::int64_t stop,
                 const std::vector<Value>& replacement, VM::Failure* failure) {
  // The new contents are built aside, so the list keeps its items if a copy fails. Replacing items
  // 1 to 4 of a, b, c, d, e by x gives a, x, e, with b, c and d released at the end.
  std::vector<Value> result(list->items, list->items + start);
  for (const Value& v : replacement) {
    Value kept;
    if (!kept_in(vm, list, v, &kept)) {
      // Items before start still belong to the list; those from start on are the copies made so
      // far, and just those are released.
      for (std::size_t i = static_cast<std::size_t>(start); i < result.size(); ++i)
        release_from(vm, list, result[i]);
      return vm.fail_store(failure);
    }
    result.push_back(kept);
  }
  result.insert(result.end(), list->items + stop, list->items + list->count);
  if (result.size() > UINT32_MAX) return vm.fail_store(failure);
  // Saved now because the copy below overwrites these slots, and they can be released only after
  // the new items are in place.
  const std::vector<Value> removed(list->items + start, list->items + stop);
  const std::uint32_t old_count = list->count;
  // The list grows in its own place through appends.
  while (list->count < result.size()) {
    // Placeholders only make room. If growing fails, the old items have not been overwritten, so
    // restoring the count and releasing the new copies brings the list back.
    if (!vm.list_append(list, Value{})) {
      list->count = old_count;
      for (std::size_t i = 0; i < replacement.size(); ++i) {
        release_from(vm, list, result[static_cast<std::size_t>(start) + i]);
      }
      return vm.fail_store(failure);
    }
  }
  // Reads list->items afresh, since appending may have moved the storage.
  std::copy(result.begin(), result.end(), list->items);
  list->count = static_cast<std::uint32_t>(result.size());
  for (const Value& v : removed) release_from(vm, list, v);
  return true;
}

bool assign_slice(VM& vm, ListObject* list, const SliceObject* slice, const Value& v,
                  VM::Failure* failure) {
  // Any int step other than 1 is refused, 0 and -1 included; a step that is not an int counts as
  // 1.
  if (slice->step.is_int() && slice->step.as_int() != 1) {
    return fail_with(vm, failure, kFailNotImplemented,
                     "assigning to a slice with a step is not supported");
  }
  const std::int64_t length = list->count;
  const std::int64_t start = assignment_bound(slice->start, length, 0);
  std::int64_t stop = assignment_bound(slice->stop, length, length);
  // A reversed range becomes an empty one at start, so the new items are inserted there and none
  // are removed.
  if (stop < start) stop = start;
  std::vector<Value> items;
  // The values are gathered before the list is changed, so a list can be assigned to a slice of
  // itself.
  if (!vm.collect_items(v, items, failure)) {
    // The kind of the original failure is kept while its message is replaced.
    const std::uint8_t kind = failure->kind;
    return fail_with(vm, failure, kind, "can only assign an iterable");
  }
  return splice_list(vm, list, start, stop, items, failure);
}

bool store_buffer(VM& vm, EngineValueObject* buffer, bool floats, const Value& index,
                  const Value& v, VM::Failure* failure) {
  unsigned char* slot = nullptr;
  if (!buffer_slot(vm, buffer, index, &slot, failure)) return false;
  if (floats) {
    // Elements are plain numbers written into the buffer's own bytes, so there is nothing to
    // persist or release.
    const auto f = narrow_to_float32(Value::as_number(v));
    std::memcpy(slot, &f, 4);
    return true;
  }
  // A value that is not an int is stored as 0; only an int can fail the range check.
  const std::int64_t n = v.is_int() ? v.as_int() : 0;
  if (n < INT32_MIN || n > INT32_MAX) {
    return fail_with(vm, failure, kFailOverflow,
                     std::to_string(n) + " does not fit an IntBuffer, whose elements are 32-bit");
  }
  const auto element = static_cast<std::int32_t>(n);
  std::memcpy(slot, &element, 4);
  return true;
}

bool store_index(VM& vm, const Value& container, const Value& index, const Value& v,
                 VM::Failure* failure) {
  constexpr const char* kNoAssignment = "value does not support assignment";
  HeapObject* o = container.object();
  if (!o) return fail_with(vm, failure, kFailType, kNoAssignment);
  if (o->kind == ObjectKind::list) {
    auto* list = static_cast<ListObject*>(o);
    if (const SliceObject* slice = as_slice(index)) return assign_slice(vm, list, slice, v, failure);
    __int128 i = 0;
    if (!position_of(index, list->count, true, &i)) {
      return fail_with(vm, failure, kFailType, list_index_message(vm, "list", index));
    }
    if (!in_bounds(i, list->count)) return fail_with(vm, failure, kFailIndex, kIndexOutOfRange);
    Value kept;
    // The copy is made before the slot is touched. If it fails the old item stays, and storing an
    // item over itself copies it before the old one is released.
    if (!kept_in(vm, list, v, &kept)) return vm.fail_store(failure);
    Value& slot = list->items[static_cast<std::size_t>(i)];
    const Value old = slot;
    slot = kept;
    release_from(vm, list, old);
    return true;
  }
  // The dict gets key and value as they are, without kept_in; a false result is reported as a
  // failed store.
  if (o->kind == ObjectKind::dict && !o->is_set()) {
    if (!vm.dict_store(static_cast<DictObject*>(o), index, v)) return vm.fail_store(failure);
    return true;
  }
  if (o->kind == ObjectKind::engine_value) {
    auto* buffer = static_cast<EngineValueObject*>(o);
    const bool floats = buffer->type >= 0 && buffer->type == vm.engine_types().float_buffer;
    const bool ints = buffer->type >= 0 && buffer->type == vm.engine_types().int_buffer;
    if (floats || ints) return store_buffer(vm, buffer, floats, index, v, failure);
  }
  return fail_with(vm, failure, kFailType, kNoAssignment);
}

// ---- Deleting ----

bool delete_index(VM& vm, const Value& container, const Value& index, VM::Failure* failure) {
  constexpr const char* kCannotDelete = "cannot delete from this value";
  HeapObject* o = container.object();
  if (o && o->kind == ObjectKind::dict && !o->is_set()) {
    Value key;
    Value value;
    // The removed key and value come back through the two out arguments, and both must be released
    // here if the dict lies outside the frame.
    if (!vm.dict_remove(static_cast<DictObject*>(o), index, &key, &value)) {
      return fail_with(vm, failure, kFailKey, vm.quoted_repr(index));
    }
    release_from(vm, o, key);
    release_from(vm, o, value);
    return true;
  }
  if (!o || o->kind != ObjectKind::list) return fail_with(vm, failure, kFailType, kCannotDelete);
  auto* list = static_cast<ListObject*>(o);
  std::vector<std::int64_t> positions;
  if (const SliceObject* slice = as_slice(index)) {
    // Deleting accepts any step except 0, unlike assigning to a slice.
    if (!slice_positions(vm, slice, list->count, positions, failure)) return false;
  } else {
    __int128 i = 0;
    if (!position_of(index, list->count, true, &i)) {
      return fail_with(vm, failure, kFailType, list_index_message(vm, "list", index));
    }
    if (!in_bounds(i, list->count)) {
      return fail_with(vm, failure, kFailIndex, "cannot delete past the end of the list");
    }
    positions.push_back(static_cast<std::int64_t>(i));
  }
  // Marking positions first makes their order irrelevant, so a backward slice deletes correctly in
  // one forward pass. Removing 1 and 3 from a, b, c, d leaves a, c and a kept count of 2.
  std::vector<bool> removed(list->count, false);
  for (std::int64_t p : positions) removed[static_cast<std::size_t>(p)] = true;
  std::uint32_t kept = 0;
  for (std::uint32_t i = 0; i < list->count; ++i) {
    if (removed[i]) {
      release_from(vm, list, list->items[i]);
    } else {
      // The write index never passes the read index, so no item is overwritten before it has been
      // looked at.
      list->items[kept++] = list->items[i];
    }
  }
  // The tail still holds values that were moved down or released; it is set to nil before the
  // count hides it.
  for (std::uint32_t i = kept; i < list->count; ++i) list->items[i] = Value{};
  list->count = kept;
  return true;
}

}  // namespace

// The index is on top of the stack with the container below it, and for store_index the value lies
// below both and is popped last. Only a successful load pushes a result. The default case is
// delete_index, the third opcode that op_name sends here.
bool VM::op_subscript(Opcode op, Failure* failure) {
  const Value index = pop();
  const Value container = pop();
  switch (op) {
    case Opcode::load_index: {
      Value v;
      if (!load_index(*this, container, index, &v, failure)) return false;
      push(v);
      return true;
    }
    case Opcode::store_index: return store_index(*this, container, index, pop(), failure);
    default: return delete_index(*this, container, index, failure);
  }
}

}  // namespace kelto_script
