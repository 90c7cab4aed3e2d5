// The script module random: a small generator whose state lives in the
// host, so a run and its replay draw the same numbers from the same seed.
#include <bit>
#include <cstdint>
#include <utility>

#include "engine/host/call_reading.h"
#include "engine/host/engine_host.h"
#include "script/vm/heap/heap_objects.h"

namespace kelto_script {

namespace {

// random.seed puts these two back and sets random_b_ to 0, so the numbers after a seed depend on
// the seed alone and not on earlier draws.
constexpr uint32_t kSeedF = 69;
constexpr uint32_t kSeedA = 233;
constexpr double kOutputScale = 2.3283064365386963e-10;  // 2^-32

}  // namespace

// Advances all four state fields and mixes them into 32 bits, relying on unsigned wrap-around. The
// order matters: random_f_ is made from the new random_s_, and random_b_ from the new random_s_
// and random_a_. Changing any step changes every sequence, and with it the replays.
uint32_t EngineHost::next_random() {
  const uint32_t t = random_f_ * random_a_ + random_b_ + random_s_;
  random_s_ = std::rotl(t, 3);
  random_f_ = random_s_ | 2u;
  random_a_ ^= std::rotl(t, 2);
  random_b_ = static_cast<uint8_t>(random_b_ ^ (random_s_ & 0xFFu) ^ ((random_a_ >> 8) & 0xFFu) ^ 1u);
  return (random_a_ << 5) ^ (random_s_ >> 18) ^ random_s_ ^ (2u * random_b_);
}

// Draws are masked and repeated until one is below n, which avoids the bias of a plain remainder.
// For n = 5 the mask grows 1, 3, 7, and draws of 5, 6 and 7 are thrown away. n must not be 0: no
// draw is below 0, so the loop would not end.
uint32_t EngineHost::random_below(uint32_t n) {
  // The mask covers n itself, and every rejected draw advances the state:
  // replays depend on both.
  uint32_t mask = 1;
  while ((n & ~mask) != 0) mask = (mask << 1) | 1u;
  uint32_t x = 0;
  do {
    x = next_random() & mask;
  } while (x >= n);
  return x;
}

bool EngineHost::run_random(std::string_view name, const NativeCall& call, Value* out,
                            std::string* message) {
  *out = Value{};
  // The largest draw, 2^32 - 1, scales to just under 1, so the result is in [0, 1).
  if (name == "random.random") {
    *out = Value::from_float(next_random() * kOutputScale);
    return true;
  }
  if (name == "random.uniform") {
    // The bounds may come in either order: for uniform(10, 0) a draw halfway through the range
    // gives 0.5 * -10 + 10 = 5.
    const double a = call_number(call, 0);
    const double b = call_number(call, 1);
    *out = Value::from_float(next_random() * kOutputScale * (b - a) + a);
    return true;
  }
  if (name == "random.randint") {
    const Value& av = call_positional(call, 0);
    const Value& bv = call_positional(call, 1);
    const int64_t a = av.is_int() ? av.as_int() : 0;
    const int64_t b = bv.is_int() ? bv.as_int() : 0;
    if (b < a) return call_failed(message, "randint(a, b): a must be <= b");
    // Unsigned, so the width of any two 64-bit ints is defined.
    const uint64_t width = static_cast<uint64_t>(b) - static_cast<uint64_t>(a);
    // The limit keeps width + 1 within 32 bits; one more would wrap to 0, which random_below
    // cannot take.
    if (width > 4294967294u)
      return call_failed(message, "randint(a, b): the range is too wide (at most 2**32 values)");
    // Both ends can be drawn: randint(-2, 3) has width 5, so x is 0 to 5 and the result -2 to 3.
    const uint32_t x = random_below(static_cast<uint32_t>(width + 1));
    *out = Value::from_int(static_cast<int64_t>(static_cast<uint64_t>(a) + x));
    return true;
  }
  if (name == "random.seed") {
    const Value& n = call_positional(call, 0);
    // Only the low 32 bits of the seed count, so 1 and 2^32 + 1 start the same sequence. A seed
    // that is not an int counts as 0.
    random_s_ = n.is_int() ? static_cast<uint32_t>(n.as_int()) : 0;
    random_f_ = kSeedF;
    random_a_ = kSeedA;
    random_b_ = 0;
    return true;
  }
  if (name == "random.choice") {
    const Value& seq = call_positional(call, 0);
    if (!seq.object()) return call_failed(message, "random.choice needs a sequence");
    const Value* items = nullptr;
    uint32_t count = 0;
    if (!Value::sequence_items(seq, &items, &count) || count == 0)
      return call_failed(message, "random.choice on an empty sequence");
    *out = items[random_below(count)];
    return true;
  }
  if (name == "random.shuffle") {
    ListObject* list = as_list_object(call_positional(call, 0));
    if (!list) return call_failed(message, "random.shuffle needs a list");
    // A Fisher-Yates shuffle from the end: slot i - 1 is swapped with a random slot at or before
    // it. Lists of 0 or 1 items draw nothing and leave the generator's state alone.
    for (uint32_t i = list->count; i >= 2; --i) std::swap(list->items[i - 1], list->items[random_below(i)]);
    return true;
  }
  return unknown_engine_name(name, message);
}

}  // namespace kelto_script
