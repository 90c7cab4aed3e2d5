// The application window: an SDL window sized from the options in points,
// with the look applied and its content drawn by the CPU renderer frame by
// frame on demand. The content is the window's own view (the kit board, or
// a child window's view with its overlay) or an open project's workspace and
// panes. The window feeds them the person's pointer, touch, wheel and keys,
// draws the inline edit box and the pending popup menu they ask for, runs
// the commands they issue after the frame that issued them, and answers the
// requests they leave in their frames (dialogs, clipboard, reveal, imports).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shells/cpu_render/cpu_renderer.h"
#include "shells/cpu_render/frame_damage.h"
#include "shells/desktop/account/account_shell.h"
#include "shells/desktop/base/age_file.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/window/caption_bar.h"
#include "shells/desktop/window/command_routing.h"
#include "shells/desktop/window/drawn_menu.h"
#include "shells/desktop/export/export_controller.h"
#include "shells/desktop/session/file_imports.h"
#include "shells/desktop/window/frame_pictures.h"
#include "shells/desktop/window/frame_profiler.h"
#include "shells/desktop/input/gamepads.h"
#include "shells/desktop/library/home_library.h"
#include "shells/desktop/window/inline_edit_box.h"
#include "shells/desktop/input/input_helpers.h"
#include "shells/desktop/base/instance_channel.h"
#include "shells/desktop/base/look.h"
#include "shells/desktop/mcp/mcp_live_host.h"
#include "shells/desktop/input/mic_recorder.h"
#include "shells/desktop/window/own_layer.h"
#include "shells/desktop/packs/pack_downloads.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/session/session_new_asset_sheet.h"
#include "shells/desktop/session/session_project_sheet.h"
#include "shells/desktop/updates/window_updates.h"
#include "shells/desktop/base/settings_file.h"
#include "shells/desktop/input/text_input_module.h"
#include "shells/desktop/input/touch_keyboard.h"
#include "shells/desktop/input/view_field_client.h"
#include "shells/desktop/window/window_hooks.h"
#include "shells/desktop/window/window_options.h"
#include "shells/desktop/window/window_project.h"
#include "shells/platform/services/appearance_dbus.h"
#include "shells/platform/devices/audio_sdl.h"
#include "shells/platform/devices/gamepad_sdl.h"
#include "shells/platform/devices/window_sdl.h"
#include "ui/c_interface/workspace/klu_assistant.h"
#include "ui/c_interface/klu_handles.h"
#include "ui/view/frame_record.h"

