// The chrome: the project window's workspace view. It owns the layout on
// screen, the four workspaces' layouts, one pane record and one view per
// pane (made by kind through the view factory, kept, moved or cached as the
// layout changes), the overlay view drawn over the panes, the open session
// and the queue of events the shell drains between frames. Commands of the
// panes and workspaces run here; drawing and input routing build on it.
#pragma once

#include <cstdint>
#include <string>

#include "ui/memory/growable.h"
#include "ui/view/view.h"
#include "ui/workspace/layout.h"
#include "ui/workspace/workspace_layouts.h"

struct KLUView;

namespace klu {

class Chrome;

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

// The overlay: menus, the view picker, hints and the game peek are drawn on
// its layers over the panes.
class ChromeTop : public View {
 public:
  void draw(double) override {}
  Chrome* chrome = nullptr;
};

inline constexpr unsigned kViewCacheLimit = 24;

class Chrome : public View {
 public:
  Chrome();
  ~Chrome() override;

  void attach(const KLUPlatform* platform);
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
  int paneAtPoint(float x, float y) const;
  uint32_t ensurePane(unsigned kind, unsigned edge, double ratio);
  uint32_t ensurePaneBeside(unsigned kind, float width);
  void postEvent(int32_t kind, int32_t value, int32_t value2, const char* text, const char* text2);
  bool nextEvent(ChromeEventOut* out);
  bool wantsFrame() override;
  void draw(double) override {}
  const char* title() override;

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
  bool setImageKind(uint32_t id, unsigned kind);
  void syncJournal();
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
  char projectBadge[48] = {};
  uint32_t folderState = 0;
  char folderText[256] = {};
  uint32_t notice = 0;
  uint32_t noticeState = 2;  // the notice card's own state
  uint64_t noticeScriptsHash = 0;
  char noticeName[128] = {}, noticeDetail[128] = {};
  uint8_t noticeConvertedToPackage = 0;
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
  float windowWidth = 0, windowHeight = 0;
  int32_t hoverDivider = -1, dragDivider = -1, hoverHeader = -1, dragPane = -1;
  uint8_t popupActive = 0;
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
};

// Renames (or, with an empty `to`, closes) every tab equal to `from`; whether any changed.
bool renameTabs(Layout& layout, const char* from, const char* to);
// The document text of a project path: scripts lose their ".py".
std::string documentText(const char* path);

}  // namespace klu
