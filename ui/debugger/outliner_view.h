// The outliner pane: the entities of the shown frame as a tree under a
// filter field, each with its name and a line of its layer and components;
// a row picks its entity for the inspector and the run pane.
#pragma once

#include <string>
#include <vector>

#include "engine/world/entity.h"
#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

class World;

namespace klu {

struct OutlineRow {
  Entity entity;
  std::string name;
  std::string description;
  int32_t depth = 0;
};

inline constexpr size_t kOutlineRowLimit = 2000;

// The outline of a World: roots in slot order, each followed by its
// subtree; rows whose lower-case name lacks the lower-case filter are left
// out, their children still walked.
void buildOutline(const World& world, const std::string& filter, std::vector<OutlineRow>& rows);

class OutlinerView : public PaneView {
 public:
  // The rows scroll under the filter; the header and the filter stay.
  bool scrollsBody() override { return true; }
  void layout() override;
  void draw(double time) override;
  bool onAction(const Element& e, int how) override;
  void onTextInput(const char* text, int how) override;
  const char* title() override { return paneText("Outliner"); }
  uint64_t layoutKey() override;
  uint8_t iconKind() override { return 15; }

  float rowsTop() const;
  float rowHeight() const { return touch ? 44 : 36; }
  void rebuildRows();

  std::string filter;
  std::vector<OutlineRow> rows;
  uint32_t rowsCounter = 0;
};

}  // namespace klu
