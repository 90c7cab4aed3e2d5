// The script module struct: numbers and text packed into bytes and back by
// a small fixed-size format (a byte-order mark, then codes with repeat
// counts, never any alignment padding).
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/host/call_reading.h"
#include "script/builtins/number_ops.h"
#include "engine/host/engine_host.h"
#include "engine/host/host_values.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// Sizes and counts are kept in 64 bits and refused past this, so a format
// such as "536870912q" can neither wrap to a small total nor ask the frame's
// memory for gigabytes.
constexpr uint64_t kStructMaxBytes = uint64_t{1} << 24;
constexpr uint64_t kStructMaxCount = 0xFFFFFFFFu;

// One code with its repeat count. For 's' the count is the length in bytes of a single text; for
// the other codes it is how many times the code repeats.
struct StructItem {
  char code = 0;
  uint64_t count = 0;
};

// Walks a format one item at a time; the first failure stops the walk with
// its message.
class FormatWalk {
 public:
  // Only the first character can be a byte-order mark. '<', '=' and '@' all mean little-endian
  // here, as does having no mark, whatever the machine; '>' and '!' mean big-endian. A mark later
  // in the format is refused as an unknown code.
  explicit FormatWalk(std::string_view format) : format_(format) {
    if (!format_.empty()) {
      const char mark = format_[0];
      if (mark == '<' || mark == '=' || mark == '@') {
        pos_ = 1;
      } else if (mark == '>' || mark == '!') {
        pos_ = 1;
        big_endian_ = true;
      }
    }
  }

  bool big_endian() const { return big_endian_; }
  // Needed after a loop over next, which returns false both at the end of the format and on a
  // failure.
  bool failed() const { return failed_; }

  // False at the end or on a failure (then `message` is set).
  bool next(StructItem& item, std::string* message) {
    if (pos_ >= format_.size()) return false;
    uint64_t count = 0;
    bool digits = false;
    while (pos_ < format_.size() && format_[pos_] >= '0' && format_[pos_] <= '9') {
      count = count * 10 + static_cast<uint64_t>(format_[pos_] - '0');
      // Tested after every digit, so the count is at most 2^32 - 1 before each multiplication by
      // ten and cannot wrap, however many digits follow.
      if (count > kStructMaxCount) return stop(message, "struct repeat count is beyond 32 bits");
      digits = true;
      ++pos_;
    }
    if (pos_ >= format_.size()) return stop(message, "struct format ends with a repeat count");
    const char code = format_[pos_++];
    if (EngineHost::struct_code_size(code) < 0)
      return stop(message, std::string("struct format has no code '") + code + "'");
    item.code = code;
    // A written 0 stays 0 and only a missing count means 1: "0i" covers no bytes and no values,
    // "i" covers four bytes and one value.
    item.count = digits ? count : 1;
    return true;
  }

 private:
  bool stop(std::string* message, std::string text) {
    *message = std::move(text);
    // Jumping to the end makes any further call to next return false too, so the first message is
    // not overwritten.
    pos_ = format_.size();
    failed_ = true;
    return false;
  }

  std::string_view format_;
  size_t pos_ = 0;
  bool big_endian_ = false;
  bool failed_ = false;
};

struct FormatTotals {
  uint64_t bytes = 0;
  uint64_t values = 0;  // the values unpack gives
};

// The whole format checked: its byte total and value count.
bool measure(std::string_view format, FormatTotals& totals, std::string* message) {
  FormatWalk walk(format);
  StructItem item;
  // For "<2h3sxi" this adds 4 + 3 + 1 + 4 = 12 bytes and 2 + 1 + 0 + 1 = 4 values.
  while (walk.next(item, message)) {
    // A count is below 2^32 and a code at most 8 bytes, so one item adds less than 2^35. Checking
    // the limit after each item therefore keeps the 64-bit total from wrapping.
    totals.bytes += static_cast<uint64_t>(EngineHost::struct_code_size(item.code)) * item.count;
    if (totals.bytes > kStructMaxBytes)
      return call_failed(message, "struct format needs more than " + std::to_string(kStructMaxBytes) + " bytes");
    if (item.code == 's') totals.values += 1;
    else if (item.code != 'x') totals.values += item.count;
  }
  return !walk.failed();
}

