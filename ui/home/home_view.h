// The home view: the start screen with the person's projects, the finished
// games, the snippets and the starters, the New Project sheet, the project
// browser, the alert sheets and (in save mode) the save sheet. The shell
// fills its model and performs what the person asked for, which the view
// queues as events; the view itself never touches a project.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/picture/klu_image.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/home/home_model.h"
#include "ui/home/new_project_request.h"
#include "ui/home/whats_new_panel.h"
#include "ui/sprite/texture_cache.h"
#include "ui/view/view.h"

namespace klu {
class Painter;
}

namespace klu::home {

enum HomeSheet : uint8_t {
  kSheetNone = 0,
  kSheetNewProject = 1,
  kSheetBrowser = 2,
  kSheetMissing = 3,
  kSheetReplace = 4,
  kSheetSave = 5,
};

// Drawing layers; the page's elements carry theirs as their group.
enum HomeLayer : int32_t {
  kLayerPage = 1,
  kLayerScrim = 2,
  kLayerSheet = 3,
  kLayerBrowserList = 4,
  kLayerScrollBar = 5,
  kLayerWhatsNew = 6,
  kLayerWhatsNewContent = 7,
  kLayerStrip = 8,
  kLayerSheetFooter = 9,
};

enum HomeEventKind : int32_t {
  kEventOpen = 1,
  kEventCreate = 2,
  kEventOpenOther = 3,
  kEventLocate = 4,
  kEventRename = 5,
  kEventDuplicate = 6,
  kEventDelete = 7,
  kEventRemoveRecent = 8,
  kEventSave = 10,
  kEventDiscard = 11,
  kEventCancelSave = 12,
  kEventConvert = 14,
  kEventReveal = 15,
  kEventOpenUrl = 16,
};

struct HomeEvent {
  int32_t kind = 0;
  int32_t value = 0;
  std::string text;
  std::string text2;
};

struct PaintItem {
  enum Kind : uint8_t { kFill = 0, kBorder = 1, kText = 2, kIcon = 3, kLine = 4, kImage = 5 };
  uint8_t kind = 0;
  int32_t layer = kLayerPage;
  int32_t colour = 0;        // theme index, -1: `literal`
  uint32_t literal = 0;
  float alpha = 1;
  Rect rect{};               // a text: x and baseline in left and top
  float radius = 0;          // a line's width, an icon's size
  int32_t icon = 0;          // icon kind or cover id
  FontSpec font = 0;
  uint8_t textFlags = 0;     // bit 3: cut at the clip width
  float clipWidth = 0;
  std::string text;
};

// The footer of a sheet: its first element and paint item, and its top.
struct SheetFooter {
  int element = -1;
  size_t paint = 0;
  float top = 0;
};

enum CardStyle : uint8_t {
  kCardProject = 0,
  kCardGame = 1,
  kCardSetupStarter = 3,
  kCardSnippetGroup = 4,
  kCardStarter = 5,
};

struct CardRecord {
  uint32_t elementId = 0;
  uint8_t style = 0;
  std::string title;
  std::string detail;
  int32_t coverId = 0;
  uint32_t itemFlags = 0;
  float coverHeight = 0;
  bool tall = false;
  bool likeLink = false;
  float sideCoverWidth = 0;
  int32_t detailLines = 0;
};

// The measures the sheets share, desktop or touch.
struct SheetMetrics {
  float sheetMargin, titleGap, rowHeight, cardMin, cardGap, chipHeight, field, titleLine, detailLine, padding;
};

class HomeView : public View {
 public:
  explicit HomeView(bool saveMode);
  ~HomeView() override = default;

  // Slots.
  float sheetHeight() override;
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  void revealElement(const Element& e) override { revealInStrip(e.id); }
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int id) override;
  void onTextInput(const char* text, int how) override;
  const char* title() override;
  const KLUImage* texture(unsigned id) override;

  // The shell's side.
  void setHomePlatform(int value);
  void setWhatsNewMode(int mode);
  void postEvent(int32_t kind, int32_t value, const std::string& text, const std::string& text2);
  bool nextEvent(KLUHomeEvent* out);
  void closeSheet();
  void openSheet(uint8_t which);
  void openNewProject();
  void openSaveSheet(const std::string& name, const std::string& folder);
  void setSaveOptions(bool allowed, bool asFolder);
  void openItem(uint32_t list, uint32_t index);
  void requestProject(int32_t value, const std::string& key, const std::string& request);
  void openProjectMenu(const HomeItem& item, float x, float y);
  void selectStarter(const HomeItem& starter);
  void setSearchText(const std::string& text);
  void modelChanged() { relayout = redraw = 1; }

