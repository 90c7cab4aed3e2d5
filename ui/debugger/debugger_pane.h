// The common ground of the debugger panes (run pane, timeline, outliner,
// console, inspector): the pane's session, its header with the kind chip and
// the More button, the per-frame catch-up with the session that lays the
// pane out again when its layout key moves, and the pane menu's shared rows.
#pragma once

#include <cstdint>
#include <string>

#include "ui/paint/painter.h"
#include "ui/view/view.h"

namespace klu {

namespace game {
class Session;
}

// Element actions of the header that every pane shares.
inline constexpr int kActionKindChip = 1;
inline constexpr int kActionMore = 2;
// The pane menu's rows the workspace carries out.
inline constexpr int kMenuSplitRight = 100;
inline constexpr int kMenuSplitBelow = 101;
inline constexpr int kMenuChangeView = 102;
inline constexpr int kMenuClosePane = 103;

// The digits of n in groups of three from the right, parted by a thin space.
std::string groupDigits(uint64_t n);
// The English text in the current language.
const char* paneText(const char* english);
// The singular or plural form by the count, in the current language.
const char* paneTextPlural(const char* one, const char* other, uint64_t count);
// The template with its {name} placeholders filled.
std::string fillText(const char* templateText, const char* name, const std::string& value);
std::string fillText(const char* templateText, const char* name1, const std::string& value1, const char* name2,
                     const std::string& value2);

// ASCII capitals as small letters, for the panes' name filters.
std::string asciiLower(std::string text);
// The text, or its first `limit` bytes cut back to a character's first byte and "…".
std::string cutToBytes(const std::string& text, size_t limit);

// What the debugger panes read of the session's time travel.
uint32_t shownFrameOf(const game::Session& session);
bool pastFrameShown(const game::Session& session);

// A request for the workspace to show a script at a line.
struct GoToLine {
  std::string module;  // "main" for an empty module
  int32_t line = 0;
  int32_t column = 0;
  uint32_t serial = 0;  // moves with every request
};

class DebuggerPane : public View {
 public:
  void setProject(game::Session* session) override;
  game::Session* project() override { return session_; }
  bool wantsFrame() override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int row) override;

  // What the layout depends on besides size and touch; the pane is laid out
  // again when it changes.
  virtual uint64_t layoutKey() { return 0; }
  virtual const char* chipLabel() { return title(); }
  virtual uint8_t iconKind() { return 0; }

  float headerHeight() const { return measureHeaderHeight(); }
  // The pane's own header: 0 while hidden, unless the pane keeps a bar of its own controls then.
  virtual float measureHeaderHeight() const;
  // Advances the session, then lays the pane out again when its size, touch
  // flag or layout key changed; remembers the session's counters.
  void paneFrame(double time);
  // The kind chip and More button; `rightLimit` gets what is left for the pane's own items.
  void layoutHeader(float* rightLimit);
  // A button in the header (group 1), -1 when the header is hidden.
  int addHeaderButton(int action, const char* id, const char* label, float x0, float x1, uint32_t flags, int actions);
  void drawHeader(CommandBuffer* list);
  // The header's layer, keyed by the header elements' states, the width and `key`.
  CommandBuffer* headerLayer(uint64_t key, bool* changed);
  // Style 4 (icon only) draws the icon; other styles draw the label.
  void drawHeaderButton(Painter& painter, const Element& e, int style, uint8_t icon);
  void openPaneMenu(const Element& e);
  void requestGoToLine(const std::string& module, int line, int column);
  // The right edge of the kind chip, 0 without one.
  float chipRight() const;
  Painter painter(CommandBuffer* list) { return Painter(list, theme, measure, touch != 0); }
  // Lays the pane out now, as the view base does for a pending relayout.
  void layoutNow();

  bool headerHidden = false;
  GoToLine goToLine;
  // The last of rows 100 to 103 chosen in the pane menu, for the workspace.
  int paneCommand = 0;

 protected:
  game::Session* session_ = nullptr;
  uint32_t seenChanges_ = 0, seenConsole_ = 0;
  uint64_t laidKey_ = 0;
};

}  // namespace klu