// Writes the low `size` bytes by shifting, so the result does not depend on the machine's own byte
// order. 0x0102 in two bytes becomes 02 01 little-endian and 01 02 big-endian; higher bits are
// dropped.
void put_unsigned(unsigned char* at, uint64_t bits, int size, bool big_endian) {
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (big_endian ? size - 1 - i : i);
    at[i] = static_cast<unsigned char>(bits >> shift);
  }
}

// The reverse of put_unsigned. Bits above `size` bytes are left zero, so the sign of a short value
// has to be restored by the caller.
uint64_t get_unsigned(const unsigned char* at, int size, bool big_endian) {
  uint64_t bits = 0;
  for (int i = 0; i < size; ++i) {
    const int shift = 8 * (big_endian ? size - 1 - i : i);
    bits |= uint64_t{at[i]} << shift;
  }
  return bits;
}

// A number truncated toward zero; beyond 64 bits (or NaN) it is -2^63.
int64_t truncated(double d) {
  constexpr double kLimit = 9223372036854775808.0;
  return d >= -kLimit && d < kLimit ? static_cast<int64_t>(d) : INT64_MIN;
}

// Writes one value for any code but 's' and 'x', which pack handles itself. Integer codes, 'c'
// among them, truncate the number and keep its low bytes: 300 as 'B' is stored as 44, and -1 as
// 'h' as FF FF. `truth` is worked out by pack because it takes the VM.
void pack_one(char code, const Value& v, unsigned char* at, bool big_endian, bool truth) {
  const int size = EngineHost::struct_code_size(code);
  if (code == '?') {
    at[0] = truth ? 1 : 0;
  } else if (code == 'd') {
    put_unsigned(at, std::bit_cast<uint64_t>(Value::as_number(v)), 8, big_endian);
  } else if (code == 'f') {
    put_unsigned(at, std::bit_cast<uint32_t>(number_as_float32(v)), 4, big_endian);
  } else {
    put_unsigned(at, static_cast<uint64_t>(truncated(Value::as_number(v))), size, big_endian);
  }
}

