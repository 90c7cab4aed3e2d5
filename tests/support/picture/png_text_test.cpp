// Words a PNG carries in a text chunk: written after the header, read back by
// keyword, and left out of the picture decoders and the structure check see.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/picture/png_image.h"
#include "support/picture/png_structure.h"
#include "support/picture/png_text.h"

namespace {

TEST(PngText, WordsWrittenAfterTheHeaderReadBackAndThePictureStaysTheSame) {
  const std::vector<uint32_t> words(6 * 4, 0x336699ffu);
  const std::vector<uint8_t> png = klu::encodePng(words.data(), 6, 4);
  ASSERT_FALSE(png.empty());
  EXPECT_EQ(klu::pngText(png.data(), png.size(), "Kelto"), "");
  const std::vector<uint8_t> marked = klu::withPngText(png, "Kelto", "automatic cover of 1f");
  EXPECT_EQ(klu::pngText(marked.data(), marked.size(), "Kelto"), "automatic cover of 1f");
  EXPECT_EQ(klu::pngText(marked.data(), marked.size(), "Kelt"), "") << "a keyword is matched whole";
  EXPECT_TRUE(klu::scanPngStructure(marked.data(), marked.size(), nullptr));
  std::shared_ptr<std::vector<uint32_t>> back;
  int w = 0, h = 0;
  ASSERT_TRUE(klu::decodePng(marked.data(), int(marked.size()), back, &w, &h));
  EXPECT_EQ(*back, words);
  // Bytes that are no PNG, and keywords PNG does not allow, are left as they are.
  const std::vector<uint8_t> other = {'G', 'I', 'F', '8'};
  EXPECT_EQ(klu::withPngText(other, "Kelto", "x"), other);
  EXPECT_EQ(klu::withPngText(png, "", "x"), png);
  EXPECT_EQ(klu::withPngText(png, std::string(80, 'k'), "x"), png);
  // A chunk cut short is not read.
  const std::vector<uint8_t> cut(marked.begin(), marked.begin() + 45);
  EXPECT_EQ(klu::pngText(cut.data(), cut.size(), "Kelto"), "");
}

}  // namespace
