#include "shells/desktop/window/frame_pictures.h"

#include "ui/c_interface/c_boundary.h"
#include "ui/view/view.h"

namespace klshell {

ViewImages* FramePictures::of(unsigned owner, KLUView* view, bool* replaced) {
  // A handle's address may come back for a later view; its serial does not.
  const klu::View* v = view ? klu::capi::viewOf(view) : nullptr;
  const int32_t serial = v ? v->serial : 0;
  auto [it, made] = owners_.try_emplace(owner);
  Owner& o = it->second;
  const bool other = !made && (o.view != view || o.serial != serial);
  if (made || other) {
    o.view = view;
    o.serial = serial;
    o.images = v ? std::make_unique<ViewImages>(view) : nullptr;
  }
  if (replaced) *replaced = other;
  return o.images.get();
}

}  // namespace klshell
