// The inspector pane: at the frame the person looks at, the picked entity's
// components with their changes since the frame before (Entity tab) and the
// tune() settings of the project's mechanics and scripts as switches and
// sliders that rewrite the script and, while the game runs, the live value
// (Mechanics tab).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "project/inspection/entity_readout.h"
#include "project/tunes/tune_control.h"
#include "project/tunes/tunes.h"
#include "project/value_history/value_history.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

namespace klu {

enum InspectorTab : uint8_t { kTabEntity = 0, kTabMechanics = 1, kTabValues = 2 };
enum ValueRowKind : uint8_t { kValueModule = 0, kValueRow = 1, kValueFold = 2, kValueNote = 3 };
// What a press on one of the inspector's elements does.
enum InspectorAction : int {
  kFilterAction = 15,
  kTabAction = 34,
  kSliderAction = 35,
  kSwitchAction = 36,
  kValueAction = 37,
  kOpenAction = 38,
  kEntityAction = 39,
  kMechanicsAction = 40,
};

class InspectorView : public PaneView {
 public:
  // The values scroll; the tabs and the name stay.
  bool scrollsBody() override { return true; }
  InspectorView();
  void layout() override;
  void draw(double time) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int row) override;
  void onTextInput(const char* text, int how) override;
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

  struct ValueRow {
    uint8_t kind = kValueRow;
    uint8_t depth = 0;
    bool open = false;
    bool expandable = false;
    bool changed = false;
    bool mechanicOrDim = false;
    bool notKept = false;
    bool tune = false;
    bool topLevel = false;
    std::string key, label, valueText, change, note, summary, module;
    uint64_t entity = 0;
    bool entityAlive = false;
    float y = 0;
  };

  // The values list.
  void describeValues();
  void describeModuleValue(const game::ShownValue& value, int depth);
  void describeValue(const std::string& label, const std::string& key, const kelto_script::Value& value,
                     const kelto_script::Value* previous, bool changed, int depth, bool tooLarge, bool tune,
                     const std::string& module);
  void addFold(const char* name, const std::vector<const game::ShownValue*>& values, bool functions);
  bool isOpen(const std::string& key) const;
  void toggleOpen(const std::string& key, bool moduleRow);
  // The values tab.
  void layoutValues();
  void drawValuesHeader(Painter& painter);
  void drawValues(Painter& painter, CommandBuffer* list);
  void openValueMenu(int row, float x, float y);

  std::vector<ValueRow> valueRows;
  uint32_t valuesCount = 0;
  uint64_t valuesHash = 0;
  bool valuesPresent = false;
  std::vector<std::string> openedKeys, closedGroups;
  std::string valueFilter, caption;
  std::vector<std::string> valueCaptionLines;
  float valueRowsTop = 0, captionBaseline = 0;
  int menuRow = -1;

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
  // What describeValues hands its value describer.
  uint32_t describedFrame_ = 0;
  bool hasPrevious_ = false;
  std::vector<std::pair<const void*, std::string>> sameAs_;
  std::map<std::string, kelto_script::Value> previousByName_;
  std::vector<tunes::Group> mechanicGroups_;
  std::string entityName(uint64_t handle) const;
  void drawEntity(CommandBuffer* list);
  void drawMechanics(CommandBuffer* list);
  void applyTune(size_t control, double value);
};

// The text cut in its middle with "…" so that it fits the width.
std::string middleShortened(const Painter& painter, FontSpec font, const std::string& text, float width);

}  // namespace klu
