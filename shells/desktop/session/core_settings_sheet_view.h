// A project sheet's view as the UI core makes it (the project settings, the
// asset packs or the mechanics, view kinds 41, 42 and 44): the sheet talks
// to it through the klu_* functions, and the window draws it and hands it
// input through its handle.
#pragma once

#include <memory>

#include "shells/desktop/session/session_project_sheet.h"

namespace klshell {

class CoreSettingsSheetView final : public SettingsSheetView {
 public:
  // Null when the core has no view of that kind.
  static std::unique_ptr<CoreSettingsSheetView> make(const KLUPlatform* platform, int viewKind);
  ~CoreSettingsSheetView() override;
  CoreSettingsSheetView(const CoreSettingsSheetView&) = delete;
  CoreSettingsSheetView& operator=(const CoreSettingsSheetView&) = delete;

  KLUView* handle() const override { return view_; }
  void setGame(KLUGame* game) override;
  void setSettingsText(const std::string& text) override;
  void setScriptModules(const std::string& modules) override;
  void setProjectName(const std::string& name) override;
  int generation() override;
  bool editing() override;
  std::string settingsText() override;
  int nextRequest() override;
  void mechanicCommand(const std::string& text) override;
  void packCommand(const std::string& text) override;

 private:
  explicit CoreSettingsSheetView(KLUView* view) : view_(view) {}
  KLUView* view_;
};

}  // namespace klshell
