// The chrome: the project window's workspace view. It owns the layout on
// screen, the four workspaces' layouts, one pane record and one view per
// pane (made by kind through the view factory, kept, moved or cached as the
// layout changes), the overlay view drawn over the panes, the open session
// and the queue of events the shell drains between frames. Commands of the
// panes and workspaces run here; drawing and input routing build on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/code/assets/asset_uses.h"
#include "ui/home/whats_new_panel.h"
#include "ui/memory/growable.h"
#include "ui/menus/popup_menu.h"
#include "ui/view/view.h"
#include "ui/workspace/layout.h"
#include "ui/workspace/workspace_layouts.h"

struct KLUView;

namespace klu {

class Chrome;
class Painter;
struct PaneKindInfo;

enum ChromeEventKind : int32_t {
  KLU_CHROME_COMMAND = 1,
  KLU_CHROME_LAYOUT_CHANGED = 2,
  KLU_CHROME_WORKSPACES_CHANGED = 3,
  KLU_CHROME_PANES_CHANGED = 4,
  KLU_CHROME_FILE_SHOWN = 5,
  KLU_CHROME_FILES_CHANGED = 11,
  KLU_CHROME_OPEN_URL = 13,
};

struct PaneRecord {
  uint32_t paneId;
  uint8_t kind, laidOut, folded, headerByte;
  int32_t viewKind;  // -1 for the placeholder view
  int32_t viewValue;
  View* view;        // owned by the record
  KLUView* handle;   // owned by the record; the view, not owned by the handle
  float headerRect[4];
  float contentRect[4];
  int32_t seenChangeKey;
  char status[64];
  char note[64];
  uint32_t documentKey;
};

struct CachedView {
  View* view;
  KLUView* handle;
  int32_t viewKind;
  uint32_t documentKey;
  uint32_t stamp;
};

struct ChromeEvent {
  int32_t kind, value, value2;
  uint32_t text, text2;  // offsets into the chrome's event text
};

// The event as the shell reads it; the texts live until the next event is taken.
struct ChromeEventOut {
  int32_t kind, value, value2;
  const char* text;
  const char* text2;
};

enum ChromeEventKindMore : int32_t {
  KLU_CHROME_MINIMIZE = 6,
  KLU_CHROME_MAXIMIZE = 7,
  KLU_CHROME_CLOSE = 8,
  KLU_CHROME_FOCUS_RESET = 9,
  KLU_CHROME_HINT_CLOSED = 10,
  KLU_CHROME_HINT_UPDATE = 12,
};

// The chrome's retained layers; the same numbers are its elements' layers.
enum ChromeLayer : int32_t {
  kLayerPanes = 1,
  kLayerToolbar = 2,
  kLayerDividers = 3,
  kLayerCompactTabs = 4,
  kLayerPaneHeader = 100,  // + the record index
  kLayerTray = 998,
  kLayerPeek = 999,
  kLayerMenu = 1000,
  kLayerPicker = 1001,
  kLayerPaneDrag = 1002,
  kLayerHint = 1003,
  kLayerNews = 1004,
  kLayerNewsContent = 1005,
  kLayerNewsFrame = 1006,
  kLayerToolTip = 1007,
};

// One split as laid out: its 1-point line, the area that takes the pointer
// (empty when folded) and the area it divides, all x0, y0, x1, y1.
struct Divider {
  LayoutNode* node;
  float line[4];
  float hit[4];
  float bounds[4];
  uint32_t firstPane;
  uint8_t folded;
};

// Where a dragged pane would land: edge -1 none, 0 left, 1 right, 2 top,
// 3 bottom, 4 swap; targetPane 0 for an edge of the whole panes area.
struct DropTarget {
  uint32_t targetPane = 0;
  int32_t edge = -1;
  float preview[4] = {};
};

struct PaneDrag {
  uint8_t dragging = 0;
  int32_t index = -1;  // the picked-up record; set by a press as a candidate
  float start[2] = {}, current[2] = {};
  DropTarget target;
};

// The "Find a View" card.
struct PickerState {
  uint8_t open = 0, splitMode = 0, wide = 0;
  uint32_t pane = 0;
  float cardRect[4] = {};  // x, y, width, height
  char search[32] = {};
  int32_t highlighted = -1;
  float headerHeight = 24;
};

// The script lines that use the asset a pane shows, as found at a revision
// of the project; kept per pane id and replaced, never removed.
struct UsageCacheEntry {
  uint32_t paneId = 0;
  std::string path;
  std::string name;  // empty for a file scripts cannot name
  uint32_t revision = 0;
  std::vector<code::AssetUse> uses;
};

struct ToolbarFit {
  uint8_t tabsShown, chipShown, settingsShown, shareShown, homeLabelShown, subtitleShown, menusInMore,
      workspacesInMore;
};

// What the panes follow: the run state and shown frame, the selected item and
// the shown file, each with a counter that moves when it changes.
struct FocusContext {
  int32_t runState = 0;
  int32_t shownFrame = 0;
  uint32_t stateCounter = 1;
  int32_t item = 0;
  char itemText[64] = {};
  uint32_t itemCounter = 1;
  char file[128] = {};
  uint32_t fileCounter = 1;
  uint8_t codeChanged = 0;
  uint32_t pauseCount = 0;
  Chrome* owner = nullptr;
  uint32_t runsStarted = 0;
  uint32_t runPauses = 0;