Value unpack_one(char code, const unsigned char* at, bool big_endian) {
  const int size = EngineHost::struct_code_size(code);
  const uint64_t bits = get_unsigned(at, size, big_endian);
  switch (code) {
    case '?': return Value::from_bool(bits != 0);
    case 'd': return Value::from_float(std::bit_cast<double>(bits));
    case 'f': return Value::from_float(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    case 'b': case 'h': case 'i': case 'l': case 'q': {
      // Sign-extended from its size, then read as a signed 32-bit int.
      const int unused = 64 - 8 * size;
      // Moves the value's top bit up to bit 63, then shifts back with the sign. For 'h' the shift
      // is 48, so 0xFFFE becomes -2; for 'q' it is 0 and changes nothing.
      const int64_t extended = static_cast<int64_t>(bits << unused) >> unused;
      return Value::from_int(static_cast<int32_t>(static_cast<uint32_t>(extended)));
    }
    // One- and two-byte codes stay non-negative here, but from four bytes up the low 32 bits are
    // read as signed: FF FF FF FF under 'I' gives -1.
    default: return Value::from_int(static_cast<int32_t>(static_cast<uint32_t>(bits)));
  }
}

// Expects a format that measure has accepted, with `total` as its byte count. The format is walked
// twice, first to count the values and then to write them, and `out` is set only when all the
// bytes are in place.
bool pack(VM* vm, std::string_view format, uint64_t total, const NativeCall& call, Value* out,
                      std::string* message) {
  // The first argument is the format itself, so the values to pack start one after it.
  const uint32_t values = call.args.count > 0 ? call.args.count - 1 : 0;
  const Value* value = call.args.count > 0 ? call.args.positional + 1 : nullptr;
  // Every value is counted out first, so a short call fails before any memory is taken.
  {
    FormatWalk walk(format);
    StructItem item;
    uint64_t taken = 0;
    while (walk.next(item, message)) {
      if (item.code == 's') {
        // Text may run short: an 's' with no value left is packed as zeros, while every other code
        // that takes values must find them all.
        if (taken < values) ++taken;
      } else if (item.code != 'x') {
        taken += item.count;
        if (taken > values) return call_failed(message, "struct.pack has fewer values than the format needs");
      }
    }
  }
  // The tail of a short 's' and the bytes of 'x' are never written below, so the packing relies on
  // this block starting out as zeros.
  BytesObject* bytes = vm ? vm->new_bytes_object(nullptr, static_cast<uint32_t>(total), false) : nullptr;
  if (!bytes) return call_failed(message, kFrameBudgetExhausted);
  unsigned char* at = bytes->data();
  FormatWalk walk(format);
  StructItem item;
  uint32_t next = 0;
  while (walk.next(item, message)) {
    if (item.code == 's') {
      const std::string_view text = next < values ? str_text(value[next++]) : std::string_view();
      // Text longer than the count is cut: "3s" with "hello" stores "hel", and "5s" with "hi"
      // stores those two bytes and three zeros. Empty text is skipped because memcpy must not be
      // given a null pointer, even for zero bytes.
      if (!text.empty()) std::memcpy(at, text.data(), std::min<uint64_t>(text.size(), item.count));
      at += item.count;  // the rest stays zero
    } else if (item.code == 'x') {
      at += item.count;
    } else {
      const int size = EngineHost::struct_code_size(item.code);
      // value[next] stays within the arguments because the counting pass advanced by the same
      // rules as this one.
      for (uint64_t i = 0; i < item.count; ++i, at += size, ++next)
        pack_one(item.code, value[next], at, walk.big_endian(), item.code == '?' && vm->truthy(value[next]));
    }
  }
  *out = Value::from_object(bytes);
  return true;
}

bool unpack(VM* vm, std::string_view format, const FormatTotals& totals, const NativeCall& call,
                        Value* out, std::string* message) {
  const Value& source = call_positional(call, 1);
  ByteView data = value_as_bytes(source);
  if (data.length == 0) data = value_as_str(source);
  // Data longer than the format needs is accepted and its tail ignored. This test is also what
  // keeps the reads below inside the data.
  if (data.length < totals.bytes)
    return call_failed(message, "struct.unpack needs " + std::to_string(totals.bytes) +
                                    " bytes and was given " + std::to_string(data.length));
  TupleObject* tuple = vm ? vm->new_tuple_object(static_cast<uint32_t>(totals.values), false) : nullptr;
  if (!tuple) return call_failed(message, kFrameBudgetExhausted);
  const auto* at = reinterpret_cast<const unsigned char*>(data.data);
  // Advances once per unpacked value. The tuple was sized from measure's count over the same
  // format, so the two end together.
  Value* item_out = tuple->items();
  FormatWalk walk(format);
  StructItem item;
  while (walk.next(item, message)) {
    if (item.code == 's') {
      // The str is made from all `count` bytes, so zeros that pack added as filling are part of
      // it.
      StrObject* text = vm->new_str_object(reinterpret_cast<const char*>(at), static_cast<uint32_t>(item.count), false);
      if (!text) return call_failed(message, kFrameBudgetExhausted);
      *item_out++ = Value::from_object(text);
      at += item.count;
    } else if (item.code == 'x') {
      at += item.count;
    } else {
      const int size = EngineHost::struct_code_size(item.code);
      for (uint64_t i = 0; i < item.count; ++i, at += size) *item_out++ = unpack_one(item.code, at, walk.big_endian());
    }
  }
  *out = Value::from_object(tuple);
  return true;
}

}  // namespace

// The sizes are fixed, with 'l' and 'L' at four bytes on every platform. FormatWalk refuses a code
// that gives -1, so code that multiplies or steps by the size after a walk sees only positive
// sizes.
int EngineHost::struct_code_size(char code) {
  switch (code) {
    case '?': case 'b': case 'B': case 'c': case 's': case 'x': return 1;
    case 'h': case 'H': return 2;
    case 'i': case 'I': case 'l': case 'L': case 'f': return 4;
    case 'q': case 'Q': case 'd': return 8;
    default: return -1;
  }
}

// Every call measures the format first, so pack and unpack can count on known codes and a total
// within kStructMaxBytes. Any name other than calcsize and pack is run as unpack.
bool EngineHost::run_struct(std::string_view name, const NativeCall& call, Value* out,
                            std::string* message) {
  *out = Value{};
  const std::string_view format = str_text(call_positional(call, 0));
  FormatTotals totals;
  if (!measure(format, totals, message)) return false;
  // The total is at most 2^24 here, so narrowing it to 32 bits loses nothing.
  if (name == "struct.calcsize") {
    *out = Value::from_int(static_cast<int32_t>(static_cast<uint32_t>(totals.bytes)));
    return true;
  }
  if (name == "struct.pack") return pack(vm_, format, totals.bytes, call, out, message);
  return unpack(vm_, format, totals, call, out, message);
}

}  // namespace kelto_script
