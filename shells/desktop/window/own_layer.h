// A frame of one layer that the window draws itself (the caption, the edit
// box, a sheet's backdrop) beside the views' own frames. The layer's version
// is its content's hash, so an unchanged layer damages nothing.
#pragma once

#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"

namespace klshell {

class OwnLayer {
 public:
  // The emptied list to draw into.
  klu::CommandBuffer& begin();
  // The frame of what was drawn since begin, `width` x `height` points.
  const KLUFrame* finish(float width, float height);

 private:
  klu::CommandBuffer list_;
  bool ready_ = false;
  KLULayerEntry entry_{};
  KLUFrame record_{};
};

}  // namespace klshell