  // Layout steps and the operations they share.
  int addElement(int parent, int group, int kind, int tag, int value, const char* idText, const char* label,
                 Rect rect, bool scrolls, uint32_t flags, int actions);
  void addText(int layer, float x, float baseline, FontSpec font, const std::string& text, int colour,
               uint8_t flags = 0, float clipWidth = 0, float alpha = 1);
  void addShape(int layer, uint8_t kind, Rect rect, float radius, int colour, float alpha = 1, int icon = 0);
  float addWrappedText(Painter& p, int layer, float x, float y, float width, FontSpec font, const std::string& text,
                       int colour);
  SheetMetrics sheetMetrics() const;
  float addSheetButtons(Painter& p, float y, const int* tags, const char* const* labels, const int* styles,
                        int count);
  float stripMaxScroll() const;
  void pageStrip(int direction);
  void revealInStrip(uint32_t elementId);
  // The arrow keys from a focused card: to its neighbour in the band, or to the nearest card of the band above or below.
  bool moveAmongCards(int keyCode);

  void layoutHome(Painter& p);
  float layoutBand(Painter& p, float y, int band, const char* title, const char* description, const char* link,
                   int linkValue);
  float layoutStarters(Painter& p, float y);
  int addCard(Painter& p, uint8_t style, int list, int index, int group, bool scrolls, float x, float y, float width,
              const std::string& title, const std::string& detail, int32_t coverId, uint32_t itemFlags,
              const std::string& idText, int parent, float sideCoverWidth);
  int starterForGame(const HomeItem& game) const;
  std::vector<int> shownStarters() const;
  int32_t starterCover(const HomeItem& starter);
  int32_t artPreview(const Starter& starter, unsigned style, const std::string& palette, uint32_t seed);

  float layoutSheetFrame(Painter& p, float sheetWidth, const char* title, bool closeButton, int* sheetElement);
  float layoutSection(Painter& p, float x, float y, float width, const char* title, const char* description);
  void layoutSetupSheet(Painter& p);
  // A sheet taller than the view scrolls; its footer (from `footer` on)
  // stays at the view's bottom, so that its buttons are always in sight.
  void placeSheet(int firstElement, size_t firstPaint, float bottom, SheetFooter footer = {});
  // Moves the sheet's elements from firstElement and its paint items from firstPaint down.
  void shiftSheet(int firstElement, size_t firstPaint, float offset);
  float layoutBrowser(Painter& p);
  void layoutAlert(Painter& p);
  void layoutSaveSheet(Painter& p);
  void layoutWhatsNew(Painter& p);
  // True while the panel shows over the home with nothing covering it.
  bool whatsNewShown() const { return !saveMode && openSheetKind == kSheetNone && whatsNew.isOpen; }

  void drawGroup(CommandBuffer* list, int group);
  void drawControl(Painter& p, const Element& e);
  void drawCard(Painter& p, const Element& e);
  void drawWhatsNew(CommandBuffer* list, bool content);

  const CardRecord* cardOf(uint32_t elementId) const;
  const Element* firstWithTag(int tag) const;
  bool pressTag(int tag);

  bool saveMode;
  HomeModel model;
  int32_t homePlatform = 0;  // 0 mac, 1 Windows, 2 iPad, 3 web
  int32_t whatsNewMode = -1;  // the platform whose What's New entries show; -1 the home's own
  WhatsNewPanel whatsNew;
  uint8_t openSheetKind = kSheetNone;
  uint8_t sheetFocused = 0;
  float savedScroll = 0;
  int32_t browserList = 1;
  int32_t browserGroup = -1;
  std::string browserSearch;
  float stripScroll = 0;
  Rect stripRect{};
  bool stripDragging = false;
  NewProjectSetup setup;
  std::string missingKey;
  uint32_t missingFlags = 0;
  HomeEvent pendingRequest;
  std::string alertDetail;
  std::string saveName;
  std::string saveFolder;
  bool folderAllowed = false;
  bool saveAsFolder = false;
  int32_t editingField = 0;
  std::string renameKey;
  std::string menuKey;
  std::vector<HomeEvent> events;
  HomeEvent lastEvent;
  std::map<std::string, int32_t> previewCache;
  std::vector<CardRecord> cards;
  std::vector<PaintItem> paintList;
  Rect sheetRect{};
  Rect footerRect{};  // a pinned footer's place in the view; empty for none
  Rect browserClip{};
  uint32_t layoutCount = 0;
  uint64_t seenRevision = 0;
  bool titleButtonIcons = true;

 private:
  float pageScroll() const { return openSheetKind != kSheetNone ? savedScroll : scrollY; }
  void startTextInput(const Element& e);
  void screenMenu(const Element& e);
  void paletteMenu(const Element& e);
  void createRequest();
  void saveRequest();
  void renameProject(const HomeItem& item);
  void clearPointerState();

  sprite::TextureCache textures_;
};

// "{name} copy" in the person's language.
std::string copyName(const std::string& name);
const char* projectNameLabel();
// The maker's web page of a help path ("docs/" and a reference, perhaps with "#" and an anchor).
std::string helpPageAddress(const std::string& helpPath);
// "create", "cancel", "locate" ... for a sheet button's tag; "button" for any other.
const char* homeSheetButtonName(int tag);

}  // namespace klu::home
