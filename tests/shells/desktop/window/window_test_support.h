// What the window tests share: a hidden window on SDL's offscreen driver,
// a probe view that records what reaches it and asks the window for menus
// and shell requests, and a project of a real game with probe panes.
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/window/app_window.h"
#include "shells/desktop/session/core_document_views.h"
#include "shells/desktop/session/file_imports.h"
#include "shells/desktop/window/window_project.h"
#include "support/picture/klu_image.h"
#include "support/picture/png_image.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/editors/klu_code_view.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/view/view.h"

namespace klshell::test {

// Records every event; a long press opens a two-row menu, a release posts
// the shell request set in `nextKind` / `nextText`, once per release. Given
// `picture`, it draws its picture 5 over its top left 100 x 100 points, a
// layer that stays the same when only the picture's pixels change.
class ProbeView : public klu::View {
 public:
  static constexpr uint32_t kPictureId = 5;
  std::vector<uint8_t> picture;  // RGBA bytes of 2 x 2 pixels
  int32_t pictureGeneration = 1;
  KLUImage image{};
  std::vector<KLUEvent> events;
  std::vector<int> menuValues;
  int nextKind = 0;
  std::string nextText;
  int* counter = nullptr;  // counts events past the view's life
  klu::game::Session* session = nullptr;  // the game it shows, given by klu_view_set_game

  void setProject(klu::game::Session* s) override { session = s; }
  klu::game::Session* project() override { return session; }

  void draw(double) override {
    bool changed = false;
    klu::Rect all{0, 0, width, height};
    klu::CommandBuffer* list = layer(1, 1, 0, &all, &changed);
    if (list && changed) {
      list->rect(0, 0, width, height, 0, 0x336699FFu);
      if (!picture.empty()) list->image(0, 0, 100, 100, kPictureId)->colour = 0xFFFFFFFFu;
    }
  }
  const KLUImage* texture(unsigned id) override {
    if (id != kPictureId || picture.size() != 16) return nullptr;
    image = KLUImage{int32_t(id), pictureGeneration, 2, 2, picture.data()};
    return &image;
  }
  bool onInput(const KLUEvent* e) override {
    events.push_back(*e);
    if (counter) ++*counter;
    if (e->type == klu::kEventLongPress) {
      const MenuRow rows[] = {{11, 0, kMenuRowEnabled, "Rename"}, {12, 0, kMenuRowEnabled, "Delete"}};
      openMenu(rows, 2, e->x, e->y);
    }
    if (e->type == klu::kEventPointerUp && nextKind != 0) {
      postRequest(nextKind, nextText.c_str(), "");
      nextKind = 0;
    }
    return true;
  }
  void onMenuCommand(int value) override { menuValues.push_back(value); }
  int count(int type) const {
    int n = 0;
    for (const KLUEvent& e : events) n += e.type == type;
    return n;
  }
  const KLUEvent* last(int type) const {
    for (size_t i = events.size(); i-- > 0;) {
      if (events[i].type == type) return &events[i];
    }
    return nullptr;
  }
};

// A handle the window owns, over a probe view.
inline KLUView* probeHandle(ProbeView** out) {
  auto* probe = new ProbeView();
  probe->attach(3, nullptr);
  *out = probe;
  return new KLUView{probe, 1};
}

// A project over a real game, with probe panes side by side.
class ProbeProject : public WindowProject {
 public:
  struct Pane {
    std::unique_ptr<ProbeView> view;
    std::unique_ptr<KLUView> handle;
    PaneSpot spot;
  };
  KLUGame* gameHandle = klu_game_create();
  std::vector<Pane> panes;
  int focused = 0;
  ProjectCallbacks callbacks;
  std::vector<std::string> opened;
  std::vector<std::string> workspaceCommands;
  int saves = 0, polls = 0, flushes = 0, textChanges = 0;
  std::string placeText;
  bool folder = true;

