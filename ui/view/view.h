// The base of every view and pane of the UI core, the chrome included. A
// view carries its own size, appearance, element list, retained drawing
// layers, scroll state, pointer and focus state, accessibility nodes and the
// requests it has pending for the shell; once a frame it hands the shell a
// KLUFrame of its layers' draw lists.
#pragma once

#include <cstdint>
#include <string>

#include "support/arena.h"
#include "ui/draw/command_buffer.h"
#include "ui/memory/growable.h"
#include "ui/scroll/scroll_state.h"
#include "ui/view/access_node.h"
#include "ui/view/element_list.h"
#include "ui/view/event.h"
#include "ui/view/frame_record.h"
#include "ui/view/geometry.h"
#include "ui/view/text_measure.h"

struct KLUTextState;
struct KLUImage;

namespace klu {

namespace game {
class Session;
}
struct FocusContext;

// What a host gives the view about the tool tray over it.
struct Insets {
  uint8_t hasTray = 0;
  float trayTop = 0;
  float handleBottom = 0;
  int32_t selectedSection = 0;
  int32_t trayState = 0;
};

struct ElementState {
  uint8_t hovered, pressed, selected, disabled, focused;
};

// A retained layer: one per layer id, made on first use, owned by the view.
struct Layer {
  int32_t id;
  int32_t version;
  uint64_t key;
  int32_t flags;
  uint8_t used;
  Rect rect;
  CommandBuffer list;
};

class View {
 public:
  View();
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // `allocator` serves every buffer of the view; null takes the default one.
  void attach(int kind, const KLUPlatform* platform, const Allocator* allocator = nullptr);

  void setSize(float width, float height);
  void setSystemDark(int dark);
  void setPlatform(unsigned platform);
  void setTouch(bool touch);
  void setFocused(bool focused);
  void setInsets(const Insets* insets);
  void setSheet(bool sheet);

  bool needsFrame();
  const KLUFrame* frame(double time);
  // The record of the last frame, as the shell read it.
  const KLUFrame& lastFrame() const { return record_; }

  // The layer's draw list for this frame; `*changed` says it must be drawn again (it is then empty).
  CommandBuffer* layer(int id, uint64_t key, int flags, const Rect* rect, bool* changed);
  CommandBuffer* frameLayer(int id, int flags, const Rect* rect);
  void setLayerOffset(int id, float dx, float dy);

  float scrollTo(float y);

  // Input: the entry every event goes through, and the touch gesture step.
  bool handleEvent(const KLUEvent* event);
  bool routeGesture(const KLUEvent* event);

  ElementState elementState(const Element& e) const;
  uint64_t stateKey(int group) const;
  void moveFocus(int direction);
  // Gives the element the keyboard and scrolls it into view.
  void focusElement(const Element& e);
  void focusOrder(Growable<uint32_t>* out) const;
  bool hasModalElement() const;
  // The first element with that command and tag, or null.
  const Element* findElement(int command, int tag) const;

  // Requests to the shell; each returns its id.
  uint32_t openMenu(const MenuRow* rows, unsigned count, float x, float y);
  uint32_t beginTextInput(const Rect* rect, const char* text, const char* label, int option,
                          bool scrollsWithContent);
  uint32_t postRequest(int kind, const char* text, const char* data);
  // Asks the host to show that place of a script (0-based line and column); `id` is new for each ask.
  void postSourceRequest(uint32_t id, const std::string& module, int32_t line, int32_t column);
  void menuDone(unsigned id, int value);
  void textInputDone(unsigned id, const char* text, int how);
  // Forgets the open text-input request without answering it.
  void dropTextInput() { textInputId_ = 0; }
  // The open text input's field moved (a new layout): the box over it follows, keeping its text.
  void moveTextInput(const Rect& rect);
  // The chrome marks a pane's shell request it answered itself.
  void clearShellRequest() { shellRequestId_ = 0; }
  // The shell request still pending: its kind and texts; false when none.
  bool pendingShellRequest(int* kind, const char** text, const char** data) const {
    if (!shellRequestId_) return false;
    *kind = shellKind_;
    *text = shellText_.c_str();
    *data = shellData_.c_str();
    return true;
  }

  // Accessibility.
  uint32_t buildAccessNodes();
  uint32_t accessCount() const { return nodes_.count; }
  KLUAccessNode accessNode(uint32_t index) const;
  int accessIndexOf(uint32_t nodeId) const;
  uint32_t accessFocusId() const { return focusId; }
  uint32_t accessChangeCount() const { return accessChanges_; }
  bool accessAction(uint32_t nodeId, int flags);
  uint32_t accessText(char* buffer, uint32_t size);

  // The catch-up with settings, theme, views generation and a pending relayout.
  void refresh();

