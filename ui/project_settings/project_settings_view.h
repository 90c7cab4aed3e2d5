// The project settings view (view kinds 41, 42 and 44): its own copy of a
// project's settings.keltoproj edited page by page (General, the mechanics
// browser, a mechanic's page with its playing demo, and the packs, origin,
// credits and art pages), one undo stack over its copy and the project's
// edit history, and the settings text its host stores whenever it moved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "project/origin/origin_comparison.h"
#include "project/settings/project_settings.h"
#include "project/tunes/tune_control.h"
#include "project/tunes/tunes.h"
#include "ui/project_settings/demo_inputs.h"
#include "support/picture/klu_image.h"
#include "ui/settings/settings_page.h"

namespace klu {

class Painter;

namespace game {
class Session;
}

namespace packs {
struct Pack;
struct PackFile;
}

// One record of the view's display list: what is drawn that is not a
// control. Text items take y as their baseline.
struct PageItem {
  uint8_t kind = 0;
  float x = 0, y = 0, x1 = 0, y1 = 0;
  std::string text;
  uint8_t flag = 0;
  int32_t value = 0;
};

enum PageItemKind : uint8_t {
  kPageHeading = 0,
  kPageLabel = 1,
  kPageNote = 2,
  kPageValue = 3,
  kPageDivider = 4,
  kPageCard = 5,
  kPagePicture = 6,
  kPageCaption = 7,
  kPageTitle = 8,
  kPageBadge = 9,
  kPageTinted = 10,
  kPagePill = 11,
  kPageWarning = 12,
  kPageCode = 13,
  kPageIcon = 14,
};

// The action codes the view's elements carry.
enum ProjectSettingsAction : int {
  kActDone = 1,
  kActTextField = 2,
  kActEntryScript = 3,
  kActResolution = 4,
  kActEffects = 5,
  kActEffect = 6,
  kActIntensity = 7,
  kActPalette = 8,
  kActRemovePack = 9,
  kActAddPacks = 10,
  kActBack = 11,
  kActMechanicRemove = 23,
  kActAddMechanics = 24,
  kActBrowserCard = 25,
  kActAdd = 26,
  kActFilter = 27,
  kActSearch = 28,
  kActMechanicOpen = 29,
  kActMechanicRemovePage = 30,
  kActTab = 31,
  kActCopy = 32,
  kActDemoSetting = 33,
  kActDemoRestart = 34,
  kActRefusalOk = 35,
  kActConfirm = 36,
  kActNoteUndo = 37,
  kActDemo = 38,
  kActTuneSlider = 39,
  kActTuneSwitch = 40,
  kActAuto = 41,
  kActReset = 42,
  kActOpenFile = 43,
  // The asset packs pages.
  kActPackOpen = 12,
  kActPackToggle = 13,
  kActPackSource = 14,
  kActPackPlay = 15,
  kActPackFile = 16,
  kActPackDownload = 17,
  kActPackCredit = 18,
  // The origin summary and page.
  kActOriginOpen = 19,
  kActOriginFile = 20,
  kActOriginMode = 21,
  kActOriginMore = 22,
  // The credits section.
  kActCreditsThanks = 44,
  kActCreditsPreview = 45,
  // The art section and the change-style sheet.
  kActArtChange = 46,
  kActArtTile = 47,
  kActArtAnother = 48,
  kActArtCancel = 49,
  kActArtApply = 50,
};

// How an action was asked for: a press, or a keyboard step up or down.
inline constexpr int kHowPress = 1;
inline constexpr int kHowIncrease = 32;
inline constexpr int kHowDecrease = 64;

// The view's request codes for its host.
inline constexpr int32_t kRequestClose = 1;

// The element order groups: page controls, the header's buttons, the note bar.
inline constexpr int kGroupPageControls = 2;
inline constexpr int kGroupSheetHeader = 3;
inline constexpr int kGroupNoteBar = 4;

// The mechanic demo's frames per second.
inline constexpr double kDemoRate = 30;

class ProjectSettingsView : public SettingsPage {
 public:
  enum Page : uint8_t {
    General = 0,
    Packs = 1,
    PackDetail = 2,
    OriginChanges = 3,
    Mechanics = 4,
    MechanicDetail = 5,
    CreditsFile = 6,
    ChangeArtStyle = 7,
  };
  static constexpr unsigned kPageCount = 8;