  ~ProbeProject() override {
    for (Pane& p : panes) p.handle->view = nullptr;
    klu_game_destroy(gameHandle);
  }
  ProbeView* addPane(int id, int viewKind, float x, float y, float w, float h) {
    Pane p;
    p.view = std::make_unique<ProbeView>();
    p.view->attach(3, nullptr);
    p.view->setSize(w, h);
    p.handle = std::make_unique<KLUView>(KLUView{p.view.get(), 0});
    p.spot = PaneSpot{p.handle.get(), id, viewKind, x, y, w, h};
    panes.push_back(std::move(p));
    return panes.back().view.get();
  }
  KLUGame* game() override { return gameHandle; }
  KLUChrome* workspace() override { return nullptr; }
  std::string name() override { return "Game"; }
  std::string place() override { return placeText; }
  bool isFolderProject() override { return folder; }
  int paneCount() override { return int(panes.size()); }
  bool paneAt(int index, PaneSpot* out) override {
    if (index < 0 || size_t(index) >= panes.size()) return false;
    *out = panes[size_t(index)].spot;
    return true;
  }
  bool focusedPane(PaneSpot* out) override { return paneAt(focused, out); }
  std::string commandArgument() override { return ""; }
  void flushEditors() override { ++flushes; }
  void markTextChanged() override { ++textChanges; }
  void pollEvents() override { ++polls; }
  ImportReport importFiles(const std::vector<FileBytes>& files) override { return importIntoProject(files, gameHandle); }
  bool openFile(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  bool runWorkspaceCommand(const std::string& id) override {
    workspaceCommands.push_back(id);
    return true;
  }
  void saveNow() override { ++saves; }
  void autosaveTick(double) override {}
  void setCallbacks(const ProjectCallbacks& c) override { callbacks = c; }
};

// Panes over views of the core, which the project destroys.
class CoreViewProject : public ProbeProject {
 public:
  std::vector<PaneSpot> spots;
  ~CoreViewProject() override {
    for (const PaneSpot& s : spots) klu_view_destroy(s.view);
  }
  KLUView* add(int id, int viewKind, float x) {
    KLUView* view = klu_view_create(viewKind, nullptr);
    if (view) klu_view_resize(view, 300, 400);
    spots.push_back(PaneSpot{view, id, viewKind, x, 0});
    return view;
  }
  int paneCount() override { return int(spots.size()); }
  bool paneAt(int index, PaneSpot* out) override {
    if (index < 0 || size_t(index) >= spots.size()) return false;
    *out = spots[size_t(index)];
    return true;
  }
  bool giveFile(KLUView* view, const std::string& name, const std::vector<uint8_t>& bytes) override {
    return coreDocumentViews().takeFile(view, name, bytes);
  }
};

// The text a code view holds.
inline std::string codeText(KLUView* view) {
  std::string text(klu_view_code_text(view, nullptr, 0), '\0');
  klu_view_code_text(view, text.data(), unsigned(text.size()));
  return text;
}

// The first pane showing a view of that kind, with its place in the window.
inline bool paneOfKind(AppWindow& window, int viewKind, PaneSpot* out) {
  PaneSpot pane;
  for (int i = 0, n = window.project()->paneCount(); i < n; ++i) {
    if (window.project()->paneAt(i, &pane) && pane.viewKind == viewKind) {
      *out = pane;
      return true;
    }
  }
  return false;
}

// The picture the painting tests draw on: kPaperSide x kPaperSide pixels
// of kPaper.
inline constexpr uint32_t kPaper = 0xC040A0FFu;
inline constexpr int kPaperSide = 16;

// The paper picture's PNG bytes.
inline std::string paperPng() {
  std::vector<uint32_t> pixels(kPaperSide * kPaperSide, kPaper);
  std::vector<uint8_t> png = klu::encodePng(pixels.data(), kPaperSide, kPaperSide);
  return std::string(png.begin(), png.end());
}

// The size most tests open their hidden window at, in points.
inline constexpr int kHiddenWindowWidth = 1200, kHiddenWindowHeight = 800;

// The options of a hidden window of `width` x `height` points at scale 1.
inline WindowOptions hiddenWindowOptions(bool mainWindow, const std::string& prefsFolder, int width = 600,
                                         int height = 400) {
  WindowOptions o;
  o.mainWindow = mainWindow;
  o.scale = 1;
  o.width = width;
  o.height = height;
  o.show = false;
  o.theme = 1;
  o.prefsFolder = prefsFolder;
  // Tests start on the home; a first run's own project is tested on its own.
  o.home = true;
  return o;
}

// A hidden window of `width` x `height` points at scale 1.
inline std::unique_ptr<AppWindow> hiddenWindow(bool mainWindow, const std::string& prefsFolder, int width = 600,
                                               int height = 400) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  auto window = std::make_unique<AppWindow>(hiddenWindowOptions(mainWindow, prefsFolder, width, height));
  std::string error;
  if (!window->create(&error)) return nullptr;
  return window;
}

// A mouse press and release at that point of the window, in pixels; with
// `secondary`, of the right button.
inline void clickAt(AppWindow& window, int x, int y, bool secondary = false) {
  PointerRecord p;
  p.x = x;
  p.y = y;
  p.inContact = 1;
  p.secondary = secondary ? 1 : 0;
  window.onPointer(PointerMessage::down, p);
  p.inContact = 0;
  window.onPointer(PointerMessage::up, p);
}

// The mouse moved onto the point, then pressed and released there, as a hand clicks.
inline void mouseClickAt(AppWindow& window, int x, int y) {
  PointerRecord p;
  p.id = 1;
  p.kind = kRecordMouse;
  p.x = x;
  p.y = y;
  window.onPointer(PointerMessage::update, p);
  p.inContact = 1;
  window.onPointer(PointerMessage::down, p);
  p.inContact = 0;
  window.onPointer(PointerMessage::up, p);
}

// Draws a frame, then handles the events the frame posted.
inline void frameAndPump(AppWindow& window) {
  window.requestFrame();
  window.renderFrame();
  for (int i = 0; i < 50 && window.pumpEvent(5); ++i) {
  }
}

// The toolbar's element of that id, as assistive technology reads it.
inline bool chromeAccessNode(AppWindow& window, const char* id, KLUAccessNode* out) {
  KLUChrome* chrome = window.project() ? window.project()->workspace() : nullptr;
  if (!chrome) return false;
  klu_chrome_access_build(chrome);
  for (int i = 0, n = klu_view_access_count(chrome); i < n; ++i) {
    KLUAccessNode node{};
    if (klu_view_access_node(chrome, unsigned(i), &node) && node.idText && std::string(node.idText) == id) {
      *out = node;
      return true;
    }
  }
  return false;
}

// A hidden main window with the folder project open (the projects kept in
// `library`), message boxes answered silently and the keyboard its own, as a
// person's window has when they type; null when either does not open.
inline std::unique_ptr<AppWindow> projectWindow(const std::string& prefs, const std::string& folder,
                                                const std::string& library, int width, int height,
                                                std::string* error) {
  setenv("KELTO_LIBRARY_DIR", library.c_str(), 1);
  auto window = hiddenWindow(true, prefs, width, height);
  unsetenv("KELTO_LIBRARY_DIR");
  if (!window || !window->openProject(folder, error)) return nullptr;
  window->system.showMessage = [](const std::string&, const std::string&, bool) {};
  window->setFocusOverride(true);
  frameAndPump(*window);
  return window;
}

}  // namespace klshell::test