namespace klshell {

class AccessModule;
class GameWindow;
class GameRenderer;
class PanePainter;
class McpSessionProject;
class ProjectSession;

// Pixels per point for a display of that DPI when the options fix none.
float automaticScale(float dpi);

// The window's own application messages and timers.
inline constexpr int kMessageShowMenu = 1;
inline constexpr int kMessageDeferredWork = 2;
inline constexpr int kMessagePackDownloads = 3;
// The export sheet's share upload has its answer.
inline constexpr int kMessageShare = 4;
// The account's request thread has an answer.
inline constexpr int kMessageAccount = 5;
// The draw owner of the sign-in sheet's frame over a window's own view.
inline constexpr unsigned kSignInOwner = 96;
// The sign-in sheet's text input of its code field.
inline constexpr int kSignInCodeInput = 2;
inline constexpr int kMessageRunFunction = 6;
// The updater's start-up step, posted once the window is shown.
inline constexpr int kMessageUpdates = 40;
inline constexpr int kTimerLongPress = 1;
inline constexpr int kTimerTick = 2;
inline constexpr int kLongPressMs = 450;
inline constexpr int kTickMs = 250;
// The smallest the person can make the window, in points.
inline constexpr int kMinimumWidth = 720;
inline constexpr int kMinimumHeight = 520;

// What a pointer record means to the window, as the platform reports it.
enum class PointerMessage : uint8_t { update, down, up, leave, captureChanged };

// A drawn dialog's record given to the core's task sheet.
void fillTaskSheet(KLUView* sheet, const updates::Dialog& dialog);

class AppWindow : public updates::UpdateHost {
 public:
  explicit AppWindow(const WindowOptions& options);
  ~AppWindow() override;
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  // Opens the window and its renderer; false with the reason when either cannot be made.
  bool create(std::string* error);
  // After a failed create: the reason is the project's, for the person, not the window's.
  bool projectRefused() const { return projectRefused_; }
  bool hasHandle() const { return window_.isOpen(); }
  // The window's size in points.
  void resizePoints(int width, int height);
  bool shownOnScreen() const { return window_.isShown(); }
  bool wantsFrame();
  // How long the window may wait for input before a view's own wake time (a
  // code view's check, its caret) wants a frame: milliseconds, -1 for no such time.
  int msUntilWake();
  // The time the views are drawn at, in seconds.
  double viewTime() const;
  void renderFrame();
  // The shown frame drawn again into a picture of its own.
  bool renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height);
  // What the window shows on the screen.
  bool captureWindow(std::vector<uint32_t>* rgba, int* width, int* height);
  // The window's pixels as the display server holds them (blue, green, red, alpha); false off X11.
  bool captureFromDisplay(std::vector<uint8_t>* bgra, int* width, int* height, bool fromScreen);
  // How many frames the window has drawn and shown.
  uint64_t framesDrawn() const { return framesDrawn_; }
  // Pixels written into the window's picture by the last frame (0 for a frame with nothing new).
  uint64_t pixelsWrittenLastFrame() const { return lastWritten_; }
  // Waits up to timeoutMs (negative: until one comes) for an event and handles it; false when none came.
  bool pumpEvent(int timeoutMs);
  // Handles one event as if it came from the desktop.
  void handleEvent(const WindowEvent& e);
  void answerInputNow();
  // The window closes and the loop that runs it ends.
  void close();
  // The person asked to close the window: the project is saved first.
  void requestClose();
  // What the window answers the single-instance channel: a project open here
  // is brought forward; without a project session the window opens none.
  InstanceChannel::Handler instanceHandler();
  // The channel whose requests the window answers when it is woken.
  void setInstanceChannel(InstanceChannel* channel) { channel_ = channel; }
  // The QA channel whose commands the window runs, through `answer`, when it is woken.
  void setQaChannel(ChannelServer* qa, ChannelServer::Handler answer) {
    qa_ = qa;
    qaAnswer_ = std::move(answer);
  }
  void requestFrame() { damaged_ = true; }
  // A frame is drawn soon, of what changed only.
  void wantFrame() { frameWanted_ = true; }
  // While a perf run lasts, every frame is timed into its profiler (null: none).
  void setProfiler(FrameProfiler* profiler) { profiler_ = profiler; }
  // The window's client size in pixels.
  void pixelSize(int* width, int* height) const { window_.pixelSize(width, height); }
  // The least size in pixels the person can drag the window to.
  void minimumPixelSize(int* width, int* height) const { window_.minimumSize(width, height); }
  // The record the window hands its views; a second session or a sheet of a test's own takes it too.
  const KLUPlatform* platformRecord() const { return &platform_; }
  double displayRefreshRate() const { return window_.refreshRate(); }
  // The window counts as focused whatever the desktop says.
  void setFocusOverride(bool on);
  bool focusOverride() const { return focusOverride_; }
  // Modifier keys asserted by the QA channel while it sends a key.
  void setModifierOverride(bool on, unsigned modifiers);

  // "home", "app" or "kit": what the window shows.
  const char* showing() const;
  unsigned paneCount() const;
  std::string rendererName() const { return window_.rendererName(); }
  float scale() const { return scale_; }
  const Look& look() const { return look_; }
  void applyLook();
  // 1 light, 2 dark, 0 the settings' and the desktop's look again.
  void setThemeOverride(int theme) {
    options_.theme = theme;
    applyLook();
  }
  bool dark() const { return dark_; }
  // The look options replaced, as a person's --accent and --high-contrast set them.
  void setLookOverride(const LookOverrides& look) {
    options_.look = look;
    applyLook();
  }
  // The window is on a display of that DPI now: unless a scale was fixed, it takes the
  // display's scale and keeps its size in points.
  void followDisplayDpi(float dpi);
  // What the window answers the desktop's hit test at a pixel of its client area.
  HitArea desktopHitTest(int x, int y) const { return window_.hitTest(x, y); }
  // The scale the window's glyphs were last rasterised at.
  float glyphScale() { return renderer_.glyphCache().scale(); }

