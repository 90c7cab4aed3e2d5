// A sprite pane of a fixed size in the light desktop look, with a picture
// loaded and helpers that press, drag and release over image pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/sprite/sprite_view.h"

namespace klu::sprite::testing {

// The element of the view with that id text, or null.
const Element* elementNamed(const View& v, const char* id);
// True when the element with that id text is there and has `flag` set.
bool flagged(const View& v, const char* id, uint32_t flag);
// The draw commands and the texts of the frame's layer with that id.
std::vector<DrawCommand> layerCommands(const KLUFrame* f, int id);
std::vector<std::string> texts(const KLUFrame* f, int id);

class PaneDriver {
 public:
  explicit PaneDriver(float width = 900, float height = 700, bool touch = false);

  // A w x h picture of the given pixels (transparent when empty).
  void load(int w, int h, const std::vector<uint32_t>& pixels = {}, const std::string& meta = {});
  KLUEvent at(int32_t type, int32_t x, int32_t y, uint32_t modifiers = 0) const;
  bool send(int32_t type, int32_t x, int32_t y, uint32_t modifiers = 0);
  // A press at the first point, a move to each further one and a release.
  void drag(const std::vector<std::pair<int, int>>& points, uint32_t modifiers = 0);
  bool key(int32_t keyCode, int character = 0, uint32_t modifiers = 0);
  // A press and release at the centre of the element with that id text;
  // false when there is none.
  bool click(const char* id);
  const KLUFrame* frame();
  // The current layer's pixels.
  const std::vector<uint32_t>& pixels() const;

  SpriteView view;
  double clock = 0;
};

}  // namespace klu::sprite::testing
