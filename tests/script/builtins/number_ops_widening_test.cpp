// Every 32-bit float widens to the double the search finds, bit for bit.
// An optimised, unsanitized build (the script bounds of tools/test) sweeps
// all 2^32 of them; the sanitized tests sweep every 521th.
#include "script/builtins/number_ops_widening.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/script/vm/run_bounds.h"

namespace kelto_script {
namespace {

#ifdef NDEBUG
constexpr std::uint64_t kStride = testing::kSlowdown == 1 ? 1 : 521;
#else
constexpr std::uint64_t kStride = 521;
#endif

struct Sweep {
  std::uint64_t checked = 0;
  std::uint64_t differing = 0;
  std::uint32_t first_differing = 0;
};

// The floats first, first + stride, ... below last, against the search.
Sweep sweep(std::uint64_t first, std::uint64_t last, std::uint64_t stride) {
  Sweep s;
  for (std::uint64_t b = first; b < last; b += stride) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(b));
    const std::uint64_t widened = std::bit_cast<std::uint64_t>(widen_float32(x));
    const std::uint64_t searched = std::bit_cast<std::uint64_t>(widen_float32_by_search(x));
    ++s.checked;
    if (widened != searched && s.differing++ == 0) s.first_differing = static_cast<std::uint32_t>(b);
  }
  return s;
}

// Every float with no fraction bits: both zeros, the powers of two, the
// infinities and the plainest NaNs, which the sweep's stride passes over.
TEST(WidenFloat32, ZerosAndPowersOfTwoWidenAsTheSearchDoes) {
  const Sweep s = sweep(0, std::uint64_t(1) << 32, std::uint64_t(1) << 23);
  EXPECT_EQ(s.checked, 512u);
  EXPECT_EQ(s.differing, 0u) << "first at bits 0x" << std::hex << s.first_differing;
}

// Whole numbers take a path of their own: each up to 2^16, then every 61st
// of those a float holds up to 2^26 (past 2^24 not every one is), with
// their halves beside them, which must not take it; both signs.
TEST(WidenFloat32, WholeNumbersWidenAsTheSearchDoes) {
  std::uint64_t checked = 0;
  for (std::uint64_t n = 1; n < (std::uint64_t(1) << 26); n += n < 65536 ? 1 : 61) {
    for (const float whole : {float(n), -float(n)}) {
      for (const float x : {whole, whole * 0.5f}) {
        ++checked;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(widen_float32(x)), std::bit_cast<std::uint64_t>(widen_float32_by_search(x)))
            << x;
      }
    }
  }
  EXPECT_GT(checked, 1000000u);
}

TEST(WidenFloat32, EveryFloatWidensAsTheSearchDoes) {
  constexpr std::uint64_t kAll = std::uint64_t(1) << 32;
  const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  // Chunks of whole strides, taken in turn, so that a loaded core holds no one up.
  const std::uint64_t chunk = kStride << 16;
  std::atomic<std::uint64_t> next{0};
  std::vector<Sweep> sweeps(threads);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (std::uint64_t first; (first = next.fetch_add(chunk)) < kAll;) {
        const Sweep s = sweep(first, std::min(first + chunk, kAll), kStride);
        if (s.differing != 0 && sweeps[t].differing == 0) sweeps[t].first_differing = s.first_differing;
        sweeps[t].checked += s.checked;
        sweeps[t].differing += s.differing;
      }
    });
  for (std::thread& w : workers) w.join();
  Sweep total;
  for (const Sweep& s : sweeps) {
    if (s.differing != 0 && total.differing == 0) total.first_differing = s.first_differing;
    total.checked += s.checked;
    total.differing += s.differing;
  }
  EXPECT_EQ(total.checked, (kAll + kStride - 1) / kStride);
  EXPECT_EQ(total.differing, 0u) << "first at bits 0x" << std::hex << total.first_differing << " ("
                                 << std::bit_cast<float>(total.first_differing) << ")";
}

}  // namespace
}  // namespace kelto_script