  // Content.
  // The window's own view (home, the kit board or a child window's view); null in the project.
  KLUView* view() const { return view_; }
  // Replaces the window's own view, which the window then owns.
  void setView(KLUView* view);
  // Opens a project folder or .kelto file through the project session and shows it.
  bool openProject(const std::string& path, std::string* error);
  // The main window's home library, which owns the home's views; null in other windows.
  HomeLibrary* homeLibrary() const { return home_.get(); }
  // The open project becomes the window's content.
  void adoptProject(std::unique_ptr<WindowProject> project);
  WindowProject* project() const { return project_.get(); }
  // The caption bar's title: a child window's name, "Kelto" over the home, else the kit board's.
  std::string captionTitle() const;
  // What the desktop shows for the window: the open project's name, else the window's own.
  std::string windowTitle() const;
  void updateTitle();
  std::string shownTitle() const { return window_.title(); }
  // What draws the open project's workspace, with its owners and the last frame's timings.
  const PanePainter& painter() const { return *painter_; }
  void closeProject();
  void showHome();
  void showProject();
  // The home library's save sheet over the open project: mode 1 offers a folder first.
  void openSaveSheet(int mode);
  // The save sheet shows over the open project and takes its input.
  bool saveSheetShowing() const { return home_ && home_->saveSheetOpen && project_ && !homeShowing_; }
  bool homeShowing() const { return project_ == nullptr || homeShowing_; }
  // The New Asset sheet over the open project, made from the command's argument.
  void openNewAssetSheet(const std::string& argument);
  void closeNewAssetSheet();
  // The New Asset sheet's view while the sheet shows; null otherwise.
  KLUView* newAssetView() const { return newAssetView_; }
  const NewAssetSheet* newAssetSheet() const { return newAssetSheet_.get(); }
  // A project sheet over the open project: view kind 41 the project settings, 42 the asset
  // packs, 44 the mechanics (whose argument is the mechanics command it opens with).
  void openProjectSheet(int viewKind, const std::string& argument);
  void closeProjectSheet();
  // A sheet opened over the workspace takes the pointer: the toolbar under it
  // keeps no hover, so no tool tip of the button that opened it.
  void leaveWorkspace();
  // The project sheet's view while one shows; null otherwise.
  KLUView* projectSheetView() const { return projectSheetView_; }
  bool audioRunning() const { return audio_.running(); }
  uint64_t audioFramesPulled() const { return audio_.framesPulled(); }
  void refresh();
  void layout();

  // The window's one clock: the shell clock's seconds since the window
  // opened. Frames are drawn at its time and every event carries it.
  double windowSeconds() const { return nowSeconds() - startSeconds_; }

  // Input entry points, in window pixels; each returns whether it was handled.
  bool dispatchEvent(KLUEvent e);
  bool onPointer(PointerMessage message, const PointerRecord& pointer);
  void onWheel(float notches, bool horizontal, int x, int y, unsigned modifiers);
  // A key of Windows virtual-key number `virtualKey` and the character it types (0 for none).
  bool onKey(bool down, unsigned virtualKey, int character, int digit, unsigned modifiers, bool repeat);
  // Text typed or committed by the input method.
  void onText(const std::string& utf8);
  // The input method's composition so far, with its cursor and selection in
  // code points; an empty text cancels it.
  void onComposition(const std::string& utf8, int cursor, int selected);
  // The system's text input for the focused field; null before the window opens.
  TextInputModule* textInput() const { return textInput_.get(); }
  // The microphone's takes for the sound bank pane.
  const MicRecorder& microphone() const { return mic_; }
  void fireLongPress();
  void setTabletState(bool slate, bool touchScreen);
  void updateTouchMode();
  void setTouchMode(bool on);
  bool touchMode() const { return touch_.touchMode; }
  bool tabletPosture() const { return touch_.slateMode; }
  bool touchScreen() const { return touch_.touchScreen; }
  // The desktop says its posture may have changed: the window reads it again and settles its density.
  void postureChanged() {
    readSystemTouch();
    updateTouchMode();
  }
  // The text system the window shapes with; null when it has no fonts.
  TextSystem* textSystem() const { return text_.get(); }
  bool longPressArmed() const { return longPressArmed_; }
  // The screen keyboard the window asks for when a finger taps a field; null before the window opens.
  TouchKeyboard* touchKeyboard() const { return touchKeyboard_.get(); }

  // The inline edit box.
  void openEditBox(uint32_t requestId, float x, float y, float width, float height, const char* text,
                   const char* label);
  void closeEditBox(int how);
  bool inlineEditOpen() const { return editBox_ != nullptr; }
  const InlineEditBox* editBox() const { return editBox_.get(); }
  // A key sent straight to the edit box (the QA channel's "fieldkey"); false without a box.
  bool sendKeyToEditBox(unsigned virtualKey);

