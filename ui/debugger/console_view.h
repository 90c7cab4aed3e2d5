// The console pane: what the game printed and the problems it met, run by
// run (each under a header that folds it) and frame by frame, with repeat
// badges, links to the script position, a problem's call chain with Go to
// Line and Show Frame, a filter in the header, and following the newest line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/debugger/pane_texts.h"
#include "ui/workspace/pane_view.h"

namespace klu {

namespace game {
struct RunRecord;
struct ConsoleLine;
}  // namespace game

class ConsoleView : public PaneView {
 public:
  struct Row {
    uint8_t kind = 0;  // 0 run header, 1 console line, 2 call chain, 3 buttons
    uint32_t run = 0;
    uint32_t line = 0;
    float y = 0;
    float height = 0;
  };
  struct RunHeaderLayout {
    std::string text;
    std::string count;  // empty for an open run
    uint32_t lines = 1;
    uint32_t starts[2] = {0, 0};
    uint32_t lengths[2] = {0, 0};
    bool extraLine = false;
  };

  void layout() override;
  void draw(double time) override;
  void onScrolled() override;
  // Hosted, the pane keeps a strip for its filter.
  float measureHeaderHeight() const override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int row) override;
  int commandState(const char* command, const char** reason) override;
  const char* title() override { return paneText("Console"); }
  uint64_t layoutKey() override;
  uint8_t iconKind() override { return 13; }

  static std::string runHeaderText(const game::RunRecord& run);
  RunHeaderLayout layoutRunHeader(const Painter& painter, const game::RunRecord& run, bool open) const;
  void buildRows();
  // All, Output and Problems (with the count when above 0).
  void filterLabels(std::string out[3]) const;
  static std::string showFrameText(uint32_t frame);
  bool buttonsStacked(const Painter& painter, uint32_t frame) const;
  bool runClosed(uint32_t runIndex) const;
  bool admits(const game::ConsoleLine& line) const;
  float lineHeight() const { return touch ? 30 : 24; }
  float rowsTop() const { return measureHeaderHeight() + 4; }

  uint32_t filter = 0;
  std::vector<uint32_t> expandedRuns;
  std::vector<uint32_t> collapsedRuns;
  bool followEnd = true;
  std::vector<Row> rows;

 private:
  void drawContent(CommandBuffer* list);
  const game::ConsoleLine* lineAt(int tag) const;
};

}  // namespace klu
