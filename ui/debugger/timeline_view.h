// The timeline pane ("Time"): the session's kept frames as a track to scrub,
// with ticks every 50 frames, a mark for each console line of the current
// run, the shown frame's playhead and, for the value followed from the
// inspector, a lane of its changes with buttons to step between them.
#pragma once

#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

namespace klu {

class TimelineView : public PaneView {
 public:
  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  const char* title() override { return paneText("Time"); }
  uint64_t layoutKey() override;
  uint8_t iconKind() override { return 14; }

  Rect trackRect() const;
  // Seeks the frame under the pointer's x; the live frame means live.
  void scrubTo(float x);
  bool followedRecorded() const;

  bool dragging = false;
};

}  // namespace klu
