// A frame of one layer over the whole target, from a draw list, for the
// renderer's tests.
#pragma once

#include "ui/draw/command_buffer.h"
#include "ui/view/frame_record.h"

namespace klshell::test {

struct OneLayer {
  klu::CommandBuffer list;
  KLULayerEntry entry{};
  KLUFrame frame{};
  OneLayer(float w, float h) {
    list.init(nullptr);
    frame.width = w;
    frame.height = h;
  }
  const KLUFrame* done(float l = 0, float t = 0, float r = 1e9f, float b = 1e9f, int32_t version = 1) {
    entry = KLULayerEntry{1, version, 0, list.count(), {l, t, r, b}, list.commands(), list.textPool(),
                          list.textLength(), 0, 0, 0.0};
    frame.layers = &entry;
    frame.layerCount = 1;
    return &frame;
  }
};

}  // namespace klshell::test