  // Popup menus and commands.
  void showPendingMenu();
  bool menuPending() const { return menuRequest_ != 0; }
  // The popup the window draws itself is open.
  bool drawnMenuOpen() const { return drawnMenu_ != nullptr; }
  const DrawnMenu* drawnMenu() const { return drawnMenu_.get(); }
  void queueCommand(const std::string& id, int paneId, const std::string& argument);
  const std::vector<QueuedCommand>& queuedCommands() const { return queued_; }
  void runCommand(const std::string& id, int paneId, const std::string& argument);
  // Reads a view's frame for its requests and answers each once; `pane` is
  // the pane the view shows (id 0 for the window's own view and the chrome,
  // whose `view` is null).
  void answerViewRequests(KLUView* view, const KLUFrame* frame, float originX, float originY, const PaneSpot* pane);
  ImportReport importFiles(const std::vector<FileBytes>& files);
  void revealPath(const std::string& path, bool select);
  // The deferred pass: dialogs, file writes and queued commands, run outside drawing.
  void runDeferredWork();
  // Runs `job` on the window thread; any thread may call it. False (and the job lost) without a window.
  bool postFunction(std::function<void()> job);
  // The Export and Share sheet over the project: 0 web, 1 desktop, 2 share.
  void openExport(unsigned mode);
  ExportController* exportController() { return exportController_.get(); }
  // The files dropped on the window so far, imported by the deferred pass.
  void importDroppedFiles();
  // A key pressed and released with these modifiers held (the QA channel's "key").
  bool sendQaKey(unsigned virtualKey, unsigned modifiers);
  // True while a frame is being drawn: no dialog, write or view change runs then.
  bool drawing() const { return drawing_; }
  // Where projects that were never saved are kept across a crash; empty only without a preferences folder.
  std::string unsavedFolder() const;

  // Imports, pickers and captures (run from the deferred pass).
  void saveScreenshot();
  void copyScreenshot();
  // The sprite pane's exported picture, saved to a file the person picks or put on the clipboard.
  void exportSprite(int paneId, bool toFile);

  // Child windows and preferences.
  bool openGameWindow();
  void openAppSettings(const std::string& section);
  // The shell's facts written into the Settings window's sheet.
  void describeSettings();
  AppWindow* settingsWindow() const { return settingsWindow_.get(); }
  GameWindow* gameWindow() const { return gameWindow_.get(); }
  AppWindow* helpWindow() const { return helpWindow_.get(); }
  void searchHelp(const std::string& query);
  bool applyPreferences();
  // The live MCP host of the main window; null in other windows.
  McpLiveHost* liveHost() const { return liveHost_.get(); }
  // The AI app consent sheet while an app waits for the person's leave; null otherwise.
  KLUView* consentView() const { return consentView_; }
  // An "ai." command: "ai.new-token" renews the token, another id copies the
  // host's text for it. True when it did something.
  bool runAiCommand(const std::string& id);
  // Pack downloads (services/window_pack_downloads.cpp): made on first use; finished ones are taken on their message.
  PackDownloads& packDownloads();
  void startPackDownloads();
  void takePackDownloads();
  // The shell's facts for the settings sheet, as key and value rows.
  std::vector<std::pair<std::string, std::string>> settingsReport();

  // The updater of the main window (services/window_updater.cpp); null in other windows.
  WindowUpdates* updates() const { return updates_.get(); }
  // The drawn dialogs (sheets/window_dialogs.cpp): the main window shows them over
  // itself or over the Settings window when the person asked there; each
  // takes all the input of the window it shows over until it is answered.
  bool showDialog(const updates::Dialog& dialog, updates::DialogDone done) override;
  void setDialogProgress(int permille) override;
  void pressDialog(int button) override;
  bool post(std::function<void()> job) override { return postFunction(std::move(job)); }
  void closeApplication() override;
  // The dialog over this window, for tests and captures; null when none shows.
  KLUView* dialogView() const { return overSheet_; }

  // The account (services/window_account.cpp): the main window's account side and
  // the sign-in sheet shown over a settings window's own view.
  AccountShell* accountShell() const { return account_.get(); }
  // Hands the account's answers over and starts its next request; redraws on a change.
  void pollAccount();
  void openSignInSheet(const std::string& email);
  void closeSignInSheet();
  // The sign-in sheet over this window's view; null when none is open.
  KLUView* overlay() const { return accountSheet_; }
  // The Publish sheet over the open project (publish/window_publish.cpp): File › Publish opens it;
  // its words are carried out after the frame; Sign In… swaps it for the sign-in sheet
  // over the project, which gives it back once signed in.
  void openPublishSheet();
  void closePublishSheet();
  KLUView* publishSheet() const { return publishSheet_; }
  // The view the keyboard and the reader reach.
  KLUView* focusContext() { return keyTarget(); }
  // Replaces the open edit box's text as if it had been typed; false without a box.
  bool setEditText(const std::string& text);
  // Answers the account's save questions (Download My Data) in place of the save dialog.
  std::function<bool(const std::string& suggestedName, std::string* path)> savePathHook;

