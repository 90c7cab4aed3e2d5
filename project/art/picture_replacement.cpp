/*
 * Fits a picture to the size of the PNG it replaces, commits the new bytes as a project change,
 * and tells whether a picture is cut in cells. replacePicture reads the target size from the
 * current file's header, passes it to fitPixels, encodes the result and hands one change to the
 * session's assets. Its checks come before the commit, so a refusal there leaves the project as it
 * was.
 */
#include "project/art/picture_replacement.h"

#include <algorithm>

#include "project/art/art_files.h"
#include "project/art/art_settings.h"
#include "project/assets/asset_change.h"
#include "project/assets/asset_registry.h"
#include "project/session/session.h"
#include "support/json/json_reader.h"
#include "support/json/json_value.h"
#include "support/picture/png_image.h"

namespace klu::art {

namespace {

uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

bool endsWithPngNoCase(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (char& c : tail) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  return tail == ".png";
}

}  // namespace

bool pngHeaderSize(const std::vector<uint8_t>& bytes, int* width, int* height) {
  // The first 24 bytes reach just past the two sides: 8 of signature, 8 of chunk length and type,
  // then the width at 16 and the height at 20, both big-endian.
  if (bytes.size() < 24 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G') return false;
  const uint32_t w = bigEndian(bytes, 16), h = bigEndian(bytes, 20);
  // Sides past a 32-bit int are no picture this program takes.
  if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  *width = int(w);
  *height = int(h);
  return true;
}

std::vector<uint32_t> fitPixels(const std::vector<uint32_t>& pixels, int width, int height, int targetWidth,
                                int targetHeight, bool keepSize, int* outWidth, int* outHeight) {
  *outWidth = *outHeight = 0;
  if (width < 1 || height < 1 || uint64_t(pixels.size()) < uint64_t(width) * uint64_t(height)) return {};
  if (keepSize || targetWidth < 1 || targetHeight < 1 || (targetWidth == width && targetHeight == height)) {
    *outWidth = width;
    *outHeight = height;
    return std::vector<uint32_t>(pixels.begin(), pixels.begin() + ptrdiff_t(width) * height);
  }
  int64_t w = 0, h = 0;
  if (width <= targetWidth && height <= targetHeight) {
    // A whole factor enlarges all pixels alike: 16 x 16 into 40 x 40 gives k = 2, so 32 x 32 with
    // a margin of 4.
    const int k = std::min(targetHeight / height, targetWidth / width);
    w = int64_t(width) * k;
    h = int64_t(height) * k;
  } else {
    // The smallest divisor that fits wins, which keeps the picture as large as exact division
    // allows: 64 x 64 into 20 x 20 passes over 2 and 3 and takes 4, giving 16 x 16.
    for (int d = 2; d <= std::max(width, height) && w == 0; ++d) {
      if (width % d == 0 && height % d == 0 && width / d <= targetWidth && height / d <= targetHeight) {
        w = width / d;
        h = height / d;
      }
    }
    if (w == 0) {
      // Compares the aspects by cross-multiplying, without fractions. 33 x 20 into 16 x 16
      // compares 320 with 528, so the width fills 16 and the height is 320 / 33 = 9.
      if (int64_t(targetWidth) * height > int64_t(targetHeight) * width) {
        h = targetHeight;
        w = int64_t(targetHeight) * width / height;
      } else {
        w = targetWidth;
        h = int64_t(targetWidth) * height / width;
      }
      // A long thin picture can round to nothing: 100 x 1 into 16 x 16 would get height 0.
      w = std::max<int64_t>(w, 1);
      h = std::max<int64_t>(h, 1);
    }
  }
  std::vector<uint32_t> out(size_t(targetWidth) * size_t(targetHeight), 0);
  const int64_t x0 = (targetWidth - w) / 2, y0 = (targetHeight - h) / 2;
  for (int64_t i = 0; i < h; ++i)
    for (int64_t j = 0; j < w; ++j)
      out[size_t((y0 + i) * targetWidth + x0 + j)] = pixels[size_t(height * i / h * width + width * j / w)];
  *outWidth = targetWidth;
  *outHeight = targetHeight;
  return out;
}

bool replacePicture(game::Session& session, const std::string& file, const std::vector<uint32_t>& pixels, int width,
                    int height, bool keepSize) {
  const std::vector<uint8_t>* current = session.fileBytes(file);
  if (!current || !endsWithPngNoCase(file) || file.find('/') != std::string::npos) return false;
  int targetWidth = 0, targetHeight = 0;
  // Without a readable size the target is 0 x 0, and fitPixels then leaves the new picture at its
  // own size.
  if (!pngHeaderSize(*current, &targetWidth, &targetHeight)) targetWidth = targetHeight = 0;
  int w = 0, h = 0;
  const std::vector<uint32_t> fitted = fitPixels(pixels, width, height, targetWidth, targetHeight, keepSize, &w, &h);
  if (fitted.empty()) return false;
  std::vector<uint8_t> png = encodePng(fitted.data(), w, h);
  // Equal bytes stop here, before they could add an undo step that changes nothing.
  if (png.empty() || png == *current) return false;
  game::AssetChange change;
  if (!replaceBytesChange(session, file, std::move(png), change)) return false;
  return session.assets()->commit({std::move(change)}, "");
}

bool hasSeveralCells(game::Session& session, const std::string& file) {
  ArtSettings art;
  if (session.artSettings(art)) {
    // A role settles the answer alone; the metadata is read just for pictures without one.
    if (const Role* role = art.findRole(file)) return int64_t(role->frames) * role->sprites >= 2;
  }
  const std::string meta = (file.size() < 5 ? file : file.substr(0, file.size() - 4)) + ".meta.json";
  const std::vector<uint8_t>* bytes = session.fileBytes(meta);
  JsonValue root;
  if (!bytes || !parseJson(reinterpret_cast<const char*>(bytes->data()), bytes->size(), root) ||
      root.type != JsonValue::kObject)
    return false;
  const JsonValue* animations = jsonMember(root, "animations");
  if (animations && animations->type == JsonValue::kArray && !animations->items.empty()) return true;
  const JsonValue* grid = jsonMember(root, "gridEnabled");
  return grid && grid->type == JsonValue::kBool && grid->boolean;
}

}  // namespace klu::art
