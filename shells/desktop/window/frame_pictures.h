// The pictures of the views whose frames the window draws, by owner number:
// each owner's frame asks its own view for the pictures it names. When
// another view takes an owner's place (a new pane in a slot, the home left
// for a project), what was kept of the last view goes with it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "shells/desktop/window/view_images.h"

namespace klshell {

class FramePictures {
 public:
  // The lookup's user data for the owner's frame drawn by `view`; null when
  // the frame has no view. `replaced` is set when another view (or none)
  // drew the owner's last frame.
  ViewImages* of(unsigned owner, KLUView* view, bool* replaced = nullptr);

 private:
  struct Owner {
    KLUView* view = nullptr;
    int32_t serial = 0;
    std::unique_ptr<ViewImages> images;
  };
  std::unordered_map<unsigned, Owner> owners_;
};

}  // namespace klshell
