// The inspector pane: at the frame the person looks at, the picked entity's
// components with their changes since the frame before (Entity tab) and the
// tune() settings of the project's mechanics and scripts as switches and
// sliders that rewrite the script and, while the game runs, the live value
// (Mechanics tab).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project/inspection/entity_readout.h"
#include "project/tunes/tune_control.h"
#include "project/tunes/tunes.h"
#include "ui/debugger/debugger_pane.h"

namespace klu {

enum InspectorTab : uint8_t { kTabEntity = 0, kTabMechanics = 1, kTabValues = 2 };

class InspectorView : public DebuggerPane {
 public:
  InspectorView();
  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  const char* title() override { return paneText("Inspector"); }
  const char* chipLabel() override { return paneText("Inspector"); }
  uint8_t iconKind() override { return 37; }
  void setProject(game::Session* session) override;
  uint64_t layoutKey() override;

  void refreshEntityRows();
  void describePickedEntity();
  void layoutPane();
  float layoutMechanics(float top, float bottom);
  static const char* tabLabel(InspectorTab tab);
  // The value the control shows: the dragged one, else the script's.
  double currentValue(size_t control) const;
  // The slider's value under the pointer's x.
  double valueUnder(const Element& slider, float x) const;
  bool validControl(int index) const;
  const tunes::Tune& tuneOf(size_t control) const;

  uint8_t tab = kTabEntity;
  std::vector<uint8_t> offeredTabs;
  float contentTop = 0;
  std::vector<ComponentLine> entityRows;
  uint32_t entityCount = 0;
  uint64_t entityHash = 0;
  std::vector<float> rowTops;
  std::vector<std::string> captionLines, noteLines;
  float nameBaseline = 0, captionTop = 0, noteTop = 0;
  std::vector<tunes::Group> tuneGroups;
  std::vector<std::pair<uint32_t, uint32_t>> controls;
  std::vector<float> groupTops;
  tunes::TuneControl tuneControl;
  int dragged = -1;

 private:
  void drawEntity(CommandBuffer* list);
  void drawMechanics(CommandBuffer* list);
  void applyTune(size_t control, double value);
};

// The text cut in its middle with "…" so that it fits the width.
std::string middleShortened(const Painter& painter, FontSpec font, const std::string& text, float width);

}  // namespace klu