  // The key of what a pane with these follows flags draws from.
  int32_t changeKey(unsigned follows) const;
  // States above 2 are ignored.
  void setRunState(unsigned state);
  void setShownFrame(int32_t frame);
  void setItem(int32_t item, const char* text);
  void setFile(const char* path);
  // The code view of a pane that shows that script (its path), or null.
  View* codeViewFor(const std::string& path) const;
};

// The overlay: menus, the view picker, hints and the game peek are drawn on
// its layers over the panes.
class ChromeTop : public View {
 public:
  void draw(double) override;
  Chrome* chrome = nullptr;
};

inline constexpr unsigned kViewCacheLimit = 24;

// The chrome's layout operation under another name, since the chrome's
// layout tree is its member `layout`.
class LayingOutView : public View {
 public:
  void layout() final { layoutPass(); }
  virtual void layoutPass() = 0;
};

class Chrome : public LayingOutView {
 public:
  Chrome();
  ~Chrome() override;

  // `allocator` serves the chrome, its overlay and the pane views it makes; null takes the default one.
  void attach(const KLUPlatform* platform, const Allocator* allocator = nullptr);
  void syncPanes();
  void resize(float width, float height);
  void setPlatformAll(unsigned platform);
  void setSystemDarkAll(int dark);
  void setTouchAll(bool touch);
  void setSession(game::Session* session);
  void update();
  void layoutChanged(bool remember);
  void setWorkspace(unsigned workspace);
  void focusPane(uint32_t id);
  int paneIndex(uint32_t id) const;
  View* paneView(uint32_t id) const;
  // The code view of a pane that shows that script (its path), or null.
  View* codeViewFor(const std::string& path) const;
  int paneAtPoint(float x, float y) const;
  uint32_t ensurePane(unsigned kind, unsigned edge, double ratio);
  // A pane of that kind shown (added at the right), the focus left where it is.
  uint32_t showPane(unsigned kind);
  uint32_t ensurePaneBeside(unsigned kind, float width);
  void postEvent(int32_t kind, int32_t value, int32_t value2, const char* text, const char* text2);
  bool nextEvent(ChromeEventOut* out);
  bool wantsFrame() override;
  const char* title() override;

  // Layout pass, drawing and split geometry.
  void layoutPass() override;
  void draw(double time) override;
  void drawOverlay(ChromeTop& overlay);
  // The tool tip of the toolbar button the pointer rests on (chrome_tooltips.cpp).
  void followToolTip(double time);
  void drawToolTip(ChromeTop& top);
  uint32_t toolTipId = 0;
  double toolTipSince = 0;
  bool toolTipShown = false;
  uint32_t toolTipDrawn = 0;  // the tip the overlay shows now, 0: none
  float minExtent(const LayoutNode* node, int axis) const;
  float splitPosition(const LayoutNode* split, float extent) const;
  void layoutTree(LayoutNode* node, float x0, float y0, float x1, float y1);
  void addDivider(LayoutNode* split, float position, float x0, float y0, float x1, float y1, bool folded);
  int addElement(int parent, int layer, int kind, int action, int index, const char* id, const char* label,
                 const float rect[4], int flags, int activation);
  float headerHeight() const { return touch ? 44.0f : 32.0f; }