  // Test seams: each hook, when set, replaces a system dialog or effect.
  KLUEvent lastEvent{};
  uint32_t eventsDispatched = 0;
  uint32_t touchModeChanges = 0;
  // What the input path really did: pointer frames handled, two-finger gestures
  // begun, events sent by kind and SCROLLs by phase.
  uint32_t pointerFrames = 0;
  uint32_t pairsBegun = 0;
  uint32_t eventsSent = 0;
  uint32_t eventsByKind[16] = {};
  uint32_t scrollsByPhase[6] = {};
  bool menuOverride = false;
  int32_t menuOverrideRow = 0;
  bool quietImports = false;
  ImportReport lastImport;
  std::function<bool(std::vector<std::string>* paths)> pickImportFilesHook;
  std::function<bool(const std::string& path)> recycleHook;
  std::string lastCopiedText;
  std::function<void(const std::string& text)> textSinkHook;
  std::function<bool(const std::string& path, bool select)> revealHook;
  std::function<void()> destroyedHook;
  // Answers "This project couldn't be saved" (true: close without saving).
  std::function<bool(bool quitting)> quitPromptHook;
  // Answers the window's warnings with buttons (the index chosen), the quit prompt among them when
  // quitPromptHook is not set.
  std::function<int(const std::string& text, const std::vector<std::string>& buttons)> askHook;
  std::function<void()> activatedHook;
  std::function<bool(std::string* path)> pickFontFileHook;
  std::function<bool(std::string* path)> pickPictureFileHook;
  int32_t menusShown = 0;
  // The labels of the popup menu being shown, in row order, as `beforeMenuCallback` runs.
  std::vector<std::string> menuRows;
  int32_t lastMenuRow = 0;
  void (*beforeMenuCallback)(void* userData) = nullptr;
  void* beforeMenuUserData = nullptr;
  std::string typedBeforeEdit;
  uint32_t beeps = 0;
  uint32_t messagesShown = 0;
  std::string lastMessage;
  // The system's dialogs and effects; the platform's fuller ones are wired in here.
  WindowSystem system = defaultWindowSystem();
  // Where the microphone's takes come from (the default capture device unless set).
  CaptureSourceFactory micSource = nullptr;
  void* micSourceContext = nullptr;

 private:
  void startAudio();
  void feedPads();
  void keepMinimumSize();
  // Text input, the microphone and the sound panes' undo (window_devices.cpp).
  void makeTextInput();
  // Screen readers on the accessibility bus read and drive the main window (window_access.cpp).
  void makeAccessibility();
  // The focused field, its place and whether text input is on follow the window's state.
  void followTextInput();
  void editBoxTextInput(bool open);
  // Whether typed characters come as text events rather than with their keys.
  bool textComesAsText();
  // A key the input method is using while it composes.
  bool imeKeyTaken(unsigned virtualKey);
  void answerRecording(const KLUFrame* frame, const PaneSpot* pane);
  void pumpMicrophone();
  // Without a sound output the previews still end in their own time.
  void pumpSilentPreviews();
  // Undo or redo sent to a sound pane as its key; false for another pane.
  bool soundPaneUndo(const std::string& id, const PaneSpot& pane);
  // A WAV or Ogg file the person picks goes into the pane's sound bank.
  void importSound(int paneId);
  struct PendingMenu {
    std::vector<MenuRow> rows;
    std::vector<std::string> labels;
    float x = 0, y = 0;
    KLUView* owner = nullptr;
    bool chrome = false;
  };
  struct Capture {
    bool active = false;
    int32_t id = 0;
    int kind = kRecordMouse;
    float x = 0, y = 0;        // last position, points
    float startX = 0, startY = 0;
    bool onCaption = false;
  };

