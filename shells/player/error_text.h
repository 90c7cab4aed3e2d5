// The text of the script error that stopped a game, drawn over the player's
// last picture as the web page writes it over its canvas: light grey,
// centred, from 40% of the window's height down and wrapped to its width,
// in the game's built-in font on a dark band that keeps it readable over
// any picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/font.h"

namespace klshell {

class ErrorText {
 public:
  // Reads the built-in font; false when it could not be read.
  bool load();
  // Draws the message into a picture of red, green, blue, alpha floats
  // (premultiplied), `width` x `height` pixels.
  void draw(const std::string& message, std::vector<float>& picture, int width, int height) const;

 private:
  // The message's lines, as code points, each at most `width` pixels of the
  // font's own size wide (a word longer than that is cut).
  std::vector<std::u32string> wrap(const std::string& message, int width) const;
  int advanceOf(char32_t c) const;

  FontFile font_;
  std::vector<uint32_t> atlas_;  // 0xRRGGBBAA
  int atlasWidth_ = 0, atlasHeight_ = 0;
};

}  // namespace klshell
