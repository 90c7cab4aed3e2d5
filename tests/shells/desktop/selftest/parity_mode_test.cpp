// The parity modes: comparison by the rule, PNG files of the shell's
// picture format, and the seven kit scenes against their goldens in
// tests/shells/golden/parity (KELTO_UPDATE_GOLDEN=1 renders them anew).
#include "shells/desktop/selftest/parity_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "shells/desktop/selftest/image_compare.h"
#include "shells/desktop/selftest/picture_files.h"
#include "tests/support/outside_oracle.h"

namespace klshell {
namespace {

// Four bytes a pixel in blue, green, red, alpha order, always opaque; the colour arguments follow
// the same order.
std::vector<uint8_t> solid(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> p;
  for (int i = 0; i < w * h; ++i) p.insert(p.end(), {b, g, r, 255});
  return p;
}

TEST(ImageCompare, CountsByTheRuleAndIgnoresAlpha) {
  std::vector<uint8_t> a = solid(100, 100, 10, 20, 30), b = a;
  ImageDiff same = compareImages(&a, 100, 100, &b, 100, 100, 24, nullptr);
  EXPECT_TRUE(same.comparable);
  EXPECT_EQ(same.over, 0);
  EXPECT_EQ(same.worst, 0);
  EXPECT_EQ(same.mean, 0);
  // The red of pixel 0 goes from 30 to 54. A difference equal to the tolerance isn't over it, but
  // the pixel still counts as differing.
  b[2] += 24;  // exactly the tolerance
  // Byte 7 is the alpha of pixel 1. Since differing stays at 1 below, alpha plays no part.
  b[7] = 0;    // alpha only
  ImageDiff within = compareImages(&a, 100, 100, &b, 100, 100, 24, nullptr);
  EXPECT_EQ(within.over, 0);
  EXPECT_EQ(within.differing, 1);
  EXPECT_TRUE(diffPasses(within, 0.005));
  // With tolerance 0 the same difference of 24 is over.
  EXPECT_EQ(compareImages(&a, 100, 100, &b, 100, 100, 0, nullptr).over, 1);
  // Index i * 4 * 7 is the blue byte of pixel 7i, so i from 1 to 49 changes 49 separate pixels
  // from 10 to 200. Pixel 0 stays within the tolerance, which gives 49 over and not 50.
  for (int i = 1; i < 50; ++i) b[size_t(i) * 4 * 7] = 200;
  std::vector<uint8_t> diff;
  ImageDiff fifty = compareImages(&a, 100, 100, &b, 100, 100, 24, &diff);
  EXPECT_EQ(fifty.over, 49);
  // Pixel 420 is the fiftieth over: 50 / 10000 is exactly 0.005 and passes. Pixel 427 below makes
  // it 51, a share of 0.0051, which fails.
  b[size_t(60) * 4 * 7] = 200;
  fifty = compareImages(&a, 100, 100, &b, 100, 100, 24, &diff);
  EXPECT_EQ(fifty.over, 50);
  EXPECT_TRUE(diffPasses(fifty, 0.005)) << "50 of 10000 is the largest share that passes";
  b[size_t(61) * 4 * 7] = 200;
  EXPECT_FALSE(diffPasses(compareImages(&a, 100, 100, &b, 100, 100, 24, nullptr), 0.005));
  // Pixel 0 differs by just the tolerance and isn't among the 50 over, yet it is drawn in full
  // red: the diff picture marks it all the same.
  EXPECT_EQ(diff[0], 0);  // pixel 0: over, red in blue-green-red order
  EXPECT_EQ(diff[2], 255);
  // The blue of pixel 1, 10, becomes 2. Its changed alpha doesn't make it a changed pixel here
  // either.
  EXPECT_EQ(diff[4 * 1 + 0], 10 >> 2);  // unchanged pixels are darkened
  // Different sizes or a null picture give a result marked as not comparable, so callers have to
  // look at that flag before the counts.
  EXPECT_FALSE(compareImages(&a, 100, 100, &b, 100, 99, 24, nullptr).comparable);
  EXPECT_FALSE(compareImages(nullptr, 100, 100, &b, 100, 100, 24, nullptr).comparable);
}

TEST(PictureFiles, WriteRgbWithoutAlphaAndReadBackOpaque) {
  klu::testing::TempDir dir;
  std::string path = dir.path() + "/three.png";
  // Three pixels with alpha 0, 128 and 255, so that a writer that kept alpha or multiplied the
  // colours by it would be noticed.
  std::vector<uint8_t> px = {1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255};
  ASSERT_TRUE(writePng(path, px, 3, 1));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A PNG begins with 8 signature bytes, then the header chunk's length and type (4 each), width
  // and height (4 each). That puts the bit depth at byte 24 and the colour type at 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8);  // bit depth
  EXPECT_EQ(bytes[25], 2);  // colour type: RGB
  std::vector<uint8_t> back;
  int w = 0, h = 0;
  ASSERT_TRUE(readPng(path, &back, &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(back, (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255}));
  // ImageMagick reads the file as an outside reader: 8-bit sRGB, the colours in red, green, blue order.
  std::optional<std::string> seen = klu::testing::runCommand(
      "convert '" + path + "' -depth 8 rgb:- | " + klu::testing::python3() +
      " -c \"import sys; print(list(sys.stdin.buffer.read()))\"");
  ASSERT_TRUE(seen.has_value());
  // The input was in blue, green, red order, so each group of three comes out reversed: 1, 2, 3 is
  // read as 3, 2, 1.
  EXPECT_EQ(*seen, "[3, 2, 1, 6, 5, 4, 9, 8, 7]\n");
  EXPECT_FALSE(writePng(path, px, 0, 1));
  std::string junk = dir.write("junk.png", "not a picture");
  // Values that no read here would give, to show that a failed read leaves the caller's width
  // alone.
  w = h = 7;
  EXPECT_FALSE(readPng(junk, &back, &w, &h));
  EXPECT_EQ(w, 7);
  EXPECT_FALSE(readPng(dir.path() + "/missing.png", &back, &w, &h));
}

// Runs a parity mode inside the test's process and returns what it printed, or "unknown" if the
// arguments name no such mode. The pointers are only used during the call, so callers may pass
// c_str() of temporaries. The code is set to -1 beforehand, so a value left by an earlier run
// can't pass for a result.
std::string run(std::vector<const char*> args, int* code) {
  args.insert(args.begin(), "kelto");
  klu::testing::TempDir dir;
  std::string path = dir.path() + "/out.txt";
  FILE* out = std::fopen(path.c_str(), "w");
  *code = -1;
  bool known = runParityMode(static_cast<int>(args.size()), args.data(), out, code);
  // Closed before reading, because the text may still sit in the stream's buffer until then.
  std::fclose(out);
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return known ? text : "unknown";
}

TEST(ParityMode, ArgumentsUsageAndCompareExitCodes) {
  int code = 0;
  // Without any argument after it the mode isn't recognised at all; with one of its two folders it
  // is, and prints its usage with code 1.
  EXPECT_EQ(run({"--parity-check"}, &code), "unknown");
  EXPECT_EQ(run({"--parity-other", "a"}, &code), "unknown");
  EXPECT_EQ(run({"--parity-check", "only"}, &code),
            "Renderer: CPU, software rasteriser (WARP)\n"
            "usage: --parity-check REFDIR OUTDIR [--warp] [--tolerance N] [--max-fraction F]\n");
  EXPECT_EQ(code, 1);
  klu::testing::TempDir dir;
  std::string a = dir.path() + "/a.png", b = dir.path() + "/b.png", c = dir.path() + "/c.png";
  std::string diff = dir.path() + "/d.png";
  std::vector<uint8_t> pa = solid(4, 4, 10, 10, 10), pb = pa;
  // One blue byte of 16 pixels goes from 10 to 20: the worst difference is 10 and the mean 10 / 16
  // = 0.625. At tolerance 0 that is 1 pixel of 16, or 6.25%.
  pb[0] = 20;
  writePng(a, pa, 4, 4);
  writePng(b, pb, 4, 4);
  writePng(c, solid(5, 4, 0, 0, 0), 5, 4);
  EXPECT_EQ(run({"--parity-compare", a.c_str(), b.c_str()}, &code),
            "b.png: 0 px over 24 (0.0000%), worst 10, mean 0.625\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(run({"--parity-compare", a.c_str(), b.c_str(), "0", "--diff", diff.c_str()}, &code),
            "b.png: 1 px over 0 (6.2500%), worst 10, mean 0.625\n");
  // The codes tell the outcomes apart: 0 for a pass, 2 for pictures that differ in content or
  // size, 1 for wrong usage or a file that can't be read.
  EXPECT_EQ(code, 2);
  std::vector<uint8_t> d;
  int w = 0, h = 0;
  // The diff picture is written even though the comparison failed.
  EXPECT_TRUE(readPng(diff, &d, &w, &h));
  EXPECT_EQ(run({"--parity-compare", a.c_str(), c.c_str()}, &code), "c.png: size differs\n");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(run({"--parity-compare", a.c_str(), "/nowhere.png"}, &code), "cannot read /nowhere.png\n");
  EXPECT_EQ(code, 1);
  EXPECT_EQ(run({"--parity-compare", a.c_str()}, &code),
            "usage: --parity-compare REF.png TEST.png [tolerance] [max-fraction] [--diff OUT.png]\n");
}

TEST(ParityMode, TheSevenKitScenesMatchTheirGoldens) {
  std::string goldens = std::string(KELTO_TEST_DATA_DIR) + "/golden/parity";
  int code = 0;
  // Being set is enough, whatever the value. The check below runs in either case, so after an
  // update it compares a second rendering with the goldens just written.
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::string text = run({"--parity-render", goldens.c_str()}, &code);
    ASSERT_EQ(code, 0) << text;
  }
  klu::testing::TempDir dir;
  // The goldens are this renderer's own pictures: every pixel must come back as it was.
  std::string text =
      run({"--parity-check", goldens.c_str(), dir.path().c_str(), "--tolerance", "0", "--max-fraction", "0"}, &code);
  EXPECT_EQ(code, 0) << text;
  EXPECT_NE(text.find("parity: PASS\n"), std::string::npos) << text;
  for (const ParityScene& s : kParityScenes) EXPECT_NE(text.find(s.name), std::string::npos);
  EXPECT_NE(text.find("kit-light-1.5x         1200x1350"), std::string::npos) << text;
  // Against a folder without references every scene fails.
  klu::testing::TempDir empty;
  std::string none = run({"--parity-check", empty.path().c_str(), dir.path().c_str()}, &code);
  // A missing reference counts as a failed scene, hence 2, and not as an unreadable file, which
  // --parity-compare answers with 1.
  EXPECT_EQ(code, 2);
  EXPECT_NE(none.find("kit-dark-1x            no reference\n"), std::string::npos) << none;
}

}  // namespace
}  // namespace klshell