  struct FrameSource {
    const KLUFrame* frame;
    int x, y;  // pixels
    unsigned owner;
    KLUView* source = nullptr;  // the view that drew it
    ViewImages* images = nullptr;  // its pictures, for a frame the pane painter placed
    bool painted = false;          // placed by the pane painter, which draws it
  };
  void layoutToWindow();
  std::vector<FrameSource> gatherFrames();
  void noteGameDamage(const std::vector<FrameSource>& sources, int width, int height);
  // The caption bar and the edit box, drawn over the content.
  const KLUFrame* overlayFrame();
  // The New Asset sheet's frame over the whole window, and its requests answered (sheets/window_sheets.cpp).
  void addNewAssetFrames(double time, std::vector<FrameSource>& sources);
  void layoutNewAssetSheet(float width, float height);
  // The event for the New Asset sheet; false when it is not open.
  bool newAssetEvent(const KLUEvent& e);
  void answerNewAssetRequest(const KLUFrame* frame);
  // The project sheet's frame with its requests answered, its demo's picture and its
  // input (sheets/window_project_sheet.cpp).
  void addProjectSheetFrame(double time, std::vector<FrameSource>& sources);
  void noteProjectSheetGame(const std::vector<FrameSource>& sources, int width, int height);
  void drawWithGame(CpuRenderer& renderer, const FrameSource& source, ViewImages* images);
  bool projectSheetEvent(const KLUEvent& e);
  void importFontForNewAsset();
  void paint(CpuRenderer& renderer, const std::vector<FrameSource>& sources, int width, int height,
             FramePictures& pictures);
  KLUEvent pointerEvent(int type, float x, float y, int kind, int id) const;
  unsigned currentModifiers(unsigned reported) const;
  // The keys held now, for pointer events and text.
  unsigned currentModifiers() const { return currentModifiers(heldModifiers()); }
  bool captionPointer(PointerMessage message, float x, float y);
  void deliverText(const std::string& utf8);
  bool accessibilityActivation(const KLUEvent& e);
  KLUView* keyTarget();
  // Hands the chosen row (index + 1, 0 for none) of a menu to the view that asked.
  void deliverMenuAnswer(uint32_t id, const PendingMenu& menu, int answer);
  // Pointer and keys while the drawn popup is open; true when the popup took them.
  bool drawnMenuPointer(PointerMessage message, float x, float y);
  bool drawnMenuKey(int keyCode);
  // A press while the edit box is open: on its field it places the caret (true),
  // elsewhere it commits the box first and goes on (false).
  bool editBoxPointer(PointerMessage message, float x, float y);
  // Wheel notches while a drawn menu is open scroll it; false without one.
  bool drawnMenuWheel(float notches);
  void copyCanvasToClipboard();
  void pasteClipboardImage();
  // Notes the pixel clipboard's PNG as the one the system clipboard holds now.
  void notePixelClipboard();
  void importPicture(int paneId);
  void importFontIntoView(int paneId);
  // The Open dialog for a project file; the picked one opens through the library.
  void openPickedProject();
  bool pickFontFile(FileBytes* out);
  void refuseFont(const std::string& fileName);
  // The pane of that id, else the focused pane; false without either.
  bool targetPane(int paneId, PaneSpot* out);
  void makeLiveHost();
  void applyAiSetting();
  // The consent sheet and the assistant pane (services/window_assistant.cpp).
  void installAssistant();
  McpConsent aiConsent(McpLiveSession& session);
  void showConsentSheet(const std::string& client);
  void layoutConsentSheet(float width, float height);
  void addConsentFrame(double time, std::vector<FrameSource>& sources);
  bool consentEvent(const KLUEvent& e);
  void takeConsentAnswer();
  void closeConsentSheet();
  std::string allowedAppsText();
  void forgetAllowedApp(const std::string& client);
  std::vector<KLUAssistantApp> assistantApps();
  KLUMcp* assistantContext(uint32_t app);
  void feedAssistant();
  void takeAssistantActions();
  void carryOutAssistantAction(const std::string& action);
  // The open project as the live host sees it; null without a project session.
  McpLiveProject* liveProject();
  // Tells the live host the open project goes away.
  void forgetLiveProject();
  void answerShellRequest(const KLUFrame* frame, const PaneSpot* pane);
  void copyText(const std::string& text);
  void beep();
  void message(const std::string& caption, const std::string& text, bool warning);
  // A warning titled "Kelto" with buttons, the first the default; the index chosen, -1 when none.
  int ask(const std::string& text, const std::vector<std::string>& buttons);
  // A system dialog waits for the person on a thread of its own while the
  // window keeps drawing; input to the window meanwhile is the dialog's,
  // other events wait for the answer (sheets/dialogs_aside.cpp). With `stopOnClose`,
  // a request to close the window (the desktop's SIGTERM too) sets it, so the
  // dialog ends, and the close follows once it has.
  void runAside(const std::function<void()>& dialog, std::atomic<bool>* stopOnClose = nullptr);
  // Whether the window may put up a system box a person must answer: never
  // in a hidden window (tests, captures) or a mode that reports by lines.
  bool asksThePerson() const;
  // The desktop's file and colour dialogs of `s`, each asked aside.
  void askAside(WindowSystem& s);
  // The reason a project did not open is shown in the window, or else written to standard error.
  bool openProject(const std::string& path, std::string* error, bool tellInWindow);
  void adoptSession(std::unique_ptr<ProjectSession> session);
  void makeHomeLibrary();
  // Hands the home the catalogue covers made so far on their own thread.
  void takeCatalogueCovers();
  // A first run opens a project from the blank starter; false when it cannot be made.
  bool startFirstRun(std::string* error);
  void installProjectCallbacks();
  void readSystemTouch();
  // The touch keyboard and the window's side of it (window_touch_keyboard.cpp).
  class KeyboardHost;
  void makeTouchKeyboard();
  // Where the focused view's origin lies in the client area, in points.
  void focusOrigin(float* x, float* y);
  HitArea hitTest(int x, int y) const;
  void runPostedFunctions();
  void takeSettingsAndAge();
  std::unique_ptr<AppWindow> makeChildWindow(int viewKind);
  // The Settings window's sheet events: close, commands, addresses, the section to remember.
  void takeSettingsEvents();
  void runSettingsCommand(const std::string& id);
  void makeUpdater();
  // The dialog's frame over the window's others, and the input it takes (sheets/window_dialogs.cpp).
  void addDialogFrame(double time, std::vector<FrameSource>& sources);
  bool dialogEvent(const KLUEvent& e);
  bool dialogPointer(PointerMessage message, float x, float y, const PointerRecord& pointer);
  bool dialogKey(bool down, unsigned virtualKey, int character, unsigned modifiers);
  // The answered dialog goes, and the updater hears the answer.
  void takeDialogAnswer();
  // A dialog over a child window that closed moves over this one.
  void keepDialogShown();
  void dropDialog();
  void makeAccountShell();
  // A signal of the sign-in sheet, acted on once the frame that posted it is drawn.
  void takeSignInSignal();
  void addAccountSheetFrames(double time, std::vector<FrameSource>& sources);
  bool accountSheetEvent(const KLUEvent& e);
  void runPublishWord();
  void captureCover();

