// The app settings sheet (view kind 80): every app setting in its section
// with its control, built from the catalogue on every layout, search across
// the settings, the facts the shell gives it (version, projects folder,
// updates, the AI connection) and the events it posts for the shell.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/settings/settings_catalogue.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_search.h"

namespace klu {

class Painter;

// One record of the sheet's display list: what is drawn that is not a control.
struct SheetItem {
  uint8_t kind = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::string text;
  int32_t tag = 0;
  uint32_t style = 0;
  uint8_t layer = 0;  // 0 content, 1 header, 2 modal
  std::vector<uint32_t> ranges;
};

enum SheetItemKind : uint8_t {
  kItemCard = 0,
  kItemSectionHeading = 1,
  kItemLargeText = 2,
  kItemRowTitle = 3,
  kItemSmallText = 4,
  kItemValue = 5,
  kItemSeparator = 6,
  kItemSegmented = 7,
  kItemPlainText = 8,
  kItemIcon = 9,
  kItemRoleSixText = 10,
  kItemChip = 11,
  kItemPanel = 12,
  kItemModal = 13,
  kItemRowHighlight = 14,
  kItemAvatar = 15,
};

// The sheet's action codes, carried by its elements.
enum SheetAction : int {
  kSheetDone = 1,
  kSheetBack = 2,
  kSheetSection = 3,
  kSheetToggle = 4,
  kSheetSegment = 5,
  kSheetMenu = 6,
  kSheetMinus = 7,
  kSheetPlus = 8,
  kSheetSlider = 9,
  kSheetButton = 10,
  kSheetLink = 11,
  kSheetForget = 12,
  kSheetConfirmCancel = 18,
  kSheetSearchField = 20,
  kSheetSearchClear = 21,
  kSheetResult = 22,
  kSheetSearchHelp = 23,
  kSheetClearAll = 24,
  kSheetSignIn = 25,
  kSheetNews = 26,
  kSheetDeviceSignOut = 27,
  kSheetDownload = 28,
  kSheetSignOut = 29,
  kSheetDelete = 30,
  kSheetKeep = 31,
  kSheetConfirmOk = 32,
  kSheetGameMain = 33,
  kSheetGameMenu = 34,
  kSheetUpdatesAuto = 35,
  kSheetCheckNow = 36,
};

enum SheetEventKind : int {
  kSheetEventClose = 1,
  kSheetEventCommand = 2,
  kSheetEventAddress = 3,
  kSheetEventSection = 4,
  kSheetEventAccount = 5,
  kSheetEventResult = 6,
};

// The confirm sheet the account section has open.
enum class AccountConfirm : uint32_t { None = 0, SignOut = 1, SignOutDevice = 2, DeleteAccount = 3, Unpublish = 4, TakenDown = 5 };

struct AccountLayout;

class SettingsSheet : public SettingsPage {
 public:
  struct Event {
    int kind;
    std::string text;
  };
  struct AllowedApp {
    std::string name;
    double date;
  };

  SettingsSheet();

  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool accountShownChanged() const;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int code) override;
  void onMenuCommand(int row) override;
  void onTextInput(const char* text, int how) override;
  void pasteText(const char* text, unsigned length) override { paste(text, length); }
  const char* title() override;

  // State and navigation.
  void postEvent(int kind, const std::string& text);
  bool nextEvent(Event* out);
  void showSection(int section, bool drilled);
  void stepSection(int step);
  bool revealKey(const char* key);
  void setQuery(const std::string& text);
  void openResult(unsigned index);
  void paste(const char* text, unsigned length);
  // The shell's facts by name; false for an unknown name.
  bool setInfo(const char* name, const char* value);
  // A setting's row or a section, then the event queue emptied.
  void open(const char* target);
  // The shown section's id; "" while the narrow layout lists the sections.
  const char* sectionId() const;

  // Catalogue rows as this sheet shows them.
  bool rowShown(unsigned entry) const;
  // rowShown as the search's filter, the sheet being the user data.
  static bool rowFilter(unsigned entry, void* sheet);
  std::string rowValueText(unsigned entry) const;
  std::string targetText(const char* target) const;
  static std::string historyMemoryText(int megabytes);