  // Opens on `home`: General for kind 41, Packs for 42, Mechanics for 44.
  explicit ProjectSettingsView(Page home);
  ~ProjectSettingsView() override;

  // View slots.
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& element, int how) override;
  void onMenuCommand(int row) override;
  void onTextInput(const char* text, int how) override;
  void pasteText(const char* text, unsigned length) override;
  const char* title() override;
  void setProject(game::Session* session) override;
  game::Session* project() override { return session; }
  game::Session* gameSession() override;
  // The pictures the pages show: the view's own from kFirstPictureId up,
  // else the registry's covers and pack pictures.
  const KLUImage* texture(unsigned id) override;

  // What the host hands over and reads back.
  bool setSettingsText(const char* text, uint32_t length);
  void setScripts(const std::string& lines);
  void setProjectName(const std::string& name);
  std::string settingsText() const { return settings.write(); }
  int32_t generation() const { return settings.revision; }
  bool editing() const { return dragEffect >= 0; }
  bool undoFromHost(bool redo);
  int undoState() const { return (canUndo() ? 1 : 0) | (canRedo() ? 2 : 0); }
  int32_t nextRequest();
  // "remove:<id>" asks to remove that mechanic, a registered mechanic's id
  // opens its page, anything else shows the mechanics browser.
  void mechanicCommand(const char* text);
  // "remove:<id>" takes that pack out of the project, a registered pack's id
  // adds it, anything else shows the packs page.
  void packCommand(const char* text);

  // Pages and their titles.
  void showPage(Page page, const std::string& argument);
  void goBack();
  // The page the back button leads to; false when the page has none.
  bool backTarget(Page* out) const;
  std::string headerTitle() const;
  std::string backLabel() const;
  static const char* pageTitle(Page page);
  void takeOpenTarget();

  // Edits and history.
  void commitChange(const SettingsChange& change);
  bool applyExternalChange(const SettingsChange& change);
  void undoRedo(bool redo);
  bool canUndo() const;
  bool canRedo() const;
  void syncFromProject();
  bool hasUnseenChanges() const;
  void dragIntensity(const Element& element, float x);
  void endIntensityDrag(bool commit);
  // The slider's track: its start, end and length.
  struct Track {
    float start, end, length;
  };
  Track sliderTrack(const Element& element) const;

  // Layout pieces shared by the pages.
  size_t addItem(uint8_t kind, std::string text, float x, float y, float x1 = 0, float y1 = 0, uint8_t flag = 0,
                 int32_t value = 0);
  unsigned addControl(int role, int action, int argument, const char* id, const char* label, float left, float top,
                      float right, float bottom, int flags, uint32_t state, int group = kGroupPageControls,
                      bool scrolls = true);
  // The wrapped text as one item per line, each `step` lower; the y below it.
  float addParagraph(uint8_t kind, const std::string& text, FontSpec font, float x0, float x1, float y,
                     float step, float baselineOffset, unsigned maxLines = 64);
  Painter measurer() const;
  void addReadText(int role, const std::string& text, float x, float baseline, float right);
  bool inParagraph_ = false;
  unsigned readTexts_ = 0;

  // The General page.
  float layoutGeneral(float left, float right, float top);
  bool generalAction(const Element& element, int how);
  void generalMenu(int menu, int row);
  void generalText(int field, const std::string& text);
  void drawGeneralElement(Painter& p, const Element& e);
  std::string resolutionLabel() const;
  // The pages and sections of the asset packs, the origin, the credits and
  // the art, dispatched by page and action code; each layout returns the y
  // below what it laid out.
  float layoutOtherPage(float left, float right, float top);
  bool otherPageAction(const Element& element, int how);
  void drawOtherElement(Painter& p, const Element& e);

