#include "tests/shells/test_support/picture_golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/platform/file_posix.h"
#include "support/picture/png_image.h"

namespace klshell::test {

void expectPictureGolden(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height) {
  std::string path = std::string(KELTO_TEST_DATA_DIR) + "/golden/" + name;
  if (std::getenv("KELTO_UPDATE_GOLDEN")) {
    std::vector<uint8_t> png = klu::encodePng(pixels.data(), width, height);
    ASSERT_FALSE(png.empty());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden picture " << path << " (KELTO_UPDATE_GOLDEN=1 makes it)";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::shared_ptr<std::vector<uint32_t>> golden;
  int gw = 0, gh = 0;
  ASSERT_TRUE(klu::decodePng(bytes.data(), static_cast<int>(bytes.size()), golden, &gw, &gh));
  ASSERT_EQ(gw, width);
  ASSERT_EQ(gh, height);
  int differing = 0;
  EXPECT_TRUE(picturesMatch(pixels, *golden, &differing)) << differing << " pixels differ from " << path;
}

bool readPicture(const std::string& path, std::vector<uint32_t>& pixels, int* width, int* height) {
  std::vector<uint8_t> bytes;
  std::shared_ptr<std::vector<uint32_t>> decoded;
  if (!readWholeFile(path, bytes) || !klu::decodePng(bytes.data(), int(bytes.size()), decoded, width, height))
    return false;
  pixels = *decoded;
  return true;
}

}  // namespace klshell::test
