// The code editor of one script: a view that holds the editable text with
// its highlighting, checks the script half a second after the last edit and
// shows the problems, and hosts completions with their asset previews,
// signature help and the parameter card, the asset hover and problem cards,
// the find bar, Jump to Symbol and Jump to Definition and, on touch, the tray
// with its trackpad and keys. Its layout, input and draw pass live in the
// code_view_*.cpp files; the asset features in assets/, the symbols in symbols/.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "project/catalogue/asset_catalogue.h"
#include "script/checker/script_problems.h"
#include "ui/code/api_signature.h"
#include "ui/code/assist/code_context.h"
#include "ui/code/assist/completion_context.h"
#include "ui/code/assist/completion_item.h"
#include "ui/code/assist/definitions.h"
#include "ui/code/assist/module_members.h"
#include "ui/code/assist/spawn_sites.h"
#include "engine/sound/samples/sample_buffer.h"
#include "support/picture/klu_image.h"
#include "ui/code/assets/asset_card.h"
#include "ui/code/assets/preview_cache.h"
#include "ui/code/assets/sound_preview.h"
#include "ui/code/code_theme.h"
#include "ui/code/find_state.h"
#include "ui/code/parameter_card.h"
#include "ui/code/pickers/colour_picker.h"
#include "ui/code/pickers/inline_chips.h"
#include "ui/code/pickers/tile_picker.h"
#include "ui/code/symbols/symbols_panel.h"
#include "ui/code/text_buffer.h"
#include "ui/code/touch_keys.h"
#include "ui/code/trackpad_gesture.h"
#include "ui/view/text_state.h"
#include "ui/view/view.h"

namespace klu::code {

using Problem = ScriptProblem;

// A text the view opens read-only rather than lay out: past this many bytes
// in all, or this many in one line.
inline constexpr size_t kMaxEditableBytes = size_t(16) << 20;
inline constexpr size_t kMaxEditableLineBytes = size_t(64) << 10;

// The text area's places: the line-number gutter's width, the left edge of
// the text and the space above its first line.
inline constexpr float kGutterWidth = 44;
inline constexpr float kTextLeft = 50;
inline constexpr float kTopPadding = 6;

// Element groups.
inline constexpr int kGroupText = 0;
inline constexpr int kGroupMessages = 2;
inline constexpr int kGroupFind = 3;
inline constexpr int kGroupPopups = 5;
inline constexpr int kGroupSymbols = 6;
inline constexpr int kGroupTray = 9;

// Shell request kinds the view posts.
inline constexpr int kRequestHelpPage = 3;
inline constexpr int kRequestOpenFile = 4;  // the data: where to go in it
inline constexpr int kRequestNewAsset = 6;  // "kind:name"
inline constexpr int kRequestCommand = 14;
inline constexpr int kRequestColour = 19;  // "#RRGGBBAA" of the colour shown

// The state bits of klu_view_code_state.
enum CodeStateBit : int {
  kCanUndo = 1,
  kCanRedo = 2,
  kHasSelection = 4,
  kFindOpen = 8,
  kSelectModeOn = 16,
  kInCall = 32,
  kPickerOpen = 64,
};

class CodeView : public View {
 public:
  CodeView();
  ~CodeView() override;

  // View operations.
  void layout() override;
  void draw(double time) override;
  bool wantsFrame() override;
  bool isScrolling() override;
  void stopScrolling() override;
  bool stepScroll(double time) override;
  void onResize(float oldWidth, float oldHeight) override;
  bool onInput(const KLUEvent* event) override;
  bool onAction(const Element& e, int how) override;
  void onMenuCommand(int value) override;
  void onTextInput(const char* text, int how) override;
  // The live text of the shell's field for a find field.
  void onTextInputChanged(const char* text, unsigned length) override;
  void pasteText(const char* text, unsigned length) override;
  const char* title() override;
  void onSettingsChanged() override;
  void onInsetsChanged(const Insets* insets, int state) override;
  int commandState(const char* command, const char** reason) override;
  void setKeyboardShown(bool shown) override;
  const KLUTextState* textInputState() override;
  void insertText(const char* text, unsigned length) override;
  void setMarkedText(const char* text, unsigned length, int start, int end) override;
  void unmarkText() override;
  void setSelection(unsigned start, unsigned end) override;
  unsigned textInRange(int start, int length, char* buffer, unsigned size) override;
  void setProject(game::Session* s) override;
  game::Session* project() override { return session; }
  void reveal(const char* file, const char* target) override;
  const KLUImage* texture(unsigned id) override;