  // Hints and the Guide pane.
  void setHintStage(unsigned stage);
  void noteConversion(int kind, const char* made, const char* from);
  void checkHintOnRun();
  void closeHint(int reason);
  uint64_t scriptsHash() const;
  void openGuide(unsigned step);
  void rememberGuideSwap(int32_t paneId, int32_t previousKind);
  void restoreAfterGuide(int32_t paneId);
  // With a painter, a converted project's long name is shortened to fit the card.
  std::string hintTitle(const Painter* painter = nullptr) const;
  // Marks the HERO line of main.py in every code view, or clears the mark.
  void markHeroLine(bool mark);
  std::string hintMessage() const;
  const char* hintActionLabel(const char** id) const;
  uint64_t paneContentHash() const;
  unsigned coveredCount(const float* card) const;
  void placeHintInPane(Painter& painter);
  void layoutHint(Painter& painter);
  void drawHint(CommandBuffer* list);
  uint64_t hintKey() const;

  // The "Updated to" note and the What's New panel over the workspace.
  void layoutNews(Painter& painter);
  void drawNews(ChromeTop& top);
  bool newsAction(const Element& element);
  bool newsScroll(const KLUEvent* event);
  void showWhatsNew();

  // The game peek over the Code pane while the keyboard folds the layout.
  void layoutPeek(int parent);
  bool peekShown() const;
  void drawPeek(ChromeTop& top);

  // Folding for the on-screen keyboard.
  bool foldsForKeyboard() const;
  int keyboardLayoutChoice() const;
  bool subtreeHasPane(const LayoutNode* node, uint32_t id) const;
  float foldedHeight(const LayoutNode* node) const;
  void layoutFolded(LayoutNode* node, float x0, float y0, float x1, float y1);
  void layoutFocusPath(LayoutNode* node, float x0, float y0, float x1, float y1);

  // Toolbar.
  void layoutToolbar(Painter& painter);
  uint64_t toolbarKey() const;
  // The AI chip's text into a 160-byte buffer: "{name} · working" (state 2), "{name} · stopped by you"
  // (state 3), else the bare name. The chip is present when aiState is not 0 and aiAppName not empty.
  const char* aiStatusText(char* buffer) const;
  void underlineAccessLetter(Painter& p, CommandBuffer* list, const Rect& r, const char* label, int index) const;
  bool aiChipPresent() const { return aiState != 0 && aiAppName[0] != 0; }
  void drawToolbar(CommandBuffer* list);

  // Pane headers.
  // The uses of the asset the record's pane shows; null for a Code pane, a
  // pane that is no editor or shows no document, and a file scripts cannot name.
  const std::vector<code::AssetUse>* usagesForPane(unsigned index);
  // The count the pane's cache entry holds now, without searching again.
  size_t cachedUsageCount(uint32_t paneId) const;
  void layoutPaneHeader(unsigned index, int paneElement);
  uint64_t paneHeaderKey(unsigned index) const;
  unsigned drawPaneHeader(CommandBuffer* list, unsigned index);

  // Dividers.
  void addDividerElements(int parent);
  void drawDividers(CommandBuffer* list);
  bool dividerInput(const KLUEvent* event);
  void dragDividerTo(unsigned index, float position);
  bool moveDivider(unsigned index, double step);

  // Pane drag and dock.
  bool paneDragInput(const KLUEvent* event);
  void updateDropTarget(float x, float y);
  void drawPaneDrag(CommandBuffer* list);
  void cancelPaneDrag();

  // Input routing and actions.
  bool onInput(const KLUEvent* event) override;
  bool handleKey(const KLUEvent* event);
  bool forwardToPane(unsigned index, const KLUEvent* event);
  bool onAction(const Element& element, int mode) override;
  // Moves the keyboard to the next (+1) or previous (-1) region of the chrome, or the first (0).
  bool cycleFocus(int step);
  void resetFocus();
  void endKeyboardNavigation();

  // Compact presentation.
  void layoutCompact(Painter& painter, int parent);
  const PaneKindInfo* trayKind() const;
  bool trayPopoverOpen() const;
  bool trayDrag(const KLUEvent* event);
  void drawCompactTabs(CommandBuffer* list);
  void drawTray(CommandBuffer* list);
  uint64_t compactTabsKey() const;
  uint64_t trayKey() const;

