// A sprite pane behind a C handle, drawn by the CPU renderer with its own
// pictures, and the two-cell picture the sprite goldens show.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/c_interface/c_boundary.h"
#include "ui/sprite/sprite_view.h"
#include "ui/view/event.h"

namespace klshell::test {

struct SpritePane {
  klu::sprite::SpriteView view;
  KLUView handle{&view, 0};
  double clock = 0;

  SpritePane(float w, float h, bool dark, bool touch);
  void load(int w, int h, const std::vector<uint32_t>& pixels);
  // An event over the middle of image pixel (x, y).
  KLUEvent at(int32_t type, int x, int y) const;
  std::vector<uint32_t> render(int w, int h);
};

// The view's next frame (the clock one 60th further) drawn by the CPU
// renderer with the view's own pictures.
std::vector<uint32_t> renderViewFrame(klu::View& view, KLUView* handle, double* clock, int w, int h);

// A 32 x 16 sheet of two 16 x 16 cells, a walk animation of both, the grid
// on, two recent colours and a selection.
void dressSpritePane(SpritePane& pane);

}  // namespace klshell::test
