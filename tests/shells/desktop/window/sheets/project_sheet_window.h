// What the window tests of the project sheets share: a hidden window over a
// small folder project with the shipped packs and mechanics registered (or a
// project made from a starter), the sheet's view, its elements clicked where
// the window shows them, keys and typing through the window, and the
// project's files as the window keeps them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/session/session_project.h"
#include "tests/shells/content_packer/shipped_content.h"
#include "tests/shells/desktop/window/window_test_support.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/c_interface/workspace/klu_chrome.h"
#include "ui/c_interface/game/klu_game_files.h"
#include "ui/c_interface/game/klu_game_run.h"
#include "ui/c_interface/klu_views.h"
#include "ui/home/new_project_request.h"
#include "ui/home/starters.h"
#include "ui/project_settings/project_settings_view.h"
#include "ui/view/event.h"

namespace klshell::test {

struct ProjectSheetWindow : ::testing::Test {
  static constexpr int kWidth = 1440, kHeight = 860;
  klu::testing::TempDir prefs, folder, library;
  std::unique_ptr<AppWindow> window;

  void SetUp() override {
    registerShipped(nullptr, nullptr);
    folder.write("settings.keltoproj", "{\"meta\": {\"projectID\": \"s1\"}}");
    folder.write("main.py", "def start():\n    pass\n\n\ndef update():\n    pass\n");
    // A sound device that takes every frame, wherever the tests run.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KELTO_LIBRARY_DIR", library.path().c_str(), 1);
    window = hiddenWindow(true, prefs.path(), kWidth, kHeight);
    unsetenv("KELTO_LIBRARY_DIR");
    ASSERT_TRUE(window);
    std::string error;
    ASSERT_TRUE(window->openProject(folder.path(), &error)) << error;
    frameAndPump(*window);
  }
  void TearDown() override {
    if (window) window->close();
    unsetenv("SDL_AUDIODRIVER");
  }

  // A project made from the catalogue's starter, as the home's Create makes it.
  void startFrom(const char* starter, const char* style) {
    HomeLibrary& home = *window->homeLibrary();
    home.resourcesFolder = test::shippedResources();
    home.loadCatalogues();
    std::string request;
    if (style) {
      std::vector<klu::home::Starter> starters;
      const std::vector<uint8_t>& json = home.catalogues.startersJson;
      ASSERT_TRUE(klu::home::parseStarters(reinterpret_cast<const char*>(json.data()), json.size(), starters));
      klu::home::NewProjectSetup setup;
      setup.name = "Cave";
      setup.starter = starter;
      setup.palette = "kelto16";
      setup.style = style;
      request = klu::home::newProjectRequest(setup, klu::home::findStarterIn(starters, starter));
      ASSERT_NE(request.find("\"art\""), std::string::npos) << request;
    }
    std::string error;
    std::unique_ptr<ProjectSession> made = home.startFromCatalogue(0, starter, request, &error);
    ASSERT_TRUE(made) << error;
    home.showProject(std::move(made));
    test::frameAndPump(*window);
    ASSERT_STREQ(window->showing(), "app");
  }
  klu::ProjectSettingsView& sheet() {
    return *static_cast<klu::ProjectSettingsView*>(klu::capi::viewOf(window->projectSheetView()));
  }
  std::string projectFile(const char* path) {
    int size = 0;
    const uint8_t* bytes = klu_game_file(window->project()->game(), path, &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size_t(size)) : std::string();
  }
  void click(float x, float y) {
    clickAt(*window, int(x), int(y));
    frameAndPump(*window);
  }
  // The sheet covers the window: its element's centre, scrolled into sight first.
  bool clickSheet(const char* id) {
    frameAndPump(*window);
    if (!window->projectSheetView()) return false;
    klu::ProjectSettingsView& v = sheet();
    int index = v.elements.indexOf(klu::elementId(id));
    if (index < 0) return false;
    const klu::Element* e = &v.elements[uint32_t(index)];
    if (e->scrolls &&
        (e->rect.top - v.scrollY < v.contentRect.top || e->rect.bottom - v.scrollY > v.contentRect.bottom)) {
      v.scrollTo(e->rect.top - v.contentRect.top - 40);
      frameAndPump(*window);
      index = v.elements.indexOf(klu::elementId(id));
      if (index < 0) return false;
      e = &v.elements[uint32_t(index)];
    }
    const klu::Rect r = v.elements.screenRect(*e, e->scrolls ? v.scrollY : 0);
    click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    return true;
  }
  // Whether the sheet's page shows that text in one of its rows.
  bool sheetShows(const std::string& text) {
    frameAndPump(*window);
    for (const klu::PageItem& item : sheet().items)
      if (item.text == text) return true;
    return false;
  }
  // The toolbar's element of that id, as assistive technology reads it.
  bool chromeNode(const char* id, KLUAccessNode* out) { return chromeAccessNode(*window, id, out); }
  void key(int code, uint32_t modifiers = 0, int character = 0) {
    KLUEvent e{};
    e.type = klu::kEventKeyDown;
    e.keyCode = code;
    e.modifiers = modifiers;
    e.character = character;
    window->dispatchEvent(e);
    e.type = klu::kEventKeyUp;
    window->dispatchEvent(e);
    frameAndPump(*window);
  }
  void type(const std::string& text) {
    for (int i = 0; i < 30; ++i) window->onKey(true, 0x08, 0, 0, 0, false);
    window->onText(text);
    window->onKey(true, 0x0D, 0, 0, 0, false);
    frameAndPump(*window);
  }
};

}  // namespace klshell::test
