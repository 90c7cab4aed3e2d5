/*
 * Records the window's own drawing in a command list and wraps it as a frame, with begin() called
 * before the drawing and finish() after it. The frame points into this object's list and entry, so
 * the next begin() or finish() changes it.
 */
#include "shells/desktop/window/own_layer.h"

#include <cstddef>
#include <cstdint>

namespace klshell {

klu::CommandBuffer& OwnLayer::begin() {
  if (!ready_) list_.init(nullptr);
  ready_ = true;
  list_.clear();
  return list_;
}

const KLUFrame* OwnLayer::finish(float width, float height) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      h ^= static_cast<const uint8_t*>(data)[i];
      h *= 1099511628211ull;
    }
  };
  mix(list_.commands(), size_t(list_.count()) * sizeof(klu::DrawCommand));
  mix(list_.textPool(), list_.textLength());
  // Masking to 31 bits keeps the version from being negative.
  entry_ = KLULayerEntry{1, int32_t(h & 0x7FFFFFFF), 0, list_.count(), {0, 0, 1e9f, 1e9f},
                         list_.commands(), list_.textPool(), list_.textLength(), 0, 0, 0.0};
  record_ = KLUFrame{};
  record_.layers = &entry_;
  record_.layerCount = list_.count() ? 1 : 0;
  record_.width = width;
  record_.height = height;
  return &record_;
}

}  // namespace klshell