  WindowOptions options_;
  PrefsStore prefs_;  // outlives the project, whose layouts it keeps
  InstanceChannel* channel_ = nullptr;
  ChannelServer* qa_ = nullptr;
  ChannelServer::Handler qaAnswer_;
  int qaDeferrals_ = 0;  // times in a row a QA request waited behind input
  bool focusOverride_ = false;
  bool modifierOverride_ = false;
  unsigned overrideModifiers_ = 0;
  SdlWindow window_;
  KLUView* view_ = nullptr;  // owned, unless it is the home library's home view
  std::unique_ptr<HomeLibrary> home_;
  std::unique_ptr<WindowProject> project_;
  std::unique_ptr<ExportController> exportController_;
  // The sheet's frame this drawing, and its pending action run after it.
  const KLUFrame* exportFrame(double time);
  bool exportEvent(const KLUEvent& e);
  // The open project's sound, while it shows and the audio option is on.
  AudioDevice audio_;
  // Where the silent previews' clock stands, and whether one played at the last pump.
  double silentPreviewAt_ = 0;
  bool silentPreviewPlayed_ = false;
  // The running game's pads, opened on the first frame that runs a game.
  SdlGamepads sdlPads_;
  Gamepads pads_;
  bool padsOpened_ = false;
  ViewFieldClient field_;
  std::unique_ptr<TextInputModule> textInput_;
  std::unique_ptr<AccessModule> access_;
  bool windowFocused_ = false;
  MicRecorder mic_;
  bool homeShowing_ = true;
  bool projectRefused_ = false;
  std::unique_ptr<TextSystem> text_;
  KLUPlatform platform_{};
  CpuRenderer renderer_;
  FrameProfiler* profiler_ = nullptr;
  FrameDamage damage_;
  FramePictures pictures_;  // for renderer_
  std::unique_ptr<PanePainter> painter_;
  // A frame of what changed is drawn at the next turn: an event was handled,
  // or the views were framed outside a drawing (an answered input, an offscreen capture).
  bool frameWanted_ = false;
  std::vector<uint8_t> upload_;
  uint64_t lastWritten_ = 0;
  Look look_;
  SettingsFile settings_;
  bool settingsLoaded_ = false;
  AgeFile age_;
  // The desktop's word that its look changed, taken in on the window thread.
  std::atomic<bool> lookChanged_{false};
  AppearanceWatcher appearance_;
  bool dark_ = false;
  float scale_ = 1;
  bool damaged_ = true;  // the whole window is drawn again
  bool drawing_ = false;
  bool dialogAside_ = false;  // a system dialog waits for the person
  double startSeconds_ = 0;
  uint64_t framesDrawn_ = 0;
  TitleBar titleBar_;
  OwnLayer overlay_;
  bool ownCaption_ = false;

  // Pointer, touch and keys.
  Capture capture_;
  Gesture gesture_;
  std::vector<int32_t> ignoredPointers_;
  TouchState touch_;
  bool hoverTracking_ = false;
  float hoverX_ = -1, hoverY_ = -1;  // the pointer's last place, points
  bool captionPress_ = false;
  bool longPressArmed_ = false;
  double lastClickTime_ = -1;
  float lastClickX_ = 0, lastClickY_ = 0;
  int32_t clickCount_ = 0;
  int32_t typedDigit_ = 0;  // the digit-row place of the key whose text is still to come
  bool shortcutText_ = false;  // the key just pressed was a Ctrl chord: X sends its character as text too