  // Text in and out.
  void setText(std::string_view text);
  void replaceText(std::string_view text);
  std::string text() const;
  void setModuleName(std::string_view name);
  // Another file of the project; null text: it was removed. Scripts are
  // kept as the other modules' sources.
  void setProjectFile(std::string_view path, const char* text);
  bool setSettingsText(std::string_view text);
  void goToLine(int line, int column);
  void setHintLine(int line);
  void paste(std::string_view text);
  int replaceAllMatches(std::string_view needle, std::string_view replacement, int flags);
  double nextWakeTime() const;
  int stateBits() const;
  bool editAction(int action);
  // The shell's colour dialog's answer to the colour picker's request.
  bool colourChosen(int requestId, uint32_t rgba, int flags);
  void colourCancelled(int requestId);
  const CodeTheme& codeTheme() const;

  // Typing and completions: the list for the context at the caret, the
  // argument completions taking over inside a call.
  void commitText(std::string_view text);
  void updateCompletions();
  bool argumentCompletionsAt();
  // This script's definitions, then the other scripts' modules and definitions.
  const std::vector<Definition>& nameDefinitions();
  bool acceptCompletion(size_t index);
  void closeCompletions();

  // Signature help: the signature of the call at the caret, from the engine
  // API, this script or another script of the project.
  void refreshProjectDefinitions();
  bool signatureForCall(const CodeContext& context, ApiDoc& out);
  void updateParameterCard(bool explicitRequest);
  bool parameterCardVisible() const;
  void showParameters();

  // The parameter card.
  void parameterDocs(const ApiParam& parameter, std::string& summary, std::string& note) const;
  ParameterCard buildParameterCard() const;
  std::vector<std::vector<SignaturePiece>> wrapSignature(int first, int last, float width) const;
  Rect parameterCardRect() const;
  Rect parameterCardShown() const;
  Rect parameterLinkRect() const;
  bool openParameterLink();
  void drawParameterCard(CommandBuffer& list);

  // Jump to Symbol and Jump to Definition. This file's summary first, then
  // every other script module's (index 0 is this file).
  std::vector<ModuleSummary> moduleIndex(size_t* thisFile = nullptr);
  void openSymbolsPanel(std::string query);
  void filterSymbols();
  void closeSymbolsPanel();
  void typeIntoSymbolsQuery(std::string_view text);
  bool chooseSymbol(size_t row);
  bool symbolsPanelKey(const KLUEvent& e);
  size_t symbolsVisibleRows() const;
  // A place of this file is shown at once; one of another script becomes a
  // source request in the frame, numbered anew each time; an API symbol its help page.
  void openDefinition(const Symbol& symbol);
  bool jumpToDefinitionAt(TextPos pos);

  // Preview pictures (ids from 256; 0 means nothing to draw).
  using PictureBuilder = std::function<void(PreviewCacheEntry&)>;
  unsigned cachedPicture(uint64_t key, int* width, int* height, const PictureBuilder& build);
  unsigned checkerImage(float width, float height);
  unsigned tileImage(const AssetCatalogue::Entry& picture, int x, int y, int width, int height);
  unsigned animationFrameImage(const AssetCatalogue::Entry& picture, const std::string& animation, double time,
                               int* width, int* height);
  unsigned textImage(const AssetCatalogue::Entry& font, const std::string& text, int* width, int* height);
  unsigned mapImage(const AssetCatalogue::Entry& tilemap, int* width, int* height);

  // Sound previews of the completion list.
  bool previewPlaysHere() const;
  bool isItemPlaying(size_t row) const;
  void stopSoundPreview();
  bool playPreviewSamples(const sound::SampleBuffer& decoded, const std::string& key);
  bool toggleSoundPreview(size_t row);
  void step_listen();
  void stepPreviews();
  bool showPicker();

