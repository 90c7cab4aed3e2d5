// Screenshots and the project cover: the request the shell polls each frame,
// its delivery turned into a PNG screenshot or into "cover.png", and the
// automatic cover a run asks for at frame 90 while the project has none.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <string_view>
#include <new>

#include "project/session/picture/cover_scaling.h"
#include "project/session/session.h"
#include "support/fnv1a.h"
#include "support/picture/png_image.h"
#include "support/picture/png_text.h"

namespace klu::game {
namespace {

constexpr const char* kCoverFile = "cover.png";
constexpr int32_t kCoverDueFrame = 90;
constexpr int32_t kScreenshotScale = 3;
constexpr uint8_t kPurposeNone = 0;
constexpr uint8_t kPurposeScreenshot = 1;
constexpr uint8_t kPurposeCover = 2;
// The words an automatic cover carries: the keyword, then its text's start
// before the digest of the game it shows.
constexpr const char* kCoverKeyword = "Kelto";
constexpr std::string_view kAutomaticCover = "automatic cover of ";

// Ids 1, 2, 3 ... that stay positive: past the largest they start at 1 again.
int32_t nextRequestId(uint32_t& counter) {
  counter = counter >= uint32_t(INT32_MAX) ? 1 : counter + 1;
  return int32_t(counter);
}

}  // namespace

void Session::resetPictureState() {
  screenshotRequest_ = 0;
  screenshotScale_ = 1;
  screenshotPurpose_ = kPurposeNone;
  // An automatic cover follows the game: a run after a change takes it again.
  coverFrame_ = files_.count(kCoverFile) && !coverBehindGame() ? 0 : kCoverDueFrame;
  selected_ = 0;
  hoverValid_ = false;
}

void Session::requestCoverWhenDue() {
  if (coverFrame_ == 0 || currentFrame_ < uint32_t(coverFrame_) || screenshotRequest_ != 0) return;
  coverFrame_ = 0;
  screenshotRequest_ = nextRequestId(requestCounter_);
  screenshotScale_ = 1;
  screenshotPurpose_ = kPurposeCover;
}

void Session::requestScreenshot() {
  if (!engine_) return;
  // The cover a screenshot replaces is asked for again once this is answered.
  if (screenshotPurpose_ == kPurposeCover && coverFrame_ == 0)
    coverFrame_ = currentFrame_ == 0 ? 1 : int32_t(std::min<uint32_t>(currentFrame_, INT32_MAX));
  screenshotRequest_ = nextRequestId(requestCounter_);
  screenshotScale_ = kScreenshotScale;
  screenshotPurpose_ = kPurposeScreenshot;
}

int32_t Session::screenshotRequest(int* scale) const {
  const int32_t pending = engine_ ? screenshotRequest_ : 0;
  if (scale) *scale = pending != 0 ? screenshotScale_ : 0;
  return pending;
}

void Session::deliverScreenshot(int32_t id, const uint8_t* pixels, uint32_t width, uint32_t height,
                                uint32_t stride) {
  if (id == 0 || id != screenshotRequest_) return;
  const uint8_t purpose = screenshotPurpose_;
  const auto clearRequest = [this] {
    screenshotRequest_ = 0;
    screenshotScale_ = 1;
    screenshotPurpose_ = kPurposeNone;
  };
  // The shell delivers nothing when it cannot render: the request is over.
  if (width == 0 || height == 0 || !pixels) {
    clearRequest();
    return;
  }
  // A side no PNG can hold is no picture either; the sizes are checked
  // before anything is made of them, and the request stays for the shell
  // to answer again.
  if (width > uint32_t(kPngMaxSide) || height > uint32_t(kPngMaxSide)) return;
  std::vector<uint32_t> words;
  try {
    words.resize(size_t(width) * height);
  } catch (const std::bad_alloc&) {
    return;
  }
  clearRequest();
  const size_t rowBytes = std::max<size_t>(stride, size_t(width) * 4);
  for (size_t r = 0; r < height; ++r) {
    const uint8_t* row = pixels + r * rowBytes;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      words[r * width + x] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | 0xFFu;
    }
  }
  if (purpose == kPurposeScreenshot) {
    screenshotPng_ = encodePng(words.data(), int(width), int(height));
    screenshotPixels_ = std::move(words);
    screenshotWidth_ = int32_t(width);
    screenshotHeight_ = int32_t(height);
    ++screenshotSerial_;
    ++changeCounter_;
  } else if (purpose == kPurposeCover && (!files_.count(kCoverFile) || automaticCover())) {
    putCover(words.data(), width, height, true);
  }
}

namespace {

// The game as a run shows it: every file but the cover and what the game stored.
std::string gameDigest(const FileMap& files) {
  uint64_t h = kFnv1aOffsetBasis;
  for (const auto& [path, bytes] : files) {
    if (path == kCoverFile || path == "storage.json") continue;
    h = fnv1a64(path, h);
    h = fnv1a64(std::to_string(bytes.size()), h);
    h = fnv1a64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), h);
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

std::string coverWords(const FileMap& files) {
  auto cover = files.find(kCoverFile);
  return cover == files.end() ? std::string() : pngText(cover->second.data(), cover->second.size(), kCoverKeyword);
}

}  // namespace

bool Session::automaticCover() const { return coverWords(files_).starts_with(kAutomaticCover); }

bool Session::coverBehindGame() const {
  const std::string words = coverWords(files_);
  return words.starts_with(kAutomaticCover) && words.substr(kAutomaticCover.size()) != gameDigest(files_);
}

bool Session::setCoverImage(const uint32_t* words, uint32_t width, uint32_t height) {
  return putCover(words, width, height, false);
}

bool Session::putCover(const uint32_t* words, uint32_t width, uint32_t height, bool automatic) {
  if (!words || width == 0 || height == 0) return false;
  uint32_t coverWidth = 0, coverHeight = 0;
  coverSize(width, height, &coverWidth, &coverHeight);
  std::vector<uint32_t> scaled;
  if (coverWidth != width || coverHeight != height) {
    scaled = boxScale(words, width, height, coverWidth, coverHeight);
    words = scaled.data();
  }
  std::vector<uint8_t> png = encodePng(words, int(coverWidth), int(coverHeight));
  if (png.empty()) return false;
  if (automatic) png = withPngText(png, kCoverKeyword, std::string(kAutomaticCover) + gameDigest(files_));
  putFile(kCoverFile, png);
  coverFrame_ = 0;
  ++sessionWrites_;
  return true;
}

bool Session::setCoverPng(const uint8_t* png, int32_t size) {
  if (!png || size <= 0) return false;
  std::shared_ptr<std::vector<uint32_t>> words;
  int width = 0, height = 0;
  if (!decodePng(png, size, words, &width, &height) || width <= 0 || height <= 0 || !words) return false;
  return setCoverImage(words->data(), uint32_t(width), uint32_t(height));
}

}  // namespace klu::game