  // Edit box, menus, requests and deferred work.
  std::unique_ptr<InlineEditBox> editBox_;
  // A field was asked to edit; its box opens with the next frame.
  bool editAsked_ = false;
  uint32_t editRequest_ = 0;
  KLUView* editOwner_ = nullptr;
  bool editForChrome_ = false;
  // The box takes the keys but draws nothing: its view shows the text itself (the sign-in code's boxes).
  bool editBoxUnseen_ = false;
  uint32_t menuRequest_ = 0;
  PendingMenu menu_;
  std::unique_ptr<DrawnMenu> drawnMenu_;
  uint32_t drawnMenuId_ = 0;
  PendingMenu drawnMenuRequest_;
  // By view id, never reused: a new view at a freed view's address numbers
  // its requests from 1 again. The chrome's are under 0.
  std::map<unsigned, AnsweredRequests> answered_;
  std::vector<QueuedCommand> queued_;
  bool deferredPosted_ = false;
  bool screenshotToFile_ = false;
  bool screenshotToClipboard_ = false;
  uint32_t clipboardSequence_ = 0;
  uint64_t clipboardImageHash_ = 0;
  int pictureImportPane_ = 0;
  int fontImportPane_ = 0;
  // The code view's pending question for the colour chooser.
  struct ColourQuestion {
    int pane = 0;
    int request = 0;
    uint32_t start = 0xFFFFFF;
  } colourQuestion_;
  void askColour();
  bool openDialogAsked_ = false;  // Ctrl+O on the home view
  int spriteExportPane_ = 0;
  bool spriteExportToFile_ = false;
  int soundImportPane_ = 0;
  // The New Asset sheet and its view (owned through the sheet).
  std::unique_ptr<NewAssetSheet> newAssetSheet_;
  KLUView* newAssetView_ = nullptr;
  bool newAssetFontImport_ = false;
  // The project sheet and its view (owned through the sheet); the serial of its game picture last drawn.
  std::unique_ptr<ProjectSheet> projectSheet_;
  KLUView* projectSheetView_ = nullptr;
  uint32_t sheetPictureSerial_ = 0;
  // A place in a script a pane asked to show, opened by the deferred pass.
  struct SourcePlace {
    std::string module;
    int line = 0, column = 0;
    bool pending = false;
  };
  SourcePlace pendingSource_;
  std::vector<std::string> droppedPaths_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;

  std::unique_ptr<WindowUpdates> updates_;
  // The dialog the main window owns, the window it shows over, and where the next one goes.
  KLUView* dialogSheet_ = nullptr;
  updates::DialogDone dialogDone_;
  AppWindow* dialogWindow_ = nullptr;
  bool dialogsOverSettings_ = false;
  // The sheet drawn over this window (the main window's own, or one it lends a child), and its owner.
  KLUView* overSheet_ = nullptr;
  AppWindow* dialogOwner_ = nullptr;
  std::unique_ptr<AccountShell> account_;
  KLUView* accountSheet_ = nullptr;
  std::string signInSignal_;
  KLUView* publishSheet_ = nullptr;
  // The sign-in sheet was opened by the Publish sheet over the project.
  bool signInForPublish_ = false;
  std::string publishWord_, publishData_;
  bool coverCapturePending_ = false, screenshotRequested_ = false;
  unsigned lastScreenshot_ = 0;

  std::unique_ptr<McpLiveHost> liveHost_;
  KLUView* consentView_ = nullptr;
  std::string consentClient_;
  std::set<std::string> allowedClients_;  // the allowed apps of the preferences, once read
  bool allowedRead_ = false;
  bool assistantDirty_ = false;     // what the assistant pane shows may have changed
  std::set<uint32_t> surfacedApps_;  // apps whose first work brought the pane forward
  std::set<std::pair<uint32_t, unsigned>> surfacedProposals_;
  std::unique_ptr<PackDownloads> packDownloads_;
  std::unique_ptr<McpSessionProject> liveProject_;

  // Child windows.
  std::unique_ptr<AppWindow> settingsWindow_;
  std::unique_ptr<AppWindow> helpWindow_;
  std::unique_ptr<GameRenderer> gameRenderer_;
  uint32_t shownPictureSerial_ = 0;
  std::unique_ptr<GameWindow> gameWindow_;
  bool childClosed_ = false;
  std::unique_ptr<ShellHost> keyboardHost_;
  std::unique_ptr<TouchKeyboard> touchKeyboard_;
};

}  // namespace klshell
