#include "shells/desktop/window/app_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "shells/cpu_render/game_renderer.h"
#include "shells/desktop/access/access_module.h"
#include "shells/cpu_render/screenshot_requests.h"
#include "shells/desktop/window/game_window.h"
#include "shells/desktop/window/pane_painter.h"
#include "shells/desktop/base/environment.h"
#include "shells/desktop/base/paths.h"
#include "shells/desktop/base/resources.h"
#include "shells/desktop/session/cut_short_writes.h"
#include "shells/desktop/session/session_keeping.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/base/language.h"
#include "shells/desktop/library/library_marks.h"
#include "shells/desktop/base/machine_facts.h"
#include "shells/desktop/mcp/mcp_session_project.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/library/recent_projects.h"
#include "shells/desktop/base/scale.h"
#include "shells/desktop/base/shell_clock.h"
#include "shells/desktop/base/shell_json.h"
#include "shells/desktop/base/help_docs.h"
#include "shells/desktop/window/window_session.h"
#include "shells/platform/devices/capture_sdl.h"
#include "shells/platform/files/file_posix.h"
#include "shells/platform/services/font_lookup.h"
#include "shells/platform/dialogs/message_box_zenity.h"
#include "shells/platform/processes/process_facts.h"
#include "shells/platform/devices/text_input_sdl.h"
#include "shells/platform/devices/window_capture_x11.h"
#include "ui/c_interface/klu_app.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/home/klu_home.h"
#include "ui/c_interface/home/klu_home_view.h"
#include "ui/c_interface/game/klu_soundbank.h"
#include "ui/c_interface/klu_views.h"