  // Display-list builders.
  // One item at (x0, y0) with right limit x1; returns its index.
  size_t addItem(uint8_t kind, std::string text, float x0, float y0, float x1, uint32_t style = 0);
  float addWrappedText(const char* text, float x0, float x1, float top, FontSpec font, bool plain);
  void beginCard(bool* open, unsigned* cardIndex, float x0, float y0, float x1, unsigned* rowCount);
  void rowSeparator(unsigned* rowCount, float x0, float inset, float y, float x1);
  void addIcon(float size, int icon, float centreX, float centreY, int colour);

  // Search, its results and the back button.
  float backButton(float x, float y, int group, bool scrolls);
  float searchField(float x0, float y, float x1, int group, bool scrolls);
  float layoutSearchResults(float y);
  void afterLayout();
  bool showingResults() const;

  int section = settings::kSectionGeneral;
  bool drilledIn = false, narrow = false, cardMode = false;
  float headerHeight = 0, sidebarWidth = 0;
  Rect cardRect{}, contentRect{};
  std::vector<SheetItem> items;
  uint32_t layoutCount = 0;
  int accountRevision = 0, shareRevision = 0, ageRevision = 0;

  std::string version, projectsFolder;
  int projectsSaved = -1;  // the shell's count of saved projects, -1 unknown
  int updatesAuto = -1;
  double updatesChecked = 0;
  bool updatesChecking = false;
  std::string aiStatus = "off", aiAddress;
  std::vector<AllowedApp> allowedApps;
  settings::MakerPresence maker;
  // The clock for "checked today"; the shell's wall clock unless a test sets it.
  double now = 0;

  std::deque<Event> events;
  std::string lastEventText;

  std::string query;
  bool searchEditing = false, searchActive = false, focusSearch = false, scrollToResult = false;
  std::vector<SettingsSearchHit> results;
  unsigned selectedResult = 0;
  float resultTop = 0, resultBottom = -1;

  std::string revealedKey;
  double revealStart = -1;
  bool revealPending = false;
  float revealTop = 0, revealBottom = -1;
  double lastFrameTime = 0;

  int menuKind = 0, menuEntry = -1, sliderDrag = -1;

  // The account section (settings_account*.cpp): its confirm sheet and what
  // the section remembers during one visit.
  AccountConfirm confirmKind = AccountConfirm::None;
  bool confirmDestructive = false;
  std::string cancelLabel, pendingDeviceId, pendingDeviceName, pendingPublicationId;
  uint8_t lastAccountAction = 0;
  bool accountRefreshed = false;
  int32_t exportMark = 0;
  bool publicationsRequested = false, publishFromSheet = false;

  float layoutAccount(float left, float right, float y);
  void layoutConfirm(const std::string& title, const std::vector<std::string>& paragraphs, const char* okLabel,
                     const char* idPrefix, bool bullets, int okState);
  // "now", "today", "yesterday", days ago or the date of a device's last-seen time.
  std::string lastSeenText(const char* iso) const;
  void resetAccountVisit();

 private:
  struct RowMetrics;
  void layoutNarrowList(float y, float left, float right);
  void layoutSectionPage(float y, float left, float right);
  void layoutPublishedGames(AccountLayout& layout, int status);
  void layoutDevices(AccountLayout& layout);
  void layoutAccountConfirm();
  bool accountAction(const Element& element);
  bool publicationAction(const Element& element);
  void publicationMenuCommand(int row);
  void confirmAction(bool ok);
  // Input while a confirm sheet is open; true when it took the event.
  bool confirmInput(const KLUEvent* event, bool* handled);
  float layoutSectionRows(float y, float left, float right);
  float layoutRow(unsigned entry, float y, float left, float right, const RowMetrics& m);
  float layoutUpdatesRow(unsigned entry, float top, float left, float right, const RowMetrics& m);
  float layoutAllowedApps(float y, float left, float right, const RowMetrics& m);
  // A choice's label as the menu shows it ("System (Français)" for the language).
  std::string menuChoiceLabel(unsigned entry, int value) const;
  // The translated choices in display order.
  std::vector<const char*> displayChoices(unsigned entry) const;
  void setSliderFromPointer(float x);
  void openChoiceMenu(const Element& element, unsigned entry);
  void drawItem(Painter& p, const SheetItem& item);
  void drawChip(Painter& p, const SheetItem& item);
  void drawElement(Painter& p, const Element& e);
  void drawSearchField(Painter& p, const Element& e);
  void drawHighlightedText(Painter& p, const SheetItem& item, FontSpec font, uint32_t colour);
  void drawSidebar(Painter& p);
  void drawModal(Painter& p);
  float revealOpacity() const;
  unsigned hitsInSection(int section) const;
};

}  // namespace klu