  // The asset packs list, a pack's page and its files with their sound preview.
  float layoutPacksPage(float left, float right, float top);
  float layoutPackPage(float left, float right, float top);
  float layoutPackFiles(const packs::Pack& pack, float left, float right, float top);
  // The Download, Add or Remove button of a pack's card or page, `bottom` its
  // lower edge; its width even when none shows.
  float addPackButton(const packs::Pack& pack, int index, float right, float bottom);
  bool packAction(const Element& element);
  // The pack an action acts on: the shown one on its page, else the
  // registry's at the element's index; null when there is none.
  const packs::Pack* actionPack(const Element& element) const;
  void drawPackElement(Painter& p, const Element& e);
  void togglePack(const packs::Pack& pack);
  void downloadPack(const packs::Pack& pack);
  void previewPackFile(const packs::Pack& pack, const packs::PackFile& file);
  bool isPreviewPlaying() const;

  // The origin summary, its page and the line diff of the chosen script.
  const OriginComparison& originComparison();
  std::string originCountsLine();
  float layoutOriginSummary(float left, float right, float top);
  float layoutOriginPage(float left, float right, float top);
  float layoutOriginDiff(const OriginFileChange& file, float left, float right, float top);
  // The text wrapped in the small font, one body row a line; the y below it.
  float addWrappedText(float left, float right, float y, const std::string& text, unsigned maxLines);
  void addCodeCell(float x, float baseline, float right, const std::string& text, int style, int tint);
  uint32_t tintColour(int role) const;
  bool originAction(const Element& element);
  void drawOriginElement(Painter& p, const Element& e);

  // The credits section and the CREDITS.txt page.
  float layoutCreditsSection(float left, float right, float top);
  float layoutCreditsPage(float left, float right, float top);
  bool creditsAction(const Element& element);
  void drawCreditsElement(Painter& p, const Element& e);

  // The art section, the change-style sheet and its actions.
  float layoutArtSection(float left, float right, float valueX, float top);
  float layoutArtStyleSheet(float left, float right, float top);
  int32_t addPicture(const std::vector<uint32_t>& pixels, int width, int height);
  bool artAction(const Element& element);
  void openArtStyleSheet();
  bool applyArtStyle();
  void drawArtControl(Painter& p, const Element& e);

  // Mechanic demo setup and running.
  void openMechanicPage(const std::string& id);
  void buildDemo();
  void addMechanicFromView(const std::string& id);
  static std::string addedNote(const std::string& names);
  void stepDemo(double now);
  bool demoReady();
  bool demoEvent(const KLUEvent* event);
  void stopDemo();
  void replayDemoInput(uint32_t frame);
  std::string demoInputSummary() const;
  bool demoRunning() const;

  // Removing mechanics and the note bar.
  void requestRemoveMechanic(const std::string& id);
  void removeMechanic(const std::string& id, bool withDependents);
  void noteProjectEdit();
  Rect noteBarRect() const;
  void layoutNoteUndo();

  // The mechanics section, the browser and the mechanic page.
  float layoutMechanics(float left, float right, float top);
  void dragTune(const Element& element, float x, double now);
  void stepTune(unsigned row, int direction);
  float layoutMechanicBrowser(float left, float right, float top);
  float layoutMechanicPage(float x0, float x1, float top);
  bool mechanicAction(const Element& element, int how);
  void dragMechanicSetting(const Element& element, float x);
  void drawMechanicElement(Painter& p, const Element& e);

  // --- State -------------------------------------------------------------------
  ProjectSettings settings;
  std::string projectName;
  std::vector<PageItem> items;
  Rect cardRect{}, contentRect{};
  bool sheetMode = false;
  uint64_t layoutHash = 0;
  uint8_t menuKind = 0;
  int32_t editingField = -1;
  bool customSize = false;
  int32_t dragEffect = -1;
  double dragStartIntensity = 0;
  std::vector<int32_t> requests;
  Page page = General, homePage = General;
  float pageScroll[kPageCount] = {};
  game::Session* session = nullptr;
  bool revealCredits = false;
  uint64_t seenChanges = 0;
  std::vector<uint8_t> undoMarks, redoMarks;
  std::string packId;  // the pack PackDetail shows