namespace klshell {
namespace {

// The frame's phases are timed on the real clock, whatever the view clock is pinned to.
double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The chrome's notice of a project whose settings.keltoproj is no JSON object.
constexpr int kSettingsUnreadNotice = 5;

// Whether the project's settings, when it has a settings file, are read from it.
bool settingsReadable(KLUGame* game) {
  int length = 0;
  const uint8_t* bytes = klu_game_file(game, "settings.keltoproj", &length);
  JsonValue settings;
  return !bytes || (parseJson(reinterpret_cast<const char*>(bytes), size_t(length), settings) &&
                    settings.type == JsonValue::kObject);
}

}  // namespace

float automaticScale(float dpi) {
  // X servers report the DPI from the screen's physical size, which is seldom
  // exact: the scale is taken in the quarter steps desktops offer.
  float steps = std::round(dpi / 96.0f * 4) / 4;
  return std::clamp(steps, 1.0f, 4.0f);
}

AppWindow::AppWindow(const WindowOptions& options)
    : options_(options), prefs_(options.prefsFolder), painter_(std::make_unique<PanePainter>(&renderer_, nullptr)) {}

AppWindow::~AppWindow() { close(); }

void AppWindow::takeSettingsAndAge() {
  // The app settings (the appearance and the language among them) and the
  // age signals' state come before the first layout. A child window shares
  // the process's settings, which its main window read.
  if (options_.viewKind != 0) return;
  const std::string folder = PrefsStore(options_.prefsFolder).folder();
  settings_.path = settingsJsonPath(folder);
  settingsLoaded_ = settings_.load();
  const char* choice = klu_settings_get("kelto.language");
  if (choice != nullptr && *choice != '\0' && std::strcmp(choice, "system") != 0) klu_set_language(choice);
  refreshUiLocale();
  if (!options_.mainWindow) return;
  age_.path = ageTxtPath(folder);
  age_.load(userRegion(processEnvironment()));
}

bool AppWindow::create(std::string* error) {
  // A mode that reports by lines answers every dialog as cancelled.
  if (options_.reportsByLines) {
    system.pickOpenFile = nullptr;
    system.pickOpenFiles = nullptr;
    system.pickSavePath = nullptr;
    system.pickColour = nullptr;
  }
  askAside(system);
  noteMachineMemory();
  klu_set_color_picker_available(system.pickColour ? 1 : 0);
  takeSettingsAndAge();
  WindowSetup setup;
  setup.title = options_.viewKind == kViewHelp || options_.viewKind == kViewSettings ? captionTitle() : "Kelto";
  setup.x = options_.x;
  setup.y = options_.y;
  setup.show = false;  // shown once it has the size of its scale
  setup.activate = options_.activate;
  setup.readPen = true;
  scale_ = options_.scale > 0 ? options_.scale : 1;
  setup.width = toPixels(float(options_.width), scale_);
  setup.height = toPixels(float(options_.height), scale_);
  // Input methods hand over whole compositions, asked for before the video starts.
  askForWholeCompositions();
  // The system's fonts are looked up while the window opens: neither waits for the other.
  auto text = std::make_unique<TextSystem>();
  std::thread fonts([&text] {
    if (!text->init(makeSystemFontLookup())) text.reset();
  });
  const bool opened = window_.open(setup, error);
  fonts.join();
  if (!opened) return false;
  if (!(options_.scale > 0)) {
    scale_ = automaticScale(window_.displayDpi());
    window_.resize(toPixels(float(options_.width), scale_), toPixels(float(options_.height), scale_));
  }
  startSeconds_ = nowSeconds();
  keepMinimumSize();
  // Text is shaped with the system's fonts; without any the fixed measure lays out.
  text_ = std::move(text);
  renderer_.setTextSystem(text_.get());
  damage_.setTextSystem(text_.get());
  if (text_) {
    klu::TextMeasure hook = text_->measureHook();
    platform_ = {hook.user, hook.measure};
  }
  touch_.requested = options_.touch;
  readSystemTouch();
  touch_.touchMode = wantedTouchMode(touch_);
  if (text_) text_->setTouch(touch_.touchMode);
  // The main window shows the home; a child window shows the view it was made for.
  const int kind = options_.mainWindow && options_.viewKind == 0 ? 50 : options_.viewKind;
  // The home library owns the home's views; another window owns its own.
  if (kind == 50) makeHomeLibrary();
  KLUView* own = home_ ? home_->homeView : klu_view_create(kind, &platform_);
  if (own == nullptr) {
    if (error) *error = "the window's view could not be made";
    home_.reset();
    window_.close();
    return false;
  }
  view_ = own;
  if (home_) {
    home_->setLook(dark_, touch_.touchMode);
  } else {
    klu_view_set_touch(view_, touch_.touchMode ? 1 : 0);
  }
  ownCaption_ = options_.mainWindow || options_.viewKind != 0;
  if (ownCaption_) {
    window_.setOwnCaption([this](int x, int y) { return hitTest(x, y); });
  }
  if (options_.show) window_.show();
  if (options_.mainWindow) window_.startTimer(kTimerTick, kTickMs, true);
  applyLook();
  appearance_.start([this] {
    lookChanged_ = true;
    SdlWindow::wake();
  });
  makeTouchKeyboard();
  layoutToWindow();
  makeTextInput();
  if (options_.mainWindow) makeAccessibility();
  // The sound bank offers recording only with a microphone.
  if (options_.mainWindow) klu_recorder_set_available(microphonePresent() ? 1 : 0);
  makeLiveHost();
  makeUpdater();
  makeAccountShell();
  // The window is not shown yet: a project that does not open is told on standard error.
  if (options_.mainWindow && !options_.projectPath.empty() && !openProject(options_.projectPath, error, false)) {
    projectRefused_ = true;
    close();
    return false;
  }
  if (options_.mainWindow && options_.projectPath.empty() && !startFirstRun(error)) {
    projectRefused_ = true;
    close();
    return false;
  }
  // Only a window a person uses fetches the pack catalogue, once its first frame is drawn.
  if (options_.mainWindow && options_.show && options_.activate && !options_.qaChannel &&
      !postFunction([this] { startPackDownloads(); }))
    startPackDownloads();
  return true;
}

bool AppWindow::startFirstRun(std::string* error) {
  // A first run goes straight into a small project to play with, unless the home was asked for.
  if (!home_ || options_.home || !home_->isFirstRun()) return true;
  home_->markFirstRunDone();
  std::string why;
  std::unique_ptr<ProjectSession> session = home_->startFromCatalogue(0, "StarterBlank", "", &why);
  if (!session) {
    if (error) *error = why.empty() ? "The first project could not be made from its starter." : why;
    return false;
  }
  adoptSession(std::move(session));
  if (!home_->hintSeen() && project_ && project_->workspace()) klu_chrome_show_hint(project_->workspace(), 1);
  return true;
}

void AppWindow::keepMinimumSize() {
  // Room for the workspace's panes; a window opened smaller than that keeps its own size as the floor.
  const float width = std::min(float(kMinimumWidth), float(options_.width));
  const float height = std::min(float(kMinimumHeight), float(options_.height));
  window_.setMinimumSize(toPixels(width, scale_), toPixels(height, scale_));
}

bool AppWindow::openProject(const std::string& path, std::string* error) {
  return openProject(path, error, hasHandle());
}

bool AppWindow::openProject(const std::string& path, std::string* error, bool tellInWindow) {
  std::string why;
  std::unique_ptr<ProjectSession> session = ProjectSession::openPlace(path, &prefs_, &platform_, &why);
  if (!session) {
    if (why.empty()) why = "That project could not be opened.";
    if (error) *error = why;
    if (tellInWindow) {
      message("Kelto", why, true);
    } else {
      std::fprintf(stderr, "%s\n", why.c_str());
    }
    return false;
  }
  addRecent(&prefs_, normalPath(path));
  adoptSession(std::move(session));
  return true;
}

void AppWindow::makeHomeLibrary() {
  const EnvLookup env = processEnvironment();
  // --library names the projects folder; without it the person's own.
  const std::string library = options_.libraryFolder.empty() ? libraryFolder(env) : normalPath(options_.libraryFolder);
  home_ = std::make_unique<HomeLibrary>(library, &prefs_, platform_, resourcesFolder(), unsavedFolder());
  // What a write cut short left in the unsaved store (Kelto killed while saving) is settled at the start.
  settleCutShortWrites(unsavedFolder(), false);
  HomeLibrary& h = *home_;
  h.currentProject = [this] { return project_ ? project_->projectSession() : nullptr; };
  h.confirmClose = [this] { return !project_ || project_->mayClose(false); };
  h.showProject = [this](std::unique_ptr<ProjectSession> session) { adoptSession(std::move(session)); };
  h.backToProject = [this] { showProject(); };
  h.closeToHome = [this] { closeProject(); };
  h.pickProject = [this](std::string& path) {
    return system.pickOpenFile && system.pickOpenFile("Open a Kelto project", "Kelto projects", "*.kelto", &path);
  };
  h.tell = [this](const std::string& text) { message("Kelto", text, false); };
  h.recycle = [this](const std::string& path, std::string* error) {
    if (recycleHook) return recycleHook(path);
    return system.trash && system.trash(path, error);
  };
  h.redraw = [this] { damaged_ = true; };
  h.revealProject = [this](const std::string& path) { revealPath(path, true); };
  // News of a release is offered once, and only to a person who used an earlier one.
  klu_home_check_whats_new(h.isReturningUser(false) ? 1 : 0);
  // The news names its help pages by their titles: the help is read before the home first draws it.
  if (klu_home_has_whats_new()) loadHelpOnce();
  // The catalogues' covers are made on a thread of their own and shown as they come.
  h.coversArrived = [this] { return postFunction([this] { takeCatalogueCovers(); }); };
  h.loadCatalogues(true);
  h.refresh();
}

void AppWindow::takeCatalogueCovers() {
  if (home_ && home_->takeCovers()) refresh();
}

void AppWindow::openSaveSheet(int mode) {
  if (!home_ || !project_) return;
  if (homeShowing()) showProject();
  closeEditBox(kEditCancel);
  home_->openSaveSheet(mode == 1);
  layoutToWindow();
}

std::string AppWindow::unsavedFolder() const {
  // Beside the preferences, wherever they are: the person's own config folder unless told otherwise.
  return prefs_.folder().empty() ? std::string() : prefs_.folder() + "/Unsaved";
}

void AppWindow::adoptSession(std::unique_ptr<ProjectSession> session) {
  KeepingHooks hooks;
  hooks.addRecent = [this](const std::string& place) { addRecent(&prefs_, place); };
  hooks.refreshLibrary = [this] {
    if (home_) home_->refresh();
  };
  if (home_) hooks.openSaveSheet = [this](int mode) { openSaveSheet(mode); };
  hooks.message = [this](NoteKind kind, const std::string& text) { message("Kelto", text, kind == NoteKind::warning); };
  hooks.beep = [this] { beep(); };
  hooks.redraw = [this] { damaged_ = true; };
  hooks.updateTitle = [this] { updateTitle(); };
  // The chrome's card tells what the conversion made, with its Show in File Manager.
  hooks.noteConversion = [this](int kind, const std::string& made, const std::string& from) {
    if (project_ && project_->workspace()) klu_chrome_note_conversion(project_->workspace(), kind, made.c_str(), from.c_str());
    damaged_ = true;
  };
  hooks.pickSavePath = [this](const std::string& suggested) {
    std::string chosen;
    if (system.pickSavePath && system.pickSavePath("Save", suggested, "*.kelto", &chosen)) return chosen;
    return std::string();
  };
  hooks.askToDiscard = [this](const QuitPrompt& prompt) -> int {
    if (quitPromptHook) return quitPromptHook(prompt.discard.find("Quit") != std::string::npos) ? kQuitDiscard : kQuitCancel;
    const std::string text = prompt.reason.empty() ? prompt.instruction : prompt.instruction + "\n\n" + prompt.reason;
    const int answer = ask(text, {prompt.cancel, prompt.saveAs, prompt.discard});
    return answer == 1 ? kQuitSaveAs : answer == 2 ? kQuitDiscard : kQuitCancel;
  };
  hooks.ask = [this](const std::string& text, const std::vector<std::string>& buttons) { return ask(text, buttons); };
  const std::string unsaved = unsavedFolder();
  adoptProject(std::make_unique<SessionProject>(std::move(session), unsaved, std::move(hooks)));
}

void AppWindow::readSystemTouch() {
  // Linux desktops report no tablet posture; a touch screen shows itself by its first touch.
  touch_.slateMode = false;
}

void AppWindow::applyLook() {
  LookOverrides overrides = options_.look;
  overrides.theme = options_.theme;
  look_ = mergeLook(readSystemLook(), overrides);
  bool useAccent = overrides.systemAccent || overrides.accent != 0;
  dark_ = klu_settings_wants_dark(applyLookToCore(look_, useAccent) ? 1 : 0) != 0;
  if (home_) {
    home_->setLook(dark_, touch_.touchMode);
  } else if (view_) {
    klu_view_set_system_dark(view_, dark_ ? 1 : 0);
  }
  if (project_ && project_->workspace()) klu_chrome_set_system_dark(project_->workspace(), dark_ ? 1 : 0);
  if (newAssetView_) klu_view_set_system_dark(newAssetView_, dark_ ? 1 : 0);
  if (projectSheetView_) klu_view_set_system_dark(projectSheetView_, dark_ ? 1 : 0);
  if (publishSheet_) klu_view_set_system_dark(publishSheet_, dark_ ? 1 : 0);
  if (consentView_) klu_view_set_system_dark(consentView_, dark_ ? 1 : 0);
  damaged_ = true;
}

const char* AppWindow::showing() const {
  if (project_ && !homeShowing_) return "app";
  return options_.mainWindow ? "home" : "kit";
}

unsigned AppWindow::paneCount() const {
  return project_ && !homeShowing_ ? unsigned(std::max(project_->paneCount(), 0)) : 0;
}

void AppWindow::layoutToWindow() {
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const float width = toPoints(w, scale_);
  // The content ends above a docked touch keyboard.
  const float height =
      keyboardLayoutHeight(toPoints(h, scale_), touchKeyboard_ ? touchKeyboard_->coveredHeightPoints() : 0);
  titleBar_.width = width;
  titleBar_.maximized = window_.isMaximized() ? 1 : 0;
  const float top = ownCaption_ && homeShowing() ? titleBar_.height : 0;
  if (view_) klu_view_resize(view_, width, height - top);
  if (accountSheet_) klu_view_resize(accountSheet_, width, height - top);
  // The save sheet lies over the whole project, from the window's top.
  if (home_) klu_view_resize(home_->sheetView, width, height);
  if (project_ && project_->workspace()) klu_chrome_resize(project_->workspace(), width, height);
  if (exportController_) klu_view_resize(exportController_->view, width, height);
  layoutNewAssetSheet(width, height);
  // The project sheet covers the window and draws its card and backdrop itself.
  if (projectSheetView_) klu_view_resize(projectSheetView_, width, height);
  if (publishSheet_) klu_view_resize(publishSheet_, width, height);
  layoutConsentSheet(width, height);
  damaged_ = true;
}

void AppWindow::layout() { layoutToWindow(); }

void AppWindow::followDisplayDpi(float dpi) {
  if (options_.scale > 0) return;  // a scale the person chose stays
  const float next = automaticScale(dpi);
  if (next == scale_) return;
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  const float before = scale_;
  scale_ = next;
  window_.resize(int(float(w) * next / before + 0.5f), int(float(h) * next / before + 0.5f));
  keepMinimumSize();
  layoutToWindow();
}

void AppWindow::setView(KLUView* view) {
  closeEditBox(kEditCancel);
  if (view_ != nullptr) answered_.erase(klu_view_id(view_));
  if (home_) {
    view_ = nullptr;
    home_.reset();  // with the home's views
  } else if (view_ != nullptr) {
    klu_view_destroy(view_);
  }
  view_ = view;
  if (view_) {
    klu_view_set_system_dark(view_, dark_ ? 1 : 0);
    klu_view_set_touch(view_, touch_.touchMode ? 1 : 0);
  }
  layoutToWindow();
}

void AppWindow::installProjectCallbacks() {
  ProjectCallbacks c;
  c.onCommand = [this](const std::string& id, int paneId) {
    queueCommand(id, paneId, project_ ? project_->commandArgument() : std::string());
  };
  c.onWindowButton = [this](int kind) {
    if (!hasHandle()) return;
    if (kind == 6) window_.minimize();
    if (kind == 7) window_.isMaximized() ? window_.restore() : window_.maximize();
    if (kind == 8) requestClose();
  };
  c.onFocusWindow = [this](int) {
    if (hasHandle() && !inlineEditOpen()) window_.raise();
  };
  c.onEditedChanged = [this] { damaged_ = true; };
  c.onFilesDeleted = [this](const std::vector<DeletedFile>& files) {
    if (!project_ || project_->isFolderProject()) return;
    std::function<bool(const std::string&)> recycle = recycleHook;
    if (!recycle) {
      recycle = [this](const std::string& path) { return system.trash && system.trash(path, nullptr); };
    }
    recycleDeletedFiles(files, recycle);
  };
  c.onOpenLink = [this](const std::string& url) {
    if (!(system.openLink && system.openLink(url))) beep();
  };
  c.onHint = [this](int stage, bool) {
    // Any hint but the newer-version notice is the first-run one: it is not shown again.
    if (home_ && stage != 2 && stage != kSettingsUnreadNotice) home_->markHintSeen();
    ProjectSession* session = project_ ? project_->projectSession() : nullptr;
    if (stage == 2 && session) markNewerNoticeSeen(&prefs_, session->projectId);
  };
  c.recycleFile = [this](const std::string& path) {
    if (recycleHook) return recycleHook(path);
    return system.trash && system.trash(path, nullptr);
  };
  project_->setCallbacks(c);
}

void AppWindow::adoptProject(std::unique_ptr<WindowProject> project) {
  if (!project) return;
  closeEditBox(kEditCancel);
  closeProjectSheet();
  closeNewAssetSheet();
  forgetLiveProject();
  // A take of the old project's bank, and the sound the device pulls from its game, end before its session goes.
  mic_.stop();
  audio_.stop();
  project_ = std::move(project);
  // The new workspace's layers may share the old one's ids and versions.
  painter_->forgetImages();
  // A sheet left open for another project never shows over this one.
  if (home_) home_->saveSheetOpen = false;
  answered_.clear();
  pendingSource_ = SourcePlace{};
  soundImportPane_ = 0;
  fontImportPane_ = 0;
  homeShowing_ = false;
  installProjectCallbacks();
  updateTitle();
  startAudio();
  if (KLUChrome* chrome = project_->workspace()) {
    klu_chrome_set_system_dark(chrome, dark_ ? 1 : 0);
    klu_chrome_set_touch(chrome, touch_.touchMode ? 1 : 0);
    // Help shows Check for Updates only where the updater works.
    if (updates_) updates_->attachChrome(chrome);
    // A project a newer Kelto made says so once; Got It records it as seen.
    ProjectSession* session = project_->projectSession();
    if (session && klu_game_needed_version(session->game) && !newerNoticeSeen(&prefs_, session->projectId))
      klu_chrome_show_notice(chrome, 2);
    else if (session && !settingsReadable(session->game))
      klu_chrome_show_notice(chrome, kSettingsUnreadNotice);
  }
  layoutToWindow();
  refresh();
}

void AppWindow::startAudio() {
  if (options_.audio && project_ && !homeShowing_) audio_.start(project_->game());
}

void AppWindow::feedPads() {
  KLUGame* game = project_ && !homeShowing_ ? project_->game() : nullptr;
  if (!game || klu_game_state(game) != 1) return;
  if (!padsOpened_) {
    padsOpened_ = true;
    if (sdlPads_.open()) {
      pads_.getState = SdlGamepads::readState;
      pads_.context = &sdlPads_;
    }
  }
  // Pads reach the game only while its window is the active one.
  pads_.feed(game, nowSeconds(), titleBar_.active != 0);
}

void AppWindow::closeProject() {
  if (!project_) return;
  closeEditBox(kEditCancel);
  closeProjectSheet();
  closeNewAssetSheet();
  closePublishSheet();
  if (signInForPublish_) {
    closeSignInSheet();
    signInForPublish_ = false;
  }
  audio_.stop();
  mic_.stop();
  project_->saveNow();
  forgetLiveProject();
  project_.reset();
  painter_->forgetImages();
  if (home_) home_->saveSheetOpen = false;
  answered_.clear();
  queued_.clear();
  pendingSource_ = SourcePlace{};
  soundImportPane_ = 0;
  fontImportPane_ = 0;
  homeShowing_ = true;
  updateTitle();
  if (home_) home_->refresh();
  layoutToWindow();
}

void AppWindow::showHome() {
  if (homeShowing()) {
    damaged_ = true;
    return;
  }
  closeEditBox(kEditCancel);
  closeProjectSheet();
  closeNewAssetSheet();
  audio_.stop();
  mic_.stop();
  project_->saveNow();
  homeShowing_ = true;
  updateTitle();
  if (home_) home_->refresh();
  layoutToWindow();
}

void AppWindow::showProject() {
  if (!project_ || !homeShowing_) return;
  closeEditBox(kEditCancel);
  homeShowing_ = false;
  updateTitle();
  startAudio();
  layoutToWindow();
}

void AppWindow::refresh() {
  if (project_) project_->pollEvents();
  frameWanted_ = true;
}

bool AppWindow::wantsFrame() {
  if (!hasHandle()) return false;
  if (damaged_ || frameWanted_) return true;
  if (overSheet_ && klu_view_needs_frame(overSheet_)) return true;
  if (consentView_ && klu_view_needs_frame(consentView_)) return true;
  if (exportController_ && klu_view_needs_frame(exportController_->view)) return true;
  if (gameWindow_ && gameWindow_->open() && gameWindow_->needsRedraw()) return true;
  for (AppWindow* child : {settingsWindow_.get(), helpWindow_.get()}) {
    if (child && child->wantsFrame()) return true;
  }
  // A screenshot the game asked for is taken after a frame.
  if (project_ && klu_game_screenshot_request(project_->game(), nullptr) != 0) return true;
  if (project_ && !homeShowing_) {
    if (project_->workspace() && klu_chrome_needs_frame(project_->workspace())) return true;
    if (project_->needsFrame(windowSeconds())) return true;
    PaneSpot pane;
    for (int i = 0; project_->paneAt(i, &pane); ++i) {
      if (pane.view && klu_view_needs_frame(pane.view)) return true;
    }
    if (newAssetView_ && klu_view_needs_frame(newAssetView_)) return true;
    if (projectSheetView_ && klu_view_needs_frame(projectSheetView_)) return true;
    if (publishSheet_ && klu_view_needs_frame(publishSheet_)) return true;
    if (accountSheet_ && klu_view_needs_frame(accountSheet_)) return true;
    if (coverCapturePending_) return true;
    return saveSheetShowing() && klu_view_needs_frame(home_->sheetView);
  }
  if (accountSheet_ && klu_view_needs_frame(accountSheet_)) return true;
  return view_ && klu_view_needs_frame(view_);
}

double AppWindow::viewTime() const { return nowSeconds() - startSeconds_; }

int AppWindow::msUntilWake() {
  if (!hasHandle() || !project_ || homeShowing_) return -1;
  const double wake = project_->nextWakeTime();
  if (wake <= 0) return -1;
  const double left = wake - viewTime();
  return left <= 0 ? 0 : int(std::ceil(left * 1000));
}

std::vector<AppWindow::FrameSource> AppWindow::gatherFrames() {
  // Each frame is taken once per drawing, and its requests read right after.
  const double time = windowSeconds();
  std::vector<FrameSource> sources;
  if (project_ && !homeShowing_) {
    PaintResult painted;
    auto answer = [](void* user, const PaneSpot* pane, const KLUFrame* frame) {
      auto* self = static_cast<AppWindow*>(user);
      self->answerViewRequests(pane ? pane->view : nullptr, frame, pane ? pane->x : 0, pane ? pane->y : 0, pane);
    };
    painter_->frames(*project_, time, scale_, &painted, answer, this, nullptr);
    for (const PaintedFrame& p : painter_->placed()) sources.push_back({p.frame, p.x, p.y, p.owner, p.view, p.images, true});
    addNewAssetFrames(time, sources);
    addProjectSheetFrame(time, sources);
    addAccountSheetFrames(time, sources);
    captureCover();
    const KLUFrame* sheet = saveSheetShowing() ? klu_view_frame(home_->sheetView, time) : nullptr;
    if (sheet) {
      sources.push_back({sheet, 0, 0, 94, home_->sheetView});
      answerViewRequests(home_->sheetView, sheet, 0, 0, nullptr);
    }
  } else if (const KLUFrame* frame = view_ ? klu_view_frame(view_, time) : nullptr) {
    const float top = ownCaption_ ? titleBar_.height : 0;
    sources.push_back({frame, 0, toPixels(top, scale_), 1, view_});
    answerViewRequests(view_, frame, 0, top, nullptr);
    // The sign-in sheet lies over the window's own view and takes its input.
    if (const KLUFrame* sheet = accountSheet_ ? klu_view_frame(accountSheet_, time) : nullptr) {
      sources.push_back({sheet, 0, toPixels(top, scale_), kSignInOwner, accountSheet_});
      answerViewRequests(accountSheet_, sheet, 0, top, nullptr);
    }
  }
  // A field that asked for no box in these frames takes no more of what was typed.
  if (editAsked_ && !editBox_) typedBeforeEdit.clear();
  editAsked_ = false;
  if (const KLUFrame* sheet = exportFrame(time)) sources.push_back({sheet, 0, 0, 95});
  addConsentFrame(time, sources);
  addDialogFrame(time, sources);
  if (const KLUFrame* overlay = overlayFrame()) sources.push_back({overlay, 0, 0, 100});
  return sources;
}

std::string AppWindow::windowTitle() const {
  if (options_.viewKind == kViewHelp || options_.viewKind == kViewSettings || !options_.mainWindow)
    return captionTitle();
  ProjectSession* session = project_ && !homeShowing_ ? project_->projectSession() : nullptr;
  if (!session) return "Kelto";
  // A folder's name may hold dots of its own; only a package's extension goes.
  std::string name = session->place.empty() ? session->name : lastPathComponent(session->place);
  if (!session->place.empty() && !isDirectory(session->place)) name = pathStem(session->place);
  return name + " \xE2\x80\x94 Kelto";
}

void AppWindow::updateTitle() {
  if (hasHandle()) window_.setTitle(windowTitle());
}

std::string AppWindow::captionTitle() const {
  if (options_.viewKind == kViewHelp) return klu_tr("Help");
  if (options_.viewKind == kViewSettings) return klu_tr("Settings");
  if (options_.viewKind == kViewTaskSheet) return "Software Update";
  if (home_) return "Kelto";
  return "Kelto \xE2\x80\x94 Kit Board";
}

const KLUFrame* AppWindow::overlayFrame() {
  klu::CommandBuffer& list = overlay_.begin();
  if (ownCaption_ && homeShowing()) titleBar_.draw(list, captionTitle().c_str(), dark_, false, 0);
  if (editBox_ && !editBoxUnseen_) editBox_->draw(list, dark_, 0, klu::TextMeasure{platform_.measureUser, platform_.measure});
  if (drawnMenu_) drawnMenu_->draw(list, dark_);
  return overlay_.finish(titleBar_.width, 1e6f);
}

void AppWindow::paint(CpuRenderer& renderer, const std::vector<FrameSource>& sources, int width, int height,
                      FramePictures& pictures) {
  const bool workspace = project_ && !homeShowing_;
  if (workspace) {
    if (project_ && project_->game() && !gameRenderer_) gameRenderer_ = std::make_unique<GameRenderer>();
    painter_->setGameRenderer(gameRenderer_.get());
    painter_->draw(renderer, scale_);
  } else {
    renderer.fill(0, 0, width, height, sources.empty() ? 0xFFu : sources[0].frame->background | 0xFFu);
  }
  for (const FrameSource& s : sources) {
    if (s.painted) continue;
    ViewImages* images = pictures.of(s.owner, s.source);
    // The project sheet's mechanic demo is drawn into its frame.
    if (s.source != nullptr && s.source == projectSheetView_ && s.frame->showsGame) {
      drawWithGame(renderer, s, images);
      continue;
    }
    renderer.drawList(s.frame, s.x, s.y, scale_, s.owner, images ? ViewImages::lookup : nullptr, images);
  }
}

void AppWindow::noteGameDamage(const std::vector<FrameSource>& sources, int width, int height) {
  KLUGame* game = project_ && !homeShowing_ ? project_->game() : nullptr;
  const KLUGamePicture* picture = game ? klu_game_picture(game) : nullptr;
  const uint32_t serial = picture ? picture->serial : 0;
  if (serial == shownPictureSerial_) return;
  shownPictureSerial_ = serial;
  for (const FrameSource& s : sources) {
    if (!s.frame->showsGame || !s.painted) continue;
    const float* g = s.frame->gameRect;
    const PixelRect32 p = toPixelRect(g[0], g[1], g[2], g[3], scale_);
    const PixelRect r{std::max(s.x + p.x, 0), std::max(s.y + p.y, 0), std::min(s.x + p.x + p.width, width),
                      std::min(s.y + p.y + p.height, height)};
    if (r.right > r.left && r.bottom > r.top) damage_.add(r);
  }
}

void AppWindow::renderFrame() {
  if (!hasHandle()) return;
  const double frameStart = monotonicSeconds();
  feedPads();
  pumpMicrophone();
  pumpSilentPreviews();
  // The game window goes when the game stops or the Preview takes the game back (Show Here).
  if (gameWindow_ && gameWindow_->open() && project_ && project_->game()) {
    KLUGame* game = project_->game();
    if (klu_game_state(game) == 0 || klu_game_window_open(game) == 0) gameWindow_->close();
  }
  // The windows beside this one are drawn on its turn.
  if (gameWindow_ && gameWindow_->open() && gameWindow_->needsRedraw()) gameWindow_->frame(windowSeconds());
  for (AppWindow* child : {settingsWindow_.get(), helpWindow_.get()}) {
    if (child && child->wantsFrame()) child->renderFrame();
  }
  takeSettingsEvents();
  if (settingsWindow_) settingsWindow_->takeSignInSignal();
  // The sign-in sheet over the project, opened to publish.
  if (signInForPublish_) takeSignInSignal();
  // Covers whose word to the window was lost are taken here, never before the first frame.
  if (framesDrawn_ > 0) takeCatalogueCovers();
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  renderer_.glyphCache().setScale(scale_);
  bool whole = damaged_ || renderer_.width() != w || renderer_.height() != h;
  if (!renderer_.keepTarget(w, h)) return;
  const bool projectShown = project_ && !homeShowing_;
  // The project's files hold what the editors show before the frame is drawn.
  if (projectShown) project_->flushEditors();
  const double drawStart = monotonicSeconds();
  const CpuRendererCounters countersBefore = renderer_.counters();
  drawing_ = true;
  uint64_t written = renderer_.counters().pixelsWritten;
  std::vector<FrameSource> sources = gatherFrames();
  // The pointer takes the shape the content under it asks for; the own caption keeps the arrow.
  int shape = 0;
  const bool overCaption = ownCaption_ && homeShowing() && hoverY_ < titleBar_.height;
  for (const FrameSource& s : sources) {
    const float fx = float(s.x) / scale_, fy = float(s.y) / scale_;
    if (s.owner < 90 && s.owner != kChromeOverlayOwner && s.frame->pointerShape != 0 && hoverX_ >= fx && hoverY_ >= fy &&
        hoverX_ < fx + s.frame->width && hoverY_ < fy + s.frame->height) {
      shape = s.frame->pointerShape;
    }
  }
  // The panes under a sheet's card show no shapes of their own; the project sheet gives its own.
  if (projectSheetView_)
    for (const FrameSource& s : sources)
      if (s.source == projectSheetView_) shape = s.frame->pointerShape;
  window_.setCursor(overCaption || drawnMenu_ || newAssetView_ || overSheet_ ? 0 : shape);
  // Only what changed is drawn again and handed to the window's texture.
  damage_.clear();
  if (whole) damage_.all(w, h);
  // A closed pane's place, or a view on top that another replaced, is drawn again.
  for (unsigned owner : painter_->takeDropped()) damage_.forget(owner);
  for (const FrameSource& s : sources) {
    bool replaced = false;
    // The painter gives each view an owner of its own, never reused.
    ViewImages* images = s.painted ? s.images : pictures_.of(s.owner, s.source, &replaced);
    // Another view's layers and pictures may share the last one's ids and versions.
    if (replaced) {
      renderer_.dropLayer(s.owner);
      damage_.add({s.x, s.y, s.x + int(std::lround(s.frame->width * scale_)),
                   s.y + int(std::lround(s.frame->height * scale_))});
    }
    damage_.note(s.frame, s.x, s.y, scale_, s.owner, w, h, s.source, images ? ViewImages::lookup : nullptr, images);
  }
  // A new game picture changes its place though no layer did.
  noteGameDamage(sources, w, h);
  noteProjectSheetGame(sources, w, h);
  damage_.coalesce();
  if (!damage_.empty()) redrawDamaged(renderer_, damage_, [&] { paint(renderer_, sources, w, h, pictures_); });
  drawing_ = false;
  const double presentStart = monotonicSeconds();
  if (!damage_.empty()) {
    for (const PixelRect& r : damage_.rects()) {
      int rw = r.right - r.left, rh = r.bottom - r.top;
      upload_.resize(size_t(rw) * size_t(rh) * 4);
      renderer_.copyBgra(r, upload_.data(), rw * 4);
      window_.updateRect(w, h, r.left, r.top, rw, rh, upload_.data(), rw * 4);
    }
    window_.presentTexture();
    ++framesDrawn_;
  }
  const double presentEnd = monotonicSeconds();
  lastWritten_ = renderer_.counters().pixelsWritten - written;
  damaged_ = frameWanted_ = false;
  // What the workspace's frames raised (commands, layout changes) is answered after the frame.
  if (projectShown && project_) project_->pollEvents();
  // The game's screenshots and its automatic cover are drawn by this window's game renderer.
  if (KLUGame* game = project_ && !homeShowing_ ? project_->game() : nullptr) {
    if (!gameRenderer_) gameRenderer_ = std::make_unique<GameRenderer>();
    int before = 0, after = 0;
    const uint8_t* cover = klu_game_file(game, "cover.png", &before);
    // An automatic cover is a change to the project, which the person may save.
    if (serveScreenshotRequest(gameRenderer_.get(), game) &&
        (klu_game_file(game, "cover.png", &after) != cover || after != before)) {
      project_->filesChangedByGame({"cover.png"});
    }
  }
  // What the person asked the home for is done after the frame, outside drawing.
  if (home_ && (homeShowing() || home_->saveSheetOpen)) SdlWindow::postMessage(kMessageDeferredWork, 0);
  // The New Asset sheet's events are taken after the frame, outside drawing.
  if (newAssetSheet_ || projectSheet_) SdlWindow::postMessage(kMessageDeferredWork, 0);
  // The candidate window follows the caret the frame drew.
  const double modulesStart = monotonicSeconds();
  followTextInput();
  if (access_) access_->afterFrame();
  if (touchKeyboard_) touchKeyboard_->afterFrame();
  if (profiler_) {
    const double end = monotonicSeconds();
    const PanePainter::Timings& t = painter_->timings();
    const CpuRendererCounters& c = renderer_.counters();
    FrameRecord record;
    record.sync = drawStart - frameStart;
    record.core = projectShown ? t.core : 0;
    record.shell = std::max(0.0, presentStart - drawStart - record.core);
    record.game = projectShown ? t.game : 0;
    record.present = presentEnd - presentStart;
    record.after = end - presentEnd;
    record.modules = end - modulesStart;
    record.frame = end - frameStart;
    if (projectShown) std::copy(t.coreByKind, t.coreByKind + kViewKindSlots, record.coreByKind);
    record.instances = uint32_t(c.instances - countersBefore.instances);
    record.conversions = uint32_t(c.conversions - countersBefore.conversions);
    profiler_->recordFrame(record, presentEnd);
  }
}

bool AppWindow::renderOffscreen(std::vector<uint32_t>* rgba, int* width, int* height) {
  // A capture shows the home as it ends up, every cover in it.
  if (home_ && home_->coversPending()) {
    home_->finishCovers();
    refresh();
  }
  int w = 0, h = 0;
  window_.pixelSize(&w, &h);
  CpuRenderer offscreen;
  offscreen.setTextSystem(text_.get());
  offscreen.glyphCache().setScale(scale_);
  if (!offscreen.beginTarget(w, h, 0xFFFFFFFFu)) return false;
  const bool wasDrawing = drawing_;
  drawing_ = true;
  std::vector<FrameSource> sources = gatherFrames();
  FramePictures pictures;
  paint(offscreen, sources, w, h, pictures);
  drawing_ = wasDrawing;
  *rgba = offscreen.pixels();
  *width = w;
  *height = h;
  // The views were framed for the capture: the screen takes a frame from them too, drawing what changed.
  frameWanted_ = true;
  return true;
}

bool AppWindow::captureFromDisplay(std::vector<uint8_t>* bgra, int* width, int* height, bool fromScreen) {
  return klshell::captureWindow(window_.x11Window(), bgra, width, height, fromScreen);
}

bool AppWindow::captureWindow(std::vector<uint32_t>* rgba, int* width, int* height) {
  return window_.capture(rgba, width, height);
}

void AppWindow::setFocusOverride(bool on) {
  focusOverride_ = on;
  if (view_) klu_view_set_focused(view_, on ? 1 : 0);
  followTextInput();
  damaged_ = true;
}

void AppWindow::setModifierOverride(bool on, unsigned modifiers) {
  modifierOverride_ = on;
  overrideModifiers_ = on ? modifiers : 0;
}

InstanceChannel::Handler AppWindow::instanceHandler() {
  InstanceChannel::Handler h;
  // A project open here is the one the person asked for; bring the window forward.
  h.isOpenHere = [this](const std::string& path) {
    if (project_ == nullptr || path.empty() || project_->place().empty()) return false;
    if (normalPath(project_->place()) != normalPath(path)) return false;
    showProject();
    if (options_.activate) window_.raise();
    return true;
  };
  h.openHere = [this](const std::string& path) {
    // The library brings an open project forward, or lets this one save or stay before it opens the other.
    if (!home_) return false;
    home_->open(path);
    if (options_.activate && project_ && normalPath(project_->place()) == normalPath(path)) window_.raise();
    return true;
  };
  return h;
}

void AppWindow::close() {
  // The covers' thread posts to this window: it ends first.
  if (home_) home_->stopCovers();
  dropDialog();
  overSheet_ = nullptr;
  closeEditBox(kEditCancel);
  appearance_.stop();
  gameWindow_.reset();
  helpWindow_.reset();
  settingsWindow_.reset();
  if (age_.path.size()) age_.save();
  audio_.stop();
  mic_.stop();
  // The host's connection threads end before the project they may be working in.
  forgetLiveProject();
  liveHost_.reset();
  // Its check and download threads end with it.
  updates_.reset();
  closeConsentSheet();
  closeProjectSheet();
  closeNewAssetSheet();
  closePublishSheet();
  project_.reset();
  if (accountSheet_) {
    klu_view_destroy(accountSheet_);
    accountSheet_ = nullptr;
  }
  account_.reset();
  // Input methods and screen readers lose the views before they go.
  if (textInput_) textInput_->shutdown();
  if (access_) access_->shutdown();
  field_.setView(nullptr);
  if (home_) {
    view_ = nullptr;
    home_.reset();  // with the home's views
  } else if (view_ != nullptr) {
    klu_view_destroy(view_);
    view_ = nullptr;
  }
  const bool wasOpen = window_.isOpen();
  window_.close();
  if (wasOpen && destroyedHook) destroyedHook();
}

}  // namespace klshell
