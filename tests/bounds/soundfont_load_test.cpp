// Loading Debian's small MuseScore SoundFont, whose samples are Ogg streams:
// its decoded samples are the memory it keeps, and the load holds no second
// copy of them on the way.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/sound/music/soundfont.h"
#include "tests/script/vm/run_bounds.h"

namespace {

constexpr const char* kSf3 = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

TEST(SoundFontLoad, TheSmallMuseScoreFontPeaksNearTheSamplesItKeeps) {
  std::ifstream in(kSf3, std::ios::binary);
  ASSERT_TRUE(in) << kSf3;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const kelto_script::testing::RunCost cost = kelto_script::testing::run_bounded([&bytes] {
    SoundFont* font = SoundFont::fromMemory(bytes.data(), int(bytes.size()));
    if (!font) return std::string("0");
    const std::string kept = std::to_string(font->samples().size() * sizeof(float));
    SoundFont::close(font);
    return kept;
  });
  ASSERT_TRUE(cost.finished);
  const std::uint64_t kept = std::stoull(cost.report);
  std::fprintf(stderr, "load %.2f s, peak %.1f MB, samples %.1f MB\n", cost.seconds, cost.peak_bytes / 1e6,
               kept / 1e6);
  ASSERT_GT(kept, std::uint64_t{100} << 20);
  // The samples and what decoding one stream takes (stb_vorbis's 16 MiB
  // among it); the load peaked at twice the samples when each growth of
  // the buffer and its last trim copied them.
  EXPECT_LT(cost.peak_bytes, kept + kept / 8 + (std::uint64_t{48} << 20));
}

}  // namespace