  // Menus.
  bool openMenu(int menuBarIndex, bool byKeyboard);
  bool openContextMenu(int kind, uint32_t pane, float x, float y, bool byKeyboard = false);
  // Element flag 16 when the chrome draws the menu of that kind (0 More, 1 a pane's, 3 the title's, 4 a
  // menu bar menu, 256 a pane's Used in Code list) for that pane or menu bar index; else 0.
  int menuOpenFlag(int kind, uint32_t paneOrIndex = 0) const;
  bool openTitleMenu(float x, float y, bool byKeyboard);
  bool openUsedInCodeMenu(uint32_t pane, float x, float y, bool byKeyboard);
  // Opens the script of entry number `entry` of the open list at its line.
  bool openAssetUse(int entry);
  uint32_t openMoveToMenu(uint32_t pane, float x, float y);
  void showMenu(float x, float y, bool byKeyboard, int barIndex, int source);
  void chooseMenuRow(int row);
  void onMenuCommand(int code) override;
  bool closeChromeMenu();
  bool menuKeyInput(const KLUEvent* event);
  void addMenuRow(uint8_t kind, uint8_t depth, int command, int action, int tag, const char* text,
                  const char* shortcut, bool enabled, bool checked);
  void addCommandRow(int depth, int command, const char* label);

  // The view picker.
  void openPicker(uint32_t pane, bool split);
  void closePicker();
  void pickView(unsigned kind, bool split);
  void layoutPicker(Painter& painter);
  void drawPicker(CommandBuffer* list);
  bool pickerKey(const KLUEvent* event);
  // The chrome's own popup, picker or menu is open and takes the keys and typed text.
  bool holdsKeyboard() const { return popupActive || menuBarFocus || picker.open || (menu.open && !menuNative); }
  unsigned pickerKinds(int group, int out[17]) const;

  // Commands.
  const char* commandRefusal(int index);
  bool commandAvailable(int index) { return commandRefusal(index) == nullptr; }
  bool commandChecked(int index);
  bool runCommand(int index);
  bool runCommandById(const char* id);
  void run();
  bool runSessionCommand(const char* id);

  // Document routing.
  uint32_t openDocument(const char* text, unsigned kind);
  bool openFile(const char* path, const char* reveal);
  uint32_t openHelp(const char* page, bool focus);
  // The project's Read Me path ("README.md" when the session holds it), else "".
  std::string readMePath() const;
  // Shows the Read Me (the given path, else readMePath) in the Help pane; false when there is none.
  bool openReadMe(bool focus, const char* path);
  bool setImageKind(uint32_t id, unsigned kind);
  void syncJournal();
  // The tabs of a project file, in the layout and the remembered ones, name
  // another file (or close, for an empty `toPath`), their views kept;
  // whether any tab changed.
  bool renameDocument(const std::string& fromPath, const std::string& toPath);
  // Carries out the pane view's pending request when it is one the chrome takes.
  void servePaneRequest(unsigned index);

  // The saved documents: a document that does not read leaves the built-in
  // layouts in place and is kept as it was given, so the shell can set it
  // aside rather than write over it.
  bool loadLayouts(const char* text, int length);
  bool loadWorkspaces(const char* text, int length);