  // The asset rows of the completion list and the detail panel beside it.
  bool hasAssetItems() const;
  float assetListWidth() const;
  Rect playButtonRect(size_t row) const;
  void drawAssetRow(CommandBuffer& list, size_t row, float x, float y, float width, float height);
  const AssetCatalogue::Entry* selectedAssetEntry() const;
  // (0, 0, width, height); empty when the selected item names no asset there is.
  Rect detailPanelSize() const;
  void drawAssetDetail(CommandBuffer& list, const Rect& panel);
  std::string openInEditorLabel() const;
  Rect openInEditorRect() const;
  bool openSelectedInEditor();

  // The asset hover card and the Ctrl-click on an asset name.
  void updateAssetCard(float x, float y, bool active);
  void hideAssetCard();
  bool pointerTextPosition(float x, float y, TextPos& out);
  bool assetRefAt(TextPos position, AssetRef& out, bool& inAssetString);
  bool openAssetAt(TextPos position);
  Rect assetCardRect() const;
  void drawAssetCard(CommandBuffer& list);
  const KLUImage* assetCardImage(unsigned id);

  // The asset problem card.
  int assetProblemAtCaret() const;
  std::string useSuggestionLabel() const;
  std::string newAssetLabel() const;
  bool useSuggestion();
  bool requestNewAsset();
  Rect problemCardRect() const;
  Rect useButtonRect() const;
  Rect newButtonRect() const;
  void drawProblemCard(CommandBuffer& list);

  // Inline swatches of colour literals and tile thumbnails, in gaps the line
  // layout keeps before the literals.
  bool colourSiteAt(TextPos position, ColourSite& out);
  void colourChipsOfLine(int line, std::vector<InlineGap>& gaps);
  void refreshInlineChips();
  Rect chipRect(int line, int column) const;
  void drawColourChips(CommandBuffer& list, int firstLine, int lastLine);
  void layoutColourElements();
  bool openColourChip(int line, int column);
  bool tileArgumentAt(TextPos position, TileArgument& out);
  void tileChipsOfLine(int line, std::vector<InlineGap>& gaps, IntConstants& constants, bool& constantsRead);
  void drawTileChips(CommandBuffer& list, int firstLine, int lastLine);
  bool openTileChip(int line);
  void layoutTileElements();
  bool openTilePicker(unsigned flags);
  bool openPickerForTypedParen();
  void syncTilePicker();
  bool writeTileSelection(const TileRect& rect);
  bool selectTileCells(int anchorColumn, int anchorRow, int column, int row);
  void closeTilePicker(bool keep);
  bool tilePickerKey(const KLUEvent& e);
  // The tile picker's card.
  Rect tilePickerRect(bool keepCardClear) const;
  Rect tilePickerCard() const;
  bool tilePickerCoversCard() const;
  float tileScale() const;
  Rect tileGridRect() const;
  Rect tileOpenLinkRect() const;
  Rect tileDoneRect() const;
  std::string tileOpenLinkLabel() const;
  bool tileCellAt(float x, float y, int& column, int& row) const;
  std::string tilePickerTitle() const;
  bool tilePickerPointer(const KLUEvent& e);
  void drawTilePicker(CommandBuffer& list);
  void layoutTilePickerElements(ElementList& list);
  bool openTilePictureInEditor();

  // The colour picker over a colour literal and its card.
  bool openColourPicker(unsigned flags);
  void syncColourPicker();
  bool writeColour(uint32_t colour, std::string_view alphaText);
  void closeColourPicker(bool keep);
  bool pickColourSwatch(int index);
  bool pickPaletteSwatch(int index);
  bool pickProjectSwatch(int index);
  bool setColourOpacity(float alpha);
  bool requestCustomColour();
  bool applyCustomColour(unsigned requestId, uint32_t colour, bool useAlpha);
  void cancelCustomColour(unsigned requestId);
  bool colourPickerKey(const KLUEvent& e);
  // Both pickers show as cards over the text, never docked outside it.
  bool pickerOpen() const { return false; }
  int colourSwatchCount() const;
  int swatchWithColour(uint32_t colour) const;
  uint32_t swatchColour(int index) const;
  Rect colourPickerRect() const;
  Rect paletteSwatchRect(int index) const;
  Rect projectSwatchRect(int index) const;
  Rect opacitySliderRect() const;
  Rect colourCustomRect() const;
  Rect colourDoneRect() const;
  int colourSwatchAt(float x, float y) const;
  std::string colourPickerTitle() const;
  std::string colourFooterText() const;
  float colourGridsBottom() const;
  float colourFooterControlWidth() const;
  void layoutColourPickerElements(ElementList& list);
  void drawColourPicker(CommandBuffer& list);
  void drawSwatch(CommandBuffer& list, Rect r, uint32_t colour, bool selected, bool hovered);
  bool colourPickerPointer(const KLUEvent& e);

