/*
 * Checks rendered pixels against a stored PNG, either through picturesMatch or word for word. Both
 * checks go through updatedOrRead first, which rewrites the file and ends the check, or loads it
 * and compares the sizes. Failures are recorded as expectations, so the calling test runs on.
 */
#include "tests/shells/test_support/picture_golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/platform/files/file_posix.h"
#include "support/picture/png_image.h"

namespace klshell::test {

namespace {

// Rewrites the golden under KELTO_UPDATE_GOLDEN (true), else reads it into `golden`.
bool updatedOrRead(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height,
                   std::vector<uint32_t>& golden) {
  // Being set is enough: even an empty value or "0" rewrites the picture.
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::vector<uint8_t> png = klu::encodePng(pixels.data(), width, height);
    EXPECT_FALSE(png.empty());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return true;
  }
  // A missing file leaves both at 0, so the size checks fail along with the read, and the caller
  // still goes on with an empty golden.
  int gw = 0, gh = 0;
  EXPECT_TRUE(readPicture(path, golden, &gw, &gh)) << "no golden picture " << path << " (KELTO_UPDATE_GOLDEN=1 makes it)";
  EXPECT_EQ(gw, width) << path;
  EXPECT_EQ(gh, height) << path;
  return false;
}

std::string goldenPath(const std::string& name) { return std::string(KELTO_TEST_DATA_DIR) + "/golden/" + name; }

}  // namespace

void expectPictureGolden(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height) {
  const std::string path = goldenPath(name);
  std::vector<uint32_t> golden;
  if (updatedOrRead(path, pixels, width, height, golden)) return;
  int differing = 0;
  EXPECT_TRUE(picturesMatch(pixels, golden, &differing)) << differing << " pixels differ from " << path;
}

void expectPictureGoldenExactly(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height) {
  const std::string path = goldenPath(name);
  std::vector<uint32_t> golden;
  if (updatedOrRead(path, pixels, width, height, golden)) return;
  // The loop below indexes golden by the length of pixels, so unequal lengths would read past its
  // end.
  if (golden.size() != pixels.size()) return;  // told above
  size_t differing = 0;
  for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != golden[i];
  EXPECT_EQ(differing, 0u) << "pixels differ from " << path;
}

bool readPicture(const std::string& path, std::vector<uint32_t>& pixels, int* width, int* height) {
  std::vector<uint8_t> bytes;
  std::shared_ptr<std::vector<uint32_t>> decoded;
  // The read comes first, so the decoder only sees bytes of a file that was read; on failure
  // `pixels` keeps what it held.
  if (!readWholeFile(path, bytes) || !klu::decodePng(bytes.data(), int(bytes.size()), decoded, width, height))
    return false;
  pixels = *decoded;
  return true;
}

}  // namespace klshell::test