  // The pack pages' sound preview: the player's id of its play (0 for none)
  // and the file's name.
  uint32_t previewPlayId = 0;
  std::string previewFile;

  // The origin page: the script chosen, the diff mode chosen, whether every
  // unchanged file is listed, and the comparison with the key of its inputs.
  std::string originExpandedFile;
  uint8_t originInline = 0, originModeChosen = 0, originShowAllUnchanged = 0;
  Origin origin;
  OriginComparison comparison;
  uint64_t comparisonKey = 0;

  // The change-style sheet: the style and seed chosen, and the pictures its
  // rows show, made for the choice and project revision of `previewKey`.
  struct Picture {
    int32_t id = 0;
    int32_t serial = 0;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, 4 bytes a pixel; may be empty
  };
  static constexpr int32_t kFirstPictureId = 0xA70000;
  unsigned chosenStyle = 0;
  uint32_t chosenSeed = 0;
  std::vector<Picture> pictures;
  uint64_t previewKey = 0;

  // The note bar.
  std::string noteText, noteUndoLabel;
  bool noteCanUndo = false;

  // The mechanics section's tunes.
  std::vector<tunes::Group> tuneGroups;
  std::vector<std::pair<uint32_t, uint32_t>> tuneRows;
  tunes::TuneControl tuneControl;
  uint32_t tuneRow = 0;
  // A demo setting's slider being dragged: its element id, 0 for none.
  uint32_t settingDragId = 0;

  // The mechanics browser.
  unsigned mechanicFilter = 0;
  std::string mechanicSearch;

  // The mechanic page.
  std::string mechanicId;
  uint8_t mechanicTab = 0;
  float tabRowWidth = 0;
  std::string refusalText;
  uint8_t confirmRemove = 0;
  std::vector<double> demoValues;
  Rect demoRect{};

  // The demo.
  std::unique_ptr<game::Session> demoSession;
  std::string demoMechanicId;
  std::vector<DemoInputFrame> demoInputs;
  std::vector<std::string> demoKeyNames;
  uint32_t demoLength = 0;
  double demoStartTime = -1;
  double demoClock = 0;
  uint32_t demoFrames = 0;
  bool demoHasInput = false;
  bool demoPictureReady = false;
  struct DemoPointer {
    float x = 0, y = 0;
    bool left = false;
  } demoPointer;
  std::vector<DemoTouch> demoTouches;
  std::vector<double> demoSentValues;

 private:
  void layoutPageBody(float left, float right, float top, float* bottom);
  uint64_t layoutInputsHash() const;
  void drawItem(Painter& p, const PageItem& item);
  void drawHeader(Painter& p);
  void drawNoteBar(Painter& p);
  void placeDemoPicture();
  void fullReread();
  void setNote(const char* pattern, const char* undoPattern, const std::vector<std::string>& names);
  bool startDrag(const KLUEvent* e);
  bool moveDrag(const KLUEvent* e);
  bool endDrag(const KLUEvent* e);
  bool keyDown(const KLUEvent* e);
  const Element* focusedElement() const;
  // The cards and headings of the mechanic page.
  float layoutSectionHeading(const char* heading, const char* caption, float x0, float x1, float y);
  size_t layoutCard(const std::string& title, const std::string& body, float x0, float x1, float* y);
  float layoutMechanicDemo(float x0, float x1, float y);
  float layoutMechanicSettings(float x0, float x1, float y);
  float layoutMechanicTabs(float x0, float x1, float y);
  float layoutMechanicOffers(float x0, float x1, float y);

  int32_t shownGameSession_ = 0;
  KLUImage textureImage_{};
};

// The number a view's sound previews carry, so the player tells whose sound
// plays: the same for one view for as long as it is among the last 64 asked.
int32_t previewOwnerId(const void* view);
// A list of names as one phrase: "A", "A and B", "A, B and C".
std::string joinNames(const std::vector<std::string>& names);
// The registered mechanic's title in the person's language, else the id.
std::string mechanicDisplayName(const std::string& id);
// The text in the person's language.
const char* viewText(const char* english);

}  // namespace klu