  // Tray and touch keys.
  bool trayShown() const;
  bool trackpad(int phase, float dx, float dy, double time);
  bool pressTouchKey(const TouchKey& key);
  std::string caretStatusText(bool longForm) const;
  bool selectModeOn() const { return selectMode && selectModeRevision == buffer.revision; }

  // Geometry (view points).
  float lineHeight() const;
  float topBandHeight() const;
  float visibleHeight() const;
  float textAreaHeight() const { return visibleHeight() - topBandHeight(); }
  float lineY(int line) const;
  float columnX(TextPos pos) const;
  TextPos positionAt(float x, float y) const;
  Rect caretRect() const;
  bool findBarIsNarrow() const;
  float findBarHeight() const;
  bool findBarDocked() const;
  float findBarDockedY() const;
  Rect completionRect() const;
  int completionVisibleRows() const;
  size_t completionFirstRow() const;
  Rect completionDetailRect() const;
  Rect completionReferenceRect() const;
  Rect messageCloseRect(int line) const;
  Rect symbolPanelRect() const;
  Rect symbolQueryRect() const;
  int symbolRowsShown() const;
  float trayContentTop() const { return insets.handleBottom; }
  void scrollCaretIntoView();
  void clampScroll();
  bool scrollBy(const KLUEvent& e);
  void scrollLimits(float* maxX, float* maxY) const;

  // Drawing.
  uint64_t textChunkKey(int chunk) const;
  uint64_t gutterChunkKey(int chunk) const;
  void drawTextChunk(int chunk, CommandBuffer* list);
  void drawGutterChunk(int chunk, CommandBuffer* list);
  void drawBackground(CommandBuffer* list, int first, int last);
  void drawOverlays(CommandBuffer* list, int first, int last);
  void drawCaret(CommandBuffer* list);
  void drawCompletions(CommandBuffer* list);
  void drawReadOnlyNote(CommandBuffer* list);
  void drawSymbolsPanel(CommandBuffer* list);
  void drawTray(CommandBuffer* list);
  void drawFindBar(CommandBuffer* list);
  float measureSpan(FontSpec font, std::string_view text) const;
  // The help page of the selected completion; empty when none.
  const std::string& completionReference() const;

  // Text and identity.
  TextBuffer buffer;
  std::string moduleName = "main";
  game::Session* session = nullptr;
  std::vector<std::pair<std::string, std::string>> projectFiles;
  std::vector<std::string> mechanicModules;
  DefinitionTable definitionTable;
  AssetCatalogue assetCatalogue;
  bool readOnly = false;  // a text too large to edit

  // Problems.
  std::vector<Problem> problems;
  uint64_t checkedRevision = 0;
  double lastEditTime = 0, now = 0, caretBlinkStart = 0;
  std::vector<uint64_t> dismissedMessages;
  bool hiddenAtCaret = false;
  int32_t hintLine = -1;
  uint32_t checks = 0;  // scripts checked, for tests and benchmarks

  // Completion.
  std::vector<CompletionItem> completions;
  size_t selectedCompletion = 0;
  CompletionContext completionContext;
  std::string typedText;
  // Where the caret stood after a call was accepted with its brackets; a
  // "(" typed there next goes past the one already inserted. Line -1: none.
  TextPos acceptedCall{-1, 0};
  // The names the argument completions offer from every script, rebuilt
  // once per change of a script.
  std::vector<SpawnSite> spawnSiteCache;
  std::vector<std::string> componentNameCache;
  uint64_t argumentNamesRevision = 0;
  bool argumentNamesValid = false;
  // What the asset rows preview fonts and pictures with: the call's content
  // text and colour.
  std::string sampleText;
  uint32_t sampleColour = 0;

