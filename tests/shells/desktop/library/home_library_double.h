// A home library whose window is played by the test: the open project is
// the test's own session, and what the library asks of the window (a
// message, the trash, the file manager, the Open dialog, may the open
// project close) is recorded or answered as the test says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shells/desktop/library/home_library.h"
#include "shells/desktop/base/prefs_store.h"
#include "shells/desktop/session/session_project.h"
#include "shells/desktop/session/session_unsaved_store.h"
#include "tests/support/outside_oracle.h"
#include "ui/c_interface/c_boundary.h"
#include "ui/home/home_view.h"

namespace klshell {
namespace test {

struct HomeDouble {
  klu::testing::TempDir dir;
  std::string library = dir.path() + "/library", prefsFolder = dir.path() + "/prefs";
  PrefsStore prefs{prefsFolder};
  std::unique_ptr<ProjectSession> current;
  // What was told; what was shown (a place, or the name of a project without one); what was asked.
  std::vector<std::string> told, shown, asked, trashed, revealed;
  std::vector<std::vector<uint8_t>> shownPackages;
  bool trashWorks = true, mayClose = true, trashedWhileOpen = false;
  std::string picked;  // what the Open dialog answers; empty: cancelled
  std::unique_ptr<HomeLibrary> home;

  explicit HomeDouble(const std::string& resources) {
    home = std::make_unique<HomeLibrary>(library, &prefs, KLUPlatform{}, resources, prefsFolder + "/Unsaved");
    HomeLibrary& h = *home;
    h.currentProject = [this] { return current.get(); };
    h.confirmClose = [this] {
      asked.push_back("may close?");
      return mayClose;
    };
    h.showProject = [this](std::unique_ptr<ProjectSession> session) {
      shown.push_back(session->place.empty() ? session->name : session->place);
      std::vector<uint8_t> bytes;
      session->packageBytes(bytes);
      shownPackages.push_back(bytes);
      current = std::move(session);
    };
    h.backToProject = [this] { asked.push_back("back"); };
    h.closeToHome = [this] {
      told.push_back("closed " + (current ? current->place : std::string()));
      current.reset();
    };
    h.pickProject = [this](std::string& path) {
      path = picked;
      return !picked.empty();
    };
    h.tell = [this](const std::string& text) { told.push_back(text); };
    h.recycle = [this](const std::string& path, std::string* error) {
      trashedWhileOpen = trashedWhileOpen || (current && current->place == path);
      trashed.push_back(path);
      if (!trashWorks && error) *error = "the trash refused it";
      return trashWorks;
    };
    h.revealProject = [this](const std::string& path) { revealed.push_back(path); };
    h.loadCatalogues();
    h.refresh();
  }
  ~HomeDouble() {
    current.reset();
    home.reset();
  }

  // The open project edited by the person and kept by the autosave, as the window keeps it.
  void editAndKeep() {
    ASSERT_TRUE(current);
    current->setFile("kept.md", std::string("edited"));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(current->packageBytes(bytes));
    ASSERT_TRUE(saveUnsavedProject(prefsFolder + "/Unsaved", bytes, current->projectId, current->name, nullptr));
  }
  // The project at the path open "in the window", as though the person had opened it.
  bool openHere(const std::string& path) {
    current = ProjectSession::openPlace(path, &prefs, nullptr, nullptr);
    return current != nullptr;
  }
  static klu::home::HomeView& viewOf(KLUView* view) {
    return *static_cast<klu::home::HomeView*>(klu::capi::viewOf(view));
  }
  klu::home::HomeView& homeView() { return viewOf(home->homeView); }
  klu::home::HomeView& sheetView() { return viewOf(home->sheetView); }
  void post(int kind, int value, const std::string& id, const std::string& text) {
    homeView().postEvent(kind, value, id, text);
  }
  void postOnSheet(int kind, int value, const std::string& text) { sheetView().postEvent(kind, value, "", text); }
  // The row id of the first project with that title in the home's first list; empty when none.
  std::string keyOf(const std::string& title) {
    for (const klu::home::HomeItem& i : homeView().model.items(0))
      if (i.title == title) return i.key;
    return std::string();
  }
  const klu::home::HomeItem* item(const std::string& title) {
    for (const klu::home::HomeItem& i : homeView().model.items(0))
      if (i.title == title) return &i;
    return nullptr;
  }
};

}  // namespace test
}  // namespace klshell