  // The operations a view kind implements, in the order of the view table.
  virtual float sheetHeight() { return 0; }
  virtual void layout() {}
  virtual void draw(double time) = 0;
  virtual bool wantsFrame() { return false; }
  virtual bool isScrolling() { return scroll.animating(); }
  virtual void stopScrolling() { scroll.stop(); }
  virtual bool stepScroll(double time);
  virtual void onScrolled() {}
  virtual void revealElement(const Element&) {}
  // After setSize, with the size it had before.
  virtual void onResize(float /*oldWidth*/, float /*oldHeight*/) {}
  virtual bool onInput(const KLUEvent* event);
  virtual bool onAction(const Element&, int) { return false; }
  virtual void onMenuCommand(int) {}
  virtual void onTextInput(const char*, int) {}
  // The live text of the shell's field while the person types; a view without
  // a field of its own takes it as pasted text.
  virtual void onTextInputChanged(const char* text, unsigned length) { pasteText(text, length); }
  virtual void pasteText(const char*, unsigned) {}
  virtual const char* title() { return "View"; }
  virtual void onSettingsChanged() {}
  virtual void onInsetsChanged(const Insets*, int) {
    relayout = 1;
    redraw = 1;
  }
  virtual bool usesToolTray(int) { return !ownTools; }
  // -1: not this view's command; views answer 1 enabled, 0 disabled with a reason.
  virtual int commandState(const char*, const char**) { return -1; }
  virtual void setKeyboardShown(bool) {}
  virtual const KLUTextState* textInputState() { return nullptr; }
  virtual void insertText(const char*, unsigned) {}
  virtual void setMarkedText(const char*, unsigned, int, int) {}
  virtual void unmarkText() {}
  virtual void setSelection(unsigned, unsigned) {}
  virtual unsigned textInRange(int, int, char*, unsigned) { return 0; }
  virtual const KLUImage* texture(unsigned) { return nullptr; }
  virtual void setProject(game::Session*) {}
  virtual game::Session* project() { return nullptr; }
  virtual void reveal(const char*, const char*) {}
  virtual game::Session* gameSession() { return project(); }

  // Identity and platform.
  int32_t kind = 0;
  TextMeasure measure;
  const Allocator* allocator = defaultAllocator();
  const uint32_t* theme = nullptr;

  float width = 0, height = 0;

  uint8_t dark = 0, touch = 0, focused = 0, redraw = 0, relayout = 0;
  int32_t seenViewsGeneration = 0, seenSettingsRevision = 0, seenThemeGeneration = 0;
  uint8_t systemDark = 1;

  // Host fields set by the workspace when the view is a pane.
  FocusContext* focusContext = nullptr;
  int32_t paneId = 0;
  uint8_t pane = 0, ownTools = 0, sheet = 0;
  Insets insets;

  int32_t serial = 0;
  int32_t platform = 1;

  uint32_t frameCounter = 0;
  uint32_t layerRedraws = 0;  // running count of retained-layer redraws
  int32_t pointerShape = 0;
  uint32_t background = 0;    // 0: the theme's first colour
  // Where the shell draws the game picture: copied into each frame record
  // (mode 0 shows no game).
  struct GameArea {
    int32_t mode = 0;
    int32_t session = 0;
    uint32_t changes = 0;
    float rect[4] = {};
    int32_t layerIndex = 0;
  } gameArea;

  ElementList elements;

  float scrollY = 0;
  float contentHeight = 0;
  ScrollState scroll;

  // Pointer and focus state.
  uint32_t hoverId = 0, pressedId = 0, focusId = 0;
  uint8_t pressedInside = 0;
  uint8_t pointerKind = 0;
  uint8_t pointerInside = 0;
  float lastX = 0, lastY = 0;  // last hover position
  uint8_t tapPending = 0, replaying = 0, panning = 0, panPhase = 1;
  Rect tapRect;
  float lastPointX = 0, lastPointY = 0;  // last point of a pan or pending tap
  KLUEvent pressEvent{};

  uint8_t spatialFocusOrder = 0;

  // The frame arena, read by tests and benchmarks that check a still frame takes no new block.
  const Arena& frameArenaForTests() const { return frameArena_; }

 protected:
  ScrollBounds scrollBoundsY() const;
  void afterScroll();
  void refreshHover();
  // After a new layout: the hovered, pressed and focused ids that no element holds any more are dropped.
  void forgetGoneElements();
  // After a new layout: an open text-input request takes the place its field was laid out at now.
  void followTextInputField();
  // Called right after every layout the base runs, for a kind that keeps rules over its elements.
  virtual void laidOut() {}
  bool touchNow() const { return pointerKind == kPointerTouch; }

 private:
  struct LayerItem {
    CommandBuffer* list;
    int32_t id, version, flags;
    Rect rect;
    float offsetX, offsetY;
  };

  bool pointerInput(const KLUEvent* e);
  bool deliverPan(const KLUEvent* e);
  void dropPendingTap();
  void clearRequests();
  void appendAccessNodes();

  Arena frameArena_{0x10000};
  Growable<Layer*> layers_;
  KLUFrame record_{};
  LayerItem* items_ = nullptr;
  uint32_t itemCount_ = 0, itemCapacity_ = 0;

  uint32_t requestCounter_ = 0;
  uint32_t menuId_ = 0, textInputId_ = 0, shellRequestId_ = 0;
  Growable<MenuRow> menuRows_;
  Growable<char> menuPool_;
  float menuX_ = 0, menuY_ = 0;
  Rect textInputRect_;
  uint8_t textInputScrolls_ = 0;
  uint32_t textInputElement_ = 0;  // the field the request was made over, whose place it follows
  TextBuffer textInputText_, textInputLabel_;
  int32_t textInputOption_ = 0;
  int32_t shellKind_ = 0;
  TextBuffer shellText_, shellData_;
  uint32_t sourceRequestId_ = 0;
  int32_t sourceLine_ = 0, sourceColumn_ = 0;
  std::string sourceModule_;

  Growable<KLUAccessNode> nodes_;
  uint64_t accessHash_ = 0;
  uint32_t accessChanges_ = 0;
  Growable<char> nodePool_;
};

}  // namespace klu