  // Signature help and the other scripts' definitions and members.
  std::vector<Definition> projectDefinitions;
  std::vector<ModuleMembers> projectMembers;
  bool projectDefinitionsValid = false;
  uint64_t projectDefinitionsBuilds = 0;
  bool parameterCardActive = false;
  TextPos parameterCallParen;
  bool parameterCardDismissed = false;
  TextPos dismissedCallParen;
  CodeContext parameterContext;
  ApiDoc parameterSignature;
  bool signatureFound = false;
  int32_t activeParameter = -1;
  bool argumentWorkedOut = false;

  // Find, Jump to Symbol.
  FindState find;
  int32_t textInputTarget = -1;
  bool findFromTray = false;
  SymbolsPanel symbolsPanel;
  // The other modules' summaries, kept until a script's text changes.
  std::vector<ModuleSummary> otherSummaries;
  bool otherSummariesValid = false;
  uint32_t sourceSerial = 0;  // the last source request's number

  // Preview pictures, sound previews and the asset cards.
  std::vector<PreviewCacheEntry> previewCache;
  int32_t previewCacheGeneration = 0;  // the catalogue's builds it was filled under
  int32_t imageSerial = 0;
  bool animatedPreview = false;
  KLUImage textureRecord{};
  std::string previewKey;  // soundItemKey of the item whose preview runs
  std::shared_ptr<ListenJob> pendingListen;
  uint32_t previewPlayId = 0;
  AssetCard assetCard;
  KLUImage assetCardRecord{};

  // Inline chips and the remembered change and layout counts they were made at.
  std::vector<ColourChip> colourChips;
  std::vector<TileChip> tileChips;
  ColourPicker colourPicker;
  TilePicker tilePicker;
  uint64_t chipsRevision = 0;
  int32_t chipsLayoutGeneration = -1;

  // Tray and touch keys.
  bool trackpadDragging = false;
  float trackpadLastX = 0, trackpadLastY = 0;
  TrackpadGesture trackpadGesture;
  float outlineScroll = 0, outlineTop = 0, outlineHeight = 0;
  bool selectMode = false;
  uint64_t selectModeRevision = 0;
  uint32_t pendingKeyMenu = 0;
  bool keyboardVisible = false;

  // Scrolling and pointer.
  float textScrollX = 0, textScrollY = 0;
  ScrollState textScroll;
  uint8_t gesture = 0;
  TextRange gestureUnit;
  TextPos dragAnchor;
  float pressX = 0, pressY = 0, gestureLastX = 0, gestureLastY = 0;
  int32_t clickCount = 0;
  std::string pendingRevealModule;
  int32_t pendingRevealLine = -1;

  // Caches and bookkeeping.
  bool metricsValid = false;
  bool metricsTouch = false;
  int32_t metricsGeneration = 0;
  int32_t settingsRevision = 0;
  bool wasFocused = false;
  KLUTextState textState{};
  uint32_t chunksRedrawn = 0;  // in the last frame

  void refreshMetrics();
  void readSettings();
  void afterEdit(bool typed);
  void caretMoved();
  void checkScript();
  std::vector<Problem> wholeTextProblems(const ScriptCheckContext& context) const;
  void updateMessageGaps();
  void applyPendingReveal();
  void moveCaretBy(void (TextBuffer::*move)(bool), bool extend);
  void afterCaretMove();
  void beginFindInput(bool replacement);
  bool onKey(const KLUEvent& e);
  bool onTextPointer(const KLUEvent& e);
  bool trayInput(const KLUEvent& e);
  void layoutTray();
  void layoutSymbolsPanel();
  void layoutFindBar();
  std::string heldText_;  // the whole text of a read-only view
  std::vector<Definition> nameDefinitions_;
  uint64_t nameDefinitionsOf_ = ~uint64_t(0), nameDefinitionsBuilds_ = 0;
  mutable std::string referenceKey_, referencePage_;
  mutable int referenceGeneration_ = -1;
  mutable std::string parameterDocsKey_, parameterDocsSummary_, parameterDocsNote_;
};

// The signature of another script's function from its members; the line
// from the project's definitions, -1 when they lack it.
bool signatureFromModule(const ModuleMembers& module, const std::string& name,
                         const std::vector<Definition>& projectDefinitions, ApiDoc& out);

// The curve of an easing base ("quad", "cubic", "expo", "back", "elastic"; others linear).
float easeCurve(std::string_view base, float t);
// The eased value of a full easing name at t.
float easeValue(std::string_view name, float t);

}  // namespace klu::code
