// Putting a picture of the person's own in place of a project picture: the
// fitting to the old picture's size, the replacement as one undo group, and
// whether the game cuts the picture in cells.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace klu::game {
class Session;
}

namespace klu::art {

// 0xRRGGBBAA pixels fitted into the target size: unchanged with keepSize, an
// equal size or no target; else centred on a transparent target, grown by a
// whole factor, shrunk by an exact divisor, or fitted by aspect, by nearest
// sampling. Empty, at 0 x 0, when the pixels do not fill width x height.
std::vector<uint32_t> fitPixels(const std::vector<uint32_t>& pixels, int width, int height, int targetWidth,
                                int targetHeight, bool keepSize, int* outWidth, int* outHeight);
// The top-level ".png" file's new bytes, fitted to its size, as one undo
// group with an empty label; false, with nothing changed, when the file is
// missing, in a folder, no ".png", the fit is empty or the bytes stay the same.
bool replacePicture(game::Session& session, const std::string& file, const std::vector<uint32_t>& pixels, int width,
                    int height, bool keepSize);
// The role that makes the picture has several cells; without a role, its
// ".meta.json" has animations or the grid on.
bool hasSeveralCells(game::Session& session, const std::string& file);
// The size a PNG's header states; false for bytes that are no PNG header.
bool pngHeaderSize(const std::vector<uint8_t>& bytes, int* width, int* height);

}  // namespace klu::art