  KLUPlatform platformRecord{};  // a copy of the shell's record, for the views made later
  uint8_t windowMaximized = 0, fullScreen = 0;
  uint8_t hasRun = 0;
  uint8_t canCheckUpdates = 0, canInstall = 0;
  char projectName[96] = {};
  uint32_t folderState = 0;
  char folderText[256] = {};
  uint32_t viewKinds[17] = {};
  game::Session* session = nullptr;
  uint64_t headerActionRefusals = 0;
  uint64_t journalPosition = 0;
  uint32_t consoleCount = 0;
  uint8_t gameWindowOpen = 0;
  int32_t runState = 0;
  uint8_t codeChanged = 0;
  Layout layout;
  WorkspaceLayouts workspaceLayouts;
  Growable<PaneRecord> panes;
  Growable<CachedView> viewCache;
  uint32_t useStamp = 0;
  ChromeTop overlay;
  float topBarHeight = 44;
  uint8_t compact = 0;
  uint32_t compactPane = 0;
  float keyboardInset = 0;
  uint8_t keyboardShown = 0;
  uint8_t noteShown = 0;
  float noteRect[4] = {};
  home::WhatsNewPanel whatsNew;
  float peekRect[4] = {};
  uint32_t peekPane = 0;
  float peekScale = 0;
  float windowWidth = 0, windowHeight = 0;
  int32_t hoverDivider = -1, dragDivider = -1, hoverHeader = -1, dragPane = -1;
  float grabOffset = 0;
  uint8_t popupActive = 0;  // keyboard navigation over the chrome's own elements
  Growable<Divider> dividers;
  float panesArea[4] = {};
  PaneDrag paneDrag;
  PickerState picker;
  ToolbarFit toolbarFit{};
  float tabsX = 0;
  Growable<float> menuAnchors;
  char projectSubtitle[48] = {};  // the badge the shell sets with the title ("Not saved", "Folder")
  uint8_t hasLocation = 0;
  char aiAppName[65] = {};
  int32_t aiState = 0;
  int32_t captured = -1, hovered = -1;
  uint8_t altDown = 0, altUsed = 0, menuBarFocus = 0;
  int32_t focusRegionIndex = -1;
  float compactStrip[4] = {};
  float trayRect[4] = {};
  int32_t trayState = 1;
  uint32_t traySection = 0;
  uint32_t trayKinds = 0x164;
  float trayDragStartY = -1, trayDragStartHeight = 0, trayWantedHeight = 0;
  uint8_t trayDragging = 0, trayPopover = 0;
  struct GuideSwap {
    int32_t paneId, previousKind;  // -1: the pane was made for the Guide
  };
  int32_t hintStage = 0;
  uint8_t hintArmed = 0, hintInPane = 0;
  uint64_t hintBaseline = 0, hintPaneHash = 0;
  Growable<GuideSwap> guideSwaps;
  float hintRect[4] = {};
  int32_t convertedKind = 0;
  char convertedName[128] = {}, convertedFrom[128] = {};
  FocusContext focus;
  PopupMenu menu;
  int32_t menuKind = 0;
  uint32_t menuPane = 0;
  uint8_t menuNative = 0;
  float menuOrigin[2] = {};  // where the open menu was asked for, before it is fitted to the window
  std::vector<UsageCacheEntry> usageCache;
  std::vector<code::AssetUse> usageCopy;  // the entries of the open Used in Code list
  uint32_t usageRevision = 0;             // the project revision the headers were laid out at
  Growable<ChromeEvent> events;
  Growable<char> eventText;
  char eventHolder[64] = {};
  char eventHolder2[160] = {};
  // The last saved documents that did not read, as given; empty when none.
  Growable<char> refusedLayouts, refusedWorkspaces;

 private:
  void updateDeviceClass();
  void destroyView(View* view, KLUView* handle);
  void cacheView(const PaneRecord& record);
  // The view kind a pane of that kind gets: -1 while the factory has none.
  int32_t paneViewKind(unsigned paneKind) const;
  View* makePaneView(unsigned paneKind, int32_t* viewKind);
  void readyView(View* view, uint32_t paneId);
  bool eventQueued(int32_t kind) const;
  void afterShowCommand(int panesBefore, uint32_t id);
  uint32_t paneDocumentKey(const LayoutPane& pane, int32_t viewKind) const;
  void followRename(const char* from, const char* to);
  // Shows a pane's tab as a press on it does: selected, the pane in the kind
  // of editor its file opens in, the file shown to the shell.
  void showTab(uint32_t paneId, uint32_t index);
  const char* convertLabel() const;
  void addSeparatorRow(int depth);
  void dropTrailingSeparators();
  int firstChoosableRow() const;
  void addWorkspaceRows();
};

// The compact tabs' labels of the first 16 records: "Code", "Code 2" ...; the count labelled.
unsigned compactTabLabels(char labels[][80], const PaneRecord* records, unsigned count);
// Renames (or, with an empty `to`, closes) every tab equal to `from`; whether any changed.
bool renameTabs(Layout& layout, const char* from, const char* to);
// The document text of a project path: scripts lose their ".py".
std::string documentText(const char* path);

}  // namespace klu
