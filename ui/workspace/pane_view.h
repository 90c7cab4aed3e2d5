// The base of the panes that follow the running game (Preview, Timeline,
// Outliner, Inspector, Console and the sound panes): the session it steps
// once a frame, a relayout only when its layout inputs change with the rule
// for which elements scroll, its own header when shown outside the chrome,
// and the request by which it asks its host to show a place in a script.
#pragma once

#include <cstdint>
#include <string>

#include "ui/paint/painter.h"
#include "ui/view/view.h"

namespace klu {

enum PaneViewArea : int32_t { kPaneAreaHeader = 1, kPaneAreaBody = 2 };

// The header's own element actions: the kind chip and More.
inline constexpr int kActionKindChip = 1;
inline constexpr int kActionMore = 2;
// The header menu's rows, which the workspace carries out.
inline constexpr int kMenuSplitRight = 100;
inline constexpr int kMenuSplitBelow = 101;
inline constexpr int kMenuChangeView = 102;
inline constexpr int kMenuClosePane = 103;

class PaneView : public View {
 public:
  bool wantsFrame() override;
  bool onAction(const Element& element, int mode) override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }

  // What besides size and touch the pane's layout depends on.
  virtual uint64_t layoutKey() { return 0; }
  virtual const char* chipLabel() { return title(); }
  virtual uint8_t iconKind() { return 0; }
  virtual bool scrollsBody() { return false; }
  virtual float bodyTop() { return headerHeight; }
  // The pane's own header: none while the chrome hosts the pane, unless the
  // pane keeps a bar of its own controls then.
  virtual float measureHeaderHeight() const;

  // The per-frame routine: a derived pane calls it first in its draw. (The
  // view base's frame() makes the frame record, hence the name.)
  void paneFrame(double time);
  // Lays the pane out now under its scrolling rule.
  void relayoutPane();
  // Adds the kind chip and More (not when hosted); `right` is where the pane's own header buttons may end.
  void layoutHeader(float* right);
  int addHeaderButton(int actionKind, const char* id, const char* label, float x0, float x1, int stateFlags, int flags);
  void drawHeader(CommandBuffer* list);
  void drawHeaderButton(Painter& painter, const Element* element, int style, const char* label, int icon);
  void openHeaderMenu(const Element* element);
  // Records a request to show a place in a script (line and column 1-based); its id.
  uint32_t revealSource(const std::string& module, int line, int column);
  // The header's layer, keyed by the header elements' states, the width and `key`.
  CommandBuffer* headerLayer(uint64_t key, bool* changed);
  // The right edge of the kind chip, 0 without one.
  float chipRight() const;
  Painter painter(CommandBuffer* list) { return Painter(list, theme, measure, touch != 0); }

  game::Session* session = nullptr;
  uint32_t seenChangeCounter = 0;
  uint32_t seenConsoleCounter = 0;
  uint64_t layoutHash = 0;
  float headerHeight = 32;
  uint32_t sourceRequestId = 0;
  int32_t sourceLine = 0;
  int32_t sourceColumn = 0;
  std::string sourceModule;
  uint32_t sourceSerial = 0;  // every request gets a new id, also for the same place

 protected:
  // After every layout, by the view base's relayout or the pane's own: which elements scroll.
  void laidOut() override;

 private:
  uint64_t currentLayoutHash();
};

}  // namespace klu
